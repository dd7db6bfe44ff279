#pragma once

// The library WirelessHub (lib/libWirelessHub.so): the wireless receivers of
// the Shure and the Sennheiser link libraries behind one interface, for one
// client program outside the system. Its one export, GetWirelessMicLibrary,
// hands out a reference-counted singleton; the client's event sink of the
// first call hears everything.
//
// Texts are narrow and passed by value. No operation reports an error.

#include <cstdint>
#include <string>

#define WIRELESS_HUB_EXPORT __attribute__((visibility("default")))

// The latest values of one receiver channel. A report carries a copy made
// for the call; the client copies what it wants to keep.
struct WIRELESS_HUB_EXPORT ChannelState {
    std::string name;
    std::string channelText;
    std::int32_t property080E = 0;
    std::int32_t carrier = 0;
    std::int32_t meterElement0Level = 0;
    std::int32_t meterElement2Level = 0;
    std::int32_t outputLevel = 0;
    std::int32_t meterElement7Value = 0;
    std::int32_t property0610 = 0;
    std::int32_t channelValue = 0;
    std::int32_t batteryBars = 0;
    std::int32_t batteryMinutes = 0;
    std::string batteryPercentText;
    std::string batteryTimeText;
    std::string activeWarnings;
    std::int32_t meterElement6 = 0;
    std::int32_t meterElement7Level = 0;
    std::int32_t meterElement8 = 0;
    std::int32_t meterElement1 = 0;
    std::int32_t meterElement3 = 0;
    std::int32_t meterElement4 = 0;
    std::int32_t meterElement5 = 0;
    std::int32_t gain = 0;
};

// Implemented by the client. Called on the link libraries' threads, several
// at a time, and on the client's own thread (the self test); the client
// does its own locking. The hub holds none of its locks while it calls.
class WIRELESS_HUB_EXPORT IWirelessHubEvents {
public:
    // Log lines of both link libraries, of the hub and of the self test.
    virtual void log(std::string text) = 0;
    // Each periodic tick of either link library.
    virtual void tick() = 0;
    // After each channel event of a receiver; channel counts from 0.
    virtual void channelChanged(std::string deviceKey, std::int32_t channel, const ChannelState* state) = 0;
    // A receiver of a supported model was announced; manufacturer is
    // "SHURE" or "SENNHEISER".
    virtual void deviceAdded(std::string deviceKey, std::string description, std::string manufacturer,
                             std::string model, std::string address, std::int32_t channelCount) = 0;
    // A receiver disconnected or refused the connection.
    virtual void deviceRemoved(std::string deviceKey) = 0;
    virtual ~IWirelessHubEvents() = default;
};

namespace wirelesshublibrary {

// Called from one client thread at a time.
class WIRELESS_HUB_EXPORT WirelessHubLibrary {
public:
    // Starts both link libraries on the Linux interface of that name.
    virtual void start(std::string adapterName) = 0;
    // Stops both link libraries; the device list is kept.
    virtual void stop() = 0;
    virtual bool isStarted() = 0;
    // Drops one reference; the last one stops and unloads the link
    // libraries and deletes the object.
    virtual void release() = 0;
    // Shure: identify with the low byte of value; Sennheiser: receiver
    // "rx1" for channel 0, "rx2" for any other. Only to started libraries.
    virtual void identify(std::string deviceKey, std::int32_t channel, std::int32_t value) = 0;
    // Shure only.
    virtual void setChannelValue(std::string deviceKey, std::int32_t channel, std::int32_t value) = 0;
    // Both libraries.
    virtual void setOutputLevel(std::string deviceKey, std::int32_t channel, std::int32_t value) = 0;
    // testIndex 0 runs "Unit Test 1" (result 0 afterwards, its verdict is a
    // log line); any other index sets result to -1.
    virtual void runUnitTest(std::int32_t testIndex, std::int32_t& result) = 0;
    virtual ~WirelessHubLibrary() = default;
};

}  // namespace wirelesshublibrary

// Stores the singleton in *out (made on the first call with events as its
// sink; later calls add a reference and ignore their events argument).
extern "C" WIRELESS_HUB_EXPORT void GetWirelessMicLibrary(wirelesshublibrary::WirelessHubLibrary** out,
                                                          IWirelessHubEvents* events);
using GetWirelessMicLibraryFunction = void (*)(wirelesshublibrary::WirelessHubLibrary**, IWirelessHubEvents*);
