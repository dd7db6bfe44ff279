#pragma once

// The receiver models: for each device class identifier, which properties
// are subscribed before reading, which are read and which are subscribed
// after reading.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/api.h"
#include "shurelink/AcnTypes.h"

namespace shurelink {

struct DeviceReqInfo_t {
    std::uint32_t familyCode = 0;  // 1 Axient, 3 ULXD and QLXD, 4 Axient Digital, 5 SLXD
    std::set<std::uint32_t> getSet;
    std::set<std::uint32_t> firstSubscriptions;
    std::set<std::uint32_t> secondSubscriptions;
    bool operator==(const DeviceReqInfo_t&) const = default;
};

struct CidLess {
    bool operator()(const acn::Cid& a, const acn::Cid& b) const { return a.bytes < b.bytes; }
};

template <class Info>
class DcidInfoList {
public:
    virtual ~DcidInfoList() = default;
    // The first entry for a DCID stays.
    void add(const acn::Cid& dcid, const Info& info) { entries_.emplace(dcid, info); }
    // Null when the DCID is not in the list.
    const Info* find(const acn::Cid& dcid) const
    {
        auto it = entries_.find(dcid);
        return it == entries_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    std::map<acn::Cid, Info, CidLess> entries_;
};

using ModelTable = DcidInfoList<DeviceReqInfo_t>;

// One row of the list of known receivers and transmitters.
struct DcidModelRow {
    const char* dcid;
    const char* model;
};
ZELK_EXPORT const std::vector<DcidModelRow>& dcidModelRows();

class ZELK_EXPORT ShureDevice {
public:
    virtual ~ShureDevice() = default;
    // Adds the address of each channel 0 .. channelCount-1 to the get set,
    // and to the subscription sets as flagged. A count of 0 adds nothing.
    virtual void addRequests(DeviceReqInfo_t& info, std::uint32_t address, unsigned channelCount, bool first,
                             bool second);
    // The address with the channel index in bits 16 to 23.
    virtual std::uint32_t channelAddress(std::uint32_t address, unsigned channel);

protected:
    // Registers `info` for every listed DCID of the given model names.
    void registerModels(ModelTable& table, const DeviceReqInfo_t& info, std::initializer_list<const char*> models);
    // The request lists shared by the models.
    DeviceReqInfo_t listU(std::uint32_t family, unsigned channels);
    DeviceReqInfo_t listAD(std::uint32_t family, unsigned channels);
};

#define ZELK_SHURE_MODEL(Name)                    \
    class ZELK_EXPORT Name : public ShureDevice { \
    public:                                       \
        explicit Name(ModelTable& table);         \
    };
ZELK_SHURE_MODEL(ShureULXD4)
ZELK_SHURE_MODEL(ShureULXD4D)
ZELK_SHURE_MODEL(ShureULXD4Q)
ZELK_SHURE_MODEL(ShureQLX)
ZELK_SHURE_MODEL(ShureAXTReceiver)
ZELK_SHURE_MODEL(ShureAxientDigitalDual)
ZELK_SHURE_MODEL(ShureAxientDigitalQuad)
ZELK_SHURE_MODEL(ShureSLXD4)
ZELK_SHURE_MODEL(ShureSLXD4D)
ZELK_SHURE_MODEL(ShureSLXD4Q)
#undef ZELK_SHURE_MODEL

// Empties the table and lets every model class register its DCIDs.
ZELK_EXPORT void fillModelTable(ModelTable& table);

}  // namespace shurelink
