#!/usr/bin/python3
"""Runs Debian's orca (/usr/bin/orca) with the same arguments, its debug file written line by line,
so that what Orca says can be read while it runs: Orca opens that file with Python's default
buffering, which would hold it back in blocks of several kilobytes."""

import builtins
import runpy
import sys

debug_file = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--debug-file=")), None)
system_open = builtins.open


def open_debug_file_line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if file == debug_file and "w" in mode:
        buffering = 1
    return system_open(file, mode, buffering, *args, **kwargs)


builtins.open = open_debug_file_line_buffered
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
