#pragma once

// A road test of a console as StartZelk runs it, inside the private network
// namespace of scripts/netns: the simulated DSP core the model uses, the
// program ZelkSurfaceSim playing the model's bays, and every plug-in of the
// program folder in this process. start() brings the three up for a Di6, its
// core in this process (core_); the host stops before the simulators go, and
// a failed test prints what the simulators wrote. A test using it links
// ZelkCoreSimulator. startWithCoreProgram() runs the Di6's core as the
// program ZelkCoreSim instead (with the racks of its --model, the parameter
// words its --print-words prints), its output in the scratch folder's
// "core.out"; the test then depends on ZelkCoreSim.
//
// startRoad() starts any model the way its console runs: its I/O racks and
// core through RackPrograms (racks_: a Ke1's SPI core ZelkSpiCoreSim and its
// rack ZelkIoRack on a pseudo-terminal, a network model's ZelkCoreSim with
// the model's racks), the surface simulator on the model's bays unless the
// road has none, then the host on the model. The test depends on the
// programs its models run (ZelkCoreSim; ZelkSpiCoreSim and ZelkIoRack for a
// Ke1; ZelkSurfaceSimProgram).

#include <gtest/gtest.h>

#include <cctype>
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
#include "zelktest/rack_programs.h"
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

  // A model's road: the simulators' word of the model ("di6", "ke1",
  // "ke5k"), how its console starts, and whether the surface simulator
  // plays its bays (without it the console finds no bay connected); a
  // network model's core arguments (ZelkCoreSim's "--meters", "-20"), and
  // the program folder the host runs (empty: the build's).
  struct Road {
    std::string model = "di6";
    zelkhost::StartSwitch startSwitch = zelkhost::StartSwitch::splash;
    bool surface = true;
    std::vector<std::string> coreArguments = {};
    std::filesystem::path programFolder = {};
  };
  void startRoad(const Road& road) {
    model_ = road.model;
    programFolder_ = road.programFolder;
    racks_ = std::make_unique<RackPrograms>(outFolder(), scratch_.path());
    std::string why;
    ASSERT_TRUE(racks_->start(road.model, &why, road.coreArguments)) << why;
    if (road.surface) {
      surface_ = std::make_unique<SurfaceSimulator>(outFolder(), scratch_.path(), road.model);
      ASSERT_TRUE(surface_->started());
    }
    startHost(road.startSwitch);
  }
  // The started model's word ("di6", "ke1").
  const std::string& model() const { return model_; }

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
    const bool failed = HasFailure();
    if (failed && racks_) std::cout << racks_->outputs() << std::endl;
    racks_.reset();
    if (failed && surface_) std::cout << "ZelkSurfaceSim:\n" << surface_->output();
    surface_.reset();
  }

  void startSurfaceAndHost(zelkhost::StartSwitch startSwitch) {
    surface_ = std::make_unique<SurfaceSimulator>(outFolder(), scratch_.path(), model_);
    ASSERT_TRUE(surface_->started());
    startHost(startSwitch);
  }
  // The host on the model's product name (its word with a capital: "Ke5k").
  void startHost(zelkhost::StartSwitch startSwitch) {
    std::string product = model_;
    if (!product.empty()) product[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(product[0])));
    const std::filesystem::path folder = programFolder_.empty() ? outFolder() : programFolder_;
    host_ = std::make_unique<zelkhost::InProcessHost>(plat::fromUtf8(folder.string()), plat::fromUtf8(product),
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
  std::string model_ = "di6";
  std::filesystem::path programFolder_;  // the host's, when not the build's
  std::unique_ptr<RackPrograms> racks_;
  std::unique_ptr<SurfaceSimulator> surface_;
  std::unique_ptr<coresim::CoreSimulator> core_;
  std::unique_ptr<ChildProcess> coreProgram_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

}  // namespace zelktest
