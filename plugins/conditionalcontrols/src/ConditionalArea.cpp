/*
 * Turns the screen names an area currently shows into live control groups. Construction registers
 * for changes of the name list and builds once; a later change runs the same build, which starts
 * from an empty list. The bay, its values and the services are held by reference, so they must
 * outlive the area.
 */
#include "ConditionalArea.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace conditionalcontrols {

ConditionalArea::ConditionalArea(graphicalui::Area& area, graphicalui::Bay& bay, const BayValues& values,
                                 AreaServices& services)
    : visibleScreens_(area.getAttributes().find("Visible Screens")), bay_(bay), values_(values), services_(services) {
  visibleScreens_.addEventSink(this);
  try {
    rebuild();
  } catch (...) {
    // The destructor does not run when the constructor throws, so the registration made above is
    // undone by hand.
    visibleScreens_.removeEventSink(this);
    throw;
  }
}

ConditionalArea::~ConditionalArea() {
  visibleScreens_.removeEventSink(this);
  groups_.clear();
}

void ConditionalArea::rebuild() {
  groups_.clear();
  const zelk::StringArray names = visibleScreens_.getValueAsStringArray();
  for (const std::wstring& wide : names) {
    const std::string name = plat::narrowLow8(wide);
    graphicalui::Screen* screen = bay_.screens().lookup(name);
    if (screen == nullptr) {
      // insert reports true just for a name new to the shared set, so a second area lacking the
      // same screen stays silent.
      if (services_.missingScreens.insert(name).second) {
        plat::debugOutput(L"ConditionalControls: no screen '" + wide + L"' on " + plat::widenBytes(bay_.getName()) +
                          L": its groups and those of the screens after it are left out\n");
      }
      return;
    }
    graphicalui::ConditionalControlGroups& groups = screen->conditionalControlGroups();
    for (std::size_t i = 0; i < groups.getCount(); ++i) {
      groups_.push_back(std::make_unique<ConditionalControlGroup>(groups.getAt(i), *screen, values_, services_.resolver,
                                                                  services_.desk));
    }
  }
}

void ConditionalArea::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(L"ConditionalControls", L"an area's conditional controls were not rebuilt", [&] { rebuild(); });
}

}  // namespace conditionalcontrols
