#pragma once

// A road test of a Di6 as StartZelk runs it, inside the private network
// namespace of scripts/netns: the simulated DSP core listening on the core's
// address, the program ZelkSurfaceSim playing the model's bays, and every
// plug-in of the program folder in this process. start() brings the three
// up; the host stops before the simulators go, and a failed test prints what
// the surface simulator wrote. A test using it links ZelkCoreSimulator.
// startWithCoreProgram() runs the core as the program ZelkCoreSim instead
// (with the racks of its --model, the parameter words its --print-words
// prints), its output in the scratch folder's "core.out"; the test then
// depends on ZelkCoreSim.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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
    ASSERT_NO_FATAL_FAILURE(startSurfaceAndHost(startSwitch));
  }

  // As start, with ZelkCoreSim run with the arguments as the core: its
  // output is the scratch folder's "core.out" (coreOutput()).
  void startWithCoreProgram(std::vector<std::string> arguments,
                            zelkhost::StartSwitch startSwitch = zelkhost::StartSwitch::splash) {
    arguments.insert(arguments.begin(), (outFolder() / "ZelkCoreSim").string());
    coreProgram_ =
        std::make_unique<ChildProcess>(std::move(arguments), programEnvironment(scratch_.path()), coreOutput());
    ASSERT_TRUE(coreProgram_->started());
    ASSERT_TRUE(eventually([&] { return fileText(coreOutput()).find("listening") != std::string::npos; },
                           std::chrono::seconds(60)))
        << fileText(coreOutput());
    ASSERT_NO_FATAL_FAILURE(startSurfaceAndHost(startSwitch));
  }
  stdfs::path coreOutput() const { return scratch_.path() / "core.out"; }

  // The host stopped and started again on the same data folder, as the next
  // start of the console; the simulators run on.
  void restartHost(zelkhost::StartSwitch startSwitch = zelkhost::StartSwitch::splash) {
    host_->stop([] { pumpMessages(); });
    host_.reset();
    startHost(startSwitch);
  }

  void TearDown() override {
    if (host_) host_->stop([] { pumpMessages(); });
    host_.reset();
    if (core_) core_->stop();
    if (coreProgram_) coreProgram_->end(SIGTERM, std::chrono::seconds(10));
    surface_.reset();
    if (HasFailure()) std::cout << "ZelkSurfaceSim:\n" << fileText(scratch_.path() / "surface.out");
  }

  void startSurfaceAndHost(zelkhost::StartSwitch startSwitch) {
    surface_ = std::make_unique<SurfaceSimulator>(outFolder(), scratch_.path(), "di6");
    ASSERT_TRUE(surface_->started());
    startHost(startSwitch);
  }
  void startHost(zelkhost::StartSwitch startSwitch) {
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(outFolder().string()), L"Di6",
                                                      scratch_.path() / "appdata", zelkhost::HostLog{},
                                                      zelkhost::PluginStarted{}, startSwitch);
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
  std::unique_ptr<ChildProcess> coreProgram_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

}  // namespace zelktest
