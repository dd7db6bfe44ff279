#include "shurelink/ReceiverModels.h"

#include <cstring>

namespace shurelink {

const std::vector<DcidModelRow>& dcidModelRows()
{
#define DCID_ROW(dcid, model) {dcid, model},
    static const std::vector<DcidModelRow> rows = {
#include "DcidModels.inc"
    };
#undef DCID_ROW
    return rows;
}

void ShureDevice::addRequests(DeviceReqInfo_t& info, std::uint32_t address, unsigned channelCount, bool first,
                              bool second)
{
    for (unsigned channel = 0; channel < channelCount; ++channel) {
        std::uint32_t a = channelAddress(address, channel);
        info.getSet.insert(a);
        if (first)
            info.firstSubscriptions.insert(a);
        if (second)
            info.secondSubscriptions.insert(a);
    }
}

std::uint32_t ShureDevice::channelAddress(std::uint32_t address, unsigned channel)
{
    return address | ((channel & 0xFFu) << 16);
}

void ShureDevice::registerModels(ModelTable& table, const DeviceReqInfo_t& info,
                                 std::initializer_list<const char*> models)
{
    for (const DcidModelRow& row : dcidModelRows()) {
        for (const char* model : models) {
            if (std::strcmp(row.model, model) != 0)
                continue;
            acn::Cid dcid;
            acn::cidFromText(row.dcid, dcid);
            table.add(dcid, info);
        }
    }
}

DeviceReqInfo_t ShureDevice::listU(std::uint32_t family, unsigned n)
{
    DeviceReqInfo_t info;
    info.familyCode = family;
    addRequests(info, 0x1000012, 1, true, false);
    addRequests(info, 0x2000001, n, true, false);
    addRequests(info, 0x2000102, n, true, false);
    addRequests(info, 0x2000104, n, true, false);
    addRequests(info, 0x2000802, n, true, false);
    addRequests(info, 0x2000804, n, true, false);
    addRequests(info, 0x2001100, n, true, false);
    addRequests(info, 0x200110A, n, true, false);
    addRequests(info, 0x2000114, n, false, true);
    addRequests(info, 0x2000812, n, false, true);
    addRequests(info, 0x2000813, n, false, true);
    addRequests(info, 0x2000815, n, false, true);
    return info;
}

DeviceReqInfo_t ShureDevice::listAD(std::uint32_t family, unsigned n)
{
    DeviceReqInfo_t info;
    info.familyCode = family;
    addRequests(info, 0x1000000, 1, false, false);
    addRequests(info, 0x1000012, 1, false, false);
    addRequests(info, 0x2000102, n, false, false);
    addRequests(info, 0x2000001, n, false, false);
    addRequests(info, 0x2000804, n, false, false);
    addRequests(info, 0x200110A, n, false, false);
    addRequests(info, 0x2001100, n, false, false);
    addRequests(info, 0x1000012, 1, true, false);
    addRequests(info, 0x2000102, n, true, false);
    addRequests(info, 0x2000001, n, true, false);
    addRequests(info, 0x2000804, n, true, false);
    addRequests(info, 0x2000104, n, true, false);
    addRequests(info, 0x2000812, n, false, true);
    addRequests(info, 0x2000813, n, false, true);
    addRequests(info, 0x2000815, n, false, true);
    addRequests(info, 0x2000101, n, false, true);
    addRequests(info, 0x2000114, n, false, true);
    addRequests(info, 0x200110A, n, false, true);
    addRequests(info, 0x2001100, n, false, true);
    addRequests(info, 0x200081B, n, false, true);
    return info;
}

ShureULXD4::ShureULXD4(ModelTable& t) { registerModels(t, listU(3, 1), {"ULXD Single Receiver"}); }
ShureULXD4D::ShureULXD4D(ModelTable& t) { registerModels(t, listU(3, 2), {"ULXD Dual Receiver"}); }
ShureULXD4Q::ShureULXD4Q(ModelTable& t) { registerModels(t, listU(3, 4), {"ULXD Quad Receiver"}); }
ShureQLX::ShureQLX(ModelTable& t) { registerModels(t, listU(3, 1), {"QLXD Single Receiver"}); }
ShureAXTReceiver::ShureAXTReceiver(ModelTable& t) { registerModels(t, listU(1, 2), {"Axient Receiver"}); }
ShureAxientDigitalDual::ShureAxientDigitalDual(ModelTable& t)
{
    registerModels(t, listAD(4, 2), {"Axient Digital Dual Receiver"});
}
ShureAxientDigitalQuad::ShureAxientDigitalQuad(ModelTable& t)
{
    registerModels(t, listAD(4, 4), {"Axient Digital Quad Receiver"});
}
ShureSLXD4::ShureSLXD4(ModelTable& t) { registerModels(t, listU(5, 1), {"SLXD Single"}); }
ShureSLXD4D::ShureSLXD4D(ModelTable& t) { registerModels(t, listU(5, 2), {"SLXD Dual"}); }
ShureSLXD4Q::ShureSLXD4Q(ModelTable& t) { registerModels(t, listU(5, 4), {"SLXD Quad", "SLXD w/Dante Quad"}); }

void fillModelTable(ModelTable& table)
{
    table.clear();
    ShureULXD4{table};
    ShureULXD4D{table};
    ShureULXD4Q{table};
    ShureQLX{table};
    ShureAXTReceiver{table};
    ShureAxientDigitalDual{table};
    ShureAxientDigitalQuad{table};
    ShureSLXD4{table};
    ShureSLXD4D{table};
    ShureSLXD4Q{table};
}

}  // namespace shurelink
