// The device repository: devices with group 0 and their channels, the
// channel values, and what missing devices and channels give.

#include <gtest/gtest.h>

#include "DeviceRepository.h"

namespace {

TEST(DeviceRepository, AddDeviceNamesChannelsByManufacturer)
{
    struct Case {
        const char* manufacturer;
        int channels;
        std::vector<std::string> names;
        const char* protocol;
        const char* maker;
    };
    const Case cases[] = {
        {"SHURE", 4, {"CH-1", "CH-2", "CH-3", "CH-4"}, "Shure ACN", "Shure"},
        {"SENNHEISER", 2, {"RX1", "RX2"}, "Sennheiser SSC", "Sennheiser"},
        {"shure", 2, {"???1", "???2"}, "", ""},
        {"SHURE", 0, {}, "Shure ACN", "Shure"},
        {"SHURE", -3, {}, "Shure ACN", "Shure"},
    };
    for (const Case& c : cases) {
        DeviceRepository repository;
        repository.addDevice(c.channels, "00000001", "Test 1", c.manufacturer, "10.77.0.2:45");
        auto device = repository.findDevice("00000001");
        ASSERT_TRUE(device);
        EXPECT_EQ(device->texts[0], "00000001");
        EXPECT_EQ(device->texts[2], c.maker);
        EXPECT_EQ(device->texts[4], "Test 1");
        EXPECT_EQ(device->texts[5], "10.77.0.2:45");
        EXPECT_EQ(device->protocol.name, c.protocol);
        ASSERT_EQ(device->groups.size(), 1u);
        EXPECT_EQ(device->groups.at(0)->channels.size(), c.names.size()) << c.manufacturer << " " << c.channels;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(repository.name("00000001", int(i)), c.names[i]);
        EXPECT_FALSE(repository.findChannel("00000001", int(c.names.size())));
    }
}

TEST(DeviceRepository, ExistingKeyKeepsItsDevice)
{
    DeviceRepository repository;
    repository.addDevice(4, "00000001", "Test 1", "SHURE", "");
    repository.setCarrier("00000001", 1, 77);
    repository.addDevice(2, "00000001", "Other", "SENNHEISER", "x");
    EXPECT_EQ(repository.deviceCount(), 1);
    EXPECT_EQ(repository.findDevice("00000001")->texts[4], "Test 1");
    EXPECT_EQ(repository.name("00000001", 3), "CH-4");
    EXPECT_EQ(repository.carrier("00000001", 1), 77);
}

TEST(DeviceRepository, NewChannelsStartWithTheirDashes)
{
    DeviceRepository repository;
    repository.addDevice(1, "k", "d", "SENNHEISER", "");
    RepositoryService service(&repository);
    const ChannelState state = service.channelState("k", 0);
    EXPECT_EQ(state.name, "RX1");
    EXPECT_EQ(state.batteryPercentText, "-");
    EXPECT_EQ(state.batteryTimeText, "-:--");
    EXPECT_EQ(state.activeWarnings, "-");
    EXPECT_EQ(state.channelText, "");
    EXPECT_EQ(state.gain, 0);
    // A channel that is not there reads as a default record.
    const ChannelState missing = service.channelState("k", 1);
    EXPECT_EQ(missing.name, "");
    EXPECT_EQ(missing.batteryTimeText, "");
}

TEST(DeviceRepository, WritesToMissingChannelsAreIgnored)
{
    DeviceRepository repository;
    RepositoryService service(&repository);
    service.addDevice(4, "00000001", "Test 1", "SHURE", "");
    service.setCarrier("00000001", 4, 5);
    service.setCarrier("00000009", 0, 5);
    EXPECT_EQ(service.carrier("00000001", 4), 0);
    EXPECT_EQ(service.carrier("00000009", 0), 0);
    EXPECT_EQ(service.name("00000009", 0), "");
    service.setGain("00000001", 3, -12);
    service.setActiveWarnings("00000001", 3, "RF");
    EXPECT_EQ(service.gain("00000001", 3), -12);
    EXPECT_EQ(service.activeWarnings("00000001", 3), "RF");
    service.setDeviceText("00000001", "kept nowhere");
    EXPECT_EQ(repository.findDevice("00000001")->texts[1], "");
}

TEST(DeviceRepository, RemovedDevicesGoButHeldChannelsStayReadable)
{
    DeviceRepository repository;
    for (const char* key : {"00000001", "00000002", "00000003"})
        repository.addDevice(4, key, "Test", "SHURE", "");
    repository.setCarrier("00000002", 0, 9999);
    auto held = repository.findChannel("00000002", 0);
    int expected = 2;
    for (const char* key : {"00000001", "00000002", "00000003"}) {
        repository.removeDevice(key);
        EXPECT_EQ(repository.deviceCount(), expected--);
    }
    repository.removeDevice("00000002");
    EXPECT_EQ(repository.deviceCount(), 0);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->attributes.values.carrier, 9999);
}

}  // namespace
