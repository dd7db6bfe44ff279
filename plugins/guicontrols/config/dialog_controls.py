"""The control definitions of the question and progress dialogs, beside
controls_content.py (content/guicontrols_pages.py adds them to its libraries):
"Question" (title, message and the positive and negative key as the placed
control's variables "%0%" to "%3%"), "Question With Cancel" ("%0%" to "%4%",
the cancel key last), "Snapshot Question" (its message the cue list's
"Update String") and "File Operation Progress" (title and message as
variables, the bar the Files plug-in's "Progress"). The patch and insert
override questions are patch_controls.py's.
"""

from .controls_content import Const, Control, Library, Path, Property

CHOSEN = ["the dialog definitions \"Question\", \"Question With Cancel\", \"Snapshot Question\" and "
          "\"File Operation Progress\""]

QUESTION_IDS = (
    (1, "string", "title"),
    (2, "string", "message"),
    (3, "string", "positive key label"),
    (4, "string", "negative key label"),
)
QUESTION_WITH_CANCEL_IDS = QUESTION_IDS + ((5, "string", "cancel key label"),)
PROGRESS_IDS = (
    (1, "string", "title"),
    (2, "string", "message"),
    (3, "double", "progress: the completed fraction, 1 full"),
)

UPDATE_STRING = "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Update String"
PROGRESS = "Status\\Categories\\Files\\Parameters\\Progress\\Attributes\\Value"

# The placed control's variables "%0%" to "%4%".
VARIABLES = tuple(Const("String", f"%{n}%") for n in range(5))


LIBRARIES = {
    "ZelkConfirmationScreenControl": Library(QUESTION_IDS, (
        Control("Question", (800, 300), tuple(Property(k, VARIABLES[k - 1]) for k in range(1, 5))),
        Control("Snapshot Question", (800, 300), (
            Property(1, VARIABLES[0]),
            Property(2, Path(UPDATE_STRING)),
            Property(3, VARIABLES[1]),
            Property(4, VARIABLES[2]),
        )),
    )),
    "ZelkConfirmationCancelScreenControl": Library(QUESTION_WITH_CANCEL_IDS, (
        Control("Question With Cancel", (800, 300), tuple(Property(k, VARIABLES[k - 1]) for k in range(1, 6))),
    )),
    "ZelkProgressBarScreenControl": Library(PROGRESS_IDS, (
        Control("File Operation Progress", (800, 300), (
            Property(1, VARIABLES[0]),
            Property(2, VARIABLES[1]),
            Property(3, Path(PROGRESS)),
        )),
    )),
}
