// The plug-ins window's list of the process's modules: apart from the
// dependency rows, which need the host object, so that the window library
// links none of the host's start.

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "platform/text.h"
#include "plugin_details.h"

namespace host {
namespace {

bool containsZelk(const std::wstring& name) {
    return plat::asciiLower(name).find(L"zelk") != std::wstring::npos;
}

}  // namespace

std::vector<ModuleImage> modulesOfMap(const std::string& maps) {
    struct Span {
        std::size_t order;
        std::uint64_t low, high;
        bool code;
    };
    std::map<std::string, Span> spans;
    std::istringstream lines(maps);
    for (std::string line; std::getline(lines, line);) {
        unsigned long long low = 0, high = 0;
        char permissions[8] = {};
        int pathAt = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx %7s %*s %*s %*s %n", &low, &high, permissions, &pathAt) < 3 ||
            pathAt <= 0 || static_cast<std::size_t>(pathAt) >= line.size() ||
            line[static_cast<std::size_t>(pathAt)] != '/') {
            continue;
        }
        const std::string path = line.substr(static_cast<std::size_t>(pathAt));
        const bool code = permissions[2] == 'x';
        auto [span, added] = spans.try_emplace(path, Span{spans.size(), low, high, code});
        if (!added) {
            span->second.low = std::min<std::uint64_t>(span->second.low, low);
            span->second.high = std::max<std::uint64_t>(span->second.high, high);
            span->second.code = span->second.code || code;
        }
    }
    // Mapped data files (fonts, caches) are no modules: only files with code count.
    std::vector<std::pair<std::size_t, ModuleImage>> ordered;
    for (const auto& [path, span] : spans) {
        if (span.code) {
            ordered.push_back(
                {span.order, {plat::fromUtf8(path.substr(path.find_last_of('/') + 1)), span.high - span.low}});
        }
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ModuleImage> modules;
    for (auto& [order, module] : ordered) {
        modules.push_back(std::move(module));
    }
    return modules;
}

std::wstring moduleSizeText(std::uint64_t bytes) {
    wchar_t text[48];
    if (bytes < 10000) {
        std::swprintf(text, 48, L"%llu B", static_cast<unsigned long long>(bytes));
        return text;
    }
    const double kilobytes = static_cast<double>(bytes) / 1024.0;
    if (kilobytes / 1000.0 > 1.0) {
        const auto whole = static_cast<unsigned long long>(kilobytes);
        std::swprintf(text, 48, L"%llu'%.3llu kB", whole / 1000, whole % 1000);
    } else {
        std::swprintf(text, 48, L"%.0f kB", kilobytes);
    }
    return text;
}

std::vector<DetailRow> moduleRows(const std::vector<ModuleImage>& modules) {
    std::vector<DetailRow> rows;
    std::uint64_t total = 0, zelk = 0;
    for (const ModuleImage& module : modules) {
        rows.push_back({{module.name, moduleSizeText(module.size)}});
        total += module.size;
        zelk += containsZelk(module.name) ? module.size : 0;
    }
    rows.push_back({{L"** Total **", moduleSizeText(total)}});
    rows.push_back({{L"** Total (Zelk only) **", moduleSizeText(zelk)}});
    return rows;
}

}  // namespace host
