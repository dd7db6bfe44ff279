/*
 * Links one edit row's attributes with a listener, in both directions. The constructor finds each
 * attribute once and subscribes to the numeric ones; a change then arrives in attributeChanged,
 * and handle tells by the attribute's address which listener call to make. The setters write the
 * same attributes, and nothing here tells a value written by the program from an operator's edit.
 */
#include "SignalingControlLogic.h"

#include "platform/text.h"
#include "signaling/ZelkSignaling.h"
#include "status/Status.h"
#include "zelk/HandlerGuard.h"

namespace signaling {

SignalingControlLogic::SignalingControlLogic(status::Status& status, const std::string& kind,
                                             SignalingControlLogicEventSink& listener)
    : listener_(listener) {
  zelk::Attributes& a = status.categories().find("GPIO").parameters().find(kind + " Controls").getAttributes();
  onOff_ = &a.find("On/Off");
  function_ = &a.find("Function");
  parameter_ = &a.find("Parameter");
  polarity_ = &a.find("Polarity");
  time_ = &a.find("Time");
  edge_ = &a.find("Edge");
  pin_ = &a.find("Pin");
  functionString_ = &a.find("FunctionString");
  parameterString_ = &a.find("ParameterString");
  polarityString_ = &a.find("PolarityString");
  edgeString_ = &a.find("EdgeString");
  pinString_ = &a.find("PinString");
  // Subscribing waits until every lookup has succeeded: a find that throws ends the constructor,
  // the destructor then does not run, and no subscription may be left behind.
  for (zelk::Attribute* attribute : {onOff_, function_, parameter_, polarity_, time_, edge_, pin_}) {
    attribute->addEventSink(this);
  }
}

SignalingControlLogic::~SignalingControlLogic() {
  for (zelk::Attribute* attribute : {onOff_, function_, parameter_, polarity_, time_, edge_, pin_}) {
    attribute->removeEventSink(this);
  }
}

// The text attributes are not subscribed to, so showing a text never comes back through handle.
void SignalingControlLogic::setFunctionString(const std::string& text) {
  functionString_->setValue(plat::widenBytes(text));
}
void SignalingControlLogic::setParameterString(const std::string& text) {
  parameterString_->setValue(plat::widenBytes(text));
}
void SignalingControlLogic::setPolarityString(const std::string& text) {
  polarityString_->setValue(plat::widenBytes(text));
}
void SignalingControlLogic::setEdgeString(const std::string& text) { edgeString_->setValue(plat::widenBytes(text)); }
void SignalingControlLogic::setPinString(const std::string& text) { pinString_->setValue(plat::widenBytes(text)); }

void SignalingControlLogic::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPIO edit was not handled", [&] { handle(attribute); });
}

void SignalingControlLogic::handle(zelk::Attribute& attribute) {
  if (&attribute == onOff_) {
    listener_.onOffEdited(attribute.getValueAsLong());
  } else if (&attribute == function_) {
    listener_.functionEdited(attribute.getValueAsLong());
    // The listener gets the new function before the parameter is written, because a parameter
    // index has a meaning only within one function's parameter table.
    parameter_->setValue(std::int32_t{0});
  } else if (&attribute == parameter_) {
    listener_.parameterEdited(attribute);
  } else if (&attribute == polarity_) {
    listener_.polarityEdited(attribute.getValueAsLong());
  } else if (&attribute == time_) {
    listener_.timeEdited(attribute.getValueAsLong());
  } else if (&attribute == edge_) {
    listener_.edgeEdited(attribute.getValueAsLong());
  }
}

}  // namespace signaling
