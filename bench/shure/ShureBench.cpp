// One received EVENT wrapper, from the root layer to the DMP callback, on a
// session set up with datagrams from the wire tables (nothing leaves the
// process).

#include <benchmark/benchmark.h>

#include "shurelink/AcnStack.h"
#include "NoNetwork.h"
#include "shuresim/Wire.h"

namespace {

using namespace shurelink::acn;
namespace w = shuresim::wire;

using test::NoNetwork;

// Sets up a session between an own component and a simulated receiver, then times rlpReceive on
// prebuilt datagrams that each carry one reliable EVENT. The setup follows the protocol's order:
// components, connection, join exchange, then wrappers in both reliabilities. All datagrams share
// one pair of running sequence numbers, so none may be skipped or sent twice. The DMP callback
// counts the arrivals, checked at the end.
void ReceiveEventWrapper(benchmark::State& state)
{
    Stack stack(std::make_shared<NoNetwork>());
    stack.netxSelectAdapter("bench0");
    stack.netxStartup();
    stack.setPacketLayer(true);
    stack.rlpInitBuffers();
    stack.sdtInitTables();
    std::size_t delivered = 0;
    // Four bytes for any property, which matches the four-byte value in the EVENT built below.
    stack.setSizeCallback([](std::uint32_t, Component*, const Cid&) -> std::uint16_t { return 4; });
    stack.setDmpCallback([&](int vector, Component*, Component*, Session*, std::uint32_t, const std::uint8_t*,
                             std::uint16_t) { delivered += vector == 4; });
    stack.sdtStartup();
    w::Id ownId{}, rxId{};
    for (int i = 0; i < 16; ++i) {
        ownId[i] = std::uint8_t(0xC0 + i);
        rxId[i] = std::uint8_t(0x10 + i);
    }
    Cid ownCid, rxCid;
    std::copy(ownId.begin(), ownId.end(), ownCid.bytes.begin());
    std::copy(rxId.begin(), rxId.end(), rxCid.bytes.begin());
    Component* own = stack.sdtAddComponent(&ownCid, nullptr, true, 3);
    own->state = 1;
    Component* rx = stack.sdtAddComponent(&rxCid, nullptr, false, 1);
    rx->adhoc = {0x0A000014, kSdtAdhocPort};
    rx->state = 3;
    Session* session = stack.sdtConnectDevice(own, rx);
    // The stack picks the channel number and member id itself, so they are read back here for the
    // join replies to name.
    const std::uint16_t channel = session->channel->number;
    const std::uint16_t mid = stack.findMember(session->channel, rx)->mid;
    auto feed = [&](const w::Bytes& sdt) {
        const w::Bytes datagram = w::rootPacket(rxId, sdt);
        stack.rlpReceive(stack.adhocSocket(), datagram.data(), datagram.size(), 0x0A000001, rx->adhoc);
    };
    // The join announces both numbers as 1000, and later wrappers count on from there. An
    // unreliable wrapper raises only the total, so the three after the join carry 1001/1000,
    // 1002/1001 and 1003/1002.
    std::uint32_t total = 1000, reliable = 1000;
    feed(w::joinAccept(ownId, channel, mid, 0, 500));
    feed(w::join(ownId, 7, 500, channel, total, reliable, 0, 0, 0));
    // Built only after the join exchange, so it carries the reliable sequence the own channel has
    // reached by then.
    w::Bytes ack;
    w::put32(ack, session->channel->reliableSequence);
    feed(w::wrapper(false, 500, ++total, reliable, 990, 0, 0, w::clientPdu(7, 1, channel, w::innerSdt(14, ack))));
    feed(w::wrapper(true, 500, ++total, ++reliable, 990, 0, 0, w::clientPdu(7, 1, channel, w::innerSdt(10, {0, 0, 0, 2}))));
    feed(w::wrapper(true, 500, ++total, ++reliable, 990, 0, 0, w::clientPdu(7, 1, 0, w::innerSdt(9, {0, 0, 0, 2}))));
    const w::Bytes event = w::clientPdu(7, 2, 0, w::dmpPdu(4, 0x2000114, {0, 0, 1, 0x2C}));
    // Wrapped ahead of time to keep the building out of the measurement. The first holds
    // 1004/1003, the last 5099/5098.
    std::vector<w::Bytes> datagrams;
    for (int i = 0; i < 4096; ++i)
        datagrams.push_back(w::rootPacket(rxId, w::wrapper(true, 500, ++total, ++reliable, 990, 0, 0, event)));
    std::size_t next = 0;
    for (auto _ : state) {
        // Used datagrams can't be replayed, since their sequence numbers have already been
        // received. The batch is rebuilt with the clock stopped, and the numbers run on: the
        // second one starts at 5100/5099.
        if (next == datagrams.size()) {
            state.PauseTiming();
            for (auto& d : datagrams) {
                ++total;
                ++reliable;
                w::Bytes fresh = w::rootPacket(rxId, w::wrapper(true, 500, total, reliable, 990, 0, 0, event));
                d.swap(fresh);
            }
            next = 0;
            state.ResumeTiming();
        }
        const w::Bytes& d = datagrams[next++];
        stack.rlpReceive(stack.adhocSocket(), d.data(), d.size(), 0x0A000001, rx->adhoc);
    }
    // No starting count is subtracted, so the setup itself must not deliver an EVENT. A break in
    // the sequence numbers would show up here as a shortfall.
    if (delivered != std::size_t(state.iterations()))
        state.SkipWithError("an EVENT did not reach the DMP callback");
}
BENCHMARK(ReceiveEventWrapper);

}  // namespace

BENCHMARK_MAIN();
