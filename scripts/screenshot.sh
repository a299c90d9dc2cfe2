#!/usr/bin/env bash
# Takes docs/screenshot.png: the program on a virtual X display (Xvfb), over a temporary
# registry that holds a few sample pairs. Rerun it whenever the window changes.
# Usage: scripts/screenshot.sh [BUILD_DIR]     (default: build, the default preset's folder)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${SCREENSHOT_PACKAGES[@]}"

program=$build/ui/ostrel-admin
seed=$build/bench/ui/ostrel_seed_registry
if [[ ! -x $program || ! -x $seed ]]; then
  [[ -f $build/CMakeCache.txt ]] || cmake --preset default -B "$build"
  cmake --build "$build" --target ostrel-admin ostrel_seed_registry
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
registry=$work/registry.db
"$seed" "$registry" applications \
  'CALC=C:\WINDOWS\SYSTEM32\CALC.EXE' \
  'EDITOR=C:\PROGRAM FILES\EDITOR\EDIT.EXE' \
  'MAIL=\\FILESERVER\APPS\MAIL\MAIL.EXE' \
  'NOTEPAD=C:\WINDOWS\NOTEPAD.EXE' \
  'PAINT=C:\WINDOWS\SYSTEM32\MSPAINT.EXE' \
  'SETUP=C:\OSTREL\SETUP.BAT'
"$seed" "$registry" restrictions 'GAMES=NO' 'INTERNET=OFFICE HOURS'

# Inside the virtual display (black, with no window manager): start the program, take the
# screen until the window stands on it, then cut the window out of the black.
cat > "$work/take.sh" <<'INNER'
set -euo pipefail
OSTREL_REGISTRY_DB=$1 QT_QPA_PLATFORM=xcb "$2" &
pid=$!
width=0
for _ in $(seq 100); do
  sleep 0.2
  import -window root "$3" 2>/dev/null || continue
  width=$(convert "$3" -trim -format '%w' info:)
  [[ $width -ge 554 ]] && break
done
sleep 1  # let the first paint settle
import -window root "$3"
kill "$pid"
[[ $width -ge 554 ]]
INNER
timeout 60 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96 -br" \
  bash "$work/take.sh" "$registry" "$program" "$work/screen.png"
mkdir -p "$root/docs"
convert "$work/screen.png" -trim +repage -strip "$root/docs/screenshot.png"
size=$(identify -format '%wx%h' "$root/docs/screenshot.png")
echo "Wrote docs/screenshot.png ($size)"
