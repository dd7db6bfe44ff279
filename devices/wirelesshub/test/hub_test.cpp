// The hub's controller over the stand-in link libraries: binding, start and
// stop, where each command goes, channel reports with one library missing,
// the self test; and the exported singleton of the real library.

#include <cstdlib>

#include "hub_fixture.h"

namespace hubtest {
namespace {

class Hub : public HubFixture {};

TEST_F(Hub, StartStopAndCommandsReachTheStartedLibraries)
{
    make();
    controller->stop();  // before any start: both libraries are told
    controller->start("zelk0");
    controller->identify("K", 1, 1);
    controller->setChannelValue("K", 2, 0x101);
    controller->setOutputLevel("K", 3, -9);
    EXPECT_EQ(shureCalls(), (std::vector<std::string>{"get", "stop", "start zelk0", "identify K 1",
                                                      "setChannelProperty K 2 257", "setChannelLevel K 3 -9"}));
    EXPECT_EQ(sennheiserCalls(),
              (std::vector<std::string>{"get", "stop", "start zelk0", "identify K 1", "setOutputLevel K 3 -9"}))
        << "setChannelValue never reaches the Sennheiser library";
    controller.reset();
    EXPECT_EQ(shureCalls().back(), "release");
    EXPECT_EQ(shureCalls()[shureCalls().size() - 2], "stop");
    EXPECT_EQ(sennheiserCalls().back(), "release");
}

TEST_F(Hub, CommandsToALibraryThatDidNotStartAreDropped)
{
    make();
    controller->start("fail");
    controller->identify("K", 0, 1);
    controller->setOutputLevel("K", 0, 1);
    EXPECT_EQ(shureCalls(), (std::vector<std::string>{"get", "start fail"}));
    EXPECT_EQ(sennheiserCalls(), (std::vector<std::string>{"get", "start fail"}));
}

TEST_F(Hub, OneMissingLibraryDoesNotSilenceTheOther)
{
    LibraryFolder shureOnly({"libShureLink.so"});
    make(shureOnly.path());
    EXPECT_TRUE(controller->shureBound());
    EXPECT_FALSE(controller->sennheiserBound());
    controller->start("zelk0");
    controller->setOutputLevel("K", 0, 1);
    shure()->onDeviceConnected("S", "ULXD Dual Receiver");
    shure()->onChannelLong2000804("S", 1, 42);
    shure()->onDeviceDisconnected("S", "ULXD Dual Receiver");
    EXPECT_EQ(client.linesStartingWith("deviceAdded|S|").size(), 1u);
    ASSERT_EQ(client.reports().size(), 1u);
    EXPECT_EQ(client.reports()[0].state.carrier, 42);
    EXPECT_EQ(client.linesStartingWith("deviceRemoved|S").size(), 1u);
    EXPECT_EQ(shureCalls().back(), "setChannelLevel K 0 1");
}

TEST_F(Hub, WithoutLibrariesNothingIsReported)
{
    LibraryFolder none({});
    make(none.path());
    EXPECT_FALSE(controller->shureBound() || controller->sennheiserBound());
    controller->start("zelk0");
    controller->shureSink().onDeviceConnected("S", "ULXD Quad Receiver");
    controller->shureSink().onChannelByte2001100("S", 0, 3);
    EXPECT_EQ(client.linesStartingWith("deviceAdded").size(), 1u);
    EXPECT_TRUE(client.reports().empty()) << "no library started";
}

TEST_F(Hub, SelfTestUsesARepositoryOfItsOwn)
{
    make();
    controller->start("zelk0");
    // A real receiver, and one under a key the self test uses.
    controller->shureSink().onDeviceConnected("REAL", "ULXD Quad Receiver");
    controller->shureSink().onDeviceConnected("00000002", "ULXD Single Receiver");
    client.clear();
    std::int32_t result = 5;
    controller->runUnitTest(0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "log|Unit Test 1 : Create/Delete devices in repository",
                                  "deviceAdded|00000001|Test1|SHURE|||4",
                                  "deviceAdded|00000002|Test2|SHURE|||4",
                                  "deviceAdded|00000003|Test3|SHURE|||4",
                                  "channelChanged|00000001|0",
                                  "deviceRemoved|00000001",
                                  "deviceRemoved|00000002",
                                  "deviceRemoved|00000003",
                                  "log|Unit Test 1 : passed !",
                              }));
    ASSERT_EQ(client.reports().size(), 1u);
    EXPECT_EQ(client.reports()[0].state.carrier, 1000);
    EXPECT_EQ(waited, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
    EXPECT_EQ(repository.deviceCount(), 2) << "the real devices stay";
    EXPECT_EQ(repository.name("00000002", 0), "CH-1");
    EXPECT_FALSE(repository.findChannel("00000002", 1)) << "not replaced by the test's four channels";

    client.clear();
    result = 5;
    controller->runUnitTest(1, result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(client.lines().empty());
}

// The exported object of lib/libWirelessHub.so, beside the real link
// libraries; nothing is started.
TEST(WirelessHubLibrary, ReferenceCountedSingletonKeepsTheFirstClient)
{
    const char* lib = std::getenv("ZELK_LIB_DIR");
    ASSERT_NE(lib, nullptr);
    plat::Library hub = plat::Library::load(plat::fromUtf8(std::string(lib) + "/libWirelessHub.so"));
    ASSERT_TRUE(hub) << plat::toUtf8(plat::Library::lastError());
    auto* get = hub.function<void(wirelesshublibrary::WirelessHubLibrary**, IWirelessHubEvents*)>("GetWirelessMicLibrary");
    ASSERT_NE(get, nullptr);
    RecordingClient first, second;
    wirelesshublibrary::WirelessHubLibrary* a = nullptr;
    wirelesshublibrary::WirelessHubLibrary* b = nullptr;
    get(&a, &first);
    get(&b, &second);
    ASSERT_EQ(a, b);
    EXPECT_FALSE(a->isStarted());
    a->stop();
    EXPECT_FALSE(a->isStarted());
    std::int32_t result = -1;
    b->runUnitTest(0, result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(first.linesStartingWith("log|Unit Test 1 : passed !").size(), 1u);
    EXPECT_TRUE(second.lines().empty());
    b->release();
    a->release();
    wirelesshublibrary::WirelessHubLibrary* fresh = nullptr;
    get(&fresh, &second);
    fresh->runUnitTest(0, result);
    EXPECT_EQ(second.linesStartingWith("log|Unit Test 1 : passed !").size(), 1u);
    fresh->release();
}

}  // namespace
}  // namespace hubtest
