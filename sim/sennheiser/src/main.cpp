// ZelkSennheiserSim: one simulated receiver until interrupted.
//   ZelkSennheiserSim ADDRESS [--port N] [--instance NAME] [--behaviour WORD] [--seconds N]
// ADDRESS is where SSC is served and what the discovery answer says. WORD is
// normal, other-service, other-model, short, small-record, oversized, invalid-json or
// silent. Meant for a private namespace: scripts/netns --pair.

#include <csignal>
#include <chrono>
#include <cstring>
#include <iostream>
#include <thread>

#include "platform/program_help.h"
#include "platform/socket.h"
#include "platform/text.h"
#include "sennheisersim/SennheiserSim.h"

namespace {

// A signal handler may do very little: sig_atomic_t is written in one step, and volatile makes the
// loop in main() read it afresh.
volatile std::sig_atomic_t stopRequested = 0;
void onSignal(int) { stopRequested = 1; }

// Leaves the behaviour untouched when the word is unknown; main() then reports the option.
bool behaviourOf(const std::string& word, sennheisersim::Behaviour& behaviour) {
  using B = sennheisersim::Behaviour;
  const std::pair<const char*, B> words[] = {{"normal", B::normal},       {"other-service", B::otherService},
                                             {"other-model", B::otherModel}, {"short", B::shortAnswer},
                                             {"small-record", B::smallRecord},
                                             {"oversized", B::oversized}, {"invalid-json", B::invalidJson},
                                             {"silent", B::silent}};
  for (const auto& [name, value] : words) {
    if (word == name) {
      behaviour = value;
      return true;
    }
  }
  return false;
}

constexpr char kUsage[] =
    "usage: ZelkSennheiserSim ADDRESS [--port N] [--instance NAME] [--behaviour WORD] [--seconds N]\n"
    "A simulated Sennheiser receiver on the address: found by mDNS, answering Sound Control.\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const auto address = plat::SocketAddress::parse(plat::fromUtf8(argv[1]));
  if (!address) {
    std::cerr << "ZelkSennheiserSim: not an IPv4 address: " << argv[1] << "\n";
    return 2;
  }
  sennheisersim::SimulatedReceiver::Options options;
  options.address = address->address;
  sennheisersim::Behaviour behaviour = sennheisersim::Behaviour::normal;
  long seconds = 0;
  // Program name, address and option pairs make an even count, as in ADDRESS --port 45 with argc
  // 4. An odd one means an option without its value.
  if (argc % 2 != 0) {
    std::cerr << kUsage;
    return 2;
  }
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--port") {
      options.sscPort = static_cast<std::uint16_t>(std::stoul(value));
    } else if (option == "--instance") {
      options.instance = value;
    } else if (option == "--seconds") {
      seconds = std::stol(value);
    } else if (option != "--behaviour" || !behaviourOf(value, behaviour)) {
      // Reached by an unknown option and by --behaviour with an unknown word; behaviourOf() is
      // called for --behaviour only.
      std::cerr << "ZelkSennheiserSim: unknown option " << option << " " << value << "\n";
      return 2;
    }
  }
  // Set before the receiver starts, so an early interrupt still ends the loop below and lets the
  // destructor join the thread.
  std::signal(SIGINT, onSignal);
  std::signal(SIGTERM, onSignal);
  sennheisersim::SimulatedReceiver receiver(options);
  if (!receiver.ok()) {
    std::cerr << "ZelkSennheiserSim: the sockets could not be bound\n";
    return 1;
  }
  // Options has no behaviour, and the serving thread already runs here; the atomic member makes
  // the change count from the next answer.
  receiver.setBehaviour(behaviour);
  std::cout << "ZelkSennheiserSim: " << argv[1] << " SSC port " << options.sscPort << "\n" << std::flush;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Zero seconds means no time limit. The 50 ms sleep bounds how long a signal waits to be
  // noticed.
  while (!stopRequested && (seconds == 0 || std::chrono::steady_clock::now() < end)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Read while the receiver still serves; its destructor stops the thread on return.
  std::cout << "ZelkSennheiserSim: " << receiver.queryCount() << " queries, " << receiver.requests().size()
            << " requests\n";
  return 0;
}
