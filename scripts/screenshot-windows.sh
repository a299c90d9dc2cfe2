#!/usr/bin/env bash
# Takes docs/screenshot-windows.png: the Windows program under Wine on a virtual X display
# (Xvfb), in a throwaway Wine prefix whose registry holds a few sample pairs. Rerun it whenever
# the Windows program's window changes.
# Usage: scripts/screenshot-windows.sh [BUILD_DIR]     (default: build/mingw, the mingw preset's)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$root/build/mingw}")
# shellcheck source=packages.sh
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${SCREENSHOT_PACKAGES[@]}" wine wine64 wine32:i386 fonts-wine

program=$build/winui/ostrel-admin.exe
if [[ ! -f $program ]]; then
  [[ -f $build/CMakeCache.txt ]] || (cd "$root" && cmake --preset mingw -B "$build")
  cmake --build "$build" --target ostrel-admin
fi

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
(unset DISPLAY WAYLAND_DISPLAY; wineboot --init && wineserver -w)
# Wine's own fonts ("MS Sans Serif") where this Wine looks for them.
cp /usr/share/wine/fonts/*.ttf /usr/share/wine/fonts/*.fon "$WINEPREFIX/drive_c/windows/Fonts/"

# Wine draws the window's frame itself: the virtual display has no window manager.
add() { wine reg add "$@" /f >/dev/null; }
add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N
applications='HKLM\SOFTWARE\Vantrel\ostrel\applications'
restrictions='HKLM\SOFTWARE\Vantrel\ostrel\restrictions'
add "$applications" /v CALC /d 'C:\WINDOWS\SYSTEM32\CALC.EXE' /reg:32
add "$applications" /v EDITOR /d 'C:\PROGRAM FILES\EDITOR\EDIT.EXE' /reg:32
add "$applications" /v MAIL /d '\\FILESERVER\APPS\MAIL\MAIL.EXE' /reg:32
add "$applications" /v NOTEPAD /d 'C:\WINDOWS\NOTEPAD.EXE' /reg:32
add "$applications" /v PAINT /d 'C:\WINDOWS\SYSTEM32\MSPAINT.EXE' /reg:32
add "$applications" /v SETUP /d 'C:\OSTREL\SETUP.BAT' /reg:32
add "$restrictions" /v GAMES /d NO /reg:32
add "$restrictions" /v INTERNET /d 'OFFICE HOURS' /reg:32
wineserver -w

# Inside the virtual display (black, without a window manager): start the program, take the
# screen until the window stands on it, then cut the window out of the black.
cat > "$work/take.sh" <<'INNER'
set -euo pipefail
wine "$1" &
width=0
for _ in $(seq 150); do
  sleep 0.2
  import -window root "$2" 2>/dev/null || continue
  width=$(convert "$2" -trim -format '%w' info:)
  [[ $width -ge 554 ]] && break
done
sleep 1  # let the first paint settle
import -window root "$2"
wineserver -k
[[ $width -ge 554 ]]
INNER
timeout 120 xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24 -dpi 96 -br" \
  bash "$work/take.sh" "$program" "$work/screen.png"
mkdir -p "$root/docs"
convert "$work/screen.png" -trim +repage -strip "$root/docs/screenshot-windows.png"
size=$(identify -format '%wx%h' "$root/docs/screenshot-windows.png")
echo "Wrote docs/screenshot-windows.png ($size)"
