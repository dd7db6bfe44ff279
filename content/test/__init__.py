"""The content package's tests: the checks of each written area (run by the
build's tests as `python3 -m content.test.<check> AREA_FOLDER ...`), the
lints of the names the areas use across each other, and the fault cases of
each (the *_test modules), which plant faults in copies of written areas."""

import os
import shutil
import subprocess
import sys
import tempfile

import content


def run_check(check, *arguments):
    """Runs the check module content.test.<check> as the build's test does,
    its output captured."""
    return subprocess.run([sys.executable, "-B", "-m", f"{__name__}.{check}", *map(str, arguments)],
                          cwd=content.ROOT, capture_output=True, text=True)


def planted_failures(area, faults, check):
    """Breaks a copy of the area for each (what is broken, file, text replaced,
    its replacement, a part of the finding) of faults and runs check(copy),
    which returns its exit code and output: each copy must be refused with its
    finding. Returns the number of faults not found, each told on the way."""
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        broken = os.path.join(scratch, "broken")
        for what, name, old, new, finding in faults:
            shutil.rmtree(broken, ignore_errors=True)
            shutil.copytree(area, broken)
            path = os.path.join(broken, name)
            text = open(path, encoding="utf-8").read()
            if old not in text:
                print(f"{what}: {name} has no {old!r} to break")
                failures += 1
                continue
            open(path, "w", encoding="utf-8").write(text.replace(old, new, 1))
            code, out = check(broken)
            if code == 0 or finding not in out:
                print(f"{what}: expected a finding with {finding!r}, got:\n{out}")
                failures += 1
    return failures


def built_area_fault_cases(check, area, faults, *arguments):
    """The fault cases of an area's check on the built tree: content.test.<check>
    runs on the built area (with the further arguments), which must have no
    finding, and on a copy broken by each of faults (as planted_failures).
    Returns the exit code of the test."""

    def run(folder):
        result = run_check(check, folder, *arguments)
        return result.returncode, result.stdout

    failures = 0
    code, out = run(area)
    if code != 0:
        print("the built area has findings:\n" + out)
        failures += 1
    failures += planted_failures(area, faults, run)
    print("ok" if failures == 0 else f"{failures} failure(s)")
    return 1 if failures else 0
