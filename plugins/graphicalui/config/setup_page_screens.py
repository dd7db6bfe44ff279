"""The setup pages' screens, beside graphicalui_content.py: the bus selection
grids "BusSelection" and "BusMixSelection" (32 buses on the models of
BUSES_32, 24 on the others and in the Ke1 folder), the monitoring setup page
"Monitoring", the effect type page "FX - Configure FX Type" (on Ke1's fader
bay below its 75-pixel head) and the snapshot scope panel "SnapshotScope".
Each places one per-bay control at the top left corner of the touch screen,
keyed by the screen or (screen, bay type) as in graphicalui_content.py.

The effect type page's keys press the bay's keys through the touch cells
under them ("TACTRONIX TOUCH s cRR": strip s, column, row of 25 pixels): the
grid's key n (column (n - 1) // 6, row (n - 1) % 6, 100 x 50 each) "FX Type
Selection K<n> 42", which MenuLogic reads; the category keys at the right
"FX Type Category <category>"; the close image "Exit".
"""

from .graphicalui_content import Control, Screen

BUSES_32 = "Ta2,Ru2r,Zo4,Ze4v,Ke5k,Di6,Ta6r,Ke7k"
BUSES_24 = "Ke1k,De2d,Ke3k"
FX_TYPE = "FX Type Selection Screen Control"

# Pages of one per-bay control: (name, definition, left, top, width, height).
ONE_CONTROL = {
    "Monitoring": ("MonitoringScreen", "MonitoringScreen", 0, 0, 800, 300),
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
}
# The effect type page's keys and the cells under them (on Ke1's fader bay the cells count from its head's foot).
FX_TYPE_KEYS = tuple(
    (f"FX Type Selection K{n} 42", [f"TACTRONIX TOUCH {(n - 1) // 6 + 1} {column}{row:02d}"
                                    for column in range(1, 5) for row in (2 * ((n - 1) % 6) + 1, 2 * ((n - 1) % 6) + 2)])
    for n in range(1, 43)) + tuple(
    (f"FX Type Category {category}", [f"TACTRONIX TOUCH 8 {column}{row:02d}" for column in range(1, 5)
                                      for row in (7 + 2 * k, 8 + 2 * k)])
    for k, category in enumerate(("Reverbs", "Delays", "Misc"))) + (
    ("Exit", [f"TACTRONIX TOUCH 8 {column}{row:02d}" for column in (3, 4) for row in (1, 2)]),)
SCREENS = {"FX - Configure FX Type": Screen(per_bay=(Control(FX_TYPE, FX_TYPE, 0, 0, 800, 300,
                                                                extra={"Buttons": FX_TYPE_KEYS}),))}
SCREENS_KE1 = {("FX - Configure FX Type", "DazedazoKe1"): Screen(per_bay=(Control(FX_TYPE, FX_TYPE, 0, 75, 800, 300,
                                                                                   extra={"Buttons": FX_TYPE_KEYS}),))}
