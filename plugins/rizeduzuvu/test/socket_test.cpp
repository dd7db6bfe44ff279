// Five Di6 bays played by the simulated surface over the socket back end, as
// ZelkSurfaceSim plays them beside StartZelk: connected, input, output by the
// write period, the desk lock, status records, a bay unplugged and resumed.

#include <gtest/gtest.h>

#include "SurfaceFixture.h"
#include "messagelog/MessageLog.h"
#include "platform/surface_usb_socket.h"
#include "surfacesim/SurfaceSocketServer.h"

namespace rizeduzuvutest {
namespace {

namespace usb = plat::surfaceusb;

class SocketBays : public SurfaceFixture {
 protected:
  void SetUp() override {
    for (int id = 1; id <= 5; ++id)
      surface_.addBay(id - 1, descriptor(L"Mirak", id == 4 ? L"rovudivado" : L"dazedazo", id));
    server_ = std::make_unique<surfacesim::SurfaceSocketServer>(surface_, folder());
    socketDriver_ = usb::createSocketDriver(folder());
    driver_ = socketDriver_.get();
    startHost(L"Di6");
    ASSERT_TRUE(startBays());
    bays_->releaseWriteTime();
  }
  void TearDown() override {
    SurfaceFixture::TearDown();
    server_.reset();
  }
  std::string folder() { return (scratch_.path() / "surface").string(); }
  zelk::Attribute& menu() { return attribute("PhysicalDesk\\Bays\\Rovudivado 1\\Buttons\\MENU\\Attributes\\Value"); }
  zelk::Attribute& fader() {
    return attribute("PhysicalDesk\\Bays\\Dazedazo 1\\Strips\\Strip 1\\Faders\\FADER\\Attributes\\Value");
  }
  std::uint16_t menuId() {
    for (const auto& [id, element] : bays_->bays()[3]->input.buttons)
      if (element->attribute() == &menu())
        return static_cast<std::uint16_t>(id);
    throw std::runtime_error("no MENU");
  }

  std::unique_ptr<surfacesim::SurfaceSocketServer> server_;
  std::unique_ptr<usb::Driver> socketDriver_;
};

TEST_F(SocketBays, PlayTheDeskBothWays) {
  EXPECT_EQ(deskStatus(), 1);
  EXPECT_EQ(bayStates(), zelk::StringArray(5, L"connected"));

  // A key pressed on the bay reaches the physical desk.
  surface_.queueInputReport(3, report({{2, menuId()}}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return menu().getValueAsLong() == 1; }, std::chrono::seconds(20)));

  // An LED set in the desk reaches the bay within a write period.
  attribute("PhysicalDesk\\Bays\\Rovudivado 1\\Leds\\MENU\\Attributes\\Value").setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] {
        for (const auto& [code, image] : surface_.record(3).images)
          if (code == usb::kOutputReport && image.size() == 160 && (image[725 / 8] >> (725 % 8) & 1))
            return true;
        return false;
      },
      std::chrono::seconds(20)));

  // Locked: faders stop, the unlock key still acts.
  status("Desk", "Lock Desk", "Value").setValue(std::int32_t{1});
  menu().setValue(std::int32_t{0});
  surface_.queueInputReport(0, report({{1, 1000 << 4}}));
  surface_.queueInputReport(3, report({{2, menuId()}}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return menu().getValueAsLong() == 1; }, std::chrono::seconds(20)));
  zelktest::pumpFor(std::chrono::milliseconds(200));
  EXPECT_EQ(fader().getValueAsLong(), 0);
  status("Desk", "Lock Desk", "Value").setValue(std::int32_t{0});

  // A status record is logged.
  surface_.queueInputReport(2, report({{6, 0x10}}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return !messageTexts(messagelog::kError).empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(messageTexts(messagelog::kError)[0], L"Bay Id 3 : Failed to load FPGA Gateware !");

  // Unplugged: "failed"; a resume brings it back.
  surface_.removeBay(1);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bayStates()[1] == L"failed"; }, std::chrono::seconds(20)));
  surface_.addBay(1, descriptor(L"Mirak", L"dazedazo", 2));
  bays_->resume();
  EXPECT_EQ(bayStates()[1], L"connected");
  EXPECT_EQ(deskStatus(), 1);
  surface_.queueInputReport(0, report({{1, 1000 << 4}}));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return fader().getValueAsLong() == 1000; }, std::chrono::seconds(20)));
}

// Over the socket too a report of 64 bytes is dropped whole, not cut to its
// first 60 and decoded: its key press does not reach the desk, the report
// after it does.
TEST_F(SocketBays, ALongerReportIsDroppedWhole) {
  std::vector<std::uint8_t> longer = report({{2, menuId()}});
  longer.resize(64, 0);
  surface_.queueInputReport(3, longer);
  surface_.queueInputReport(3, report({{1, 1000 << 4}}));
  surface_.queueInputReport(0, report({{1, 1000 << 4}}));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return fader().getValueAsLong() == 1000; }, std::chrono::seconds(20)));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return bays_->bays()[3]->droppedReports() == 1; }, std::chrono::seconds(20)));
  zelktest::pumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(menu().getValueAsLong(), 0);
}

}  // namespace
}  // namespace rizeduzuvutest
