// ZelkShureRxSim --model NAME [--address A.B.C.D] [--cid TEXT] [--reject-subscribe]
//   [--fail-get] [--refuse-connect] [--leave 7|8] [--silent] [--unknown-address] [--seconds N]
// A simulated receiver for trying the console without hardware. Run it only
// on a private test network: it announces itself by multicast.

#include <arpa/inet.h>
#include <ifaddrs.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/program_help.h"
#include "shuresim/Receiver.h"

namespace {

// Returns the first IPv4 address in the system's interface list that is not on "lo", in host byte
// order, or 0 if the list can't be read or holds none.
std::uint32_t firstAddress()
{
    ifaddrs* list = nullptr;
    std::uint32_t found = 0;
    if (getifaddrs(&list) != 0)
        return 0;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next)
        if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET && std::strcmp(a->ifa_name, "lo") != 0)
            found = ntohl(reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr.s_addr);
    freeifaddrs(list);
    return found;
}

std::string usageText()
{
    std::string text =
        "usage: ZelkShureRxSim --model NAME [--address A.B.C.D] [--cid TEXT] [--reject-subscribe]\n"
        "                      [--fail-get] [--refuse-connect] [--leave 7|8] [--silent] [--unknown-address]\n"
        "                      [--seconds N]\n"
        "A simulated Shure receiver on the address, found over SLP and served over ACN. Models:";
    for (const auto& m : shuresim::models())
        text += " " + m.name;
    return text + "\n";
}

// Sends the same text as the help option to stderr and returns 2, which main passes on as exit
// status. A failed start gives 1.
int usage()
{
    std::fputs(usageText().c_str(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (plat::answeredHelp(argc, argv, usageText().c_str())) return 0;
    shuresim::Receiver::Options options;
    const shuresim::Model* model = nullptr;
    int seconds = 0;
    std::string cidText = "5A1B0000-0000-4000-8000-00000000000A";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches none of the value branches and ends
        // in usage().
        const bool hasValue = i + 1 < argc;
        if (arg == "--model" && hasValue) {
            model = shuresim::findModel(argv[++i]);
        } else if (arg == "--address" && hasValue) {
            in_addr parsed{};
            if (inet_pton(AF_INET, argv[++i], &parsed) != 1)
                return usage();
            // Options keep the address in host byte order, as firstAddress returns it.
            options.address = ntohl(parsed.s_addr);
        } else if (arg == "--cid" && hasValue) {
            cidText = argv[++i];
        } else if (arg == "--reject-subscribe") {
            options.behaviour.rejectSubscribe = true;
        } else if (arg == "--fail-get") {
            options.behaviour.failGet = true;
        } else if (arg == "--leave" && hasValue) {
            options.behaviour.leaveReason = std::atoi(argv[++i]);
        } else if (arg == "--refuse-connect") {
            options.behaviour.refuseConnect = true;
        } else if (arg == "--silent") {
            options.behaviour.silentAfterConnect = true;
        } else if (arg == "--unknown-address") {
            options.behaviour.unknownAddress = true;
        } else if (arg == "--seconds" && hasValue) {
            seconds = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    // The model and the identifier are checked after the whole command line is read, so the
    // default identifier passes through the same parser as one given with --cid. The model pointer
    // must be tested before it is dereferenced below.
    if (!model || !shuresim::wire::idFromText(cidText, options.cid))
        return usage();
    options.model = *model;
    if (!options.address)
        options.address = firstAddress();
    options.log = [](const std::string& line) { std::printf("rx: %s\n", line.c_str()), std::fflush(stdout); };
    shuresim::Receiver receiver(options);
    if (!receiver.start())
        return 1;
    using Clock = std::chrono::steady_clock;
    const auto begin = Clock::now();
    auto nextTick = begin;
    std::uint32_t level = 300;
    // With seconds at 0, the default, the loop runs until the process is stopped from outside.
    while (seconds == 0 || Clock::now() - begin < std::chrono::seconds(seconds)) {
        receiver.poll(10);
        if (Clock::now() >= nextTick) {
            receiver.tick();
            // Adding to the planned time instead of the current time keeps the average rate at ten
            // ticks a second, even when one pass runs late.
            nextTick += std::chrono::milliseconds(100);
            // The level rises only while there are subscriptions, because the second operand is
            // not evaluated otherwise. It is sent on every tenth such tick, about once a second:
            // first 310, as the bytes 0, 0, 1, 36 hex, then 320.
            if (receiver.subscriptions() && (++level % 10) == 0)
                receiver.setProperty(0x2000114, {0, 0, std::uint8_t(level >> 8), std::uint8_t(level)});
        }
    }
    return 0;
}
