#pragma once

// The mute of one channel: the parameter "Mute" of its function "Fader",
// whose "Value" is the operator's mute and "AudioValue" the mute that reaches
// the audio. A mute link toggles it from the strip's "Mute" key, lets the
// external mute attributes it adds to that parameter (mute groups, VCA mutes,
// solo in place, outside inputs, mute all outputs: any value above 0 mutes)
// force "AudioValue" on without touching "Value", honours "Safe" (a safe
// channel ignores external mutes) and lights the strip's "Mute" LED (1: the
// channel sounds) and "External Mute" LED (1: an external mute holds it).
//
// Main thread only; a reaction never lets an error reach the setter.

#include <string>
#include <vector>

#include "Services.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
}
namespace virtualdesk {
class Strip;
}
namespace zelk {
class Attributes;
}

namespace maplogic {

class ExternalMutesEventSink {
 public:
  // Any of the external mutes changed; anyActive: one of them is above 0.
  virtual void externalMutesChanged(bool anyActive) = 0;

 protected:
  ~ExternalMutesEventSink() = default;
};

// The external mute attributes of one mute parameter, added with 0 (or
// found, when an earlier start added them) and followed.
class ExternalMutes final : public zelk::AttributeEventSink {
 public:
  ExternalMutes(zelk::Attributes& mute, const std::vector<std::string>& names, ExternalMutesEventSink& sink);
  ~ExternalMutes();
  ExternalMutes(const ExternalMutes&) = delete;
  ExternalMutes& operator=(const ExternalMutes&) = delete;

  bool anyActive() const;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  std::vector<zelk::Attribute*> mutes_;
  ExternalMutesEventSink& sink_;
};

class MuteLink : public zelk::AttributeEventSink, public ExternalMutesEventSink {
 public:
  // Throws zelk::NotFoundException for a channel without "Fader"/"Mute" or
  // its "Value", "AudioValue" or "Safe", and for a strip with a "Mute" key
  // but no "Mute" LED. strip may be null.
  MuteLink(virtualdesk::Strip* strip, mixer::Channel& channel, const std::vector<std::string>& externalMutes,
           const Services& services);
  virtual ~MuteLink();
  MuteLink(const MuteLink&) = delete;
  MuteLink& operator=(const MuteLink&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) final;
  void externalMutesChanged(bool anyActive) override;

 protected:
  virtual void updateLeds();
  void showLeds(bool muteLed, bool externalLed);
  const zelk::Attribute& audioValue() const { return audioValue_; }

 private:
  void changed(zelk::Attribute& attribute);
  void setMute(std::int32_t mute);
  void applyRecalled(std::int32_t mute);
  bool recalling() const;

  mixer::Channel& channel_;
  const Services& services_;
  zelk::Attributes& mute_;
  zelk::Attribute& value_;
  zelk::Attribute& audioValue_;
  zelk::Attribute& safe_;
  zelk::Attribute* button_ = nullptr;
  zelk::Attribute* muteLed_ = nullptr;
  zelk::Attribute* externalLed_ = nullptr;
  ExternalMutes externalMutes_;
  // Set while the link writes "Value" itself: its own write is no new
  // operator mute, and acting on it would sound the channel for a moment.
  bool writingValue_ = false;
};

class InputMuteLink final : public MuteLink {
 public:
  InputMuteLink(virtualdesk::Strip* strip, mixer::Channel& channel, const Services& services)
      : MuteLink(strip, channel, {"VCA Mute", "Mute Group Mute", "SIP Mute", "External Mute", "Mute All Outputs Mute"},
                 services) {}
};

class MasterMuteLink final : public MuteLink {
 public:
  MasterMuteLink(virtualdesk::Strip* strip, mixer::Channel& channel, const Services& services)
      : MuteLink(strip, channel, {"Mute All Outputs Mute"}, services) {}
};

// A VCA's own mute: its LEDs show its "AudioValue" only (the VCA's mute as
// its members hear it), whatever the external mutes say.
class VCAMuteLink final : public MuteLink {
 public:
  VCAMuteLink(virtualdesk::Strip* strip, mixer::Channel& channel, const Services& services)
      : MuteLink(strip, channel, {"Mute Group Mute", "Mute All Outputs Mute"}, services) {
    updateLeds();
  }

 protected:
  void updateLeds() override;
};

}  // namespace maplogic
