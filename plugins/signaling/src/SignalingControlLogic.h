#pragma once

// The edit row of the GPIO screen: the status parameter "GPI Controls" or
// "GPO Controls" of the category "GPIO". Its long attributes "On/Off",
// "Function", "Parameter", "Polarity", "Time" and "Edge" are what the
// operator edits; a change goes to the listener (the port list that owns this
// logic), and a new "Function" resets "Parameter" to 0. "Pin" is watched and
// ignored. The string attributes "FunctionString", "ParameterString",
// "PolarityString", "EdgeString" and "PinString" show the selected row's
// texts. Main thread only.

#include <cstdint>
#include <string>

#include "zelk/Attribute.h"

namespace status {
class Status;
}

namespace signaling {

class SignalingControlLogicEventSink {
 public:
  virtual void onOffEdited(std::int32_t value) = 0;
  virtual void functionEdited(std::int32_t value) = 0;
  // The edit row's "Parameter", which the listener may limit.
  virtual void parameterEdited(zelk::Attribute& parameter) = 0;
  virtual void polarityEdited(std::int32_t value) = 0;
  virtual void timeEdited(std::int32_t value) = 0;
  virtual void edgeEdited(std::int32_t value) = 0;

 protected:
  ~SignalingControlLogicEventSink() = default;
};

class SignalingControlLogic final : public zelk::AttributeEventSink {
 public:
  // kind "GPI" or "GPO"; zelk::NotFoundException when the status lacks the
  // parameter or one of its attributes.
  SignalingControlLogic(status::Status& status, const std::string& kind, SignalingControlLogicEventSink& listener);
  ~SignalingControlLogic();
  SignalingControlLogic(const SignalingControlLogic&) = delete;
  SignalingControlLogic& operator=(const SignalingControlLogic&) = delete;

  void setOnOff(std::int32_t value) { onOff_->setValue(value); }
  void setFunction(std::int32_t value) { function_->setValue(value); }
  void setParameter(std::int32_t value) { parameter_->setValue(value); }
  void setPolarity(std::int32_t value) { polarity_->setValue(value); }
  void setTime(std::int32_t value) { time_->setValue(value); }
  void setEdge(std::int32_t value) { edge_->setValue(value); }
  void setPin(std::int32_t value) { pin_->setValue(value); }
  void setFunctionString(const std::string& text);
  void setParameterString(const std::string& text);
  void setPolarityString(const std::string& text);
  void setEdgeString(const std::string& text);
  void setPinString(const std::string& text);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void handle(zelk::Attribute& attribute);

  SignalingControlLogicEventSink& listener_;
  zelk::Attribute* onOff_;
  zelk::Attribute* function_;
  zelk::Attribute* parameter_;
  zelk::Attribute* polarity_;
  zelk::Attribute* time_;
  zelk::Attribute* edge_;
  zelk::Attribute* pin_;
  zelk::Attribute* functionString_;
  zelk::Attribute* parameterString_;
  zelk::Attribute* polarityString_;
  zelk::Attribute* edgeString_;
  zelk::Attribute* pinString_;
};

}  // namespace signaling
