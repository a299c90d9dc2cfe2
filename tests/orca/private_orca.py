#!/usr/bin/python3
"""Runs Debian's orca (/usr/bin/orca) with the same arguments as an Orca of this test run alone.

Orca looks for other Orcas of the same user by process name (pgrep -u UID -x orca), whatever
session they belong to: with --replace it kills them, without it it refuses to start beside
them. So two test runs at once, or a test beside the user's own screen reader, would end or stop
each other. This Orca has its own X display, session bus and accessibility bus (run-orca-test.sh
makes them): it looks for no other Orca and takes a process name of its own, which no other
Orca's search finds.

Its debug file is written line by line, so that what Orca says can be read while it runs: Orca
opens that file with Python's default buffering, which would hold it back in blocks of several
kilobytes."""

import builtins
import runpy
import sys

PROCESS_NAME = "orca-test-run"

debug_file = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--debug-file=")), None)
system_open = builtins.open


def open_debug_file_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return system_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_debug_file_line_buffered
sys.argv[0] = "/usr/bin/orca"
# The launcher's functions, without running it; its main() looks its helpers up in these globals.
launcher = runpy.run_path("/usr/bin/orca", run_name="orca_launcher")
main = launcher["main"]
set_process_name = launcher["setProcessName"]
main.__globals__["otherOrcas"] = lambda: []
main.__globals__["setProcessName"] = lambda name: set_process_name(PROCESS_NAME)
sys.exit(main())
