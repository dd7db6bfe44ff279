#pragma once

// The signaling companion of one port of the GPIO tree. It watches the
// port's controls "On/Off", "Function", "Parameter", "Polarity", "Time",
// "Edge" (their long "AudioValue") and its "Contact", keeps the target the
// function and parameter name, and tells its owner which column of the
// screen's lists to publish again. A GPI drives the target from the contact's
// edges; a GPO drives the contact from the target, with a pulse of "Time"
// milliseconds when that is not 0 (through the standard event
// "SignalingTimeoutEvent", originator this port). Main thread only.

#include <cstdint>
#include <vector>

#include "events/EventSinks.h"
#include "events/StandardEvent.h"
#include "zelk/Attribute.h"

namespace gpio {
class GPIOPort;
}

namespace signaling {

class SignalingDefinition;

// The owner of the ports (a port list): each operation publishes one column.
class SignalingPortEventSink {
 public:
  virtual void publishOnOff() = 0;
  virtual void publishFunctions() = 0;
  virtual void publishParameters() = 0;
  virtual void publishPolarities() = 0;
  virtual void publishTimes() = 0;
  virtual void publishEdges() = 0;
  virtual void publishContacts() = 0;

 protected:
  ~SignalingPortEventSink() = default;
};

class SignalingPort : public zelk::AttributeEventSink, public events::EventSink {
 public:
  // Takes the six controls and "Contact" of the port (zelk::NotFoundException
  // for a port that lacks one) and subscribes to them and to the event. A
  // port whose "Function" is set already resolves its target now.
  SignalingPort(events::StandardEvent& timeout, const SignalingDefinition& definition, gpio::GPIOPort& port);
  virtual ~SignalingPort();
  SignalingPort(const SignalingPort&) = delete;
  SignalingPort& operator=(const SignalingPort&) = delete;

  // Resolves the target of the function and parameter the controls hold.
  void resolveTarget();
  void setOwner(SignalingPortEventSink* owner) { owner_ = owner; }

  std::int32_t onOff() const { return onOff_->getValueAsLong(); }
  std::int32_t function() const { return function_->getValueAsLong(); }
  std::int32_t parameter() const { return parameter_->getValueAsLong(); }
  std::int32_t polarity() const { return polarity_->getValueAsLong(); }
  std::int32_t time() const { return time_->getValueAsLong(); }
  std::int32_t edge() const { return edge_->getValueAsLong(); }
  std::int32_t contact() const { return contact_->getValueAsLong(); }
  zelk::Attribute& onOffControl() { return *onOff_; }
  zelk::Attribute& functionControl() { return *function_; }
  zelk::Attribute& parameterControl() { return *parameter_; }
  zelk::Attribute& polarityControl() { return *polarity_; }
  zelk::Attribute& timeControl() { return *time_; }
  zelk::Attribute& edgeControl() { return *edge_; }
  zelk::Attribute* target() const { return target_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void onEvent(events::EventSink* originator) override;

 protected:
  bool enabled() const { return target_ != nullptr && onOff() == 1; }
  virtual void contactChanged() = 0;
  virtual void targetChanged() = 0;
  virtual void timeoutExpired() = 0;
  // Called with the new target (or null) whenever the function or the
  // parameter changes; resolving at creation passes atCreation.
  virtual void setTarget(zelk::Attribute* target, bool atCreation) = 0;
  void handle(zelk::Attribute& attribute);

  const SignalingDefinition& definition_;
  zelk::Attribute* target_ = nullptr;
  events::StandardEvent& timeout_;
  zelk::Attribute* onOff_;
  zelk::Attribute* function_;
  zelk::Attribute* parameter_;
  zelk::Attribute* polarity_;
  zelk::Attribute* time_;
  zelk::Attribute* edge_;
  zelk::Attribute* contact_;
  SignalingPortEventSink* owner_ = nullptr;
  // The delayed fires still to come, oldest first: cancelled when the port
  // goes, so a later port at the same address never takes them.
  std::vector<events::DelayedFireHandle> pending_;
};

// An input: its contact's edges switch the target.
class GPI final : public SignalingPort {
 public:
  using SignalingPort::SignalingPort;

 protected:
  void contactChanged() override;
  void targetChanged() override {}
  void timeoutExpired() override {}
  void setTarget(zelk::Attribute* target, bool atCreation) override;
};

// An output: the target's changes between off and on set its contact.
class GPO final : public SignalingPort {
 public:
  using SignalingPort::SignalingPort;
  ~GPO() override;

 protected:
  void contactChanged() override {}
  void targetChanged() override;
  void timeoutExpired() override;
  void setTarget(zelk::Attribute* target, bool atCreation) override;

 private:
  void setContact(std::int32_t value);

  bool lastSourceState_ = false;
};

}  // namespace signaling
