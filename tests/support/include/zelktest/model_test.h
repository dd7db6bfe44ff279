#pragma once

// A test of a plug-in on the shipped trees of the model its parameter names:
// the host started for that model on the test build's program folder, with
// the trees most checks read found (mixer, patch, status, virtual desk and
// the touch screens' model). The host starts before each test and stops,
// its messages pumped, after it. A fixture derives from it, names its
// plug-in, and in its own SetUp calls this one first:
//   void SetUp() override {
//     ASSERT_NO_FATAL_FAILURE(ModelTest::SetUp());
//     ...
//   }
// A test using it links the doors of those five plug-ins.

#include <gtest/gtest.h>

#include <memory>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/started_host.h"

namespace zelktest {

class ModelTest : public testing::TestWithParam<const wchar_t*> {
 protected:
  // The plug-in under test, which must have started.
  explicit ModelTest(const wchar_t* plugin) : plugin_(plugin) {}

  void SetUp() override {
    host_ = startedHost(folder_.mainDirectory(), GetParam(), folder_.appDataFolder());
    mixer_ = mixer::findMixer(host_->plugins());
    patch_ = patch::findPatch(host_->plugins());
    status_ = status::findStatus(host_->plugins());
    desk_ = virtualdesk::findVirtualDesk(host_->plugins());
    screens_ = graphicalui::findGraphicalUI(host_->plugins());
    ASSERT_NE(mixer_, nullptr);
    ASSERT_NE(patch_, nullptr);
    ASSERT_NE(status_, nullptr);
    ASSERT_NE(desk_, nullptr);
    ASSERT_NE(screens_, nullptr);
    ASSERT_NE(host_->plugins().getPlugin(plugin_), nullptr) << "the plug-in did not start";
  }
  void TearDown() override {
    if (host_) host_->stop([] { pumpMessages(); });
  }

  ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  mixer::Mixer* mixer_ = nullptr;
  patch::Patch* patch_ = nullptr;
  status::Status* status_ = nullptr;
  virtualdesk::VirtualDesk* desk_ = nullptr;
  graphicalui::GraphicalUI* screens_ = nullptr;

 private:
  const wchar_t* plugin_;
};

}  // namespace zelktest
