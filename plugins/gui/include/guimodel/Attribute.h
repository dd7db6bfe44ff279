#pragma once

// A bound property of a touch-screen control: watches one attribute, tells
// the control model when the control has a change to send, and sends the
// attribute's value, converted, at the control's flush.

#include <cstdint>
#include <memory>

#include "graphicalui/GraphicalUI.h"
#include "guimessage/Messages.h"
#include "guimodel/Conversion.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"

namespace guimodel {

class Attribute;

// The control model that owns bindings: told of a binding with a change not
// yet sent.
class AttributeEventSink {
 public:
  virtual void attributeChanged(Attribute& binding) = 0;

 protected:
  ~AttributeEventSink() = default;
};

class Attribute final : public zelk::AttributeEventSink {
 public:
  Attribute(AttributeEventSink& owner, std::int16_t id, zelk::Attribute& attribute, const Conversion& conversion,
            zelk::Attribute* parameter);
  ~Attribute();
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  std::int16_t id() const;
  zelk::Attribute& attribute() const;

  // Sends the bound attribute's current value: long and double values as
  // pairs into the bulks, others as messages of their own, now.
  void send(plat::Hwnd window, const graphicalui::ControlReference& control,
            guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>& longs,
            guimessage::BulkUpdateTypeAttributeMessage<double>& doubles);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Sends one of the control type's own attributes, by name, to the control's
// entry; nothing without a window or for item references.
void sendControlAttribute(plat::Hwnd window, const graphicalui::ControlReference& control,
                          const zelk::Attribute& attribute);

}  // namespace guimodel
