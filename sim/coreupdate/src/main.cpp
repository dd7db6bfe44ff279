// ZelkCoreUpdateSim: a simulated DSP core for the upgrader's core step.
//
//   ZelkCoreUpdateSim --address A [--link-port P] [--ftp-port P] [--root DIR]
//                     [--password W] [--version V] [--answer REQUEST=BEHAVIOUR]...
//                     [--log FILE]
//
// BEHAVIOUR: done, fail, silent, bad-header, oversized or an answer number.
// Prints "ready" once both ports listen and runs until SIGTERM or SIGINT; with --log, every request
// ("request N TEXT") and FTP command ("ftp LINE") is written there at the end.

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "coreupdatesim/CoreUpdateSim.h"
#include "platform/program_help.h"

namespace {

constexpr char kUsage[] =
    "usage: ZelkCoreUpdateSim --address A [--link-port P] [--ftp-port P] [--root DIR]\n"
    "                         [--password W] [--version V] [--answer REQUEST=BEHAVIOUR]... [--log FILE]\n"
    "The simulated DSP core as the upgrader updates it: its core link and FTP server on the address.\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

volatile sig_atomic_t gStop = 0;

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  coreupdatesim::Options options;
  std::string log;
  std::vector<std::pair<int, coreupdatesim::Behaviour>> behaviours;
  bool haveAddress = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) {
      return usage();
    }
    const std::string value = argv[++i];
    try {
      if (option == "--address") {
        options.address = value;
        haveAddress = true;
      } else if (option == "--link-port") {
        options.linkPort = static_cast<std::uint16_t>(std::stoul(value));
      } else if (option == "--ftp-port") {
        options.ftpPort = static_cast<std::uint16_t>(std::stoul(value));
      } else if (option == "--root") {
        options.root = value;
      } else if (option == "--password") {
        options.password = value;
      } else if (option == "--version") {
        options.version = value;
      } else if (option == "--log") {
        log = value;
      } else if (option == "--answer") {
        const std::size_t equals = value.find('=');
        coreupdatesim::Behaviour behaviour;
        if (equals == std::string::npos || !coreupdatesim::parseBehaviour(value.substr(equals + 1), behaviour)) {
          return usage();
        }
        behaviours.emplace_back(std::stoi(value.substr(0, equals)), behaviour);
      } else {
        return usage();
      }
    } catch (const std::exception&) {
      return usage();
    }
  }
  if (!haveAddress) {
    return usage();
  }
  coreupdatesim::CoreUpdateSim sim(options);
  for (const auto& [request, behaviour] : behaviours) {
    sim.setBehaviour(request, behaviour);
  }
  if (!sim.start()) {
    return 1;
  }
  signal(SIGTERM, [](int) { gStop = 1; });
  signal(SIGINT, [](int) { gStop = 1; });
  std::cout << "ready" << std::endl;
  while (gStop == 0) {
    pause();
  }
  sim.stop();
  if (!log.empty()) {
    std::ofstream out(log);
    for (const auto& request : sim.requests()) {
      out << "request " << request.number << " " << request.text << "\n";
    }
    for (const auto& command : sim.ftpCommands()) {
      out << "ftp " << command << "\n";
    }
  }
  return 0;
}
