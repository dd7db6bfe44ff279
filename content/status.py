"""Writes the status configuration from plugins/status/config/status_table.tsv.

    python3 -m content status OUTPUT_FOLDER

The build runs it into build/out/system/status (cmake/ZelkContent.cmake).

Status.xml serves every model. The XML service selects elements by a
substring test on ProductName, so an element meant for the Ke1k also reaches
the Ke1; for single values the Ke1's own group comes first and wins, but the
groups of an array are joined. Status_Ke1.xml, which the XML service prefers on
a Ke1, therefore keeps only the value groups written for the Ke1 itself
wherever the Ke1 has groups of its own.
"""

import re
from xml.sax.saxutils import escape, quoteattr

from content import descriptions

MULTI_VALUE = ("array", "list")
DEFAULTS = {"long": "0", "double": "0.0", "string": ""}


class Row:
    def __init__(self, line_number, columns):
        if len(columns) < 4:
            raise SystemExit(f"line {line_number}: expected category, parameter, attribute and type")
        self.category = columns[0]
        self.parameter, self.parameter_products = split_products(columns[1])
        self.attribute, self.attribute_products = split_products(columns[2])
        self.type_word = columns[3]
        self.groups = [split_group(column) for column in columns[4:]]
        word = self.type_word.lower()
        self.multi = any(kind in word for kind in MULTI_VALUE)
        if not self.multi and word not in DEFAULTS:
            raise SystemExit(f"line {line_number}: unknown type word '{self.type_word}'")
        if not self.multi and any(len(values) != 1 for _, values in self.groups):
            raise SystemExit(f"line {line_number}: a single value with several elements")


def split_products(text):
    match = re.fullmatch(r"(.*?) \[([^\]]*)\]", text)
    return (match.group(1), match.group(2)) if match else (text, "")


def split_group(text):
    match = re.fullmatch(r"\[([^\]]*)\](.*)", text)
    products, values = (match.group(1), match.group(2)) if match else ("", text)
    return products, values.split("|")


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if line and not line.startswith("#"):
                rows.append(Row(number, line.split("\t")))
    return rows


def names_model(products, model):
    return model in [name.strip() for name in products.split(",")]


def groups_for(row, model):
    """The value groups a variant for the model keeps: its own, when it has any."""
    if model is None:
        return row.groups
    own = [group for group in row.groups if names_model(group[0], model)]
    return own if own else row.groups


def product_attribute(products):
    return f" ProductName={quoteattr(products)}" if products else ""


def value_elements(row, model, indent):
    lines = []
    groups = groups_for(row, model)
    if row.multi:
        if not groups:
            lines.append(f"{indent}<InitialValues/>")
        for products, values in groups:
            lines.append(f"{indent}<InitialValues{product_attribute(products)}>")
            lines += [f"{indent}  <InitialValue>{escape(value)}</InitialValue>" for value in values]
            lines.append(f"{indent}</InitialValues>")
    elif not groups:
        lines.append(f"{indent}<InitialValue>{DEFAULTS[row.type_word.lower()]}</InitialValue>")
    else:
        for products, values in groups:
            lines.append(f"{indent}<InitialValue{product_attribute(products)}>{escape(values[0])}</InitialValue>")
    return lines


def attribute_lines(row, model):
    i = " " * 12
    lines = [f"{i}<Attribute{product_attribute(row.attribute_products)}>",
             f"{i}  <Name>{escape(row.attribute)}</Name>",
             f"{i}  <Type>{escape(row.type_word)}</Type>"]
    lines += value_elements(row, model, i + "  ")
    lines.append(f"{i}</Attribute>")
    return lines


def document(rows, model):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             "<!-- Generated from plugins/status/config/status_table.tsv; edit the table, not this file. -->",
             "<Status>", "  <Categories>"]
    category = parameter = None
    for row in rows:
        if row.category != category or (row.parameter, row.parameter_products) != parameter:
            if parameter is not None:
                lines += ["          </Attributes>", "        </Parameter>"]
            if row.category != category:
                if category is not None:
                    lines += ["      </Parameters>", "    </Category>"]
                lines += ["    <Category>", f"      <Name>{escape(row.category)}</Name>", "      <Parameters>"]
                category = row.category
            parameter = (row.parameter, row.parameter_products)
            lines += [f"        <Parameter{product_attribute(row.parameter_products)}>",
                      f"          <Name>{escape(row.parameter)}</Name>", "          <Attributes>"]
        lines += attribute_lines(row, model)
    if parameter is not None:
        lines += ["          </Attributes>", "        </Parameter>", "      </Parameters>", "    </Category>"]
    lines += ["  </Categories>", "</Status>"]
    return "\n".join(lines) + "\n"


def main(arguments):
    if len(arguments) != 1:
        raise SystemExit(__doc__)
    rows = read_table(descriptions.config("status", "status_table.tsv"))
    for name, model in (("Status.xml", None), ("Status_Ke1.xml", "Ke1")):
        with open(f"{arguments[0]}/{name}", "w", encoding="utf-8") as output:
            output.write(document(rows, model))
