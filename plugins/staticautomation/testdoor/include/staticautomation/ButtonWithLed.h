#pragma once

// One key of a virtual-desk bay watched for its owner: while it is pressed
// (value 1 or more) the bay's LED of the same name, when there is one, is
// lit, else dark; every change of the key's value, press or release, is
// reported to the owner's sink with the id the owner gave. The cue list
// control keeps five of them, the snapshot control two. Main thread only.

#include <cstdint>
#include <string>

#include "zelk/Attribute.h"

namespace virtualdesk {
class Bay;
}

namespace staticautomation {

class ButtonWithLedEventSink {
 public:
  // The key of that id changed to value.
  virtual void pressed(int id, std::int32_t value) = 0;

 protected:
  ~ButtonWithLedEventSink() = default;
};

class ButtonWithLed final : public zelk::AttributeEventSink {
 public:
  // The bay's key of that name (zelk::NotFoundException without one) and
  // its LED of the same name, which may be missing.
  ButtonWithLed(ButtonWithLedEventSink& sink, virtualdesk::Bay& bay, const std::string& name, int id);
  ~ButtonWithLed();
  ButtonWithLed(const ButtonWithLed&) = delete;
  ButtonWithLed& operator=(const ButtonWithLed&) = delete;

  int id() const { return id_; }
  bool hasLed() const { return led_ != nullptr; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  ButtonWithLedEventSink& sink_;
  zelk::Attribute& button_;
  zelk::Attribute* led_ = nullptr;
  int id_;
};

}  // namespace staticautomation
