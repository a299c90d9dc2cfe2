#!/usr/bin/env bash
# Runs orca_window_test.py on a virtual X display (Xvfb) with a session bus of its own, over which
# the accessibility bus starts, and a home of its own for Orca's settings; ends every process it
# started, also on a timeout.
# Usage: tests/orca/run-orca-test.sh PROGRAM OSTREL_CONFIG LINES [STORE] [SECONDS]
#   STORE:   a store file to fill once and use again (by default one in a temporary folder)
#   SECONDS: the time the whole run may take (default 300)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1 cli=$2 lines=$3 store=${4:-} limit=${5:-300}
for tool in Xvfb xvfb-run dbus-run-session orca xdotool xev /usr/bin/python3; do
  command -v "$tool" > /dev/null || { echo "missing: $tool (scripts/ensure-packages.sh)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null ||
  { echo "missing: python3-pyatspi" >&2; exit 1; }

work=$(mktemp -d)
group=
# shellcheck disable=SC2317  # called by the trap
finish() {
  # The run is a process group of its own: Xvfb, the buses, Orca, the program and xev end with
  # it, whatever state they are in.
  if [[ -n $group ]] && kill -0 -- "-$group" 2> /dev/null; then
    kill -TERM -- "-$group" 2> /dev/null || true
    for _ in 1 2 3 4 5; do kill -0 -- "-$group" 2> /dev/null || break; sleep 1; done
    kill -KILL -- "-$group" 2> /dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY

store_args=()
[[ -n $store ]] && store_args=(--store "$store")
setsid xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96" \
  dbus-run-session -- /usr/bin/python3 "$here/orca_window_test.py" \
  --program "$program" --cli "$cli" --lines "$lines" --work "$work" "${store_args[@]}" &
group=$!
# Running: neither gone nor ended and waiting to be reaped.
running() { [[ $(ps -o stat= -p "$group" 2> /dev/null) == [^Z]* ]]; }
for ((waited = 0; waited < limit; waited++)); do
  running || break
  sleep 1
done
if running; then
  echo "FAILED: no end after $limit s" >&2
  [[ -f $work/orca.log ]] && tail -n 40 "$work/orca.log" >&2
  exit 1
fi
status=0
wait "$group" || status=$?
exit "$status"
