// ZelkSpiCoreSim: the simulated SPI core of the USB consoles for StartZelk
// on a PC. It lists the FTDI channels of the shipped core settings and
// answers the SPI channel on the socket that ZELK_FTDI_SIMULATOR names for
// StartZelk.
//
//   ZelkSpiCoreSim --socket PATH [--dsps N] [--serial SERIAL] [--firmware WORD]
//
// Defaults: 4 DSPs on channel "A" (a Ke1) with firmware word 65536 (the
// version 01_000 of the shipped stand-in files). Ends on SIGINT or SIGTERM.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/program_help.h"
#include "spicore/SpiCoreServer.h"
#include "spicore/SpiCoreSimulator.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

constexpr char kUsage[] =
    "usage: ZelkSpiCoreSim --socket PATH [--dsps 1..8] [--serial SERIAL] [--firmware WORD]\n"
    "The simulated DSP core of the USB models behind its SPI link, on the socket ZELK_FTDI_SIMULATOR names.\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  std::string socket;
  std::string serial = "A";
  int dsps = 4;
  std::uint32_t firmware = 65536;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 == argc) {
      std::cerr << kUsage;
      return 2;
    }
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--socket") {
      socket = value;
    } else if (option == "--dsps") {
      dsps = std::atoi(value.c_str());
    } else if (option == "--serial") {
      serial = value;
    } else if (option == "--firmware") {
      firmware = static_cast<std::uint32_t>(std::strtoul(value.c_str(), nullptr, 0));
    } else {
      std::cerr << "ZelkSpiCoreSim: unknown option " << option << "\n";
      return 2;
    }
  }
  if (socket.empty() || dsps < 1 || dsps > 8) {
    std::cerr << kUsage;
    return 2;
  }
  spicore::SpiCoreSimulator core(dsps);
  for (int n = 1; n <= dsps; ++n) core.setFirmwareWord(n, firmware);
  spicore::SimulatedFtdiDriver driver;
  driver.addDevice({0, 7, 0x04036011, 0, serial, "Simulated SPI core"}, &core);
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  try {
    spicore::SpiCoreServer server(driver, socket);
    std::cerr << "ZelkSpiCoreSim: " << dsps << " DSPs on channel " << serial << " at " << socket << "\n";
    while (stopRequested == 0) pause();
  } catch (const std::exception& e) {
    std::cerr << "ZelkSpiCoreSim: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
