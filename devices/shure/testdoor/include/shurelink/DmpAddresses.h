#pragma once

// The DMP properties of the Shure receivers: how long each value is on the
// wire and which sink operation receives it. Device-wide addresses
// (0x01xxxxxx) are matched whole; channel addresses (0x02xxxxxx) carry the
// channel index in bits 16 to 23 and are matched with those bits cleared.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/api.h"
#include "shurelink/AcnTypes.h"
#include "shurelink/ReceiverModels.h"
#include "shurelink/ShureLinkEvents.h"

namespace shurelink {

class ShureLinkController;

constexpr std::uint16_t kVariableSize = 0xFFFF;

// Texts longer than this are cut.
constexpr std::size_t kMaxPropertyText = 256;

// The table is built at construction and only read afterwards, so the
// receive thread and the event pump thread may share one decoder.
class ZELK_EXPORT DmpAddressDecoder {
public:
    // The sink is not owned and must outlive the decoder.
    explicit DmpAddressDecoder(IShureLinkEvents* sink);
    virtual ~DmpAddressDecoder() = default;

    // The wire size of the address's value; kVariableSize for a
    // length-prefixed one. An unknown address gives 0 and is logged.
    std::uint16_t valueSize(std::uint32_t address) const;

    // Hands the value to its sink operation; known addresses without one and
    // unknown addresses are ignored. Bytes beyond `size` count as zero.
    bool dispatch(const acn::Cid& cid, std::uint32_t address, const std::uint8_t* value, std::size_t size) const;

    // "Unknown Device" for an identifier not in the table.
    std::string modelName(const acn::Cid& dcid) const;

    // Lower-case hexadecimal without prefix or leading zeros.
    static std::string addressText(std::uint32_t address);

private:
    IShureLinkEvents* sink_;
    std::map<std::string, std::string> modelNames_;
};

// The model table and the set requests of the setters. Built with the
// controller and only read afterwards.
class ZELK_EXPORT DmpAddressEncoder {
public:
    static constexpr std::uint32_t kIdentify = 0x1000021, kChannelLevel = 0x2000102, kChannelProperty = 0x2000104;

    // Neither is owned; the controller receives the set requests.
    DmpAddressEncoder(ShureLinkController* controller, IShureLinkEvents* sink);
    virtual ~DmpAddressEncoder() = default;

    // Each posts one set request with the low byte of value to the set pump;
    // the channel goes into bits 16 and up.
    void setChannelProperty(const acn::Cid& cid, std::int32_t channel, std::int32_t value);
    void setChannelLevel(const acn::Cid& cid, std::int32_t channel, std::int32_t value);
    void identify(const acn::Cid& cid, std::int32_t value);

    static std::uint32_t channelAddress(std::uint32_t base, std::int32_t channel)
    {
        return (static_cast<std::uint32_t>(channel) << 16) | base;
    }

    // Request lists by DCID. Tests add synthetic DCIDs here.
    ModelTable& models() { return models_; }
    const ModelTable& models() const { return models_; }

private:
    ShureLinkController* controller_;
    IShureLinkEvents* sink_;
    ModelTable models_;
};

}  // namespace shurelink
