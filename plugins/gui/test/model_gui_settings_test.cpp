// The GUI settings over the real status tree: what attach sends to the GUI
// thread and tells the sinks, changes afterwards, and the lookup by key.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "guimessage/Messages.h"
#include "guisettings/GuiSettings.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace guitest {
namespace {

// Keeps each key in the order it was told, repeats included, so a test can check both how often
// and in what order the sink was called.
struct Told final : guisettings::GuiSettingsEventSink {
  std::vector<std::string> keys;
  void guiSettingChanged(const std::string& key, zelk::Attribute&) override { keys.push_back(key); }
};

class GuiSettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Folder and product are set before the plugins start, and the status is looked up only
    // afterwards; the null check leaves SetUp before the pointer is dereferenced.
    host.mainDirectory = program.mainDirectory();
    host.product = L"Ke1";
    host.startTestPlugins();
    status = status::findStatus(host);
    ASSERT_NE(status, nullptr);
    settings = std::make_unique<guisettings::GuiSettings>(*status);
  }
  void TearDown() override {
    // The settings go while the status tree they were built on still stands. Draining then frees
    // the payloads already posted to this thread, which would otherwise show up in the next test's
    // drain.
    settings.reset();
    drain();
    guimessage::discardPending();
    host.releaseAll();
  }
  // The setting messages that reached this thread: "<number>=<value>".
  std::vector<std::string> drain() {
    std::vector<std::string> seen;
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      // Ownership of the payload comes back here, so it is freed at the end of each pass. Messages
      // of other kinds are removed without being listed.
      std::unique_ptr<guimessage::Message> m = guimessage::receive(msg.message, msg.wParam);
      if (auto* one = dynamic_cast<guimessage::GuiSettingChangedMessage<std::int32_t>*>(m.get()))
        seen.push_back(std::to_string(one->setting()) + "=" + std::to_string(one->value()));
      else if (auto* many = dynamic_cast<guimessage::GuiSettingChangedMessage<zelk::LongArray>*>(m.get()))
        seen.push_back(std::to_string(many->setting()) + "=" + std::to_string(many->value().at(0)) + "|" +
                       std::to_string(many->value().at(1)));
    }
    return seen;
  }
  zelk::Attribute& gui(const char* parameter, const char* attribute) {
    return status->categories().find("Gui").parameters().find(parameter).getAttributes().find(attribute);
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  status::Status* status = nullptr;
  // Declared last, so it is destroyed before the host even when SetUp stopped early.
  std::unique_ptr<guisettings::GuiSettings> settings;
};

TEST_F(GuiSettingsTest, AttachSendsTheTwelveInTableOrderAndTellsEachSinkOnceAChange) {
  Told told;
  settings->registerSink(told);
  settings->registerSink(told);  // held once
  // The change is not lost: attach sends the current value, which is the "0=30" below.
  gui("Transparency", "Value").setValue(std::int32_t{30});
  EXPECT_TRUE(told.keys.empty()) << "not attached: nobody hears";

  // Attaching to the test's own thread is what lets drain() read the messages.
  settings->attach(plat::currentThreadId());
  // The shipped Ke1 values: display mode 4, 1680 x 525, refresh 40.
  EXPECT_EQ(drain(), (std::vector<std::string>{"7=0", "6=4", "8=0", "9=0", "10=1", "11=1", "0=30", "1=0", "3=40",
                                               "2=1680|525", "4=0", "5=0"}));
  // Twelve keys, not 24, although the sink was registered twice.
  ASSERT_EQ(told.keys.size(), 12u);
  EXPECT_EQ(told.keys.front(), "DisplayMode\\EmulationEnabled");
  EXPECT_EQ(told.keys.back(), "CursorVisible\\Value");

  told.keys.clear();
  gui("ShowDebugInfo", "Value").setValue(std::int32_t{1});
  EXPECT_EQ(drain(), (std::vector<std::string>{"1=1"}));
  EXPECT_EQ(told.keys, (std::vector<std::string>{"ShowDebugInfo\\Value"}));

  // One call undoes both registrations. The thread still gets its "1=0", while the sink's count
  // stays at 1.
  settings->unregisterSink(told);
  gui("ShowDebugInfo", "Value").setValue(std::int32_t{0});
  EXPECT_EQ(drain(), (std::vector<std::string>{"1=0"}));
  EXPECT_EQ(told.keys.size(), 1u);
}

TEST_F(GuiSettingsTest, AKeyFindsItsStatusAttributeAndABareParameterNameIsNotFound) {
  // Compares addresses: the lookup must return the status tree's own attribute, not an equal copy.
  EXPECT_EQ(&settings->getSetting("RefreshRate\\Value"), &gui("RefreshRate", "Value"));
  try {
    settings->getSetting("RefreshRate");
    // Without this, a lookup that returned normally would pass the test unnoticed.
    FAIL() << "no setting is named so";
  } catch (const zelk::NotFoundException& e) {
    EXPECT_EQ(e.getMessage(), L"Gui setting 'RefreshRate' not found");
  }
}

}  // namespace
}  // namespace guitest
