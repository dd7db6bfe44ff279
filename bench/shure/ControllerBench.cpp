// The steady state of a live receiver: one EVENT from the stack's DMP
// callback through the event pump's record, the device table and the
// property map to the sink. Threadless: the cost of the cross-thread post is
// measured apart, with the controller's real pump threads.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "NoNetwork.h"
#include "shurelink/ShureLinkController.h"

namespace {

using namespace shurelink;
using namespace shurelink::acn;

// Both benchmarks build a LiveReceiver, which brings a controller to the state where device events
// reach the sink, then feed onDmp under the stack's lock and compare the sink's count with what
// was sent. The controller takes events in at onDmp and handles them later: EventToSink does that
// itself with runPending, while EventBurstThroughThePump leaves it to the controller's thread. The
// setup must be finished before the timed loops, since its own replies also reach the sink.
class CountingSink final : public IShureLinkEvents {
public:
    // Raised only by the two handlers whose addresses the benchmarks send, 2000114 and 2000812. It
    // is atomic because, with threads on, the pump thread increments it while the benchmark thread
    // polls it.
    std::atomic<std::size_t> values{0};
    void onLog(std::string) override {}
    void onDeviceConnected(std::string, std::string) override {}
    void onDeviceDisconnected(std::string, std::string) override {}
    void onDeviceRefused(std::string, std::string) override {}
    void onTick() override {}
    void onDeviceText1000000(std::string, std::string) override {}
    void onDeviceText1000012(std::string, std::string) override {}
    void onDeviceTextReserved(std::string, std::string) override {}
    void onChannelText2000001(std::string, std::uint8_t, std::string) override {}
    void onChannelByte2000102(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelByte2000104(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelLong2000114(std::string, std::uint8_t, std::uint32_t) override { ++values; }
    void onChannelLong2000118(std::string, std::uint8_t, std::uint32_t) override {}
    void onChannelLong200011A(std::string, std::uint8_t, std::uint32_t) override {}
    void onChannelByte2000120(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelByte2000610(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelValueReserved(std::string, std::uint8_t, std::uint32_t) override {}
    void onChannelByte2000613(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelText2000802(std::string, std::uint8_t, std::string) override {}
    void onChannelLong2000804(std::string, std::uint8_t, std::uint32_t) override {}
    void onChannelByte200080E(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelWord2000810(std::string, std::uint8_t, std::uint16_t) override {}
    void onChannelWord2000812(std::string, std::uint8_t, std::uint16_t) override { ++values; }
    void onChannelWord2000813(std::string, std::uint8_t, std::uint16_t) override {}
    void onChannelByte2000815(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelByte2001100(std::string, std::uint8_t, std::uint8_t) override {}
    void onChannelWord200110A(std::string, std::uint8_t, std::uint16_t) override {}
    void onChannelByte200081B(std::string, std::uint8_t, std::uint8_t) override {}
};

// A controller on no network with one ULXD Quad that has finished its
// sequence, so its events are passed on.
struct LiveReceiver {
    // Plays the receiver's side of the start sequence by hand. The order matters: the component
    // must exist before discovery names it, the session must be reported up before replies arrive,
    // and the replies follow the device's own lists of subscriptions and reads.
    explicit LiveReceiver(bool threads)
    {
        ShureLinkController::Options options;
        options.sockets = [] { return std::make_shared<test::NoNetwork>(); };
        options.lookup = [](const std::string&, AdapterInfo& info) {
            info.description = "bench0";
            info.address = 0x0A000001;
            info.mask = 0xFFFFFF00;
            return true;
        };
        // False leaves posted work waiting for runPending on the calling thread; true lets the
        // controller's own threads serve it.
        options.threads = threads;
        controller = std::make_unique<ShureLinkController>(&sink, "bench0", options);
        controller->setRunning(true);
        controller->start();
        Stack& stack = *controller->stack();
        Cid cid, dcid;
        cidFromText("5A1B0000-0000-4000-8000-00000000000A", cid);
        cidFromText("CCD3A842-E139-11DF-8DA7-0015C5F3F612", dcid);
        {
            std::lock_guard guard(stack.lock());
            // The component is added and filled in under one hold of the lock, so no other stack
            // thread sees it without its state and address.
            rx = stack.sdtAddComponent(&cid, &dcid, false, 1);
            rx->state = 3;
            rx->adhoc = TransportAddress{0x0A000002, kSdtAdhocPort};
        }
        controller->onDiscovery(0, rx);
        controller->onSdtEvent(sdt_event::kOutgoingUp, controller->localComponent(), rx, controller->session());
        // A copy, so the loops below walk fixed lists even if the replies they deliver change the
        // device's entry in the table.
        const DeviceEntry entry = controller->devices().at(cid);
        for (std::uint32_t a : entry.firstSubscriptions)
            deliver(dmp_vector::kSubscribeAccept, a, {});
        // Each read is answered with a four-byte zero. These values can reach the sink too, so its
        // count need not be 0 when the constructor returns.
        for (std::uint32_t a : entry.getSet)
            deliver(dmp_vector::kGetPropertyReply, a, {0, 0, 0, 0});
        for (std::uint32_t a : entry.secondSubscriptions)
            deliver(dmp_vector::kSubscribeAccept, a, {});
        settle();
    }
    ~LiveReceiver() { controller->shutdown(); }

    // The value is held by value, so its bytes stay alive for the whole onDmp call. An empty one,
    // as the subscription accepts use, is passed with length 0. The length is narrowed to 16 bits,
    // so a value must stay below 65536 bytes.
    void deliver(int vector, std::uint32_t address, std::vector<std::uint8_t> value)
    {
        std::lock_guard guard(controller->stack()->lock());  // as the receive thread calls it
        controller->onDmp(vector, controller->localComponent(), rx, controller->session(), address, value.data(),
                          std::uint16_t(value.size()));
    }
    void settle()
    {
        controller->runPending();
    }

    CountingSink sink;
    // Declared after the sink, which it holds by pointer, so it is destroyed first; the destructor
    // has shut it down before either goes.
    std::unique_ptr<ShureLinkController> controller;
    // Not owned here: it points at the component sdtAddComponent returned and is handed back to
    // the controller with each event.
    Component* rx = nullptr;
};

void EventToSink(benchmark::State& state)
{
    LiveReceiver live(false);
    const std::uint8_t level[4] = {0, 0, 1, 0x2C};
    // Counted from here, because the setup may already have raised the sink's count.
    const std::size_t before = live.sink.values;
    for (auto _ : state) {
        {
            std::lock_guard guard(live.controller->stack()->lock());
            // 0x2010114 is 0x2000114 with 1 in the bits from 16 up, which carry the channel, so it
            // ends in onChannelLong2000114. The four bytes are 300 in network byte order (0x012C).
            live.controller->onDmp(dmp_vector::kEvent, live.controller->localComponent(), live.rx,
                                   live.controller->session(), 0x2010114, level, 4);
        }
        // Run once for each event, so that nothing piles up and the iteration includes the whole
        // way to the sink.
        live.controller->runPending();
    }
    // Each EVENT must raise the count exactly once: 5000 iterations need 5000 more values.
    // Otherwise the time would describe events dropped on the way.
    if (live.sink.values - before != std::size_t(state.iterations()))
        state.SkipWithError("events were not passed on");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(EventToSink);

// A burst of 1000 meter events posted by the receive side and served by the
// event pump thread: the time until the sink has all of them.
void EventBurstThroughThePump(benchmark::State& state)
{
    LiveReceiver live(true);
    // The sequence above was posted to the pump; wait until it is through.
    while (live.sink.values == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    const std::uint8_t meter[2] = {0x01, 0x02};
    for (auto _ : state) {
        // Taken before the first post, since the pump may serve events while the burst is still
        // being sent.
        const std::size_t target = live.sink.values + 1000;
        for (int i = 0; i < 1000; ++i) {
            // Locked anew for each event, so the pump can get in between two posts if it needs the
            // stack.
            std::lock_guard guard(live.controller->stack()->lock());
            // The low bits of i choose one of four channels: i = 6 gives 0x2020812. Each channel
            // gets 250 of the 1000 events.
            live.controller->onDmp(dmp_vector::kEvent, live.controller->localComponent(), live.rx,
                                   live.controller->session(), 0x2000812 | (std::uint32_t(i % 4) << 16), meter, 2);
        }
        // Yields instead of sleeping, as a sleep's own length would be added to the measured time.
        // The loop relies on every event raising the count, so merging events in the pump would
        // keep it from ending.
        while (live.sink.values < target)
            std::this_thread::yield();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(EventBurstThroughThePump)->Unit(benchmark::kMillisecond);

}  // namespace
