"""The setup pages' screens, beside graphicalui_content.py: the bus selection
grids "BusSelection" and "BusMixSelection" (32 buses on the models of
BUSES_32, 24 on the others and in the Ke1 folder), the monitoring setup page
"Monitoring", the effect type page "FX - Configure FX Type" (on Ke1's fader
bay below its 75-pixel head) and the snapshot scope panel "SnapshotScope".
Each places one per-bay control at the top left corner of the touch screen,
keyed by the screen or (screen, bay type) as in graphicalui_content.py.
"""

BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
FX_TYPE = "FX Type Selection Screen Control"

# Pages of one per-bay control: (name, definition, left, top, width, height).
ONE_CONTROL = {
    "Monitoring": ("MonitoringScreen", "MonitoringScreen", 0, 0, 800, 300),
    "FX - Configure FX Type": (FX_TYPE, FX_TYPE, 0, 0, 800, 300),
    "SnapshotScope": ("SnapshotScopeScreenView", "SnapshotScopeScreen", 0, 0, 275, 300),
}
# The bus grids, a definition per bus count: (name, [(definition, models, left, top, width, height)], None).
BY_MODEL = {
    screen: (name, [(f"{name} 32", BUSES_32, 0, 0, 800, 300), (f"{name} 24", BUSES_24, 0, 0, 800, 300)], None)
    for screen, name in (("BusSelection", "BusSelectionScreen"), ("BusMixSelection", "BusMixSelectionScreen"))
}
ONE_CONTROL_KE1 = {
    "BusSelection": ("BusSelectionScreen", "BusSelectionScreen 24", 0, 0, 800, 300),
    "BusMixSelection": ("BusMixSelectionScreen", "BusMixSelectionScreen 24", 0, 0, 800, 300),
    ("FX - Configure FX Type", "DazedazoKe1"): (FX_TYPE, FX_TYPE, 0, 75, 800, 300),
}
