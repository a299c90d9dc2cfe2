#!/usr/bin/env python3
"""Hand-written registration files imported side by side under Wine: once by the registry
editor (regedit /s) and once by ostrel-config.exe import, each time over the same configuration,
each end state read back with regedit /e and compared value by value. Where the two differ, the
case says how and why; any other difference fails.

Both run in the registry's 32-bit view, where the product reads: the 32-bit registry editor of
the prefix (syswow64) beside the 32-bit ostrel-config.exe.

Usage: regedit_side_by_side.py --program build/cli/ostrel-config.exe [--wine wine]
The Wine prefix comes from WINEPREFIX; the test's fixture makes it fresh.
"""

import argparse
import re
import subprocess
import sys
import tempfile
from pathlib import Path

REGEDIT = r"C:\windows\syswow64\regedit.exe"
PRODUCT = r"HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel\ostrel"
APPS = PRODUCT + r"\applications"
RESTR = PRODUCT + r"\restrictions"
KEYS = {PRODUCT.lower(): "", APPS.lower(): "applications", RESTR.lower(): "restrictions"}

# The configuration every case starts from.
BASE = "\n".join([
    "REGEDIT4", "",
    r"[-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel]", "",
    f"[{PRODUCT}]", r'"proxy"="proxy.example:8080"', "",
    f"[{APPS}]", r'"NOTEPAD"="C:\\NOTEPAD.EXE"', r'"lower"="c:\\lower.exe"', "",
    f"[{RESTR}]", r'"GAMES"="OFF"', ""])


def case(name, lines, differences=None, notes=0):
    """A file of `lines` after its header; `differences` maps (data set, value name) to
    (the registry editor's value, ours, why), None for no value; `notes` is how many notes
    import gives."""
    return {"name": name, "file": "\n".join(["REGEDIT4", ""] + lines + [""]),
            "differences": differences or {}, "notes": notes}


CASES = [
    # The keys beside the product key (none here) stay, with a note.
    case("an ancestor's [-KEY] empties the configuration and removes the proxy value",
         [r"[-HKEY_LOCAL_MACHINE\SOFTWARE\Vantrel]", f"[{APPS}]", '"A1"="1"'], notes=1),
    case("the product key's [-KEY] empties both data sets and removes the proxy value",
         [f"[-{PRODUCT}]"]),
    case("a data set's [-KEY], with a trailing backslash, then its section",
         [f"[-{APPS}\\]", f"[{APPS}]", '"NEW"="1"']),
    case("values of other types are left out; hex(1) and hex(2) are text",
         [f"[{APPS}]", '"D"=dword:00000001', '"H"=hex:01,02', '"M"=hex(7):41,00,00,00',
          '"S1"=hex(1):43,00', '"E"=hex(2):41,42,00'],
         {("applications", "D"): ("dword:00000001", None, "not a string value: no line of a data set"),
          ("applications", "H"): ("hex:01,02", None, "not a string value: no line of a data set"),
          ("applications", "M"): ("hex(7):41,00,00,00,00,00,00,00", None,
                                  "not a string value: no line of a data set")},
         notes=3),
    case("malformed lines are left out, a section line without its ] keeps the key before it",
         [f"[{APPS}]", '"BROKEN"="unterminated', "garbage line here", f"[{RESTR}",
          '"X2"="2"', "UNQ=VALUE", '"T1"="v" junk', '"T2"="v" ; comment', '"NOTEPAD"=- ; gone',
          '"T4"  =  "spaced"', '"Q"="in"side"', '"U"=foo', '  "LEAD"="blank"'],
         notes=7),
    case("a blank after [- or [ and short root names name no key",
         [f"[- {APPS}]", f"[{APPS}]", '"X4"="4"',
          r"[-HKLM\SOFTWARE\Vantrel\ostrel\restrictions]",
          r"[HKLM\SOFTWARE\Vantrel\ostrel\restrictions]", '"X5"="5"',
          f"[ {APPS}]", '"X6"="6"'],
         notes=4),
    case("key names in any letter case; blanks before ] name another key",
         [APPS.upper().join("[]"), '"K1"="1"', f"[{RESTR} ]", '"K2"="2"',
          f"[{RESTR}] after", '"K3"="3"'],
         notes=1),
    case("a backslash that escapes nothing",
         [f"[{APPS}]", r'"P"="C:\WINDOWS"'],
         {("applications", "P"): ("C:WINDOWS", None,
                                  "left out with a note rather than stored without its backslash")},
         notes=1),
    case("only the lines the file names change",
         [f"[{APPS}]", '"OTHER"="X"', '"notepad"="d:\\\\n.exe"']),
    case("the proxy value and a removal",
         [f"[{PRODUCT}]", '"proxy"="noproxy"', "", f"[{RESTR}]", '"GAMES"=-']),
]


class Wine:
    def __init__(self, wine, program, folder):
        self.wine = wine
        self.program = program
        self.folder = folder

    def path(self, name):
        return "Z:" + str(self.folder / name).replace("/", "\\")

    def run(self, *args):
        """Runs `args` under Wine; its output goes through files, not pipes, as the Wine
        services that a run starts keep whatever it was given open until the server ends."""
        with tempfile.TemporaryFile("w+") as out, tempfile.TemporaryFile("w+") as err:
            done = subprocess.run([self.wine, *args], stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=err, text=True, timeout=120)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(done.args, done.returncode, out.read(), err.read())

    def regedit_import(self, name):
        self.run(REGEDIT, "/s", self.path(name))

    def state(self):
        """The product's keys as regedit /e writes them: {data set: {lower name: (name, value)}},
        string values as their text, others as written."""
        out = self.folder / "state.reg"
        if out.exists():
            out.unlink()
        self.run(REGEDIT, "/e", self.path("state.reg"), PRODUCT)
        state = {"": {}, "applications": {}, "restrictions": {}}
        if not out.exists():
            return state
        text = out.read_bytes().decode("utf-16")
        text = re.sub(r"\\\r?\n\s*", "", text)  # hex data continued over lines
        current = None
        for line in text.splitlines():
            if line.startswith("["):
                current = KEYS.get(line[1:-1].lower())
                continue
            if current is None or not line.startswith(('"', "@")):
                continue
            match = re.match(r'^(@|"((?:[^"\\]|\\.)*)")=(.*)$', line)
            if match is None:
                raise SystemExit("cannot read the line " + repr(line))
            name = "" if match.group(1) == "@" else unescape(match.group(2))
            data = match.group(3)
            value = unescape(data[1:-1]) if data.startswith('"') else string_data(data)
            state[current][name.lower()] = (name, value)
        return state


def string_data(data):
    """hex(1): and hex(2): data, string values, as their text (UTF-16LE up to its first zero);
    any other data as it is written."""
    match = re.match(r"^hex\(([12])\):(.*)$", data)
    if match is None:
        return data
    raw = bytes(int(byte, 16) for byte in match.group(2).split(",") if byte)
    return raw.decode("utf-16-le").split("\0")[0]


def unescape(text):
    return re.sub(r"\\(.)", r"\1", text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--wine", default="wine")
    args = parser.parse_args()

    failures = []
    # One Wine server for every run, rather than one started and stopped for each.
    subprocess.run(["wineserver", "-p"], check=True)
    with tempfile.TemporaryDirectory() as temp:
        folder = Path(temp)
        (folder / "base.reg").write_text(BASE)
        wine = Wine(args.wine, args.program, folder)
        for number, c in enumerate(CASES, 1):
            file_name = f"case{number}.reg"
            (folder / file_name).write_text(c["file"])
            wine.regedit_import("base.reg")
            wine.regedit_import(file_name)
            editor = wine.state()
            wine.regedit_import("base.reg")
            ours = wine.run(args.program, "import", wine.path(file_name))
            imported = wine.state()
            print(f"== {c['name']}", flush=True)
            problems = []
            if ours.returncode != 0:
                problems.append(f"import exited {ours.returncode}: {ours.stderr}")
            notes = [line for line in ours.stderr.splitlines() if line.startswith("ostrel-config:")]
            for line in notes:
                print("   " + line)
            if len(notes) != c["notes"]:
                problems.append(f"{len(notes)} notes, not {c['notes']}")
            for data_set in editor:
                for name in sorted(set(editor[data_set]) | set(imported[data_set])):
                    theirs = editor[data_set].get(name, (None, None))[1]
                    mine = imported[data_set].get(name, (None, None))[1]
                    shown = f"{data_set or 'product key'}: {name}"
                    expected = None
                    for (set_name, value_name), difference in c["differences"].items():
                        if set_name == data_set and value_name.lower() == name:
                            expected = difference
                    if expected is None:
                        if theirs != mine:
                            problems.append(f"{shown}: registry editor {theirs!r}, import {mine!r}")
                    elif (theirs, mine) != expected[:2]:
                        problems.append(f"{shown}: registry editor {theirs!r}, import {mine!r}, "
                                        f"not as documented {expected[:2]!r}")
                    else:
                        print(f"   differs as documented: {shown}: registry editor {theirs!r}, "
                              f"import {mine!r}: {expected[2]}")
            for problem in problems:
                print("FAILED: " + problem, flush=True)
            failures += problems
    subprocess.run(["wineserver", "-k"])
    print(f"{len(failures)} problem(s)" if failures else "every case as documented", flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
