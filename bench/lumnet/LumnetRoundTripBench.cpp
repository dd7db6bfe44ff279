// From the simulator's MultiSVSet to the provider sink's call on the caller's
// thread: the path of every remote value change, through TCP, the network
// thread, the hidden window and the provider dispatch. Needs the pair of
// private network namespaces:
//
//   scripts/netns --pair build-rel/bench-bin/lumnet_roundtrip_bench

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "lumnet/LumnetLibrary.h"
#include "lumnetsim/Simulator.h"
#include "platform/message_queue.h"
#include "zelk_test_env.h"
#include "zelktest/network_namespace.h"

namespace {

using namespace lumnetlibrary;
using namespace std::chrono_literals;

// Keeps the last integer value delivered, and the other callbacks do nothing. The start value of
// -1 matches no value the benchmark sends, since those count up from 1.
struct LastValue final : ProviderEventSink {
    std::int32_t last = -1;
    void subscribeAll(const LumnetAddress&, const LumnetAddress&, bool) override {}
    void unsubscribeAll(const LumnetAddress&, const LumnetAddress&) override {}
    void locate(const LumnetAddress&, std::uint16_t) override {}
    void getVirtualDeviceList(const LumnetAddress&) override {}
    void setValue(const LumnetAddress&, std::uint16_t, const std::wstring&) override {}
    void setValue(const LumnetAddress&, std::uint16_t, double) override {}
    void setValue(const LumnetAddress&, std::uint16_t, std::int32_t value) override { last = value; }
    void getValue(const LumnetAddress&, const LumnetAddress&, std::uint16_t) override {}
    void getAttributes(const LumnetAddress&, const LumnetAddress&, const std::uint16_t*, std::int32_t) override {}
};

// Runs the calling thread's message loop until done() holds, and returns false once the timeout
// has passed. The queue is emptied before each test, so done() sees the effect of everything
// dispatched so far.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        plat::Msg msg;
        while (plat::peekMessage(msg, plat::PM_REMOVE)) {
            plat::dispatchMessage(msg);
        }
        if (done()) {
            return true;
        }
        // Yields rather than sleeps, as a sleep's length would be added to the measured round
        // trip.
        std::this_thread::yield();
    }
    return false;
}

void MultiSVSetToProviderSink(benchmark::State& state)
{
    const std::string path = std::string(zelktest::declared("ZELK_LUMNET_LIBRARY"));
    // RTLD_NOW resolves the library's symbols here, so no lazy binding falls into the timed loop.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        state.SkipWithError(::dlerror());
        return;
    }
    auto get = reinterpret_cast<GetLumnetLibraryFunction>(::dlsym(module, "GetLumnetLibrary"));
    LumnetLibrary* library = nullptr;
    get(&library);
    LastValue sink;
    library->provider().addEventSink(&sink);

    lumnetsim::Config config;
    config.device = 30;
    config.address = "10.77.0.2";
    config.controller = true;
    lumnetsim::Simulator simulator(config);
    bool started = false;
    // A thread enters a network namespace for itself alone, so the simulator is started from a
    // helper thread and this one stays on the library's side. The join comes before started is
    // read, which is why a plain bool is enough.
    std::thread peer([&] { started = zelktest::enterPeerNamespace() && simulator.start(); });
    peer.join();
    const std::uint8_t mac[6] = {};
    library->start(1, false, mac, L"10.77.0.1", L"255.255.255.0", L"0.0.0.0", L"BENCH");
    // If the peer thread failed, the short circuit skips the five-second wait.
    if (!started || !pumpUntil([&] { return simulator.started(); }, 5s)) {
        state.SkipWithError("the simulator did not reach the library");
    } else {
        const lumnetsim::Address console{1, 0, 0};
        std::int32_t value = 0;
        for (auto _ : state) {
            // Counting up before the send makes each value differ from the one the sink holds: the
            // first round sends 1 while last is -1, the next 2 while last is 1. An old delivery
            // therefore can't end the wait.
            ++value;
            simulator.sendSetValue(console, 7, value);
            if (!pumpUntil([&] { return sink.last == value; }, 2s)) {
                state.SkipWithError("a value did not arrive");
                // SkipWithError doesn't leave the loop by itself.
                break;
            }
        }
    }
    simulator.stop();
    library->stop();
    // The sink lives on this stack frame, so it is deregistered before the function returns.
    library->provider().removeEventSink(&sink);
    library->release();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string why;
    const auto addresses = zelktest::privateNetworkNamespace(&why);
    if (!addresses || addresses->peer == 0) {
        std::printf("lumnet_roundtrip_bench: skipped, needs scripts/netns --pair (%s)\n", why.c_str());
        return 0;
    }
    // Wall time is used because much of the path runs on other threads, whose work the main
    // thread's CPU time would miss.
    benchmark::RegisterBenchmark("MultiSVSetToProviderSink", MultiSVSetToProviderSink)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
