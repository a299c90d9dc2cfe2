#!/usr/bin/env python3
"""The Ansible play of docs/fleet.md, taken from the page as it stands and run with
ansible-playbook against machines that are all this one (connection local), each with a
temporary store of its own, with the built ostrel-config on PATH and a temporary folder for the
file. Only the file's path is set from outside (the play's own variable ostrel_file), and
privilege escalation is left off, as the test runs as the user who owns the temporary stores.
Each machine's Python is a wrapper that names its store in OSTREL_REGISTRY_DB, which the
commands of the play inherit.

The healthy machine goes through: check mode on a machine that never had the file (one change,
no store made); a run that reports a change; a run that reports none; a line changed by hand,
reported by check mode and put right by the next run; and an exact-state file (export
--replace) that takes away a line the merged file leaves. Beside it a broken machine, whose
store is random bytes, and a read-only one, whose store can be read but not written, fail every
run, dry or real, before and after a change of the file; and a malformed file fails on every
machine in check mode and in the real run, when it is new and when it is on the machine
already, changing nothing.

Usage: fleet_play_test.py --doc docs/fleet.md --program build/cli/ostrel-config
                          [--ansible-playbook ansible-playbook]
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

failures = []


def expect(condition, message):
    if not condition:
        failures.append(message)
        print("FAILED: " + message, flush=True)


def fenced_block(markdown, heading, language):
    """The first fenced block of `language` under the heading line `heading`, verbatim."""
    start = markdown.index("\n" + heading + "\n")
    end = markdown.find("\n## ", start + 1)
    section = markdown[start:end if end >= 0 else len(markdown)]
    match = re.search(r"^```" + language + r"\n(.*?)^```$", section, re.S | re.M)
    if match is None:
        raise SystemExit(f"no ```{language} block under '{heading}'")
    return match.group(1)


class Recap:
    """The PLAY RECAP line of one host."""

    def __init__(self, output, host):
        match = re.search(
            "^" + re.escape(host) +
            r"\s*:\s*ok=(\d+)\s+changed=(\d+)\s+unreachable=(\d+)\s+failed=(\d+)",
            output, re.M)
        if match is None:
            raise SystemExit(f"no PLAY RECAP for {host} in:\n" + output)
        self.ok, self.changed, self.unreachable, self.failed = map(int, match.groups())

    def __str__(self):
        return (f"ok={self.ok} changed={self.changed} unreachable={self.unreachable} "
                f"failed={self.failed}")


HEALTHY = "healthy"
BROKEN = "broken"
READ_ONLY = "read-only"
MACHINES = (HEALTHY, BROKEN, READ_ONLY)


def unwritable(python):
    """The command that runs `python` where the store cannot be written. Root writes any file
    whatever its mode, unless it runs without the capabilities that override file modes."""
    if os.geteuid() != 0:
        return f"'{python}'"
    return f"setpriv --bounding-set=-dac_override,-dac_read_search '{python}'"


class Fleet:
    """Three machines, all this one: a healthy one, one whose store is random bytes and one
    whose store can be read but not written (a read-only file, in a read-only folder), each with
    a store of its own, and the play in a folder of its own."""

    def __init__(self, root, doc, program, ansible_playbook):
        self.root = root
        self.program = program
        self.ansible_playbook = ansible_playbook
        self.store = root / HEALTHY / "registry.db"
        self.broken_store = root / BROKEN / "registry.db"
        self.read_only_store = root / READ_ONLY / "registry.db"
        self.reference = root / "reference" / "registry.db"
        inventory = "[ostrel_machines]\n"
        for machine, store in ((HEALTHY, self.store), (BROKEN, self.broken_store),
                               (READ_ONLY, self.read_only_store)):
            store.parent.mkdir()
            python = f"'{sys.executable}'" if machine != READ_ONLY else unwritable(sys.executable)
            wrapper = store.parent / "python"
            wrapper.write_text(f"#!/bin/sh\nOSTREL_REGISTRY_DB='{store}' exec {python} \"$@\"\n")
            wrapper.chmod(0o755)
            inventory += (f"{machine} ansible_connection=local "
                          f"ansible_python_interpreter={wrapper}\n")
        self.broken_store.write_bytes(os.urandom(8192))
        self.reference.parent.mkdir()
        self.dest = root / "etc" / "ostrel" / "ostrel.reg"
        self.play_dir = root / "play"
        (self.play_dir / "files").mkdir(parents=True)
        self.play = self.play_dir / "ostrel.yml"
        self.play.write_text(fenced_block(doc, "## Linux machines with Ansible", "yaml"))
        self.inventory = root / "inventory.ini"
        self.inventory.write_text(inventory)
        (root / "ansible.cfg").write_text("")
        self.env = dict(os.environ)
        self.env.update({
            "PATH": str(program.parent) + os.pathsep + os.environ.get("PATH", ""),
            "OSTREL_REGISTRY_DB": str(self.store),
            "ANSIBLE_CONFIG": str(root / "ansible.cfg"),
            "ANSIBLE_HOME": str(root / "ansible-home"),
            "ANSIBLE_LOCAL_TEMP": str(root / "ansible-local"),
            "ANSIBLE_REMOTE_TEMP": str(root / "ansible-remote"),
            "ANSIBLE_NOCOLOR": "1",
            "ANSIBLE_FORCE_COLOR": "0",
            "ANSIBLE_RETRY_FILES_ENABLED": "0",
        })
        # The read-only machine holds a configuration that the file changes, so that every run
        # would write.
        self.config("set", "applications", "old", "c:\\old.exe", store=self.read_only_store)
        for path in self.read_only_store.parent.iterdir():
            path.chmod(0o555 if path.name == "python" else 0o444)
        self.read_only_store.parent.chmod(0o555)
        self.untouched = {store: store.read_bytes()
                          for store in (self.broken_store, self.read_only_store)}

    def release(self):
        """Makes the read-only machine's folder removable again."""
        self.read_only_store.parent.chmod(0o755)

    def config(self, *args, store=None):
        """ostrel-config on the healthy machine's store (or `store`); its standard output."""
        env = dict(self.env, OSTREL_REGISTRY_DB=str(store or self.store))
        run = subprocess.run([str(self.program), *args], env=env, capture_output=True)
        if run.returncode != 0:
            raise SystemExit(f"ostrel-config {' '.join(args)} failed: {run.stderr!r}")
        return run.stdout

    def run_play(self, title, check=False, failing=(BROKEN, READ_ONLY)):
        """Runs the play on every machine (they share the one file, so one machine at a time);
        its recap for the healthy machine and its whole output. The machines named in `failing`
        must fail, the others not; the broken and the read-only one stay as they were."""
        command = [self.ansible_playbook, "-v", "--forks", "1", "-i", str(self.inventory),
                   str(self.play),
                   "-e", json.dumps({"ostrel_file": str(self.dest), "ansible_become": False})]
        if check:
            command.append("--check")
        run = subprocess.run(command, env=self.env, cwd=self.root, capture_output=True,
                             text=True)
        print(f"== {title}: ansible-playbook{' --check' if check else ''}", flush=True)
        recaps = {machine: Recap(run.stdout, machine) for machine in MACHINES}
        for machine, recap in recaps.items():
            print(f"   {machine}: {recap}", flush=True)
        print(f"   exit status {run.returncode}", flush=True)
        unexpected = [m for m, r in recaps.items() if bool(r.failed) != (m in failing)]
        if unexpected or any(r.unreachable for r in recaps.values()):
            print(run.stdout + run.stderr, flush=True)
        for machine, recap in recaps.items():
            expect(recap.unreachable == 0, f"{title}: {machine} is unreachable")
            if machine in failing:
                expect(recap.failed > 0, f"{title}: {machine} fails")
                expect(recap.changed == 0, f"{title}: {machine} reports no change")
            else:
                expect(recap.failed == 0, f"{title}: {machine} does not fail: {recap}")
        expect((run.returncode != 0) == bool(failing),
               f"{title}: ansible-playbook exits with {run.returncode}")
        for store, content in self.untouched.items():
            expect(store.read_bytes() == content,
                   f"{title}: the store {store.parent.name} is left as it was")
        return recaps[HEALTHY], run.stdout

    def configuration(self, store=None):
        return self.config("export", "all", store=store)

    def roll_out(self, file_bytes):
        (self.play_dir / "files" / "ostrel.reg").write_bytes(file_bytes)


def shows(output, line):
    """Whether the play's verbose output shows `line` of a command's output."""
    return json.dumps(line)[1:-1] in output


def roll_outs(fleet, root, doc, ansible_playbook):
    """Every run of the play, with what each must do."""
    # The doc's inventory names the group that the play configures.
    inventory = root / "doc-inventory.ini"
    inventory.write_text(fenced_block(doc, "## Linux machines with Ansible", "ini"))
    listed = subprocess.run([ansible_playbook.replace("ansible-playbook", "ansible-inventory"),
                             "-i", str(inventory), "--list"],
                            env=fleet.env, capture_output=True, text=True)
    groups = json.loads(listed.stdout) if listed.returncode == 0 else {}
    expect(bool(groups.get("ostrel_machines", {}).get("hosts")),
           "the doc's inventory has machines in the group ostrel_machines: "
           + listed.stdout + listed.stderr)

    # The machine configured as it should be, and its file.
    ref = fleet.reference
    fleet.config("set", "applications", "notepad", "c:\\windows\\notepad.exe", store=ref)
    fleet.config("set", "restrictions", "games", "off", store=ref)
    fleet.config("proxy", "proxy.example:8080", store=ref)
    wanted = fleet.configuration(store=ref)
    fleet.roll_out(fleet.config("export", "all", store=ref))

    recap, output = fleet.run_play("check mode on a machine that never had the file",
                                   check=True)
    expect(recap.changed == 1, "check mode reports the one change the real run makes")
    expect(not fleet.store.exists(), "check mode makes no store")
    unwritable_reason = f"Cannot write the registry file {fleet.read_only_store}"
    expect(shows(output, unwritable_reason), "check mode says why the store cannot be written")

    recap, output = fleet.run_play("first run")
    expect(recap.changed == 1, "the first run reports one change")
    expect(shows(output, unwritable_reason), "the real run says why the store cannot be written")
    expect(fleet.configuration() == wanted, "the first run configures the machine")

    recap, _ = fleet.run_play("second run")
    expect(recap.changed == 0, "the second run reports no change")

    fleet.config("set", "applications", "notepad", "d:\\other.exe")
    recap, output = fleet.run_play("check mode after a change by hand", check=True)
    expect(recap.changed == 1, "check mode reports the drift")
    expect(shows(output, "-NOTEPAD=D:\\OTHER.EXE"), "check mode shows the line that goes")
    expect(fleet.config("get", "applications", "notepad") == b"D:\\OTHER.EXE\n",
           "check mode leaves the drift in place")
    recap, _ = fleet.run_play("run after the change by hand")
    expect(recap.changed == 1, "the run after the drift reports one change")
    expect(fleet.configuration() == wanted, "the run after the drift puts it right")
    recap, _ = fleet.run_play("run after that")
    expect(recap.changed == 0, "the run after that reports no change")

    # A line the file does not name: the merged file leaves it, the exact-state file takes
    # it away. The new file is compared in check mode already.
    fleet.config("set", "applications", "calc", "c:\\calc.exe")
    recap, _ = fleet.run_play("merged file and a line it does not name")
    expect(recap.changed == 0, "the merged file leaves a line it does not name")
    fleet.roll_out(fleet.config("export", "--replace", "all", store=ref))
    recap, output = fleet.run_play("check mode with the exact-state file", check=True)
    expect(recap.changed == 1, "check mode compares the new file")
    expect(shows(output, "-CALC=C:\\CALC.EXE"), "check mode shows the line that goes")
    recap, output = fleet.run_play("exact-state file")
    expect(recap.changed == 1, "the exact-state file reports one change")
    expect(shows(output, "-CALC=C:\\CALC.EXE"), "the exact-state run shows the line that goes")
    expect(fleet.configuration() == wanted, "the exact-state file takes the line away")
    recap, _ = fleet.run_play("exact-state file again")
    expect(recap.changed == 0, "the exact-state file again reports no change")

    # A malformed file: a line the registry editor would not read. Every machine fails, dry
    # or real, and nothing is imported.
    fleet.roll_out(b"REGEDIT4\r\n\r\n"
                   b"[HKEY_LOCAL_MACHINE\\SOFTWARE\\Vantrel\\ostrel\\applications]\r\n"
                   b"\"NEW\"=\"c:\\\\new.exe\"\r\n\"BROKEN\"=\"unterminated\r\n")
    # Dry and real when the file is new, then both again with the file on the machine.
    for check in (True, False, True, False):
        _, output = fleet.run_play("malformed file", check=check, failing=MACHINES)
        expect(shows(output, "line 5: left out the value"), "the failure names the line")
        expect(fleet.configuration() == wanted, "the malformed file changes nothing")

    # The file put right: the healthy machine passes again, the others still fail.
    fleet.roll_out(fleet.config("export", "--replace", "all", store=ref))
    for check in (True, False):
        recap, _ = fleet.run_play("file put right", check=check)
        expect(recap.changed == 0, "the file put right changes nothing on the healthy machine")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--doc", required=True, type=Path)
    parser.add_argument("--program", required=True, type=Path)
    parser.add_argument("--ansible-playbook", default="ansible-playbook")
    args = parser.parse_args()
    ansible_playbook = shutil.which(args.ansible_playbook)
    if ansible_playbook is None:
        raise SystemExit("ansible-playbook not found: install Debian's ansible-core")
    doc = args.doc.read_text()

    with tempfile.TemporaryDirectory(prefix="ostrel-fleet-") as temp:
        root = Path(temp)
        fleet = Fleet(root, doc, args.program.resolve(), ansible_playbook)

        try:
            roll_outs(fleet, root, doc, ansible_playbook)
        finally:
            fleet.release()

    if failures:
        print(f"{len(failures)} check(s) failed", flush=True)
        return 1
    print("the play of docs/fleet.md passed every step", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
