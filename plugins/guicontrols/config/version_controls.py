"""The control definitions of the main menu's version page, beside
controls_content.py (content/guicontrols_pages.py adds them to its
libraries): "VersionInformation", the logo per model (each model's name in
an element of its own) and, on Ke1, the clock layout (id 9) with its hands on
the system's hours, minutes and seconds (bound on every model: the time
text changes as often).
"""

from .controls_content import MODELS, Const, Control, Library, Path, PerModel, Property

CHOSEN = ["the version page's logo names \"Logo <model>\" and \"SCREEN MAIN MENU Logo <model>\", and its "
          "two-line notice"]

VERSION_IDS = (
    (1, "string", "product version (kept, not drawn)"),
    (2, "string", "build version: the Release row"),
    (3, "long", "uptime in seconds"),
    (4, "string", "release stage: the notice line above the text"),
    (5, "string", "the logo's image list"),
    (6, "string", "platform version"),
    (7, "string", "date text"),
    (8, "string", "time text"),
    (9, "long", "1: the clock layout"),
    (10, "long", "hours: the hour hand"),
    (11, "long", "minutes: the minute hand"),
    (12, "long", "seconds: the second hand"),
    (13, "string", "the clock dial's image list"),
)

INFORMATION = "Status\\Categories\\System Information\\Parameters\\"
VERSIONS = INFORMATION + "Version Information\\Attributes\\"
DATE_TIME = INFORMATION + "Date Time\\Attributes\\"

# The four smaller models' logos are "Logo <model>", the others' "SCREEN MAIN MENU Logo <model>".
SHORT_LOGOS = ("Ke1", "Ta2", "Zo4", "Di6")
LOGOS = {model: f"Logo {model}" if model in SHORT_LOGOS else f"SCREEN MAIN MENU Logo {model}" for model in MODELS}
OTHERS = tuple(model for model in MODELS if model != "Ke1")


# Ke1's element first: the product filter admits an element whose list contains the model's name, and "Ke1" is
# part of "Ke1k"; a lookup takes the first the model sees.
CLOCK_LAYOUT = PerModel(((("Ke1",), Const("Long", "1")), (OTHERS, Const("Long", "0"))))


LIBRARIES = {
    "ZelkVersionControl": Library(VERSION_IDS, (
        Control("VersionInformation", (600, 245), (
            Property(1, Path(VERSIONS + "Product Version")),
            Property(2, Path(VERSIONS + "Build Version")),
            Property(3, Path(INFORMATION + "Time\\Attributes\\Uptime")),
            Property(4, Path(VERSIONS + "Release Stage")),
            Property(5, PerModel(tuple(((model,), Const("String", LOGOS[model]))
                                       for model in ("Ke1",) + OTHERS))),
            Property(6, Path(VERSIONS + "Platform Version")),
            Property(7, Path(DATE_TIME + "Text Date")),
            Property(8, Path(DATE_TIME + "Text Time")),
            Property(9, CLOCK_LAYOUT),
            Property(10, Path(DATE_TIME + "Hours")),
            Property(11, Path(DATE_TIME + "Minutes")),
            Property(12, Path(DATE_TIME + "Seconds")),
            Property(13, Const("String", "Analog Clock")),
        )),
    )),
}
