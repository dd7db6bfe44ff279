#pragma once

// The channel objects of the bus-assign model and the links through which a
// channel's per-bus assign parameters follow the format of each bus: which of
// them are usable for the bus's type, width and pan following, which values
// of an attached bus group follow its first bus, and how a bus's "On/Off"
// follows the aux or group on/off that matches the bus type.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"
#include "zelk/UnidirectionalAttributeLink.h"

namespace busassign {

class BusAssignModel;

// The "Value" of the status parameter "Snapshot Being Recalled", read by every
// BusOnOff; null until the model is initialised (read as 0 then).
void setRecallIndicator(zelk::Attribute* indicator);
zelk::Attribute* recallIndicator();

// Whether a bus of type own may be assigned to a bus of type target; types
// outside 0 to 5 are never assignable.
bool busToBusAllowed(std::int32_t own, std::int32_t target);

// The assign parameters of one channel towards the buses: validity by bus
// format, and the pair links of attached buses.
class AssignLink {
 public:
  explicit AssignLink(mixer::Channel& channel) : channel_(channel) {}
  virtual ~AssignLink() = default;
  AssignLink(const AssignLink&) = delete;
  AssignLink& operator=(const AssignLink&) = delete;

  virtual bool canAssignTo(std::int32_t busType) const = 0;

  // Sets the validity of the channel's parameters for bus, and links the
  // parameters of the buses attached after it to it when width is above 1.
  void linkToBus(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow);

  mixer::Channel& channel() const { return channel_; }
  // The links kept for bus; empty when there are none.
  std::size_t pairLinkCount(const mixer::Channel& bus) const;

 private:
  void rebuildPairLinks(mixer::Channel& bus, mixer::Parameters& parameters);

  mixer::Channel& channel_;
  std::map<const mixer::Channel*, std::vector<std::unique_ptr<zelk::UnidirectionalAttributeLink>>> pairs_;
};

class ChannelToBus final : public AssignLink {
 public:
  using AssignLink::AssignLink;
  bool canAssignTo(std::int32_t busType) const override { return busType != 2; }
};

class VCAChannelToBus final : public AssignLink {
 public:
  using AssignLink::AssignLink;
  bool canAssignTo(std::int32_t busType) const override { return busType != 2; }
};

class BusToBus final : public AssignLink {
 public:
  using AssignLink::AssignLink;
  // By this bus's own current type, read afresh.
  bool canAssignTo(std::int32_t busType) const override;
};

// Couples an input's "<bus> On/Off" with its "<bus> Aux On/Off" (bus types
// other than 1 and 2) or "<bus> Group On/Off" (type 1); type 2 couples
// nothing.
class BusOnOff final : public zelk::AttributeEventSink {
 public:
  BusOnOff(mixer::Channel& channel, const mixer::Channel& bus);
  ~BusOnOff();
  BusOnOff(const BusOnOff&) = delete;
  BusOnOff& operator=(const BusOnOff&) = delete;

  void setMode(std::int32_t mode);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // The channel's "Assign" parameters, found once for the three.
  BusOnOff(mixer::Parameters& assign, const std::string& bus);

  std::int32_t mode_ = 0;
  zelk::Attribute& onOff_;
  zelk::Attribute& aux_;
  zelk::Attribute& group_;
  bool passThrough_ = true;
};

class AssignableChannel {
 public:
  virtual ~AssignableChannel() = default;
  // A bus's format changed.
  virtual void busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) = 0;
  virtual mixer::Channel& channel() const = 0;
  bool isNot(const mixer::Channel& bus) const { return &bus != &channel(); }
};

class ChannelImpl final : public AssignableChannel {
 public:
  explicit ChannelImpl(mixer::Channel& channel) : link_(channel) {}
  void busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) override;
  mixer::Channel& channel() const override { return link_.channel(); }
  const AssignLink& link() const { return link_; }

 private:
  std::map<std::string, std::unique_ptr<BusOnOff>> onOffs_;
  ChannelToBus link_;
};

class VCAChannelImpl final : public AssignableChannel {
 public:
  // Switches every bus on/off of the VCA's "Assign" function on.
  explicit VCAChannelImpl(mixer::Channel& channel);
  void busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) override;
  mixer::Channel& channel() const override { return link_.channel(); }

 private:
  VCAChannelToBus link_;
};

class BusImpl final : public AssignableChannel, public zelk::AttributeEventSink {
 public:
  // Follows the bus's type, width and pan following, and publishes "Even".
  BusImpl(BusAssignModel& model, mixer::Channel& bus);
  ~BusImpl();
  void busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) override;
  mixer::Channel& channel() const override { return link_.channel(); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  BusAssignModel& model_;
  BusToBus link_;
  bool busToBus_ = false;
  zelk::Attribute* type_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  zelk::Attribute* follow_ = nullptr;
};

// The long "AudioValue" of parameter name of the bus's function "Bus".
zelk::Attribute& busParameterValue(mixer::Channel& bus, const std::string& name);

}  // namespace busassign
