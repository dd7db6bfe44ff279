"""The missed-hash map of system/automation: per model that reads one (the
Ke5k and the Ke7k), the patch points whose names changed, as
(old item path, current item path) pairs of "Patch\\PatchPointTypes\\<type>
\\PatchPoints\\<point>". INPUT lists source points (a target patch stores
their item hash), OUTPUT target points (their "Value" and "Value61" hashes).

No point of the two models has been renamed since snapshots were first
written, so both lists are empty. An entry's old path must be no point of
its model, its current path an existing one (content/test/lint_automation.py).
"""

MODELS = ("Ke5k", "Ke7k")

INPUT = {
    "Ke5k": [],
    "Ke7k": [],
}

OUTPUT = {
    "Ke5k": [],
    "Ke7k": [],
}
