/*
 * Builds the tree of wireless receivers and turns a client's plain values into attribute values. A
 * create call makes the item, fills in its attributes and only then hands it to the collection, so
 * it joins the tree complete. Later updates write only attributes that are present, which lets
 * bare items pass through without an exception. Removal goes by the item's name and the find
 * functions by its stored id; the create functions give both the same text.
 */
#include "WirelessMicTree.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/text.h"
#include "zelk/Attribute.h"

namespace wirelessmic {

namespace {

// Bytes are widened one by one, not decoded: a two-byte UTF-8 letter becomes two wide characters.
std::wstring wide(const std::string& text) { return plat::widenSignedBytes(text); }

// The set of one update step: skipped when the channel has no such attribute.
template <class T>
void setIfPresent(zelk::Attributes& attributes, const char* name, const T& value) {
  // find throws on a missing name, so the check must come first.
  if (attributes.contains(name)) {
    attributes.find(name).setValue(value);
  }
}

template <class T>
void setWithContextIfPresent(zelk::Attributes& attributes, const char* name, const T& value) {
  if (attributes.contains(name)) {
    // The long 1 is the context that goes along with the new value; it is not stored as the value.
    attributes.find(name).setValue(value, zelk::Attribute::Value(std::int32_t{1}));
  }
}

// A time the device shows as none: 0, 65535, or a negative value.
bool noBatteryTime(double minutes) { return minutes == 0.0 || minutes == 65535.0 || !(minutes > 0.0); }

}  // namespace

std::wstring batteryLeftText(double minutes) {
  // Not-a-number counts as no time too, since it fails the test for being above 0. A fraction such
  // as 0.5 passes and is shown as 0:00.
  if (noBatteryTime(minutes)) {
    return {};
  }
  if (minutes == 65534.0) {
    return L"Calc";
  }
  // The cap keeps huge or infinite input within long long, where the conversion would otherwise be
  // undefined. At the cap the text is 16666666666666:40, well within the buffer; 125.9 minutes
  // give 2:05.
  const auto whole = static_cast<long long>(std::trunc(std::fmin(minutes, 1e15)));
  wchar_t text[48];
  std::swprintf(text, 48, L"%lld:%02lld", whole / 60, whole % 60);
  return text;
}

// 65534, shown as "Calc", counts as valid and gives 2. The 1 a new channel starts with is never
// returned here, so it lasts only until the first update.
std::int32_t batteryValidValue(double minutes) { return noBatteryTime(minutes) ? -1 : 2; }

std::wstring frequencyText(std::int32_t thousandths) {
  // Widened before the sign is turned, because the lowest 32-bit value has no positive counterpart
  // in 32 bits.
  const long long value = thousandths;
  const long long magnitude = value < 0 ? -value : value;
  wchar_t text[32];
  // The sign is printed apart, since the whole part of -500 is 0 and would lose it: -500 gives
  // "-0.500" and 606125 gives "606.125".
  std::swprintf(text, 32, L"%ls%lld.%03lld", value < 0 ? L"-" : L"", magnitude / 1000, magnitude % 1000);
  return text;
}

// ---- channel

void RFChannelImpl::initialiseRFChannel(const std::string& id, std::int32_t index, const std::string& label,
                                        const std::string& vendor) {
  // These members keep the texts given at creation; update writes the attributes alone and leaves
  // them as they are.
  index_ = index;
  id_ = id;
  label_ = label;
  vendor_ = vendor;
  zelk::Attributes& a = getAttributes();
  // The type of each start value must match what update sets later, hence the explicit
  // std::int32_t, the double for "Gain" and the wide strings. "Id", "Index", "Locate", "PatchName"
  // and "TX off" are the five that update does not write.
  a.add("Id", wide(id));
  a.add("Index", index);
  a.add("Label", wide(label));
  a.add("Vendor", wide(vendor));
  a.add("Locate", std::int32_t{0});
  a.add("GroupName", std::wstring(L"-"));
  a.add("PatchName", std::wstring());
  a.add("Mute", std::int32_t{0});
  a.add("Gain", 0.0);
  a.add("Audio Output Metering", std::int32_t{0});
  a.add("RF Mute", std::int32_t{0});
  a.add("RF Level 1", std::int32_t{-100});
  a.add("RF Level 2", std::int32_t{-100});
  a.add("RF Diversity 1", std::int32_t{0});
  a.add("RF Diversity 2", std::int32_t{0});
  a.add("RF Link Quality", std::int32_t{0});
  a.add("RF Frequency", std::wstring());
  a.add("Active Warning", std::wstring());
  a.add("TX off", std::int32_t{0});
  a.add("Battery Level", std::int32_t{1});
  a.add("Battery left", std::wstring());
  a.add("Battery valid", std::int32_t{1});
  a.add("Clip", std::int32_t{0});
}

void RFChannelImpl::setPatchName(const std::string& name) {
  patchName_ = name;
  getAttributes().find("PatchName").setValue(wide(name));
}

// The attributes are set one after another, so a listener told of an early one, such as "Vendor",
// can still read the old value of a later one, such as "Mute".
void RFChannelImpl::update(const RFChannelValues& v, bool keepGain) {
  zelk::Attributes& a = getAttributes();
  setIfPresent(a, "Vendor", v.vendor);
  setIfPresent(a, "Label", v.label);
  setIfPresent(a, "GroupName", v.groupName);
  if (!keepGain) {
    setWithContextIfPresent(a, "Gain", v.gain);
  }
  setIfPresent(a, "Audio Output Metering", v.audioOutputMetering);
  setIfPresent(a, "RF Level 1", v.rfLevel1);
  setIfPresent(a, "RF Level 2", v.rfLevel2);
  setIfPresent(a, "RF Diversity 1", v.rfDiversity1);
  setIfPresent(a, "RF Diversity 2", v.rfDiversity2);
  setIfPresent(a, "RF Link Quality", v.rfLinkQuality);
  setIfPresent(a, "RF Frequency", frequencyText(v.frequency));
  setIfPresent(a, "Active Warning", v.activeWarning);
  setWithContextIfPresent(a, "Mute", v.mute);
  setIfPresent(a, "Clip", v.clip);
  setIfPresent(a, "RF Mute", v.rfMute);
  // Both battery attributes come from the same minutes: 90 gives "1:30" and 2, 65535 gives an
  // empty text and -1. "Battery valid" is written only when "Battery left" exists.
  if (a.contains("Battery left")) {
    a.find("Battery left").setValue(batteryLeftText(v.batteryMinutesLeft));
    setIfPresent(a, "Battery valid", batteryValidValue(v.batteryMinutesLeft));
  }
  setIfPresent(a, "Battery Level", v.batteryLevel);
}

// ---- channels

const std::string& RFChannelsImpl::name() const {
  static const std::string name = "RFChannels";
  return name;
}

RFChannel* RFChannelsImpl::createRFChannel(const std::string& id, std::int32_t index, const std::string& label,
                                           const std::string& vendor) {
  // The smart pointer owns the channel while its attributes are added, so an exception there frees
  // it.
  auto channel = std::make_unique<RFChannelImpl>(id);
  channel->initialiseRFChannel(id, index, label, vendor);
  // Taken before release, which empties the smart pointer as it passes the channel to the
  // collection.
  RFChannel* created = channel.get();
  add(channel.release());
  return created;
}

void RFChannelsImpl::removeRFChannel(const std::string& id) {
  if (contains(id)) {
    remove(id);
  }
}

const RFChannel* RFChannelsImpl::findRFChannel(const std::string& id) const {
  const RFChannel* found = nullptr;
  forEachItem(*this, [&](const RFChannel& channel) {
    // The walk does not stop at a hit; the null test keeps the first of several channels with the
    // same id.
    if (found == nullptr && channel.id() == id) found = &channel;
  });
  return found;
}

RFChannel* RFChannelsImpl::findRFChannel(const std::string& id) {
  // The cast to const selects the other overload; without it this function would call itself.
  // Casting const away again is allowed because the collection is not const here.
  return const_cast<RFChannel*>(static_cast<const RFChannelsImpl&>(*this).findRFChannel(id));
}

// ---- device

void RFDeviceImpl::initialiseRFDevice(const std::string& id, const std::string& deviceName,
                                      const std::string& vendor, const std::string& fullName,
                                      std::int32_t channelCount) {
  id_ = id;
  deviceName_ = deviceName;
  vendor_ = vendor;
  fullName_ = fullName;
  zelk::Attributes& a = getAttributes();
  a.add("Id", wide(id));
  a.add("Name", wide(deviceName));
  // The number is the caller's and is not counted from the tree: adding or removing channels does
  // not change it.
  a.add("Channels", channelCount);
  a.add("Online", std::int32_t{1});
  a.add("Vendor", wide(vendor));
  a.add("Fullname", wide(fullName));
}

void RFDeviceImpl::setOnline(std::int32_t online) { setIfPresent(getAttributes(), "Online", online); }

// ---- devices

const std::string& RFDevicesImpl::name() const {
  static const std::string name = "RFDevices";
  return name;
}

RFDevice* RFDevicesImpl::createRFDevice(const std::string& id, const std::string& deviceName,
                                        const std::string& fullName, const std::string& vendor,
                                        std::int32_t channelCount) {
  auto device = std::make_unique<RFDeviceImpl>(id);
  // Vendor and full name swap places between the two parameter lists. Both are strings, so the
  // compiler would not notice a mix-up.
  device->initialiseRFDevice(id, deviceName, vendor, fullName, channelCount);
  RFDevice* created = device.get();
  add(device.release());
  return created;
}

void RFDevicesImpl::removeRFDevice(const std::string& id) {
  if (contains(id)) {
    remove(id);
  }
}

const RFDevice* RFDevicesImpl::findRFDevice(const std::string& id) const {
  const RFDevice* found = nullptr;
  forEachItem(*this, [&](const RFDevice& device) {
    // As for channels, the first device with the id wins and later duplicates are passed over.
    if (found == nullptr && device.id() == id) found = &device;
  });
  return found;
}

RFDevice* RFDevicesImpl::findRFDevice(const std::string& id) {
  return const_cast<RFDevice*>(static_cast<const RFDevicesImpl&>(*this).findRFDevice(id));
}

// ---- root

WirelessMicImpl::WirelessMicImpl() : GenericItemImpl("WirelessMic") { getAttributes().add("Venue", std::int32_t{0}); }

}  // namespace wirelessmic
