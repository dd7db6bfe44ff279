// libFuzzer entry point: any bytes as one datagram to the ad hoc port of a
// stack with an own component and a known receiver, followed by a tick, so
// the root layer, SDT, the sessions and DMP all read what arrives.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "shurelink/AcnStack.h"
#include "NoNetwork.h"

namespace {

using namespace shurelink::acn;

using test::NoNetwork;

Stack& stack()
{
    static Stack* made = [] {
        auto* s = new Stack(std::make_shared<NoNetwork>());
        s->netxSelectAdapter("fuzz0");
        s->netxStartup();
        s->setPacketLayer(true);
        s->rlpInitBuffers();
        s->sdtInitTables();
        s->setSizeCallback([](std::uint32_t address, Component*, const Cid&) -> std::uint16_t {
            return address & 1 ? 0xFFFF : std::uint16_t(address & 7);
        });
        s->setDmpCallback([](int, Component*, Component*, Session*, std::uint32_t, const std::uint8_t*, std::uint16_t) {});
        s->sdtStartup();
        Cid own;
        own.bytes = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF};
        s->sdtAddComponent(&own, nullptr, true, 3)->state = 1;
        return s;
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Stack& s = stack();
    s.rlpReceive(s.adhocSocket(), data, size, 0x0A000001, {0x0A000014, kSdtAdhocPort});
    s.sdtTick();
    return 0;
}
