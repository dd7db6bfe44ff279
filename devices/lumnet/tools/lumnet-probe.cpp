// lumnet-probe: starts the Lumnet library on one address and shows what it
// finds: nodes as they come and go, each node's attributes, virtual devices
// and the values asked for. For trying the library by hand inside a private
// network namespace (scripts/netns), next to ZelkLumnetSim.
//
//   lumnet-probe --address A.B.C.D [--device N] [--values 1,2,3] [--seconds T]

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lumnet/LumnetLibrary.h"
#include "platform/message_queue.h"
#include "platform/program_help.h"
#include "platform/text.h"

namespace {

using namespace lumnetlibrary;

// Connects command-line options to a library loaded at run time and turns its callbacks into
// printed lines. main loads the library, registers Errors and Probe as sinks, starts it, then
// pumps messages until the time is up. Probe also drives the traffic: when a node connects, it
// asks the consumer for that node's attributes, virtual devices and chosen values, and the answers
// come back through its other callbacks. Both sinks live on main's stack, so they are registered
// before start and detached after stop, before the library is released.
struct ProbeAddress final : LumnetAddress {
    explicit ProbeAddress(std::uint16_t device) : number(device) {}
    std::uint16_t device() const override { return number; }
    std::uint8_t virtualDevice() const override { return 0; }
    std::uint32_t object() const override { return 0; }
    std::uint16_t number;
};

// Joins device, virtual device and object in decimal: device 5 with both others 0 gives "5.0.0".
// Object numbers in this prefix are therefore decimal, while objectListEntry prints its object in
// hex.
std::string where(const LumnetAddress& a)
{
    return std::to_string(a.device()) + "." + std::to_string(a.virtualDevice()) + "." + std::to_string(a.object());
}

// Converts to UTF-8 so that wide texts can go through the same narrow printf calls as the rest of
// the output.
std::string text(const std::wstring& value) { return plat::toUtf8(value); }

class Probe final : public ConsumerEventSink {
public:
    Probe(Consumer& consumer, std::vector<std::uint16_t> ids) : consumer_(consumer), ids_(std::move(ids)) {}

    void nodeConnectFailed(const LumnetAddress& a) override { std::printf("node %s: connect failed\n", where(a).c_str()); }
    void nodeConnected(const LumnetAddress& a) override
    {
        std::printf("node %s: connected\n", where(a).c_str());
        consumer_.getAttributes(a);
        consumer_.getVirtualDeviceList(a);
        // Without --values the list is empty and no value request is sent. The list is not changed
        // after construction, so the pointer passed here stays valid as long as this Probe lives.
        if (!ids_.empty()) {
            consumer_.getValues(a, ids_.data(), static_cast<std::int32_t>(ids_.size()));
        }
    }
    void nodeDisconnected(const LumnetAddress& a) override { std::printf("node %s: disconnected\n", where(a).c_str()); }
    void nodeRemoved(const LumnetAddress& a) override { std::printf("node %s: removed\n", where(a).c_str()); }
    void virtualDeviceListEntry(const LumnetAddress& a, const std::uint8_t* vd, const std::uint16_t* c) override
    {
        // The size passed along with this buffer counts wide characters, not bytes; change both
        // together.
        wchar_t name[64];
        consumer_.stateVariableClassName(*c, name, 64);
        std::printf("node %s: virtual device %u class %u (%s)\n", where(a).c_str(), *vd, *c, text(name).c_str());
    }
    void objectListEntry(const LumnetAddress& a, const std::uint32_t* o) override
    {
        // Pads to at least six hex digits: 0x1A2B prints as 001A2B, and a larger number prints in
        // full.
        std::printf("node %s: object %06X\n", where(a).c_str(), *o);
    }
    void stateVariableListEntry(const LumnetAddress& a, const std::uint16_t* id, const std::uint16_t* c) override
    {
        wchar_t name[64];
        consumer_.stateVariableClassName(*c, name, 64);
        std::printf("node %s: state variable %u class %s\n", where(a).c_str(), *id, text(name).c_str());
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, const std::wstring& v) override
    {
        // Texts are quoted so that the text "5" can be told from the number 5, which the numeric
        // overloads print bare.
        std::printf("node %s: attribute %u = \"%s\"\n", where(a).c_str(), *id, text(v).c_str());
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, double v) override
    {
        // %g keeps six significant digits, so 0.1234567 prints as 0.123457.
        std::printf("node %s: attribute %u = %g\n", where(a).c_str(), *id, v);
    }
    void attribute(const LumnetAddress& a, const std::uint16_t* id, std::int32_t v) override
    {
        std::printf("node %s: attribute %u = %d\n", where(a).c_str(), *id, v);
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                const std::wstring& v) override
    {
        std::printf("node %s: state variable %u attribute %u = \"%s\"\n", where(a).c_str(), *sv, *id, text(v).c_str());
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                double v) override
    {
        std::printf("node %s: state variable %u attribute %u = %g\n", where(a).c_str(), *sv, *id, v);
    }
    void stateVariableAttribute(const LumnetAddress& a, const std::uint16_t* sv, const std::uint16_t* id,
                                std::int32_t v) override
    {
        std::printf("node %s: state variable %u attribute %u = %d\n", where(a).c_str(), *sv, *id, v);
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, const std::wstring& v) override
    {
        std::printf("node %s: value %u = \"%s\"\n", where(a).c_str(), *id, text(v).c_str());
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, double v) override
    {
        std::printf("node %s: value %u = %g\n", where(a).c_str(), *id, v);
    }
    void value(const LumnetAddress& a, const std::uint16_t* id, std::int32_t v) override
    {
        std::printf("node %s: value %u = %d\n", where(a).c_str(), *id, v);
    }

private:
    // Held by reference, so the consumer must outlive the probe's last callback.
    Consumer& consumer_;
    std::vector<std::uint16_t> ids_;
};

struct Errors final : ErrorHandlingEventSink {
    void error(const std::wstring& t) override { std::printf("library error: %s\n", text(t).c_str()); }
};

constexpr char kUsage[] =
    "usage: lumnet-probe --address A.B.C.D [--device N] [--values 1,2,3] [--seconds T]\n"
    "Finds the Lumnet node through the Lumnet library beside it and prints the values it reports.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (plat::answeredHelp(argc, argv, kUsage)) return 0;
    std::string address;
    std::uint16_t device = 1;
    long seconds = 10;
    std::vector<std::uint16_t> ids;
    for (int i = 1; i < argc; ++i) {
        // An option given last, with no value after it, matches no branch and ends in the usage
        // text.
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--address") == 0 && more) {
            address = argv[++i];
        } else if (std::strcmp(argv[i], "--device") == 0 && more) {
            // Only the low 16 bits are kept: 65537 becomes device 1.
            device = static_cast<std::uint16_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--seconds") == 0 && more) {
            seconds = std::strtol(argv[++i], nullptr, 10);
        } else if (std::strcmp(argv[i], "--values") == 0 && more) {
            // strtoul moves p past the digits it read. For "1,2,3" it stores 1 and stops at the
            // comma, which is skipped before 2 is read. "5x" stores 5 and ends the list at the x.
            for (char* p = argv[++i]; *p != '\0';) {
                ids.push_back(static_cast<std::uint16_t>(std::strtoul(p, &p, 10)));
                if (*p == ',') {
                    ++p;
                } else if (*p != '\0') {
                    break;
                }
            }
        } else {
            // Clearing the address sends a bad option down the same path as a missing address,
            // even if a valid --address came earlier.
            address.clear();
            break;
        }
    }
    if (address.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Loaded as its users load it: by absolute path, beside this program.
    const auto library = std::filesystem::canonical("/proc/self/exe").parent_path() / "lib" / "libLumnetLibrary.so";
    // RTLD_NOW resolves the library's functions at load time, so a missing one is reported here
    // through dlerror instead of ending the program at a later call.
    void* module = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        std::fprintf(stderr, "lumnet-probe: %s\n", ::dlerror());
        return 1;
    }
    auto get = reinterpret_cast<GetLumnetLibraryFunction>(::dlsym(module, "GetLumnetLibrary"));
    LumnetLibrary* lumnet = nullptr;
    get(&lumnet);
    Errors errors;
    // Set before start, so that errors raised while starting are printed too.
    lumnet->errorHandling().setEventSink(&errors);
    Probe probe(lumnet->consumer(), ids);
    lumnet->consumer().addEventSink(&probe);
    // The 0x02 in the first byte marks a locally administered unicast address. The last byte is
    // the low 8 bits of the device number: device 300 gives 0x2C, the same as device 44.
    const std::uint8_t mac[6] = {0x02, 0, 0, 0, 0, static_cast<std::uint8_t>(device)};
    const std::wstring ip = plat::fromUtf8(address);
    lumnet->start(device, false, mac, ip, L"255.255.255.0", L"0.0.0.0", L"PROBE");
    std::printf("lumnet-probe: device %u on %s for %ld s\n", device, address.c_str(), seconds);
    std::fflush(stdout);
    // The steady clock keeps the run length unaffected by changes to the system time. With
    // --seconds 0 the loop is skipped and the library is stopped right after starting.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        plat::Msg msg;
        // Empties the queue before sleeping, so a burst is not slowed to one message per 20 ms.
        // The deadline is checked only between these drains.
        while (plat::peekMessage(msg, plat::PM_REMOVE)) {
            plat::dispatchMessage(msg);
        }
        // Output to a pipe or file is block-buffered; flushing here shows lines while the probe is
        // still running.
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Stop comes first, while both sinks are still attached, so whatever is reported during
    // shutdown still prints. Release comes last because the calls before it still use the library
    // object.
    lumnet->stop();
    lumnet->consumer().removeEventSink(&probe);
    lumnet->errorHandling().clearEventSink();
    lumnet->release();
    return 0;
}
