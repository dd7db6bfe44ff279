// The surface bays through the simulated surface USB driver: the list, the
// readers, LEDs, firmware clearing, the desk firmware download, the Ke1 main
// bay's own download, and the update's desk firmware step.

#include <gtest/gtest.h>

#include "DeskFirmware.h"
#include "DeviceArrivalNotifier.h"
#include "TcxUsbDevice.h"
#include "UpdateDescription.h"
#include "hex_record.h"
#include "recording_sink.h"
#include "surfacesim/SimulatedSurface.h"
#include "upgrader_fixture.h"

namespace {

using namespace upgradertest;
using surfacesim::SimulatedSurface;
using Bytes = std::vector<std::uint8_t>;

// A desk firmware file whose data are 0, 1, 2 ... (size bytes).
std::string firmwareFile(std::size_t size) {
  std::string text = std::string(deskfirmware::startLine) + "\r\n";
  Bytes data;
  for (std::size_t i = 0; i < size; ++i) {
    data.push_back(static_cast<std::uint8_t>(i));
    if (data.size() == 16 || i + 1 == size) {
      text += hexRecord(0, data) + "\r\n";
      data.clear();
    }
  }
  return text + ":00000001FF\r\n";
}

bool bit(const Bytes& report, std::size_t n) { return (report.at(n / 8) >> (n % 8)) & 1; }

const std::wstring kFader = L"dazedazo";
const std::wstring kControl = L"rovudivado";
const std::wstring kMain = L"Ke1 main bay";

class RecordingListener : public TcxUsbDeviceEvents {
 public:
  void onKey(std::int32_t address, std::int32_t element, std::int32_t state) override {
    add({2, address, element, state});
  }
  void onValue(std::int32_t address, std::int32_t first, std::int32_t second) override {
    add({1, address, first, second});
  }
  void onBytes(std::int32_t address, std::int32_t second, std::int32_t first) override {
    add({3, address, second, first});
  }
  void onElement(std::int32_t address, std::int32_t element, std::int32_t state) override {
    add({4, address, element, state});
  }
  std::vector<std::vector<std::int32_t>> calls() {
    const std::lock_guard<std::mutex> hold(lock);
    return seen;
  }
  std::shared_ptr<plat::Event> called = plat::Event::create(plat::Event::Reset::automatic, false);

 private:
  void add(std::vector<std::int32_t> call) {
    {
      const std::lock_guard<std::mutex> hold(lock);
      seen.push_back(std::move(call));
    }
    called->set();
  }
  std::mutex lock;
  std::vector<std::vector<std::int32_t>> seen;
};

class SurfaceDevices : public UpgraderTest {
 protected:
  SimulatedSurface surface_;
};

TEST_F(SurfaceDevices, TheListHoldsTheBaysThatOpenSortedByAddress) {
  surface_.addBay(0, SimulatedSurface::description(kFader, 7, 1, 2, 3));
  surface_.addBay(1, SimulatedSurface::description(kControl, 3, 1, 0, 5));
  surface_.addBay(2, SimulatedSurface::description(kFader, 7, 1, 2, 4));
  surface_.addBay(4, SimulatedSurface::description(kFader, 1, 1, 2, 6));
  surface_.addBay(6, SimulatedSurface::description(kFader, 2, 1, 2, 6));
  surface_.removeBay(6);
  surface_.addBay(15, SimulatedSurface::description(kFader, 0, 1, 2, 6));  // beyond the list's indexes
  const TcxUsbDevices bays(surface_);
  std::vector<int> indexes;
  for (const auto& device : bays.devices()) indexes.push_back(device->index());
  EXPECT_EQ(indexes, (std::vector<int>{4, 1, 0, 2}));
  const surfacebay::BayDescription first = bays.devices()[2]->description();
  EXPECT_EQ(first.address, 7);
  EXPECT_EQ(first.majorRevision, 1);
  EXPECT_EQ(first.secondRevision, 2);
  EXPECT_EQ(first.thirdRevision, 3);
  EXPECT_EQ(bays.devices()[1]->kind(), surfacebay::BayKind::control);
  EXPECT_EQ(bays.lowestFirmwareVersion(), 3);
}

TEST_F(SurfaceDevices, ReadersHandRecordsToListenersAndStop) {
  surface_.addBay(0, SimulatedSurface::description(kControl, 5, 1, 0, 5));
  TcxUsbDevice bay(surface_);
  ASSERT_TRUE(bay.open(0));
  RecordingListener listener;
  bay.addListener(&listener);
  bay.start();
  Bytes report(60, 0);
  report[0] = 2;  // key 119 pressed
  report[1] = 0x10;
  report[2] = 119;
  report[3] = 4;  // element 260, state 1
  report[4] = 0x21;
  report[5] = 0x04;
  surface_.queueInputReport(0, Bytes(59, 2));  // too short: passed over
  surface_.queueInputReport(0, report);
  ASSERT_EQ(plat::waitForSingleObject(*listener.called, 5000), plat::WAIT_OBJECT_0);
  plat::waitForSingleObject(*listener.called, 5000);
  bay.stop();
  EXPECT_EQ(listener.calls(), (std::vector<std::vector<std::int32_t>>{{2, 5, 119, 1}, {4, 5, 260, 1}}));
}

TEST_F(SurfaceDevices, SnapshotLedsAndTheMainBaysStart) {
  surface_.addBay(0, SimulatedSurface::description(kControl, 5, 1, 0, 5));
  surface_.addBay(1, SimulatedSurface::description(kMain, 1, 1, 0, 0), 30407);
  TcxUsbDevice control(surface_);
  ASSERT_TRUE(control.open(0));
  EXPECT_EQ(control.setSnapshotLeds(true), 0);
  const Bytes lit = surface_.record(0).outputReports.at(0);
  ASSERT_EQ(lit.size(), 160U);
  EXPECT_TRUE(bit(lit, 714) && bit(lit, 718) && bit(lit, 726));
  EXPECT_EQ(std::count(lit.begin(), lit.end(), 0), 158);  // 714 and 718 share a byte

  TcxUsbDevice main(surface_);
  ASSERT_TRUE(main.open(1));
  main.start();
  // Dark LEDs of the main bay's size and the status report's version.
  EXPECT_EQ(surface_.record(1).outputReports.at(0), Bytes(188, 0));
  EXPECT_EQ(surface_.record(1).commands.at(0), Bytes{9});
  if (main.statusVersion() == 0) plat::waitForSingleObject(main.statusReportEvent(), 5000);
  EXPECT_EQ(main.statusVersion(), 30407);
  EXPECT_EQ(main.firmwareVersion(), 30407);
  main.stop();
}

TEST_F(SurfaceDevices, ClearingFirmware) {
  surface_.addBay(0, SimulatedSurface::description(kFader, 1, 1, 2, 9));
  surface_.addBay(1, SimulatedSurface::description(kFader, 2, 1, 0, 9));
  surface_.addBay(2, SimulatedSurface::description(kMain, 3, 1, 0, 0), 30407);
  surface_.addBay(3, SimulatedSurface::description(kFader, 4, 1, 2, 9));
  surface_.failCommands(3, EIO);
  TcxUsbDevices bays(surface_);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bays.clearFirmware(i), i == 3 ? EIO : 0) << i;
  }
  EXPECT_EQ(surface_.record(0).commands, std::vector<Bytes>{Bytes({1, 0})});
  EXPECT_TRUE(surface_.record(1).commands.empty());  // cleared without a command
  EXPECT_EQ(surface_.record(2).commands, std::vector<Bytes>{Bytes({1, 3})});
  const auto versions = bays.bays();
  EXPECT_EQ(versions[0].firmwareVersion, 0);
  EXPECT_EQ(versions[1].firmwareVersion, 0);
  EXPECT_EQ(versions[2].firmwareVersion, 0);
  EXPECT_EQ(versions[3].firmwareVersion, 9);  // a failed clear changes nothing
}

TEST_F(SurfaceDevices, DeskFirmwareGoesOnlyIntoWaitingBaysAndOnlyWhole) {
  struct Case {
    const char* name;
    std::string file;
    bool waiting;
    int result;
    std::size_t blocks;
  };
  std::string badChecksum = firmwareFile(32);
  badChecksum[badChecksum.find("\r\n:10") + 40] ^= 1;
  const Case cases[] = {
      {"32 bytes", firmwareFile(32), true, 0, 1},
      {"256 bytes: an all-zero block follows", firmwareFile(256), true, 0, 2},
      {"no start line: one empty block", "nothing\r\n", true, 0, 1},
      {"not waiting", firmwareFile(32), false, generalFailure, 0},
      {"bad record", badChecksum, true, generalFailure, 0},
      {"no end record", firmwareFile(32).substr(0, firmwareFile(32).size() - 13), true, generalFailure, 0},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    surface_.addBay(index, SimulatedSurface::description(kFader, 1, 1, 2, 9));
    TcxUsbDevice bay(surface_);
    ASSERT_TRUE(bay.open(index));
    if (c.waiting) {
      ASSERT_EQ(bay.clearFirmware(), 0);
    }
    write("d/NewDeskFirmware/xdos12.H86", c.file);
    EXPECT_EQ(bay.downloadDeskFirmware(wide("d/NewDeskFirmware/xdos12.H86")), c.result);
    const auto blocks = surface_.record(index).blocks;
    ASSERT_EQ(blocks.size(), c.blocks);
    if (!blocks.empty()) {
      EXPECT_EQ(blocks[0][1], 12);  // the version from "xdos12" for fourth revision 0
      EXPECT_EQ(blocks.back()[5], c.blocks - 1);
      if (c.result == 0) {
        EXPECT_EQ(bay.description().thirdRevision, 12);
      }
    }
    ++index;
  }
}

TEST_F(SurfaceDevices, AtStartTheFirstDeskFirmwareGoesIntoClearedBays) {
  surface_.addBay(0, SimulatedSurface::description(kFader, 1, 1, 2, 0));
  surface_.addBay(1, SimulatedSurface::description(kFader, 2, 1, 2, 8));
  write("d/NewDeskFirmware/xdos0012.H86", firmwareFile(40));
  write("d/NewDeskFirmware/xdos0013.H86", firmwareFile(40));
  TcxUsbDevices bays(surface_);
  ASSERT_EQ(bays.clearFirmware(0), 0);
  flashClearedBays(bays);
  EXPECT_EQ(bays.devices()[0]->firmwareVersion(), 12);
  EXPECT_TRUE(surface_.record(1).blocks.empty());
}

TEST_F(SurfaceDevices, TheMainBayFetchesItsFirmwareWhenItAsks) {
  surface_.addBay(0, SimulatedSurface::description(kMain, 1, 1, 0, 0), 30407);
  // The file is made of download blocks already: version 42, 350 data bytes,
  // blocks 0 and 1, the last one cut short (the bay takes it padded with zeros).
  Bytes file(262 + 100, 0xAB);
  for (const std::size_t block : {0U, 262U}) {
    file[block] = 0;
    file[block + 1] = 42;
    file[block + 2] = 350 % 256;
    file[block + 3] = 350 / 256;
    file[block + 4] = 0;
    file[block + 5] = block == 0 ? 0 : 1;
  }
  write("d/NewDeskFirmware/ke1_42.hex", std::string(file.begin(), file.end()));
  TcxUsbDevice bay(surface_);
  ASSERT_TRUE(bay.open(0));
  bay.start();
  // The status report asked for at start has been handled in full, however
  // long that took: the bay's service reader is back waiting for the next.
  ASSERT_TRUE(surface_.waitForServiceReader(0, 5000));
  EXPECT_EQ(bay.statusVersion(), 30407);
  ASSERT_EQ(bay.clearFirmware(), 0);
  // The bay restarts, asks for firmware, gets it and reports its new version.
  ASSERT_EQ(plat::waitForSingleObject(bay.statusReportEvent(), 5000), plat::WAIT_OBJECT_0);
  EXPECT_EQ(bay.statusVersion(), 42);
  const auto blocks = surface_.record(0).blocks;
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_TRUE(std::equal(blocks[0].begin(), blocks[0].end(), file.begin()));
  EXPECT_EQ(blocks[1][100 - 1], 0xAB);
  EXPECT_EQ(blocks[1][100], 0);
  bay.stop();
}

// The update's desk firmware step over the simulated bays.
class FirmwareStep : public SurfaceDevices {
 protected:
  bool run(const std::wstring& model, std::uint32_t bayTimeoutMs = 5000,
           const std::function<void(UpdateHandler&)>& arrival = {}) {
    const std::wstring path = package(
        "pkg/p.7z", {fileItem("UpdateDescription5.xml",
                              "<Update><TargetProducts>Ke1,Ke5k</TargetProducts><DeskFirmware><Name>Firmware</Name>"
                              "<SourcePath>Xdos</SourcePath><TargetPath>D:\\NewDeskFirmware</TargetPath>"
                              "<MainFileName>xdos0012.H86</MainFileName></DeskFirmware></Update>"),
                     fileItem("Xdos/xdos0012.H86", firmwareFile(40))});
    stdfs::create_directories(at("unpack"));
    bays_ = std::make_unique<TcxUsbDevices>(surface_);
    description_ = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"),
                                                       bays_->lowestFirmwareVersion(), model, L"", false,
                                                       UpgraderSettings{});
    UpdateEnvironment environment;
    environment.pinger = &pinger_;
    environment.pause = [](std::uint32_t) {};
    environment.bayReturnTimeoutMs = bayTimeoutMs;
    handler_ = std::make_unique<UpdateHandler>(*description_, bays_.get(), false, false, environment);
    handler_->setSink(&sink_, 0);
    std::thread window;
    if (arrival) window = std::thread([&] { arrival(*handler_); });
    const bool result = handler_->update();
    if (window.joinable()) window.join();
    return result;
  }
  FakePinger pinger_;
  RecordingSink sink_;
  std::unique_ptr<TcxUsbDevices> bays_;
  std::unique_ptr<UpdateDescription> description_;
  std::unique_ptr<UpdateHandler> handler_;
};

TEST_F(FirmwareStep, BaysOnAnotherVersionAreClearedAndTheConsolePowersOff) {
  surface_.addBay(0, SimulatedSurface::description(kFader, 1, 1, 2, 12));
  surface_.addBay(1, SimulatedSurface::description(kControl, 2, 1, 2, 7));
  ASSERT_TRUE(run(L"Ke5k")) << testing::PrintToString(sink_.texts());
  EXPECT_TRUE(surface_.record(0).commands.empty());
  EXPECT_EQ(surface_.record(1).commands, std::vector<Bytes>{Bytes({1, 0})});
  EXPECT_EQ(read("d/NewDeskFirmware/xdos0012.H86"), firmwareFile(40));
  EXPECT_TRUE(handler_->powerOffRequested());
  EXPECT_TRUE(handler_->restartRequired());
  EXPECT_EQ(sink_.last(), L"Update succeeded. REMOVE STICK and press RECALL to shut down the console (update will be "
                          L"completed during boot up).");
}

TEST_F(FirmwareStep, AClearThatFailsEndsTheRun) {
  surface_.addBay(0, SimulatedSurface::description(kFader, 1, 1, 2, 7));
  surface_.failCommands(0, EIO);
  EXPECT_FALSE(run(L"Ke5k"));
  EXPECT_EQ(sink_.errors(), std::vector<std::wstring>{L"Failed to clear desk firmware. Press RECALL to continue."});
  EXPECT_FALSE(handler_->powerOffRequested());
}

TEST_F(FirmwareStep, MainBaysAreWaitedForWithATimeLimit) {
  surface_.addBay(0, SimulatedSurface::description(kMain, 1, 1, 0, 0), 7);
  // Back on the new version: the window sets the lowest version and signals.
  EXPECT_FALSE(run(L"Ke1", 200, [](UpdateHandler&) {}));
  EXPECT_EQ(sink_.errors(),
            std::vector<std::wstring>{L"Failed to update Firmware. Not all desk devices on new version! Press RECALL "
                                      L"to continue."});

  TearDown();
  SetUp();
  surface_.addBay(0, SimulatedSurface::description(kMain, 1, 1, 0, 0), 7);
  EXPECT_TRUE(run(L"Ke1", 60000, [this](UpdateHandler& handler) {
    for (int i = 0; i < 500 && !surface_.awaitsFirmware(0); ++i) {
      plat::waitForSingleObject(*sink_.refreshed, 10);
    }
    description_->deskFirmware()->setCurrentVersion(L"0012");
    handler.bayArrivalEvent().set();
  })) << testing::PrintToString(sink_.texts());
  EXPECT_EQ(surface_.record(0).commands.back(), Bytes({1, 3}));
}

}  // namespace

namespace {

TEST(DeviceArrival, DeskDevicesAreKnownByVendorAndProduct) {
  const std::vector<std::wstring> desk{L"1A2B:0001", L"1a2b:0002"};
  EXPECT_TRUE(isDeskDevice(L"1a2b", L"0001", desk));
  EXPECT_TRUE(isDeskDevice(L"1A2B", L"0002", desk));
  EXPECT_FALSE(isDeskDevice(L"1a2b", L"0003", desk));
  EXPECT_FALSE(isDeskDevice(L"", L"", {L":"}));
  // Watching starts and ends cleanly where the system lets us watch.
  auto notifier = createUdevArrivalNotifier(desk);
  struct Sink : DeviceNotificationEventSink {
    void deviceArrived() override {}
    void deviceRemoved() override {}
  } sink;
  if (notifier->start(&sink)) {
    notifier->detach();
  }
}

}  // namespace
