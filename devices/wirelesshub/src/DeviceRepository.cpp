/*
 * Keeps devices in a map by key and reaches a channel by walking from device to group 0 to channel
 * number, giving up quietly at the first missing step. The setters and getters are generated from
 * the member lists, and each repeats that walk on its own. Nothing here locks, so a caller that
 * needs several values to belong together holds its lock across all the calls.
 */
#include "DeviceRepository.h"

using domainelement::RFChannel;
using domainelement::RFChannelGroup;
using domainelement::WirelessMicDevice;

void DeviceRepository::addDevice(int channelCount, const std::string& deviceKey, const std::string& description,
                                 const std::string& manufacturer, const std::string& address)
{
    // A repeated announcement must not replace the record, or the values gathered so far would be
    // lost.
    if (devices_.count(deviceKey))
        return;
    auto device = std::make_shared<WirelessMicDevice>();
    // The array counts from 0 while the comment on the record counts from 1, so its text 5, the
    // description, is index 4 here.
    device->texts[0] = deviceKey;
    device->texts[4] = description;
    device->texts[5] = address;
    std::string prefix = "???";
    if (manufacturer == "SHURE") {
        device->protocol.name = "Shure ACN";
        device->texts[2] = "Shure";
        prefix = "CH-";
    } else if (manufacturer == "SENNHEISER") {
        device->protocol.name = "Sennheiser SSC";
        device->texts[2] = "Sennheiser";
        prefix = "RX";
    }
    auto group = std::make_shared<RFChannelGroup>();
    // Names count from 1 and map keys from 0: with two channels, "RX1" is channel 0 and "RX2" is
    // channel 1. A count of 0 or less leaves an empty group.
    for (int i = 1; i <= channelCount; ++i) {
        auto channel = std::make_shared<RFChannel>();
        channel->attributes.values.name = prefix + std::to_string(i);
        group->channels[i - 1] = std::move(channel);
    }
    device->groups[0] = std::move(group);
    devices_[deviceKey] = std::move(device);
}

bool DeviceRepository::removeDevice(const std::string& deviceKey)
{
    // This drops only the map's share. A channel still held elsewhere lives on, but setters no
    // longer reach it.
    return devices_.erase(deviceKey) != 0;
}

std::shared_ptr<WirelessMicDevice> DeviceRepository::findDevice(const std::string& deviceKey) const
{
    auto it = devices_.find(deviceKey);
    return it == devices_.end() ? nullptr : it->second;
}

std::shared_ptr<RFChannel> DeviceRepository::findChannel(const std::string& deviceKey, int channel) const
{
    auto device = devices_.find(deviceKey);
    if (device == devices_.end())
        return nullptr;
    auto group = device->second->groups.find(0);
    if (group == device->second->groups.end())
        return nullptr;
    auto found = group->second->channels.find(channel);
    return found == group->second->channels.end() ? nullptr : found->second;
}

// The getter's fallback is a value-initialised member, which is an empty string for texts and 0
// for numbers.
#define WIRELESS_HUB_DEFINE_ACCESS(Type, member, Member)                                          \
    void DeviceRepository::set##Member(const std::string& deviceKey, int channel, Type value)     \
    {                                                                                             \
        if (auto found = findChannel(deviceKey, channel))                                         \
            found->attributes.values.member = value;                                              \
    }                                                                                             \
    auto DeviceRepository::member(const std::string& deviceKey, int channel) const->decltype(ChannelState::member) \
    {                                                                                             \
        auto found = findChannel(deviceKey, channel);                                             \
        return found ? found->attributes.values.member : decltype(ChannelState::member){};        \
    }
#define WIRELESS_HUB_DEFINE_TEXT(member, Member) WIRELESS_HUB_DEFINE_ACCESS(const std::string&, member, Member)
#define WIRELESS_HUB_DEFINE_NUMBER(member, Member) WIRELESS_HUB_DEFINE_ACCESS(std::int32_t, member, Member)
WIRELESS_HUB_TEXT_MEMBERS(WIRELESS_HUB_DEFINE_TEXT)
WIRELESS_HUB_NUMBER_MEMBERS(WIRELESS_HUB_DEFINE_NUMBER)

ChannelState RepositoryService::channelState(const std::string& deviceKey, int channel)
{
    // A missing channel leaves all listed members empty or 0, whereas a newly added one already
    // shows "-" and "-:--" in its battery texts.
    ChannelState state;
// Calls the service's own getter of the same name. A member added to the lists is picked up here
// without further change.
#define WIRELESS_HUB_READ(member, Member) state.member = member(deviceKey, channel);
    WIRELESS_HUB_TEXT_MEMBERS(WIRELESS_HUB_READ)
    WIRELESS_HUB_NUMBER_MEMBERS(WIRELESS_HUB_READ)
#undef WIRELESS_HUB_READ
    return state;
}
