"""The setup pages' screens, for graphicalui_content.py: the bus selection
grids "BusSelection" and "BusMixSelection" (32 buses on the models of
BUSES_32, 24 on the others and in the Ke1 folder), the monitoring setup page
"Monitoring", the effect type page "FX - Configure FX Type" (on Ke1's fader
bay below its 75-pixel head) and the snapshot scope panel "SnapshotScope".
Each places one per-bay control at the top left corner of the touch screen.
screens(types) and screens_ke1(types) take the namedtuples of
graphicalui_content.py in types (by their names) and give {screen or
(screen, bay type): Screen}.
"""

BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
FX_TYPE = "FX Type Selection Screen Control"


def _page(types, name, definition, width=800, height=300, top=0):
    return types["Screen"](per_bay=(types["Control"](name, definition, 0, top, width, height),))


def _bus_grid(types, name):
    control = types["Control"]
    return types["Screen"](per_bay=(control(name, f"{name} 32", 0, 0, 800, 300, products=BUSES_32),
                                    control(name, f"{name} 24", 0, 0, 800, 300, products=BUSES_24)))


def screens(types):
    return {
        "BusSelection": _bus_grid(types, "BusSelectionScreen"),
        "BusMixSelection": _bus_grid(types, "BusMixSelectionScreen"),
        "Monitoring": _page(types, "MonitoringScreen", "MonitoringScreen"),
        "FX - Configure FX Type": _page(types, FX_TYPE, FX_TYPE),
        "SnapshotScope": _page(types, "SnapshotScopeScreenView", "SnapshotScopeScreen", width=275),
    }


def screens_ke1(types):
    return {
        "BusSelection": _page(types, "BusSelectionScreen", "BusSelectionScreen 24"),
        "BusMixSelection": _page(types, "BusMixSelectionScreen", "BusMixSelectionScreen 24"),
        ("FX - Configure FX Type", "DazedazoKe1"): _page(types, FX_TYPE, FX_TYPE, top=75),
    }
