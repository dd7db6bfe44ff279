#pragma once

// The rows of the plug-ins window: one per plug-in with its state, load
// time, version, base address and start order, as texts. The sink side runs
// on the main thread and posts records to the window; the rest runs on the
// window's thread.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "zelk/PluginInfo.h"
#include "zelk/PluginsEventSink.h"
#include "platform/messages.h"

namespace host {

enum PluginsColumn : int { ColumnName, ColumnStatus, ColumnLoadTime, ColumnVersion, ColumnBase, ColumnOrder };

// The window's own messages from the sink; wParam owns a heap PluginRecord.
inline constexpr std::uint32_t kMsgRowRegistered = 1025;
inline constexpr std::uint32_t kMsgRowState = 1026;
inline constexpr std::uint32_t kMsgRowStarted = 1027;  // lParam: load time | counter << 16
inline constexpr std::uint32_t kMsgRowStopping = 1029;
inline constexpr std::uint32_t kMsgAllStarted = 1030;

struct PluginRecord {
    std::wstring name;
    std::int32_t state = 0;
    std::wstring version;  // the version cell, for a registration
    std::uintptr_t module = 0;
};

// "loaded", "failed to load", ...; empty for a plug-in not made for the product.
std::wstring pluginStateText(std::int32_t state);
// "%d.%d.%d.%d (Release)" (or "(Debug)" when the record is not valid).
std::wstring pluginVersionText(const PluginVersion& version);
std::wstring baseAddressText(std::uintptr_t module);
// The header of the load-time column for the total of the times shown.
std::wstring loadTimeHeader(std::uint32_t totalMs);
// The order of two cells when sorting: numbers (leading blanks skipped)
// largest first, anything else by character code.
int compareCells(const std::wstring& first, const std::wstring& second);
// The start message's lParam: the load time (at most 65535 ms) and the
// completed-start counter.
std::intptr_t packStart(std::uint32_t loadTimeMs, std::uint16_t counter);

// The view's listener: posts every report to the window as a record.
class PluginsViewSink final : public zelk::PluginsEventSink {
public:
    explicit PluginsViewSink(plat::Hwnd window, std::function<std::uint32_t()> tickMs);

    void libraryLoading() override {}
    void pluginRegistered(const std::wstring& name, const PluginVersion& version, std::uintptr_t module) override;
    void pluginStarting(const std::wstring& name) override;
    void pluginStarted(const std::wstring& name, std::int32_t& state) override;
    void pluginStopping(const std::wstring& name) override;
    void pluginStateChanged(const std::wstring& name, std::int32_t& state) override;
    void allPluginsStarted() override;

private:
    void post(std::uint32_t message, PluginRecord record, std::intptr_t lParam = 0);

    plat::Hwnd window_;
    std::function<std::uint32_t()> tickMs_;
    // The start tick of each plug-in whose start runs: a start may start its
    // dependencies inside it, and one reported without a start (not made for
    // the product) took no time.
    std::map<std::wstring, std::uint32_t> startTicks_;
    std::uint16_t completed_ = 0;
};

}  // namespace host
