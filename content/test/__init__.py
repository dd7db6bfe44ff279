"""The content package's tests: the checks of each written area (run by the
build's tests as `python3 -m content.test.<check> AREA_FOLDER ...`), the
lints of the names the areas use across each other, and the fault cases of
each (the *_test modules), which plant faults in copies of written areas."""

import io
import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from contextlib import redirect_stderr, redirect_stdout

import content

_parsed = {}
# Views made by view_once: key -> (the view, {path: stamp of each file it read}).
_views = {}
# The files read by each view being made, innermost last.
_making = []


def _stamp(path):
    try:
        state = os.stat(path)
    except OSError:
        return None
    return state.st_mtime_ns, state.st_size, state.st_ino


def read_once(path, what, read):
    """read(), made once for the file at path as long as the file stays as it
    is (a lint asks the same file hundreds of times, and each fault case of a
    fault test breaks one file of a tree it has read before; a case that edits
    the file gets it read again); what tells apart the readings of one file.
    Read only: the result is shared."""
    state = os.stat(path)
    stamp = state.st_mtime_ns, state.st_size, state.st_ino
    for reads in _making:
        reads[path] = stamp
    key = (path, *stamp, what)
    if key not in _parsed:
        if len(_parsed) > 1024:
            _parsed.clear()
        _parsed[key] = read()
    return _parsed[key]


def view_once(key, make):
    """make(), made once for as long as every file it read through read_once
    (or named to noted) stays as it is: what a check works out of a tree it
    does not break (the model's names, its status paths) is made once for
    all the copies a fault test breaks beside it. Read only: the view is
    shared."""
    held = _views.get(key)
    if held is not None and all(_stamp(path) == stamp for path, stamp in held[1].items()):
        view, reads = held
    else:
        _making.append({})
        try:
            view = make()
        finally:
            reads = _making.pop()
        _views[key] = (view, reads)
    # A view made of another reads the files of both.
    for outer in _making:
        outer.update(reads)
    return view


def noted(path):
    """Whether the file at path is there, noted by the views being made (one
    that chooses a file by its being there is made again when it comes or
    goes)."""
    stamp = _stamp(path)
    for reads in _making:
        reads[path] = stamp
    return stamp is not None


def forget_read(path):
    """What read_once and view_once hold of the file at path, forgotten."""
    for key in [key for key in _parsed if key[0] == path]:
        del _parsed[key]
    for key in [key for key, (_, reads) in _views.items() if path in reads]:
        del _views[key]


def parsed_root(path):
    """The root of the XML file, parsed once for as long as the file stays as it is (read_once)."""
    return read_once(path, "root", lambda: ElementTree.parse(path).getroot())


def files_as_given(folder, wanted):
    """The faults of a generated area against {relative path: text}: a file
    below the folder the tables do not give, one missing ("missing: <path>"),
    one that differs."""
    faults = []
    present = sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())
    for name in sorted(set(present) - set(wanted)):
        faults.append(f"{name}: a file the tables do not give")
    for name, text in wanted.items():
        path = folder / name
        if not path.is_file():
            faults.append(f"missing: {name}")
        elif path.read_text(encoding="utf-8") != text:
            faults.append(f"{name}: differs from what the tables give")
    return faults


def check_main(check, usage, argv):
    """The command line of an area's check: FOLDER SYSTEM_FOLDER, the findings
    of check(folder, system) printed one a line; exit status 1 with any, 2 on
    a wrong command line (usage printed)."""
    if len(argv) != 3:
        print(usage, file=sys.stderr)
        return 2
    faults = check(argv[1], argv[2])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


def run_check(check, *arguments):
    """Runs the check module content.test.<check> as the build's test does,
    its output captured."""
    return subprocess.run([sys.executable, "-B", "-m", f"{__name__}.{check}", *map(str, arguments)],
                          cwd=content.ROOT, capture_output=True, text=True)


def run_check_here(check, *arguments):
    """What run_check gives, of the check run as `python3 -m` runs it but in this process: a fault test that
    breaks a copy many times pays for one interpreter, not one per copy. The check starts as a program of its
    own would, without what read_once holds, but with the views of view_once whose files stay as they are (the
    tree the broken copies are checked against); the text of a SystemExit goes to its standard error."""
    _parsed.clear()
    argv, sys.argv = sys.argv, [check, *map(str, arguments)]
    output, errors = io.StringIO(), io.StringIO()
    try:
        with redirect_stdout(output), redirect_stderr(errors):
            runpy.run_module(f"{__name__}.{check}", run_name="__main__", alter_sys=True)
        code = 0
    except SystemExit as end:
        if end.code is None or isinstance(end.code, int):
            code = end.code or 0
        else:
            print(end.code, file=errors)
            code = 1
    finally:
        sys.argv = argv
        _parsed.clear()
    return subprocess.CompletedProcess([check, *arguments], code, output.getvalue(), errors.getvalue())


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


class WrittenAreasCase(unittest.TestCase):
    """Fault cases on copies of freshly written areas: the AREAS are written
    once for the class (then write_more, for what a class adds of its own);
    each case works on its own copy, self.system, broken with edit()."""

    AREAS = ()

    @classmethod
    def setUpClass(cls):
        cls.generated = tempfile.mkdtemp(prefix="content-areas-")
        for area in cls.AREAS:
            os.makedirs(os.path.join(cls.generated, area), exist_ok=True)
            content.write(area, os.path.join(cls.generated, area))
        cls.write_more(cls.generated)

    @classmethod
    def write_more(cls, folder):
        pass

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.generated)

    def setUp(self):
        self.system = os.path.join(tempfile.mkdtemp(prefix="content-case-"), "system")
        shutil.copytree(self.generated, self.system)
        # The bytes each file held before edit() first changed it.
        self.originals = {}

    def tearDown(self):
        shutil.rmtree(os.path.dirname(self.system))

    def edit(self, relative, old, new, count=1):
        path = os.path.join(self.system, relative)
        with open(path, "rb") as file:
            self.originals.setdefault(path, file.read())
        with open(path, encoding="utf-8") as file:
            text = file.read()
        self.assertIn(old, text)
        with open(path, "w", encoding="utf-8") as file:
            file.write(text.replace(old, new, count))
        forget_read(path)

    def restore(self):
        """Puts back what edit() changed, byte for byte: the copy is as written again (a fresh copy of the whole
        tree per case costs more than the lint it feeds). What read_once holds of those files is forgotten, as
        a file written again within the file system's clock tick may keep its time and size."""
        for path, data in self.originals.items():
            with open(path, "wb") as file:
                file.write(data)
            forget_read(path)
        self.originals.clear()

    def findings(self, **lint):
        """What the class's lint finds on self.system (a class that uses the two below gives it); lint, the
        choices of the class's own lint (which of its passes run) that a case passes on."""
        raise NotImplementedError

    def assertFinding(self, *words, **lint):
        found = self.findings(**lint)
        self.assertTrue(any(all(word in finding for word in words) for finding in found),
                        f"no finding with {words} among {found}")

    def assertCases(self, cases, **lint):
        """Each (file, text, replacement, words) on a fresh copy: one edit, one finding with every word."""
        for relative, old, new, words in cases:
            with self.subTest(file=relative, change=new):
                self.restore()
                self.edit(relative, old, new)
                self.assertFinding(*words, **lint)


def broken_copies_main(check, area, areas, cases, usage, arguments):
    """The command line of a fault test that breaks copies of several built
    areas: SYSTEM_FOLDER. For each (file, text replaced, replacement, what
    the check must say) of cases, the areas are copied, the file (relative to
    the copy; None: nothing) broken, and content.test.<check> run on the
    copy of area: the unbroken copy as the build's test runs it, a broken one
    in this process. Ends with the failures, one a line."""
    import pathlib
    if len(arguments) != 1:
        raise SystemExit(usage)
    source = pathlib.Path(arguments[0])
    failures = []
    for relative, old, new, expected in cases:
        with tempfile.TemporaryDirectory() as scratch:
            system = pathlib.Path(scratch)
            for name in areas:
                shutil.copytree(source / name, system / name)
            if relative is not None:
                path = system / relative
                text = path.read_text(encoding="utf-8")
                if old not in text:
                    failures.append(f"{relative}: the case's text '{old}' is not there")
                    continue
                path.write_text(text.replace(old, new, 1), encoding="utf-8")
            result = (run_check_here if relative is not None else run_check)(check, system / area)
            if expected is None and result.returncode != 0:
                failures.append("the unbroken copy fails:\n" + result.stderr)
            elif expected is not None and (result.returncode == 0 or expected not in result.stderr):
                failures.append(f"{relative}: expected '{expected}', got:\n{result.stderr[:2000]}")
    if failures:
        raise SystemExit("\n".join(failures))


def check_built_and_broken(check, area, system, faults):
    """The fault test of an area's check: the built area (system/<area>) has no
    finding, and each copy broken by faults (see planted_failures) the one it
    was broken for. Prints the result; returns the exit status."""
    folder = os.path.join(system, area)
    failures = 0
    # The built area as the build's test runs it; the broken copies in this process.
    result = run_check(check, folder, system)
    if result.returncode != 0:
        print("the built area has findings:\n" + result.stdout)
        failures += 1
    def run(broken):
        result = run_check_here(check, broken, system)
        return result.returncode, result.stdout

    failures += planted_failures(folder, faults, run)
    print("ok" if failures == 0 else f"{failures} failure(s)")
    return 1 if failures else 0


def foreign_elements(root, models, where=""):
    """The elements below root that a model of models sees although their
    "ProductName" list does not name it. The XML service admits an element
    whose list contains the model's name anywhere ("Ke1" is part of "Ke1k"),
    and a lookup of one element takes the first admitted of its name, so such
    an element is seen when it is the first admitted of its name among its
    siblings; of a list read whole (controls, properties, elements) every
    admitted one is seen, unless an earlier one of the same "Name" wins the
    lookup by name. One finding per element and model."""
    findings = []

    def admits(element, model):
        products = element.get("ProductName")
        return products is None or model in products

    def walk(parent, path):
        for child in parent:
            products = child.get("ProductName")
            if products is not None:
                named = {name.strip() for name in products.split(",")}
                for model in models:
                    if model in named or model not in products:
                        continue
                    first = next(sibling for sibling in parent if sibling.tag == child.tag and admits(sibling, model))
                    listed = child.tag in ("Control", "ConditionalControl", "ConditionalControlGroup", "Screen",
                                           "Property", "TactronixElement", "Colour", "Font", "ImageList")
                    if listed:
                        # A definition found by its name: an earlier one of that name the model sees wins.
                        first = next(sibling for sibling in parent if sibling.tag == child.tag
                                     and admits(sibling, model) and sibling.findtext("Name") == child.findtext("Name"))
                    if first is child:
                        findings.append(f"{where}{path}/{child.tag} for {products!r}: {model} sees it too")
            walk(child, f"{path}/{child.tag}")

    walk(root, root.tag)
    return findings
