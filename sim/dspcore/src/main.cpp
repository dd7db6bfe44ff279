// ZelkCoreSim: a simulated DSP core for the PC edition and for trying the
// TCP core link by hand. It listens on the core's ports of the given
// address until it is interrupted, and prints what happens.
//
//   ZelkCoreSim [--address 127.0.0.2] [--code-version N] [--racks 0,1]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <thread>

#include "coresim/CoreSimulator.h"
#include "platform/socket.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) { interrupted = 1; }

int usage() {
  std::cerr << "usage: ZelkCoreSim [--address a.b.c.d] [--code-version N] [--racks 0,1,...]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  coresim::CoreSimulator::Options options;
  std::set<std::uint8_t> racks = {0};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--address") {
      const auto address = plat::SocketAddress::parse(std::wstring(value.begin(), value.end()));
      if (!address) return usage();
      options.address = address->address;
    } else if (arg == "--code-version") {
      options.codeVersion = static_cast<std::int32_t>(std::strtol(value.c_str(), nullptr, 0));
    } else if (arg == "--racks") {
      racks.clear();
      for (char c : value) {
        if (c >= '0' && c <= '6') racks.insert(static_cast<std::uint8_t>(c - '0'));
      }
    } else {
      return usage();
    }
  }
  options.log = [](const std::string& line) { std::cout << line << std::endl; };
  coresim::CoreSimulator core(options);
  std::string why;
  if (!core.start(&why)) {
    std::cerr << "ZelkCoreSim: " << why << "\n";
    return 1;
  }
  core.setRacks(racks);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  std::cout << "ZelkCoreSim: listening, code version " << options.codeVersion << std::endl;
  while (interrupted == 0) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  core.stop();
  return 0;
}
