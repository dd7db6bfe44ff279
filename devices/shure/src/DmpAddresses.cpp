#include "shurelink/DmpAddresses.h"

#include <cstdio>

#include "shurelink/ReceiverModels.h"

namespace shurelink {
namespace {

using Sink = IShureLinkEvents;

enum class Kind { None, Text, Byte, Word, Long };

// One known property: its wire size and, where it is reported, how.
struct Property {
    std::uint32_t address;
    std::uint16_t size;
    Kind kind;
    void (Sink::*deviceText)(std::string, std::string);
    void (Sink::*channelText)(std::string, std::uint8_t, std::string);
    void (Sink::*channelByte)(std::string, std::uint8_t, std::uint8_t);
    void (Sink::*channelWord)(std::string, std::uint8_t, std::uint16_t);
    void (Sink::*channelLong)(std::string, std::uint8_t, std::uint32_t);
};

constexpr Property silent(std::uint32_t a, std::uint16_t size) { return {a, size, Kind::None, {}, {}, {}, {}, {}}; }
constexpr Property deviceText(std::uint32_t a, void (Sink::*op)(std::string, std::string))
{
    return {a, kVariableSize, Kind::Text, op, {}, {}, {}, {}};
}
constexpr Property channelText(std::uint32_t a, void (Sink::*op)(std::string, std::uint8_t, std::string))
{
    return {a, kVariableSize, Kind::Text, {}, op, {}, {}, {}};
}
constexpr Property channelByte(std::uint32_t a, std::uint16_t size,
                               void (Sink::*op)(std::string, std::uint8_t, std::uint8_t))
{
    return {a, size, Kind::Byte, {}, {}, op, {}, {}};
}
constexpr Property channelWord(std::uint32_t a, void (Sink::*op)(std::string, std::uint8_t, std::uint16_t))
{
    return {a, 2, Kind::Word, {}, {}, {}, op, {}};
}
constexpr Property channelLong(std::uint32_t a, void (Sink::*op)(std::string, std::uint8_t, std::uint32_t))
{
    return {a, 4, Kind::Long, {}, {}, {}, {}, op};
}

// Property 0x2000610 is one byte on the wire and is passed as it comes.
const Property kProperties[] = {
    deviceText(0x1000000, &Sink::onDeviceText1000000),
    silent(0x1000004, 8),
    deviceText(0x1000012, &Sink::onDeviceText1000012),
    silent(0x1000021, 1),
    silent(0x1000027, 1),
    silent(0x1400112, kVariableSize),
    channelText(0x2000001, &Sink::onChannelText2000001),
    silent(0x2000101, 4),
    channelByte(0x2000102, 1, &Sink::onChannelByte2000102),
    channelByte(0x2000104, 1, &Sink::onChannelByte2000104),
    silent(0x2000113, 4),
    channelLong(0x2000114, &Sink::onChannelLong2000114),
    channelLong(0x2000118, &Sink::onChannelLong2000118),
    channelLong(0x200011A, &Sink::onChannelLong200011A),
    channelByte(0x2000120, 1, &Sink::onChannelByte2000120),
    channelByte(0x2000610, 1, &Sink::onChannelByte2000610),
    channelByte(0x2000612, 1, &Sink::onChannelByte2000104),
    channelByte(0x2000613, 2, &Sink::onChannelByte2000613),
    channelText(0x2000802, &Sink::onChannelText2000802),
    channelLong(0x2000804, &Sink::onChannelLong2000804),
    channelByte(0x200080E, 1, &Sink::onChannelByte200080E),
    channelWord(0x2000810, &Sink::onChannelWord2000810),
    channelWord(0x2000812, &Sink::onChannelWord2000812),
    channelWord(0x2000813, &Sink::onChannelWord2000813),
    channelByte(0x2000815, 1, &Sink::onChannelByte2000815),
    channelByte(0x200081B, 1, &Sink::onChannelByte200081B),
    channelByte(0x2001100, 1, &Sink::onChannelByte2001100),
    channelWord(0x200110A, &Sink::onChannelWord200110A),
};

bool isChannelAddress(std::uint32_t address) { return (address & 0xFF000000u) == 0x02000000u; }

const Property* lookUp(std::uint32_t address)
{
    std::uint32_t key = isChannelAddress(address) ? (address & 0xFF00FFFFu) : address;
    for (const Property& p : kProperties) {
        if (p.address == key)
            return &p;
    }
    return nullptr;
}

}  // namespace

DmpAddressDecoder::DmpAddressDecoder(IShureLinkEvents* sink) : sink_(sink)
{
    for (const DcidModelRow& row : dcidModelRows())
        modelNames_[row.dcid] = row.model;
}

std::uint16_t DmpAddressDecoder::valueSize(std::uint32_t address) const
{
    if (const Property* p = lookUp(address))
        return p->size;
    if (sink_)
        sink_->onLog("PROT : Unimplemented DMP address :" + addressText(address) + "\n");
    return 0;
}

bool DmpAddressDecoder::dispatch(const acn::Cid& cid, std::uint32_t address, const std::uint8_t* value,
                                 std::size_t size) const
{
    const Property* p = lookUp(address);
    if (!p || p->kind == Kind::None || !sink_)
        return true;
    auto byte = [&](std::size_t i) -> std::uint32_t { return i < size && value ? value[i] : 0; };
    std::string cidText = acn::cidToText(cid);
    auto channel = static_cast<std::uint8_t>((address >> 16) & 0xFF);
    switch (p->kind) {
    case Kind::Text: {
        std::string text;
        for (std::size_t i = 0; i < size && i < kMaxPropertyText && value && value[i] != 0; ++i)
            text += static_cast<char>(value[i]);
        if (p->deviceText)
            (sink_->*p->deviceText)(std::move(cidText), std::move(text));
        else
            (sink_->*p->channelText)(std::move(cidText), channel, std::move(text));
        break;
    }
    case Kind::Byte:
        (sink_->*p->channelByte)(std::move(cidText), channel, static_cast<std::uint8_t>(byte(0)));
        break;
    case Kind::Word:
        (sink_->*p->channelWord)(std::move(cidText), channel, static_cast<std::uint16_t>(byte(0) << 8 | byte(1)));
        break;
    case Kind::Long:
        (sink_->*p->channelLong)(std::move(cidText), channel, byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
        break;
    case Kind::None:
        break;
    }
    return true;
}

std::string DmpAddressDecoder::modelName(const acn::Cid& dcid) const
{
    auto it = modelNames_.find(acn::cidToText(dcid));
    return it == modelNames_.end() ? "Unknown Device" : it->second;
}

std::string DmpAddressDecoder::addressText(std::uint32_t address)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(address));
    return text;
}

}  // namespace shurelink
