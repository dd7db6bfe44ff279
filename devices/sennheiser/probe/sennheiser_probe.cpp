// sennheiser-probe: loads lib/libSennheiserLink.so beside the program as
// WirelessHub would, starts the link on one adapter and prints every call
// the link makes to its sink, one line each, for a while.
//
//   sennheiser-probe ADAPTER [SECONDS] [--identify] [--level N]
//
// Run it only inside a private network namespace next to a simulated
// receiver, for example:
//   scripts/netns --pair sh -c 'nsenter -t "$ZELK_NETNS_PEER_PID" -n
//       build/out/ZelkSennheiserSim 10.77.0.2 --seconds 8 &
//       build/out/sennheiser-probe zelk0 6 --identify --level -9; wait'
// (one line).

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "platform/library.h"
#include "platform/program_help.h"
#include "platform/text.h"
#include "sennheiserlink/SennheiserLink.h"

namespace {

// Device texts are data: control bytes never reach the terminal.
std::string printable(std::string text) {
  for (char& c : text) {
    // Without the cast a signed char would make bytes from 0x80 up negative, so they would pass as
    // below 0x20. With it they go through unchanged and names in UTF-8 stay readable.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '.';
  }
  return text;
}

class PrintingSink : public ISennheiserLinkEvents {
 public:
  // Hands out a copy made under the lock, so main can walk the keys and call the link while its
  // threads go on inserting and printing.
  std::set<std::string> keys() {
    std::lock_guard guard(lock_);
    return keys_;
  }

// The stringized name becomes the label of the printed line, so a line always carries the exact
// name of the sink method called. Because of override, a name or parameter list that the interface
// lacks stops the build.
#define PRINT_TEXT(name) \
  void name(std::string k, std::string t) override { print(#name, k, t); }
#define PRINT_INDEX_TEXT(name) \
  void name(std::string k, std::uint32_t i, std::string t) override { print(#name, k, std::to_string(i) + " " + t); }
#define PRINT_INDEX_SIGNED(name) \
  void name(std::string k, std::uint32_t i, std::int32_t v) override { print(#name, k, std::to_string(i) + " " + std::to_string(v)); }
#define PRINT_INDEX_UNSIGNED(name) \
  void name(std::string k, std::uint32_t i, std::uint32_t v) override { print(#name, k, std::to_string(i) + " " + std::to_string(v)); }

  void log(std::string text) override { print("log", "", text); }
  void deviceConnected(std::string k, std::string s, std::string a) override {
    {
      // This inner block ends before print is called, because print takes the same mutex and
      // std::mutex cannot be locked twice by one thread. A device reported again adds no second
      // key.
      std::lock_guard guard(lock_);
      keys_.insert(k);
    }
    print("deviceConnected", k, s + " " + a);
  }
  void deviceDisconnected(std::string k, std::string s, std::string a) override {
    print("deviceDisconnected", k, s + " " + a);
  }
  void tick() override { print("tick", "", ""); }
  PRINT_TEXT(deviceModel)
  PRINT_TEXT(deviceText1)
  PRINT_TEXT(deviceText2)
  PRINT_INDEX_TEXT(channelName)
  PRINT_INDEX_SIGNED(outputLevel)
  PRINT_INDEX_SIGNED(gain)
  PRINT_INDEX_SIGNED(meterElement7Value)
  PRINT_INDEX_UNSIGNED(property0118)
  PRINT_INDEX_UNSIGNED(property011A)
  PRINT_INDEX_UNSIGNED(property0120)
  PRINT_INDEX_SIGNED(property0610)
  PRINT_INDEX_UNSIGNED(channelSpare1)
  PRINT_INDEX_UNSIGNED(mode)
  PRINT_INDEX_TEXT(channelText)
  PRINT_INDEX_SIGNED(carrier)
  PRINT_INDEX_UNSIGNED(property080E)
  PRINT_INDEX_UNSIGNED(property0810)
  PRINT_INDEX_SIGNED(meterElement0Level)
  PRINT_INDEX_SIGNED(meterElement2Level)
  PRINT_INDEX_UNSIGNED(batteryBars)
  PRINT_INDEX_UNSIGNED(batteryMinutes)
  PRINT_INDEX_TEXT(batteryPercentText)
  PRINT_INDEX_TEXT(batteryTimeText)
  PRINT_INDEX_UNSIGNED(meterElement1)
  PRINT_INDEX_UNSIGNED(meterElement3)
  PRINT_INDEX_UNSIGNED(meterElement4)
  PRINT_INDEX_UNSIGNED(meterElement5)
  PRINT_INDEX_UNSIGNED(meterElement6)
  PRINT_INDEX_SIGNED(meterElement7Level)
  PRINT_INDEX_UNSIGNED(meterElement8)
  PRINT_INDEX_TEXT(activeWarnings)
  PRINT_INDEX_UNSIGNED(channelValue)
  PRINT_INDEX_UNSIGNED(channelSpare2)

 private:
  // Sink calls arrive on several link threads, and log also comes from the thread that stops the
  // link. Holding the lock for the whole line keeps lines from mixing, and the flush shows each
  // one at once even when the output is a pipe.
  void print(const char* name, const std::string& key, const std::string& rest) {
    std::lock_guard guard(lock_);
    std::cout << name;
    if (!key.empty()) std::cout << " " << printable(key);
    if (!rest.empty()) std::cout << " " << printable(rest);
    std::cout << "\n" << std::flush;
  }

  std::mutex lock_;
  // Keys stay here after deviceDisconnected, so main also sends its requests to a device that has
  // been lost meanwhile.
  std::set<std::string> keys_;
};

constexpr char kUsage[] =
    "usage: sennheiser-probe ADAPTER [SECONDS] [--identify] [--level N]\n"
    "Finds Sennheiser receivers on the network adapter through the Sennheiser link library beside it\n"
    "and prints what they report for the seconds given (5).\n";

// A whole number, or nothing.
std::optional<long> numberOf(const std::string& word) {
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  // strtol stops at the first character it cannot use: "-9" ends on the closing zero and gives -9,
  // while "6x" ends on the x and gives nothing. An empty word also ends on the zero, hence its own
  // test.
  if (word.empty() || *end != '\0') return std::nullopt;
  return value;
}

}  // namespace

// Returns 0 after a help request or a full run, 2 for wrong arguments and 1 when the library's
// entry function cannot be had.
int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string adapter = argv[1];
  long seconds = 5;
  bool identify = false;
  bool setLevel = false;
  std::int32_t level = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--identify") {
      // For "--level -9" the next word is parsed and gives -9. With "--level" as the last word the
      // option itself is parsed, is no number and leads to the usage text. Any other word must be
      // the number of seconds.
      identify = true;
    } else if (const auto number = numberOf(word == "--level" && i + 1 < argc ? argv[i + 1] : word)) {
      if (word == "--level") {
        setLevel = true;
        level = static_cast<std::int32_t>(*number);
        // Steps over the value just used, or the next turn would take it for the seconds.
        ++i;
      } else {
        seconds = *number;
      }
    } else {
      std::cerr << kUsage;
      return 2;
    }
  }
  const std::wstring folder = plat::programPath();
  const std::wstring path = folder.substr(0, folder.rfind(L'/')) + L"/lib/libSennheiserLink.so";
  plat::Library library = plat::Library::load(path);
  auto* get = library.function<void(sennheiserlinklibrary::SennheiserLinkLibrary**, ISennheiserLinkEvents*)>(
      "GetSennheiserLinkLibrary");
  if (get == nullptr) {
    std::cerr << "sennheiser-probe: cannot load " << plat::toUtf8(path) << ": "
              << plat::toUtf8(plat::Library::lastError()) << "\n";
    return 1;
  }
  // The link's threads call the sink until stop returns, so it is created before the link and
  // lives to the end of main.
  PrintingSink sink;
  sennheiserlinklibrary::SennheiserLinkLibrary* link = nullptr;
  get(&link, &sink);
  link->start(adapter);
  std::cout << "started: " << (link->isStarted() ? "yes" : "no") << "\n" << std::flush;
  // Half the time in milliseconds: 5 seconds give two waits of 2500. Devices are discovered in the
  // first, and the answers to the requests made between them are printed in the second.
  const auto half = std::chrono::milliseconds(seconds * 500);
  std::this_thread::sleep_for(half);
  for (const auto& key : sink.keys()) {
    // Index 0 addresses the first receiver, and below the first output, of each device.
    if (identify) link->identify(key, 0);
    if (setLevel) link->setOutputLevel(key, 0, level);
  }
  std::this_thread::sleep_for(half);
  // Ends the sink calls before the link is released and the sink leaves scope.
  link->stop();
  link->release();
  return 0;
}
