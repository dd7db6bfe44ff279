"""The GUI part of the content lint (system/gui): every panel the emulation
windows read from EmulationWindows.xml exists for every model, with a whole
width and height above 0, as the Xml service shows it to that model (an
element without ProductName, or whose ProductName lists the model); and no
panel is named twice (only the first would count)."""

import os
import xml.etree.ElementTree as ElementTree

SIZES_FILE = os.path.join("gui", "EmulationWindows.xml")
PANELS = ("Tactronix", "Navigation", "RovudivadoEmulationLeft", "RovudivadoEmulationRight")


def visible(element, model):
    names = element.get("ProductName")
    return names is None or model in names.split(",")


def gui(lint):
    where = SIZES_FILE.replace(os.sep, "/")
    path = os.path.join(lint.system, SIZES_FILE)
    if not os.path.exists(path):
        lint.fail(f"{where}: missing")
        return
    root = ElementTree.parse(path).getroot()
    from content.test.lint_content import MODELS
    for model in sorted(MODELS):
        panels = {}
        for window in root.findall("EmulationWindow"):
            if not visible(window, model):
                continue
            name = next((n.text for n in window.findall("Name") if visible(n, model)), None)
            if name in panels:
                lint.fail(f"{where}: the panel '{name}' is named twice for {model}; only the first counts")
                continue
            panels[name] = window
        for panel in PANELS:
            window = panels.get(panel)
            if window is None:
                lint.fail(f"{where}: no panel '{panel}' for {model}")
                continue
            size = next((s for s in window.findall("Size") if visible(s, model)), None)
            if size is None:
                lint.fail(f"{where}: the panel '{panel}' has no Size for {model}")
                continue
            for dimension in ("Width", "Height"):
                text = size.findtext(dimension)
                if text is None or not text.strip().isdigit() or int(text) <= 0:
                    lint.fail(f"{where}: the panel '{panel}' has no whole {dimension} above 0 for {model}")
