"""The control definitions of the touch screens' pages, made from the tables of
plugins/guicontrols/config: the pages of controls_content.py (the blanks, the
sync set-up, the strip assignment's selections, the list screens, the
status and cue list overviews, the channel scope and ZAZO pages), the setup
pages (setup_page_controls.py), the patching family (patch_controls.py) and
the desk emulation (desk_emulation_controls.py); and the named tuples and
helpers every maker of control definitions uses (content/guicontrols_fields.py
too). content/guicontrols.py gathers them.
"""

from content import descriptions

base = descriptions.table_module("guicontrols", "controls_content")
setup = descriptions.table_module("guicontrols", "setup_page_controls")
patch = descriptions.table_module("guicontrols", "patch_controls")
dialogs = descriptions.table_module("guicontrols", "dialog_controls")
menus = descriptions.table_module("guicontrols", "menu_controls")
versions = descriptions.table_module("guicontrols", "version_controls")
desk = descriptions.table_module("guicontrols", "desk_emulation_controls")

Const, Path, PerModel, Property, Attribute, Control, Library = (
    base.Const, base.Path, base.PerModel, base.Property, base.Attribute, base.Control, base.Library)


def const(type_word, value):
    return Const(type_word, value)


def path(text):
    return Path(text)


def per_model(*alternatives):
    return PerModel(alternatives)


def by_id(rows):
    """The properties ordered by their ids."""
    return tuple(sorted(rows, key=lambda row: row.id))


def add_libraries(libraries, more):
    """Adds the libraries of more ({library: Library}) to libraries: a library that is there already keeps its
    own definitions first and must list the same ids with the same types."""
    for name, library in more.items():
        held = libraries.get(name)
        if held is None:
            libraries[name] = library
        elif [row[:2] for row in held.ids] != [row[:2] for row in library.ids]:
            raise ValueError(f"{name}: the id tables of its definitions differ")
        else:
            libraries[name] = Library(held.ids, held.controls + library.controls)


# --- The pages of controls_content.py ---------------------------------------------------------------------------

def blank(name, group, brightness, active=True):
    """A blank field of the colour group and brightness, active unless it stands for a strip without
    channel or of another type."""
    return Control(name, (100, 86), (
        Property(3, const("String", group)),
        Property(4, const("String", brightness)),
    ) + ((Property(6, const("Long", "1")),) if active else ()) + (
        Property(11, const("String", name)),
    ))


def sync_setup(models):
    """One of the two definitions of "SyncSetup", for those models (the other models' definition comes
    after it: a lookup by name takes the first the model sees), each source that differs among them
    chosen by ProductName."""
    def among(*alternatives):
        chosen = [(tuple(m for m in group if m in models), source) for group, source in alternatives
                  if any(m in models for m in group)]
        return chosen[0][1] if len(chosen) == 1 else per_model(*chosen)

    return Control("SyncSetup", (800, 245), (
        Property(1, among((base.HIGH_RATE_MODELS, path(base.CORE_INFORMATION + "DSP Sample Rate")),
                         (base.SINGLE_RATE, const("Long", "0")))),
        Property(2, path(base.CORE_INFORMATION + "Clock Sync Source")),
        Property(3, among((base.HIGH_RATE_MODELS, const("StringArray", "{48 kHz|96 kHz}")),
                         (base.SINGLE_RATE, const("StringArray", "{48 kHz}")))),
        Property(4, among((("Ke1",), const("StringArray", "{WCLK}")),
                         (base.DANTE_MODELS, const("StringArray", "{WCLK|DANTE}")),
                         (tuple(m for m in base.NOT_DANTE if m != "Ke1"), const("StringArray", "{WCLK|AES|VIDEO}")))),
        Property(5, const("StringArray", "{INT|EXT}")),
        Property(6, path(base.PRODUCT_NAME)),
        Property(7, among((base.DANTE_MODELS, path(base.DANTE_MASTER)), (base.NOT_DANTE, const("Long", "0")))),
        Property(8, among((base.DANTE_MODELS, const("StringArray", "{Slave|Master}")),
                         (base.NOT_DANTE, const("StringArray", "{}")))),
    ), products=models)


def source_selection(name):
    """The strip assignment's source selection."""
    return Control(name, (800, 300), (
        Property(1, path(base.VIRTUAL_BAY + "SelectedStripIndex")),
        Property(2, path(base.SCREEN_BAY + "Selected Strip Assignment User")),
        Property(3, path(base.SCREEN_BAY + "Selected Strip Assignment Source Button")),
        Property(4, path(base.SCREEN_BAY + "Selected Strip Assignment Source Tab")),
        Property(5, path(base.SCREEN_BAY + "Selected Strip Assignment Index Of First Source For Tab")),
        Property(6, path(base.SCREEN_BAY + "Selected Strip Assignment Number Of Sources For Tab")),
        Property(7, path(base.SCREEN_BAY + "Selected Strip Number Of First Source")),
        Property(10, path(base.SOURCE_SCREEN + "Tab Names")),
        Property(11, path(base.SOURCE_SCREEN + "Source Names")),
        Property(12, path(base.SOURCE_SCREEN + "Colour Schemes")),
        Property(13, path(base.VIRTUAL_BAY + "Name")),
    ))


def strip_selection(name, strip):
    """The strip selection of a user page's strip, its attributes those of the screen bay's strip (a
    path step "Strip %strip%" or "Strip %n%")."""
    prefix = f"GraphicalUI\\Bays\\Bay %bay%\\Strips\\{strip}\\Attributes\\"
    return Control(name, (100, 300), (
        Property(1, path(base.PRODUCT_NAME)),
        Property(2, path(prefix + "Strip in Bay")),
        Property(10, path(prefix + "User Strip Assignment Button Labels")),
        Property(11, path(prefix + "User Strip Assignment Button Colour Schemes")),
    ))


def list_screen_source(source, prefixes):
    """The source of a row of a list screen: a constant, or a path whose two-letter prefix word (one of
    prefixes) stands for its folder."""
    if isinstance(source, Const):
        return source
    word, _, rest = source.partition(" ")
    return path(prefixes[word] + rest if word in prefixes else source)


def list_screen(name, size, rows, prefixes):
    """A list screen's definition: one property per row (id, value type, source)."""
    return Control(name, size, tuple(Property(number, list_screen_source(source, prefixes))
                                     for number, _, source in rows))


def gpio_rows(unit_type, word):
    """The rows of a GPIO page of the unit: its type, the constants, the inputs' and the outputs' columns and
    their selections."""
    return ((1, "string", Const("String", unit_type)),) + base.GPIO_CONSTANTS + tuple(
        (first + k, kind, f"{base.GPIO}{side} {word}\\Attributes\\{column}")
        for first, side in ((5, "GPI"), (13, "GPO")) for k, (kind, column) in enumerate(base.GPIO_COLUMNS)) + (
        (21, "long", f"{base.GPIO}GPI {word}\\Attributes\\CurrentSelection"),
        (22, "long", f"{base.GPIO}GPO {word}\\Attributes\\CurrentSelection"))


def row_ids(rows):
    """The id table of a list screen's rows."""
    return tuple((number, kind, source if isinstance(source, str) else "constant") for number, kind, source in rows)


def status_overview(name, size, cue_comments=None, full_height=None, products=None):
    """A system status overview: the base control without cue_comments and full_height, else the Kex000
    control with those sources of ids 14 and 17."""
    rows = tuple(Property(number, path(source)) for number, _, source in base.STATUS_OVERVIEW_ROWS)
    if full_height is None:
        rows += (Property(14, path(base.PRODUCT_NAME)), Property(15, path(base.UA_STATE)))
    else:
        rows += (Property(14, cue_comments), Property(15, path(base.UA_STATE)), Property(16, path(base.PRODUCT_NAME)),
                 Property(17, full_height))
    return Control(name, size, rows, products=products)


def cue_list_overview(name, size, full_height=None, products=None):
    """A cue list overview: the base control without full_height, else the Kex000 control."""
    control = list_screen(name, size, base.CUE_LIST_OVERVIEW_ROWS, {"CL": base.CUE_LIST, "CG": base.CUE_GLOBAL})
    extra = () if full_height is None else (Property(7, const("Long", full_height)),)
    return control._replace(properties=control.properties + extra, products=products)


def channel_scope_rows():
    """The properties the channel scope pages share."""
    return tuple(Property(number, path(base.CHANNEL_SCOPE + name)) for number, _, name in base.CHANNEL_SCOPE_ROWS)


def channel_scope(models, layers):
    """The channel scope page of those models with that source of the layer names (id 7)."""
    return Control("ChannelScopeConfigScreenControl", (800, 300), tuple(
        prop if prop.id != 7 else prop._replace(source=layers) for prop in channel_scope_rows()) + (
        Property(14, path(base.CORE_INFORMATION + "Expanded Channel Mode")),
        Property(15, path(base.PRODUCT_NAME)),
        Property(16, path(base.CHANNEL_SCOPE + "Enabled Banks Count Per Bay")),
        Property(17, path(base.SNAPSHOT_SCOPE + "VCA VCA LABEL")),
        Property(18, path(base.SNAPSHOT_SCOPE + "VCA VCA FADER")),
        Property(19, path(base.SNAPSHOT_SCOPE + "VCA VCA ASSIGN")),
    ), products=models)


def zazo_status(models, groups):
    """The ZAZO page of those models, whose configuration gives that many groups (0, 2 or 4): the attendees
    of the first two groups on every model (ids 1, 2, 5, 6), of all groups the on/off and information texts
    of models with groups."""
    shown = max(groups, 2)
    props = tuple(Property(1 + k, path(base.ZAZO_GROUP.format(k + 1) + "Attendees")) for k in range(shown)) + tuple(
        Property(5 + k, path(base.ZAZO_GROUP.format(k + 1) + "OnOff")) for k in range(shown)) + (
        Property(9, const("Long", str(groups))),) + tuple(
        Property(10 + k, path(base.ZAZO_ON.format(k + 1))) for k in range(groups)) + tuple(
        Property(14 + k, path(base.ZAZO_GROUP.format(k + 1) + "InfoText")) for k in range(groups))
    return Control("ZAZO Status Screen Control", (800, 245), tuple(sorted(props, key=lambda p: p.id)),
                   products=models)


def page_libraries():
    """{library: Library} of controls_content.py: its literal libraries and those made from its rows."""
    made = dict(base.LIBRARIES)
    made["ZelkBlankControl"] = Library(base.BLANK_IDS, tuple(blank(*row) for row in base.BLANKS))
    made["ZelkSyncSetupScreenControl"] = Library(base.SYNC_SETUP_IDS, tuple(sync_setup(m) for m in base.SYNC_SETUPS))
    made["ZelkStripAssignmentSourceSelectionControl"] = Library(base.SOURCE_SELECTION_IDS, tuple(
        source_selection(name) for name in base.SOURCE_SELECTIONS))
    for library, (name, strip) in base.STRIP_SELECTIONS.items():
        made[library] = Library(base.STRIP_SELECTION_IDS, (strip_selection(name, strip),))
    made["ZelkZAZOStatusScreenControl"] = Library(base.ZAZO_STATUS_IDS, tuple(
        zazo_status(models, groups) for models, groups in base.ZAZO_PAGES))
    for library, (name, size, rows, prefixes) in base.LIST_SCREENS.items():
        made[library] = Library(row_ids(rows), (list_screen(name, size, rows, prefixes),))
    made["ZelkGPIOScreenControl"] = Library(row_ids(gpio_rows("Local", "Local I/O")), tuple(
        list_screen(name, (800, 245), gpio_rows(unit_type, word), {})
        for name, unit_type, word in base.GPIO_SCREENS))
    for library, (ids, definitions) in base.STATUS_OVERVIEWS.items():
        made[library] = Library(ids, tuple(status_overview(*definition) for definition in definitions))
    for library, (ids, definitions) in base.CUE_LIST_OVERVIEWS.items():
        made[library] = Library(ids, tuple(cue_list_overview(*definition) for definition in definitions))
    made["ZelkChannelScopeConfigScreenControl"] = Library(base.CHANNEL_SCOPE_IDS, tuple(
        channel_scope(models, layers) for models, layers in base.CHANNEL_SCOPES))
    ke1 = base.CHANNEL_SCOPE_KE1
    made["ZelkChannelScopeConfigScreenControlKe1"] = Library(base.CHANNEL_SCOPE_KE1_IDS, (
        ke1._replace(properties=channel_scope_rows() + ke1.properties),))
    return made


# --- The setup pages --------------------------------------------------------------------------------------------

def setup_page_libraries():
    """{library: Library} of the control bay's setup pages."""

    def bus_selection(name, buses, masters, products):
        shown = tuple(f"{n} Bus" for n in range(1, buses + 1)) + (setup.MASTERS if masters else ())
        return Control(name, (800, 300), (
            Property(1, path(setup.BUS_SELECTION)),
            Property(2, const("Long", "16")),
            Property(3, const("Long", str(buses))),
            Property(4, const("Long", str(len(setup.MASTERS) if masters else 0))),
        ) + tuple(Property(100 + k, path(setup.BUS_CHANNEL.format(channel)
                                        + "Labels\\Parameters\\Short User\\Attributes\\Text"))
                  for k, channel in enumerate(shown)) + tuple(
            Property(200 + k, path(setup.BUS_CHANNEL.format(channel) + "Bus\\Parameters\\Type\\Attributes\\AudioValue")
                     if k < buses else const("Long", "3"))
            for k, channel in enumerate(shown)), products=products)

    def monitoring():
        studios = ()
        for studio, first, follows in setup.STUDIOS:
            studios += tuple(Property(first + k, path(setup.MONITOR.format(studio, parameter))) for k, parameter in
                             enumerate(("Source Selection", "IN Solo", "OUT Solo", "TB Return")))
            if follows:
                studios += (Property(first + 4, path(setup.MONITOR.format(studio, "Follow"))),)
        return Control("MonitoringScreen", (800, 300), (
            Property(1, path(setup.SOLO.format("Default Input Mode"))),
            Property(2, path(setup.SOLO.format("Default Output Mode"))),
            Property(3, path(setup.SOLO.format("Solo In Place"))),
            Property(4, path("Status\\Categories\\Setup\\Parameters\\Mute Safe Assign\\Attributes\\Value")),
            Property(5, path(setup.MONITORING_SCREEN + "Setup Mode")),
        ) + studios + tuple(Property(20 + k, path(setup.MONITORING_SCREEN + f"{studio}SourceNames"))
                            for k, (studio, _, _) in enumerate(setup.STUDIOS)) + (
            Property(23, path(setup.SOLO.format("Auto Cancel"))),
        ))

    def listed(values):
        return const("StringArray", "{" + "|".join(values) + "}")

    def snapshot_scope(models, deq_cells):
        rows = setup.SCOPE_ROWS + (setup.DEQ_ROWS if deq_cells else ()) + tuple(
            (120 + k, f"Effect DEQ {k + 1} DynamicEQ") for k in range(deq_cells))
        gates = deq_cells == 16
        props = tuple(Property(number, path(setup.SNAPSHOT_SCOPE + name)) for number, name in rows) + (
            Property(106, path(setup.GATES_ON_BUSSES) if gates else const("Long", "0")),
            Property(160, path(setup.SHOW_SCOPE)),
            Property(161, path(base.PRODUCT_NAME)),
        ) + ((Property(105, path(setup.SNAPSHOT_SCOPE + "Bus Dynamics GATE")),) if gates else ())
        return Control("SnapshotScopeScreen", (275, 300), tuple(sorted(props, key=lambda p: p.id)), products=models)

    return {
        "ZelkChannelSelectionScreenControl": Library(setup.CHANNEL_SELECTION_IDS, tuple(
            bus_selection(*row) for row in setup.BUS_SELECTIONS)),
        "ZelkMonitoringScreenControl": Library(setup.MONITORING_IDS, (monitoring(),)),
        "ZelkFXTypeSelectionScreenControl": Library(setup.FX_TYPE_IDS, (
            Control("FX Type Selection Screen Control", (800, 300), (
                Property(1, path("Mixer\\Effects\\%effect%\\Attributes\\Algorithm")),
                Property(2, path("GraphicalUI\\Bays\\Bay %bay%\\Screens\\FX - Configure FX Type\\Attributes\\"
                                 "Selected FX Category")),
                Property(4, listed(setup.REVERBS)),
                Property(5, listed(setup.DELAYS)),
                Property(6, listed(setup.MISC_EFFECTS)),
            )),
        )),
        "ZelkSnapshotScopeScreenControl": Library(setup.SNAPSHOT_SCOPE_IDS, tuple(
            snapshot_scope(models, cells) for models, cells in setup.SCOPE_GROUPS)),
    }


# --- The patching family ----------------------------------------------------------------------------------------

def patch_libraries():
    """{library: Library} of the patching family's pages and questions."""
    return dict(patch.LIBRARIES)


def dialog_libraries():
    """{library: Library} of the question and progress dialogs, the power-off page, the main menu's tabs and
    its version page."""
    return {**dialogs.LIBRARIES, **menus.LIBRARIES, **versions.LIBRARIES}


# --- The desk emulation ----------------------------------------------------------------------------------------

def desk_lamps(area, group):
    """{id: lamp} of the area's keys on the models of group."""
    _, _, _, _, every, ke1, others, fader_pages = area
    chosen = dict(every)
    chosen.update(ke1 if group == desk.KE1 else others)
    if fader_pages:
        chosen.update(desk.FADER_PAGES)
        chosen.update(desk.FADER_PAGES_BY_GROUP[group])
    return chosen


def desk_emulation_libraries():
    """{library: Library} of the desk emulation's control-bay areas, fader strips and master section."""

    def area_definition(area, group, height):
        name, area_name, index, width = area[:4]
        rows = {1: const("Long", str(index)), 2: path(desk.OFFLINE + "MainDirectory"), 3: const("String", area_name),
                4: path(desk.OFFLINE + "ProductName")}
        if area_name == "TopLeft":
            # The online/offline key lights while the offline editor's mode is 1.
            rows[21] = path(desk.OFFLINE + "Mode")
        rows.update({number: path(desk.BAY_LED.format(lamp)) for number, lamp in desk_lamps(area, group).items()})
        return Control(name, (width, height), tuple(Property(number, rows[number]) for number in sorted(rows)),
                       products=group)

    def fader_strip(name, ring):
        rows = [(1, "Leds\\F"), (2, "Leds\\ISO"), (3, "Displays\\CHANNEL LABEL"), (4, "Leds\\PRE"),
                (5, "Leds\\ON green"), (6, "Leds\\ON red"), (7, "Leds\\MUTE SAFE"), (8, "Leds\\SOLO SEL blue"),
                (9, "Leds\\SOLO SEL yellow")]
        rows += [(10 + k, f"Leds\\VCA {k + 1} blue") for k in range(8)]
        rows += [(18 + k, f"Leds\\VCA {k + 1} red") for k in range(8)]
        rows += [(26, "FaderHalos\\FADER HALO"), (27, "Motors\\FADER")]
        properties = [Property(number, path(desk.STRIP + element + "\\Attributes\\Value")) for number, element in rows]
        properties.append(Property(28, ring))
        properties.append(Property(30, const("StripIndex", "")))
        return Control(name, (100, 552), tuple(properties))

    def master_section(group, height):
        def bay(element):
            return path(desk.BAY.format(element))

        rows = {2: Property(2, path(desk.OFFLINE + "MainDirectory")),
                4: Property(4, path(desk.OFFLINE + "ProductName")),
                5: Property(5, bay("Strips\\Monitor\\LedRings\\BLEND"), ("Solo Blend Ledring", "ValueToIndex")),
                6: Property(6, bay("Strips\\Monitor\\LedRings\\TRIM"), ("Solo Trim Ledring", "ValueToImageIndex")),
                7: Property(7, bay("Strips\\Monitor\\LedRings\\PHONES"), ("Solo Blend Ledring", "ValueToIndex")),
                8: Property(8, path(desk.GUI_DISPLAY + "MonitoringRotariesVisible")),
                11: Property(11, bay("Strips\\Monitor\\Leds\\MNTR B")),
                23: Property(23, bay("Strips\\Monitor\\Motors\\FADER"))}
        lamps_by_id = {10: "SEL master", 12: "ON LR", 13: "ON C", 14: "SETUP monitoring", 15: "ISO master",
                       16: "AFL", 17: "PFL", **desk.MASTER_LAMPS}
        rows.update({number: Property(number, bay("Leds\\" + lamp)) for number, lamp in lamps_by_id.items()})
        for k, strip in enumerate(desk.MASTER_STRIPS.get(group, desk.MASTER_STRIPS_OTHERS)):
            rows[20 + k] = Property(20 + k, bay(f"Strips\\Strip {strip}\\Motors\\FADER"))
        return Control("Rovudivado Emulation Bottom Right Master Section", (350, height),
                       tuple(rows[number] for number in sorted(rows)), products=group)

    return {
        desk.MASTER_SECTION: Library(desk.IDS[desk.MASTER_SECTION], tuple(
            master_section(group, height) for group, height in desk.MASTER_GROUPS)),
        desk.CONTROL_BAY: Library(desk.IDS[desk.CONTROL_BAY], tuple(
            area_definition(area, group, height) for area in desk.AREAS for group, height in desk.GROUPS)),
        desk.FADER_STRIP: Library(desk.IDS[desk.FADER_STRIP], (
            fader_strip("Dazedazo Emulation Dazedazo", path(desk.STRIP + "LedRings\\ENCODER\\Attributes\\Value")),
            fader_strip("Dazedazo Emulation Rovudivado", const("Long", "-1")),
        )),
    }
