#pragma once

// A module's summary "Status" in its status item ("Local I/O", "3
// Stagebox"): 1 while it is connected and every card slot, power supply,
// voltage, fan, the GPIO slot and the core are fine, 0 when one is not, -1
// before it has been connected. Built with the module, it writes the item's
// initial values, and writes them again when it goes.
//
// Threads: main thread only.

#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace q47 {

class Q47Status final : public zelk::AttributeEventSink {
 public:
  // moduleItem: the module's attributes; coreStatus: "Status" of
  // "System Information" / "Core" (may be null). Both outlive the object.
  Q47Status(zelk::Attributes& moduleItem, zelk::Attribute* coreStatus);
  ~Q47Status();
  Q47Status(const Q47Status&) = delete;
  Q47Status& operator=(const Q47Status&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void writeInitialValues();
  void evaluate();

  zelk::Attributes& item_;
  zelk::Attribute* coreStatus_;
  std::vector<zelk::Attribute*> watched_;
};

}  // namespace q47
