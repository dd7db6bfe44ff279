/*
 * Fills the model of the touch screens from the physical desk and the XML folder. loadGraphicalUI
 * runs loadAll, which creates the bays and strips, reads their attributes and the element
 * positions from GraphicalUI.xml, and then offers every screen file to every bay. A screen that
 * matches the bay's type goes through readScreen to the per-bay and per-strip readers, which all
 * place controls through createControl. The order matters: screens need both the bays and the
 * positions. All steps write to one shared LoadPlace, so an exception caught at the top is
 * reported with the file and element being read.
 */
#include "GraphicalUILoad.h"

#include <exception>
#include <memory>

#include "graphicalui/AttributeElement.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace graphicalui {

namespace {

// Selects the placement attributes of per-bay controls. Controls per strip get the same attributes
// whatever the kind.
enum class ScreenKind { plain, channelBased, ignoreSelectedStrip };

// A missing element throws, so callers use the result without a null check; has is asked first
// where an element is optional.
std::unique_ptr<xml::Node> child(const xml::Node& node, const char* name) { return node.findNode(std::string(name)); }
bool has(const xml::Node& node, const char* name) { return node.hasNode(std::string(name)); }
std::int32_t longOf(const xml::Node& node, const char* name) { return child(node, name)->getValueAsLong(); }
std::wstring textOf(const xml::Node& node, const char* name) { return child(node, name)->getValueAsString(); }

// Visits the matches in document order. No match means no call, so lists that may be absent need
// no check of their own.
template <class Each>
void forEach(const xml::Node& node, const char* path, Each&& each) {
  std::unique_ptr<xml::Nodes> nodes = node.findNodes(std::string(path));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i)
    each(*nodes->getAt(i));
}

// The pieces of a "|"-separated text, empty ones dropped.
std::vector<std::wstring> pieces(const std::wstring& text) {
  // Blanks are not trimmed. For "A||B" the loop takes "A" at 0 to 1, drops the empty piece at 2,
  // takes "B" at 3 to 4 and stops with start 5, past the size 4.
  std::vector<std::wstring> found;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L'|', start);
    if (end == std::wstring::npos) end = text.size();
    if (end > start) found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

// One screen of one bay being read.
struct ScreenContext {
  // The references point into objects of the callers, so a context must not outlive the readScreen
  // call that builds it.
  ScreenImpl& screen;
  ScreenKind kind;
  // The whole "|"-separated text, as the controls' "Valid Strip Type" carries it; the screen's own
  // "ValidStripTypes" holds the separate pieces.
  std::wstring stripType;
  const std::vector<TactronixPosition>& positions;
  // Stays writable through a const context, because the constness does not extend to what a
  // reference member refers to.
  LoadPlace& place;
};

// All four numbers must match exactly and the first match wins. An empty result means no match,
// and createControl then leaves the attribute out.
std::wstring elementIndexOf(const std::vector<TactronixPosition>& positions, std::int32_t left, std::int32_t top,
                            std::int32_t width, std::int32_t height) {
  for (const TactronixPosition& position : positions) {
    if (position.left == left && position.top == top && position.width == width && position.height == height)
      return position.elementIndex;
  }
  return {};
}

// A button must have a TouchFields element, or the read throws; an empty one gives a button
// without touch fields.
void readButtons(const xml::Node& element, PlacedControlImpl& control) {
  forEach(element, "Buttons/Button", [&](const xml::Node& buttonElement) {
    ButtonImpl& button = control.buttons().add(child(buttonElement, "Name")->getValueAsStringNarrow());
    std::unique_ptr<xml::Node> fields = child(buttonElement, "TouchFields");
    forEach(*fields, "TouchField",
            [&](const xml::Node& field) { button.touchFields().add(field.getValueAsStringNarrow()); });
  });
}

// Places the control of the element in the collection, with its position,
// control type, element index, variables and buttons; the caller adds the
// placement attributes.
PlacedControlImpl& createControl(ControlsImpl& into, const xml::Node& element, const std::string& name,
                                 std::int32_t left, const ScreenContext& screen, bool perStrip) {
  // Replaces the shorter place set by some callers, so an error from here on names both the
  // control and its screen.
  screen.place.element =
      L"Control '" + plat::fromUtf8(name) + L"' of the screen '" + plat::fromUtf8(screen.screen.getName()) + L"'";
  // The values are read before the control is placed, so a missing or unreadable one throws while
  // the collection is still unchanged.
  const std::wstring controlName = textOf(element, "ControlName");
  const std::int32_t top = longOf(element, "Top");
  const std::int32_t width = longOf(element, "Width");
  const std::int32_t height = longOf(element, "Height");
  const std::int32_t topOffset = has(element, "TopOffset") ? longOf(element, "TopOffset") : 0;

  PlacedControlImpl& control = into.place(name);
  zelk::Attributes& attributes = control.getAttributes();
  attributes.add("ControlName", controlName);
  // An array of one element, unlike the four of "PositionAndSize"; it holds 0 when the element
  // gives no TopOffset.
  attributes.add("PositionAndSizeTopOffset", zelk::LongArray{topOffset});
  attributes.add("PositionAndSize", zelk::LongArray{left, top, width, height});
  // The presence of the element counts here and for Overlay; its text is not read.
  if (has(element, "UseEllipticRegion")) attributes.add("UseEllipticRegion", std::int32_t{1});
  if (has(element, "Overlay")) attributes.add("Overlay", std::int32_t{1});
  // A control with an absolute strip name gets the index "1" without a lookup. A control per strip
  // is looked up with left 0 instead of its real left, so its copies on all strips share one
  // index: with width 100 the copy on strip 3 may stand at 200 but is still looked up at 0.
  const std::wstring index = has(element, "AbsoluteStripName")
                                 ? std::wstring(L"1")
                                 : elementIndexOf(screen.positions, perStrip ? 0 : left, top, width, height);
  if (!index.empty()) attributes.add("TactronixElementIndex", index);
  if (has(element, "Variables")) {
    zelk::StringArray values;
    forEach(element, "Variables/Value", [&](const xml::Node& value) { values.push_back(value.getValueAsString()); });
    attributes.add("Variables", values);
  }
  if (has(element, "Buttons")) readButtons(element, control);
  return control;
}

// Called for per-bay controls, in or outside a group; the per-strip readers do not add this
// attribute.
void addAbsoluteStripName(const xml::Node& element, zelk::Attributes& attributes) {
  if (has(element, "AbsoluteStripName")) attributes.add("Absolute Strip Name", textOf(element, "AbsoluteStripName"));
}

void addStripPlacement(zelk::Attributes& attributes, std::int32_t strip, const std::wstring& stripType) {
  // The strip number is stored as text, "3" for the third strip, and counts from 1. "Current Strip
  // Index" exists from the start but is empty.
  attributes.add("Strip Index", std::to_wstring(strip));
  attributes.add("Current Strip Index", std::wstring());
  attributes.add("Valid Strip Type", stripType);
}

ConditionalControlGroupImpl& createGroup(const xml::Node& element, const ScreenContext& screen) {
  ConditionalControlGroupsImpl& groups = screen.screen.conditionalControlGroups();
  // The number comes from the count before the add, so it runs on through the whole screen. With
  // two groups per bay and one per strip, the bay's are 1 and 2, that of strip 1 is 3 and that of
  // strip 2 is 4.
  ConditionalControlGroupImpl& group = groups.add("Conditional Controls " + std::to_string(groups.getCount() + 1));
  zelk::StringArray conditions;
  forEach(element, "ConditionAttributes/ConditionAttribute",
          [&](const xml::Node& condition) { conditions.push_back(condition.getValueAsString()); });
  // Added even when the element lists no condition, so the attribute exists on every group;
  // addConditionValues does the same for the values.
  group.getAttributes().add("ConditionAttributes", conditions);
  return group;
}

void addConditionValues(const xml::Node& element, zelk::Attributes& attributes) {
  zelk::StringArray values;
  forEach(element, "ConditionValues/ConditionValue",
          [&](const xml::Node& value) { values.push_back(value.getValueAsString()); });
  attributes.add("ConditionValues", values);
}

// The group is created before its controls are read, because createControl places them straight
// into the group's collection.
void readBayGroups(const xml::Node& perBay, const ScreenContext& screen) {
  forEach(perBay, "ConditionalControlGroup", [&](const xml::Node& groupElement) {
    ConditionalControlGroupImpl& group = createGroup(groupElement, screen);
    forEach(groupElement, "ConditionalControl", [&](const xml::Node& element) {
      const std::string name = child(element, "Name")->getValueAsStringNarrow();
      screen.place.element = L"ConditionalControl '" + plat::fromUtf8(name) + L"'";
      const std::int32_t left = longOf(element, "Left");
      zelk::Attributes& attributes =
          createControl(group.controls(), element, name, left, screen, false).getAttributes();
      if (screen.kind == ScreenKind::channelBased) attributes.add("Current Strip Index", std::wstring());
      if (screen.kind == ScreenKind::ignoreSelectedStrip) attributes.add("Ignore Selected Strip", std::int32_t{1});
      addAbsoluteStripName(element, attributes);
      // Every grouped control gets the strip type, whatever the kind of screen, while readPerBay
      // gives it to the controls of channel-based screens alone.
      attributes.add("Valid Strip Type", screen.stripType);
      addConditionValues(element, attributes);
    });
  });
}

// Runs once per strip, so one group element yields a separate group on each strip, with controls
// named and shifted for that strip.
void readStripGroups(const xml::Node& perStrip, const ScreenContext& screen, std::int32_t strip, std::int32_t x) {
  forEach(perStrip, "ConditionalControlGroup", [&](const xml::Node& groupElement) {
    ConditionalControlGroupImpl& group = createGroup(groupElement, screen);
    forEach(groupElement, "ConditionalControl", [&](const xml::Node& element) {
      const std::string name = child(element, "Name")->getValueAsStringNarrow() + " " + std::to_string(strip);
      // Left is optional here and relative to the strip's own left edge x; in per-bay controls it
      // is required and absolute.
      const std::int32_t left = x + (has(element, "Left") ? longOf(element, "Left") : 0);
      zelk::Attributes& attributes = createControl(group.controls(), element, name, left, screen, true).getAttributes();
      addStripPlacement(attributes, strip, screen.stripType);
      addConditionValues(element, attributes);
    });
  });
}

void readPerBay(const xml::Node& perBay, const ScreenContext& screen) {
  forEach(perBay, "Control", [&](const xml::Node& element) {
    const std::string name = child(element, "Name")->getValueAsStringNarrow();
    // Covers the read of Left, which happens before createControl sets its fuller description.
    screen.place.element = L"Control '" + plat::fromUtf8(name) + L"'";
    const std::int32_t left = longOf(element, "Left");
    zelk::Attributes& attributes =
        createControl(screen.screen.controls(), element, name, left, screen, false).getAttributes();
    // A plain screen adds neither set of attributes, so its controls carry no strip information
    // apart from an absolute strip name.
    if (screen.kind == ScreenKind::channelBased) {
      attributes.add("Current Strip Index", std::wstring());
      attributes.add("Valid Strip Type", screen.stripType);
    } else if (screen.kind == ScreenKind::ignoreSelectedStrip) {
      attributes.add("Ignore Selected Strip", std::int32_t{1});
    }
    addAbsoluteStripName(element, attributes);
  });
  // Bay groups come before those of the strips, which gives them the lowest numbers.
  readBayGroups(perBay, screen);
}

// The channel strips of the physical bay: those whose "Type" is the channel
// strip type of the bay type (a fader bay's type holds "Dazedazo", a control
// bay's "Rovudivado").
std::int32_t channelStripCount(const physicaldesk::Bay& physical, const std::string& bayType) {
  // "Dazedazo" is tested first and would win if a bay type held both words.
  const std::wstring wanted = bayType.find("Dazedazo") != std::string::npos     ? L"DazedazoChannelStrip"
                              : bayType.find("Rovudivado") != std::string::npos ? L"RovudivadoChannelStrip"
                                                                                : L"";
  std::int32_t count = 0;
  for (std::size_t i = 0; i < physical.strips().getCount(); ++i) {
    // A strip without "Type", or with one that is no string, is passed over; the type is checked
    // before the value is read as text.
    const zelk::Attribute* type = physical.strips().getAt(i).getAttributes().lookup("Type");
    if (type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == wanted) ++count;
  }
  return count;
}

// Repeats the elements once per channel strip. With the default width 100, the third pass has k 2
// and x 200: a control "Fader" with Left 10 becomes "Fader 3" at 210, with the strip index "3". No
// channel strip means no control and no group.
void readPerStrip(const xml::Node& perStrip, const ScreenContext& screen, std::int32_t strips) {
  const std::int32_t width = has(perStrip, "Width") ? longOf(perStrip, "Width") : 100;
  for (std::int32_t k = 0; k < strips; ++k) {
    const std::int32_t x = k * width;
    forEach(perStrip, "Control", [&](const xml::Node& element) {
      const std::string name = child(element, "Name")->getValueAsStringNarrow() + " " + std::to_string(k + 1);
      const std::int32_t left = x + (has(element, "Left") ? longOf(element, "Left") : 0);
      zelk::Attributes& attributes =
          createControl(screen.screen.controls(), element, name, left, screen, true).getAttributes();
      addStripPlacement(attributes, k + 1, screen.stripType);
    });
    readStripGroups(perStrip, screen, k + 1, x);
  }
}

// The comparison is exact, including case, and any other text counts as plain instead of being an
// error.
ScreenKind kindOf(const std::wstring& type) {
  if (type == L"ChannelBased") return ScreenKind::channelBased;
  if (type == L"IgnoreSelectedStrip") return ScreenKind::ignoreSelectedStrip;
  return ScreenKind::plain;
}

void readScreen(const xml::Node& element, BayImpl& bay, const physicaldesk::Bay& physical, const std::string& bayType,
                const TactronixPositions& positions, LoadPlace& place) {
  const std::string name = child(element, "Name")->getValueAsStringNarrow();
  place.element = L"Screen '" + plat::fromUtf8(name) + L"'";
  // The screen joins the bay before the rest is read, so it stays in the model, partly filled, if
  // a later element throws.
  ScreenImpl& screen = bay.screens().add(name);
  const ScreenKind kind = kindOf(textOf(element, "Type"));
  // The strip-type text is kept whole, every character as written.
  const std::wstring stripType = textOf(element, "StripType");
  zelk::StringArray validTypes;
  for (const std::wstring& piece : pieces(stripType))
    validTypes.push_back(piece);
  screen.getAttributes().add("ValidStripTypes", validTypes);
  // Every screen needs an entry for its bay type, even one without controls. An entry with an
  // empty list is enough: its controls then get no looked-up index.
  const auto list = positions.find(bayType);
  if (list == positions.end()) throw ::NotFoundExceptionImpl(bayType + " not found.");
  const ScreenContext context{screen, kind, stripType, list->second, place};
  if (has(element, "PerBayControls")) readPerBay(*child(element, "PerBayControls"), context);
  if (has(element, "PerStripControls"))
    readPerStrip(*child(element, "PerStripControls"), context, channelStripCount(physical, bayType));
  place.element = L"Attributes of the screen '" + plat::fromUtf8(name) + L"'";
  // Read last, into the same attributes that already hold "ValidStripTypes".
  addAttributeElements(element, "Attributes/Attribute", screen.getAttributes());
}

// With both parts known the result is "text (file 'f', element e)", with the element alone "text
// (element e)", and with neither the bare text.
std::wstring withPlace(const std::wstring& text, const LoadPlace& place) {
  std::wstring report = text;
  if (!place.file.empty()) report += L" (file '" + place.file + L"'";
  if (!place.element.empty())
    report += (place.file.empty() ? L" (" : L", ") + std::wstring(L"element ") + place.element;
  if (!place.file.empty() || !place.element.empty()) report += L")";
  return report;
}

// Throws when the bay has no "Bay Type"; callers set the place beforehand so that the report names
// the bay.
std::string bayTypeOf(const physicaldesk::Bay& physical) {
  return plat::toUtf8(physical.getAttributes().find("Bay Type").getValueAsString());
}

void loadAll(GraphicalUIImpl& root, const LoadSources& sources, LoadPlace& place) {
  place.element = L"the physical desk's bays";
  physicaldesk::Bays& physicalBays = sources.desk->bays();
  // The model's bay i stands for physical bay i. The later loops rely on these equal indices to
  // pair the two.
  for (std::size_t i = 0; i < physicalBays.getCount(); ++i) {
    physicaldesk::Bay& physical = physicalBays.getAt(i);
    BayImpl& bay = root.bays().add("Bay " + std::to_string(i + 1));
    for (std::size_t s = 0; s < physical.strips().getCount(); ++s)
      bay.strips().add("Strip " + std::to_string(s + 1));
    // The bay refers to the physical bay itself; the cast selects the reference's constructor for
    // a generic item.
    bay.getAttributes().add("physicaldesk::Bay", zelk::ItemReference(static_cast<const zelk::GenericItem*>(&physical)));
  }

  const std::wstring folder = graphicalUIFolder(sources.mainDirectory, sources.productName);
  // Set after the first step, so an error in the desk's bays is reported without a file.
  place.file = folder + L"\\GraphicalUI.xml";
  place.element.clear();
  std::unique_ptr<xml::Document> document = sources.xml->createDocument();
  document->load(place.file);
  std::unique_ptr<xml::Node> bays = document->findNode(L"GraphicalUI/Bays");
  // Read once for all bays, since the list depends on the bay type and every screen file uses it.
  const TactronixPositions positions = readTactronixPositions(*bays, place);
  for (std::size_t i = 0; i < root.bays().getCount(); ++i) {
    BayImpl& bay = static_cast<BayImpl&>(root.bays().getAt(i));
    const physicaldesk::Bay& physical = physicalBays.getAt(i);
    place.element = L"Bay Type of the physical bay '" + plat::fromUtf8(physical.getName()) + L"'";
    const std::string bayType = bayTypeOf(physical);
    // Every Bay element of the matching type adds its attributes, whereas for the positions the
    // first element of a type counts.
    forEach(*bays, "Bay", [&](const xml::Node& element) {
      if (child(element, "Type")->getValueAsStringNarrow() != bayType) return;
      place.element = L"Bay '" + plat::fromUtf8(bayType) + L"'";
      addAttributeElements(element, "Attributes/Attribute", bay.getAttributes());
    });
    place.element = L"GraphicalUI/Strips";
    // The element must exist even for a bay without strips. All strips of all bays receive the
    // same attributes from it.
    std::unique_ptr<xml::Node> strips = document->findNode(L"GraphicalUI/Strips");
    for (std::size_t s = 0; s < bay.strips().getCount(); ++s)
      addAttributeElements(*strips, "Attributes/Attribute", bay.strips().getAt(s).getAttributes());
  }

  // Without a listing the load still counts as successful and the bays have no screens. Otherwise
  // the order of the files in the listing decides the order of the screens.
  const auto listing = plat::fs::listDirectory(folder, L"*.xml");
  if (!listing) return;
  for (const plat::fs::DirectoryEntry& entry : *listing) {
    // The pattern matches names, so a folder whose name ends in ".xml" turns up too; it is traced
    // and skipped.
    if (entry.isFolder) {
      plat::debugOutput(L"GraphicalUI: the folder '" + entry.name + L"' in '" + folder + L"' is no screen file\n");
      continue;
    }
    place.file = folder + L"\\" + entry.name;
    place.element.clear();
    std::unique_ptr<xml::Document> screens = sources.xml->createDocument();
    screens->load(place.file);
    // Passes over XML files that hold no screens, among them GraphicalUI.xml, which the pattern
    // also finds.
    if (!screens->hasNode(L"Screens")) continue;
    std::unique_ptr<xml::Node> element = screens->findNode(L"Screens");
    for (std::size_t i = 0; i < root.bays().getCount(); ++i)
      readScreens(*element, static_cast<BayImpl&>(root.bays().getAt(i)), physicalBays.getAt(i), positions, place);
  }
}

}  // namespace

// For the product name "X" the result is system\graphicalui_X below the main directory if that
// folder exists, else system\graphicalui. The choice is for the whole folder: files are not merged
// from both.
std::wstring graphicalUIFolder(const std::wstring& mainDirectory, const std::wstring& productName) {
  const std::wstring folder = mainDirectory + L"\\system\\graphicalui";
  const std::wstring specific = folder + L"_" + productName;
  return !productName.empty() && plat::fs::isFolder(specific) ? specific : folder;
}

// Gives every listed bay type an entry, also one without positions, which lets its screens pass
// the check in readScreen.
TactronixPositions readTactronixPositions(const xml::Node& bays, LoadPlace& place) {
  TactronixPositions positions;
  forEach(bays, "Bay", [&](const xml::Node& bay) {
    place.element = L"GraphicalUI/Bays/Bay";
    const std::string type = child(bay, "Type")->getValueAsStringNarrow();
    place.element = L"TactronixControlPositions of the bay '" + plat::fromUtf8(type) + L"'";
    std::vector<TactronixPosition> list;
    forEach(bay, "TactronixControlPositions/TactronixControlPosition", [&](const xml::Node& cell) {
      list.push_back({longOf(cell, "Left"), longOf(cell, "Top"), longOf(cell, "Width"), longOf(cell, "Height"),
                      textOf(cell, "TactronixElementIndex")});
    });
    // emplace keeps an existing entry, so a second Bay element of the same type does not replace
    // the first list.
    positions.emplace(type, std::move(list));
  });
  return positions;
}

// Reads each screen whose BayType names this bay's type as a whole piece: "A|B" reaches the bays
// of type "A" and of type "B", but not one of type "AB". Case counts.
void readScreens(const xml::Node& screens, BayImpl& bay, const physicaldesk::Bay& physical,
                 const TactronixPositions& positions, LoadPlace& place) {
  place.element = L"Bay Type of the physical bay '" + plat::fromUtf8(physical.getName()) + L"'";
  const std::string bayType = bayTypeOf(physical);
  const std::wstring wideType = plat::fromUtf8(bayType);
  forEach(screens, "Screen", [&](const xml::Node& element) {
    place.element = L"BayType of a Screen";
    for (const std::wstring& piece : pieces(textOf(element, "BayType"))) {
      if (piece == wideType) readScreen(element, bay, physical, bayType, positions, place);
    }
  });
}

// Gives true for a full load. After a failure it reports once and gives false, and what was built
// up to then stays in root.
bool loadGraphicalUI(GraphicalUIImpl& root, const LoadSources& sources,
                     const std::function<void(const std::wstring&)>& report) {
  // Declared outside the try block, so the handlers still see the place where reading stopped.
  LoadPlace place;
  try {
    loadAll(root, sources, place);
    return true;
  } catch (const zelk::Exception& error) {
    report(withPlace(error.getMessage(), place));
  } catch (const std::exception&) {
    // The text is taken from the exception being handled, so the call belongs inside the handler.
    report(withPlace(zelk::currentExceptionText(), place));
  }
  return false;
}

}  // namespace graphicalui
