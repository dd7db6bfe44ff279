// The controller without its threads: start and stop, setters, the status
// dump, and the device table through the handlers the stack calls. Posted
// records are served by runPending() on the test's thread; the sockets
// only record.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "CidText.h"
#include "RecordingSink.h"
#include "RecordingSockets.h"
#include "shurelink/ShureLink.h"
#include "shurelink/ShureLinkController.h"

namespace shurelink {
namespace {

using namespace acn;
using acn::test::cidOf;
using shurelink::test::RecordingSink;
using RecordingSockets = acn::test::RecordingSockets;

// The first two are models the controller tracks; it passes over the third, as the discovery test
// checks.
constexpr const char* kUlxdQuad = "CCD3A842-E139-11DF-8DA7-0015C5F3F612";
constexpr const char* kAxientDigitalDual = "CD282D40-E139-11DF-8481-0015C5F3F612";
constexpr const char* kPsm1000 = "CCC93646-E139-11DF-81B4-0015C5F3F612";

// Sixteen bytes counting up from the seed, wrapping past 0xFF: 0x10 gives 10, 11 and so on to 1F.
// Different seeds give different identifiers.
Cid seeded(std::uint8_t seed)
{
    Cid cid;
    for (int i = 0; i < 16; ++i)
        cid.bytes[i] = std::uint8_t(seed + i);
    return cid;
}

// A controller on recording sockets with one known adapter. With threads off, posted work waits
// for runPending(): start(), sdt() and dmp() call it themselves, so the sink is up to date when
// they return, while discovered() leaves posted work waiting.
class Controller : public ::testing::Test {
protected:
    Controller()
    {
        adapter.description = "zelk0";
        adapter.address = 0x0A000001;
        adapter.mask = 0xFFFFFF00;
        adapter.hardware = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0, 0};
        ShureLinkController::Options options;
        // The stack gets the test's own recorder, so net shows what it sent.
        options.sockets = [this] { return net; };
        options.lookup = [this](const std::string& name, AdapterInfo& info) {
            if (name != "zelk0")
                return false;
            info = adapter;
            return true;
        };
        options.threads = false;
        controller = std::make_unique<ShureLinkController>(&sink, "zelk0", options);
    }

    // The start's log lines are served and then cleared, so a test that calls this begins with an
    // empty sink.
    void start()
    {
        controller->setRunning(true);
        ASSERT_TRUE(controller->start());
        controller->runPending();
        sink.clear();
    }

    // A receiver the stack heard announced (state 3).
    Component* receiver(std::uint8_t seed, const char* dcid)
    {
        // The component goes straight into the stack's table, under the stack's lock, and the
        // controller is not told. Tests use this alone for a receiver the controller has not heard
        // of.
        Stack& stack = *controller->stack();
        std::lock_guard guard(stack.lock());
        const Cid cid = seeded(seed);
        const Cid model = cidOf(dcid);
        Component* c = stack.sdtAddComponent(&cid, &model, false, 1);
        c->state = 3;
        // Each seed has its own address: 0x10 gives 10.0.0.32. Seeds up to 0xEF stay inside the
        // adapter's subnet.
        c->adhoc = TransportAddress{0x0A000010u + seed, kSdtAdhocPort};
        return c;
    }

    Component* discovered(std::uint8_t seed, const char* dcid = kUlxdQuad)
    {
        Component* c = receiver(seed, dcid);
        // Event 0 reports the component as heard. receiver() has released the stack's lock by now,
        // so the handler is not called with it held.
        controller->onDiscovery(0, c);
        return c;
    }

    void sdt(int event, Component* rx)
    {
        // The session is read at the time of the call; it is null until a tracked receiver has
        // been discovered.
        controller->onSdtEvent(event, controller->localComponent(), rx, controller->session());
        controller->runPending();
    }

    // Without a value the handler gets size 0 and a data pointer that may be null.
    void dmp(int vector, Component* rx, std::uint32_t address, std::vector<std::uint8_t> value = {})
    {
        controller->onDmp(vector, controller->localComponent(), rx, controller->session(), address, value.data(),
                          std::uint16_t(value.size()));
        controller->runPending();
    }

    DeviceEntry entryOf(Component* rx)
    {
        // The entry returned is a copy and does not follow later events, so tests fetch it again
        // after each step. A missing device fails the test and yields a default entry instead of
        // reading past the end of the table.
        auto table = controller->devices();
        auto it = table.find(rx->cid);
        EXPECT_NE(it, table.end());
        return it == table.end() ? DeviceEntry{} : it->second;
    }

    // Members are destroyed in reverse order: the controller goes first, while the sink, adapter
    // and sockets it was given still exist. Keep it last.
    std::shared_ptr<RecordingSockets> net = std::make_shared<RecordingSockets>();
    AdapterInfo adapter;
    RecordingSink sink;
    std::unique_ptr<ShureLinkController> controller;
};

TEST_F(Controller, StartPostsTheAdapterAndCidLinesAndStopLogsTwoLines)
{
    controller->setRunning(true);
    ASSERT_TRUE(controller->start());
    EXPECT_TRUE(sink.lines().empty()) << "start lines are posted, not called";
    controller->runPending();
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{
                                "onLog|PROT : Using 'zelk0  Ip= 10.0.0.1 {255.255.255.0}\n",
                                "onLog|PROT : CID <22334455-0000-11DD-A000-000FD4CCCCCC>\n",
                            }));
    // The CID begins with 22334455, the same as bytes 2 to 5 of the fixture's hardware address.
    EXPECT_EQ(controller->ownCid().bytes[0], 0x22);
    ASSERT_NE(controller->localComponent(), nullptr);
    EXPECT_EQ(controller->localComponent()->fctn, "Ke mixing console");
    EXPECT_EQ(controller->localComponent()->uacn, "Tallowmere");
    EXPECT_EQ(controller->localComponent()->state, 1);
    EXPECT_TRUE(controller->localComponent()->dcid.isNull());
    sink.clear();
    // Unlike the start lines, the stop lines reach the sink without a runPending(), as they are
    // checked right after this call.
    EXPECT_TRUE(controller->shutdown());
    EXPECT_EQ(sink.lines(),
              (std::vector<std::string>{"onLog|PROT : Shutting down ShureLink", "onLog|PROT : ShureLink shut down"}));
    EXPECT_EQ(controller->stack(), nullptr);
    sink.clear();
    controller->shutdown();
    EXPECT_TRUE(sink.lines().empty()) << "a second shutdown does nothing";
}

TEST_F(Controller, StartFailsQuietlyWithoutAnUsableAdapter)
{
    struct Case {
        const char* name;
        std::uint32_t address, mask;
    };
    // One thing is wrong in each case: an unknown name, a zero address, a zero mask.
    for (const Case& c : {Case{"zelk9", 0x0A000001, 0xFFFFFF00}, Case{"zelk0", 0, 0xFFFFFF00},
                          Case{"zelk0", 0x0A000001, 0}}) {
        adapter.address = c.address;
        adapter.mask = c.mask;
        ShureLinkController::Options options;
        options.sockets = [this] { return net; };
        options.lookup = [this](const std::string& name, AdapterInfo& info) {
            // Filled in even for the unknown name, so that case shows that the lookup's result
            // counts and not just the fields.
            info = adapter;
            return name == "zelk0";
        };
        options.threads = false;
        ShureLinkController failing(&sink, c.name, options);
        failing.setRunning(true);
        EXPECT_FALSE(failing.start()) << c.name << " " << c.address << " " << c.mask;
        EXPECT_FALSE(failing.started());
        failing.runPending();
        // Stopping after a failed start is allowed; it must log nothing and leave no socket open.
        failing.shutdown();
        EXPECT_TRUE(sink.lines().empty());
        EXPECT_EQ(net->openCount(), 0u);
    }
}

TEST_F(Controller, SettersPostTheirAddressWithTheLowByte)
{
    start();
    const Cid device = seeded(0x10);
    // The channel lands in the second byte of the address and the value is cut to its low byte:
    // channel 2 with 0x1FF becomes 0x2020102 with 0xFF. identify() takes no channel, so 0x101
    // becomes 0x1000021 with 1, and a level of -1 becomes 0xFF.
    controller->encoder().setChannelLevel(device, 2, 0x1FF);
    controller->encoder().setChannelProperty(device, 3, 5);
    controller->encoder().identify(device, 0x101);
    controller->encoder().setChannelLevel(device, 0, -1);
    // Read before runPending(), while the requests are still waiting.
    const auto queued = controller->queuedSetRequests();
    ASSERT_EQ(queued.size(), 4u);
    const std::pair<std::uint32_t, std::uint8_t> expected[] = {
        {0x2020102, 0xFF}, {0x2030104, 5}, {0x1000021, 1}, {0x2000102, 0xFF}};
    for (std::size_t i = 0; i < queued.size(); ++i) {
        EXPECT_EQ(queued[i].cid, device);
        EXPECT_EQ(queued[i].address, expected[i].first) << i;
        EXPECT_EQ(queued[i].value, expected[i].second) << i;
    }
    // A device the stack does not hold: the requests are dropped silently.
    net->take();
    controller->runPending();
    EXPECT_TRUE(net->take().empty());
    EXPECT_TRUE(sink.lines().empty());
}

TEST_F(Controller, SetRequestForAKnownReceiverReachesItsChannel)
{
    start();
    Component* rx = discovered(0x10);
    sdt(sdt_event::kOutgoingUp, rx);
    // Throws away the traffic of the discovery and connection, so the search below sees only what
    // follows the request.
    net->take();
    controller->encoder().identify(rx->cid, 0x101);
    controller->runPending();
    // SET_PROPERTY of 0x1000021 with the value byte 1, sent or (the receiver
    // is not joined here) waiting in the channel's queue for it.
    const std::vector<std::uint8_t> request = {0x02, 0x02, 0x01, 0x00, 0x00, 0x21, 0x01};
    // Looks for the request anywhere in the bytes, so the headers around it do not matter.
    auto holds = [&](const std::vector<std::uint8_t>& bytes) {
        return std::search(bytes.begin(), bytes.end(), request.begin(), request.end()) != bytes.end();
    };
    bool found = false;
    for (const auto& sent : net->take())
        found = found || holds(sent.bytes);
    // The channel's queue belongs to the stack and is walked under its lock. The destination is
    // compared too, so a request queued for another component would not count.
    std::lock_guard guard(controller->stack()->lock());
    for (ClientQueue* q = controller->session()->channel->queue; q; q = q->next)
        found = found || (q->destination == rx && holds(q->buffer));
    EXPECT_TRUE(found);
}

TEST_F(Controller, StatusDumpListsTheDeviceTable)
{
    std::ostringstream empty;
    // Works before start() as well, and reports an empty table.
    controller->dumpStatus(empty);
    EXPECT_EQ(empty.str(), "------------------------\nNum devices 0\n------------------------\n");
    start();
    Component* a = discovered(0x10);
    discovered(0x30);
    // Only one of the two is connected, so the expected text also fixes the order: seed 0x10 comes
    // before 0x30.
    sdt(sdt_event::kOutgoingUp, a);
    std::ostringstream two;
    controller->dumpStatus(two);
    EXPECT_EQ(two.str(),
              "------------------------\nNum devices 2\n"
              "Dev connected: 1, sub done 0, get done 0\n"
              "Dev connected: 0, sub done 0, get done 0\n"
              "------------------------\n");
}

TEST_F(Controller, DiscoveryTracksReceiversOfTheModelTableOnly)
{
    start();
    Component* transmitter = discovered(0x70, kPsm1000);
    // A model that is not in the table leaves no entry and does not open a session either.
    EXPECT_TRUE(controller->devices().empty());
    EXPECT_EQ(controller->session(), nullptr);
    (void)transmitter;

    Component* first = discovered(0x10);
    Session* session = controller->session();
    ASSERT_NE(session, nullptr) << "the first receiver makes the session";
    EXPECT_TRUE(entryOf(first).connecting);
    Component* second = discovered(0x30, kAxientDigitalDual);
    EXPECT_EQ(controller->session(), session) << "the second joins it";
    EXPECT_EQ(entryOf(second).familyCode, 4u);

    // Heard again while still in the table: the entry stays as it is.
    sdt(sdt_event::kOutgoingUp, first);
    controller->onDiscovery(0, first);
    EXPECT_TRUE(entryOf(first).connected);
    EXPECT_FALSE(entryOf(first).connecting);
    // A lost event changes nothing.
    controller->onDiscovery(1, second);
    // The entry outlives the lost event; it is connectionCheck() that erases receivers no longer
    // announced.
    EXPECT_EQ(controller->devices().size(), 2u);
    // A synthetic DCID added to the model table is tracked like a listed one.
    const Cid synthetic = seeded(0xA0);
    // The new identifier borrows the ULXD quad's model entry, so nothing but the DCID differs from
    // a listed receiver.
    controller->encoder().models().add(synthetic, *controller->encoder().models().find(cidOf(kUlxdQuad)));
    Component* made = receiver(0x50, kPsm1000);
    // Set before onDiscovery(), which is where the controller judges the DCID.
    made->dcid = synthetic;
    controller->onDiscovery(0, made);
    EXPECT_EQ(controller->devices().size(), 3u);
}

// A receiver announced in the start's window between starting discovery and
// making the own component is in the stack but was never joined; the start
// takes it up once the own component exists. One already tracked is left.
TEST_F(Controller, ReceiversAnnouncedBeforeTheOwnComponentAreJoinedOnce)
{
    start();
    Component* tracked = discovered(0x30, kAxientDigitalDual);
    sdt(sdt_event::kOutgoingUp, tracked);
    // In the stack but not passed to onDiscovery(), which is the state such an early receiver is
    // left in.
    Component* early = receiver(0x10, kUlxdQuad);
    Component* transmitter = receiver(0x70, kPsm1000);
    controller->joinAnnouncedReceivers();
    EXPECT_TRUE(entryOf(early).connecting);
    EXPECT_TRUE(entryOf(tracked).connected);
    // Were the tracked receiver joined a second time, connecting would be set again.
    EXPECT_FALSE(entryOf(tracked).connecting);
    EXPECT_EQ(controller->devices().count(transmitter->cid), 0u);
    EXPECT_EQ(controller->devices().size(), 2u);
}

// Walks one receiver through the whole sequence: first subscriptions, gets, second subscriptions,
// then events. Each stage ends when its last address is answered, and before and after each the
// test checks what reaches the sink.
TEST_F(Controller, UlxdQuadRunsThroughSubscribeGetSubscribeAndEvents)
{
    start();
    Component* rx = discovered(0x10);
    const std::string cid = cidToText(rx->cid);
    sdt(sdt_event::kOutgoingUp, rx);
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"onDeviceConnected|" + cid + "|ULXD Quad Receiver"}));
    DeviceEntry entry = entryOf(rx);
    ASSERT_EQ(entry.firstSubscriptions.size(), 29u);
    ASSERT_EQ(entry.getSet.size(), 45u);
    ASSERT_EQ(entry.secondSubscriptions.size(), 16u);
    // Kept aside because entry is overwritten below, while the loops still need the full sets.
    const auto first = entry.firstSubscriptions;
    const auto gets = entry.getSet;
    const auto second = entry.secondSubscriptions;

    // Nothing is passed on before its time.
    sink.clear();
    // The value is 0x0000012C, or 300. The same bytes come back as a get reply below and are
    // passed on then.
    dmp(dmp_vector::kEvent, rx, 0x2010114, {0, 0, 1, 0x2C});
    EXPECT_TRUE(sink.lines().empty()) << "event before any subscription was accepted";

    for (std::uint32_t address : first)
        dmp(dmp_vector::kSubscribeAccept, rx, address);
    entry = entryOf(rx);
    // The last accept completes the first stage; the gets are still open.
    EXPECT_TRUE(entry.subDone);
    EXPECT_FALSE(entry.getDone);

    // A reply for an address not asked for is not passed on.
    sink.clear();
    // The same property as 0x2010114 but for channel 7, which is not among the gets.
    dmp(dmp_vector::kGetPropertyReply, rx, 0x2070114, {0, 0, 0, 7});
    EXPECT_TRUE(sink.lines().empty());
    for (std::uint32_t address : gets) {
        // Four zero bytes answer the other addresses; the one checked below gets 300, so its line
        // can be told apart.
        std::vector<std::uint8_t> value(4, 0);
        if (address == 0x2010114)
            value = {0, 0, 1, 0x2C};
        dmp(dmp_vector::kGetPropertyReply, rx, address, value);
    }
    const auto lines = sink.lines();
    // Counted rather than searched for, so a reply passed on twice would fail. Channel 1 comes
    // from the second byte of 0x2010114.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "onChannelLong2000114|" + cid + "|1|300"), 1);
    entry = entryOf(rx);
    EXPECT_TRUE(entry.getDone);
    // Events have to wait for the second subscriptions as well.
    EXPECT_FALSE(entry.eventsReady);

    sink.clear();
    dmp(dmp_vector::kEvent, rx, 0x2000812, {0x01, 0x02});
    EXPECT_TRUE(sink.lines().empty()) << "event before the second subscriptions";
    for (std::uint32_t address : second)
        dmp(dmp_vector::kSubscribeAccept, rx, address);
    EXPECT_TRUE(entryOf(rx).eventsReady);
    dmp(dmp_vector::kEvent, rx, 0x2000812, {0x01, 0x02});
    dmp(dmp_vector::kSubscribeAccept, rx, 0x2990000);  // in neither set: nothing changes
    // The event was sent twice, before and after the last accept, but shows up once: the early one
    // was dropped, not held back. The bytes 01 02 read as 258.
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"onChannelWord2000812|" + cid + "|0|258"}));
    std::ostringstream status;
    controller->dumpStatus(status);
    EXPECT_NE(status.str().find("Dev connected: 1, sub done 1, get done 1"), std::string::npos);
}

TEST_F(Controller, GetFailAndSubscribeRejectAreLoggedAndPassedOver)
{
    start();
    Component* rx = discovered(0x10);
    sdt(sdt_event::kOutgoingUp, rx);
    DeviceEntry entry = entryOf(rx);
    const auto first = entry.firstSubscriptions;
    const auto gets = entry.getSet;
    sink.clear();
    // One address is turned down and the rest accepted, so the stage can finish only if a reject
    // counts as an answer.
    const std::uint32_t rejected = *first.begin();
    dmp(dmp_vector::kSubscribeReject, rx, rejected, {3});
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"onLog|PROT : ULXD Quad Receiver DMP-Addr : '" +
                                                      DmpAddressDecoder::addressText(rejected) +
                                                      "' -> DMP_VECTOR_SUBSCRIBE_REJECT !"}));
    for (std::uint32_t address : first)
        if (address != rejected)
            dmp(dmp_vector::kSubscribeAccept, rx, address);
    EXPECT_TRUE(entryOf(rx).subDone) << "the reject does not hold the sequence";

    sink.clear();
    bool failedOne = false;
    for (std::uint32_t address : gets) {
        if (!failedOne) {
            dmp(dmp_vector::kGetPropertyFail, rx, address, {1});
            failedOne = true;
        } else {
            dmp(dmp_vector::kGetPropertyReply, rx, address, std::vector<std::uint8_t>(8, 0));
        }
    }
    // Filtered by prefix, since the replies may add lines of their own; exactly one log line may
    // come from the failed get.
    EXPECT_EQ(sink.linesStartingWith("onLog|"), (std::vector<std::string>{"onLog|PROT : DMP_VECTOR_GET_PROPERTY_FAIL"}));
    entry = entryOf(rx);
    EXPECT_TRUE(entry.getDone) << "a failed get does not hold the sequence";
    // A failed get leaves the set just as an answered one does.
    EXPECT_TRUE(entry.getSet.empty());
}

TEST_F(Controller, ConnectionEventsAndTheirLogLines)
{
    start();
    Component* rx = discovered(0x10);
    // Known to the stack but not to the controller's table, which is what the "can't find device"
    // lines need.
    Component* stranger = receiver(0x60, kUlxdQuad);
    const std::string cid = cidToText(rx->cid);
    struct Case {
        int event;
        Component* who;
        std::vector<std::string> lines;
    };
    // The order matters, as the cases share one receiver and each starts from the state the last
    // one left: a failed connect is silent before kOutgoingUp and reports a disconnect after it.
    const Case cases[] = {
        {sdt_event::kIncomingUp, rx, {}},
        {sdt_event::kConnectFailed, rx, {}},  // not connected yet: no event
        {sdt_event::kOutgoingUp, rx, {"onDeviceConnected|" + cid + "|ULXD Quad Receiver"}},
        {sdt_event::kConnectFailed, rx,
         {"onDeviceDisconnected|" + cid + "|ULXD Quad Receiver",
          "onLog|PROT : SdtCallback  - component connect timed out ULXD Quad Receiver !"}},
        {sdt_event::kRefused, rx, {"onDeviceRefused|" + cid + "|ULXD Quad Receiver"}},
        {sdt_event::kOutgoingDown, rx, {"onDeviceDisconnected|" + cid + "|ULXD Quad Receiver"}},
        {sdt_event::kOutgoingUp, stranger, {"onLog|PROT : SdtCallback - component connect accepted - can't find device !"}},
        {sdt_event::kRefused, stranger, {"onLog|PROT : SdtCallback - comonent connect refused - can't find device !"}},
        {sdt_event::kConnectFailed, stranger, {"onLog|PROT : SdtCallback - component connect timed out - unknown device !"}},
        {sdt_event::kOutgoingDown, stranger, {"onLog|PROT : SdtCallback - component disconnected - can't find device !"}},
        {6, rx, {"onLog|PROT : SdtCallback: Invalid event"}},
    };
    for (const Case& c : cases) {
        sink.clear();
        sdt(c.event, c.who);
        EXPECT_EQ(sink.lines(), c.lines) << "event " << c.event;
    }
    EXPECT_FALSE(entryOf(rx).connected);
    EXPECT_FALSE(entryOf(rx).connecting);

    sink.clear();
    dmp(dmp_vector::kGetPropertyReply, stranger, 0x1000000, {'A', 0});
    dmp(dmp_vector::kSubscribeAccept, stranger, 0x1000000);
    // A vector the controller does not handle; its number appears in the log line.
    dmp(5, rx, 0x1000000);
    // Called directly because dmp() passes the controller's own component, and this case needs a
    // null one.
    controller->onDmp(dmp_vector::kEvent, nullptr, rx, controller->session(), 0x1000000, nullptr, 0);
    controller->runPending();
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"onLog|PROT : Unknown device for GET PROP reply!",
                                                      "onLog|Unknown device for SUBSCRIBE ACCEPT!\n",
                                                      "onLog|PROT : DmpCallback => Unsupported DMP vector:5\n",
                                                      "onLog|PROT : DmpCallback with invalid object input"}));
}

TEST_F(Controller, ConnectionCheckJoinsOneIdleReceiverPerCheckAndErasesLostOnes)
{
    start();
    Component* a = discovered(0x10);
    Component* b = discovered(0x30);
    Component* gone = discovered(0x50);
    // Up and then down leaves each receiver in the table but neither connected nor connecting,
    // which is what the check looks for.
    for (Component* rx : {a, b, gone}) {
        sdt(sdt_event::kOutgoingUp, rx);
        sdt(sdt_event::kOutgoingDown, rx);
    }
    {
        std::lock_guard guard(controller->stack()->lock());
        gone->state = 2;  // no longer announced
    }
    controller->connectionCheck();
    // A copy, so it has to be fetched again after the second check.
    auto table = controller->devices();
    EXPECT_EQ(table.size(), 2u) << "the receiver no longer discovered is erased";
    EXPECT_EQ(table.count(gone->cid), 0u);
    // Which of the two is joined first is left open; the sum only demands that it is exactly one.
    EXPECT_EQ(int(table[a->cid].connecting) + int(table[b->cid].connecting), 1) << "one join per check";
    controller->connectionCheck();
    table = controller->devices();
    // The receiver joined by the first check is still connecting, so the second check moves on to
    // the other.
    EXPECT_TRUE(table[a->cid].connecting && table[b->cid].connecting);

    // Connected again, a finished sequence starts over from the first set;
    // heard again after being erased, a receiver is inserted afresh.
    sdt(sdt_event::kOutgoingUp, a);
    // The full count shows that the set was filled again and not carried on from where it stood.
    EXPECT_EQ(entryOf(a).firstSubscriptions.size(), 29u);
    {
        std::lock_guard guard(controller->stack()->lock());
        gone->state = 3;
    }
    // Its entry was erased, so this counts as a first discovery and starts a new join.
    controller->onDiscovery(0, gone);
    EXPECT_TRUE(entryOf(gone).connecting);
}

// The exported library object, without a network: an adapter that does not
// exist is never started.
TEST(ShureLinkLibrary, ReferenceCountedSingletonAndFailedStart)
{
    RecordingSink first, second;
    shurelinklibrary::ShureLinkLibrary* a = nullptr;
    shurelinklibrary::ShureLinkLibrary* b = nullptr;
    // Each call takes a reference that needs its own release(). The second call returns the same
    // object, and its sink must stay as empty as the first.
    GetShureLinkLibrary(&a, &first);
    GetShureLinkLibrary(&b, &second);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    a->start("zelk-no-such-adapter");
    EXPECT_FALSE(a->isStarted());
    a->start("lo");  // the failed start's controller stays until stop
    EXPECT_FALSE(a->isStarted());
    // With nothing started the setter has no device to reach; it must return without logging.
    a->setChannelLevel("22334455-0000-11DD-A000-000FD4CCCCCC", 1, 1);
    std::ostringstream status;
    a->dumpStatus(&status);
    EXPECT_NE(status.str().find("Num devices 0"), std::string::npos);
    a->stop();
    // Must also work after stop(), when no start is in effect.
    a->dumpStatus(&status);
    EXPECT_TRUE(first.lines().empty()) << "a failed start logs nothing, and so does its stop";
    EXPECT_TRUE(second.lines().empty());
    b->release();
    a->release();
    shurelinklibrary::ShureLinkLibrary* fresh = nullptr;
    // Once both references are released, the library can be fetched again and goes through a
    // failed start and stop as before.
    GetShureLinkLibrary(&fresh, &second);
    fresh->start("zelk-no-such-adapter");
    fresh->stop();
    fresh->release();
}

}  // namespace
}  // namespace shurelink
