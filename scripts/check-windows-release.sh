#!/usr/bin/env bash
# Checks the Windows release that ./package built into build/ (the installer package and the
# zip), as an administrator would use it, under Wine in throwaway prefixes of 64-bit and of
# 32-bit Windows, on a virtual X display of its own:
#   - the package: per machine, its fixed upgrade code and version, the same files as the zip,
#     the programs 32-bit, stripped, carrying the version and their manifests (the execution
#     level and the supported Windows versions), the help file and the command line's manual
#     with CR LF line ends, the rollout scripts in rollout/; with OSTREL_SIGNING_CA naming the
#     certificate that ./package signed with, the programs' and the package's signatures are
#     checked with osslsigncode verify;
#   - msiexec /i ... /qn installs it: the files in the 32-bit Program Files folder, the
#     Start-menu shortcut, the entry in "Add or remove programs" with icon and version, the
#     folder on the system's PATH, and nothing written below SOFTWARE\Vantrel;
#   - the program started through its shortcut shows its window, and F1 there opens the
#     installed OSTREL.TXT in the program that the machine opens .txt files with;
#   - ostrel-config runs from PATH in Wine's cmd; the installed detection and remediation
#     scripts find a difference, import the file, and then find none;
#   - a package of a lower version is refused over it; uninstalling removes the files, the
#     shortcut, the entry and the PATH entry and keeps the configuration in the registry;
#   - a package of a lower version, then this one over it, leaves one installed copy, and a
#     repair keeps it;
#   - after every step the system's PATH holds no empty entry.
# Usage: scripts/check-windows-release.sh (after ./package)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

if [[ -z ${OSTREL_RELEASE_DISPLAY:-} ]]; then
  # The programs' windows need a display: a virtual one, 1024x768 at 96 dots per inch.
  exec env OSTREL_RELEASE_DISPLAY=1 xvfb-run --auto-servernum \
    --server-args="-screen 0 1024x768x24 -dpi 96" "${BASH_SOURCE[0]}" "$@"
fi

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

msis=("$root"/build/ostrel-admin-*-win32.msi)
zips=("$root"/build/ostrel-admin-*-win32.zip)
[[ ${#msis[@]} -eq 1 && -f ${msis[0]} ]] || fail "expected one installer package in build/"
[[ ${#zips[@]} -eq 1 && -f ${zips[0]} ]] || fail "expected one zip in build/"
msi=${msis[0]}
zip=${zips[0]}
version=${msi##*/ostrel-admin-}
version=${version%-win32.msi}
upgrade_code='{14C118D0-1398-4C08-829C-B724AA49E62D}'
lower_version=0.1.0
[[ $(printf '%s\n' "$lower_version" "$version" | sort -V | head -n1) == "$lower_version" &&
   $lower_version != "$version" ]] || fail "version $version is not above $lower_version"

work=$(mktemp -d)
cleanup() {
  for prefix in "$work"/prefix-*; do
    [[ -d $prefix ]] || continue
    cmake -DACTION=cleanup -DPREFIX="$prefix" -P "$root"/tests/cmake/WinePrefix.cmake || true
  done
  rm -rf "$work"
}
trap cleanup EXIT
# Quiet, without Mono or Gecko, and without Wine's menu builder, which would copy the
# shortcuts into the desktop menus of the user who runs the check.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="

# The probe of the installed programs' window and version resource, built beside the release.
cmake --build --preset package-windows --target release_probe >/dev/null
probe=$root/build/package-windows/tests/release/release_probe.exe

echo "-- the package and the zip"
property() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v name="$2" '$1 == name { print $2 }'; }
[[ $(property "$msi" ALLUSERS) == 1 ]] || fail "the package does not install per machine"
[[ $(property "$msi" UpgradeCode) == "$upgrade_code" ]] || fail "the upgrade code changed"
[[ $(property "$msi" ProductVersion) == "$version" ]] || fail "the package's version is not $version"
msiinfo export "$msi" Environment | tr -d '\r' | grep -qxF $'PathEntry\t=-*PATH\t[INSTALLDIR];[~]\tConfigProgram' ||
  fail "the package does not put its folder on the system's PATH"
mkdir "$work/msi-files" "$work/zip-files"
(cd "$work/msi-files" && msiextract "$msi" >/dev/null)
(cd "$work/zip-files" && cmake -E tar xf "$zip")
shipped=$work/zip-files/OstrelAdmin
files_in() { find "$1" -mindepth 1 -printf '%P\n' | LC_ALL=C sort | tr '\n' ' '; }
shipped_files="OSTREL.TXT ostrel-admin.exe ostrel-config.exe ostrel-config.txt rollout rollout/ostrel-detect.cmd rollout/ostrel-remediate.cmd "
[[ $(files_in "$shipped") == "$shipped_files" ]] || fail "the zip holds $(files_in "$work/zip-files")"
for file in ostrel-admin.exe ostrel-config.exe OSTREL.TXT ostrel-config.txt rollout/ostrel-detect.cmd rollout/ostrel-remediate.cmd; do
  packaged=$(find "$work/msi-files" -type f -path "*/OstrelAdmin/$file")
  if [[ -z $packaged ]] || ! cmp -s "$packaged" "$shipped/$file"; then
    fail "$file differs between package and zip"
  fi
done
# The machine a Windows program is for: the PE header's field after its signature.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' '
}
for program in ostrel-admin ostrel-config; do
  [[ $(pe_machine "$shipped/$program.exe") == 014c ]] || fail "$program.exe is not a 32-bit (i386) program"
  ! grep -qa '\.debug_info' "$shipped/$program.exe" || fail "$program.exe carries debug information"
done
cmp -s "$shipped/OSTREL.TXT" <(sed 's/$/\r/' "$root/help/OSTREL.TXT") ||
  fail "OSTREL.TXT is not the help file with CR LF line ends"
if grep -q $'[^\r]$' "$shipped/ostrel-config.txt" || ! grep -q '^SYNOPSIS' <(tr -d '\r' < "$shipped/ostrel-config.txt"); then
  fail "ostrel-config.txt is not the manual as text with CR LF line ends"
fi
for script in ostrel-detect.cmd ostrel-remediate.cmd; do
  cmp -s "$shipped/rollout/$script" "$root/docs/windows-rollout/$script" || fail "rollout/$script is not docs/windows-rollout/$script"
done
if [[ -n ${OSTREL_SIGNING_CA:-} ]]; then
  for file in "$msi" "$shipped/ostrel-admin.exe" "$shipped/ostrel-config.exe"; do
    osslsigncode verify -CAfile "$OSTREL_SIGNING_CA" -in "$file" >"$work/verify.out" 2>&1 ||
      fail "the signature of ${file##*/} does not verify: $(cat "$work/verify.out")"
    grep -q 'Message digest algorithm *: SHA256' "$work/verify.out" || fail "${file##*/} is not signed with SHA-256"
  done
  echo "the package and both programs carry signatures that verify"
else
  echo "no OSTREL_SIGNING_CA: the signatures are not checked"
fi
echo "the package and the zip ship the same stripped 32-bit programs, the help file, the manual and the rollout scripts"

# A package of a lower version, made of the same files by the same recipe.
cmake -DVERSION=$lower_version -DSTAGE="$shipped" -DICON="$root/winui/ostrel-admin.ico" \
      -DOUTPUT="$work/ostrel-admin-$lower_version-win32.msi" -P "$root"/packaging/windows/BuildMsi.cmake

# check_on_windows win64|win32: the package installed, used, refused, removed and upgraded in a
# fresh prefix of that Windows.
check_on_windows() {
  local arch=$1 windows
  if [[ $arch == win64 ]]; then windows=64-bit; else windows=32-bit; fi
  echo "-- a fresh Wine prefix of $windows Windows"
  export WINEARCH=$arch WINEPREFIX=$work/prefix-$arch
  cmake -DACTION=setup -DPREFIX="$WINEPREFIX" -DWINDOWS=ON -P "$root"/tests/cmake/WinePrefix.cmake >/dev/null
  drive_c=$WINEPREFIX/drive_c
  # The 32-bit programs' Program Files folder.
  if [[ $arch == win64 ]]; then program_files="Program Files (x86)"; else program_files="Program Files"; fi
  folder="C:\\$program_files\\OstrelAdmin"
  unix_folder="$drive_c/$program_files/OstrelAdmin"
  # .txt files open in a recording stand-in, which notes the file it was asked to open.
  printf '@echo off\r\n>"C:\\opened.txt" echo %%~1\r\n' > "$drive_c/record-open.cmd"
  wine reg add 'HKCR\.txt' /ve /d OstrelCheck.txt /f >/dev/null
  wine reg add 'HKCR\OstrelCheck.txt\shell\open\command' /ve \
    /d 'C:\windows\system32\cmd.exe /c C:\record-open.cmd "%1"' /f >/dev/null

  query() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
  system_path() {
    query 'HKLM\System\CurrentControlSet\Control\Session Manager\Environment' /v PATH |
      sed -n 's/^ *PATH *REG_[A-Z_]* *//p'
  }
  # The entries of "Add or remove programs" named OstrelAdmin, one line each: key and version.
  installed_entries() {
    for view in 32 64; do
      query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s /reg:$view |
        awk '/^HKEY_/ { key = $0 } / DisplayName +REG_SZ +OstrelAdmin$/ { named[key] = 1 }
             / DisplayVersion +REG_SZ / { version[key] = $3 }
             END { for (key in named) print key, version[key] }'
    done | sed 's/.*\\//' | sort -u
  }
  msiexec_quiet() { wine msiexec "$@" /qn; }
  # Folders of the Start menu's programs: the machine's, and the user's (where Wine puts the
  # shortcuts of packages installed per machine).
  shortcut() {
    find "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs" \
         "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs \
         -name 'Ostrel Configuration.lnk' 2>/dev/null || true
  }
  path_entries() { system_path | tr ';' '\n' | grep -cxF "$folder\\" || true; }
  # A PATH with an empty entry (;;, or ; at either end) runs commands from the current folder
  # under some shells and shows that something went wrong.
  check_path_clean() {
    local path
    path=$(system_path)
    [[ -n $path && $path != \;* && $path != *\; && $path != *\;\;* ]] ||
      fail "after $1 the system's PATH '$path' holds an empty entry"
  }
  check_path_clean "setting up the prefix"

  echo "-- msiexec /i /qn"
  msiexec_quiet /i "$(winepath -w "$msi")" || fail "the silent install failed: $?"
  for file in ostrel-admin.exe ostrel-config.exe OSTREL.TXT; do
    cmp -s "$unix_folder/$file" "$shipped/$file" || fail "$folder\\$file is not the release's"
  done
  installed_files() { files_in "$unix_folder"; }
  [[ $(installed_files) == "$shipped_files" ]] || fail "$folder holds $(installed_files)"
  for program in ostrel-admin ostrel-config; do
    [[ $(wine "$probe" version "$folder\\$program.exe" | tr -d '\r') == "$version"$'\n'"$version"$'\n'"$program.exe" ]] ||
      fail "$program.exe does not carry version $version"
  done
  # The window asks to be elevated where it can be; the command line runs as it is invoked.
  # Either way no write is virtualised.
  for expected in "ostrel-admin highestAvailable" "ostrel-config asInvoker"; do
    program=${expected% *}
    wine "$probe" manifest "$folder\\$program.exe" > "$work/$program.manifest" || fail "$program.exe has no manifest"
    grep -q "requestedExecutionLevel level=\"${expected#* }\"" "$work/$program.manifest" ||
      fail "$program.exe does not request the execution level ${expected#* }"
    grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' "$work/$program.manifest" ||
      fail "$program.exe does not name Windows 10 among its supported versions"
  done
  echo "the manifests: ostrel-admin.exe highestAvailable, ostrel-config.exe asInvoker"
  link=$(shortcut)
  [[ -n $link ]] || fail "no shortcut \"Ostrel Configuration\" in the Start menu"
  entries=$(installed_entries)
  [[ $entries == *" $version" && $(wc -l <<<"$entries") -eq 1 ]] ||
    fail "\"Add or remove programs\" lists '$entries', not OstrelAdmin $version once"
  product_code=${entries%% *}
  icon=$(query 'HKLM\Software\Classes\Installer\Products' /s | sed -n "s/^ *ProductIcon *REG_SZ *\\(.*$product_code.*\\)/\\1/p")
  if [[ -z $icon ]] || ! cmp -s "$(winepath -u "$icon")" "$root/winui/ostrel-admin.ico"; then
    fail "the entry of \"Add or remove programs\" has no icon of OstrelAdmin"
  fi
  [[ $(path_entries) -eq 1 ]] || fail "the system's PATH '$(system_path)' does not hold $folder once"
  ! query 'HKLM\SOFTWARE\Vantrel' /reg:32 | grep -q . || fail "the package wrote below SOFTWARE\\Vantrel"
  ! query 'HKLM\SOFTWARE\Vantrel' /reg:64 | grep -q . || fail "the package wrote below SOFTWARE\\Vantrel"
  check_path_clean "the install"
  echo "installed into $folder, with the shortcut and OstrelAdmin $version in \"Add or remove programs\""

  echo "-- the program, started through its shortcut"
  wine start "$(winepath -w "$link")" || fail "the shortcut does not start"
  shown=$(wine "$probe" show "Ostrel Configuration" | tr -d '\r') || fail "the window does not show"
  echo "$shown"
  wine "$probe" key-f1 "Ostrel Configuration" || fail "F1 cannot be given to the window"
  for _ in $(seq 100); do
    [[ -s $drive_c/opened.txt ]] && break
    sleep 0.2
  done
  opened=$(tr -d '\r' < "$drive_c/opened.txt" 2>/dev/null || true)
  [[ $opened == "$folder\\OSTREL.TXT" ]] || fail "F1 opened '$opened', not $folder\\OSTREL.TXT"
  echo "F1 opens $opened"
  wine "$probe" close "Ostrel Configuration" || fail "the window does not close"

  echo "-- ostrel-config from PATH, and the installed detection and remediation scripts"
  printf 'ostrel-config (OstrelAdmin) %s\n' "$version" > "$work/expected-version"
  wine cmd /c ostrel-config --version > "$work/version" || fail "ostrel-config does not run from PATH"
  cmp -s "$work/version" "$work/expected-version" || fail "ostrel-config from PATH says '$(cat "$work/version")'"
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel]\r\n"proxy"="proxy.example:8080"\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"NOTEPAD"="C:\\\\WINDOWS\\\\NOTEPAD.EXE"\r\n\r\n' \
    > "$drive_c/ostrel.reg"
  run_script() {
    local status=0
    # Started in their installed folder: Wine's cmd takes no quoted path with a "(" from here.
    (cd "$unix_folder/rollout" && wine cmd /c "$1" 'C:\ostrel.reg') > "$work/$1.out" 2>&1 || status=$?
    echo "$status"
  }
  [[ $(run_script ostrel-detect.cmd) -eq 1 ]] || fail "detection does not find the new machine different"
  [[ $(run_script ostrel-remediate.cmd) -eq 0 ]] || fail "remediation failed: $(cat "$work/ostrel-remediate.cmd.out")"
  [[ $(run_script ostrel-detect.cmd) -eq 0 ]] || fail "detection still finds a difference: $(cat "$work/ostrel-detect.cmd.out")"
  configuration() {
    query 'HKLM\SOFTWARE\Vantrel\ostrel' /s /reg:32 | grep -E '^ +(proxy|NOTEPAD) ' | sed 's/^ *//' | tr -s ' '
  }
  expected_configuration=$'proxy REG_SZ proxy.example:8080\nNOTEPAD REG_SZ C:\\WINDOWS\\NOTEPAD.EXE'
  [[ $(configuration) == "$expected_configuration" ]] || fail "the import stored '$(configuration)'"
  echo "detection exits 1, remediation imports, detection then exits 0"

  echo "-- a lower version over it, then uninstall"
  lower_msi=$(winepath -w "$work/ostrel-admin-$lower_version-win32.msi")
  ! msiexec_quiet /i "$lower_msi" || fail "the lower version installed over $version"
  [[ $(installed_entries) == "$product_code $version" ]] || fail "the refused lower version changed the entries"
  check_path_clean "the refused lower version"
  msiexec_quiet /x "$(winepath -w "$msi")" || fail "the silent uninstall failed"
  [[ ! -e $unix_folder ]] || fail "$folder is still there: $(installed_files)"
  [[ -z $(shortcut) ]] || fail "the shortcut is still there"
  [[ -z $(installed_entries) ]] || fail "\"Add or remove programs\" still lists OstrelAdmin"
  [[ $(path_entries) -eq 0 ]] || fail "the system's PATH still holds $folder"
  check_path_clean "the uninstall"
  [[ $(configuration) == "$expected_configuration" ]] || fail "uninstalling changed the configuration: '$(configuration)'"
  echo "uninstalled; the configuration stays"

  echo "-- upgrade from a lower version"
  msiexec_quiet /i "$lower_msi" || fail "the lower version does not install"
  [[ $(installed_entries) == *" $lower_version" ]] || fail "the lower version is not listed"
  check_path_clean "the install of the lower version"
  msiexec_quiet /i "$(winepath -w "$msi")" || fail "the upgrade failed"
  [[ $(installed_entries) == "$product_code $version" ]] ||
    fail "after the upgrade \"Add or remove programs\" lists '$(installed_entries)'"
  [[ $(path_entries) -eq 1 ]] || fail "after the upgrade the system's PATH holds $folder $(path_entries) times"
  check_path_clean "the upgrade"
  [[ $(installed_files) == "$shipped_files" ]] || fail "after the upgrade $folder holds $(installed_files)"
  [[ $(configuration) == "$expected_configuration" ]] || fail "the upgrade changed the configuration"
  echo "one copy: OstrelAdmin $version"

  echo "-- repair, then uninstall"
  # A repair of every file, shortcut and registry entry; msiexec /fvomus says the same on Windows,
  # but Wine's msiexec takes no /f.
  msiexec_quiet /i "$(winepath -w "$msi")" REINSTALL=ALL REINSTALLMODE=vomus || fail "the repair failed"
  [[ $(path_entries) -eq 1 ]] || fail "after the repair the system's PATH holds $folder $(path_entries) times"
  check_path_clean "the repair"
  msiexec_quiet /x "$product_code" || fail "the uninstall by product code failed"
  [[ -z $(installed_entries) ]] || fail "\"Add or remove programs\" still lists OstrelAdmin"
  [[ $(path_entries) -eq 0 ]] || fail "after the last uninstall the system's PATH still holds $folder"
  check_path_clean "the uninstall after the upgrade"
  echo "repaired and uninstalled by product code; PATH clean after every step"
}

check_on_windows win64
check_on_windows win32
