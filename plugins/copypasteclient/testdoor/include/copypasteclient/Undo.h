#pragma once

// The Undo key of the control bay: a press asks the client to undo and
// lights the key's LED when something was undone; the key's release (any
// other value) puts the LED out. Main thread only.

#include "copypasteclient/CopyPaste.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace copypasteclient {

class Undo final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the bay lacks the button or the LED "Undo".
  Undo(virtualdesk::Bay& bay, UndoEvent& client);
  ~Undo();
  Undo(const Undo&) = delete;
  Undo& operator=(const Undo&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  UndoEvent& client_;
  zelk::Attribute& button_;
  zelk::Attribute& led_;
};

}  // namespace copypasteclient
