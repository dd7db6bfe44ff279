// wirelesshub-probe: loads lib/libWirelessHub.so beside the program as the
// hub's client would, starts it on one adapter and prints every call the hub
// makes to its client, one line each; halfway it runs the hub's self test.
//
//   wirelesshub-probe ADAPTER [SECONDS] [--no-unit-test]
//
// Run it only inside a private network namespace next to simulated
// receivers, for example (one line):
//   scripts/netns --pair sh -c 'nsenter -t "$ZELK_NETNS_PEER_PID" -n
//       build/out/ZelkShureRxSim --model ULXD4Q --address 10.77.0.2 --seconds 14 &
//       nsenter -t "$ZELK_NETNS_PEER_PID" -n build/out/ZelkSennheiserSim 10.77.0.2 --seconds 14 &
//       build/out/wirelesshub-probe zelk0 12; wait'

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/library.h"
#include "platform/program_help.h"
#include "platform/text.h"
#include "wirelesshub/WirelessHub.h"

namespace {

// Device texts are data: control bytes never reach the terminal.
std::string printable(std::string text)
{
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            c = '.';
    }
    return text;
}

class PrintingClient : public IWirelessHubEvents {
public:
    void log(std::string text) override { print("log " + text); }
    void tick() override { print("tick"); }
    void channelChanged(std::string key, std::int32_t channel, const ChannelState* s) override
    {
        print("channelChanged " + key + " " + std::to_string(channel) + " name=" + s->name +
              " level=" + std::to_string(s->outputLevel) + " carrier=" + std::to_string(s->carrier) +
              " meter7=" + std::to_string(s->meterElement7Value) + " battery=" + std::to_string(s->batteryBars));
    }
    void deviceAdded(std::string key, std::string description, std::string manufacturer, std::string model,
                     std::string address, std::int32_t channels) override
    {
        print("deviceAdded " + key + " '" + description + "' " + manufacturer + " " + model + " " + address + " " +
              std::to_string(channels));
    }
    void deviceRemoved(std::string key) override { print("deviceRemoved " + key); }

private:
    void print(const std::string& line)
    {
        std::lock_guard guard(lock_);
        std::cout << printable(line) << "\n" << std::flush;
    }
    std::mutex lock_;
};

constexpr char kUsage[] =
    "usage: wirelesshub-probe ADAPTER [SECONDS] [--no-unit-test]\n"
    "Runs the wireless hub library beside it on the network adapter for the seconds given (10): the receivers\n"
    "it finds and what they report, with the hub's self test halfway unless --no-unit-test.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (plat::answeredHelp(argc, argv, kUsage)) return 0;
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string adapter = argv[1];
    long seconds = 10;
    bool unitTest = true;
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        char* end = nullptr;
        const long number = std::strtol(word.c_str(), &end, 10);
        if (word == "--no-unit-test") {
            unitTest = false;
        } else if (!word.empty() && *end == '\0') {
            seconds = number;
        } else {
            std::cerr << kUsage;
            return 2;
        }
    }
    const std::wstring program = plat::programPath();
    const std::wstring path = program.substr(0, program.rfind(L'/')) + L"/lib/libWirelessHub.so";
    plat::Library library = plat::Library::load(path);
    auto* get = library.function<void(wirelesshublibrary::WirelessHubLibrary**, IWirelessHubEvents*)>(
        "GetWirelessMicLibrary");
    if (!get) {
        std::cerr << "wirelesshub-probe: cannot load " << plat::toUtf8(path) << ": "
                  << plat::toUtf8(plat::Library::lastError()) << "\n";
        return 1;
    }
    PrintingClient client;
    wirelesshublibrary::WirelessHubLibrary* hub = nullptr;
    get(&hub, &client);
    hub->start(adapter);
    std::cout << "started: " << (hub->isStarted() ? "yes" : "no") << "\n" << std::flush;
    const auto half = std::chrono::milliseconds(seconds * 500);
    std::this_thread::sleep_for(half);
    if (unitTest) {
        std::int32_t result = -1;
        hub->runUnitTest(0, result);
        std::cout << "runUnitTest(0): " << result << "\n" << std::flush;
    }
    std::this_thread::sleep_for(half);
    hub->stop();
    hub->release();
    return 0;
}
