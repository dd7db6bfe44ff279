// ZelkLumnetSim: a simulated Lumnet node on one address, for trying the
// library by hand (run it inside a private network namespace).
//
//   ZelkLumnetSim [--device N] [--address A.B.C.D] [--controller] [--scale S] [--seconds T]

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lumnetsim/Simulator.h"
#include "platform/program_help.h"

namespace {

volatile std::sig_atomic_t stopping = 0;

void onSignal(int) { stopping = 1; }

const char* name(std::uint16_t id)
{
    switch (id) {
    case lumnetsim::id::DiscoInfo: return "DiscoInfo";
    case lumnetsim::id::Goodbye: return "Goodbye";
    case lumnetsim::id::Hello: return "Hello";
    case lumnetsim::id::MultiSVSet: return "MultiSVSet";
    case lumnetsim::id::MultiSVGet: return "MultiSVGet";
    case lumnetsim::id::GetAttributes: return "GetAttributes";
    case lumnetsim::id::SVSubscribeAll: return "SVSubscribeAll";
    case lumnetsim::id::SubscribeEventLog: return "SubscribeEventLog";
    case lumnetsim::id::GetVDList: return "GetVDList";
    case lumnetsim::id::Locate: return "Locate";
    case lumnetsim::id::UnSubscribeEventLog: return "UnSubscribeEventLog";
    default: return "message";
    }
}

constexpr char kUsage[] =
    "usage: ZelkLumnetSim [--device N] [--address A.B.C.D] [--controller] [--scale S] [--seconds T]\n"
    "A simulated Lumnet node (or controller) on the address, printing every message it takes.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (plat::answeredHelp(argc, argv, kUsage)) return 0;
    lumnetsim::Config config;
    long seconds = 0;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--device") == 0 && more) {
            config.device = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--address") == 0 && more) {
            config.address = argv[++i];
        } else if (std::strcmp(argv[i], "--controller") == 0) {
            config.controller = true;
        } else if (std::strcmp(argv[i], "--scale") == 0 && more) {
            config.timeScale = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--seconds") == 0 && more) {
            seconds = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    lumnetsim::Simulator simulator(config);
    std::string why;
    if (!simulator.start(&why)) {
        std::fprintf(stderr, "ZelkLumnetSim: %s\n", why.c_str());
        return 1;
    }
    std::printf("ZelkLumnetSim: device %u on %s as %s\n", config.device, config.address.c_str(),
                config.controller ? "controller" : "device");
    std::fflush(stdout);
    std::size_t shown = 0;
    for (long tick = 0; stopping == 0 && (seconds == 0 || tick < seconds * 10); ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto records = simulator.records();
        for (; shown < records.size(); ++shown) {
            const auto& r = records[shown];
            std::printf("%s %s %s from %u to %u flags %04X\n", r.outgoing ? "sent" : "got ",
                        r.datagram ? "udp" : "tcp", name(r.frame.id), r.frame.source.device,
                        r.frame.destination.device, r.frame.flags);
        }
        std::fflush(stdout);
    }
    simulator.stop();
    return 0;
}
