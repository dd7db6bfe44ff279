// The emulation windows of a Ke5k on a private X server: a harness runs the
// bay-window manager on a thread "ZelkGui" with the Xlib back end, the
// drawing test control and the recording publisher, and takes the start's
// twelve settings with emulation enabled and the touch-screen template shown.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>

#include "guimessage/Messages.h"
#include "guiview/BayWindows.h"
#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window/messages.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/gui_view_doubles.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"
#include "zelktest/x_display.h"

namespace guitest {
namespace {

namespace draw = plat::draw;
namespace gui = plat::gui;

// What the GUI thread saw, read once it has ended.
struct Seen {
  bool created = false;
  bool mainVisible = false;
  std::wstring title;
  draw::Size content;
  std::vector<plat::Hwnd> parents;
  std::vector<draw::Rect> docked, previews, controlBay;
  plat::Hwnd main = 0;
  draw::Colour gridLine = 0, section = 0;
};

TEST(XvfbEmulation, TheKe5kEmulationWindowDocksItsBaysWithTheTemplateAndItsPanels) {
  const auto xvfb = zelktest::XDisplay::findXvfb();
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed";
  zelktest::XDisplay server;
  const std::string display = server.start(xvfb, "1600x1200x24");
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  ::setenv("DISPLAY", display.c_str(), 1);

  // The panel sizes of the shipped file, read on the main thread through the Xml service.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  host.mainDirectory = program.mainDirectory();
  host.product = L"Ke5k";
  host.startTestPlugins();
  const guiview::PanelSizes sizes = guiview::loadPanelSizes(host);

  AttributesImpl<0> attributes;
  std::vector<guiview::EmulatedBay> bays;
  std::vector<zelk::Attribute*> handles;
  for (int i = 0; i < 4; ++i) {
    handles.push_back(&attributes.add("Window Handles " + std::to_string(i), zelk::LongArray{}));
    bays.push_back({nullptr, i == 2 ? "Rovudivado" : "Dazedazo", handles.back(), nullptr});
  }
  zelk::Attribute& powerDown = attributes.add("ActivatePowerDown", std::int32_t{0});
  std::vector<std::int32_t> pulses;
  struct Sink final : zelk::AttributeEventSink {
    std::vector<std::int32_t>* values = nullptr;
    void attributeChanged(zelk::Attribute& a, const zelk::Attribute&) override {
      values->push_back(a.getValueAsLong());
    }
  } sink;
  sink.values = &pulses;
  powerDown.addEventSink(&sink);

  Seen seen;
  const std::string screenshot = std::string(ZELK_GUI_TEST_OUTPUT) + "/xvfb_emulation_ke5k.png";
  auto thread = plat::Thread::start(L"ZelkGui", [&] {
    if (!gui::useBackend(gui::Backend::Xlib)) return 1u;
    zelktest::TestHosting hosting;
    zelktest::RecordingPublisher publisher;
    auto provider = gui::systemDisplayProvider();
    guiview::BayWindows manager(host, plat::currentThreadId(),
                                guiview::GuiThreadServices{publisher, hosting, *provider, {}, {}}, sizes);
    seen.created = manager.createBayWindows(bays, &powerDown, nullptr);
    const std::int32_t values[12] = {0, 0, 0, 40, 1, 0, 0, 1, 0, 0, 1, 1};
    for (std::int32_t i = 0; i < 12; ++i) {
      std::unique_ptr<guimessage::Message> m;
      if (i == 2)
        m = std::make_unique<guimessage::GuiSettingChangedMessage<zelk::LongArray>>(plat::currentThreadId(), 2,
                                                                                    zelk::LongArray{800, 600});
      else
        m = std::make_unique<guimessage::GuiSettingChangedMessage<std::int32_t>>(plat::currentThreadId(), i, values[i]);
      guimessage::postOrQueue(std::move(m));
    }
    // The loop as the thread procedure runs it, until nothing more arrives
    // from the server for a fifth of a second.
    plat::Msg msg;
    for (int round = 0; round < 100; ++round) {
      while (plat::peekMessage(msg, plat::PM_REMOVE)) {
        if (!manager.handle(msg)) plat::dispatchMessage(msg);
      }
      gui::updateWindows();
      if (plat::msgWaitForMultipleObjects({}, 200, plat::QS_ALLINPUT) == plat::WAIT_TIMEOUT) break;
    }
    auto& emulation = manager.emulationWindows();
    auto& main = emulation.mainWindow();
    seen.main = main.hwnd();
    seen.mainVisible = main.visible();
    seen.title = main.title();
    seen.content = main.clientSize();
    for (const auto& w : manager.bayWindows()) {
      seen.parents.push_back(w->parent());
      seen.docked.push_back(w->bounds());
    }
    for (const auto& w : emulation.navigationPreviews())
      seen.previews.push_back(w->bounds());
    for (const auto& w : emulation.controlBayEmulations())
      seen.controlBay.push_back(w->bounds());
    main.writePng(screenshot);
    // The selected bay lies on top: its template shows in the picture of the main window.
    const draw::Surface picture = manager.bayWindows()[0]->snapshot();
    seen.gridLine = picture.pixel(50, 25);
    seen.section = picture.pixel(100, 50);
    main.askToClose();
    while (plat::peekMessage(msg, plat::PM_REMOVE))
      if (!manager.handle(msg)) plat::dispatchMessage(msg);
    return 0u;
  });
  ASSERT_TRUE(thread->join(20000));
  EXPECT_EQ(thread->exitCode(), 0u);
  EXPECT_TRUE(zelktest::pumpUntil([&] { return pulses.size() == 2; }));
  EXPECT_EQ(pulses, (std::vector<std::int32_t>{1, 0}));  // closing pulses "ActivatePowerDown"
  powerDown.removeEventSink(&sink);
  ::unsetenv("DISPLAY");

  ASSERT_TRUE(seen.created);
  EXPECT_TRUE(seen.mainVisible);
  EXPECT_EQ(seen.title, L" - Tallowmere Ke5k");
  EXPECT_EQ(seen.content, (draw::Size{1280, 805}));
  for (std::size_t i = 0; i < seen.parents.size(); ++i) {
    EXPECT_EQ(seen.parents[i], seen.main) << i;
    EXPECT_EQ(seen.docked[i], (draw::Rect{130, 0, 930, 600})) << i;
  }
  ASSERT_EQ(seen.previews.size(), 5u);
  EXPECT_EQ(seen.previews[0], (draw::Rect{130, 600, 290, 805}));
  ASSERT_EQ(seen.controlBay.size(), 2u);
  EXPECT_EQ(seen.controlBay[0], (draw::Rect{0, 0, 130, 805}));
  EXPECT_EQ(seen.controlBay[1], (draw::Rect{930, 0, 1280, 805}));
  EXPECT_EQ(seen.gridLine, draw::rgb(255, 255, 255));  // a row line of the 800 x 300 grid
  EXPECT_EQ(seen.section, draw::rgb(255, 0, 255));     // a section line
  EXPECT_TRUE(std::filesystem::exists(screenshot));
  // "Window Handles" of the control bay: its console window, fader emulation, preview and both parts.
  EXPECT_TRUE(zelktest::pumpUntil([&] { return handles[2]->getValueAsLongArray().size() == 5; }));
  for (std::int32_t handle : handles[2]->getValueAsLongArray())
    EXPECT_NE(handle, 0);
  EXPECT_EQ(handles[0]->getValueAsLongArray()[3], 0);
  host.releaseAll();
}

}  // namespace
}  // namespace guitest
