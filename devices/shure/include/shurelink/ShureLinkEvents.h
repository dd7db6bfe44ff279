#pragma once

// The event sink through which the Shure link reports everything it learns.
// Texts are narrow and passed by value; `cid` is the device's CID text
// (upper-case with dashes); `channel` counts from 0.

#include <cstdint>
#include <string>

#include "platform/api.h"

namespace shurelink {

class ZELK_EXPORT IShureLinkEvents {
public:
    virtual void onLog(std::string text) = 0;
    virtual void onDeviceConnected(std::string cid, std::string model) = 0;
    virtual void onDeviceDisconnected(std::string cid, std::string model) = 0;
    virtual void onDeviceRefused(std::string cid, std::string model) = 0;
    virtual void onTick() = 0;
    virtual void onDeviceText1000000(std::string cid, std::string text) = 0;
    virtual void onDeviceText1000012(std::string cid, std::string text) = 0;
    // Never called by this library.
    virtual void onDeviceTextReserved(std::string cid, std::string text) = 0;
    virtual void onChannelText2000001(std::string cid, std::uint8_t channel, std::string text) = 0;
    virtual void onChannelByte2000102(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    // Also receives property 0x2000612.
    virtual void onChannelByte2000104(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelLong2000114(std::string cid, std::uint8_t channel, std::uint32_t value) = 0;
    virtual void onChannelLong2000118(std::string cid, std::uint8_t channel, std::uint32_t value) = 0;
    virtual void onChannelLong200011A(std::string cid, std::uint8_t channel, std::uint32_t value) = 0;
    virtual void onChannelByte2000120(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelByte2000610(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    // Never called by this library.
    virtual void onChannelValueReserved(std::string cid, std::uint8_t channel, std::uint32_t value) = 0;
    virtual void onChannelByte2000613(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelText2000802(std::string cid, std::uint8_t channel, std::string text) = 0;
    virtual void onChannelLong2000804(std::string cid, std::uint8_t channel, std::uint32_t value) = 0;
    virtual void onChannelByte200080E(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelWord2000810(std::string cid, std::uint8_t channel, std::uint16_t value) = 0;
    virtual void onChannelWord2000812(std::string cid, std::uint8_t channel, std::uint16_t value) = 0;
    virtual void onChannelWord2000813(std::string cid, std::uint8_t channel, std::uint16_t value) = 0;
    virtual void onChannelByte2000815(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelByte2001100(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual void onChannelWord200110A(std::string cid, std::uint8_t channel, std::uint16_t value) = 0;
    virtual void onChannelByte200081B(std::string cid, std::uint8_t channel, std::uint8_t value) = 0;
    virtual ~IShureLinkEvents() = default;
};

}  // namespace shurelink
