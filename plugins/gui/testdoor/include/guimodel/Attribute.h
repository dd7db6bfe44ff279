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
#include "util/AttributeValue.h"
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
  // Subscribes to the attribute (and to the parameter, when given: the
  // second input of ParameterizedValueToStringValue) and takes the value it
  // has as the last one seen. The creator enters the new binding in its
  // owner's pending set, so its first value goes at the next flush.
  Attribute(guimodel::AttributeEventSink& owner, std::int16_t id, zelk::Attribute& attribute,
            const Conversion& conversion, zelk::Attribute* parameter);
  ~Attribute();
  Attribute(const Attribute&) = delete;
  Attribute& operator=(const Attribute&) = delete;

  std::int16_t id() const { return id_; }
  zelk::Attribute& attribute() const { return *attribute_; }
  zelk::Attribute* parameter() const { return parameter_; }
  // Watches another attribute (and parameter) from now on, its value taken
  // as the last one seen; the owner is not told (the caller marks it).
  void repoint(zelk::Attribute& attribute, zelk::Attribute* parameter);

  // Sends the bound attribute's current value: long and double values as
  // pairs into the bulks (unconverted, or as a table index or image index),
  // every other value and every text as a message of its own, now; item
  // references unconverted send nothing. Throws zelk::BadType when the
  // strip-name, key or index conversion meets an attribute of another type,
  // and what the table throws for a value it does not know.
  void send(plat::Hwnd window, const graphicalui::ControlReference& control,
            guimessage::BulkUpdateTypeAttributeMessage<std::int32_t>& longs,
            guimessage::BulkUpdateTypeAttributeMessage<double>& doubles);

  // A set of the bound attribute to the value last seen tells nobody; any
  // other change of it, and every change of the parameter, tells the owner.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  guimodel::AttributeEventSink& owner_;
  std::int16_t id_;
  zelk::Attribute* attribute_;
  zelk::Attribute* parameter_;
  std::unique_ptr<util::AttributeValue> snapshot_;  // null for an untyped attribute
  Conversion conversion_;
};

// Sends the attribute's current value alone (an UpdateTypeAttributeMessage of
// its type, long and double included); false, and nothing sent, for item
// references and untyped attributes.
bool sendAttributeValue(plat::Hwnd window, const graphicalui::ControlReference& control, std::int16_t id,
                        const zelk::Attribute& attribute);

// Sends one of the control type's own attributes, by name, to the control's
// entry; nothing without a window or for item references.
void sendControlAttribute(plat::Hwnd window, const graphicalui::ControlReference& control,
                          const zelk::Attribute& attribute);

}  // namespace guimodel
