#!/usr/bin/env bash
# Checks the Debian package that ./package built into build/: lintian, the desktop entry and
# the AppStream metadata, the maintainer scripts, and the installed program, started from a
# temporary root on Qt's offscreen platform, finding its help file.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
debs=("$root"/build/ostrel-admin_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || { echo "expected one package in build/" >&2; exit 1; }
deb=${debs[0]}

echo "-- lintian"
lintian_options=("--fail-on=error,warning")
[[ $(id -u) -ne 0 ]] || lintian_options+=(--allow-root)
lintian "${lintian_options[@]}" "$deb"

echo "-- maintainer scripts"
shellcheck "$root"/packaging/debian/postinst "$root"/packaging/debian/postrm

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
installed=$work/root
dpkg-deb -x "$deb" "$installed"

echo "-- desktop entry and metadata, as installed"
desktop-file-validate "$installed"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$installed"/usr/share/metainfo/*.metainfo.xml

echo "-- the installed program"
program=$installed/usr/bin/ostrel-admin
export QT_QPA_PLATFORM=offscreen
export OSTREL_REGISTRY_DB=$work/registry.db
# It starts, and keeps running until it is stopped.
status=0
timeout 3 "$program" || status=$?
[[ $status -eq 124 ]] || { echo "ostrel-admin ended on its own with status $status" >&2; exit 1; }
# Help hands the package's help file to the desktop's opener, here a stand-in that notes it.
mkdir "$work/bin"
cat > "$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$*" > "$work/opened"
OPENER
chmod +x "$work/bin/xdg-open"
PATH=$work/bin:$PATH timeout 30 "$program" --show-help
for _ in $(seq 50); do
  [[ -s $work/opened ]] && break
  sleep 0.2
done
expected=$installed/usr/share/ostrel-admin/OSTREL.TXT
opened=$(cat "$work/opened" 2>/dev/null || true)
if [[ $opened != "$expected" ]]; then
  echo "Help opened '$opened', not $expected" >&2
  exit 1
fi
echo "Help opens $expected"
# --version needs no display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version)
[[ $version == "ostrel-admin (OstrelAdmin) "* ]] || { echo "ostrel-admin --version said '$version'" >&2; exit 1; }

echo "-- the installed command line"
cli=$installed/usr/bin/ostrel-config
"$cli" --store "$work/cli.db" set applications notepad 'c:\notepad.exe'
listed=$("$cli" --store "$work/cli.db" list applications)
[[ $listed == 'NOTEPAD=C:\NOTEPAD.EXE' ]] || { echo "ostrel-config listed '$listed'" >&2; exit 1; }
zgrep -q '^\.SH "EXIT STATUS"' "$installed"/usr/share/man/man1/ostrel-config.1.gz
echo "ostrel-config saves, lists, and has its manual page"
