"""Runs a command and writes the CPU time of everything it ran to a file, as
"USER SYSTEM" in seconds; exits with the command's status.

    python3 stage_cpu.py TIMES_FILE COMMAND...

A process whose parent ends first is counted too: this one takes in the
orphans of the command's processes (the linker hands its work to a child and
ends before it, so a plain timer never sees the time of any link) and waits
for them a little after the command ends. One still running then (a server a
test left behind) is not waited for, and its time is not counted."""

import ctypes
import os
import resource
import subprocess
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
# Long enough for a linker's child to unmap its output and end.
ORPHANS_WAIT_SECONDS = 5.0


def reap_orphans():
    deadline = time.monotonic() + ORPHANS_WAIT_SECONDS
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            if time.monotonic() >= deadline:
                return
            time.sleep(0.05)


def main(argv):
    if len(argv) < 3:
        print("usage: stage_cpu.py TIMES_FILE COMMAND...", file=sys.stderr)
        return 2
    times, command = argv[1], argv[2:]
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    try:
        status = subprocess.call(command)
    except OSError as failure:
        print(f"{command[0]}: {failure.strerror}", file=sys.stderr)
        status = 127
    except KeyboardInterrupt:
        status = 130
    reap_orphans()
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(times, "w", encoding="utf-8") as file:
        file.write(f"{used.ru_utime:.2f} {used.ru_stime:.2f}\n")
    return 128 - status if status < 0 else status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
