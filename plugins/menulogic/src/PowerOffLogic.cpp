/*
 * Reacts to two attributes with one handler: a change of the show's read-only flag is copied to
 * the bay as text, and a confirmed action is turned into an exit code for the host.
 */
#include "PowerOffLogic.h"

#include "MenuParts.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace menulogic {

PowerOffLogic::PowerOffLogic(virtualdesk::VirtualDesk& desk, status::Status& status, zelk::Plugins& host)
    : confirmedAction_(desk.bays().find(kControlBay).getAttributes().find("ConfirmedAction")),
      showIsReadOnly_(desk.bays().find(kControlBay).getAttributes().find("ShowIsReadOnly")),
      isReadOnly_(statusAttribute(status, "Show", "Current Show", "IsReadOnly")),
      host_(host) {
  // Both subscriptions follow the lookups of the initialiser list, so a missing part throws before
  // anything is registered.
  confirmedAction_.addEventSink(this);
  isReadOnly_.addEventSink(this);
}

PowerOffLogic::~PowerOffLogic() {
  confirmedAction_.removeEventSink(this);
  isReadOnly_.removeEventSink(this);
}

void PowerOffLogic::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a power-off screen change was not handled", [&] { changed(attribute); });
}

void PowerOffLogic::changed(zelk::Attribute& attribute) {
  if (&attribute == &isReadOnly_) {
    // The status holds a number, the bay a text: any value but 0 becomes "true".
    showIsReadOnly_.setValue(std::wstring(isReadOnly_.getValueAsLong() != 0 ? L"true" : L"false"));
    return;
  }
  // Only two attributes are subscribed, so this event is the confirmed action. The comparison is
  // exact, including case.
  const std::wstring& action = confirmedAction_.getValueAsString();
  if (action == L"PowerOff") {
    host_.exit(2);
  } else if (action == L"Restart") {
    host_.exit(0);
  } else if (action == L"Reinstall") {
    host_.exit(3);
  }
}

}  // namespace menulogic
