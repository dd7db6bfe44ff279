"""Writes system/graphicalui (every model but Ke1) or, given the model Ke1,
system/graphicalui_Ke1: GraphicalUI.xml (the bay types' attributes and
Tactronix control positions, the strips' attributes) and one screen file per
screen of the screen table that a bay type of the folder shows, from
plugins/graphicalui/config (screens.tsv, attributes.tsv, graphicalui_content.py).

    python3 -m content graphicalui [MODEL] OUTPUT_FOLDER

No file of the folders carries a "_<model>" name: the XML service would load
it in place of its plain twin and the folder's listing would read it again.
"""

from xml.sax.saxutils import escape, quoteattr

from content import descriptions

content = descriptions.table_module("graphicalui", "graphicalui_content")
# The screens kept beside it, by what they place.
encoder_screens = descriptions.table_module("graphicalui", "encoder_screens")
setup_page_screens = descriptions.table_module("graphicalui", "setup_page_screens")
fx_screens = descriptions.table_module("graphicalui", "fx_screens")
patch_screens = descriptions.table_module("graphicalui", "patch_screens")
bus_in_master_screens = descriptions.table_module("graphicalui", "bus_in_master_screens")
strip_overview_screens = descriptions.table_module("graphicalui", "strip_overview_screens")
label_screens = descriptions.table_module("graphicalui", "label_screens")
deq_screens = descriptions.table_module("graphicalui", "deq_screens")
menu_screens = descriptions.table_module("graphicalui", "menu_screens")
list_page_screens = descriptions.table_module("graphicalui", "list_page_screens")
tactronix_screens = descriptions.table_module("graphicalui", "tactronix_screens")
master_processing_screens = descriptions.table_module("graphicalui", "master_processing_screens")
Screen, Control, Group, Alternative = content.Screen, content.Control, content.Group, content.Alternative

SOURCE = "plugins/graphicalui/config/graphicalui_content.py"
TYPE_WORDS = {"long": "long", "double": "double", "string": "string", "longs": "longarray", "strings": "stringarray"}


def bay_attributes(model, kind):
    """The attributes of the bay type of that kind ("fader", "control") in the folder of model."""
    if model == "Ke1":
        return content.FADER_BAY_KE1 if kind == "fader" else content.CONTROL_BAY_KE1
    return content.FADER_BAY if kind == "fader" else content.CONTROL_BAY


def positions(model, kind):
    """(left, top, width, height, element index) of the bay type's Tactronix control cells."""
    width, height = content.CELL
    if model == "Ke1":
        top = content.CELL_ROWS_KE1[kind]
        return [(width * column, top, width, height, str(column + 1)) for column in range(16)]
    return [(width * column, top, width, height, str(8 * row + column + 1))
            for row, top in enumerate(content.CELL_ROWS) for column in range(8)]


# --- Screens ------------------------------------------------------------------------------------------------------

def one(name, control_name, left, top, width, height):
    """A screen of one per-bay control."""
    return Screen(per_bay=(Control(name, control_name, left, top, width, height),))


def panel(name, width, heights):
    """An emulation panel of the control bay at (0, 0): [(height, models)], models None for every model."""
    return Screen(per_bay=tuple(Control(name, name, 0, 0, width, height, products=models)
                                for height, models in heights))


def by_model(name, shown, reduced_and_full=None):
    """A screen of one per-bay control named name with a definition per model group: shown is
    [(definition, models, left, top, width, height)], reduced_and_full (when given) the Ke5k's and Ke7k's
    two placements chosen by the enabled channels (128 reduced, 64 full)."""
    groups = ()
    if reduced_and_full is not None:
        groups = (Group((content.ENABLED_CHANNELS,), tuple(
            Alternative((value,), Control(name, definition, left, top, width, height))
            for value, (definition, left, top, width, height) in zip(("128", "64"), reduced_and_full)),
            products="Ke5k,Ke7k"),)
    return Screen(per_bay=tuple(Control(name, definition, left, top, width, height, products=models)
                                for definition, models, left, top, width, height in shown), per_bay_groups=groups)


def tables_screens(tables, ke1):
    """{screen: Screen} of the table module's ONE_CONTROL, BY_MODEL and SCREENS (their _KE1 forms for Ke1)."""
    suffix = "_KE1" if ke1 else ""
    found = {key: one(*row) for key, row in getattr(tables, "ONE_CONTROL" + suffix, {}).items()}
    found.update({key: by_model(*row) for key, row in getattr(tables, "BY_MODEL" + suffix, {}).items()})
    found.update(getattr(tables, "SCREENS" + suffix, {}))
    return found


def encoder_group(row, bus, top):
    """One encoder's group: the send level to the bus, or its pan when the bus is stereo."""
    return Group(conditions=(encoder_screens.CONDITION.format(bus=bus),), alternatives=(
        Alternative(("0",), Control(f"{row} Bus Send", f"BusSend1-16{{{bus}}}", None, top, 100, 86)),
        Alternative(("1",), Control(f"{row} Bus Send Pan", f"BusSendPan1-16{{{bus}}}", None, top, 100, 86))))


def encoder_row_screens():
    return {name: Screen(type="ChannelBased", strip_type="Input",
                         per_strip_groups=tuple(encoder_group(*encoder) for encoder in encoders))
            for name, encoders in encoder_screens.ENCODERS.items()}


def patching_screens():
    """The patching family's pages and questions, and on Ke1's fader bay the same lower."""
    placements = dict(patch_screens.PLACEMENTS)
    for screen, definition, *texts in patch_screens.QUESTIONS:
        placements[screen] = [("ConfirmationScreen", definition, 0, 0, 800, 300, texts)]

    def of(rows, down=0, fader=False):
        per_bay, groups = [], []
        for name, definition, left, top, width, height, variables in rows:
            def placed(keys):
                extra = {"Variables": variables} if variables else {}
                if keys and not (fader and name in patch_screens.CONTROL_BAY_KEYS):
                    extra["Buttons"] = tuple((key, touch_cells(left + x0, top + y0, left + x1, top + y1))
                                             for key, (x0, y0, x1, y1) in keys)
                return Control(name, definition, left, top + down, width, height, extra or None)
            if name in patch_screens.KEYS_BY:
                condition, keys, by_value = patch_screens.KEYS_BY[name]
                groups.append(Group((condition,), tuple(
                    Alternative((value,), placed(tuple((key.format(**words), rect) for key, rect in keys)))
                    for value, words in by_value.items())))
            else:
                per_bay.append(placed(patch_screens.KEYS.get(name)))
        return Screen(per_bay=tuple(per_bay), per_bay_groups=tuple(groups))

    found = {}
    for name, rows in placements.items():
        found[name] = of(rows)
        if name not in patch_screens.CONTROL_BAY_ONLY:
            found[(name, "Dazedazo")] = of(rows, fader=True)
            found[(name, "DazedazoKe1")] = of(rows, patch_screens.KE1_FADER_HEAD, True)
    return found


def bus_in_master_screen(folder):
    """The control bay's bus-in-master screen of the folder: its bus overviews and channel dynamics by model,
    and the channel's dynamic-EQ overview on the models that have one."""
    tables = bus_in_master_screens
    bus_overviews, dynamics, deq_models = tables.VARIANTS[folder]

    def by_models(placed, definitions):
        name, left, top, width, height = placed
        return tuple(Control(name, definition, left, top, width, height, products=products)
                     for definition, products in definitions)

    effects = tuple(Control(*placed) for placed in tables.CHANNEL_FX) + (
        (Control(*tables.CHANNEL_DEQ, products=deq_models),) if deq_models else ())
    return {tables.SCREEN: Screen(type="ChannelBased", per_bay=by_models(tables.BUS_OVERVIEW, bus_overviews) + tuple(
        Control(*placed) for placed in tables.CHANNEL + tables.CHANNEL_PROCESSING)
        + by_models(tables.CHANNEL_DYNAMICS, dynamics) + effects
        + tuple(Control(*placed) for placed in tables.MASTERS + tables.MASTER_PROCESSING + tables.LINKS + tables.BAND))}


def strip_overview_screen(folder):
    """The overview column of the fader bays' input strips, with the folder's bus sends."""
    tables = strip_overview_screens
    top, height = tables.INPUT_ROWS
    input_section = Group(conditions=(tables.WIRELESS_VENDOR,), alternatives=tuple(
        Alternative((vendor,), Control(name, definition, None, top, 100, height))
        for vendor, name, definition in tables.INPUT_SECTIONS))

    def row_groups(row):
        """The groups of a row that follows one of the strip's effect fields, one per place."""
        condition, places, top, height = row
        return tuple(Group(conditions=(condition,), alternatives=tuple(
            Alternative((value,), Control(name, definition, left, top, width, height))
            for value, name, definition, left, width in place)) for place in places)

    top, height = tables.BUS_ROWS
    per_strip = tuple(Control("BusOverview", definition, 0, top, 100, height, products=products)
                      for definition, products in tables.BUS_SENDS[folder]) + tuple(
        Control(name, definition, 0, top, 100, height) for name, definition, top, height in (tables.PAN, tables.LINK))
    return {tables.SCREEN: Screen(type="ChannelBased", strip_type="Input", per_strip=per_strip,
                                  per_strip_groups=(input_section,) + row_groups(tables.EQ_ROW)
                                  + row_groups(tables.DYNAMICS_ROW))}


def label_row_screens(folder):
    """The label rows of the folder's bays and its control bay's channel scope field."""
    tables = label_screens

    def labels(conditions, rows):
        top, height = tables.LABEL_ROWS[folder]
        return Screen(per_strip_groups=(Group(conditions=conditions, alternatives=tuple(
            Alternative(values, Control(name, definition, None, top, 100, height, tables.LABEL_VARIABLES.get(name)))
            for name, definition, values in rows)),))

    definition, left, top, width, height = tables.SCOPE_FIELDS[folder]
    return {
        tables.LABELS_CONTROL_BAY: labels((tables.VISIBLE,), tables.LABELS),
        tables.LABELS_FADER_BAY: labels((tables.VISIBLE, tables.MATRIX_SOLO), tables.FADER_LABELS),
        (tables.CHANNEL_SCOPE, tables.CONTROL_BAYS[folder]): Screen(
            per_bay=(Control(definition, definition, left, top, width, height),)),
    }


def cue_list_scope(folder):
    """The cue list page's group of the channel scope field, shown while the cue list shows the scope."""
    definition, left, top, width, height = label_screens.SCOPE_FIELDS[folder]
    return Group(conditions=(label_screens.SHOW_SCOPE,), alternatives=(Alternative(
        ("1",), Control(label_screens.CUE_LIST_SCOPE, definition, left, top, width, height)),))


def cue_list_page(found):
    """The cue list page with the keys its control draws, through the touch cells under them."""
    page = found.per_bay[0]
    keys = tuple((key, touch_cells(left + page.left, top + page.top, right + page.left, bottom + page.top))
                 for key, (left, top, right, bottom) in list_page_screens.CUE_LIST_KEYS)
    return found._replace(per_bay=(page._replace(extra={**(page.extra or {}), "Buttons": keys}),) +
                          tuple(found.per_bay[1:]))


def deq_band_screen():
    """The control bay's Tactronix row with the dynamic-EQ band fields: one group of the fields shown for either
    EQ unit, one of the bandwidth and Q fields, each on the bay's "DynamicEQ Selected"."""
    tables = deq_screens
    width, height = content.CELL
    either, by_unit = [], []
    for band, (row, first) in tables.PLACES.items():
        for cell, definition, unit in tables.CELLS:
            control = Control(f"DEQ{band} {cell}", f"{definition}{{{band}}}", width * (first + tables.COLUMN[cell]),
                              content.CELL_ROWS[row], width, height)
            if unit is None:
                either.append(Alternative(("1",), control))
            else:
                by_unit.append(Alternative(("1", unit), control))
    return {(tables.SCREEN, tables.BAY_TYPE): Screen(per_bay_groups=(
        Group((tables.SELECTED,), tuple(either), products=tables.MODELS),
        Group((tables.SELECTED, tables.EQ_UNIT), tuple(by_unit), products=tables.MODELS)))}


def tactronix_cell(folder, cell):
    """(left, top) of the Tactronix row's cell (1 to 16) on the folder's control bay."""
    width, _ = content.CELL
    if folder == "Ke1":
        return width * (cell - 1), content.CELL_ROWS_KE1["control"]
    return width * ((cell - 1) % 8), content.CELL_ROWS[(cell - 1) // 8]


def tactronix_row_groups(folder):
    """The control bay's Tactronix row groups of the channel's functions: one per selection of the bay, shown
    while it is 1, its fields one a cell and blank fields beyond them; blank fields while no selection is 1."""
    tables = tactronix_screens
    width, height = content.CELL

    def field(name, definition, cell, values, products=None):
        left, top = tactronix_cell(folder, cell)
        return Alternative(values, Control(name, definition, left, top, width, height, products=products))

    # The alternatives' names tell their group's selection ("Input Cell 2", "Input Blank 10"): a control leaving
    # the row and one coming in never share a name.
    def blank(tag, cell, values, products=None):
        return field(f"{tag} Blank {cell}".lstrip(), tables.BLANK, cell, values, products)

    def row(tag, fields, values):
        fields = tuple(fields) + (None,) * (tables.CELLS - len(fields))
        return tuple(field(f"{tag} Cell {cell}", name, cell, values) if name else blank(tag, cell, values)
                     for cell, name in enumerate(fields, 1))

    def tag_of(attribute):
        return attribute.replace(" Selected", "")

    groups = [Group((tables.SELECTION.format(attribute),), row(tag_of(attribute), fields, ("1",)))
              for attribute, fields in tables.SELECTIONS]
    for attribute, first, family in tables.BUS_HALVES:
        tag, alternatives = tag_of(attribute), []
        for cell, bus in enumerate(range(first, first + tables.CELLS), 1):
            if bus <= tables.BUSES[folder]:
                alternatives.append(field(f"{tag} Cell {cell}", family.format(bus), cell, ("1",)))
            elif folder == "Ke1":
                alternatives.append(blank(tag, cell, ("1",)))
            else:
                alternatives.append(field(f"{tag} Cell {cell}", family.format(bus), cell, ("1",), tables.BUSES_32))
                alternatives.append(blank(tag, cell, ("1",), tables.BUSES_24))
        groups.append(Group((tables.SELECTION.format(attribute),), tuple(alternatives)))
    groups.append(Group(tuple(tables.SELECTION.format(attribute) for attribute in tables.ALL_SELECTIONS),
                        row("", (), ("0",) * len(tables.ALL_SELECTIONS))))
    return tuple(groups)


def with_tactronix_row(screens, folder):
    """The screens with the channel's functions added to the folder's control bay's Tactronix row."""
    key = (tactronix_screens.SCREEN, tactronix_screens.BAY_TYPES[folder])
    found = screens.get(key, Screen())
    screens[key] = found._replace(per_bay_groups=tuple(found.per_bay_groups) + tactronix_row_groups(folder))
    return screens


def master_menu_screens(ke1=False):
    """The master processing page (a column per master output; Ke1's without the dynamic-EQ overviews, its
    console having no dynamic-EQ unit) and the graphic-equaliser page of the master the control bay's state
    names."""
    tables = master_processing_screens
    per_bay = []
    for suffix, name_field, left in tables.COLUMNS:
        x, top, width, height = tables.NAME
        per_bay.append(Control(f"Name {suffix}", name_field, left + x, top, width, height))
        per_bay += [Control(f"{name} {suffix}", definition.format(suffix), left + x, top, width, height,
                            products=models)
                    for name, definition, x, top, width, height, models in tables.FIELDS
                    if not (ke1 and models)]
        per_bay += [Control(f"{name} {suffix}", tables.BLANK, left + x, top, width, height,
                            products=None if ke1 else models)
                    for name, x, top, width, height, models in tables.COLUMN_BLANKS]
    per_bay += [Control(name, tables.BLANK, left, top, width, height)
                for name, left, top, width, height in tables.MARGINS]
    left, top, width, height = tables.GEQ_PLACE
    return {
        tables.MASTER_SCREEN: Screen(per_bay=tuple(per_bay)),
        tables.GEQ_SCREEN: Screen(per_bay_groups=(Group((tables.STATE,), tuple(
            Alternative((state,), Control("GEQCurve", definition, left, top, width, height))
            for state, definition in tables.GEQ_STATES)),)),
    }


def touch_cells(left, top, right, bottom):
    """The touch cells under the key (left, top)-(right, bottom) of the touch screen: every cell it covers
    by menu_screens.COVER pixels or more each way."""
    tables = menu_screens

    def spans(low, high):
        return [k for k in range(low // tables.CELL, (high - 1) // tables.CELL + 1)
                if min(high, (k + 1) * tables.CELL) - max(low, k * tables.CELL) >= tables.COVER]
    columns = tables.STRIP // tables.CELL
    return [f"TACTRONIX TOUCH {g // columns + 1} {g % columns + 1}{row + 1:02d}"
            for g in spans(left, right) for row in spans(top, bottom)]


def menu_page_screens(ke1):
    """The tab row, the System pages, the power-off page and the progress dialog of the folder, with the
    keys their touch cells press."""
    tables = menu_screens
    down = content.MENU_PAGE[1]

    def key(name, rect, below=0):
        left, top, right, bottom = rect
        return (name, touch_cells(left, top + below, right, bottom + below))

    def tabs(labels, products=None):
        keys = tuple(key(f"Menu Tab {label}", (1 + tables.TAB_WIDTH * i, tables.TAB_TOP,
                                               1 + tables.TAB_WIDTH * (i + 1), tables.TAB_BOTTOM))
                     for i, label in enumerate(labels))
        return Control(*tables.TAB_ROW, {"Buttons": keys}, products)

    def column(rows, left):
        width, height = tables.KEY_SIZE
        return tuple(key(name, (left, top, left + width, top + height), down) for name, top in rows)

    def boxes(numbers):
        left, top, width, height = tables.STAGEBOX_KEY
        return tuple(key(f"Select Stagebox {b}", (100 * (b - 1) + left, top, 100 * (b - 1) + left + width,
                                                  top + height), down) for b in numbers)

    def progress(below=0):
        name, definition, left, top, width, height = tables.PROGRESS
        return Screen(per_bay=(Control(name, definition, left, top + below, width, height,
                                       {"Variables": tables.PROGRESS_TEXTS}),))

    categories = column(tables.KE1_CATEGORIES if ke1 else tables.CATEGORIES, tables.RIGHT_COLUMN)
    screens = {}
    for screen, name, definition, network in (tables.KE1_SYSTEM_PAGES if ke1 else tables.SYSTEM_PAGES):
        keys = categories + (column(tables.NETWORK_PAGES, tables.LEFT_COLUMN) if network else ())
        if screen != tables.STAGEBOX_PAGE:
            screens[screen] = Screen(per_bay=(Control(name, definition, *content.MENU_PAGE, {"Buttons": keys}),))
        elif ke1:
            screens[screen] = Screen(per_bay=(Control(name, definition, *content.MENU_PAGE,
                                                      {"Buttons": keys + boxes(tables.KE1_STAGEBOXES)}),))
        else:
            screens[screen] = Screen(per_bay=tuple(
                Control(name, definition, *content.MENU_PAGE, {"Buttons": keys + boxes(numbers)}, products)
                for numbers, products in tables.STAGEBOXES))
    if ke1:
        screens["Menu - Tabs"] = Screen(per_bay=(tabs(tables.TAB_LABELS),))
    else:
        screens["Menu - Tabs"] = Screen(per_bay=(tabs(tables.TAB_LABELS + (tables.ZAZO_TAB,), tables.ZAZO_MODELS),
                                                 tabs(tables.TAB_LABELS, tables.OTHER_MODELS)))
    power_keys = tables.KE1_POWER_KEYS if ke1 else tables.POWER_KEYS
    screens["PowerOff"] = Screen(per_bay=(Control(*tables.POWER_OFF, {"Buttons": tuple(
        key(name, rect) for name, rect in power_keys)}),))
    screens["FileOperationProgress"] = progress()
    screens[("FileOperationProgress", "DazedazoKe1")] = progress(tables.KE1_FADER_HEAD)
    return screens


def channel_scope_keys(bays, layers):
    """The control bay's channel scope page's keys (list_page_screens.py) with the bay keys of `bays` bays and the
    channel keys below `layers` layers."""
    tables = list_page_screens
    key = tables.CHANNEL_SCOPE_KEY
    top = (tables.CHANNEL_SCOPE_LAYERS - layers) * key
    rows = [(k, top + key * (k // 8)) for k in range(tables.CHANNEL_SCOPE_CHANNELS)]
    channels = tuple((f"ChannelScope Select Channel {k + 1}", (key * (k % 8), y, key * (k % 8) + key, y + key))
                     for k, y in rows if y + key <= tables.CHANNEL_SCOPE_BUS_ROW)
    bay_keys = tuple((f"ChannelScope Select Bay {b}", (550 + key * (b - 1), 100, 600 + key * (b - 1), 150))
                     for b in range(1, bays + 1))
    return bay_keys + channels + tables.CHANNEL_SCOPE_FIXED_KEYS


def channel_scope_page_ke1():
    """Ke1's channel scope page on its control bay with its keys' touch cells."""
    tables = list_page_screens
    name, definition, left, top, width, height = tables.CHANNEL_SCOPE_PAGE_KE1
    return Screen(per_bay=(Control(name, definition, left, top, width, height, extra={"Buttons": tuple(
        (key, touch_cells(*rect)) for key, rect in tables.CHANNEL_SCOPE_KEYS_KE1)}),))


def list_pages():
    """The list pages with their keys' touch cells (list_page_screens.py)."""
    tables = list_page_screens

    def keyed(name, definition, left, top, width, height, keys):
        return Control(name, definition, left, top, width, height, extra={"Buttons": tuple(
            (key, touch_cells(rect[0] + left, rect[1] + top, rect[2] + left, rect[3] + top)) for key, rect in keys)})

    screens = {name: Screen(per_bay=(keyed(*page),)) for name, page in tables.PAGES.items()}
    for screen, definition, title, message in tables.CUE_LIST_QUESTIONS:
        texts = (title,) + ((message,) if message is not None else ()) + tables.QUESTION_LABELS
        screens[screen] = Screen(per_bay=(Control("ConfirmationScreen", definition, 0, 0, 800, 300, {
            "Variables": texts, "Buttons": tuple((key, touch_cells(*rect)) for key, rect in tables.QUESTION_KEYS)}),))
    for screen, title, message, (ok, ok_input, cancel) in tables.SHOW_QUESTIONS:
        if ok_input is None:
            definition, texts, keys = "Question", (title, message, ok, cancel), tables.QUESTION_KEYS
        else:
            definition, texts, keys = "Question With Cancel", (title, message, ok, ok_input, cancel), tables.ANSWER_KEYS
        labels = dict(zip(("Confirmation OK", "Confirmation OK Input", "Confirmation Cancel"), (ok, ok_input, cancel)))
        screens[screen] = Screen(per_bay=(Control("ConfirmationScreen", definition, 0, 0, 800, 300, {
            "Variables": texts,
            "Buttons": tuple((key, touch_cells(*rect)) for key, rect in keys if labels[key])}),))
    screens["Menu - GPIO"] = Screen(per_bay_groups=(Group(conditions=(tables.GPIO_SCREEN,), alternatives=tuple(
        Alternative((value,), keyed(definition, definition, *tables.MENU_PAGE, keys))
        for value, definition, keys in tables.GPIO_PAGES)),))
    # The control bay's channel scope page: the keys of the five layers, or per largest bank count.
    page = tables.CHANNEL_SCOPE_PAGE
    banked = set(tables.CHANNEL_SCOPE_BANKED.split(","))
    screens[("ChannelScope", "Rovudivado")] = Screen(per_bay=tuple(
        Control(*keyed(*page, channel_scope_keys(bays, tables.CHANNEL_SCOPE_LAYERS))[:7], products=shown)
        for bays, models in tables.CHANNEL_SCOPE_BAYS
        for shown in [",".join(m for m in models.split(",") if m not in banked)] if shown), per_bay_groups=tuple(
        Group((tables.CHANNEL_SCOPE_BANKS,), tuple(
            Alternative((str(layers),), keyed(*page, channel_scope_keys(bays, layers)))
            for layers in range(1, tables.CHANNEL_SCOPE_LAYERS + 1)), products=shown)
        for bays, models in tables.CHANNEL_SCOPE_BAYS
        for shown in [",".join(m for m in models.split(",") if m in banked)] if shown))
    return screens


def fx_page_group(model):
    """The control bay's Tactronix row with the selected unit's algorithm page: one alternative per field of
    each algorithm, shown in the touch mode "FX Selected" while the unit's algorithm is that algorithm."""
    from content import tables
    fx = descriptions.table_module("guicontrols", "fx_controls")
    found = tables.algorithms(descriptions.config("mixer", "functions.txt"), descriptions.config("mixer", "effects.txt"))
    width, height = content.CELL

    def place(cell):
        if model == "Ke1":
            return width * (cell - 1), content.CELL_ROWS_KE1["control"]
        return width * ((cell - 1) % 8), content.CELL_ROWS[(cell - 1) // 8]

    alternatives = []
    for algorithm, _, parameters in found:
        shown = [parameter for parameter in parameters if parameter not in fx.NEVER_SHOWN]
        fields = tuple(zip((fx.TYPE_CELL, fx.MIX_CELL, fx.LOGO_CELL), fx.COMMON)) + tuple(
            (cell, f"FX {algorithm} {parameter}") for cell, parameter in zip(fx.CELLS, shown))
        for cell, definition in fields:
            left, top = place(cell)
            control = Control(f"FX {algorithm} Cell {cell}", definition, left, top, width, height)
            alternatives.append(Alternative((fx_screens.SHOWN_IN, algorithm), control))
    return Group((fx_screens.TOUCH_TOP_LEFT, fx_screens.ALGORITHM), tuple(alternatives))


def with_fx_pages(screens, model):
    """The screens with the algorithm pages' group added to the bay type's Tactronix row."""
    key = (fx_screens.PAGE_SCREEN, fx_screens.PAGE_BAY_TYPES[model])
    found = screens.get(key, Screen())
    screens[key] = found._replace(per_bay_groups=tuple(found.per_bay_groups) + (fx_page_group(model),))
    return screens


def all_screens():
    """{screen or (screen, bay type): Screen} of every model but Ke1, and of Ke1 where its screens differ."""
    screens = tables_screens(content, False)
    screens.update({(screen, "Rovudivado"): panel(name, width, content.PANEL_HEIGHTS["Rovudivado"])
                    for screen, (name, width) in content.PANELS.items()})
    screens.update(encoder_row_screens())
    screens.update(tables_screens(setup_page_screens, False))
    screens.update(tables_screens(fx_screens, False))
    screens.update(list_pages())
    screens.update(patching_screens())
    screens.update(bus_in_master_screen(""))
    screens.update(strip_overview_screen(""))
    screens.update(label_row_screens(""))
    screens.update(deq_band_screen())
    screens.update(menu_page_screens(False))
    screens["CueList"] = cue_list_page(screens["CueList"])._replace(per_bay_groups=(cue_list_scope(""),))
    screens.update(master_menu_screens())
    with_fx_pages(screens, "")
    with_tactronix_row(screens, "")
    ke1 = tables_screens(content, True)
    ke1.update({(screen, "RovudivadoKe1"): panel(name, width, content.PANEL_HEIGHTS["RovudivadoKe1"])
                for screen, (name, width) in content.PANELS.items()})
    ke1.update(tables_screens(setup_page_screens, True))
    ke1.update(bus_in_master_screen("Ke1"))
    ke1.update(strip_overview_screen("Ke1"))
    ke1.update(label_row_screens("Ke1"))
    ke1.update(menu_page_screens(True))
    ke1[("ChannelScope", "RovudivadoKe1")] = channel_scope_page_ke1()
    ke1["CueList"] = screens["CueList"]._replace(per_bay_groups=(cue_list_scope("Ke1"),))
    ke1.update(master_menu_screens(ke1=True))
    with_fx_pages(ke1, "Ke1")
    with_tactronix_row(ke1, "Ke1")
    return screens, ke1


SCREENS, SCREENS_KE1 = all_screens()
FILES = {**content.FILES, **patch_screens.FILES}


def screen(name, model, bay_type):
    """What the screen file of the model's folder places on the screen for the bay type (an empty screen
    for one without an entry)."""
    tables = (SCREENS_KE1, SCREENS) if model == "Ke1" else (SCREENS,)
    for table in tables:
        for key in ((name, bay_type), name):
            if key in table:
                return table[key]
    return Screen()


def file_of(name):
    """The screen file (without ".xml") that holds the screen."""
    prefix, system_file = content.SYSTEM_PAGES
    if name.startswith(prefix):
        return system_file
    return FILES.get(name, name)


def window(name, model, bay_type):
    """(width, height) of the window that shows the screen on a bay of the type, on the model."""
    if name == "DazedazoEmulation":
        return 100 * content.CHANNEL_STRIPS.get(bay_type, 0), content.FADER_EMULATION_HEIGHT
    if name in content.PANELS:
        return content.PANELS[name][1], 805 if model in content.PANELS_805.split(",") else 770
    if name in encoder_screens.WINDOWS:
        return encoder_screens.WINDOWS[name]
    if name == deq_screens.SCREEN:
        return deq_screens.WINDOWS["Ke1" if model == "Ke1" else ""]
    if name in label_screens.SCREENS:
        return label_screens.WINDOWS["Ke1" if model == "Ke1" else ""]
    return content.TOUCH_SCREENS["Ke1" if model == "Ke1" else ""]


def text(tag, value):
    return f"<{tag}/>" if value == "" else f"<{tag}>{escape(str(value))}</{tag}>"


def attribute_lines(attribute, indent):
    lines = [f"{indent}<Attribute>{text('Name', attribute.name)}{text('Type', attribute.type)}"]
    if isinstance(attribute.initial, list):
        if attribute.initial:
            values = "".join(text("InitialValue", value) for value in attribute.initial)
            lines[0] += f"<InitialValues>{values}</InitialValues>"
        else:
            lines[0] += "<InitialValues/>"
    else:
        lines[0] += text("InitialValue", attribute.initial)
    lines[0] += "</Attribute>"
    return lines


def table_attribute(declared):
    """The Attribute of an attributes.tsv declaration "<type> <name>[=<initial>]"."""
    kind, _, rest = declared.partition(" ")
    name, _, initial = rest.partition("=")
    if kind in ("longs", "strings"):
        value = initial.split(",") if initial else []
    else:
        value = initial if initial or kind == "string" else "0.0" if kind == "double" else "0"
    return content.Attribute(TYPE_WORDS[kind], name, value)


def screen_table():
    """[(screen, [bay types])], {screen: [Attribute]} and the bays' and strips' [Attribute] of the screen
    table."""
    screens = [(name, [piece for piece in types.split("|") if piece])
               for _, (name, types) in descriptions.table_rows(descriptions.config("graphicalui", "screens.tsv"), 2)[1:]]
    attributes = {}
    items = {"bay": [], "strip": []}
    for _, (item, declared) in descriptions.table_rows(descriptions.config("graphicalui", "attributes.tsv"), 2)[1:]:
        if item.startswith("screen "):
            attributes.setdefault(item[len("screen "):], []).append(table_attribute(declared))
        else:
            items[item].append(table_attribute(declared))
    return screens, attributes, items


def with_table(declared, table):
    """The declared attributes, then those of the screen table's rows they lack (which other plug-ins
    read on every bay or strip)."""
    names = {attribute.name for attribute in declared}
    return declared + [attribute for attribute in table if attribute.name not in names]


def graphicalui_xml(model, items):
    kinds = content.FOLDERS[model]
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The bay types and strips of the touch screens. Generated by {SOURCE}; do not edit. -->",
             "<GraphicalUI>", "  <Bays>"]
    for kind, bay_type in kinds.items():
        lines += ["    <Bay>", f"      {text('Type', bay_type)}", "      <Attributes>"]
        for attribute in with_table(bay_attributes(model, kind), items["bay"]):
            lines += attribute_lines(attribute, "        ")
        lines += ["      </Attributes>", "      <TactronixControlPositions>"]
        for left, top, width, height, index in positions(model, kind):
            lines.append(f"        <TactronixControlPosition>{text('Left', left)}{text('Top', top)}"
                         f"{text('Width', width)}{text('Height', height)}"
                         f"{text('TactronixElementIndex', index)}</TactronixControlPosition>")
        lines += ["      </TactronixControlPositions>", "    </Bay>"]
    lines += ["  </Bays>", "  <Strips>", "    <Attributes>"]
    for attribute in with_table(content.STRIPS, items["strip"]):
        lines += attribute_lines(attribute, "      ")
    lines += ["    </Attributes>", "  </Strips>", "</GraphicalUI>"]
    return "\n".join(lines) + "\n"


def control_lines(control, indent, per_strip, values=None):
    tag = "ConditionalControl" if values is not None else "Control"
    products = f" ProductName={quoteattr(control.products)}" if control.products else ""
    line = f"{indent}<{tag}{products}>{text('Name', control.name)}"
    line += text("ControlName", control.control_name)
    if control.left is not None and not (per_strip and control.left == 0):
        line += text("Left", control.left)
    line += text("Top", control.top) + text("Width", control.width) + text("Height", control.height)
    for tag, value in (control.extra or {}).items():
        if tag == "Variables":
            line += "<Variables>" + "".join(text("Value", v) for v in value) + "</Variables>"
        elif tag == "Buttons":
            line += "<Buttons>" + "".join(
                f"<Button>{text('Name', button)}<TouchFields>"
                + "".join(text("TouchField", field) for field in fields) + "</TouchFields></Button>"
                for button, fields in value) + "</Buttons>"
        else:
            line += text(tag, value)
    if values is not None:
        line += "<ConditionValues>" + "".join(text("ConditionValue", v) for v in values) + "</ConditionValues>"
        return [line + "</ConditionalControl>"]
    return [line + "</Control>"]


def group_lines(group, indent, per_strip):
    products = f" ProductName={quoteattr(group.products)}" if group.products else ""
    lines = [f"{indent}<ConditionalControlGroup{products}>", f"{indent}  <ConditionAttributes>"]
    lines += [f"{indent}    {text('ConditionAttribute', path)}" for path in group.conditions]
    lines.append(f"{indent}  </ConditionAttributes>")
    for alternative in group.alternatives:
        lines += control_lines(alternative.control, indent + "  ", per_strip, alternative.values)
    lines.append(f"{indent}</ConditionalControlGroup>")
    return lines


def screen_lines(name, screen, bay_types, attributes):
    lines = ["  <Screen>",
             f"    {text('Name', name)}", f"    {text('Type', screen.type)}",
             f"    {text('BayType', '|'.join(bay_types))}", f"    {text('StripType', screen.strip_type)}"]
    if screen.per_bay or screen.per_bay_groups:
        lines.append("    <PerBayControls>")
        for control in screen.per_bay:
            lines += control_lines(control, "      ", False)
        for group in screen.per_bay_groups:
            lines += group_lines(group, "      ", False)
        lines.append("    </PerBayControls>")
    if screen.per_strip or screen.per_strip_groups:
        lines.append("    <PerStripControls>")
        if screen.strip_width is not None:
            lines.append(f"      {text('Width', screen.strip_width)}")
        for control in screen.per_strip:
            lines += control_lines(control, "      ", True)
        for group in screen.per_strip_groups:
            lines += group_lines(group, "      ", True)
        lines.append("    </PerStripControls>")
    if attributes:
        lines.append("    <Attributes>")
        for attribute in attributes:
            lines += attribute_lines(attribute, "      ")
        lines.append("    </Attributes>")
    lines.append("  </Screen>")
    return lines


def screen_file(screens, model, attributes):
    """A screen file of the (name, bay types) given: one Screen element per screen and per group of bay types
    it places the same controls on."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             f"<!-- The screens {escape(', '.join(name for name, _ in screens))}. Generated by {SOURCE}; "
             "do not edit. -->",
             "<Screens>"]
    for name, bay_types in screens:
        groups = []
        for bay_type in bay_types:
            placed = screen(name, model, bay_type)
            for group in groups:
                if group[0] == placed:
                    group[1].append(bay_type)
                    break
            else:
                groups.append((placed, [bay_type]))
        for placed, types in groups:
            lines += screen_lines(name, placed, types, attributes.get(name, []))
    lines.append("</Screens>")
    return "\n".join(lines) + "\n"


def file_name(screen):
    """The screen file's name: that of the file holding the screen, with what a file name cannot hold
    replaced."""
    return "".join("_" if c in '/\\:*?"<>|' else c for c in file_of(screen)) + ".xml"


def files(model=""):
    bay_types = set(content.FOLDERS[model].values())
    screens, attributes, items = screen_table()
    written = {"GraphicalUI.xml": graphicalui_xml(model, items)}
    by_file = {}
    for name, types in screens:
        shown = [bay_type for bay_type in types if bay_type in bay_types]
        if shown:
            by_file.setdefault(file_name(name), []).append((name, shown))
    for file, held in by_file.items():
        written[file] = screen_file(held, model, attributes)
    return written


def main(arguments):
    model = ""
    if len(arguments) == 2 and arguments[0] != "--check" or len(arguments) == 3:
        model = arguments.pop(-2)
    if model not in content.FOLDERS:
        raise SystemExit(f"no graphical-UI folder for the model '{model}'")
    descriptions.main_for(lambda: files(model), __doc__, arguments)
