// ZelkCoreSim: a simulated DSP core for the PC edition and for trying the
// TCP core link by hand. It listens on the core's ports of the given
// address until it is interrupted, and prints what happens.
//
//   ZelkCoreSim [--address 127.0.0.2] [--code-version N] [--racks 0,1] [--model ke5k [--stageboxes N]]
//               [--print-words] [--meters DB[,DB...]] [--commands FIFO]
//
// --racks  the I/O-system addresses whose racks are there (default 0)
// --model  the racks hold the model's default cards (system/ beside the
//          program) and answer every request of the I/O-system plug-in;
//          without it they answer wellness requests only
// --stageboxes  stage boxes 1..N behind the local unit (default: the model's own)
// --print-words  every parameter image that changes words: a line
//          "image N received T" (T: nanoseconds of the monotonic clock), then
//          one line "word INDEX OLD NEW" per changed word (OLD, NEW in hex)
// --meters  every meter element the core reports reads DB (below the full
//          scale, -6 for half of it); with several levels the readings step
//          from one to the next every second, round and round (without it
//          the core reports no meter blocks)
// --commands  a fifo whose lines are the racks' operator commands (with
//          --model): "gpi MODULE INDEX 0|1" opens or closes input contact
//          INDEX of the GPIO card of module MODULE

#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "coresim/CoreSimulator.h"
#include "iorack/CommandFifo.h"
#include "iorack/IoRackModules.h"
#include "platform/program_help.h"
#include "platform/socket.h"
#include "platform/text.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

constexpr char kUsage[] =
    "usage: ZelkCoreSim [--address a.b.c.d] [--code-version N] [--racks 0,1,...] [--model M [--stageboxes N]]\n"
    "                   [--print-words] [--meters DB[,DB...]] [--commands FIFO]\n"
    "The simulated DSP core of the TCP models on the address (the I/O racks of the model's cards with --model);\n"
    "--print-words prints each parameter word the console changes, --meters reports every meter at the levels;\n"
    "the lines of the fifo FIFO are the racks' commands: \"gpi MODULE INDEX 0|1\" opens (0) or closes (1)\n"
    "input contact INDEX (from 1) of the GPIO card of module MODULE.\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  coresim::CoreSimulator::Options options;
  std::set<std::uint8_t> racks = {0};
  bool racksGiven = false;
  std::string model;
  long stageboxes = -1;
  bool printWords = false;
  std::vector<double> meterLevels;
  std::string commands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--print-words") {
      printWords = true;
      continue;
    }
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--address") {
      const auto address = plat::SocketAddress::parse(std::wstring(value.begin(), value.end()));
      if (!address) return usage();
      options.address = address->address;
    } else if (arg == "--code-version") {
      options.codeVersion = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 0));
    } else if (arg == "--model") {
      model = iorack::rackModelName(value);
      if (model.empty()) return usage();
    } else if (arg == "--stageboxes") {
      stageboxes = std::strtol(value.c_str(), nullptr, 10);
      if (stageboxes < 0 || stageboxes > 6) return usage();
    } else if (arg == "--meters") {
      std::istringstream levels(value);
      for (std::string level; std::getline(levels, level, ',');) {
        char* end = nullptr;
        const double db = std::strtod(level.c_str(), &end);
        if (level.empty() || *end != '\0' || !std::isfinite(db) || db > 0) return usage();
        meterLevels.push_back(db);
      }
      if (meterLevels.empty()) return usage();
    } else if (arg == "--commands") {
      commands = value;
    } else if (arg == "--racks") {
      racksGiven = true;
      racks.clear();
      for (char c : value) {
        if (c >= '0' && c <= '6') racks.insert(static_cast<std::uint8_t>(c - '0'));
      }
    } else {
      return usage();
    }
  }
  options.log = [](const std::string& line) { std::cout << line << std::endl; };
  if (printWords) {
    options.images = [](const coresim::ImageReceipt& receipt) {
      if (receipt.changes.empty()) return;
      std::string text =
          "image " + std::to_string(receipt.number) + " received " + std::to_string(receipt.receivedNs) + "\n";
      char line[64];
      for (const auto& change : receipt.changes) {
        std::snprintf(line, sizeof line, "word %zu 0x%08" PRIx32 " 0x%08" PRIx32 "\n", change.index, change.before,
                      change.after);
        text += line;
      }
      std::cout << text << std::flush;
    };
  }
  iorack::CommandFifo fifo;
  if (!commands.empty() && (model.empty() || !fifo.open(commands))) {
    std::cerr << "ZelkCoreSim: --commands needs --model and a fifo: " << commands << "\n";
    return 2;
  }
  coresim::CoreSimulator core(options);
  std::string why;
  if (!core.start(&why)) {
    std::cerr << "ZelkCoreSim: " << why << "\n";
    return 1;
  }
  core.setRacks(racks);
  std::unique_ptr<iorack::IoRackModules> modules;
  // The core's thread answers the racks' requests; the commands come on this one.
  std::mutex racksInUse;
  if (!model.empty()) {
    try {
      modules = std::make_unique<iorack::IoRackModules>(
          iorack::IoRackModules::fromSystem(iorack::rackSystemFolder(), model, static_cast<int>(stageboxes)));
    } catch (const std::exception& error) {
      std::cerr << "ZelkCoreSim: " << error.what() << "\n";
      core.stop();
      return 1;
    }
    if (racksGiven) std::erase_if(modules->modules(), [&](const auto& entry) { return racks.count(entry.first) == 0; });
    std::cout << "ZelkCoreSim: racks of " << model << ":";
    for (const auto& entry : modules->modules())
      std::cout << " " << unsigned{entry.first};
    std::cout << std::endl;
    iorack::IoRackModules* answering = modules.get();
    core.setRackResponder([answering, &racksInUse](std::span<const std::uint8_t> bytes) {
      const std::lock_guard<std::mutex> hold(racksInUse);
      return answering->take(bytes);
    });
  }
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::cout << "ZelkCoreSim: listening, code version " << options.codeVersion << std::endl;
  // The meter readings step on every second (ten rounds of the wait).
  for (std::size_t round = 0; interrupted == 0; ++round) {
    if (!meterLevels.empty() && round % 10 == 0)
      core.setMeterBlocks(coresim::uniformMeterBlocks(meterLevels[round / 10 % meterLevels.size()]));
    for (const std::string& line : fifo.lines()) {
      if (line.empty()) continue;
      std::string error;
      const std::lock_guard<std::mutex> hold(racksInUse);
      if (modules->command(line, error)) {
        std::cout << "ZelkCoreSim: command: " << line << std::endl;
      } else {
        std::cout << "ZelkCoreSim: command refused: " << line << " (" << error << ")" << std::endl;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  core.stop();
  return 0;
}
