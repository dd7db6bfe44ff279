#pragma once

// The machinery behind VCAs and mute groups. A master (a VCA's parameter, or
// a mute group's switch) writes its value into a slave attribute of every
// channel attached to it: a bit of a long mask ("VCA Mute", "Mute Group
// Mute", a solo's "AudioValue", a bus key's "External Value") or an element
// of the double array "VCA Offsets". A slave level sums the offsets of the
// VCAs its channel belongs to with the channel's own "Value" into the
// "AudioValue" the audio hears.
//
// A channel of a stereo pair (joined by "Last Attached Channel" and "Next
// Attached Channel") leaves a master together with its partners. Main thread
// only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace mixer {
class Channel;
}
namespace zelk {
class Attributes;
}

namespace maplogic {

// A slave attribute as the masters name it: function, parameter, and the
// attribute ("Update") they write. Interned, so every master of one row
// shares the key and a channel finds each attribute once.
struct SlaveKey {
  std::string function;
  std::string parameter;
  std::string update;
  std::size_t id = 0;
};

class SlaveKeys {
 public:
  const SlaveKey& intern(const std::string& function, const std::string& parameter, const std::string& update);

 private:
  std::map<std::string, std::unique_ptr<SlaveKey>> keys_;
};

// A channel as the masters see it: what they count, its attached partners,
// and its slave attributes, found on first use.
class SlaveChannel {
 public:
  explicit SlaveChannel(mixer::Channel& channel);

  mixer::Channel& channel() const { return channel_; }
  // The slave attribute of the key; null when the channel lacks it.
  zelk::Attribute* slaveAttribute(const SlaveKey& key);
  bool countsAsInput() const;
  bool countsAsOutput() const;
  // The partners reached by the item references; null when none.
  mixer::Channel* lastAttached() const;
  mixer::Channel* nextAttached() const;

 private:
  mixer::Channel& channel_;
  bool input_ = false;
  bool bus_ = false;
  const zelk::Attribute* width_ = nullptr;
  const zelk::Attribute* last_ = nullptr;
  const zelk::Attribute* next_ = nullptr;
  std::vector<zelk::Attribute*> found_;
  std::vector<bool> looked_;
};

// The SlaveChannel of every channel one owner hands to masters.
class SlaveChannels {
 public:
  SlaveChannel& of(mixer::Channel& channel);

 private:
  std::map<mixer::Channel*, std::unique_ptr<SlaveChannel>> channels_;
};

class MasterControl {
 public:
  // bit: the VCA index or mute group number from 0 (taken modulo 32).
  MasterControl(std::uint32_t bit, const SlaveKey& key, bool inverted);
  virtual ~MasterControl() = default;
  MasterControl(const MasterControl&) = delete;
  MasterControl& operator=(const MasterControl&) = delete;

  // Enters the channel with its slave attribute; nothing when it is entered
  // already or lacks the attribute.
  void attach(SlaveChannel& channel);
  // Removes the channel's whole attached group; nothing when the channel is
  // not entered.
  void detach(mixer::Channel& channel);
  void applyToAll(const zelk::Attribute& master);
  void applyToOne(mixer::Channel& channel, const zelk::Attribute& master);
  // Takes back what the master wrote into the channel and its entered
  // partners.
  void release(mixer::Channel& channel);

  bool holds(const mixer::Channel& channel) const { return slaves_.contains(const_cast<mixer::Channel*>(&channel)); }
  std::size_t size() const { return slaves_.size(); }
  // The entered channels, in no promised order.
  std::vector<SlaveChannel*> slaves() const;
  std::uint32_t bit() const { return bit_; }
  const SlaveKey& key() const { return key_; }
  // The mask a bit master leaves in a slave value a for the master value v.
  std::int32_t maskFor(std::int32_t a, std::int32_t v) const;

 protected:
  struct Slave {
    SlaveChannel* channel;
    zelk::Attribute* attribute;
  };
  virtual void write(Slave& slave, const zelk::Attribute& master);
  virtual void clear(Slave& slave);

 private:
  std::vector<mixer::Channel*> attachedGroup(mixer::Channel& channel) const;

  std::uint32_t bit_;
  const SlaveKey& key_;
  bool inverted_;
  std::map<mixer::Channel*, Slave> slaves_;
};

// A VCA parameter as a bit master: follows its own attribute.
class VCAMasterControl : public MasterControl, public zelk::AttributeEventSink {
 public:
  VCAMasterControl(zelk::Attribute& master, std::uint32_t bit, const SlaveKey& key, bool inverted);
  ~VCAMasterControl() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  const zelk::Attribute& master() const { return master_; }

 private:
  zelk::Attribute& master_;
};

// A VCA level (fader or bus send) as a master: writes its dB value into the
// element of its bit of the slaves' "VCA Offsets"; a release leaves the
// element, which the slave no longer counts.
class VCAMasterLevel final : public VCAMasterControl {
 public:
  using VCAMasterControl::VCAMasterControl;

 protected:
  void write(Slave& slave, const zelk::Attribute& master) override;
  void clear(Slave&) override {}
};

class VCASlaveControl {
 public:
  virtual ~VCASlaveControl() = default;
  // The channel's "VCA Assign" is now mask.
  virtual void update(std::uint32_t mask) = 0;
};

// A channel parameter under VCA levels: "AudioValue" := clamp(sum of the
// member VCAs' offsets + "Value") to -90..10 dB; one member VCA at exactly
// -90 dB gives -90 dB. Adds "VCA Offsets" (one 0.0 per VCA).
class VCASlaveLevel : public VCASlaveControl, public zelk::AttributeEventSink {
 public:
  static constexpr double kFloor = -90.0;
  static constexpr double kCeiling = 10.0;

  // Throws zelk::NotFoundException without "Value" or "AudioValue".
  VCASlaveLevel(zelk::Attributes& parameter, std::size_t vcaCount);
  ~VCASlaveLevel() override;
  VCASlaveLevel(const VCASlaveLevel&) = delete;
  VCASlaveLevel& operator=(const VCASlaveLevel&) = delete;

  void update(std::uint32_t mask) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  virtual double compute() const;
  void recompute();

 private:
  zelk::Attribute& value_;
  zelk::Attribute& audioValue_;
  zelk::Attribute& offsets_;
  std::size_t vcaCount_;
  std::uint32_t members_ = 0;
};

// The fader's slave: adds "External Offset" (0.0) after the clamp and clamps
// again.
class VCASlaveFader final : public VCASlaveLevel {
 public:
  VCASlaveFader(zelk::Attributes& parameter, std::size_t vcaCount);
  ~VCASlaveFader() override;

  double compute() const override;

 private:
  zelk::Attribute& externalOffset_;
};

// A VCA's own bus key: "AudioValue" and "Led State" follow "Value",
// "External Value" is its opposite (what the members' bus keys take).
class VCABusOnOffLink final : public zelk::AttributeEventSink {
 public:
  explicit VCABusOnOffLink(zelk::Attributes& parameter);
  ~VCABusOnOffLink();
  VCABusOnOffLink(const VCABusOnOffLink&) = delete;
  VCABusOnOffLink& operator=(const VCABusOnOffLink&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void update();

  zelk::Attribute& value_;
  zelk::Attribute& audioValue_;
  zelk::Attribute& ledState_;
  zelk::Attribute& externalValue_;
};

}  // namespace maplogic
