#!/usr/bin/env bash
# Checks the core's one-way dependencies: each folder of core/ includes only its own headers and
# those of the folders before it in the list below, nothing in core/ includes Qt, and nothing
# below editor/ includes the message dialog or the error handler: the folders below report their
# failures by exception, and editor/ shows them.
# Prints each folder with the folders it uses; exits 1 on a wrong include.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(errors text pairs shownlist registry regfile config editor)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  layer=${layers[i]}
  allowed=" ${layers[*]:0:i+1} "
  used=$(grep -rhoE '#include "core/[a-z]+/' "core/$layer" | sed -E 's|.*"core/([a-z]+)/|\1|' | sort -u | tr '\n' ' ')
  printf '%-10s uses: %s\n' "$layer" "$used"
  for folder in $used; do
    if [[ $allowed != *" $folder "* ]]; then
      grep -rnE "#include \"core/$folder/" "core/$layer" | sed 's/^/  not allowed: /'
      status=1
    fi
  done
done
below_editor=("core/${layers[0]}")
for layer in "${layers[@]:1}"; do
  [[ $layer == editor ]] && break
  below_editor+=("core/$layer")
done
if grep -rnE '#include ".*(MessageDialog|ErrorHandler)\.h"' "${below_editor[@]}"; then
  echo "below editor/: a message dialog or error handler is included"
  status=1
fi
if grep -rnE '#include <Q' core; then
  echo "core/ includes Qt"
  status=1
fi
exit $status
