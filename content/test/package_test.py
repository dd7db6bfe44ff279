"""The package's own machinery: the template-table reader and description
writer every desk, mixer and core area goes through, and the command line
that makes the build watch every table a module reads."""

import os
import subprocess
import sys
import tempfile
import unittest

import content
from content import descriptions


def table(text):
    """Reads the template table text as a table file."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False, encoding="utf-8") as file:
        file.write(text)
    try:
        return descriptions.read_tables(file.name)
    finally:
        os.remove(file.name)


class TableTest(unittest.TestCase):
    def test_a_counted_range_repeats_the_line_with_the_same_number_everywhere(self):
        self.assertEqual(descriptions.expand("{01..03} Bus  Bus {01..03}"),
                         ["01 Bus  Bus 01", "02 Bus  Bus 02", "03 Bus  Bus 03"])
        self.assertEqual(descriptions.expand("{9..10}"), ["9", "10"])
        self.assertEqual(descriptions.expand("no range"), ["no range"])
        self.assertEqual(descriptions.expand("T {1..2} {3..4}{01..02}"),
                         ["T 1 301", "T 1 302", "T 1 401", "T 1 402", "T 2 301", "T 2 302", "T 2 401", "T 2 402"])

    def test_templates_lists_blocks_and_attributes_reach_the_file(self):
        files = table("! Chosen {1..2}\n"
                      "file Strips.xml  Strips  Strip\n"
                      ": block Common\n"
                      "> Buttons Button\n"
                      "Select\tButton\n"
                      ":\n"
                      "= Input\n"
                      "< Common\n"
                      "Mute {1..2}\tButton\n"
                      "@ Label\tstring\t\"\"\n"
                      "@ Width  long\n"
                      "file Bays.xml  Bays  Bay\n"
                      "= Bay\n")
        self.assertEqual(list(files), ["Strips.xml", "Bays.xml"])
        strip = files["Strips.xml"].get("Input")
        self.assertEqual(strip.entries("Buttons"), [("Select", "Button"), ("Mute 1", "Button"), ("Mute 2", "Button")])
        self.assertEqual(strip.attributes, [("Label", "string", ""), ("Width", "long", None)])
        text = descriptions.document(files["Strips.xml"], "the test")
        self.assertIn("     Chosen 1\n     Chosen 2\n", text)
        self.assertIn("<Attribute><Name>Label</Name><Type>string</Type><Value></Value></Attribute>", text)
        self.assertIn("<Attribute><Name>Width</Name><Type>long</Type></Attribute>", text)
        self.assertNotIn("Chosen", descriptions.document(files["Bays.xml"], "the test"))

    def test_a_malformed_table_names_its_line(self):
        for text, expected in (("collection A B\nSelect\tButton\n", ":2: an entry outside any template"),
                               ("collection A B\n= T\nSelect\tButton\n", ":3: an entry outside any list"),
                               ("collection A B\n= T\n< Missing\n", ":3: no block 'Missing'"),
                               ("collection A B\n= T\n> Buttons Button\nSelect\n", ":4: an entry wants a name"),
                               ("= T\n", "no 'collection' line")):
            with self.subTest(text=text), self.assertRaisesRegex(descriptions.TableError, expected):
                table(text)

    def test_a_table_kept_as_python_data_is_loaded_once(self):
        first = descriptions.table_module("striplogic", "striplogic_content")
        self.assertIs(first, descriptions.table_module("striplogic", "striplogic_content"))
        self.assertEqual(os.path.realpath(first.__file__),
                         os.path.realpath(descriptions.config("striplogic", "striplogic_content.py")))


class CommandLineTest(unittest.TestCase):
    def run_module(self, tables, folder):
        return subprocess.run([sys.executable, "-B", "-m", "content", "--tables", *tables, "--", "striplogic", folder],
                              cwd=content.ROOT, capture_output=True, text=True)

    def test_a_table_the_build_does_not_watch_fails_the_run(self):
        models = descriptions.config("mixer", "models.tsv")
        tables = descriptions.config("striplogic", "striplogic_content.py")
        with tempfile.TemporaryDirectory() as folder:
            result = self.run_module([models], folder)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("does not list in TABLES: plugins/striplogic/config/striplogic_content.py", result.stderr)
            result = self.run_module([models, tables], folder)
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertIn("banks.xml", os.listdir(folder))


if __name__ == "__main__":
    unittest.main()
