// The road of a surface key to the bay state machines on a Di6 as StartZelk
// runs it, inside the private network namespace of scripts/netns: the
// program ZelkSurfaceSim plays the model's bays over its sockets, the
// simulated DSP core listens on the core's address, and every plug-in of the
// program folder runs in this process. "press 4 MENU" typed into the surface
// reaches the control bay's virtual key "Menu" through the control mapping,
// and the touch-screen machine of "Rovudivado 1" moves to "Menu" with one
// line in States.log; the same key brings it back.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "coresim/CoreSimulator.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;

namespace stdfs = std::filesystem;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

class StatesRoad : public testing::Test {
 protected:
  void SetUp() override { ZELK_REQUIRE_NETNS(); }

  void start() {
    std::string why;
    core_ = std::make_unique<coresim::CoreSimulator>(coresim::CoreSimulator::Options{});
    ASSERT_TRUE(core_->start(&why)) << why;
    folder_ = scratch_.path() / "surface";
    stdfs::create_directories(folder_);
    ASSERT_EQ(::mkfifo((folder_ / "commands").c_str(), 0600), 0);
    commands_ = ::open((folder_ / "commands").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(commands_, 0);
    surface_ = std::make_unique<zelktest::ChildProcess>(
        std::vector<std::string>{"/bin/sh", "-c", "exec \"$0\" --model \"$2\" --socket \"$1\" <\"$1/commands\"",
                                 (outFolder() / "ZelkSurfaceSim").string(), folder_.string(), "di6"},
        zelktest::programEnvironment(scratch_.path()), scratch_.path() / "surface.out");
    ASSERT_TRUE(zelktest::eventually([&] { return stdfs::exists(folder_ / "port0"); }, 10s));
    setenv("ZELK_SURFACE_SIMULATOR", folder_.c_str(), 1);
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                      scratch_.path() / "appdata");
  }

  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
    host_.reset();
    unsetenv("ZELK_SURFACE_SIMULATOR");
    if (core_) core_->stop();
    if (commands_ >= 0) {
      type("quit");
      ::close(commands_);
    }
    if (surface_) surface_->end(SIGTERM, 5s);
    if (HasFailure()) std::cout << "ZelkSurfaceSim:\n" << zelktest::fileText(scratch_.path() / "surface.out");
  }

  void type(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(::write(commands_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }
  // A knob's value as a list, whether the attribute holds one long or one per bay.
  static zelk::LongArray values(const zelk::Attribute& attribute) {
    if (attribute.getType() == zelk::kTypeLongArray) return attribute.getValueAsLongArray();
    return {attribute.getValueAsLong()};
  }
  std::size_t logLines() {
    const auto text = plat::fs::readFile(host_->plugins().getValue(L"DataDirectory") + L"\\Logfiles\\States.log");
    std::size_t lines = 0;
    if (text)
      for (const char c : *text)
        lines += c == '\n';
    return lines;
  }

  zelktest::ScratchFolder scratch_{"states-road"};
  stdfs::path folder_;
  int commands_ = -1;
  std::unique_ptr<zelktest::ChildProcess> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(StatesRoad, TheMenuKeyOfTheSurfaceMovesTheControlBaysMachine) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"States"), nullptr);
  ASSERT_NE(host_->getPlugin(L"ControlMappingClient"), nullptr);
  zelk::Attribute& machine = at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine");
  ASSERT_EQ(machine.getValueAsString(), L"Default Rovudivado");
  const std::size_t before = logLines();

  type("press 4 MENU");
  type("release 4 MENU");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  zelktest::pumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(logLines(), before + 1);

  // Past the key's debounce, the same key leads back.
  zelktest::pumpUntil([] { return false; }, 200ms);
  type("press 4 MENU");
  type("release 4 MENU");
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Default Rovudivado"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_EQ(logLines(), before + 2);
}

// A state that writes a touch mapping mode repoints the control bay's
// encoders: in the menu's effect page ("Effect") the first section encoder of
// strip 1 no longer turns the touch-screen knob of the channel the strip
// shows.
TEST_F(StatesRoad, TheEffectPageRepointsTheControlBaysEncoders) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NE(host_->getPlugin(L"States"), nullptr);
  // The control bay's bank of input channels.
  zelk::Attribute& bank = at("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Rovudivado A\\Attributes\\Value");
  bank.setValue(std::int32_t{1});
  bank.setValue(std::int32_t{0});
  zelktest::pumpUntil([] { return false; }, 300ms);
  const std::string strip = "PhysicalDesk\\Bays\\Rovudivado 1\\Strips\\Strip 1";
  zelk::GenericItem* shown = at(strip + "\\Attributes\\AssignedVirtualStrip").getValueAsItemReference().getItem();
  ASSERT_NE(shown, nullptr);
  zelk::Attribute& knob =
      at("VirtualDesk\\Strips\\" + shown->getName() + "\\Knobs\\Tactronix Knob 1\\Attributes\\Value");
  zelk::Attribute& physical = at(strip + "\\Knobs\\TACTRONIX 1\\Attributes\\Value");
  zelk::LongArray before = values(knob);
  zelk::LongArray turned = values(physical);
  type("turn 4 1/TACTRONIX 1 3");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return values(physical) != turned; }, 10s))
      << "the turn did not reach the physical desk";
  EXPECT_TRUE(zelktest::pumpUntil([&] { return values(knob) != before; }, 5s))
      << "in the default state the encoder does not turn the touch-screen knob of " << shown->getName() << " ("
      << plat::toUtf8(shown->getAttributes().find("Type").getValueAsString()) << "), mode "
      << plat::toUtf8(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TouchMappingMode").getValueAsString())
      << ", physical " << values(physical).back();

  for (const char* key : {"Menu", "Menu FX", "Select Effect 1"}) {
    zelk::Attribute& value =
        at(std::string("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\") + key + "\\Attributes\\Value");
    value.setValue(std::int32_t{1});
    value.setValue(std::int32_t{0});
  }
  ASSERT_EQ(at("VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TactronixStateMachine").getValueAsString(),
            L"Menu - FX - Selected");
  before = values(knob);
  turned = values(physical);
  type("turn 4 1/TACTRONIX 1 -2");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return values(physical) != turned; }, 10s));
  zelktest::pumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(values(knob), before) << "the effect page left the encoder on the channel";
}

}  // namespace
