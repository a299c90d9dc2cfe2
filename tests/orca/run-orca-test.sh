#!/usr/bin/env bash
# Runs orca_window_test.py with everything of its own, so that runs at once (of two builds, two
# users' or beside a user's own screen reader) do not meet: a virtual X display (Xvfb) on a
# display number Xvfb finds free itself, with a cookie of its own; a session bus, over which the
# accessibility bus starts; a home and runtime folder for Orca's settings and the buses' sockets;
# and an Orca that neither looks for nor ends other Orcas (private_orca.py). Ends every process it
# started, also on a timeout.
# Usage: tests/orca/run-orca-test.sh PROGRAM OSTREL_CONFIG LINES [STORE] [SECONDS]
#   STORE:   a store file to fill once and copy for each run (by default one filled for the run)
#   SECONDS: the time the whole run may take (default 300)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$1 cli=$2 lines=$3 store=${4:-} limit=${5:-300}
for tool in Xvfb xauth mcookie dbus-run-session orca xdotool xev /usr/bin/python3; do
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
# The display: Xvfb takes the first free number and writes it to the pipe once it is ready. Its
# cookie is read from the authority file when it starts, whatever display the entry names; the
# clients find it under the number Xvfb took.
export XAUTHORITY=$work/Xauthority
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
mkfifo "$work/display"
# shellcheck disable=SC2016  # expanded by the inner shell
setsid bash -c '
  Xvfb -displayfd 3 -auth "$XAUTHORITY" -nolisten tcp -screen 0 1024x768x24 -dpi 96 \
    3> "$1/display" 2> "$1/xvfb.err" &
  read -r number < "$1/display" || { cat "$1/xvfb.err" >&2; exit 1; }
  xauth -q -f "$XAUTHORITY" add ":$number" . "$2"
  export DISPLAY=:$number
  shift 2
  exec dbus-run-session -- /usr/bin/python3 "$@"
' run-orca-test "$work" "$cookie" "$here/orca_window_test.py" \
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
