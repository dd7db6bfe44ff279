#pragma once

// The plug-in "WirelessMic": a model of wireless-microphone receivers. The
// root "WirelessMic" holds the dynamic collection "RFDevices"; each device
// holds the dynamic collection "RFChannels"; each channel carries the live
// values of one microphone as attributes. The plug-in never fills the tree
// itself: a client that holds the root (wirelessmic::findWirelessMic(host)) creates
// devices and channels and pushes values with RFChannel::update.
//
// Every attribute has change policy 1 (an equal value tells nobody); both
// collections keep insertion order and compare names case-sensitively. The
// tree belongs to the main thread; other threads use the asynchronous setters.
// Narrow texts are widened byte by byte as signed chars (0x80 gives 0xFF80).

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace wirelessmic {

class ZELK_EXPORT WirelessMicReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  WirelessMicReference() = default;
};

class ZELK_EXPORT RFDeviceReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  RFDeviceReference() = default;
};

class ZELK_EXPORT RFChannelReference : public zelk::ItemReference {
 public:
  using zelk::ItemReference::ItemReference;
  RFChannelReference() = default;
};

// What a client hands to RFChannel::update. The fields update reads keep
// this order and these types; the others are free for the client.
struct RFChannelValues {
  std::wstring label;
  std::wstring deviceText;  // not read by update
  std::wstring groupName;
  std::wstring vendor;
  std::wstring activeWarning;
  std::int32_t rfMute = 0;
  std::int32_t frequency = 0;  // thousandths of the shown unit
  std::int32_t rfLevel1 = 0;
  std::int32_t rfLevel2 = 0;
  std::int32_t rfDiversity1 = 0;
  std::int32_t rfDiversity2 = 0;
  std::int32_t rfLinkQuality = 0;
  std::int32_t spare = 0;  // not read by update
  double gain = 0.0;
  std::int32_t clip = 0;
  std::int32_t audioOutputMetering = 0;
  std::int32_t mute = 0;
  std::int32_t batteryLevel = 0;
  double batteryMinutesLeft = 0.0;
};

class ZELK_EXPORT RFChannel : public zelk::DynamicItemInterface<RFChannelReference> {
 public:
  virtual const std::string& id() const = 0;
  // The index given to createRFChannel; 0 for a channel made by name alone.
  virtual std::int32_t index() const = 0;
  virtual const std::string& patchName() const = 0;
  // Stores the text, then sets "PatchName"; zelk::NotFoundException
  // "find() 'PatchName' not found" on a bare channel (the text is kept).
  virtual void setPatchName(const std::string& name) = 0;
  // Writes the values into the attributes the channel has (missing ones are
  // skipped); "Gain" only when keepGain is false. "Gain" and "Mute" are set
  // with the context long 1, the others without context.
  virtual void update(const RFChannelValues& values, bool keepGain) = 0;
};

class ZELK_EXPORT RFChannels : public zelk::DynamicCollectionInterface<RFChannel> {
 public:
  // Appends a complete channel with its 23 attributes and returns it.
  virtual RFChannel* createRFChannel(const std::string& id, std::int32_t index, const std::string& label,
                                     const std::string& vendor) = 0;
  // Removes the first channel of that name; an unknown id does nothing.
  virtual void removeRFChannel(const std::string& id) = 0;
  virtual bool containsRFChannel(const std::string& id) const = 0;
  virtual std::int32_t rfChannelCount() const = 0;
  // The first channel whose id equals the text exactly; null when none.
  virtual const RFChannel* findRFChannel(const std::string& id) const = 0;
  virtual RFChannel* findRFChannel(const std::string& id) = 0;
};

class ZELK_EXPORT RFDevice : public zelk::DynamicItemInterface<RFDeviceReference> {
 public:
  virtual const RFChannels& rfChannels() const = 0;
  virtual RFChannels& rfChannels() = 0;
  virtual const std::string& id() const = 0;
  virtual const std::string& deviceName() const = 0;
  virtual const std::string& vendor() const = 0;
  virtual const std::string& fullName() const = 0;
  // Sets "Online" when the device has it; a bare device ignores the call.
  virtual void setOnline(std::int32_t online) = 0;
};

class ZELK_EXPORT RFDevices : public zelk::DynamicCollectionInterface<RFDevice> {
 public:
  // Appends a complete device (six attributes, no channels) and returns it.
  // An existing id is not checked: the new device follows the first.
  virtual RFDevice* createRFDevice(const std::string& id, const std::string& deviceName,
                                   const std::string& fullName, const std::string& vendor,
                                   std::int32_t channelCount) = 0;
  // Removes the first device of that name; an unknown id does nothing.
  virtual void removeRFDevice(const std::string& id) = 0;
  virtual bool containsRFDevice(const std::string& id) const = 0;
  // The first device whose id equals the text exactly; null when none.
  virtual const RFDevice* findRFDevice(const std::string& id) const = 0;
  virtual RFDevice* findRFDevice(const std::string& id) = 0;
};

class ZELK_EXPORT WirelessMic : public zelk::ItemInterface<WirelessMicReference> {
 public:
  virtual const RFDevices& rfDevices() const = 0;
  virtual RFDevices& rfDevices() = 0;
};

class ZELK_EXPORT ZelkWirelessMic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"WirelessMic";

  // The root; null before start and after stop.
  virtual WirelessMic* wirelessMic() = 0;

 protected:
  ~ZelkWirelessMic() override = default;
};

// The wireless mic of the loaded plug-in "WirelessMic"; null when it is not loaded or has no
// tree (before start, after stop).
inline WirelessMic* findWirelessMic(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkWirelessMic>(host);
  return plugin != nullptr ? plugin->wirelessMic() : nullptr;
}

}  // namespace wirelessmic
