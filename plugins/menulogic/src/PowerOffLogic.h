#pragma once

// The power-off screen of the control bay: the answer the confirmation
// writes into the bay's "ConfirmedAction" ends the program ("PowerOff" with
// exit code 2, "Restart" 0, "Reinstall" 3; any other text does nothing), and
// the bay's "ShowIsReadOnly" follows "IsReadOnly" of the current show.
//
// Main thread only.

#include "zelk/Attribute.h"

namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}
namespace zelk {
class Plugins;
}

namespace menulogic {

class PowerOffLogic final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the bay, its attributes or the status
  // attribute is missing; nothing is subscribed then.
  PowerOffLogic(virtualdesk::VirtualDesk& desk, status::Status& status, zelk::Plugins& host);
  ~PowerOffLogic();
  PowerOffLogic(const PowerOffLogic&) = delete;
  PowerOffLogic& operator=(const PowerOffLogic&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void changed(zelk::Attribute& attribute);

  zelk::Attribute& confirmedAction_;
  zelk::Attribute& showIsReadOnly_;
  zelk::Attribute& isReadOnly_;
  zelk::Plugins& host_;
};

}  // namespace menulogic
