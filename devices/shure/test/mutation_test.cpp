// Recorded datagrams of a whole session, mutated with a fixed seed and fed to
// fresh stacks: nothing may crash, read out of bounds or hang, and a stack
// that took the mutants still connects a receiver afterwards.

#include <random>

#include "AcnFixture.h"

namespace shurelink::acn::test {
namespace {

class Recorded : public AcnFixture {
public:
    void TestBody() override {}
    std::vector<w::Bytes> record()
    {
        SetUp();
        connectReceiver();
        feed(rxWrapper(true, kRxMid, 2, ownChannel, w::dmpPdu(3, 0x3000, {0, 6, 1, 2, 3, 4})));
        feed(rxWrapper(true, kRxMid, 2, 0, w::dmpPdu(4, 0x100, {0, 0, 1, 0x2C})));
        feed(w::nak(ownId, ownChannel, rxMidInOwn, 0, 1, 300));
        feed(w::leaving(ownId, ownChannel, rxMidInOwn, 0, 7));
        return fed;
    }
};

class Mutation : public AcnFixture {};

w::Bytes mutate(const w::Bytes& original, std::mt19937& rng)
{
    w::Bytes b = original;
    std::uniform_int_distribution<int> kind(0, 5);
    std::uniform_int_distribution<std::size_t> at(0, b.size() - 1);
    switch (kind(rng)) {
    case 0:  // flip bytes
        for (int i = 0; i < 3; ++i)
            b[at(rng)] ^= std::uint8_t(1u << (rng() % 8));
        break;
    case 1:  // truncate
        b.resize(at(rng));
        break;
    case 2: {  // a length word anywhere set to a small or large value
        const std::size_t p = at(rng) & ~std::size_t(1);
        if (p + 1 < b.size()) {
            const std::uint16_t lengths[] = {0, 1, 2, 3, 0x0FFF};
            const std::uint16_t value = lengths[rng() % 5];
            b[p] = std::uint8_t((b[p] & 0xF0) | (value >> 8));
            b[p + 1] = std::uint8_t(value);
        }
        break;
    }
    case 3:  // random bytes after the root header
        for (std::size_t i = 38; i < b.size(); ++i)
            if (rng() % 4 == 0)
                b[i] = std::uint8_t(rng());
        break;
    case 4:  // flags nibbles
        for (std::size_t i = 16; i < b.size(); ++i)
            if (rng() % 8 == 0)
                b[i] = std::uint8_t((b[i] & 0x0F) | ((rng() % 16) << 4));
        break;
    default:  // grow with junk
        for (int i = 0; i < 20; ++i)
            b.push_back(std::uint8_t(rng()));
        break;
    }
    return b;
}

TEST_F(Mutation, MutatedSessionDatagramsAreSurvived)
{
    std::vector<w::Bytes> recorded;
    {
        Recorded r;
        recorded = r.record();
    }
    ASSERT_GE(recorded.size(), 8u);
    std::mt19937 rng(20261217);
    connectReceiver();
    for (int round = 0; round < 4000; ++round) {
        const w::Bytes& original = recorded[rng() % recorded.size()];
        const w::Bytes mutant = mutate(original, rng);
        feedRaw(mutant, rng() % 8 == 0 ? 0xEFC00001 : 0x0A000001);
        if (round % 50 == 0)
            tick();
    }
    tick(200);
    net->take();
    // The stack still works: a fresh receiver joins and connects.
    rxId = makeId(0x20);
    const Cid cid = toCid(rxId);
    rx = stack->sdtAddComponent(&cid, nullptr, false, 1);
    ASSERT_NE(rx, nullptr);
    rx->adhoc = {kRxAddress, kSdtAdhocPort};
    rx->state = 3;
    events.clear();
    rxTotal = rxReliable = 5000;
    connectReceiver();
}

}  // namespace
}  // namespace shurelink::acn::test
