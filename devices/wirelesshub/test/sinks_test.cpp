// The two protocol sinks: which receivers become devices, how each value is
// stored, and the report after each event.

#include "hub_fixture.h"

namespace hubtest {
namespace {

class Sinks : public HubFixture {
protected:
    void SetUp() override
    {
        make();
        ASSERT_TRUE(controller->shureBound() && controller->sennheiserBound());
        controller->start("zelk0");
        ASSERT_EQ(shure(), &controller->shureSink());
        ASSERT_EQ(sennheiser(), &controller->sennheiserSink());
    }
};

TEST_F(Sinks, ShureDescriptionsChooseTheModel)
{
    struct Case {
        const char* description;
        const char* model;  // null: not supported
        int channels;
    };
    const Case cases[] = {
        {"ULXD Quad Receiver", "ULXD4Q", 4},
        {"ULXD Dual and ULXD Single", "ULXD4D", 2},
        {"QLXD Single Receiver", "QLXD4", 1},
        {"Axient Receiver", "AXT400", 2},
        {"Axient Digital Quad Receiver", "AD4Q", 4},
        {"SLXD Quad", "SLXD4Q+", 4},
        {"SLXD w/Dante Quad", "SLXD4QDAN+", 4},
        {"PSM1000 Rack Transmitter", nullptr, 0},
        {"Unknown Device", nullptr, 0},
    };
    for (const Case& c : cases) {
        client.clear();
        shure()->onDeviceConnected("CID-1", c.description);
        std::vector<std::string> expected = {"log|APC : Id = 'CID-1'   '" + std::string(c.description) + "' connected !\n"};
        if (c.model)
            expected.push_back("deviceAdded|CID-1|" + std::string(c.description) + "|SHURE|" + c.model + "||" +
                               std::to_string(c.channels));
        EXPECT_EQ(client.lines(), expected) << c.description;
        EXPECT_EQ(repository.deviceCount(), c.model ? 1 : 0);
        if (c.model) {
            EXPECT_EQ(repository.name("CID-1", c.channels - 1), "CH-" + std::to_string(c.channels));
        }
        shure()->onDeviceDisconnected("CID-1", c.description);
    }
}

TEST_F(Sinks, SennheiserKeysNameTheDevice)
{
    const std::string key = "EM6000-1234._ssc._udp.local";
    sennheiser()->deviceConnected(key, key, "10.77.0.2:45");
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "log|APC : Id = '" + key + "'   '" + key + "' connected !\n",
                                  "deviceAdded|" + key + "|" + key + "|SENNHEISER|EM6000-1234|10.77.0.2:45|2",
                              }));
    EXPECT_EQ(repository.findDevice(key)->texts[4], "EM6000-1234");
    EXPECT_EQ(repository.name(key, 1), "RX2");
    client.clear();
    sennheiser()->deviceConnected("SK9000-1._ssc._udp.local", "SK9000-1._ssc._udp.local", "x");
    sennheiser()->deviceConnected("EM6000-9", "EM6000-9", "y");
    EXPECT_EQ(client.linesStartingWith("deviceAdded"),
              (std::vector<std::string>{"deviceAdded|EM6000-9|EM6000-9|SENNHEISER|Unknown|y|2"}));
}

TEST_F(Sinks, ValuesAreStoredWithTheWidthOfTheirEventAndReported)
{
    shure()->onDeviceConnected("S", "ULXD Quad Receiver");
    const std::string key = "EM6000-1._ssc._udp.local";
    sennheiser()->deviceConnected(key, key, "a");
    client.clear();
    shure()->onChannelByte2000102("S", 1, 200);
    EXPECT_EQ(repository.outputLevel("S", 1), -56);
    shure()->onChannelWord2000812("S", 2, 0xFFFF);
    EXPECT_EQ(repository.meterElement0Level("S", 2), -1);
    shure()->onChannelWord200110A("S", 3, 0xFFFF);
    EXPECT_EQ(repository.batteryMinutes("S", 3), 65535);
    shure()->onChannelLong2000804("S", 0, 0x80000001u);
    EXPECT_EQ(repository.carrier("S", 0), std::int32_t(0x80000001u));
    shure()->onChannelLong2000114("S", 1, 300);
    EXPECT_EQ(repository.meterElement7Value("S", 1), 300);
    shure()->onChannelText2000001("S", 0, "Lead");
    EXPECT_EQ(repository.name("S", 0), "Lead");
    shure()->onChannelByte2000610("S", 0, 0xFE);
    EXPECT_EQ(repository.property0610("S", 0), -2);
    shure()->onChannelByte2000815("S", 2, 2);
    EXPECT_EQ(repository.meterElement4("S", 2), 0);
    EXPECT_EQ(repository.meterElement5("S", 2), 1);
    shure()->onChannelByte2000815("S", 2, 7);  // stores nothing, still reports
    EXPECT_EQ(repository.meterElement5("S", 2), 1);
    sennheiser()->batteryMinutes(key, 0, std::uint32_t(-1));
    EXPECT_EQ(repository.batteryMinutes(key, 0), 65535);
    sennheiser()->outputLevel(key, 1, 200);
    EXPECT_EQ(repository.outputLevel(key, 1), -56);
    sennheiser()->gain(key, 256, 0x1FFFF);  // channel 256 is channel 0
    EXPECT_EQ(repository.gain(key, 0), -1);
    sennheiser()->batteryTimeText(key, 1, "3:20");
    EXPECT_EQ(repository.batteryTimeText(key, 1), "3:20");
    sennheiser()->meterElement8(key, 1, 0x1FF);
    EXPECT_EQ(repository.meterElement8(key, 1), 255);
    sennheiser()->mode(key, 1, 2);

    const auto reports = client.reports();
    ASSERT_EQ(reports.size(), 15u) << "one report per event";
    EXPECT_EQ(reports[0].key, "S");
    EXPECT_EQ(reports[0].channel, 1);
    EXPECT_EQ(reports[0].state.outputLevel, -56);
    EXPECT_EQ(reports[0].state.name, "CH-2");
    EXPECT_EQ(reports[0].state.batteryTimeText, "-:--");
    EXPECT_EQ(reports[11].channel, 0);
    EXPECT_EQ(reports[11].state.gain, -1);
    EXPECT_EQ(reports[14].state.batteryTimeText, "3:20");
}

TEST_F(Sinks, DeviceTextsLogsTicksAndRemovals)
{
    shure()->onDeviceConnected("S", "ULXD Single Receiver");
    client.clear();
    shure()->onDeviceText1000000("S", "ULXD4");
    shure()->onDeviceText1000012("S", "Stage left");
    shure()->onTick();
    shure()->onLog("PROT : x\n");
    sennheiser()->tick();
    EXPECT_EQ(client.lines(), (std::vector<std::string>{"log|APC : DeviceId =S  Model = ULXD4\n", "channelChanged|S|0",
                                                        "tick", "log|PROT : x\n", "tick"}));
    client.clear();
    // Removals reach the client only for a device it was told of, once.
    shure()->onDeviceRefused("S", "ULXD Single Receiver");
    shure()->onDeviceRefused("S", "ULXD Single Receiver");
    shure()->onDeviceDisconnected("never-added", "PSM1000 Rack Transmitter");
    for (int i = 0; i < 3; ++i)
        shure()->onDeviceRefused("R", "ULXD Single Receiver");
    EXPECT_EQ(client.lines(), (std::vector<std::string>{
                                  "log|APC : Id = 'S'   'ULXD Single Receiver' refused !\n",
                                  "deviceRemoved|S",
                                  "log|APC : Id = 'S'   'ULXD Single Receiver' refused !\n",
                                  "log|APC : Id = 'never-added'   'PSM1000 Rack Transmitter' disconnected !\n",
                                  "log|APC : Id = 'R'   'ULXD Single Receiver' refused !\n",
                                  "log|APC : Id = 'R'   'ULXD Single Receiver' refused !\n",
                                  "log|APC : Id = 'R'   'ULXD Single Receiver' refused !\n",
                              }));
    EXPECT_EQ(repository.deviceCount(), 0);
    // Events for a device that is not there report a default record.
    client.clear();
    shure()->onChannelByte2001100("S", 0, 5);
    ASSERT_EQ(client.reports().size(), 1u);
    EXPECT_EQ(client.reports()[0].state.batteryBars, 0);
    EXPECT_EQ(client.reports()[0].state.name, "");
}

}  // namespace
}  // namespace hubtest
