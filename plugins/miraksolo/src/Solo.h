#pragma once

// The solo objects: one per soloable thing (input channel, VCA, output bus,
// dynamics side-chain, dynamic-EQ band). A solo object watches the mixer
// parameters of its channel or effect, turns key presses into requests,
// writes the solo state to the mixer and reports every change of its audio
// state to the solo system. The kinds override what they do; the base does
// nothing (and answers 0) for the rest. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SoloSystemInterface.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace miraksolo {

class Solo : public zelk::AttributeEventSink {
 public:
  // order: the place in mixer order; the solo system's sets are kept in it.
  Solo(SoloSystemInterface& system, std::size_t order) : system_(system), order_(order) {}
  virtual ~Solo();
  Solo(const Solo&) = delete;
  Solo& operator=(const Solo&) = delete;

  // Traces what escapes and returns; a notification deeper than the nesting
  // bound is ignored.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;

  virtual void audioValueChanged(std::int32_t, std::int32_t) {}
  virtual void request(std::int32_t) {}
  // The solo state last taken over: 0 off, else on.
  virtual std::int32_t mode() const { return 0; }
  virtual void selectAfterFader() {}
  virtual void selectPreFader() {}
  // Switches the solo's audio off.
  virtual void cancel() {}
  // Forgets the state without touching the audio.
  virtual void drop() {}
  virtual bool isOutputSolo() const { return false; }
  // Cancels and remembers to come back on restore.
  virtual void cancelAutomatically() {}
  // Writes the key's state back to the audio.
  virtual void restore() {}
  virtual bool isGrouped() { return false; }
  virtual std::int32_t soloMode() { return 0; }
  // The mixer channel; null for a dynamic-EQ solo.
  virtual mixer::Channel* channel() { return nullptr; }
  // The channel's or effect's name.
  virtual const std::string& name() const = 0;

  std::size_t order() const { return order_; }
  bool isMarked() const { return marked_; }
  void setMarked(bool marked) { marked_ = marked; }

 protected:
  virtual void changed(zelk::Attribute& attribute, std::int32_t context) = 0;
  // Subscribes; the destructor unsubscribes.
  void listen(zelk::Attribute& attribute);

  SoloSystemInterface& system_;

 private:
  std::size_t order_;
  bool marked_ = false;
  std::vector<zelk::Attribute*> listened_;
};

// Orders solos by their place in mixer order.
struct MixerOrder {
  bool operator()(const Solo* a, const Solo* b) const { return a->order() < b->order(); }
};

class ChannelSolo : public Solo {
 public:
  ChannelSolo(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel)
      : Solo(system, order), channel_(channel) {}
  mixer::Channel* channel() override { return &channel_; }
  const std::string& name() const override { return channel_.getName(); }

 protected:
  // Gives the named "Solo" parameter of the channel's link partners and
  // ganged channels the value of source.
  void copyToGroup(const zelk::Attribute& source, const char* parameter);

  mixer::Channel& channel_;
};

// The "Solo" function's attributes a solo with a key binds.
struct SoloParameters {
  zelk::Attribute* onOff = nullptr;     // "On/Off" "AudioValue"
  zelk::Attribute* position = nullptr;  // "Position" "AudioValue"
  zelk::Attribute* control = nullptr;   // "On/Off" "Control"
  zelk::Attribute* sipOnOff = nullptr;  // "SIP On/Off" "AudioValue" (inputs and VCAs)
  // The channel's, or all null when one of the first three is missing.
  static SoloParameters of(mixer::Channel& channel);
  bool complete() const { return onOff != nullptr && position != nullptr && control != nullptr; }
};

// A solo with a key ("Control") and an LED (the strip's "Solo" "Value").
class SoloControl : public ChannelSolo {
 public:
  SoloControl(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
              const SoloParameters& parameters);

  std::int32_t mode() const override { return mode_; }
  void selectAfterFader() override { position_.setValue(std::int32_t{0}); }
  void selectPreFader() override { position_.setValue(std::int32_t{1}); }

 protected:
  void changed(zelk::Attribute& attribute, std::int32_t context) override;
  // A change of another listened attribute of the kind.
  virtual void otherChanged(zelk::Attribute&, std::int32_t) {}
  void showMode() { led_.setValue(mode_); }
  std::int32_t toggled() const { return mode_ == 0 ? 1 : 0; }

  zelk::Attribute& led_;
  zelk::Attribute& onOff_;
  zelk::Attribute& position_;
  zelk::Attribute& control_;
  std::int32_t mode_ = 0;

 private:
  void keyChanged(std::int32_t value, std::int32_t context);
  bool ignoresKeyOfLinkedChannel(std::int32_t context);
  void press();
  void release();
};

}  // namespace miraksolo
