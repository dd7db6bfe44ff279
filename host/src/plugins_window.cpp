#include "plugins_window.h"

#include <atomic>

#include "info_window.h"
#include "main_loop.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace host {
namespace {

namespace draw = plat::draw;
using plat::gui::ListView;

constexpr int kButtonHeight = 26;
constexpr int kFolderTop = 36;
constexpr int kListTop = 60;

std::atomic<plat::Hwnd> selfTestWindow{0};

template <class T>
std::unique_ptr<T> take(std::uintptr_t wParam) {
    return std::unique_ptr<T>(reinterpret_cast<T*>(wParam));
}

struct ButtonSpec {
    int id;
    const wchar_t* caption;
    int width;
};

constexpr ButtonSpec kButtons[] = {
    {CommandTest, L"&Test", 70},          {CommandStop, L"Stop", 70},
    {CommandRestart, L"Restart", 70},     {CommandTestAll, L"Test all plugins", 120},
    {CommandToggleEmulation, L"Toggle Emulation on/off", 170}, {CommandAbout, L"About", 70},
    {CommandExit, L"Exit", 70},
};

}  // namespace

std::uint32_t PluginsFrame::totalLoadMs_ = 0;

std::wstring PluginsFrame::titleOf(const zelk::HostSystemInformation& info) {
    std::wstring title = info.productName + L" - " + info.specialBuild;
    if (!info.privateBuild.empty()) {
        title += L" (" + info.privateBuild + L")";
    }
    return title;
}

PluginsFrame::PluginsFrame(const std::wstring& mainDirectory, const zelk::HostSystemInformation& info,
                           plat::ThreadId mainThread)
    : info_(info), mainDirectory_(mainDirectory), mainThread_(mainThread) {
    create({}, L"Zelk", {80, 60, 80 + 820, 60 + 560});
    setTitle(titleOf(info));
    createChildren(mainDirectory);
    selfTestWindow = hwnd();
}

PluginsFrame::~PluginsFrame() {
    plat::Hwnd mine = hwnd();
    selfTestWindow.compare_exchange_strong(mine, 0);
}

void PluginsFrame::createChildren(const std::wstring& mainDirectory) {
    int left = 6;
    for (const ButtonSpec& spec : kButtons) {
        auto button = std::make_unique<plat::gui::Button>();
        button->create(hwnd(), {left, 5, left + spec.width, 5 + kButtonHeight}, spec.caption, spec.id);
        buttons_.push_back(std::move(button));
        left += spec.width + 6;
    }
    folder_.create(hwnd(), {6, kFolderTop, 400, kFolderTop + 18}, mainDirectory);
    std::vector<ListView::Column> columns;
    for (const auto& [title, align] : std::vector<std::pair<std::wstring, ListView::Align>>{
             {L"Plugin Name", ListView::Align::Left},
             {L"Status", ListView::Align::Left},
             {loadTimeHeader(totalLoadMs_), ListView::Align::Right},
             {L"Version", ListView::Align::Left},
             {L"Base address", ListView::Align::Left},
             {L"Load order", ListView::Align::Right}}) {
        columns.push_back({title, 80, align});
    }
    list_.create(hwnd(), {0, kListTop, 100, 100}, columns, true);
    for (int column = 0; column < list_.columnCount(); ++column) {
        list_.setColumnWidth(column, list_.textWidth(list_.column(column).title) + 15);
    }
    list_.onHeaderClick = [this](int column) {
        // Before every start has been reported the rows still move.
        if (allStarted_) {
            list_.sortBy(column, compareCells);
        }
    };
    selfTest_.create(hwnd(), {0, 0, 100, 100});
    status_.create(hwnd(), L"Ready");
    layout();
}

void PluginsFrame::layout() {
    const draw::Size client = clientSize();
    const int bottom = client.cy - plat::gui::StatusBar::height;
    const int split = kListTop + (bottom - kListTop) * 60 / 100;
    folder_.move({6, kFolderTop, client.cx - 6, kFolderTop + 18});
    list_.move({0, kListTop, client.cx, split});
    selfTest_.move({0, split + 4, client.cx, bottom});
    status_.layout();
}

std::intptr_t PluginsFrame::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (message) {
        case kMsgRowRegistered:
        case kMsgRowState:
        case kMsgRowStarted:
        case kMsgRowStopping: onRecord(message, *take<PluginRecord>(wParam), lParam); return 0;
        case kMsgAllStarted: allStarted_ = true; return 0;
        case kMsgSelfTestText: {
            const auto text = take<SelfTestText>(wParam);
            selfTest_.setText(text->text);
            status_.setText(text->title);
            return 0;
        }
        case plat::gui::WM_COMMAND: command(static_cast<int>(wParam & 0xFFFF)); return 0;
        case plat::gui::WM_SIZE: layout(); return 0;
        // Without a notification-area icon a hidden frame could not come
        // back: closing ends the window, as Exit does.
        case plat::WM_CLOSE: command(CommandExit); return 0;
        default: return Window::onMessage(message, wParam, lParam);
    }
}

void PluginsFrame::onRecord(std::uint32_t message, const PluginRecord& record, std::intptr_t lParam) {
    if (message == kMsgRowRegistered) {
        list_.insertRow(
            {record.name, pluginStateText(0), L"", record.version, baseAddressText(record.module), L""});
        list_.fitColumn(ColumnName);
        list_.fitColumn(ColumnVersion);
        list_.fitColumn(ColumnBase);
        return;
    }
    const int row = list_.findRow(record.name);
    if (row < 0) {
        return;
    }
    setStatusCell(row, record.state);
    if (message == kMsgRowState) {
        setLoadTime(row, 0);
    } else if (message == kMsgRowStarted) {
        setLoadTime(row, static_cast<std::uint32_t>(lParam & 0xFFFF));
        list_.setCell(row, ColumnOrder, std::to_wstring((lParam >> 16) & 0xFFFF));
    }
}

void PluginsFrame::setStatusCell(int row, std::int32_t state) {
    list_.setCell(row, ColumnStatus, pluginStateText(state));
    list_.fitColumn(ColumnStatus);
}

void PluginsFrame::setLoadTime(int row, std::uint32_t ms) {
    list_.setCell(row, ColumnLoadTime, std::to_wstring(ms) + L" ms");
    totalLoadMs_ += ms;
    list_.setColumnTitle(ColumnLoadTime, loadTimeHeader(totalLoadMs_));
    list_.setColumnWidth(ColumnLoadTime, list_.textWidth(list_.column(ColumnLoadTime).title) + 15);
}

void PluginsFrame::postToMain(std::uint32_t message, const std::wstring* name) {
    std::unique_ptr<const std::wstring> owned(name);
    if (plat::postThreadMessage(mainThread_, message, reinterpret_cast<std::uintptr_t>(name), 0) ==
        plat::PostResult::ok) {
        owned.release();
    }
}

void PluginsFrame::command(int id) {
    switch (id) {
        case CommandTest:
        case CommandStop:
        case CommandRestart: commandOnSelection(id); break;
        case CommandTestAll: postToMain(kMsgTestAllPlugins, nullptr); break;
        case CommandToggleEmulation: postToMain(kMsgToggleDisplayMode, nullptr); break;
        case CommandAbout: new InfoWindow(InfoWindow::About, info_, info_.privateBuild, mainDirectory_); break;
        case CommandExit: plat::postThreadMessage(plat::currentThreadId(), plat::WM_QUIT, 0, 0); break;
        default: break;
    }
}

// Test and Stop act on a loaded plug-in, Restart on one that is not; the
// row's state says which, so the window never reads the main thread's table.
void PluginsFrame::commandOnSelection(int id) {
    const int row = list_.selectedRow();
    if (row < 0) {
        status_.setText(L"Select a plugin first");
        return;
    }
    const std::wstring name = list_.cell(row, ColumnName).substr(0, 255);
    const bool loaded = list_.cell(row, ColumnStatus) == pluginStateText(2);
    if ((id == CommandRestart) == loaded) {
        status_.setText(name + (loaded ? L" is loaded" : L" is not loaded"));
        return;
    }
    const std::uint32_t message = id == CommandTest ? kMsgTestPlugin
                                  : id == CommandStop ? kMsgUnloadPlugin
                                                      : kMsgReloadPlugins;
    postToMain(message, new std::wstring(name));
}

bool postSelfTestText(const std::wstring& title, const std::wstring& text) {
    auto heap = std::make_unique<SelfTestText>(SelfTestText{title, text});
    if (plat::postMessage(selfTestWindow, kMsgSelfTestText, reinterpret_cast<std::uintptr_t>(heap.get()), 0) !=
        plat::PostResult::ok) {
        return false;
    }
    heap.release();
    return true;
}

}  // namespace host
