/*
 * Keeps the controls of an area's visible screens bound. A TouchScreenArea resolves the names in
 * "Visible Screens" to ScreenControls objects, which hold a BoundControl per placed control. A
 * notification of the attribute rebuilds the whole area, while placing or removing a control
 * touches that control alone. Unbinding means destroying the objects, since their destructors undo
 * the writes.
 */
#include "tactronixmaplogic/TouchScreenArea.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace tactronixmaplogic {

namespace {

// Copies the names as they are now. An empty result makes BoundControl treat the control as one
// without buttons.
std::vector<TouchButton> buttonsOf(graphicalui::Control& control) {
  std::vector<TouchButton> buttons;
  graphicalui::Buttons& collection = control.buttons();
  for (std::size_t b = 0; b < collection.getCount(); ++b) {
    graphicalui::Button& button = collection.getAt(b);
    TouchButton entry{button.getName(), {}};
    graphicalui::TouchFields& fields = button.touchFields();
    for (std::size_t f = 0; f < fields.getCount(); ++f)
      entry.touchFields.push_back(fields.getAt(f).getName());
    buttons.push_back(std::move(entry));
  }
  return buttons;
}

}  // namespace

ScreenControls::ScreenControls(graphicalui::Controls& placed, const BayContext& bay, const Desks& desks)
    : placed_(placed), bay_(bay), desks_(desks) {
  std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> each(placed_.iterator());
  for (; !each->atEnd(); each->next())
    bind(*each->current());
  // Added after the loop, so a bind that throws leaves no sink behind. The cast names the same
  // base here and in the destructor, which must pass the same pointer.
  placed_.addEventSink(static_cast<zelk::DynamicCollectionEventSink<graphicalui::Control>*>(this));
}

ScreenControls::~ScreenControls() {
  placed_.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<graphicalui::Control>*>(this));
  controls_.clear();
}

void ScreenControls::bind(graphicalui::Control& control) {
  // The right side is evaluated first, so a BoundControl that throws leaves no empty entry in the
  // map.
  controls_[&control] = std::make_unique<BoundControl>(control.getAttributes(), buttonsOf(control), bay_, desks_);
}

void ScreenControls::added(graphicalui::Control* control) {
  zelk::runGuarded(L"TactronixMapLogic", L"a placed control was not bound", [&] { bind(*control); });
}

void ScreenControls::removing(graphicalui::Control* control) {
  zelk::runGuarded(L"TactronixMapLogic", L"a removed control was not unbound", [&] { controls_.erase(control); });
}

TouchScreenArea::TouchScreenArea(graphicalui::Area& area, graphicalui::Bay& bay, const BayContext& context,
                                 const Desks& desks, MissingScreens& missing)
    : visibleScreens_(area.getAttributes().find("Visible Screens")),
      bay_(bay),
      context_(context),
      desks_(desks),
      missing_(missing) {
  visibleScreens_.addEventSink(this);
  try {
    build();
  } catch (...) {
    // The destructor does not run after a throw here, so the sink is taken off by hand.
    visibleScreens_.removeEventSink(this);
    throw;
  }
}

TouchScreenArea::~TouchScreenArea() {
  visibleScreens_.removeEventSink(this);
  screens_.clear();
}

void TouchScreenArea::build() {
  // A copy, so the loop does not depend on the attribute keeping its value during binding.
  const zelk::StringArray names = visibleScreens_.getValueAsStringArray();
  for (const std::wstring& wide : names) {
    const std::string name = plat::narrowLow8(wide);
    graphicalui::Screen* screen = bay_.screens().lookup(name);
    if (screen == nullptr) {
      // insert() reports true for a new name, so each missing name is traced once per set,
      // whichever area meets it.
      if (missing_.insert(name).second) {
        plat::debugOutput(L"TactronixMapLogic: no screen '" + wide + L"' on " + plat::widenBytes(bay_.getName()) +
                          L": its controls and those of the screens after it stay unbound\n");
      }
      return;
    }
    screens_.push_back(std::make_unique<ScreenControls>(screen->controls(), context_, desks_));
  }
}

void TouchScreenArea::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"TactronixMapLogic", L"an area's controls were not rebuilt", [&] {
    // The old screens go first; destroyed after build(), they could empty elements the new ones
    // had just written.
    screens_.clear();
    build();
  });
}

}  // namespace tactronixmaplogic
