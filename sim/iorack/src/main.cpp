// ZelkIoRack: a simulated I/O rack on a pseudo-terminal, for a console run
// on a PC. It prints the terminal's path and the setting that points the
// console's serial channel at it, then answers the console until it is
// interrupted: with --model, as the local I/O unit and stage boxes of the
// model's default card set (every request); without, as one module that
// answers the wellness and module-type requests only.
//
//   ZelkIoRack [--model ke3k [--stageboxes 2] [--system DIR]] [--serial FT1B] [--address 0] [--link PATH]
//              [--commands FIFO]
//
// --model       the console model whose default cards the rack holds
// --stageboxes  how many stage boxes (1..6) stand behind the local unit (default: the model's own)
// --system      the configuration tree (default: system/ beside the program)
// --serial      the channel's serial number in the core settings (for the hint; default the
//               model's local port)
// --address     the module address the rack puts on its frames (0..63; without --model)
// --link        a symbolic link to the terminal, made at the start (replacing a link a killed rack
//               left) and removed at the end, so a console pointed at it finds a restarted rack
// --commands    a fifo whose lines are the operator's commands (with --model): "gpi MODULE INDEX 0|1"
//               opens or closes input contact INDEX of the GPIO card of module MODULE

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/text.h"

#include "iorack/CommandFifo.h"
#include "iorack/IoRackSimulator.h"
#include "platform/program_help.h"

namespace {

volatile std::sig_atomic_t running = 1;

void onSignal(int) { running = 0; }

// The link at `link` to the terminal `path`, through a fresh link renamed
// over it: a link a killed rack left is replaced, anything else is kept.
bool publishTerminal(const std::string& link, const std::string& path) {
  struct stat existing {};
  if (::lstat(link.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode)) {
    std::fprintf(stderr, "%s exists and is not a symbolic link\n", link.c_str());
    return false;
  }
  const std::string fresh = link + ".new";
  ::unlink(fresh.c_str());
  if (::symlink(path.c_str(), fresh.c_str()) != 0 || ::rename(fresh.c_str(), link.c_str()) != 0) {
    std::perror(link.c_str());
    ::unlink(fresh.c_str());
    return false;
  }
  return true;
}

// Removes the link while it still names this rack's terminal.
void withdrawTerminal(const std::string& link, const std::string& path) {
  char target[4096];
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) ::unlink(link.c_str());
}

void printFrame(const char* direction, const std::vector<std::uint8_t>& bytes) {
  std::printf("%s", direction);
  for (std::uint8_t byte : bytes) std::printf(" %02X", byte);
  std::printf("\n");
  std::fflush(stdout);
}

constexpr char kUsage[] =
    "usage: ZelkIoRack [--model M [--stageboxes 0..6] [--system DIR] [--commands FIFO]] [--serial SN]\n"
    "                  [--address 0..63] [--link PATH]\n"
    "The I/O racks of the USB models on a pseudo-terminal (the model's default cards with --model); it prints\n"
    "the setting ZELK_SERIAL_<port>=PATH to start the console with, then every frame of the line. The lines\n"
    "of the fifo FIFO are commands: \"gpi MODULE INDEX 0|1\" opens (0) or closes (1) input contact INDEX\n"
    "(from 1) of the GPIO card of module MODULE.\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  std::string serial;
  std::string model;
  std::string system;
  std::string link;
  std::string commands;
  long address = 0;
  long stageboxes = -1;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 == argc) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    if (std::strcmp(argv[i], "--serial") == 0) {
      serial = argv[i + 1];
    } else if (std::strcmp(argv[i], "--address") == 0) {
      address = std::strtol(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--model") == 0) {
      model = argv[i + 1];
    } else if (std::strcmp(argv[i], "--stageboxes") == 0) {
      stageboxes = std::strtol(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--system") == 0) {
      system = argv[i + 1];
    } else if (std::strcmp(argv[i], "--link") == 0) {
      link = argv[i + 1];
    } else if (std::strcmp(argv[i], "--commands") == 0) {
      commands = argv[i + 1];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  std::unique_ptr<iorack::IoRackModules> modules;
  if (!model.empty()) {
    model = iorack::rackModelName(model);
    if (model.empty() || stageboxes > 6) {
      std::fprintf(stderr, "unknown model, or more than six stage boxes\n");
      return 2;
    }
    try {
      modules = std::make_unique<iorack::IoRackModules>(iorack::IoRackModules::fromSystem(
          system.empty() ? iorack::rackSystemFolder() : plat::fromUtf8(system), model, static_cast<int>(stageboxes)));
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return 1;
    }
    if (serial.empty()) serial = model == "Ke1" ? "B" : "FT1B";
  }
  if (serial.empty()) serial = "FT1B";
  iorack::CommandFifo fifo;
  if (!commands.empty() && (model.empty() || !fifo.open(commands))) {
    std::fprintf(stderr, "--commands needs --model and a fifo: %s\n", commands.c_str());
    return 2;
  }
  if (address < 0 || address > 63) {
    std::fprintf(stderr, "the address must lie in 0..63\n");
    return 2;
  }
  plat::UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (!master || ::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
    std::perror("pseudo-terminal");
    return 1;
  }
  const std::string path = ::ptsname(master.get());
  // Held open so the rack's end stays usable while the console closes and reopens the port.
  plat::UniqueFd keep(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  if (!link.empty() && !publishTerminal(link, path)) return 1;
  const std::string& named = link.empty() ? path : link;

  std::string variable = "ZELK_SERIAL_";
  for (char c : serial) variable += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  std::printf("I/O rack (address %ld) on %s\nStart the console with %s=%s\n", address, path.c_str(), variable.c_str(),
              named.c_str());
  std::fflush(stdout);

  iorack::IoRackSimulator rack(std::move(master), static_cast<std::uint8_t>(address));
  if (modules) {
    std::printf("modules:");
    for (const auto& entry : modules->modules())
      std::printf(" %u", unsigned{entry.first});
    std::printf("\n");
    std::fflush(stdout);
    rack.modules = std::move(modules);
  }
  std::size_t shown = 0;
  while (running != 0) {
    rack.serve(200);
    for (; shown < rack.received.size(); ++shown) printFrame("<-", rack.received[shown]);
    for (const std::string& line : fifo.lines()) {
      std::string error;
      if (line.empty()) continue;
      if (rack.modules->command(line, error)) {
        std::printf("command: %s\n", line.c_str());
      } else {
        std::printf("command refused: %s (%s)\n", line.c_str(), error.c_str());
      }
      std::fflush(stdout);
    }
  }
  if (!link.empty()) withdrawTerminal(link, path);
  std::printf("%zu frames taken, %zu wellness requests answered\n", rack.received.size(), rack.wellnessRequests);
  return 0;
}
