/*
 * Translates a stored number into the process's font smoothing, on each change of the value and,
 * on embedded systems, once during construction.
 */
#include "SettingsScreenLogic.h"

#include "MenuParts.h"
#include "platform/font_smoothing.h"
#include "zelk/HandlerGuard.h"

namespace menulogic {

SettingsScreenLogic::SettingsScreenLogic(status::Status& status)
    : value_(statusAttribute(status, "Gui", "FontSmoothing", "Value")) {
  // Read before subscribing, since this lookup can throw too and the destructor would then not run
  // to unsubscribe.
  const bool embedded =
      statusAttribute(status, "System Information", "OS Information", "Embedded").getValueAsLong() == 1;
  value_.addEventSink(this);
  if (embedded) apply();
}

SettingsScreenLogic::~SettingsScreenLogic() { value_.removeEventSink(this); }

void SettingsScreenLogic::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"the font smoothing was not applied", [&] { apply(); });
}

void SettingsScreenLogic::apply() {
  const std::int32_t value = value_.getValueAsLong();
  // Needs no range check: 1, -1 or 7 all end in Grey.
  plat::setFontSmoothing(value == 0   ? plat::FontSmoothing::None
                         : value == 2 ? plat::FontSmoothing::Subpixel
                                      : plat::FontSmoothing::Grey);
}

}  // namespace menulogic
