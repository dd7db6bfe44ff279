"""The control definitions of the meter bank fields, made from the table
plugins/guicontrols/config/meter_controls.py: the 2 x 8 channel meters and
the 8-bus meters, the larger models' input and bus meters, and the wireless
microphone level fields.
content/guicontrols.py gathers them.
"""

from content import descriptions
from content.guicontrols_pages import Control, Library, Property, by_id, const, path

meters = descriptions.table_module("guicontrols", "meter_controls")


def strip_meter(strip, meter):
    """A virtual strip's meter attribute."""
    return path(meters.STRIP_METER.format(strip, *meter))


def bank_2x8(name, first, products):
    rows = []
    for row in range(2):
        layer = (first - 1) // 8 + row
        rows += [Property(1 + row, path(meters.BAY + f"Meters {8 * layer + 1}-{8 * layer + 8} Selected")),
                 Property(5 + row, const("String", meters.LAYER_LETTERS[layer]))]
        for m in range(8):
            channel = 8 * layer + m + 1
            rows += [Property(10 + 10 * row + m, strip_meter(channel, meters.LEVEL)),
                     Property(40 + 10 * row + m, const("String", str(channel))),
                     Property(70 + 10 * row + m, strip_meter(channel, meters.PEAK)),
                     Property(100 + 10 * row + m, path(meters.CHANNEL.format(channel) + "Attributes\\Link Type")),
                     Property(130 + 10 * row + m, strip_meter(channel, meters.INPUT_OVERLOAD))]
    rows += [Property(4, const("Long", "0")), Property(158, const("Long", "0"))]
    return Control(name, meters.SIZE_2X8, by_id(rows), products=products)


def bank_8(name, first, mode_id=3, extra=(), title=None, products=None):
    title = title or name
    rows = [Property(1, path(meters.BAY + f"Meters {title} Selected")), Property(2, const("String", title)),
            Property(mode_id, path(meters.EXPANDED_STEREO))]
    for b in range(8):
        bus = first + b
        partner = bus + meters.PARTNER_OFFSET
        for number, strip, meter in ((10, bus, meters.LEVEL), (20, partner, meters.LEVEL), (30, bus, meters.PEAK),
                                     (40, partner, meters.PEAK), (80, bus, meters.BUS_OVERLOAD),
                                     (90, partner, meters.BUS_OVERLOAD), (100, bus, meters.REDUCTION),
                                     (110, partner, meters.REDUCTION)):
            rows.append(Property(number + b, strip_meter(f"{strip} Bus", meter)))
        for number, channel in ((50, bus), (60, partner)):
            rows.append(Property(number + b, path(
                meters.CHANNEL.format(f"{channel} Bus") + "Functions\\Bus\\Parameters\\Type\\Attributes\\AudioValue")))
        rows.append(Property(70 + b, path(meters.CHANNEL.format(f"{bus} Bus") + "Attributes\\Width")))
    return Control(name, meters.SIZE_8, by_id(rows + list(extra)), products=products)


def input_meters(name, count, first, style, size):
    """The larger models' input meters: count rows of eight from the channel first."""
    rows = [Property(1, const("Long", str(count))), Property(2, const("Long", "0")),
            Property(3, path(meters.PRODUCT_NAME)), Property(4, const("Long", str(style)))]
    for r in range(count):
        layer = (first - 1) // 8 + r
        rows += [Property(10 + r, path(meters.BAY + f"Meters {8 * layer + 1}-{8 * layer + 8} Selected")),
                 Property(20 + r, const("String", meters.LAYER_LETTERS[layer]))]
        for m in range(8):
            channel = 8 * layer + m + 1
            rows += [Property(100 + 10 * r + m, path(meters.STRIP_METER.format(channel, *meters.LEVEL))),
                     Property(200 + 10 * r + m, const("String", str(channel))),
                     Property(300 + 10 * r + m, path(meters.CHANNEL.format(channel) + "Attributes\\Link Type")),
                     Property(400 + 10 * r + m, path(meters.STRIP_METER.format(channel, *meters.PEAK)))]
    return Control(name, size, by_id(rows), products=meters.KEX000_MODELS)


def mix_meters(prefix, full, size, name, first):
    control = bank_8(prefix + name, first, 4, (Property(3, const("Long", full)),), name, meters.KEX000_MODELS)
    return control._replace(size=size)


def wireless_value(parameter):
    return path(meters.INPUT + parameter + "\\Attributes\\AudioValue")


def wireless_field(name, logo, rows):
    """A wireless level field of the input group with the receiver's logo, its availability as its on/off and
    the transmitter's off state."""
    base = [Property(3, const("String", "INP")), Property(4, const("String", "Bright")),
            Property(6, wireless_value("Corvel Available")), Property(28, const("String", logo)),
            Property(42, wireless_value("Corvel TX Off"))]
    return Control(name, meters.WIRELESS_SIZE, by_id(base + list(rows)))


def wireless_libraries():
    fields = []
    for vendor, logo, table, two, quality in meters.RECEIVERS:
        fields.append(wireless_field(meters.GAIN_NAMES[vendor], logo, (
            Property(7, const("Long", "1")), Property(9, wireless_value("Corvel Gain")),
            Property(10, wireless_value("Corvel Gain"), (table, "ValueToImageIndex")),
            Property(11, const("String", "Wireless Gain")), Property(12, const("String", "Wireless Gain Grey")),
            Property(13, const("String", "GAIN")), Property(15, const("String", "dB")),
            Property(54, const("Long", "0")))))
        if vendor == "Corvel":
            fields.append(wireless_field(meters.BATTERY_NAME, logo, (
                Property(7, const("Long", "0")), Property(8, wireless_value("Corvel Battery Level")),
                Property(10, wireless_value("Corvel Battery Level"), ("CorvelWirelessBatteryLevel", "ValueToImageIndex")),
                Property(11, const("String", "Wireless Battery Level")),
                Property(12, const("String", "Wireless Battery Level Grey")),
                Property(13, const("String", "BATT")), Property(15, const("String", "%")),
                Property(31, const("Long", "0")), Property(29, const("Long", "0")))))
        fields.append(wireless_field(meters.RF_NAMES[vendor], logo, tuple(
            Property(number, wireless_value(parameter)) for number, parameter in meters.RF_ROWS if number != 42) + (
            Property(13, const("String", "RF")), Property(39, const("Long", "1")),
            Property(44, const("Long", "1" if two else "0")), Property(46, const("Long", "1" if quality else "0")),
            Property(49, const("Long", "1")), Property(54, const("Long", "0")))))
    return Library(meters.IDS["ZelkWirelessMicLevelControl"], tuple(fields))


def meter_libraries():
    """{library: Library} of the meter bank fields."""
    return {
        "Zelk2x8MeterControl": Library(meters.IDS["Zelk2x8MeterControl"], tuple(
            bank_2x8(name, first, products) for name, first, products in meters.BANKS_2X8)),
        "Zelk8MeterControl": Library(meters.IDS["Zelk8MeterControl"], tuple(
            bank_8(name, first) for name, first in meters.BANKS_8)),
        "ZelkInputMeterControlKex000": Library(meters.IDS["ZelkInputMeterControlKex000"], tuple(
            input_meters(*row) for row in meters.INPUT_METERS)),
        "ZelkMixMeterControlKex000": Library(meters.IDS["ZelkMixMeterControlKex000"], tuple(
            mix_meters(prefix, full, size, name, first) for prefix, full, size in meters.MIX_HEIGHTS
            for name, first in meters.BANKS_8)),
        "ZelkWirelessMicLevelControl": wireless_libraries(),
    }
