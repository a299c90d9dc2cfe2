#!/usr/bin/env bash
# ostrel-config.exe import and export of a registration file of realistic entries
# (bench/RealisticRegFile.h) beside the registry's own reg.exe import and export in the same
# Wine prefix, made fresh inside the Windows build folder and removed afterwards. Both are the
# 32-bit programs, in the registry's 32-bit view; every round imports the other of two files of
# the same names, so that each import replaces every value. Beside them, the least an import can
# do where the product's save replaces the whole key (bench/win/import_floor.cpp: read every
# value, wait 1000 ms, write every value into a fresh key, delete it). Prints each round's
# seconds and the medians with their ratios (target: within 1.2 times reg.exe).
#
#   bench/win/cli_against_reg.sh [ENTRIES] [ROUNDS]
#
# ENTRIES defaults to 100000, ROUNDS to 5. OSTREL_CONFIG_EXE names the program
# (build/mingw/cli/ostrel-config.exe), IMPORT_FLOOR the floor's program
# (build/mingw/bench/win/import_floor.exe), REALISTIC_REGFILE the generator of the files
# (build/bench/realistic_regfile, from the default preset).
set -euo pipefail
cd "$(dirname "$0")/../.."
entries=${1:-100000}
rounds=${2:-5}
program=$(realpath "${OSTREL_CONFIG_EXE:-build/mingw/cli/ostrel-config.exe}")
floor=$(realpath "${IMPORT_FLOOR:-build/mingw/bench/win/import_floor.exe}")
generator=$(realpath "${REALISTIC_REGFILE:-build/bench/realistic_regfile}")
[[ -x $generator ]] || { echo "no generator at $generator: build the default preset" >&2; exit 1; }
[[ -f $program ]] || { echo "no program at $program: build the mingw preset" >&2; exit 1; }
[[ -f $floor ]] || { echo "no floor at $floor: build the mingw preset" >&2; exit 1; }

folder=$(mktemp -d "$(dirname "$(dirname "$program")")/cli-against-reg.XXXXXX")
export WINEPREFIX=$folder/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$folder"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
wineboot --init >/dev/null 2>&1
wineserver -w
# One server for the whole run, so that no program pays for starting it.
wineserver -p

reg='C:\windows\syswow64\reg.exe'
key='HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel\applications'
for variant in 1 2; do "$generator" "$folder/file$variant.reg" "$entries" "$variant"; done
windows() { winepath -w "$1" 2>/dev/null; }
# Both start from the same values.
wine "$reg" import "$(windows "$folder/file2.reg")" >/dev/null 2>&1

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

declare -a ours_import reg_import floor_import ours_export reg_export
for ((round = 0; round < rounds; round++)); do
  variant=$((round % 2 + 1))
  file=$(windows "$folder/file$variant.reg")
  reg_import+=("$(seconds wine "$reg" import "$file")")
  # The other file first, so that ostrel-config.exe too replaces every value.
  wine "$reg" import "$(windows "$folder/file$((3 - variant)).reg")" >/dev/null 2>&1
  ours_import+=("$(seconds wine "$program" import "$file")")
  floor_import+=("$(seconds wine "$floor" 'SOFTWARE\Vantrel\ostrel\applications')")
  reg_export+=("$(seconds wine "$reg" export "$key" "$(windows "$folder/reg.reg")" /y)")
  ours_export+=("$(seconds wine "$program" export applications "$(windows "$folder/ours.reg")")")
  echo "round $((round + 1)): import ${ours_import[-1]} s (reg ${reg_import[-1]} s," \
    "floor ${floor_import[-1]} s)," \
    "export ${ours_export[-1]} s (reg ${reg_export[-1]} s)"
done
# The exported files hold the same entries.
[[ $(grep -c '^"' "$folder/ours.reg") == "$entries" ]] || { echo "ostrel-config.exe exported a short file" >&2; exit 1; }

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The medians, their ratio, and the median of each round's ratio, which a machine busy with
# other work for a while moves less.
# report WHAT MINE THEIRS MY-NAME THEIR-NAME
report() {
  local what=$1 myName=$4 name=$5 ours other i
  local -a mine=("${!2}") theirs=("${!3}") ratios=()
  ours=$(median "${mine[@]}")
  other=$(median "${theirs[@]}")
  for i in "${!mine[@]}"; do ratios+=("$(echo "${mine[i]} / ${theirs[i]}" | bc -l)"); done
  printf '%s %s entries: %s %.2f s, %s %.2f s, ratio %.2f (of the rounds %.2f)\n' \
    "$what" "$entries" "$myName" "$ours" "$name" "$other" "$(echo "$ours / $other" | bc -l)" \
    "$(median "${ratios[@]}")"
}
report import 'ours_import[@]' 'reg_import[@]' ostrel-config.exe reg.exe
report import 'ours_import[@]' 'floor_import[@]' ostrel-config.exe 'the floor'
report import 'floor_import[@]' 'reg_import[@]' 'the floor' reg.exe
report export 'ours_export[@]' 'reg_export[@]' ostrel-config.exe reg.exe
