"""The functions of the function keys F1 to F6: each one a short walk through
the touch screens of the control bay, a button pressed per step while the
bay's screen state ("TactronixStateMachine") allows it, ending at a place.
content/functionkeys.py writes them into
system/functionkeys/functionkeydefinitions.xml, and content/tables.py their
names, after "Not Assigned", into the value table "F Key Functions" the
setup screen offers.

A step is (button, [(check, state), ...]): it presses when one of its
conditions holds; the check "NotEqual" holds in any other state, "Equal" in
the state itself. Every step is tried in turn, so a step that the one before
made pointless is skipped (the second "Menu" of an effect page when the menu
was closed before the first).
"""

from collections import namedtuple

BAY = "Rovudivado 1"
NOT_ASSIGNED = "Not Assigned"
TABLE = "F Key Functions"
# The file's root names every model but the Ke1 (which still reads it: a
# filter matches by substring, and "Ke1k" holds "Ke1").
MODELS = ["Ta2", "Ru2r", "Ke1k", "De2d", "Ke3k", "Zo4", "Ze4v", "Ke5k", "Di6", "Ta6r", "Ke7k"]

MENU = "Menu"
FX_LIST = "Menu - FX - Reverix"
FX_PAGE = "Menu - FX - Selected"
SHOW_PAGE = "Menu - Show"
# The menu page of the master strip, which "Select master" opens from the
# menu and which offers the graphic EQs of the three mixes.
MASTER_PAGE = "Menu - Master"


# A function: its name, its steps, the state it ends at and the bay's
# attributes it sets there (attribute -> value).
Function = namedtuple("Function", "name steps place attributes", defaults=({},))

# Two presses of "Menu" while it is not open: the first closes what is open (a
# page opened from the menu goes back to it), the second opens it.
OPEN_MENU = [("Menu", [("NotEqual", MENU)]), ("Menu", [("NotEqual", MENU)])]

FUNCTIONS = (
    [Function(f"Open FX{number} page",
              OPEN_MENU + [("Menu FX", [("Equal", MENU)]), (f"Select Effect {number}", [("Equal", FX_LIST)])],
              FX_PAGE, {"SelectedItem": str(number)})
     for number in range(1, 9)]
    # The master strip's graphic EQ of Mix L, C or R.
    + [Function(f"Open GEQ Mix {mix}",
                OPEN_MENU + [("Select master", [("Equal", MENU)]),
                             (f"Show GEQ Screen Mix{mix}", [("Equal", MASTER_PAGE)])],
                f"GEQ Function Overview - Mix{mix}")
       for mix in ("L", "C", "R")]
    + [Function("Open Show Page", OPEN_MENU + [("Menu Show", [("Equal", MENU)])], SHOW_PAGE)])
