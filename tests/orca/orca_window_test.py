#!/usr/bin/python3
"""The main window and the proxy dialog as a screen reader user meets them.

Runs inside a private X display and session bus (run-orca-test.sh makes both): fills a registry
store with LINES lines, starts Orca with its speech written to its debug log instead of a
synthesiser, starts the program over the store, and then types as a user does: Tab round the
window, letters in the list, Alt+T P for the proxy dialog and Tab round it. After each key it
waits for what Orca says and checks it: each control's name and role, the list's name and count,
the line the type-ahead selects. Each answer must come within its time; the times are printed,
with the time a key takes to reach another program (xev) while Orca is idle and right after the
list got the focus.
"""

import argparse
import datetime
import os
import re
import select
import shutil
import subprocess
import sys
import time

SPEECH = re.compile(r"^(\d\d):(\d\d):(\d\d)\.(\d+) - SPEECH OUTPUT: '(.*)' ?(\{.*\})?$")


class Failure(Exception):
    pass


class OrcaLog:
    """Orca's debug log, read as it grows: what it says, and when."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.pending = ""

    def wait_for(self, pattern, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.path) and pattern in open(self.path, errors="replace").read():
                return
            time.sleep(0.1)
        raise Failure("Orca's log never showed %r" % pattern)

    def skip_to_end(self):
        self.said()

    def said(self):
        """The utterances written since the last call, each with its time."""
        with open(self.path, "rb") as log:
            log.seek(self.offset)
            data = log.read()
        self.offset += len(data)
        text = self.pending + data.decode("utf-8", errors="replace")
        lines = text.split("\n")
        self.pending = lines.pop()
        today = datetime.date.today()
        out = []
        for line in lines:
            match = SPEECH.match(line)
            if match:
                h, m, s, frac, words, _ = match.groups()
                at = datetime.datetime.combine(
                    today, datetime.time(int(h), int(m), int(s), int(frac.ljust(6, "0")[:6])))
                out.append((at.timestamp(), words))
        return out


class Session:
    def __init__(self, args):
        self.args = args
        self.log = OrcaLog(os.path.join(args.work, "orca.log"))
        self.processes = []
        self.timings = []

    def start(self, command, **kwargs):
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def stop_all(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
        for process in reversed(self.processes):
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def key(self, *keys):
        """Types `keys` one after the other; a key with a modifier ("alt+n") as three steps with
        pauses, since the accessibility bus holds a key back while Orca looks at it, and a
        modifier let go too soon would arrive before the key it modifies."""
        command = ["xdotool"]
        for key in keys:
            *modifiers, last = key.split("+")
            for modifier in modifiers:
                command += ["keydown", modifier, "sleep", "0.15"]
            command += ["key", last]
            for modifier in reversed(modifiers):
                command += ["sleep", "0.15", "keyup", modifier]
            command += ["sleep", "0.05"]
        subprocess.run(command, check=True, timeout=20)

    def expect(self, what, keys, wanted, limit):
        """Presses `keys`, then waits until Orca has said every text of `wanted` (each a piece of
        one utterance, in order); the time from the key to the last of them must be within
        `limit` seconds."""
        self.log.skip_to_end()
        # The time of the last key, after the pauses of its modifiers.
        sent = (time.time() + sum(0.3 * k.count("+") + 0.05 for k in keys[:-1]) +
                0.15 * keys[-1].count("+"))
        self.key(*keys)
        heard = []
        remaining = list(wanted)
        deadline = time.monotonic() + max(limit, 1) * 3 + 5
        last = None
        while remaining and time.monotonic() < deadline:
            for at, words in self.log.said():
                heard.append(words)
                if remaining and remaining[0] in words:
                    remaining.pop(0)
                    last = at
            if remaining:
                time.sleep(0.02)
        if remaining:
            raise Failure("%s: Orca said %r, not %r" % (what, heard, remaining))
        latency = last - sent
        self.timings.append((what, latency))
        print("%-44s %6.0f ms  %s" % (what, latency * 1000, " | ".join(heard)), flush=True)
        if latency > limit:
            raise Failure("%s: Orca answered after %.2f s, more than %.2f s" % (what, latency, limit))
        return heard


def seed(args, path):
    """A store whose applications are LINES lines: plain ones, a hundred that share their base
    letter with an accented one behind them, and that one."""
    reg = os.path.join(args.work, "lines.reg")
    accented = 100 if args.lines >= 1000 else 2
    plain = args.lines - accented - 1
    with open(reg, "w", encoding="utf-16", newline="\r\n") as out:
        out.write("Windows Registry Editor Version 5.00\n\n")
        out.write("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\n")
        for i in range(plain):
            out.write('"APP%07d"="C:\\\\PROGRAM FILES\\\\VENDOR\\\\APP.EXE"\n' % i)
        for i in range(accented):
            out.write('"EA%d"="1"\n' % (1000 + i))
        out.write('"\u00c9Z"="1"\n\n')
    subprocess.run([args.cli, "--store", path, "import", reg], check=True, timeout=600,
                   stdout=subprocess.DEVNULL)
    os.remove(reg)


def key_to_other_program(session, xev, window):
    """Seconds from a key sent to xev's window until xev reports it."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
    fd = xev.stdout.fileno()
    while select.select([fd], [], [], 0.2)[0]:  # what xev wrote before
        os.read(fd, 65536)
    sent = time.monotonic()
    session.key("x")
    seen = b""
    while time.monotonic() < sent + 30:
        if select.select([fd], [], [], 0.5)[0]:
            seen += os.read(fd, 65536)
            if b"KeyPress" in seen:
                return time.monotonic() - sent
    raise Failure("the other program never got its key")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--lines", type=int, required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--store", help="a store filled before, reused when it exists")
    args = parser.parse_args()

    # The run works on a store of its own: the program writes to it, and another run may be
    # using the store kept in the build folder at the same time. That one is filled once, under
    # a name of its own and then renamed, so that a run never finds it half filled.
    store = os.path.join(args.work, "registry.db")
    if args.store:
        if not os.path.exists(args.store):
            filling = "%s.%d" % (args.store, os.getpid())
            try:
                seed(args, filling)
                os.replace(filling, args.store)
            finally:
                if os.path.exists(filling):
                    os.remove(filling)
        shutil.copyfile(args.store, store)
    else:
        seed(args, store)

    session = Session(args)
    try:
        run(session, args, store)
    except (Failure, subprocess.SubprocessError) as failure:
        print("FAILED:", failure, file=sys.stderr)
        errors = os.path.join(args.work, "program.err")
        if os.path.exists(errors):
            sys.stderr.write(open(errors, errors="replace").read()[-4000:])
        return 1
    finally:
        session.stop_all()
    return 0


def window_of(name):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", name],
                         check=True, timeout=120, capture_output=True, text=True).stdout
    return out.split()[0]


def run(session, args, store):
    env = dict(os.environ)
    # Orca: no synthesiser and no braille; what it would say goes to its debug log.
    here = os.path.dirname(os.path.abspath(__file__))
    session.start(["/usr/bin/python3", os.path.join(here, "private_orca.py"), "--disable=speech",
                   "--disable=braille", "--debug-file=" + session.log.path],
                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    session.log.wait_for("ORCA: Starting registry", 60)

    xev = session.start(["stdbuf", "-oL", "xev", "-event", "keyboard", "-name", "other program"],
                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    other = window_of("other program")

    program_env = dict(env, OSTREL_REGISTRY_DB=store, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # Under the sanitizers: libxkbcommon-x11, which Qt's X11 platform reads the keyboard with,
    # hands strndup a buffer without a terminating zero, which strict string checks refuse.
    if "ASAN_OPTIONS" in program_env:
        program_env["ASAN_OPTIONS"] += ":strict_string_checks=0"
    errors = open(os.path.join(args.work, "program.err"), "wb")
    session.start([args.program], env=program_env, stdout=subprocess.DEVNULL, stderr=errors)
    window = window_of("Ostrel Configuration")
    idle = key_to_other_program(session, xev, other)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
    session.log.wait_for("[frame | Ostrel Configuration]", 60)
    time.sleep(1)
    count = "table with %d rows 1 column" % args.lines

    # Round the window with Tab, from the Name field, which its label's key reaches.
    session.expect("Alt+N: the Name field", ["alt+n"], ["Name text"], 1.0)
    steps = [
        ("Tab: the Value field", ["Value text"]),
        ("Tab: Add to List", ["Add to List push button"]),
        ("Tab: Browse", ["Browse push button"]),
        ("Tab: the list, named, with its count", ["Applications", count]),
    ]
    for what, wanted in steps:
        session.expect(what, ["Tab"], wanted, 1.0)
    busy = key_to_other_program(session, xev, other)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True, timeout=20)
    time.sleep(0.5)
    session.log.skip_to_end()

    # In the list: the first key selects the line that had the focus; an accented letter
    # reaches its line past the plain ones.
    session.expect("a: the first line", ["a"], ["APP0000000=C:\\PROGRAM FILES\\VENDOR\\APP.EXE"], 1.0)
    time.sleep(1.1)
    session.expect("\u00e9: the accented line", ["eacute"], ["\u00c9Z=1"], 1.0)
    steps = [
        ("Tab: Delete from List", ["Delete from List push button"]),
        ("Tab: Save to Registry", ["Save to Registry push button"]),
        ("Tab: Load from Registry", ["Load from Registry push button"]),
        ("Tab: the tabs", ["Applications page tab list"]),
    ]
    for what, wanted in steps:
        session.expect(what, ["Tab"], wanted, 1.0)
    # A tab change copies the lines from the list into its data set and back; at a million lines
    # that is the program's own work of some seconds (more under the sanitizers), not Orca's.
    refill = 1.0 if args.lines < 1000 else 30.0
    session.expect("Alt+R: the other tab", ["alt+r"], ["Restrictions"], refill)
    session.expect("Alt+I: back", ["alt+i"], ["Applications"], refill)

    # The menus, and the proxy dialog through them.
    # F10 puts the menu bar into its keyboard mode, no menu open; Right goes to the next title,
    # Down opens its menu; Esc closes it, and Esc again leaves the menu bar.
    session.expect("F10: the menu bar", ["F10"], ["Program"], 1.0)
    session.expect("Right: the next menu", ["Right"], ["Data"], 1.0)
    session.expect("Down: its menu", ["Down"], ["Clear"], 1.0)
    session.key("Escape", "Escape")
    time.sleep(0.5)
    session.expect("Alt+T P: the proxy dialog", ["alt+t", "p"],
                   ["Copy Applications -> Restrictions", "Proxy text"], 1.0)
    steps = [
        ("Tab: No Proxy", ["No Proxy push button"]),
        ("Tab: Save & Close", ["Save & Close push button"]),
        ("Tab: Cancel", ["Cancel push button"]),
        ("Tab: Help", ["Help push button"]),
        ("Tab: the proxy field, named by its label", ["Proxy text"]),
    ]
    for what, wanted in steps:
        session.expect(what, ["Tab"], wanted, 1.0)
    session.key("Escape")

    print("%-44s %6.0f ms" % ("a key to another program, Orca idle", idle * 1000))
    print("%-44s %6.0f ms" % ("the same right after the list's focus", busy * 1000))
    if busy > max(1.0, 10 * idle):
        raise Failure("a key to another program took %.2f s after the list got the focus, "
                      "%.2f s before" % (busy, idle))


if __name__ == "__main__":
    sys.exit(main())
