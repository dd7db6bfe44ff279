"""The isolation configuration as tables: recall trees, channel and effect
types, groups, functions, parameter groups and parameters, scopes.

Read by content/isolation.py (which writes isolation.xml and
isolation_Ke1.xml) and by content/test/check_isolation.py (which compares each model's
view of the written files with these tables and checks every name against the
mixer and the virtual desk).

Every element may carry a set of models (`models=`); without one it serves
every model. Names are ASCII.

Automation names that the automation description must offer (group names,
then the item names isolation parameters give as "AutomationItemNameGroup"
and "AutomationItemNameParameter"): see automation_names() below.
"""

MODELS = ("Ke1", "Ke1k", "Ta2", "Ru2r", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k")
KE1 = frozenset({"Ke1"})
NOT_KE1 = frozenset(MODELS) - KE1
DYNAMIC_EQ_MODELS = frozenset({"Ke1k", "De2d", "Ke3k", "Ke5k", "Ke7k"})
BUS_DYNAMICS_MODELS = frozenset({"Ke5k", "Ke7k"})


class P:
    """A parameter. automation: None (absent: the parameter's own name) or a
    text ("" writes an empty element)."""

    def __init__(self, name, automation=None, attribute=None, valid=None, link=None):
        self.name, self.automation, self.attribute, self.valid, self.link = name, automation, attribute, valid, link


class PG:
    def __init__(self, name, function_attribute, parameters, models=None):
        self.name, self.function_attribute, self.parameters, self.models = name, function_attribute, parameters, models


class F:
    def __init__(self, name, automation, parameter_groups, models=None):
        self.name, self.automation, self.parameter_groups, self.models = name, automation, parameter_groups, models


class G:
    def __init__(self, name, button, functions, models=None):
        self.name, self.button, self.functions, self.models = name, button, functions, models


class Channel:
    def __init__(self, type_, automation_group, groups, link=None, related=(), attributes=()):
        self.type, self.automation_group, self.groups = type_, automation_group, groups
        self.link, self.related, self.attributes = link, list(related), list(attributes)


class Effect:
    def __init__(self, type_, automation_group, button, models=None):
        self.type, self.automation_group, self.button, self.models = type_, automation_group, button, models


class Scope:
    def __init__(self, name, type_, groups):
        self.name, self.type, self.groups = name, type_, groups


class Tree:
    def __init__(self, name, channels, scopes, effects):
        self.name, self.channels, self.scopes, self.effects = name, channels, scopes, effects


# Parameter groups used in several places.

def label(empty_automation):
    automation = "" if empty_automation else None
    return PG("LABEL", "Isolate Label",
              [P(name, automation) for name in ("User", "Short User", "Background Colour")])


def insert():
    return PG("INSERT", "Isolate Insert", [P("On/Off", "Insert On/Off"), P("Position", "Insert Position"),
                                           P("Trim", "Insert Trim"), P("Config", "Selected Insert")])


def delay():
    return PG("DELAY", "Isolate Delay", [P("On/Off", "Delay On/Off"), P("Time", "Delay Time")])


def fader_functions(link):
    """The two "Fader" functions of a "MISC" group; buses and inputs link
    their level and mute to the mixer's "AutoMode"."""
    mixer_link = "AutoMode" if link else None
    return [F("Fader", None, [PG("FADER", None, [P("Level", "Fader", "Isolate", link=mixer_link)])]),
            F("Fader", None, [PG("MUTE", None, [P("Mute", None, "Isolate", link=mixer_link)])])]


def vca_mute_masters():
    return [F("VCA Mute Masters", None, [PG("VCA", None, [P("VCA Assign", None, "Isolate")])]),
            F("VCA Mute Masters", None, [PG("MUTE GROUP", None, [P("Mute Group Assign", None, "Isolate")])])]


def pan_functions():
    return [F("Pan", None, [PG("PAN LCR", "Isolate Pan LCR", [P("On/Off", "Pan On/Off"), P("PanLR"), P("Balance"),
                                                                P("PanMode"), P("Width")])]),
            F("Assign", None, [PG("PAN LCR", None, [P("Mix LR On/Off", "Mix LR"), P("Mix C On/Off", "Mix C")])])]


def master_misc_functions(link, empty_label):
    return [F("Insert", "Pan", [insert()]),
            F("Delay", "Pan", [delay()]),
            F("Bus Out", None, [PG("EQ", "Isolate HPF", [P("HPF On/Off"), P("HPF Frequency")]),
                                PG("PATCH", "Isolate Bus Out", [P("Bus Out")]),
                                PG("DELAY", None, [P("Phase")])]),
            F("Labels", None, [label(empty_label)])] + fader_functions(link)


def equalizer_group(master_or_bus):
    parameters = [P("On/Off", "EQ On/Off" if master_or_bus else None)]
    for band in ("LF", "LMF", "HMF", "HF"):
        parameters += [P(f"{band} {name}") for name in ("On/Off", "Gain", "Q", "Frequency")]
        if band == "LF":
            parameters.append(P("LF Bell/Shelf"))
    parameters.append(P("HF Bell/Shelf"))
    return G("EQ", "EqualizerIsolationSelection", [F("Equalizer", None, [PG("EQ", None, parameters)])])


def gate(with_deesser):
    groups = [PG("GATE", "Isolate Gate", [P(name) for name in (
        "Gate On/Off", "Gate INV", "Gate Threshold", "Gate Range", "Gate Attack", "Gate Hold", "Gate Release",
        "HPF Frequency", "LPF Frequency", "Ext Key", "Filters On/Off", "Dynamics Key")])]
    if with_deesser:
        groups += [PG("DEES", "Isolate Deesser", [P(name) for name in (
            "Deesser On/Off", "Deesser Sensitivity", "Deesser Frequency", "Deesser Range", "Deesser Q")]),
                   PG("GATE/DEES", "Isolate Gate/Deesser", [P("Gate/Deesser")])]
    return groups


def compressor_limiter():
    return F("Compressor/Limiter", "Dynamics", [
        PG("COMP", "Isolate Compressor", [P(name) for name in (
            "Compressor On/Off", "Compressor Ratio", "Compressor Threshold", "Compressor Attack",
            "Compressor Release", "Makeup Gain", "Auto Makeup On/Off")]),
        PG("LIM", "Isolate Limiter", [P(name) for name in (
            "Limiter On/Off", "Limiter Threshold", "Limiter Attack", "Limiter Release")])])


def dynamics_group(kind):
    functions = []
    if kind == "Input":
        functions.append(F("Dynamics", None, gate(True)))
    elif kind == "Bus":
        functions.append(F("Dynamics", None, gate(False), models=BUS_DYNAMICS_MODELS))
    functions.append(compressor_limiter())
    return G("Dynamics", "DynamicsIsolationSelection", functions)


def always_isolate():
    return G("ALWAYS ISOLATE", None, [F("Insert", "Pan", [PG("INSERT SEND", None, [P("Insert Send", "Insert Send")])])])


def bus_parameters(k):
    return [P(f"{k} Bus On/Off", None, "Isolate Bus")] + [
        P(f"{k} Bus {suffix}") for suffix in ("Aux On/Off", "Group On/Off", "Send Level", "Position",
                                              "Point Position", "Pan")]


def bus_groups():
    """"Bus 1-16" and "Bus 17-32" of inputs: the Ke1 (24 buses) has AUX1 to
    AUX24 with its own bus; the other models (64 buses) also the bus k + 32."""
    groups = []
    for name, button, first, last in (("Bus 1-16", "Bus1..16IsolationSelection", 1, 16),
                                       ("Bus 17-32", "Bus17..32IsolationSelection", 17, 32)):
        ke1 = [PG(f"AUX{k} SEND", None, bus_parameters(k)) for k in range(first, min(last, 24) + 1)]
        others = [PG(f"AUX{k} SEND", None, bus_parameters(k) + bus_parameters(k + 32)) for k in range(first, last + 1)]
        groups.append(G(name, button, [F("Assign", None, ke1)], models=KE1))
        groups.append(G(name, button, [F("Assign", None, others)], models=NOT_KE1))
    return groups


def vca_assign():
    """The VCA's bus assignment: buses 1 to 32, on the Ke1 its 24 buses."""
    def parameters(last):
        return [P(f"{n} Bus {what}", "") for n in range(1, last + 1) for what in ("On/Off", "Send Level")]
    return [F("Assign", None, [PG("ASSIGN", "Isolate Assign", parameters(24))], models=KE1),
            F("Assign", None, [PG("ASSIGN", "Isolate Assign", parameters(32))], models=NOT_KE1)]


def vca_channel():
    return Channel("VCA", "VCA Channels", [G("VCA", None, [
        F("Labels", None, [label(True)]),
        F("Fader", None, [PG("FADER", "Isolate Fader", [P("Level", ""), P("Mute", "")])])] + vca_assign())])


def master_channel():
    return Channel("Master", "Masters", [
        equalizer_group(True), dynamics_group("Master"),
        G("MISC", "PanIsolationSelection", master_misc_functions(link=False, empty_label=True)),
        always_isolate()], related=("EffectToDisplay", "DEQToDisplay", "GEQ"))


def bus_channel():
    return Channel("Bus", "Busses", [
        equalizer_group(True), dynamics_group("Bus"),
        G("MISC", "PanIsolationSelection",
          pan_functions() + master_misc_functions(link=True, empty_label=False) + vca_mute_masters()),
        always_isolate()],
        related=("EffectToDisplay", "DEQToDisplay", "GEQ"), attributes=("Mute Group Assign", "VCA Assign"))


def input_channel():
    input_group = G("Input", "InputIsolationSelection", [
        F("Labels", None, [label(True)]),
        F("Input", None, [
            PG("IN1/2", "Isolate IN1/2", [P("Input Select")]),
            PG("PATCH", "Isolate Patch", [P("Input1"), P("Input2"), P("Osc Select")]),
            PG("GAIN", "Isolate Gain", [P("Gain"), P("Mic Gain", "Gain"), P("Line Gain", "Gain"), P("Mic/Line"),
                                        P("Phase"), P("Pad"), P("HPF")]),
            PG("48V", "Isolate 48V", [P("48V")]),
            PG("TRIM", "Isolate Trim", [P("Trim")]),
            PG("FORMAT", "Isolate Format", [P("Format", valid="Valid")])]),
        F("Filters", "Input", [PG("FILTERS", "Isolate Filters", [P("HPF On/Off"), P("HPF Frequency"),
                                                                 P("LPF On/Off"), P("LPF Frequency")])]),
        F("Delay", "Input", [delay()])])
    misc = G("MISC", "PanIsolationSelection", pan_functions() + [
        F("Insert", "Pan", [insert()]),
        # The Ke1 has no ZAZO groups, and its inputs no function "ZAZO".
        F("ZAZO", "ZAZO", models=NOT_KE1, parameter_groups=[PG("ZAZO", "Isolate ZAZO", [
            P("On/Off", "ZAZO On/Off"), P("Weight", "ZAZO Weight"), P("Calibration", "ZAZO Calibration"),
            P("Assigned ZAZO Group", "ZAZO Assigned ZAZO Group")])]),
        F("Direct Out", "Pan", [PG("DIR", "Isolate Direct Out", [
            P("On/Off", "Direct Out On/Off"), P("Position", "Direct Out Position"),
            P("Gain", "Direct Out Gain", link="AutoMode"), P("Direct Out")])])] + fader_functions(True)
        + vca_mute_masters())
    return Channel("Input", "Input Channels",
                   [input_group, equalizer_group(False), dynamics_group("Input")] + bus_groups() + [misc, always_isolate()],
                   related=("EffectToDisplay", "DEQToDisplay"), attributes=("Mute Group Assign", "VCA Assign"))


def scope_group(name, parameter_groups, models_of=None):
    """A scope group: one function listing the parameter-group names (a
    scope uses names only); models_of gives a name's models."""
    models_of = models_of or {}
    return G(name, None, [F(name, None, [PG(pg, None, [], models=models_of.get(pg)) for pg in parameter_groups])])


def snapshot_scopes():
    return [
        Scope("Input", "Input", [
            scope_group("ALWAYS ISOLATE", ["INSERT SEND"]),
            scope_group("Input", ["IN1/2", "GAIN", "TRIM", "FILTERS", "FORMAT", "48V", "PATCH", "LABEL", "DELAY"]),
            scope_group("EQ", ["EQ"]),
            scope_group("Dynamics", ["COMP", "LIM", "GATE", "DEES", "GATE/DEES"]),
            scope_group("Bus 1-16", [f"AUX{k} SEND" for k in range(1, 17)]),
            scope_group("Bus 17-32", [f"AUX{k} SEND" for k in range(17, 33)]),
            scope_group("MISC", ["PAN LCR", "INSERT", "DIR", "FADER", "MUTE", "VCA", "MUTE GROUP", "ZAZO"])]),
        Scope("Bus", "Bus", [
            scope_group("ALWAYS ISOLATE", ["INSERT SEND"]),
            scope_group("MISC", ["PAN LCR", "INSERT", "PATCH", "DELAY", "LABEL", "EQ", "FADER", "MUTE", "MUTE GROUP",
                                 "VCA"]),
            scope_group("EQ", ["EQ", "GEQ"]),
            scope_group("Dynamics", ["COMP", "LIM", "GATE"], {"GATE": BUS_DYNAMICS_MODELS})]),
        Scope("Master", "Bus", [scope_group("ALWAYS ISOLATE", ["INSERT SEND"])]),
        Scope("VCA", "VCA", [scope_group("VCA", ["LABEL", "FADER", "ASSIGN"])]),
        Scope("Misc", "Misc", [
            scope_group("FX", [f"FX{n}" for n in range(1, 9)]),
            scope_group("ASSIGN", ["INPUT FDR ASSN", "INPUT FDR PAGE", "OUTPUT FDR ASSN", "OUTPUT FDR PAGE",
                                   "TCX ROW ASSN", "TCX ROW PAGE", "FDR ENC ASSN", "FDR ENC PAGE"])])]


def show_tree():
    misc = G("MISC", "PanIsolationSelection", [F("Insert", "Pan", [insert()])])
    return Tree("Show", [
        Channel("Bus", "Audio Settings", [], link="Snapshot"),
        Channel("Input", "Input Channels", [misc], link="Snapshot"),
        Channel("Master", "Masters", [misc], link="Snapshot")], [], [])


def trees():
    snapshot = Tree("Snapshot", [vca_channel(), master_channel(), bus_channel(), input_channel()], snapshot_scopes(), [
        Effect("Graphic EQ", "Graphic EQ", "GEQIsolateSelection"),
        Effect("Reverix", "Reverix Effects", "EffectIsolateSelection"),
        Effect("DynamicEQ", "DynamicEQ Effects", "DynamicEQIsolateSelection", models=DYNAMIC_EQ_MODELS)])
    return [snapshot, show_tree()]


def automation_names():
    """(automation groups, automation item names) the configuration names."""
    groups, items = set(), set()
    for tree in trees():
        for channel in tree.channels:
            groups.add(channel.automation_group)
            for group in channel.groups:
                for function in group.functions:
                    items.add(function.automation or function.name)
                    for pg in function.parameter_groups:
                        for p in pg.parameters:
                            if p.automation != "":
                                items.add(p.name if p.automation is None else p.automation)
        groups.update(effect.automation_group for effect in tree.effects)
    return sorted(groups), sorted(items)
