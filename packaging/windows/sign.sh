#!/usr/bin/env bash
# Signs Windows programs and installer packages in place with osslsigncode (Authenticode,
# SHA-256), when the environment names a certificate:
#   OSTREL_SIGNING_PFX            a PKCS#12 file holding the certificate and its private key
#   OSTREL_SIGNING_PASSWORD       its password (handed to osslsigncode through a pipe, never on
#                                 a command line)
#   OSTREL_SIGNING_TIMESTAMP_URL  optional: an RFC 3161 time-stamp server, so that the signature
#                                 stays valid after the certificate expires
# Without OSTREL_SIGNING_PFX the files stay unsigned, and it says so.
# Usage: sign.sh FILE...
set -euo pipefail

if [[ -z ${OSTREL_SIGNING_PFX:-} ]]; then
  printf 'not signed (OSTREL_SIGNING_PFX is not set): %s\n' "${@##*/}"
  exit 0
fi
[[ -f $OSTREL_SIGNING_PFX ]] || { echo "OSTREL_SIGNING_PFX: no file $OSTREL_SIGNING_PFX" >&2; exit 1; }
timestamp=()
if [[ -n ${OSTREL_SIGNING_TIMESTAMP_URL:-} ]]; then timestamp=(-ts "$OSTREL_SIGNING_TIMESTAMP_URL"); fi

for file in "$@"; do
  signed=$file.signed
  rm -f "$signed"
  osslsigncode sign -pkcs12 "$OSTREL_SIGNING_PFX" -readpass <(printf '%s' "${OSTREL_SIGNING_PASSWORD:-}") \
    -h sha256 -n OstrelAdmin "${timestamp[@]}" -in "$file" -out "$signed" >/dev/null ||
    { rm -f "$signed"; echo "signing $file failed" >&2; exit 1; }
  mv -f "$signed" "$file"
  printf 'signed: %s\n' "${file##*/}"
done
