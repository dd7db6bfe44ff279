// Discovery: announcements sent and heard, requesters, aging and loss.

#include "AcnFixture.h"

namespace shurelink::acn::test {
namespace {

class Slp : public AcnFixture {
protected:
    // The discovery callback is registered before slpStart, so an event raised as soon as
    // discovery runs already lands in found. The socket handle is read last because it stays -1
    // until the start has opened a socket.
    void SetUp() override
    {
        AcnFixture::SetUp();
        stack->setDiscoveryCallback([this](int event, Component* c) { found.push_back({event, c}); });
        ASSERT_EQ(stack->slpStart("10.0.0.1"), 0);
        slpHandle = stack->slpSocketHandle();
    }
    void TearDown() override { EXPECT_EQ(stack->slpStop(), 0); }

    // Builds the attribute list that the tests feed to the parser. sdtAddress is the text
    // "ip:port" and role sits directly before the colon and the dcid, so a test can spoil one part
    // and leave the rest well formed.
    static std::string announcement(const w::Id& cid, const std::string& sdtAddress, const std::string& role,
                                    const w::Id& dcid)
    {
        return "(cid=" + w::idText(cid) + "),(acn-fctn=ULX-D4Q),(acn-uacn=Stage left),(acn-services=esta.dmp),"
               "(csl-esta.dmp=esta.sdt/" + sdtAddress + ";esta.dmp/" + role + ":" + w::idText(dcid) +
               "),(device-description=$:tftp://10.0.0.30/$.ddl)";
    }
    // Hands a datagram to the stack directly instead of through a socket. The default sender
    // 0x0A00001E is 10.0.0.30.
    void hear(const w::Bytes& message, std::uint32_t from = 0x0A00001E)
    {
        stack->slpHandleDatagram(message.data(), message.size(), {from, kSlpPort});
    }
    // Taking the datagrams empties the record, so each call returns what was sent since the last
    // one. Datagrams from other sockets are dropped on the way and cannot be looked at afterwards.
    std::vector<SentDatagram> slpSends()
    {
        std::vector<SentDatagram> out;
        for (auto& d : net->take())
            if (d.handle == slpHandle)
                out.push_back(d);
        return out;
    }
    // Returns the stack's own record, or null if the id is not in the table. Look it up again
    // after ticking, since a record can expire in between.
    Component* find(const w::Id& id)
    {
        const Cid cid = toCid(id);
        return stack->sdtFindComponent(cid);
    }

    std::vector<std::pair<int, Component*>> found;
    int slpHandle = -1;
    w::Id deviceId = makeId(0xA0);
};

TEST_F(Slp, OwnAnnouncementGoesOutOnTheFifthTickAndEveryFourth)
{
    own->fctn = "Console";
    // An empty uacn is announced as the literal text "uacn", which the expected list below
    // contains.
    own->uacn = "";
    std::vector<int> at;
    for (int i = 1; i <= 13; ++i) {
        stack->slpTick();
        if (!slpSends().empty())
            at.push_back(i);
    }
    EXPECT_EQ(at, (std::vector<int>{5, 9, 13}));
    // These are ticks 14 to 17. The next announcement is due on 13 + 4 = 17, so exactly one
    // datagram must have been recorded.
    stack->slpTick();
    stack->slpTick();
    stack->slpTick();
    stack->slpTick();
    const auto sends = slpSends();
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].to, (TransportAddress{kSlpGroup, kSlpPort}));
    const std::string expected = "(cid=" + w::idText(ownId) +
                                 "),(acn-fctn=Console),(acn-uacn=uacn),(acn-services=esta.dmp),"
                                 "(csl-esta.dmp=esta.sdt/10.0.0.1:57383;esta.dmp/cd:00000000-0000-0000-0000-"
                                 "000000000000),(device-description=$:tftp://10.0.0.1/$.ddl)";
    EXPECT_EQ(sends[0].bytes, w::slpAttrReply(expected));
}

TEST_F(Slp, HeardAnnouncementCreatesADevice)
{
    hear(w::slpAttrReply(announcement(deviceId, "10.0.0.30:57383", "d", rxDcid)));
    Component* device = find(deviceId);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->role, 1);
    EXPECT_EQ(device->state, 3);
    EXPECT_FALSE(device->local);
    // The port shows where this address comes from: 57383 stands in the attribute list, while the
    // datagram itself came from kSlpPort.
    EXPECT_EQ(device->adhoc, (TransportAddress{0x0A00001E, 57383}));
    EXPECT_EQ(device->dcid, toCid(rxDcid));
    EXPECT_EQ(device->fctn, "ULX-D4Q");
    EXPECT_EQ(device->uacn, "Stage left");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, 0);
    hear(w::slpAttrReply(announcement(deviceId, "10.0.0.30:57383", "d", rxDcid)));
    EXPECT_EQ(found.size(), 1u) << "a present device is not reported again";
}

TEST_F(Slp, RolesAndIgnoredAnnouncements)
{
    // The letters add up: d is 1, c is 2 and cd is 3. An unknown letter gives role 0 but still
    // creates the component.
    struct Case {
        const char* role;
        int expected;
    } roles[] = {{"cd", 3}, {"c", 2}, {"d", 1}, {"x", 0}};
    std::uint8_t seed = 0x60;
    for (const auto& c : roles) {
        const w::Id id = makeId(seed++);
        hear(w::slpAttrReply(announcement(id, "10.0.0.31:57383", c.role, rxDcid)));
        ASSERT_NE(find(id), nullptr) << c.role;
        EXPECT_EQ(find(id)->role, c.expected) << c.role;
    }
    // The row index is added to 0x70 in the loop below to find the id, so a row's id must match
    // its position. The loop variable must also stay a reference, or the pointer difference would
    // be meaningless.
    struct Ignored {
        const char* what;
        w::Bytes message;
    } ignored[] = {
        {"another transaction", w::slpAttrReply(announcement(makeId(0x70), "10.0.0.32:57383", "d", rxDcid), 0x1234)},
        {"outside the subnet", w::slpAttrReply(announcement(makeId(0x71), "10.0.1.32:57383", "d", rxDcid))},
        {"no port separator", w::slpAttrReply(announcement(makeId(0x72), "10.0.0.32", "d", rxDcid))},
        {"list of 600", w::slpAttrReply(announcement(makeId(0x73), "10.0.0.32:57383", "d", rxDcid) +
                                        std::string(600 - announcement(makeId(0x73), "10.0.0.32:57383", "d", rxDcid).size(), ' '))},
    };
    for (const auto& c : ignored) {
        hear(c.message);
        EXPECT_EQ(find(makeId(std::uint8_t(0x70 + (&c - ignored)))), nullptr) << c.what;
    }
    // Padding with spaces pins the length limit from both sides: 599 characters are read here, and
    // the same kind of list at 600 was ignored above.
    const std::string list599 = announcement(makeId(0x74), "10.0.0.32:57383", "d", rxDcid);
    hear(w::slpAttrReply(list599 + std::string(599 - list599.size(), ' ')));
    EXPECT_NE(find(makeId(0x74)), nullptr) << "a list of 599 is read";
    const std::size_t before = found.size();
    hear(w::slpAttrReply(announcement(ownId, "10.0.0.1:57383", "cd", rxDcid)));
    EXPECT_EQ(own->state, 1) << "the own announcement heard back changes nothing";
    EXPECT_EQ(found.size(), before);
}

TEST_F(Slp, DeviceIsLostTenToFourteenTicksAfterItsLastAnnouncement)
{
    // Three ticks first move the announcement off the start of the tick cycle. The allowed window
    // of 10 to 14 leaves room for where in the cycle it was heard.
    for (int i = 0; i < 3; ++i)
        stack->slpTick();
    hear(w::slpAttrReply(announcement(deviceId, "10.0.0.30:57383", "d", rxDcid)));
    int lostAt = 0;
    // Stops at the first loss. If the device is never lost, lostAt stays 0 and the lower bound
    // fails.
    for (int i = 1; i <= 20 && !lostAt; ++i) {
        stack->slpTick();
        for (const auto& f : found)
            if (f.first == 1)
                lostAt = i;
    }
    EXPECT_GE(lostAt, 10);
    EXPECT_LE(lostAt, 14);
    // Loss changes the state but keeps the record, so the later announcement revives it and raises
    // event 0 a second time.
    EXPECT_EQ(find(deviceId)->state, 2);
    hear(w::slpAttrReply(announcement(deviceId, "10.0.0.30:57383", "d", rxDcid)));
    EXPECT_EQ(found.back().first, 0) << "heard again: rediscovered";
    EXPECT_EQ(find(deviceId)->state, 3);
}

TEST_F(Slp, LostDeviceWithoutChannelsExpiresFromTheTable)
{
    hear(w::slpAttrReply(announcement(deviceId, "10.0.0.30:57383", "d", rxDcid)));
    // The state is polled because the tick of the loss is not fixed. The bound of 20 keeps a
    // device that is never lost from hanging the test.
    for (int i = 0; i < 20 && find(deviceId)->state != 2; ++i)
        stack->slpTick();
    ASSERT_EQ(find(deviceId)->state, 2);
    // The record must survive the first 100 and be gone after one more, which pins the expiry to a
    // single step.
    tick(100);
    EXPECT_NE(find(deviceId), nullptr);
    tick(1);
    EXPECT_EQ(find(deviceId), nullptr);
}

TEST_F(Slp, RequestersGetFiveUnicastCopies)
{
    hear(w::slpAttrRequest("service:acn.esta"), 0x0A000040);
    hear(w::slpAttrRequest("service:acn.esta:///" + std::string(11, 'x')), 0x0A000041);  // URL of 31
    hear(w::slpAttrRequest("service:acn.esta:///" + std::string(12, 'x')), 0x0A000042);  // URL of 32
    hear(w::slpAttrRequest("service:other"), 0x0A000043);
    EXPECT_EQ(stack->slpRequesterCount(), 2u);
    int copiesTo40 = 0;
    // Forty ticks span nine announcement rounds (5, 9, up to 37), enough to show that the copies
    // stop at five. Comparing the address leaves the multicast copies out of the count.
    for (int i = 0; i < 40; ++i) {
        stack->slpTick();
        for (const auto& d : slpSends())
            copiesTo40 += d.to.ip == 0x0A000040;
    }
    EXPECT_EQ(copiesTo40, 5);
}

TEST_F(Slp, The33rdRequesterIsIgnored)
{
    for (std::uint32_t i = 0; i < 33; ++i)
        hear(w::slpAttrRequest("service:acn.esta"), 0x0A000100 + i);
    EXPECT_EQ(stack->slpRequesterCount(), 32u);
    hear(w::slpAttrRequest("service:acn.esta"), 0x0A000100);
    EXPECT_EQ(stack->slpRequesterCount(), 32u) << "a known requester is refreshed";
}

// Uses its own stack and sockets instead of the fixture, because the fixture has already started
// discovery. No adapter is set beforehand: slpStart takes the address from its argument, which
// must be a single one.
TEST(SlpStart, RefusesBadAddressesAndStopsItsThread)
{
    auto net = std::make_shared<RecordingSockets>();
    Stack stack(net);
    EXPECT_EQ(stack.slpStart(""), -1);
    EXPECT_EQ(stack.slpStart("10.0.0.1,10.0.0.2"), -1);
    ASSERT_EQ(stack.slpStart("10.0.0.1"), 0);
    EXPECT_EQ(stack.slpStart("10.0.0.1"), -1) << "already running";
    EXPECT_TRUE(net->joinedGroups().count(kSlpGroup));
    EXPECT_EQ(stack.slpStop(), 0);
    EXPECT_EQ(net->openCount(), 0u);
    ASSERT_EQ(stack.slpStart("10.0.0.1"), 0) << "starts again after a stop";
    EXPECT_EQ(stack.slpStop(), 0);
}

}  // namespace
}  // namespace shurelink::acn::test
