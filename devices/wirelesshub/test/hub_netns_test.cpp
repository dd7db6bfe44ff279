// The hub as its client uses it, with both real link libraries, against a
// simulated Shure receiver and a simulated Sennheiser receiver in the second
// namespace: devices are added, channels reported, the self test passes
// beside them, and a Shure receiver that goes away is removed; also with
// the Sennheiser library missing from the hub's folder.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <unistd.h>

#include "platform/library.h"
#include "platform/text.h"
#include "recording_client.h"
#include "sennheisersim/SennheiserSim.h"
#include "shuresim/Receiver.h"
#include "zelktest/network_namespace.h"

namespace {

using namespace std::chrono_literals;
using hubtest::RecordingClient;
using Clock = std::chrono::steady_clock;

const std::string kShureKey = "5A1B0000-0000-4000-8000-00000000000A";
const std::string kSennheiserKey = "EM6000-1234._ssc._udp.local";

// Both simulated receivers on one thread in the second namespace; the
// Shure one ticks every 100 ms until it is told to go.
class Receivers {
public:
    explicit Receivers(std::uint32_t address)
    {
        thread_ = std::thread([this, address] {
            if (!zelktest::enterPeerNamespace()) {
                failed_ = true;
                return;
            }
            sennheisersim::SimulatedReceiver::Options sennheiserOptions;
            sennheiserOptions.address = address;
            auto sennheiser = std::make_unique<sennheisersim::SimulatedReceiver>(sennheiserOptions);
            shuresim::Receiver::Options options;
            options.model = *shuresim::findModel("ULXD4Q");
            shuresim::wire::idFromText(kShureKey, options.cid);
            options.address = address;
            auto shure = std::make_unique<shuresim::Receiver>(options);
            if (!sennheiser->ok() || !shure->start()) {
                failed_ = true;
                return;
            }
            ready_ = true;
            auto next = Clock::now();
            while (!stop_) {
                if (shureGone_) {
                    shure.reset();
                    std::this_thread::sleep_for(10ms);
                    continue;
                }
                shure->poll(5);
                if (Clock::now() < next)
                    continue;
                next += 100ms;
                shure->tick();
                if (shure->incomingUp() && shure->subscriptions() >= 45)
                    shure->setProperty(0x2000114, {0, 0, 1, 0x2C});
            }
        });
        while (!ready_ && !failed_)
            std::this_thread::sleep_for(1ms);
    }
    ~Receivers()
    {
        stop_ = true;
        thread_.join();
    }
    bool failed() const { return failed_; }
    void shureGoes() { shureGone_ = true; }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false}, ready_{false}, failed_{false}, shureGone_{false};
};

class HubNetns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZELK_REQUIRE_NETNS();
        addresses = zelktest::privateNetworkNamespace();
        ASSERT_TRUE(addresses && addresses->peer);
        const char* lib = std::getenv("ZELK_LIB_DIR");
        ASSERT_NE(lib, nullptr);
        libDir = lib;
    }
    wirelesshublibrary::WirelessHubLibrary* open(const std::string& folder)
    {
        library = plat::Library::load(plat::fromUtf8(folder + "/libWirelessHub.so"));
        EXPECT_TRUE(library) << plat::toUtf8(plat::Library::lastError());
        auto* get = library.function<void(wirelesshublibrary::WirelessHubLibrary**, IWirelessHubEvents*)>(
            "GetWirelessMicLibrary");
        wirelesshublibrary::WirelessHubLibrary* hub = nullptr;
        if (get)
            get(&hub, &client);
        return hub;
    }
    bool waitForReport(const std::string& key)
    {
        return client.waitForLine("channelChanged|" + key + "|", 30s);
    }

    std::optional<zelktest::NetnsAddresses> addresses;
    std::string libDir;
    plat::Library library;
    RecordingClient client;
};

TEST_F(HubNetns, BothMakersAreAddedReportedAndTheSelfTestPassesBesideThem)
{
    Receivers receivers(addresses->peer);
    ASSERT_FALSE(receivers.failed());
    auto* hub = open(libDir);
    ASSERT_NE(hub, nullptr);
    hub->start("zelk0");
    EXPECT_TRUE(hub->isStarted());

    ASSERT_TRUE(client.waitForLine("deviceAdded|" + kShureKey + "|ULXD Quad Receiver|SHURE|ULXD4Q||4", 30s));
    ASSERT_TRUE(client.waitForLine(
        "deviceAdded|" + kSennheiserKey + "|" + kSennheiserKey + "|SENNHEISER|EM6000-1234|10.77.0.2:45|2", 30s));
    ASSERT_TRUE(waitForReport(kShureKey));
    ASSERT_TRUE(waitForReport(kSennheiserKey));
    // The level event of channel 0 arrives as the stored value.
    EXPECT_TRUE(client.waitFor(
        [&](const std::vector<std::string>&) {
            return client.lastReport(kShureKey, 0).meterElement7Value == 300;
        },
        30s));

    std::int32_t result = -1;
    hub->runUnitTest(0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(client.linesStartingWith("log|Unit Test 1 : passed !").size(), 1u);
    EXPECT_TRUE(client.linesStartingWith("deviceRemoved|" + kShureKey).empty()) << "the real devices stay";

    // The Shure receiver goes away: after its time-out the client is told.
    receivers.shureGoes();
    EXPECT_TRUE(client.waitForLine("deviceRemoved|" + kShureKey, 30s));
    hub->stop();
    EXPECT_FALSE(hub->isStarted());
    hub->release();
}

TEST_F(HubNetns, WithoutTheSennheiserLibraryShureChannelsAreStillReported)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zelk-hub-netns-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const char* file : {"libWirelessHub.so", "libShureLink.so"})
        std::filesystem::copy_file(libDir + "/" + file, folder / file,
                                   std::filesystem::copy_options::overwrite_existing);
    {
        Receivers receivers(addresses->peer);
        ASSERT_FALSE(receivers.failed());
        auto* hub = open(folder.string());
        ASSERT_NE(hub, nullptr);
        hub->start("zelk0");
        ASSERT_TRUE(client.waitForLine("deviceAdded|" + kShureKey + "|", 30s));
        ASSERT_TRUE(waitForReport(kShureKey));
        receivers.shureGoes();
        EXPECT_TRUE(client.waitForLine("deviceRemoved|" + kShureKey, 30s));
        EXPECT_TRUE(client.linesStartingWith("deviceAdded|" + kSennheiserKey).empty());
        hub->stop();
        hub->release();
    }
    library.unload();
    std::filesystem::remove_all(folder);
}

}  // namespace
