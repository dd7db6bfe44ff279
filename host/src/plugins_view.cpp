#include "plugins_view.h"

#include <cwctype>
#include <memory>
#include <optional>

#include "platform/owned_post.h"
#include "platform/window.h"

namespace host {
namespace {

constexpr std::size_t kCellChars = 49;

// A cell read as a decimal number from its start; -1 counts as none.
std::optional<long> leadingNumber(const std::wstring& text) {
    std::size_t at = text.find_first_not_of(L' ');
    if (at == std::wstring::npos) {
        return std::nullopt;
    }
    const bool negative = text[at] == L'-';
    if (negative || text[at] == L'+') {
        ++at;
    }
    if (at >= text.size() || !std::iswdigit(text[at])) {
        return std::nullopt;
    }
    long value = 0;
    for (; at < text.size() && std::iswdigit(text[at]) && value < 1000000000L; ++at) {
        value = value * 10 + (text[at] - L'0');
    }
    value = negative ? -value : value;
    return value == -1 ? std::nullopt : std::optional<long>(value);
}

}  // namespace

std::wstring pluginStateText(std::int32_t state) {
    static const wchar_t* const texts[] = {L"not loaded",         L"loading ...",        L"loaded",
                                           L"failed to load",     L"missing dependencies", L"missing extensions",
                                           L"",                   L"stopping ...",       L"stopped"};
    return state >= 0 && state <= 8 ? texts[state] : L"";
}

std::wstring pluginVersionText(const PluginVersion& version) {
    const VersionNumber& file = version.fileVersion;
    return std::to_wstring(file.majorVersion) + L"." + std::to_wstring(file.minorVersion) + L"." +
           std::to_wstring(file.build) + L"." + std::to_wstring(file.revision) +
           (version.valid == 1 ? L" (Release)" : L" (Debug)");
}

std::wstring baseAddressText(std::uintptr_t module) {
    wchar_t text[24];
    std::swprintf(text, sizeof text / sizeof text[0], L"0x%llx", static_cast<unsigned long long>(module));
    return text;
}

std::wstring loadTimeHeader(std::uint32_t totalMs) {
    return L"Load Time (" + std::to_wstring(totalMs / 1000) + L" s)";
}

int compareCells(const std::wstring& first, const std::wstring& second) {
    const std::wstring a = first.substr(0, kCellChars), b = second.substr(0, kCellChars);
    const auto x = leadingNumber(a), y = leadingNumber(b);
    if (x && y) {
        return *x < *y ? 1 : 0;
    }
    return a.compare(b);
}

std::intptr_t packStart(std::uint32_t loadTimeMs, std::uint16_t counter) {
    return static_cast<std::intptr_t>(std::min<std::uint32_t>(loadTimeMs, 65535)) +
           (static_cast<std::intptr_t>(counter) << 16);
}

PluginsViewSink::PluginsViewSink(plat::Hwnd window, std::function<std::uint32_t()> tickMs)
    : window_(window), tickMs_(std::move(tickMs)) {}

void PluginsViewSink::post(std::uint32_t message, PluginRecord record, std::intptr_t lParam) {
    auto heap = std::make_unique<PluginRecord>(std::move(record));
    plat::postOwned(window_, message, heap, lParam);
}

void PluginsViewSink::pluginRegistered(const std::wstring& name, const PluginVersion& version,
                                       std::uintptr_t module) {
    post(kMsgRowRegistered, {name, 0, pluginVersionText(version), module});
}

void PluginsViewSink::pluginStarting(const std::wstring& name) {
    startTicks_[name] = tickMs_();
    post(kMsgRowState, {name, 1, {}, 0});
}

void PluginsViewSink::pluginStarted(const std::wstring& name, std::int32_t& state) {
    ++completed_;
    std::uint32_t loadMs = 0;
    if (const auto started = startTicks_.find(name); started != startTicks_.end()) {
        loadMs = tickMs_() - started->second;
        startTicks_.erase(started);
    }
    post(kMsgRowStarted, {name, state, {}, 0}, packStart(loadMs, completed_));
}

void PluginsViewSink::pluginStopping(const std::wstring& name) {
    post(kMsgRowStopping, {name, 7, {}, 0});
}

void PluginsViewSink::pluginStateChanged(const std::wstring& name, std::int32_t& state) {
    post(kMsgRowState, {name, state, {}, 0});
}

void PluginsViewSink::allPluginsStarted() {
    plat::postMessage(window_, kMsgAllStarted, 0, 0);
}

}  // namespace host
