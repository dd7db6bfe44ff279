#pragma once

// A road test of a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns: the simulated DSP core listening on the core's
// address, the program ZelkSurfaceSim playing the model's bays, and every
// plug-in of the program folder in this process. start() brings the three
// up; the host stops before the simulators go, and a failed test prints what
// the surface simulator wrote. A test using it links ZelkCoreSimulator.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include "coresim/CoreSimulator.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/network_namespace.h"
#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/surface_simulator.h"

namespace zelktest {

class RoadTest : public testing::Test {
 protected:
  // The scratch folder's name for this test program.
  explicit RoadTest(const char* scratchName) : scratch_(scratchName) {}

  // The program folder of the build.
  static std::filesystem::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }

  void SetUp() override { ZELK_REQUIRE_NETNS(); }

  // As a console starts (the splash switch), or as the PC's offline editor.
  void start(zelkhost::StartSwitch startSwitch = zelkhost::StartSwitch::splash) {
    std::string why;
    core_ = std::make_unique<coresim::CoreSimulator>(coresim::CoreSimulator::Options{});
    ASSERT_TRUE(core_->start(&why)) << why;
    surface_ = std::make_unique<SurfaceSimulator>(outFolder(), scratch_.path(), "di6");
    ASSERT_TRUE(surface_->started());
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, startSwitch);
  }

  void TearDown() override {
    if (host_) host_->stop([] { pumpMessages(); });
    host_.reset();
    if (core_) core_->stop();
    surface_.reset();
    if (HasFailure()) std::cout << "ZelkSurfaceSim:\n" << fileText(scratch_.path() / "surface.out");
  }

  // The host's attribute at a path; throws when there is none.
  zelk::Attribute& at(const std::string& path) {
    zelk::Attribute* found = host_->getAttribute(path);
    if (found == nullptr) throw std::runtime_error("no attribute " + path);
    return *found;
  }

  ScratchFolder scratch_;
  std::unique_ptr<SurfaceSimulator> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

}  // namespace zelktest
