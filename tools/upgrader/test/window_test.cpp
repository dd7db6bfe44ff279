// The upgrader's window, headless: its picture in each state (written as
// PNG files beside the test's folder and checked at the places and in the
// colours it must have), the keyboard, the surface's keys from a simulated
// bay, the update thread and bays that arrive.

#include <gtest/gtest.h>

#include <thread>

#include "MainFrame.h"
#include "SurfaceBay.h"
#include "UpdateDescription.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/messages.h"
#include "recording_sink.h"
#include "surfacesim/SimulatedSurface.h"
#include "upgrader_fixture.h"

using namespace upgradertest;
using surfacesim::SimulatedSurface;
namespace draw = plat::draw;

namespace {

constexpr draw::Colour hex(std::uint32_t rrggbb) {
  return draw::rgb(std::uint8_t(rrggbb >> 16), std::uint8_t(rrggbb >> 8), std::uint8_t(rrggbb));
}

const std::string kDi6Package = R"(<Update>
  <TargetProducts>Di6</TargetProducts>
  <DB><Name>DB</Name><SourcePath>DB</SourcePath><Version>2.0</Version>
    <TargetPath>D:\DB</TargetPath></DB>
</Update>)";

class Window : public UpgraderTest {
 protected:
  void SetUp() override {
    UpgraderTest::SetUp();
    plat::gui::setDefaultBackend(plat::gui::Backend::Headless);
    stdfs::create_directories(at("unpack"));
    const std::wstring path = package("p.7z", {fileItem("UpdateDescription5.xml", kDi6Package), folderItem("DB"),
                                               fileItem("DB/db.xml", "new")});
    description = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"), 0, L"Di6", L"", false,
                                                      UpgraderSettings{});
    UpdateEnvironment environment;
    environment.pinger = &pinger;
    environment.pause = [](std::uint32_t) {};
    handler = std::make_unique<UpdateHandler>(*description, nullptr, false, false, environment);
  }
  void TearDown() override {
    if (helper.joinable()) helper.join();
    if (frame) handler->link().close();
    frame.reset();
    handler.reset();
    UpgraderTest::TearDown();
  }

  void open(bool offline, TcxUsbDevice* controlBay = nullptr, MainFrame::Hooks hooks = {}) {
    frame = std::make_unique<MainFrame>(*description, *handler, controlBay, bays, nullptr, offline, std::move(hooks));
    plat::gui::WindowStyle style;
    style.frame = offline ? plat::gui::Frame::Caption : plat::gui::Frame::Plain;
    ASSERT_TRUE(frame->create(style, L"Tallowmere Ke System Installer", {0, 0, 800, 330}));
    frame->start(L"5.0.0.39");
  }
  // Serves what is queued and paints; the picture, also written as a PNG.
  draw::Surface picture(const std::string& name) {
    plat::Msg message{};
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (message.message != plat::WM_QUIT) plat::dispatchMessage(message);
    }
    frame->invalidate();
    plat::gui::updateWindows();
    EXPECT_TRUE(frame->writePng(at(name + ".png")));
    // A person can look at the pictures: ZELK_TEST_PICTURES names a folder for them.
    if (const char* folder = ::getenv("ZELK_TEST_PICTURES")) {
      EXPECT_TRUE(frame->writePng(stdfs::path(folder) / (name + ".png")));
    }
    return frame->snapshot();
  }
  void press(std::uint32_t key) { (void)plat::postMessage(frame->hwnd(), plat::WM_KEYDOWN, key, 0); }
  // Text is smoothed at its edges: its colour shows in its strokes' middle.
  static bool anyPixel(const draw::Surface& s, const draw::Rect& area, draw::Colour colour) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (s.pixel(x, y) == colour) return true;
    return false;
  }

  static bool anyBright(const draw::Surface& s, const draw::Rect& area) {
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (draw::redOf(s.pixel(x, y)) > 0xC0 && draw::blueOf(s.pixel(x, y)) > 0xC0) return true;
    return false;
  }

  FakePinger pinger;
  std::unique_ptr<UpdateDescription> description;
  std::unique_ptr<UpdateHandler> handler;
  std::unique_ptr<TcxUsbDevices> bays;
  std::unique_ptr<MainFrame> frame;
  std::thread helper;
};

const draw::Colour kBackground = hex(0x454545);

TEST_F(Window, IdleOfflineAndOnAConsole) {
  open(true);
  draw::Surface offline = picture("idle-offline");
  EXPECT_EQ(offline.pixel(5, 5), kBackground);
  // Both buttons raised; the selected "Install New Version" with its dotted frame.
  EXPECT_EQ(offline.pixel(550, 120), hex(0xABABAB));
  EXPECT_EQ(offline.pixel(749, 159), hex(0x000000));
  EXPECT_EQ(offline.pixel(552, 182), hex(0xFFFFFF));
  EXPECT_EQ(offline.pixel(555, 125), kBackground);
  EXPECT_EQ(offline.pixel(552, 122), kBackground);
  // Version text in its grey at the right top; the column titles in white.
  bool grey = false, brighter = false;
  for (int y = 10; y < 50; ++y) {
    for (int x = 680; x < 790; ++x) {
      const std::uint8_t red = draw::redOf(offline.pixel(x, y));
      grey = grey || (red > 0x50 && red <= 0x6E);
      brighter = brighter || red > 0x6E;
    }
  }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(brighter);
  EXPECT_TRUE(anyPixel(offline, {300, 20, 380, 40}, hex(0xFFFFFF)));
  EXPECT_TRUE(anyBright(offline, {50, 75, 280, 105}));  // the DB row's name
  EXPECT_FALSE(anyBright(offline, {50, 45, 280, 74}));  // no desk-software row
  handler->link().close();
  frame.reset();

  open(false);
  draw::Surface console = picture("idle-console");
  // "keep current version" selected: white with a sunken edge.
  EXPECT_EQ(console.pixel(560, 125), hex(0xFFFFFF));
  EXPECT_EQ(console.pixel(550, 120), hex(0x282828));
  EXPECT_EQ(console.pixel(749, 159), hex(0xABABAB));
  EXPECT_EQ(console.pixel(555, 185), kBackground);
  EXPECT_EQ(frame->view().statusText(), L"Use UP, DOWN and RECALL/Enter in the Snapshot Control section to operate");
  EXPECT_TRUE(anyPixel(console, {50, 235, 750, 300}, hex(0xFFFFFF)));
}

TEST_F(Window, ARunningRowAWarningAndProceed) {
  open(true);
  description->database()->setState(PackageInformation::running);
  frame->setProgress(0.5);
  draw::Surface running = picture("running");
  EXPECT_EQ(running.pixel(45, 85), hex(0xDCDCDC));
  EXPECT_EQ(running.pixel(260, 85), hex(0xDCDCDC));
  EXPECT_EQ(running.pixel(270, 85), hex(0x969696));
  EXPECT_EQ(running.pixel(489, 98), hex(0x969696));
  EXPECT_EQ(running.pixel(45, 80), kBackground);
  EXPECT_TRUE(anyPixel(running, {50, 81, 280, 99}, hex(0x000000)));  // the row's text is black

  description->database()->setState(PackageInformation::installed);
  frame->showError(L"Failed to update DB");
  frame->finished();
  draw::Surface proceed = picture("warning-proceed");
  EXPECT_TRUE(anyPixel(proceed, {8, 235, 40, 300}, hex(0xF09020)));    // the triangle left of the text
  EXPECT_TRUE(anyPixel(proceed, {490, 81, 522, 113}, hex(0x20A020)));  // the tick of the installed row
  EXPECT_EQ(proceed.pixel(550, 120), kBackground);                      // no "Cancel Installation"
  EXPECT_EQ(proceed.pixel(552, 182), hex(0xFFFFFF));                    // "Proceed", selected
  EXPECT_EQ(frame->view().buttonMode(), InstallerView::proceedButton);
}

TEST_F(Window, KeysSelectAndEnd) {
  open(false);
  press(plat::gui::VK_TAB);
  press(plat::gui::VK_TAB);
  press(plat::gui::VK_DOWN);
  press('Q');  // other keys do nothing
  press(0x77);  // F8
  EXPECT_EQ(frame->run(), 4);
  EXPECT_EQ(frame->view().selectedButton(), 1);
  EXPECT_FALSE(frame->endFlag());

  press(plat::gui::VK_UP);
  press(plat::gui::VK_RETURN);  // "keep current version"
  EXPECT_EQ(frame->run(), 0);
  EXPECT_TRUE(frame->endFlag());
  EXPECT_FALSE(exists("d/DB/db.xml"));
}

TEST_F(Window, ClicksSelectAButtonAndAct) {
  open(true);
  const auto click = [this](draw::Point at) {
    (void)plat::postMessage(frame->hwnd(), plat::gui::WM_LBUTTONDOWN, plat::gui::MK_LBUTTON, plat::gui::packPoint(at));
  };
  click({100, 140});  // beside the buttons: nothing
  click({600, 140});  // "Cancel Installation"
  EXPECT_EQ(frame->run(), 0);
  EXPECT_EQ(frame->view().selectedButton(), 0);
  EXPECT_TRUE(frame->endFlag());
  EXPECT_FALSE(exists("d/DB/db.xml"));
}

TEST_F(Window, TheUpdateThreadKeysWhileBusyAndAfterTheRun) {
  std::shared_ptr<plat::Event> go = plat::Event::create(plat::Event::Reset::manual, false);
  MainFrame::Hooks hooks;
  hooks.startThread = [go](std::function<std::uint32_t()> body) {
    return plat::Thread::start(L"UpdateThread", [go, body] {
      plat::waitForSingleObject(*go, plat::INFINITE);
      return body();
    });
  };
  open(false, nullptr, hooks);
  press(plat::gui::VK_DOWN);
  press(plat::gui::VK_RETURN);
  helper = std::thread([this, go] {
    while (!frame->busy()) std::this_thread::yield();
    press(plat::gui::VK_UP);  // ignored while busy
    press(plat::gui::VK_RETURN);
    (void)plat::postMessage(frame->hwnd(), plat::WM_CLOSE, 0, 0);  // no close box on a console
    press(0x77);  // F8 ends at once, also now
    go->set();
  });
  EXPECT_EQ(frame->run(), 4);
  helper.join();
  // The loop has waited for the run.
  EXPECT_TRUE(frame->finishedFlag());
  EXPECT_FALSE(frame->busy());
  EXPECT_TRUE(frame->endFlag());
  EXPECT_EQ(read("d/DB/db.xml"), "new");
  EXPECT_EQ(frame->view().selectedButton(), 1);
  EXPECT_EQ(frame->view().buttonMode(), InstallerView::noButton);

  // Finished: UP and Tab change nothing, RECALL ends.
  press(plat::gui::VK_UP);
  press(plat::gui::VK_TAB);
  press(plat::gui::VK_RETURN);
  EXPECT_EQ(frame->run(), 0);
  EXPECT_EQ(frame->view().selectedButton(), 1);
  EXPECT_TRUE(frame->endFlag());
}

TEST_F(Window, AThreadThatCannotStartLeavesTheWindowIdle) {
  MainFrame::Hooks hooks;
  hooks.startThread = [](std::function<std::uint32_t()>) { return std::unique_ptr<plat::Thread>(); };
  open(true, nullptr, hooks);
  press(plat::gui::VK_RETURN);
  press('X');
  EXPECT_EQ(frame->run(), 0);
  EXPECT_EQ(frame->view().statusText(), L"failed to create copy thread");
  EXPECT_FALSE(frame->busy());
  EXPECT_FALSE(frame->finishedFlag());
  EXPECT_FALSE(frame->endFlag());
}

TEST_F(Window, SurfaceKeysFromTheControlBayAndArrivingBays) {
  SimulatedSurface surface;
  surface.addBay(0, SimulatedSurface::description(L"rovudivado", 2, 1, 1, 7));
  bays = std::make_unique<TcxUsbDevices>(surface);
  ASSERT_EQ(bays->devices().size(), 1U);
  open(false, bays->devices()[0].get());
  std::vector<std::uint8_t> report(60, 0);
  report[0] = 2;  // key 119, state 1: no key
  report[1] = 0x10;
  report[2] = 119;
  report[3] = 4;  // element 260 (DOWN), state 1
  report[4] = 0x21;
  report[5] = 0x04;
  report[6] = 2;  // element 0, state 0: end
  report[7] = 0x00;
  report[8] = 0;
  surface.queueInputReport(0, report);
  EXPECT_EQ(frame->run(), 0);
  EXPECT_EQ(frame->view().selectedButton(), 1);
  EXPECT_FALSE(frame->endFlag());

  // A bay arrives: the list is opened again and its control bay taken and lit.
  SimulatedSurface later;
  later.addBay(0, SimulatedSurface::description(L"dazedazo", 1, 1, 1, 4));
  later.addBay(1, SimulatedSurface::description(L"rovudivado", 3, 1, 1, 9));
  MainFrame::Hooks hooks;
  hooks.openBays = [&later] { return std::make_unique<TcxUsbDevices>(later); };
  handler->link().close();
  frame.reset();
  open(false, bays->devices()[0].get(), hooks);
  helper = std::thread([this] {
    frame->deviceArrived();
    press('X');
  });
  EXPECT_EQ(frame->run(), 0);
  ASSERT_NE(frame->controlBay(), nullptr);
  EXPECT_EQ(frame->controlBay()->address(), 3);
  EXPECT_EQ(bays->devices().size(), 2U);
  EXPECT_EQ(later.record(1).outputReports.back(), surfacebay::snapshotLedReport(surfacebay::BayKind::control, true));
  EXPECT_EQ(plat::waitForSingleObject(handler->bayArrivalEvent(), 0), plat::WAIT_OBJECT_0);
}

}  // namespace
