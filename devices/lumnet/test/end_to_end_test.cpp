// The library, loaded as its users load it, against the simulated node in a
// second network namespace joined by a veth pair. Protocol time runs ten
// times faster than real time.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "RecordingSinks.h"
#include "lumnetsim/Simulator.h"
#include "platform/message_queue.h"
#include "zelktest/network_namespace.h"

namespace lumnettest {
namespace {

using namespace std::chrono_literals;
using lumnetsim::Record;

constexpr std::uint16_t kLibraryDevice = 1;
constexpr std::uint32_t kScale = 10;

// Pumps the test thread's messages until the condition holds or the time is up.
template <class Condition>
bool pumpUntil(Condition condition, std::chrono::milliseconds timeout = 5000ms)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        plat::Msg msg;
        while (plat::peekMessage(msg, plat::PM_REMOVE)) {
            plat::dispatchMessage(msg);
        }
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

bool has(const std::vector<std::wstring>& calls, const std::wstring& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// An address as a caller holds it: the library is reached only through its export.
struct Address final : LumnetAddress {
    explicit Address(std::uint16_t device, std::uint8_t virtualDevice = 0) : d(device), v(virtualDevice) {}
    std::uint16_t device() const override { return d; }
    std::uint8_t virtualDevice() const override { return v; }
    std::uint32_t object() const override { return 0; }
    std::uint16_t d;
    std::uint8_t v;
};

struct ErrorTexts : ErrorHandlingEventSink {
    std::vector<std::wstring> texts;
    void error(const std::wstring& text) override { texts.push_back(text); }
};

struct ProviderCalls : ProviderEventSink {
    std::vector<std::wstring> calls;
    std::vector<std::uint16_t> requested;
    void subscribeAll(const LumnetAddress&, const LumnetAddress& s, bool) override
    {
        calls.push_back(L"subscribeAll " + std::to_wstring(s.device()));
    }
    void unsubscribeAll(const LumnetAddress&, const LumnetAddress&) override { calls.push_back(L"unsubscribeAll"); }
    void locate(const LumnetAddress&, std::uint16_t v) override { calls.push_back(L"locate " + std::to_wstring(v)); }
    void getVirtualDeviceList(const LumnetAddress& r) override
    {
        calls.push_back(L"getVDList " + std::to_wstring(r.device()));
    }
    void setValue(const LumnetAddress&, std::uint16_t, const std::wstring&) override {}
    void setValue(const LumnetAddress&, std::uint16_t, double) override {}
    void setValue(const LumnetAddress& d, std::uint16_t id, std::int32_t v) override
    {
        calls.push_back(L"set " + std::to_wstring(d.device()) + L"." + std::to_wstring(d.virtualDevice()) + L" " +
                        std::to_wstring(id) + L"=" + std::to_wstring(v));
    }
    void getValue(const LumnetAddress& d, const LumnetAddress& r, std::uint16_t id) override
    {
        calls.push_back(L"get " + std::to_wstring(d.device()) + L" from " + std::to_wstring(r.device()) + L" " +
                        std::to_wstring(id));
    }
    void getAttributes(const LumnetAddress&, const LumnetAddress&, const std::uint16_t*, std::int32_t n) override
    {
        calls.push_back(L"getAttributes " + std::to_wstring(n));
    }
};

class EndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ::setenv("ZELK_LUMNET_TIME_SCALE", std::to_string(kScale).c_str(), 1);
        const std::string path = std::string(std::getenv("ZELK_OUT_DIR")) + "/lib/libLumnetLibrary.so";
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << ::dlerror();
        get = reinterpret_cast<GetLumnetLibraryFunction>(::dlsym(module, "GetLumnetLibrary"));
        ASSERT_NE(get, nullptr);
    }

    void SetUp() override
    {
        auto addresses = zelktest::privateNetworkNamespace();
        if (!addresses || addresses->peer == 0) {
            GTEST_SKIP() << "needs the pair of private network namespaces";
        }
        get(&library);
        library->errorHandling().setEventSink(&errors);
    }

    void TearDown() override
    {
        if (library != nullptr) {
            library->stop();
            library->errorHandling().clearEventSink();
            library->release();
        }
        if (simulator) {
            simulator->stop();
        }
    }

    // The simulator's sockets live in the second namespace.
    void startSimulator(bool controller, std::uint16_t device)
    {
        lumnetsim::Config config;
        config.device = device;
        config.address = "10.77.0.2";
        config.controller = controller;
        config.timeScale = kScale;
        simulator = std::make_unique<lumnetsim::Simulator>(config);
        bool started = false;
        std::string why;
        std::thread peer([&] { started = zelktest::enterPeerNamespace() && simulator->start(&why); });
        peer.join();
        ASSERT_TRUE(started) << why;
    }

    void startLibrary()
    {
        const std::uint8_t mac[6] = {0, 1, 2, 3, 4, 5};
        library->start(kLibraryDevice, false, mac, L"10.77.0.1", L"255.255.255.0", L"10.77.0.254", L"CONSOLE-0001");
        startedAt = std::chrono::steady_clock::now();
    }

    static inline void* module = nullptr;
    static inline GetLumnetLibraryFunction get = nullptr;
    LumnetLibrary* library = nullptr;
    ErrorTexts errors;
    std::unique_ptr<lumnetsim::Simulator> simulator;
    std::chrono::steady_clock::time_point startedAt;
};

auto fromLibrary(std::uint16_t messageId, bool datagram = false)
{
    return [=](const Record& r) {
        return !r.outgoing && r.datagram == datagram && r.frame.id == messageId &&
               r.frame.source.device == kLibraryDevice;
    };
}

TEST_F(EndToEnd, OneLibraryForEveryCallerAndOneStartAtATime)
{
    LumnetLibrary* second = nullptr;
    get(&second);
    EXPECT_EQ(second, library);
    second->release();

    // Stopping a library that never started only leaves it stopped.
    library->stop();
    EXPECT_FALSE(library->isStarted());
    startLibrary();
    EXPECT_TRUE(library->isStarted());
    startLibrary();
    EXPECT_TRUE(pumpUntil([&] { return !errors.texts.empty(); }));
    EXPECT_EQ(errors.texts.at(0), L"Lumnet library is started already. Do not call start twice!");
    EXPECT_TRUE(library->isStarted());
    library->stop();
    EXPECT_FALSE(library->isStarted());
    // And again, as a client restarts it on another adapter setting.
    startLibrary();
    EXPECT_TRUE(library->isStarted());
}

TEST_F(EndToEnd, TheLibraryConnectsToADeviceAndRunsTheSession)
{
    startSimulator(false, 20);
    RecordingConsumer consumer;
    library->consumer().addEventSink(&consumer);
    startLibrary();

    // Five DiscoInfo broadcasts in the first (scaled) ten seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(10000 / kScale + 300) -
                                (std::chrono::steady_clock::now() - startedAt));
    const auto tenSeconds = startedAt + std::chrono::milliseconds(10000 / kScale + 300);
    EXPECT_EQ(simulator->count([&](const Record& r) {
        return fromLibrary(lumnetsim::id::DiscoInfo, true)(r) && r.at <= tenSeconds;
    }),
              5u);

    ASSERT_TRUE(pumpUntil([&] { return has(consumer.calls, L"connected 20.0.0"); }));
    ASSERT_TRUE(simulator->waitFor(fromLibrary(lumnetsim::id::SubscribeEventLog), 3s));
    for (const Record& r : simulator->records()) {
        if (fromLibrary(lumnetsim::id::SubscribeEventLog)(r)) {
            EXPECT_EQ(r.frame.flags & 0x0120, 0x0120);
            EXPECT_EQ(r.frame.session, simulator->sessionNumber());
        }
    }

    const Address device(20);
    library->consumer().getVirtualDeviceList(device);
    const std::uint16_t ids[] = {1, 2};
    library->consumer().getValues(device, ids, 2);
    library->consumer().setValue(Address(kLibraryDevice), device, 3, 4, std::int32_t{77});
    ASSERT_TRUE(pumpUntil([&] {
        return has(consumer.calls, L"vd 1/201 20.0.0") && has(consumer.calls, L"value 2=20 20.0.0");
    }));
    EXPECT_TRUE(has(consumer.calls, L"vd 0/200 20.0.0"));
    EXPECT_TRUE(has(consumer.calls, L"value 1=10 20.0.0"));
    ASSERT_TRUE(pumpUntil([&] { return simulator->values()[3] == 77; }));

    library->consumer().subscribeAll(device, true);
    ASSERT_TRUE(pumpUntil([&] { return has(consumer.calls, L"value 3=77 20.0.0"); }));

    // A message with a session number the library never gave is answered with Goodbye.
    simulator->setWrongSession(true);
    simulator->setValue(1, 11);
    EXPECT_TRUE(simulator->waitFor(fromLibrary(lumnetsim::id::Goodbye), 3s));
    EXPECT_FALSE(has(consumer.calls, L"value 1=11 20.0.0"));
    simulator->setWrongSession(false);

    // The simulator closed on that Goodbye; its next DiscoInfo brings the node back.
    consumer.calls.clear();
    ASSERT_TRUE(pumpUntil([&] { return has(consumer.calls, L"connected 20.0.0"); }));

    // A node that falls silent is closed, and comes back with its next DiscoInfo.
    consumer.calls.clear();
    simulator->setSilent(true);
    ASSERT_TRUE(pumpUntil([&] { return has(consumer.calls, L"disconnected 20.0.0"); }, 4s));
    const auto speaksAgain = std::chrono::steady_clock::now();
    simulator->setSilent(false);
    ASSERT_TRUE(pumpUntil([&] { return has(consumer.calls, L"connected 20.0.0"); }, 4s));
    // "connected" comes with the connection, before the Hello exchange; the
    // session has started once the library subscribes on it. (The session
    // after the Goodbye above subscribed too, so only a subscription after
    // the node spoke again counts; stopping before it would say Goodbye
    // without unsubscribing.)
    ASSERT_TRUE(simulator->waitFor(
        [&](const Record& r) {
            return fromLibrary(lumnetsim::id::SubscribeEventLog)(r) && r.at > speaksAgain;
        },
        3s));

    const auto before = simulator->records().size();
    library->stop();
    // UnSubscribeEventLog, then Goodbye.
    EXPECT_TRUE(pumpUntil([&] {
        const auto records = simulator->records();
        bool unsubscribe = false;
        for (std::size_t i = before; i < records.size(); ++i) {
            unsubscribe = unsubscribe || fromLibrary(lumnetsim::id::UnSubscribeEventLog)(records[i]);
            if (unsubscribe && fromLibrary(lumnetsim::id::Goodbye)(records[i])) {
                return true;
            }
        }
        return false;
    }));
    library->consumer().removeEventSink(&consumer);
}

TEST_F(EndToEnd, AControllerReachesTheProvider)
{
    startSimulator(true, 30);
    ProviderCalls provider;
    library->provider().addEventSink(&provider);
    startLibrary();

    // The controller connects and says Hello; the library answers and does not subscribe.
    ASSERT_TRUE(simulator->waitFor(
        [](const Record& r) {
            return !r.outgoing && r.frame.id == lumnetsim::id::Hello && r.frame.information();
        },
        4s));
    ASSERT_TRUE(pumpUntil([&] { return simulator->started(); }));

    const lumnetsim::Address console{kLibraryDevice, 2, 0};
    simulator->sendSetValue(console, 7, 99);
    simulator->sendGetValues(console, {5, 6});
    simulator->sendLocate(console, 3);
    ASSERT_TRUE(pumpUntil([&] { return has(provider.calls, L"locate 3"); }));
    EXPECT_TRUE(has(provider.calls, L"set 1.2 7=99"));
    EXPECT_TRUE(has(provider.calls, L"get 1 from 30 5"));
    EXPECT_TRUE(has(provider.calls, L"get 1 from 30 6"));

    library->provider().sendValue(Address(kLibraryDevice, 2), Address(30), 5, 4,
                                  std::int32_t{123});
    EXPECT_TRUE(simulator->waitFor(
        [](const Record& r) {
            return !r.outgoing && r.frame.id == lumnetsim::id::MultiSVGet && r.frame.information();
        },
        3s)) << [&] {
        std::string all;
        for (const Record& r : simulator->records()) {
            all += (r.outgoing ? "sent " : "got ") + std::to_string(r.frame.id) + " flags " +
                   std::to_string(r.frame.flags) + " from " + std::to_string(r.frame.source.device) + "\n";
        }
        return all;
    }();
    EXPECT_EQ(simulator->count(fromLibrary(lumnetsim::id::SubscribeEventLog)), 0u);
    library->provider().removeEventSink(&provider);
}

}  // namespace
}  // namespace lumnettest
