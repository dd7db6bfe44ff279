#include "platform/heap_pages.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <unistd.h>

#include "platform/fs.h"

namespace plat {
namespace {

constexpr std::string_view kTunable = "glibc.malloc.hugetlb";
// Set for the new start only: the GLIBC_TUNABLES before it, after a '='
// (empty when the variable was unset, so an empty one stays set).
constexpr const char* kBefore = "ZELK_TUNABLES_BEFORE";

// Whether the tunables text sets the heap's huge pages, to anything.
bool choosesHeapPages(std::string_view tunables) {
    for (std::size_t at = 0; at <= tunables.size();) {
        const std::size_t end = std::min(tunables.find(':', at), tunables.size());
        const std::string_view element = tunables.substr(at, end - at);
        if (element.size() > kTunable.size() && element.substr(0, kTunable.size()) == kTunable &&
            element[kTunable.size()] == '=') {
            return true;
        }
        at = end + 1;
    }
    return false;
}

// Puts GLIBC_TUNABLES back as the marker says it was, and drops the marker.
void restoreTunables(const char* before) {
    if (before[0] != '=') {
        ::unsetenv("GLIBC_TUNABLES");
    } else {
        ::setenv("GLIBC_TUNABLES", before + 1, 1);
    }
    ::unsetenv(kBefore);
}

}  // namespace

std::optional<std::string> heapHugePageTunables(const char* tunables, std::string_view setting) {
    if (setting.find("[madvise]") == std::string_view::npos) {
        return std::nullopt;
    }
    if (tunables != nullptr && choosesHeapPages(tunables)) {
        return std::nullopt;
    }
    // Ours first: the others as the user gave them after it.
    std::string value(kTunable);
    value += "=1";
    if (tunables != nullptr && *tunables != '\0') {
        value += ':';
        value += tunables;
    }
    return value;
}

void adviseHeapHugePages() {
    if (const char* before = std::getenv(kBefore)) {
        restoreTunables(before);
        return;
    }
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    const std::optional<std::string> wanted = heapHugePageTunables(
        tunables, fs::readFile(L"/sys/kernel/mm/transparent_hugepage/enabled").valueOr(std::string()));
    if (!wanted) {
        return;
    }
    // The arguments as the program got them, each ended by a zero byte.
    const std::string line = fs::readFile(L"/proc/self/cmdline").valueOr(std::string());
    std::vector<char*> arguments;
    for (std::size_t at = 0; at < line.size();) {
        arguments.push_back(const_cast<char*>(line.c_str() + at));
        const std::size_t end = line.find('\0', at);
        at = end == std::string::npos ? line.size() : end + 1;
    }
    if (arguments.empty()) {
        return;
    }
    arguments.push_back(nullptr);
    std::string previous;
    if (tunables != nullptr) {
        previous = '=';
        previous += tunables;
    }
    ::setenv(kBefore, previous.c_str(), 1);
    ::setenv("GLIBC_TUNABLES", wanted->c_str(), 1);
    ::execv("/proc/self/exe", arguments.data());
    // No new start: on as before.
    restoreTunables(previous.c_str());
}

}  // namespace plat
