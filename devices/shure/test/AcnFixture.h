#pragma once

// A stack on recording sockets, an own component in state 1 and a receiver
// played by the test with datagrams built from the wire tables.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RecordingSockets.h"
#include "shurelink/AcnStack.h"
#include "shuresim/Wire.h"

namespace shurelink::acn::test {

namespace w = shuresim::wire;

inline w::Id makeId(std::uint8_t seed)
{
    w::Id id{};
    for (int i = 0; i < 16; ++i)
        id[i] = std::uint8_t(seed + i);
    return id;
}

inline Cid toCid(const w::Id& id)
{
    Cid c;
    std::copy(id.begin(), id.end(), c.bytes.begin());
    return c;
}

struct SdtEvent {
    int event;
    Component* a;
    Component* b;
    Session* session;
};

struct DmpCall {
    int vector;
    std::uint32_t address;
    std::vector<std::uint8_t> value;
    bool hadData;
};

struct Sent {
    TransportAddress to;
    w::Received root;
    std::vector<std::uint8_t> bytes;
};

class AcnFixture : public ::testing::Test {
protected:
    static constexpr std::uint32_t kRxAddress = 0x0A000014;  // 10.0.0.20
    static constexpr std::uint16_t kRxChannel = 500;
    static constexpr std::uint16_t kRxMid = 7;

    AcnFixture();
    ~AcnFixture() override { stack.reset(); }
    void SetUp() override;

    // One datagram from the receiver to the ad hoc port (or a group on 5568).
    void feed(const w::Bytes& sdtPdus, std::uint32_t destination = 0x0A000001, const w::Id* from = nullptr);
    void feedRaw(const w::Bytes& datagram, std::uint32_t destination = 0x0A000001);
    std::vector<Sent> sent();
    // Sends of one SDT vector.
    static std::vector<Sent> withVector(const std::vector<Sent>& all, std::uint8_t vector);
    void tick(int times = 1);

    // A wrapper from the receiver's channel carrying one client PDU.
    w::Bytes rxWrapper(bool reliable, std::uint16_t mid, std::uint32_t protocol, std::uint16_t association,
                       const w::Bytes& data, std::uint16_t firstMak = 0xFFFF, std::uint16_t lastMak = 0xFFFF);
    w::Bytes rxEmptyWrapper(bool reliable, std::uint16_t firstMak, std::uint16_t lastMak);

    // The whole handshake up to both sessions; checks each step on the way.
    void connectReceiver(bool incomingToo = true);

    std::shared_ptr<RecordingSockets> net = std::make_shared<RecordingSockets>();
    std::unique_ptr<Stack> stack;
    w::Id ownId = makeId(0xC0);
    w::Id rxId = makeId(0x10);
    w::Id rxDcid = makeId(0x50);
    Component* own = nullptr;
    Component* rx = nullptr;
    Session* session = nullptr;
    std::uint16_t ownChannel = 0;  // the console's session channel
    std::uint16_t rxMidInOwn = 0;  // the receiver's MID in it
    std::uint32_t rxTotal = 1000;
    std::uint32_t rxReliable = 1000;
    std::vector<w::Bytes> fed;  // every datagram fed, for the mutation test
    std::vector<SdtEvent> events;
    std::vector<DmpCall> dmpCalls;
    std::uint16_t (*sizeOf)(std::uint32_t) = nullptr;
};

}  // namespace shurelink::acn::test
