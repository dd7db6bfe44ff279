// The plug-in object "Gui" as the host loads it, on the model fixture's
// trees with one control bay: its dependencies and searches; the start's
// GUI thread with its "Thread ID", the emulation and cursor switched on only
// in start mode 2, the emulation's window lookup, and a stop that ends the
// thread; a start whose bay model cannot be built.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui_model_fixture.h"
#include "platform/message_queue.h"
#include "platform/window/window.h"
#include "status/Status.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/message_pump.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/recording_message_log.h"

namespace guitest {
namespace {

// Keeps the window lookup the GUI gives it.
class EmulationDouble final : public zelktest::PluginStub<tactronixemulation::ZelkTactronixEmulation> {
 public:
  EmulationDouble() : PluginStub(tactronixemulation::ZelkTactronixEmulation::pluginName) {}
  tactronixemulation::BayInfo bayInfoAt(std::int32_t, std::int32_t) override { return {}; }
  void setWindowAtPoint(tactronixemulation::WindowAtPoint* lookup) override { windows = lookup; }
  tactronixemulation::WindowAtPoint* windows = nullptr;
};

class GuiPluginTest : public GuiModelFixture {
 protected:
  void SetUp() override {
    host.add(log);
    host.add(emulation);
    program.installTestControlsLibrary();
    GuiModelFixture::SetUp();
  }
  void releaseModel() override {
    if (started) plugin().stop();
    plugin().release();
    zelktest::pumpFor(std::chrono::milliseconds(5));
  }
  static zelk::Plugin& plugin() { return *zelktest::moduleAt(zelktest::declared("ZELK_GUI_PLUGIN")).plugin(); }
  zelk::Attribute& gui(const char* parameter, const char* attribute) {
    return status::findStatus(host)->categories().find("Gui").parameters().find(parameter).getAttributes().find(
        attribute);
  }
  bool start() { return started = plugin().start(host); }

  zelktest::RecordingMessageLog log;
  EmulationDouble emulation;
  bool started = false;
};

TEST_F(GuiPluginTest, ItNamesItsDependenciesAndHasNoTreeToSearch) {
  std::vector<std::wstring> strong, weak;
  for (const PluginDependency& d : plugin().dependencies().dependencies)
    (d.kind == PluginDependency::kStrong ? strong : weak).push_back(d.name);
  std::sort(strong.begin(), strong.end());
  EXPECT_EQ(strong,
            (std::vector<std::wstring>{L"Events", L"GraphicalUI", L"GuiControls", L"Isolation", L"MessageLog", L"Mixer",
                                       L"PhysicalDesk", L"ScreenLogic", L"Status", L"StripLogic", L"SystemInformation",
                                       L"Tables", L"TactronixEmulation", L"VirtualDesk", L"Xml"}));
  EXPECT_EQ(weak, (std::vector<std::wstring>{L"HashLookup"}));
  EXPECT_EQ(plugin().name(), L"Gui");
  EXPECT_EQ(plugin().getRoot(), nullptr);

  ConstSearchImpl empty("Gui");
  EXPECT_NO_THROW(static_cast<const zelk::Plugin&>(plugin()).search(empty));
  EXPECT_TRUE(empty.getResults().empty());
  ConstSearchImpl below("Gui\\Bays");
  EXPECT_THROW(static_cast<const zelk::Plugin&>(plugin()).search(below), zelk::InvalidSearchString);
}

TEST_F(GuiPluginTest, TheStartRunsTheGuiThreadAndOnlyStartModeTwoSwitchesEmulationAndCursorOn) {
  zelktest::screens::Bay& bay = addBay("Rovudivado", 1, 0);
  addArea(bay, "Touch", {});
  for (const std::int32_t mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    host.startMode = mode;
    gui("DisplayMode", "EmulationEnabled").setValue(std::int32_t{0});
    gui("CursorVisible", "Value").setValue(std::int32_t{0});
    gui("Thread ID", "Value").setValue(std::int32_t{0});
    ASSERT_TRUE(start()) << plat::toUtf8(log.texts().empty() ? L"" : log.texts().back());
    const auto thread = plat::ThreadId(gui("Thread ID", "Value").getValueAsLong());
    EXPECT_NE(thread, 0u);
    EXPECT_EQ(gui("DisplayMode", "EmulationEnabled").getValueAsLong(), mode == 2 ? 1 : 0);
    EXPECT_EQ(gui("CursorVisible", "Value").getValueAsLong(), mode == 2 ? 1 : 0);
    ASSERT_NE(emulation.windows, nullptr);

    // The bay's console window, as "Window Handles" names it, is where the lookup finds it.
    zelk::Attribute& handles = bay.getAttributes().find("Window Handles");
    ASSERT_TRUE(zelktest::pumpUntil([&] { return handles.getValueAsLongArray().size() == 5; }));
    const std::int32_t console = handles.getValueAsLongArray()[0];
    ASSERT_NE(console, 0);
    if (mode == 2) {
      tactronixemulation::WindowHit hit;
      EXPECT_TRUE(zelktest::pumpUntil([&] {
        const auto rect = plat::gui::screenRect(plat::Hwnd(std::uint32_t(console)));
        if (!rect) return false;
        hit = emulation.windows->windowAt(rect->left + 10, rect->top + 20);
        return hit.handle == console;
      })) << "the docked console window under its own corner";
      EXPECT_EQ(hit.clientX, 10);
      EXPECT_EQ(hit.clientY, 20);
    }

    plugin().stop();
    started = false;
    EXPECT_EQ(emulation.windows, nullptr);
    EXPECT_EQ(plat::postThreadMessage(thread, plat::WM_NULL, 0, 0), plat::PostResult::gone) << "the thread ended";
    handles.setValue(zelk::LongArray{});
  }
  EXPECT_TRUE(log.texts(messagelog::kSysError).empty());
}

// A GUI thread whose queue takes no more messages (its changes piled up
// while it waited for displays) still ends at the stop: the stop event
// ends its loop where the quit message cannot reach it.
TEST_F(GuiPluginTest, TheStopEndsAThreadWhoseQueueIsFull) {
  addArea(addBay("Rovudivado", 1, 0), "Touch", {});
  ASSERT_TRUE(start());
  const auto thread = plat::ThreadId(gui("Thread ID", "Value").getValueAsLong());
  const std::size_t limit = plat::messageQueueLimit();
  plat::setMessageQueueLimit(0);
  EXPECT_EQ(plat::postThreadMessage(thread, plat::WM_QUIT, 0, 0), plat::PostResult::queueFull);
  plugin().stop();
  plat::setMessageQueueLimit(limit);
  started = false;
  EXPECT_EQ(plat::postThreadMessage(thread, plat::WM_NULL, 0, 0), plat::PostResult::gone) << "the thread ended";
  EXPECT_TRUE(log.texts(messagelog::kSysError).empty());
}

TEST_F(GuiPluginTest, AStartWhoseBaysCannotBeBuiltFailsWithItsReasonAndNoThread) {
  screens.addBay("Rovudivado");  // no physical bay behind it
  EXPECT_FALSE(start());
  ASSERT_EQ(log.texts(messagelog::kSysError).size(), 1u);
  EXPECT_EQ(log.texts(messagelog::kSysError)[0].rfind(L"Gui: ", 0), 0u);
  EXPECT_EQ(gui("Thread ID", "Value").getValueAsLong(), 0);
  EXPECT_EQ(emulation.windows, nullptr);
  plugin().stop();  // deletes only what exists
  started = false;
}

}  // namespace
}  // namespace guitest
