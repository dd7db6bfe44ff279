/*
 * Declares the text helpers for frequency and battery time and the three levels of the tree: a
 * root that holds devices, which hold channels. An item keeps its data twice, as plain members
 * behind the typed getters and as named attributes that can be searched and watched. It is built
 * in two steps: the constructor gives a bare item with a name, and the initialise call then fills
 * the members and adds the attributes. An item made by name alone therefore has no attributes, and
 * the setters have to cope with that state.
 */
#pragma once

// The item classes of the "WirelessMic" tree. Main thread only.

#include <cstdint>
#include <string>

#include "wirelessmic/WirelessMic.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace wirelessmic {

// "Battery left" for a time in minutes: empty for 0, 65535 and below 0 (no
// time shown), "Calc" for 65534, else hours ':' two-digit minutes.
std::wstring batteryLeftText(double minutes);
// "Battery valid" for the same time: -1 without a time, else 2.
std::int32_t batteryValidValue(double minutes);
// The frequency in thousandths as "<f / 1000>.<three digits>".
std::wstring frequencyText(std::int32_t thousandths);

class RFChannelImpl : public GenericItemImpl<DynamicItemImpl<RFChannel, RFChannelReference, 1>, 0, 0> {
 public:
  // The id is the item's name from the start, so even a bare channel answers id(), while its index
  // stays 0 and its label and vendor stay empty.
  explicit RFChannelImpl(const std::string& name) : GenericItemImpl(name), id_(name) {}

  // Sets the members, then adds the 23 channel attributes in their order.
  virtual void initialiseRFChannel(const std::string& id, std::int32_t index, const std::string& label,
                                   const std::string& vendor);

  const std::string& id() const override { return id_; }
  std::int32_t index() const override { return index_; }
  const std::string& patchName() const override { return patchName_; }
  // Stores the member before it looks up "PatchName", so on a bare channel it throws
  // zelk::NotFoundException although patchName() already returns the new text.
  void setPatchName(const std::string& name) override;
  // Writes into the attributes, which notify their sinks on a real change of value; a bare channel
  // is left as it is, without an exception.
  void update(const RFChannelValues& values, bool keepGain) override;

 private:
  std::string id_;
  std::int32_t index_ = 0;
  std::string label_;
  std::string vendor_;
  std::string patchName_;
};

class RFChannelsImpl final : public GenericDynamicCollectionImpl<RFChannels, RFChannel, RFChannelImpl,
                                                                 DontSort<RFChannel>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
  RFChannel* createRFChannel(const std::string& id, std::int32_t index, const std::string& label,
                             const std::string& vendor) override;
  // An id that is not in the collection is ignored.
  void removeRFChannel(const std::string& id) override;
  bool containsRFChannel(const std::string& id) const override { return contains(id); }
  std::int32_t rfChannelCount() const override { return static_cast<std::int32_t>(size()); }
  const RFChannel* findRFChannel(const std::string& id) const override;
  RFChannel* findRFChannel(const std::string& id) override;
};

class RFDeviceImpl final : public GenericItemImpl<DynamicItemImpl<RFDevice, RFDeviceReference, 1>, 0, 1> {
 public:
  // Unlike a channel, a bare device has an empty id() until initialiseRFDevice sets it; its name
  // is there at once.
  explicit RFDeviceImpl(const std::string& name) : GenericItemImpl(name) {}

  // Sets the texts, then adds the six device attributes in their order.
  void initialiseRFDevice(const std::string& id, const std::string& deviceName, const std::string& vendor,
                          const std::string& fullName, std::int32_t channelCount);

  const RFChannels& rfChannels() const override { return channels_; }
  RFChannels& rfChannels() override { return channels_; }
  const std::string& id() const override { return id_; }
  const std::string& deviceName() const override { return deviceName_; }
  const std::string& vendor() const override { return vendor_; }
  const std::string& fullName() const override { return fullName_; }
  // Does nothing on a bare device, which has no "Online" attribute.
  void setOnline(std::int32_t online) override;

  // Index 0 is the device's own collection; other indexes go to the base class.
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? channels_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? channels_ : GenericItemImpl::getDynamicCollection(index);
  }
  // "RFChannels" is the path element that leads from a device to its channels. Overriding these
  // two overloads hides the base class's others of that name, which the using declaration brings
  // back.
  void searchCollections(zelk::ConstSearch& search) const override { channels_.search("RFChannels", search); }
  void searchCollections(zelk::Search& search) override { channels_.search("RFChannels", search); }
  using GenericItemImpl::searchCollections;

 private:
  // Held by value, so the channels live as long as their device and references from rfChannels()
  // end with it.
  RFChannelsImpl channels_;
  std::string id_;
  std::string deviceName_;
  std::string vendor_;
  std::string fullName_;
};

class RFDevicesImpl final : public GenericDynamicCollectionImpl<RFDevices, RFDevice, RFDeviceImpl,
                                                                DontSort<RFDevice>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;
  // Takes fullName before vendor, whereas initialiseRFDevice takes vendor before fullName. Both
  // are strings, so the compiler does not notice a swap.
  RFDevice* createRFDevice(const std::string& id, const std::string& deviceName, const std::string& fullName,
                           const std::string& vendor, std::int32_t channelCount) override;
  void removeRFDevice(const std::string& id) override;
  bool containsRFDevice(const std::string& id) const override { return contains(id); }
  const RFDevice* findRFDevice(const std::string& id) const override;
  RFDevice* findRFDevice(const std::string& id) override;
};

class WirelessMicImpl final : public GenericItemImpl<ItemImpl<WirelessMic, WirelessMicReference, 1>, 0, 1> {
 public:
  WirelessMicImpl();

  const RFDevices& rfDevices() const override { return devices_; }
  RFDevices& rfDevices() override { return devices_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? devices_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? devices_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { devices_.search("RFDevices", search); }
  void searchCollections(zelk::Search& search) override { devices_.search("RFDevices", search); }
  using GenericItemImpl::searchCollections;

 private:
  // Held by value: destroying the root destroys the devices and their channels with it.
  RFDevicesImpl devices_;
};

}  // namespace wirelessmic
