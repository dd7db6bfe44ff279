"""Writes system/controls: the control definitions of the touch screens, one
file <Library>.xml per control library, from the tables of
plugins/guicontrols/config (controls_content.py and the tables beside it),
whose definitions content/guicontrols_pages.py and guicontrols_fields.py
make.

    python3 -m content guicontrols OUTPUT_FOLDER

The folder holds no model variants (the product filter of the elements
chooses per model); the control-type plug-in reads every file in ascending
name order.
"""

from xml.sax.saxutils import escape, quoteattr

from content import descriptions, guicontrols_fields, guicontrols_meters, guicontrols_pages
from content.guicontrols_pages import Library, add_libraries

content = guicontrols_pages.base

SOURCE = "plugins/guicontrols/config/controls_content.py"


def ids_of(rows):
    """A library's id table as its control class gives it: (id, value type, meaning); a row (id, meaning) of
    the tables is a long."""
    return tuple(row if len(row) == 3 else (row[0], "long", row[1]) for row in rows)


def libraries():
    """{library: Library} of every control definition, and the names the tables chose, in the order the tables
    give them: a library another table gives definitions of too keeps the first table's first."""
    held = {}
    chosen = list(content.CHOSEN)
    steps = (
        (guicontrols_pages.page_libraries, ()),
        # The control bay's setup pages (bus selection, monitoring, effect type, snapshot scope).
        (guicontrols_pages.setup_page_libraries, guicontrols_pages.setup.CHOSEN),
        # The patching family's pages and questions.
        (guicontrols_pages.patch_libraries, guicontrols_pages.patch.CHOSEN),
        # The question and progress dialogs, the power-off page, the main menu's tabs and its version page.
        (guicontrols_pages.dialog_libraries,
         guicontrols_pages.dialogs.CHOSEN + guicontrols_pages.menus.CHOSEN + guicontrols_pages.versions.CHOSEN),
        # The bus overview of the fader bays' overview column.
        (guicontrols_fields.bus_overview_libraries, ()),
        # The control bay's bus-in-master screen's overview fields, made from the fader bays'.
        (lambda: guicontrols_fields.master_libraries(held), guicontrols_fields.master.CHOSEN),
        # The fields of the fader bays' overview column but the bus sends.
        (guicontrols_fields.strip_libraries, guicontrols_fields.strip.CHOSEN),
        # The equaliser, graphic-equaliser and dynamics fields of the overview screens.
        (guicontrols_fields.processing_libraries, guicontrols_fields.processing.CHOSEN),
        # The bus-send fields of the fader bays' encoder rows.
        (guicontrols_fields.bus_send_libraries, guicontrols_fields.sends.CHOSEN),
        (guicontrols_fields.bus_field_libraries, guicontrols_fields.buses.CHOSEN),
        # The effect-unit and dynamic-EQ overview fields of the overview screens.
        (guicontrols_fields.effect_libraries, guicontrols_fields.effect_fields.CHOSEN),
        # The dynamic-EQ band fields of the control bay's Tactronix row.
        (guicontrols_fields.deq_band_libraries, guicontrols_fields.deq.CHOSEN),
        # The label row's channel-name fields and the control bay's channel scope field.
        (guicontrols_fields.label_libraries, ()),
        (guicontrols_fields.scope_field_libraries, ()),
        # The general fields (labels, names, pictures, keys) and the parameter fields (frequency, ratio, pan).
        (guicontrols_fields.general_field_libraries, guicontrols_fields.fields.CHOSEN),
        (guicontrols_fields.parameter_field_libraries, ()),
        # The setting and status fields (time, text, configuration, value, selection and network fields).
        (guicontrols_fields.setting_field_libraries, guicontrols_fields.settings.CHOSEN),
        # The channel's knob value and value fields of the control bay's Tactronix row.
        (guicontrols_fields.tactronix_field_libraries, guicontrols_fields.tactronix.CHOSEN),
        # The effects pages' rack and copy-and-paste entry.
        (guicontrols_fields.fx_page_libraries, guicontrols_fields.fx.CHOSEN),
        # The effects unit's algorithm pages on the control bay's Tactronix row.
        (guicontrols_fields.fx_algorithm_libraries, guicontrols_fields.fx.PAGE_CHOSEN),
        # The desk emulation's control-bay areas, fader strips and master section.
        (guicontrols_pages.desk_emulation_libraries, guicontrols_pages.desk.CHOSEN),
        # The meter bank fields (2 x 8 channel meters, 8-bus meters).
        (guicontrols_meters.meter_libraries, guicontrols_meters.meters.CHOSEN),
    )
    for make, names in steps:
        add_libraries(held, {name: Library(ids_of(library.ids), library.controls)
                             for name, library in make().items()})
        chosen += names
    return held, chosen


LIBRARIES, CHOSEN = libraries()


def text(tag, value):
    return f"<{tag}/>" if value == "" else f"<{tag}>{escape(value)}</{tag}>"


def source_lines(source, indent, models=None):
    condition = "" if models is None else f" ProductName={quoteattr(','.join(models))}"
    if isinstance(source, content.Path):
        return [f"{indent}<Attribute{condition}>{escape(source.path)}</Attribute>"]
    if isinstance(source, content.Const):
        return [f"{indent}<Constant{condition}>{text('Type', source.type)}{text('Value', source.value)}</Constant>"]
    lines = []
    for group, alternative in source.alternatives:
        lines += source_lines(alternative, indent, group)
    return lines


def property_lines(prop):
    indent = "        "
    products = "" if prop.products is None else f" ProductName={quoteattr(','.join(prop.products))}"
    lines = [f"      <Property{products}>", f"{indent}{text('Id', str(prop.id))}"]
    if prop.source is not None:
        lines += source_lines(prop.source, indent)
    if prop.conversion is not None:
        table, kind, *parameter = prop.conversion
        extra = text("ParameterAttribute", parameter[0]) if parameter else ""
        lines.append(f"{indent}<Conversion>{text('Table', table) if table else ''}{text('Type', kind)}{extra}"
                     "</Conversion>")
    if prop.element is not None:
        lines.append(f"{indent}{text('TactronixElement', prop.element)}")
    lines.append("      </Property>")
    return lines


def control_lines(library, control):
    products = "" if control.products is None else f" ProductName={quoteattr(','.join(control.products))}"
    lines = [f"  <Control{products}>", f"    {text('Name', control.name)}", f"    {text('Type', library)}"]
    if control.attributes:
        lines.append("    <Attributes>")
        lines += [f"      <Attribute>{text('Name', a.name)}{text('Type', a.type)}{text('InitialValue', a.value)}"
                  "</Attribute>" for a in control.attributes]
        lines.append("    </Attributes>")
    if control.properties:
        lines.append("    <Properties>")
        for prop in control.properties:
            lines += property_lines(prop)
        lines.append("    </Properties>")
    else:
        lines.append("    <Properties/>")
    if control.elements:
        lines.append("    <TactronixElements>")
        for kind, destinations in control.elements:
            lines.append(f"      <TactronixElement>{text('Type', kind)}<Destinations>")
            lines += [f"        <Destination>{text('Name', name)}{text('Value', value)}</Destination>"
                      for name, value in destinations]
            lines.append("      </Destinations></TactronixElement>")
        lines.append("    </TactronixElements>")
    width, height = control.size
    lines.append(f"    <DefaultSize>{text('Width', str(width))}{text('Height', str(height))}</DefaultSize>")
    lines.append("  </Control>")
    return lines


def files():
    written = {}
    chosen = "; ".join(CHOSEN)
    for library, definitions in LIBRARIES.items():
        lines = ['<?xml version="1.0" encoding="utf-8"?>',
                 f"<!-- The controls drawn by {library}. Generated by {SOURCE}; do not edit. Chosen there: "
                 f"{escape(chosen)}. -->",
                 "<Controls>"]
        for control in definitions.controls:
            lines += control_lines(library, control)
        lines.append("</Controls>")
        written[f"{library}.xml"] = "\n".join(lines) + "\n"
    return written


def main(arguments):
    descriptions.main_for(files, __doc__, arguments)
