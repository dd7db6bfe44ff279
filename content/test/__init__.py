"""The content package's tests: the checks of each written area (run by the
build's tests as `python3 -m content.test.<check> AREA_FOLDER ...`), the
lints of the names the areas use across each other, and the fault cases of
each (the *_test modules), which plant faults in copies of written areas."""

import subprocess
import sys

import content


def run_check(check, *arguments):
    """Runs the check module content.test.<check> as the build's test does,
    its output captured."""
    return subprocess.run([sys.executable, "-B", "-m", f"{__name__}.{check}", *map(str, arguments)],
                          cwd=content.ROOT, capture_output=True, text=True)
