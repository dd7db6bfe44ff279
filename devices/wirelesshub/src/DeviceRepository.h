#pragma once

// The receivers the link libraries announced, in memory: a device per
// receiver, in it group 0 with its channels and their latest values. The
// repository locks nothing; its owner serialises the calls.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "wirelesshub/WirelessHub.h"

namespace domainelement {

class DeviceProtocolType {
public:
    virtual ~DeviceProtocolType() = default;
    std::string name;
};

class NetworkConnection {
public:
    virtual ~NetworkConnection() = default;
};

class DeviceConfig {
public:
    virtual ~DeviceConfig() = default;
};

class RFChannelAttributes {
public:
    RFChannelAttributes()
    {
        values.batteryPercentText = "-";
        values.batteryTimeText = "-:--";
        values.activeWarnings = "-";
    }
    virtual ~RFChannelAttributes() = default;
    ChannelState values;
};

class RFChannel {
public:
    virtual ~RFChannel() = default;
    RFChannelAttributes attributes;
};

class RFChannelGroup {
public:
    virtual ~RFChannelGroup() = default;
    std::map<int, std::shared_ptr<RFChannel>> channels;
};

class WirelessMicDevice {
public:
    virtual ~WirelessMicDevice() = default;
    // 1 key, 2 spare, 3 manufacturer, 4 spare, 5 description, 6 address, 7 and 8 spare.
    std::string texts[8];
    std::map<int, std::shared_ptr<RFChannelGroup>> groups;
    DeviceProtocolType protocol;
    NetworkConnection connection;
    DeviceConfig configuration;
};

}  // namespace domainelement

// The members of ChannelState by name, for the setters and getters.
#define WIRELESS_HUB_TEXT_MEMBERS(X) \
    X(name, Name)                    \
    X(channelText, ChannelText)      \
    X(batteryPercentText, BatteryPercentText) \
    X(batteryTimeText, BatteryTimeText)       \
    X(activeWarnings, ActiveWarnings)
#define WIRELESS_HUB_NUMBER_MEMBERS(X)        \
    X(property080E, Property080E)             \
    X(carrier, Carrier)                       \
    X(meterElement0Level, MeterElement0Level) \
    X(meterElement2Level, MeterElement2Level) \
    X(outputLevel, OutputLevel)               \
    X(meterElement7Value, MeterElement7Value) \
    X(property0610, Property0610)             \
    X(channelValue, ChannelValue)             \
    X(batteryBars, BatteryBars)               \
    X(batteryMinutes, BatteryMinutes)         \
    X(meterElement6, MeterElement6)           \
    X(meterElement7Level, MeterElement7Level) \
    X(meterElement8, MeterElement8)           \
    X(meterElement1, MeterElement1)           \
    X(meterElement3, MeterElement3)           \
    X(meterElement4, MeterElement4)           \
    X(meterElement5, MeterElement5)           \
    X(gain, Gain)

class DeviceRepository {
public:
    virtual ~DeviceRepository() = default;

    // An existing key keeps its device as it is. Channels 0 .. count-1 are
    // named "CH-1".. for "SHURE", "RX1".. for "SENNHEISER", "???1".. else.
    void addDevice(int channelCount, const std::string& deviceKey, const std::string& description,
                   const std::string& manufacturer, const std::string& address);
    // Nothing happens for an unknown key; true when the device was there.
    bool removeDevice(const std::string& deviceKey);
    // Empty when the device or channel is not there; a channel handed out
    // stays readable while it is held.
    std::shared_ptr<domainelement::RFChannel> findChannel(const std::string& deviceKey, int channel) const;
    std::shared_ptr<domainelement::WirelessMicDevice> findDevice(const std::string& deviceKey) const;
    int deviceCount() const { return static_cast<int>(devices_.size()); }
    // Device texts have no place in the record: accepted and dropped.
    void setDeviceText(const std::string&, const std::string&) {}

    // One setter and getter per channel value; a missing device or channel
    // is ignored by the setter and gives an empty text or 0.
#define WIRELESS_HUB_TEXT_ACCESS(member, Member)                              \
    void set##Member(const std::string& deviceKey, int channel, const std::string& value); \
    std::string member(const std::string& deviceKey, int channel) const;
#define WIRELESS_HUB_NUMBER_ACCESS(member, Member)                            \
    void set##Member(const std::string& deviceKey, int channel, std::int32_t value); \
    std::int32_t member(const std::string& deviceKey, int channel) const;
    WIRELESS_HUB_TEXT_MEMBERS(WIRELESS_HUB_TEXT_ACCESS)
    WIRELESS_HUB_NUMBER_MEMBERS(WIRELESS_HUB_NUMBER_ACCESS)

private:
    std::map<std::string, std::shared_ptr<domainelement::WirelessMicDevice>> devices_;
};

// The thin service in front of the repository; it forwards every call.
class RepositoryService {
public:
    explicit RepositoryService(DeviceRepository* repository) : repository_(repository) {}
    virtual ~RepositoryService() = default;

    void addDevice(int channelCount, std::string deviceKey, std::string description, std::string manufacturer,
                   std::string address)
    {
        repository_->addDevice(channelCount, deviceKey, description, manufacturer, address);
    }
    bool removeDevice(std::string deviceKey) { return repository_->removeDevice(deviceKey); }
    std::shared_ptr<domainelement::RFChannel> findChannel(std::string deviceKey, int channel)
    {
        return repository_->findChannel(deviceKey, channel);
    }
    int deviceCount() { return repository_->deviceCount(); }
    void setDeviceText(std::string deviceKey, std::string value) { repository_->setDeviceText(deviceKey, value); }
#define WIRELESS_HUB_SERVICE_TEXT(member, Member)                                                             \
    void set##Member(std::string deviceKey, int channel, std::string value)                                   \
    {                                                                                                         \
        repository_->set##Member(deviceKey, channel, value);                                                  \
    }                                                                                                         \
    std::string member(std::string deviceKey, int channel) { return repository_->member(deviceKey, channel); }
#define WIRELESS_HUB_SERVICE_NUMBER(member, Member)                                                             \
    void set##Member(std::string deviceKey, int channel, std::int32_t value)                                    \
    {                                                                                                           \
        repository_->set##Member(deviceKey, channel, value);                                                    \
    }                                                                                                           \
    std::int32_t member(std::string deviceKey, int channel) { return repository_->member(deviceKey, channel); }
    WIRELESS_HUB_TEXT_MEMBERS(WIRELESS_HUB_SERVICE_TEXT)
    WIRELESS_HUB_NUMBER_MEMBERS(WIRELESS_HUB_SERVICE_NUMBER)
#undef WIRELESS_HUB_SERVICE_TEXT
#undef WIRELESS_HUB_SERVICE_NUMBER

    // Every value of the channel, read through the getters; a default
    // record (empty texts, zeros) when it is not there.
    ChannelState channelState(const std::string& deviceKey, int channel);

private:
    DeviceRepository* repository_;
};
