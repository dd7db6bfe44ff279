/*
 * Follows the bay's Undo button for as long as the object lives. A press, value 1, asks the client
 * to undo and lights the LED if the answer is true; any other value puts the LED out without
 * asking.
 */
#include "copypasteclient/Undo.h"

#include "copypasteclient/CopyConfiguration.h"

#include "zelk/HandlerGuard.h"

namespace copypasteclient {

Undo::Undo(virtualdesk::Bay& bay, UndoEvent& client)
    : client_(client),
      button_(bay.buttons().find("Undo").getAttributes().find("Value")),
      led_(bay.leds().find("Undo").getAttributes().find("Value")) {
  button_.addEventSink(this);
}

Undo::~Undo() { button_.removeEventSink(this); }

void Undo::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"the Undo key was not followed", [&] {
    if (attribute.getValueAsLong() != 1) {
      led_.setValue(0);
      return;
    }
    if (client_.undoRequested()) led_.setValue(1);
  });
}

}  // namespace copypasteclient
