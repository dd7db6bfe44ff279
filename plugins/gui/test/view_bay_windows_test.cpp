// The bay-window manager with the GUI settings and the emulation windows, on
// the headless window layer with the fake displays, the drawing test control
// and the recording publisher.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <tuple>

#include "guimessage/Messages.h"
#include "guiview/BayWindows.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window/messages.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/fake_display_provider.h"
#include "zelktest/gui_view_doubles.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace guitest {
namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;
using guiview::BayWindows;
using zelktest::DrawingTestControl;
using zelktest::RecordingPublisher;
using zelktest::TestHosting;

// Every change of an attribute, in order.
class Changes final : public zelk::AttributeEventSink {
 public:
  // Each value is read while the sink is being called, so a short pulse of 1 and then 0 leaves two
  // entries.
  std::vector<std::int32_t> values;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsLong());
  }
};

// Panel sizes of the Ke5k.
guiview::PanelSizes consoleSizes() {
  // With these sizes the emulation content is 130 + 800 + 350 = 1280 wide. It is 805 high, since a
  // bay's 600 plus a preview's 205 equals the height of the side parts. The expected rectangles
  // below rest on these sums.
  return {{"Tactronix", {800, 600}},
          {"RovudivadoEmulationLeft", {130, 805}},
          {"RovudivadoEmulationRight", {350, 805}},
          {"Navigation", {160, 205}}};
}

class BayWindowsTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(gui::useBackend(gui::Backend::Headless));
    // Four displays edge to edge. The third lies 100 lower, so a window's top tells which display
    // it was laid on.
    displays({{0, 0, 800, 600}, {800, 0, 1600, 600}, {1600, 100, 2400, 700}, {2400, 0, 3200, 600}});
    host.product = L"Ke5k";
  }
  void TearDown() override {
    // The manager goes first, while the host, publisher and attributes handed to it still live.
    // The settle() after it then empties the queue without a manager.
    manager.reset();
    settle();
    guimessage::discardPending();
    gui::setHeadlessDisplays({{0, 0, 1920, 1080}});
    settle();
  }
  // The same displays for the window layer and the provider.
  void displays(const std::vector<draw::Rect>& rects) {
    gui::setHeadlessDisplays(rects);
    // The provider's list is built afresh, so a test that gives a display an edid has to do so
    // after this call. The names count from 0 and turn up again in the bay display table.
    fake.attached.clear();
    for (std::size_t i = 0; i < rects.size(); ++i)
      fake.attached.push_back({L"headless-" + std::to_wstring(i), rects[i], true, i == 0, 0, {}});
    settle();
  }
  // Call it once per test, after the displays and the product are set: the vectors are only
  // appended to, and the manager is made from the host here. The same index in bays, handles and
  // redraw means the same bay.
  void start(std::vector<std::string> bayTypes) {
    // The wait only adds its length to slept, so a test can check a wait of 20 seconds without
    // spending it.
    guiview::GuiThreadServices services{
        publisher, hosting, fake, {}, [this](std::chrono::milliseconds d) { slept += d; }};
    manager = std::make_unique<BayWindows>(host, plat::currentThreadId(), services, consoleSizes());
    for (std::size_t i = 0; i < bayTypes.size(); ++i) {
      redraw.push_back(&attributes.add("Toggle Redraw " + std::to_string(i), std::int32_t{0}));
      handles.push_back(&attributes.add("Window Handles " + std::to_string(i), zelk::LongArray{}));
      bays.push_back({nullptr, bayTypes[i], handles.back(), redraw.back()});
    }
    powerDown.push_back(&attributes.add("ActivatePowerDown", std::int32_t{0}));
    powerDown.push_back(&attributes.add("MainWindowActive", std::int32_t{0}));
    ASSERT_TRUE(manager->createBayWindows(bays, powerDown[0], powerDown[1]));
  }
  // What the settings object posts at start: every setting, 0 to 11.
  void startSettings(std::int32_t mode, bool emulation = false, zelk::LongArray resolution = {800, 600}) {
    // The index is the number of the setting. Entry 2 is a filler, because the resolution goes out
    // as a LongArray and not as a single number.
    const std::int32_t values[12] = {0, 0, 0, 40, 0, 0, mode, emulation ? 1 : 0, 0, 0, 1, 1};
    for (std::int32_t i = 0; i < 12; ++i) {
      if (i == 2)
        send(2, resolution);
      else
        send(i, values[i]);
    }
  }
  template <class T>
  void send(std::int32_t setting, T value) {
    // The message goes to the calling thread and settle() handles it before returning, so a test
    // can check the effect on its next line. T is part of the message type, which is why callers
    // spell out std::int32_t.
    guimessage::postOrQueue(
        std::make_unique<guimessage::GuiSettingChangedMessage<T>>(plat::currentThreadId(), setting, value));
    settle();
  }
  void settle() {
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      // The manager has first choice of each message. It is null before start() and after the
      // reset in TearDown, and then everything falls through to the steps below.
      if (manager && manager->handle(msg)) continue;
      if (msg.hwnd == 0 && msg.message == guimessage::GuiSettingChangedMessageBase::number) {
        // A setting change the manager did not take is kept here, owned by the vector, so that a
        // test can count those left over.
        postedSettings.push_back(guimessage::receive(msg.message, msg.wParam));
        continue;
      }
      plat::dispatchMessage(msg);
    }
    gui::updateWindows();
  }
  draw::Rect rectOf(std::size_t i) { return manager->bayWindows().at(i)->bounds(); }

  zelktest::TestHost host;
  zelktest::FakeDisplayProvider fake;
  TestHosting hosting;
  RecordingPublisher publisher;
  AttributesImpl<0> attributes;
  // Plain pointers to entries of attributes. In powerDown, 0 is the pulse sent on closing and 1
  // tells whether the main window is active.
  std::vector<zelk::Attribute*> redraw, handles, powerDown;
  std::vector<guiview::EmulatedBay> bays;
  std::chrono::milliseconds slept{0};
  std::vector<std::unique_ptr<guimessage::Message>> postedSettings;
  // Declared last and so destroyed first, before the members it was given.
  std::unique_ptr<BayWindows> manager;
};

TEST_F(BayWindowsTest, TheStartLaysOutOnceAndARowFollowsTheScreenResolutionOntoItsDisplays) {
  start({"Dazedazo", "Dazedazo", "Dazedazo", "Rovudivado"});
  startSettings(1);
  // Twelve settings arrived as twelve messages, yet they led to a single layout.
  EXPECT_EQ(manager->layouts(), 1);
  EXPECT_EQ(rectOf(0), (draw::Rect{0, 0, 800, 600}));
  // Its middle (2000) lies on the display whose top is 100.
  EXPECT_EQ(rectOf(2), (draw::Rect{1600, 100, 2400, 700}));
  // At 400 wide, bay 2 starts at 2 * 400 = 800. Its middle, 1000, lies on the second display, so
  // the top goes from 100 to 0.
  send(2, zelk::LongArray{400, 300});
  EXPECT_EQ(manager->layouts(), 2);
  EXPECT_EQ(rectOf(2), (draw::Rect{800, 0, 1200, 300}));
  // Too short a resolution is ignored; the refresh rate is not this thread's.
  send(2, zelk::LongArray{400});
  send(3, std::int32_t{20});
  EXPECT_EQ(manager->layouts(), 2);
  EXPECT_EQ(rectOf(2), (draw::Rect{800, 0, 1200, 300}));
}

TEST_F(BayWindowsTest, TransparencyReachesEveryWindowAndZeroClearsIt) {
  start({"Dazedazo", "Rovudivado"});
  startSettings(1);
  // The setting is a percentage of transparency, the reverse of opacity: 100 gives an opacity of
  // 0.
  send(0, std::int32_t{150});  // counts as 100
  EXPECT_EQ(manager->bayWindows()[1]->opacity(), std::optional<std::uint8_t>(0));
  EXPECT_EQ(manager->emulationWindows().controlBayEmulations()[1]->opacity(), std::optional<std::uint8_t>(0));
  send(0, std::int32_t{-5});  // counts as 0
  EXPECT_EQ(manager->bayWindows()[1]->opacity(), std::nullopt);
  // The 50 comes first so that the 0 has an opacity to clear. A fully opaque window has no opacity
  // set at all, rather than 255.
  send(0, std::int32_t{50});
  send(0, std::int32_t{0});
  EXPECT_EQ(manager->bayWindows()[0]->opacity(), std::nullopt);
  EXPECT_EQ(manager->emulationWindows().navigationPreviews()[4]->opacity(), std::nullopt);
  send(5, std::int32_t{1});
  EXPECT_EQ(manager->emulationWindows().faderEmulations()[0]->cursor(), gui::Cursor::Arrow);
}

TEST_F(BayWindowsTest, WithEmulationEnabledTheBaysAreOnlyDockedAgain) {
  start({"Dazedazo", "Dazedazo", "Rovudivado"});
  startSettings(1, true);
  auto& emulation = manager->emulationWindows();
  const plat::Hwnd main = emulation.mainWindow().hwnd();
  EXPECT_TRUE(emulation.mainWindow().visible());
  for (const auto& w : manager->bayWindows()) {
    EXPECT_EQ(w->parent(), main);
    // The left part is 130 wide, so a bay spans 130 to 130 + 800 = 930. The bays share this one
    // rectangle, lying on top of each other.
    EXPECT_EQ(w->bounds(), (draw::Rect{130, 0, 930, 600}));  // beside the control bay's left part
  }
  // Mode 4 would stack free bays on a display; docked ones keep their parent and their place.
  send(6, std::int32_t{4});
  EXPECT_EQ(manager->bayWindows()[0]->parent(), main);
  EXPECT_EQ(manager->bayWindows()[0]->bounds(), (draw::Rect{130, 0, 930, 600}));
  // Mode 0 never waits while emulation is enabled, even with too few displays.
  EXPECT_EQ(slept, std::chrono::milliseconds(0));
  send(7, std::int32_t{0});
  EXPECT_EQ(manager->bayWindows()[0]->parent(), plat::Hwnd(0));
  EXPECT_FALSE(emulation.mainWindow().visible());
}

TEST_F(BayWindowsTest, ModeFourStacksTwoBaysOnTheWideDisplayAndTheKe1StartsInIt) {
  displays({{0, 0, 1920, 1080}, {1920, 0, 3600, 1050}});
  host.product = L"Ke1";
  start({"Ke1", "Ke1"});
  // No setting has been posted yet, so this mode comes from the product, which therefore has to be
  // set before start().
  EXPECT_EQ(manager->layoutMode(), 4);
  // Two bays of 525 fill the height of 1050. Bay 1 is the upper one and bay 0 starts at 525; both
  // run from 1920 to 1920 + 1680 = 3600.
  startSettings(4, false, {1680, 525});
  EXPECT_EQ(rectOf(1), (draw::Rect{1920, 0, 3600, 525}));
  EXPECT_EQ(rectOf(0), (draw::Rect{1920, 525, 3600, 1050}));
}

TEST_F(BayWindowsTest, ModeZeroWaitsOnceAtTheStartForTooFewDisplays) {
  displays({{0, 0, 800, 600}, {800, 0, 1600, 600}, {1600, 0, 2400, 600}});
  // Ke5k panels: serials 0x11, 0x12 and the control bay at x = 0.
  fake.attached[0].edid = zelktest::FakeDisplayProvider::edidWithSerial(0x77);
  fake.attached[1].edid = zelktest::FakeDisplayProvider::edidWithSerial(0x11);
  fake.attached[2].edid = zelktest::FakeDisplayProvider::edidWithSerial(0x12);
  start({"Dazedazo", "Dazedazo", "Rovudivado", "Dazedazo"});
  // The keys count bays from 1. Serials 0x11 and 0x12 settle bays 1 and 2, and the control bay,
  // third in the list, gets the display at x = 0. The fourth bay has no entry, as there are only
  // three displays.
  EXPECT_EQ(manager->bayDisplayTable(),
            (guiview::BayDisplayTable{{1, L"headless-1"}, {2, L"headless-2"}, {3, L"headless-0"}}));
  startSettings(0);
  EXPECT_EQ(slept, std::chrono::seconds(20));  // once, not on settings 2, 6 and 7 each
  // The table decides and not the order of the displays: bay 0 has key 1, which is headless-1,
  // starting at 800.
  EXPECT_EQ(rectOf(0), (draw::Rect{800, 0, 1600, 600}));
  EXPECT_EQ(rectOf(2), (draw::Rect{0, 0, 800, 600}));
}

TEST_F(BayWindowsTest, ClosingTheMainWindowPulsesThePowerDownAndActivationTellsTheMainThread) {
  start({"Dazedazo", "Dazedazo", "Rovudivado"});
  startSettings(1, true);
  Changes power, active;
  // The sinks are added after the start settings, so changes made during the start are not
  // recorded.
  powerDown[0]->addEventSink(&power);
  powerDown[1]->addEventSink(&active);
  auto& main = manager->emulationWindows().mainWindow();
  main.askToClose();
  settle();
  EXPECT_TRUE(zelktest::pumpUntil([&] { return power.values.size() == 2; }));
  EXPECT_EQ(power.values, (std::vector<std::int32_t>{1, 0}));
  EXPECT_TRUE(main.exists());

  postedSettings.clear();
  send(8, std::int32_t{2});
  main.activate();
  settle();
  ASSERT_EQ(postedSettings.size(), 0u);  // taken by the manager: the selected bay again
  EXPECT_EQ(manager->emulationWindows().selectedBay(), 2);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return !active.values.empty(); }));
  EXPECT_EQ(active.values.back(), 1);
  // With the fader emulation visible activation posts nothing.
  send(9, std::int32_t{1});
  // Sent and not posted, so the window has dealt with it on return and whatever it posted is
  // already queued. The loop below stands in for settle(), which would let the manager take a
  // setting before it is counted.
  plat::sendMessage(main.hwnd(), gui::WM_ACTIVATE, gui::WA_ACTIVE, 0);
  int settings = 0;
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (msg.hwnd == 0 && msg.message == guimessage::GuiSettingChangedMessageBase::number) {
      ++settings;
      // The result is dropped on purpose: receiving takes over the message behind wParam, which is
      // then freed.
      guimessage::receive(msg.message, msg.wParam);
      continue;
    }
    plat::dispatchMessage(msg);
  }
  EXPECT_EQ(settings, 0);
  // The sinks are locals, while the attributes live on in the fixture and could still change
  // during TearDown.
  powerDown[0]->removeEventSink(&power);
  powerDown[1]->removeEventSink(&active);
}

TEST_F(BayWindowsTest, ThreeBaysHaveFivePreviewsTheirHandlesAndTheKe5kContentSize) {
  start({"Dazedazo", "Dazedazo", "Rovudivado"});
  startSettings(1, true);
  auto& emulation = manager->emulationWindows();
  ASSERT_EQ(emulation.navigationPreviews().size(), 5u);
  EXPECT_EQ(emulation.navigationPreviews()[4]->bayIndex(), 4);
  EXPECT_EQ(emulation.navigationPreviews()[4]->bayName(), "");
  EXPECT_EQ(emulation.contentSize().width, 1280);
  EXPECT_EQ(emulation.contentSize().height, 805);
  // The main window fits its 800 x 600 display; the content is its scroll extent.
  EXPECT_EQ(emulation.mainWindow().clientSize(), (draw::Size{800, 600}));
  EXPECT_EQ(emulation.mainWindow().extentWidth(), 1280);
  // Preview 1 starts at 130 + 1 * 160 = 290 and sits right under the 600 high bay.
  EXPECT_EQ(emulation.navigationPreviews()[1]->bounds(), (draw::Rect{290, 600, 450, 805}));
  // The handles may be filled in late, and the indexing below needs all five entries.
  EXPECT_TRUE(zelktest::pumpUntil([&] { return handles[2]->getValueAsLongArray().size() == 5; }));
  const zelk::LongArray control = handles[2]->getValueAsLongArray();
  EXPECT_EQ(control[0], std::int32_t(manager->bayWindows()[2]->hwnd()));
  EXPECT_EQ(control[1], std::int32_t(emulation.faderEmulations()[2]->hwnd()));
  EXPECT_EQ(control[2], std::int32_t(emulation.navigationPreviews()[2]->hwnd()));
  EXPECT_EQ(control[3], std::int32_t(emulation.controlBayEmulations()[0]->hwnd()));
  EXPECT_EQ(control[4], std::int32_t(emulation.controlBayEmulations()[1]->hwnd()));
  EXPECT_EQ(handles[0]->getValueAsLongArray()[3], 0);
  // Without the side parts the width is 1280 - 130 - 350 = 800; the height stays 600 + 205.
  send(11, std::int32_t{0});
  EXPECT_EQ(emulation.contentSize().width, 800);
  EXPECT_EQ(emulation.contentSize().height, 805);
}

TEST_F(BayWindowsTest, ScrollingLineLeftStopsAtTheOriginAndSelectingABayOutsideOnlyScrollsBack) {
  start({"Dazedazo", "Dazedazo", "Rovudivado"});
  startSettings(1, true);
  auto& emulation = manager->emulationWindows();
  auto& main = emulation.mainWindow();
  main.move({0, 0, 600, 400});  // narrower than its content: 1280 wide
  main.scroll(guiview::ScrollRequest::LineRight);
  EXPECT_EQ(main.scrollPosition(), 1);
  EXPECT_EQ(main.scrollOffset(), (draw::Point{1, 0}));
  main.scroll(guiview::ScrollRequest::LineLeft);
  EXPECT_EQ(main.scrollPosition(), 0);
  main.scroll(guiview::ScrollRequest::LineLeft);
  EXPECT_EQ(main.scrollPosition(), 0);
  EXPECT_EQ(main.scrollOffset(), (draw::Point{0, 0}));

  send(8, std::int32_t{1});  // lays out: the window takes its content's size again
  // The layout widened the window, so it is narrowed again to leave something to scroll.
  main.move({0, 0, 600, 400});
  // A page is the window's width. 1280 - 600 = 680 can be scrolled, so a whole page of 600 fits.
  main.scroll(guiview::ScrollRequest::PageRight);
  EXPECT_EQ(main.scrollPosition(), 600);
  // The last bay has index 2, so 3 selects nothing and the selection stays at 1.
  send(8, std::int32_t{3});  // three docked bays: only the scroll goes back
  EXPECT_EQ(main.scrollPosition(), 0);
  EXPECT_EQ(emulation.selectedBay(), 1);
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

TEST(EmulationPanelSizes, TheShippedFileGivesEachModelItsPanels) {
  zelktest::ProgramFolder program;
  // The tuples hold the names as pointers, which gives both the same type although the names
  // differ in length.
  for (const auto& [model, navigation, left] :
       {std::tuple{L"Ke5k", guiview::PanelSize{160, 205}, guiview::PanelSize{130, 805}},
        std::tuple{L"Ke1", guiview::PanelSize{320, 170}, guiview::PanelSize{130, 770}}}) {
    // A new host for each model on the same program folder, so the product alone makes the sizes
    // differ.
    zelktest::TestHost host;
    host.mainDirectory = program.mainDirectory();
    host.product = model;
    host.startTestPlugins();
    const guiview::PanelSizes sizes = guiview::loadPanelSizes(host);
    EXPECT_EQ(sizes.at("Navigation").width, navigation.width);
    EXPECT_EQ(sizes.at("Navigation").height, navigation.height);
    EXPECT_EQ(sizes.at("RovudivadoEmulationLeft").height, left.height);
    EXPECT_EQ(sizes.count("Tactronix"), 1u);
    host.releaseAll();
  }
}

}  // namespace
}  // namespace guitest
