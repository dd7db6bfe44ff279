"""Writes system/staticautomation from
plugins/staticautomation/config/staticautomation_tables.py: Directories.xml
(each snapshot level's folder below the data folder), ProductNameMap.xml
(the model whose product file a model's shows hold) and DefaultValues.xml
(the clipboard entries pasted onto the mixer channels before a level is
loaded).

    python3 -m content staticautomation [--check] OUTPUT_FOLDER
"""

from xml.sax.saxutils import escape

from content import descriptions

tables = descriptions.table_module("staticautomation", "staticautomation_tables")

SOURCE = "plugins/staticautomation/config/staticautomation_tables.py"
DIRECTORIES_FILE = "Directories.xml"
PRODUCTS_FILE = "ProductNameMap.xml"
DEFAULTS_FILE = "DefaultValues.xml"


def unique(names, table):
    if len(set(names)) != len(names):
        raise descriptions.TableError(f"{table}: a name is listed twice")


def document(comment, body):
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- {comment} Generated from {SOURCE}; do not edit. -->"]
    return "\n".join(lines + body) + "\n"


def directories():
    unique([entry.level for entry in tables.DIRECTORIES], "DIRECTORIES")
    if "Config" not in [entry.level for entry in tables.DIRECTORIES]:
        raise descriptions.TableError("DIRECTORIES: the Config level has no folder")
    body = ["<FileStructure>", "  <Levels>"]
    for entry in tables.DIRECTORIES:
        if not entry.directory or entry.directory.startswith("\\") or "/" in entry.directory:
            raise descriptions.TableError(f"DIRECTORIES: '{entry.directory}' is no folder below the data folder")
        body += ["    <Level>",
                 f"      <Name>{escape(entry.level)}</Name>",
                 f"      <Directory>{escape(entry.directory)}</Directory>",
                 "    </Level>"]
    body += ["  </Levels>", "</FileStructure>"]
    return document("Each snapshot level's folder below the data folder.", body)


def product_names():
    unique([entry.name for entry in tables.PRODUCT_NAMES], "PRODUCT_NAMES")
    body = ["<Products>"]
    for entry in tables.PRODUCT_NAMES:
        body += ["  <Product>",
                 f"    <Name>{escape(entry.name)}</Name>",
                 f"    <MapTo>{escape(entry.map_to)}</MapTo>",
                 "  </Product>"]
    body += ["</Products>"]
    return document("The model whose product file a model's shows hold.", body)


def default_values():
    unique([level.name for level in tables.DEFAULT_VALUES], "DEFAULT_VALUES")
    body = ["<DefaultValues>", "  <Levels>"]
    for level in tables.DEFAULT_VALUES:
        body += ["    <Level>", f"      <Name>{escape(level.name)}</Name>"]
        if level.sets:
            body += ["      <Mixer>"]
            for entry in level.sets:
                body += ["        <DefaultValueSet>"]
                if entry.channel_type is not None:
                    body += [f"          <ChannelType>{escape(entry.channel_type)}</ChannelType>"]
                body += [f"          <ClipboardEntryName>{escape(entry.clipboard_entry_name)}</ClipboardEntryName>",
                         "        </DefaultValueSet>"]
            body += ["      </Mixer>"]
        body += ["    </Level>"]
    body += ["  </Levels>", "</DefaultValues>"]
    return document("The clipboard entries pasted onto the mixer channels before a level is loaded.", body)


def files():
    return {DIRECTORIES_FILE: directories(), PRODUCTS_FILE: product_names(), DEFAULTS_FILE: default_values()}


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
