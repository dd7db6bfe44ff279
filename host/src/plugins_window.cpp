#include "plugins_window.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include "info_window.h"
#include "main_loop.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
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
    return plat::takeOwned<T>(wParam);
}

struct ButtonSpec {
    int id;
    const wchar_t* caption;
    int width;
};

constexpr ButtonSpec kButtons[] = {
    {CommandTest, L"&Test", 60},
    {CommandDependencies, L"&Dependencies", 100},
    {CommandStop, L"Stop", 60},
    {CommandRestart, L"Restart", 66},
    {CommandTestAll, L"Test all plugins", 112},
    {CommandModuleDetails, L"Module details", 108},
    {CommandLoadPlugin, L"Load Plugin...", 100},
    {CommandToggleEmulation, L"Toggle Emulation on/off", 164},
    {CommandAbout, L"About", 60},
    {CommandExit, L"Exit", 50},
};

template <class T>
bool postToWindow(std::uint32_t message, std::unique_ptr<T> heap) {
    return plat::postOwned(selfTestWindow, message, heap) == plat::PostResult::ok;
}

std::string processMap() {
    std::ifstream in("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    create({}, L"Zelk", {40, 60, 40 + 1010, 60 + 560});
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
    for (const ButtonSpec& layout : kButtons) {
        auto button = std::make_unique<plat::gui::Button>();
        button->create(hwnd(), {left, 5, left + layout.width, 5 + kButtonHeight}, layout.caption, layout.id);
        buttons_.push_back(std::move(button));
        left += layout.width + 6;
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
        case kMsgDetailList:
            details_.push_back(std::make_unique<DetailsWindow>(*take<DetailList>(wParam)));
            return 0;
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

void PluginsFrame::postToMain(std::uint32_t message, std::unique_ptr<std::wstring> name) {
    plat::postThreadOwned(mainThread_, message, name);
}

void PluginsFrame::command(int id) {
    switch (id) {
        case CommandTest:
        case CommandStop:
        case CommandRestart: commandOnSelection(id); break;
        case CommandDependencies:
            if (list_.selectedRow() >= 0) {
                postToMain(kMsgShowDependencies,
                           std::make_unique<std::wstring>(list_.cell(list_.selectedRow(), ColumnName)));
            }
            break;
        case CommandModuleDetails: showModuleDetails(); break;
        case CommandLoadPlugin: loadPlugin_ = std::make_unique<LoadPluginWindow>(mainDirectory_, mainThread_); break;
        case CommandTestAll: postToMain(kMsgTestAllPlugins); break;
        case CommandToggleEmulation: postToMain(kMsgToggleDisplayMode); break;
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
    postToMain(message, std::make_unique<std::wstring>(name));
}

// The host process's own modules: on this system the process that shows
// the window is the host.
void PluginsFrame::showModuleDetails() {
    const std::vector<ModuleImage> modules = modulesOfMap(processMap());
    DetailList list{L"Module details (" + std::to_wstring(modules.size()) + L" modules)", {L"Dll Name", L"Size"},
                    moduleRows(modules), false};
    details_.push_back(std::make_unique<DetailsWindow>(list));
}

DetailsWindow::DetailsWindow(const DetailList& list) {
    const int rowsHeight = std::min<int>(static_cast<int>(list.rows.size()), 24) * 18;
    create({}, list.title, {120, 120, 120 + 460, 120 + ListView::headerHeight + rowsHeight + 24});
    std::vector<ListView::Column> columns;
    for (const std::wstring& title : list.columns) {
        columns.push_back({title, 80, ListView::Align::Left});
    }
    const draw::Size client = clientSize();
    list_.create(hwnd(), {0, 0, client.cx, client.cy}, columns, list.sorted);
    for (const DetailRow& row : list.rows) {
        list_.insertRow(row.cells);
    }
    for (int column = 0; column < list_.columnCount(); ++column) {
        list_.fitColumn(column);
    }
}

std::intptr_t DetailsWindow::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == plat::gui::WM_SIZE) {
        const draw::Size client = clientSize();
        list_.move({0, 0, client.cx, client.cy});
        return 0;
    }
    return Window::onMessage(message, wParam, lParam);
}

// The libraries beside the discovered ones, the form the host's discovery
// leaves out (".so_", ".plugin_") among them.
LoadPluginWindow::LoadPluginWindow(const std::wstring& mainDirectory, plat::ThreadId mainThread)
    : mainThread_(mainThread) {
    const bool binRelease = plat::fs::isFolder(mainDirectory + L"\\bin_release");
    folder_ = binRelease ? mainDirectory + L"\\bin_release" : mainDirectory;
    create({}, L"Load Plugin", {200, 160, 200 + 420, 160 + 300});
    const draw::Size client = clientSize();
    list_.create(hwnd(), {0, 0, client.cx, client.cy - 36}, {{L"Zelk Plugins", 400, ListView::Align::Left}}, true);
    for (const wchar_t* pattern : binRelease ? std::vector<const wchar_t*>{L"*.so", L"*.so_"}
                                             : std::vector<const wchar_t*>{L"*.plugin", L"*.plugin_"}) {
        if (const auto entries = plat::fs::listDirectory(folder_, pattern, plat::fs::EntryKinds::files)) {
            for (const plat::fs::DirectoryEntry& entry : *entries) {
                list_.insertRow({entry.name});
            }
        }
    }
    load_.create(hwnd(), {client.cx - 96, client.cy - 31, client.cx - 6, client.cy - 5}, L"Load", 1);
    load_.onClick = [this] { loadSelected(); };
}

void LoadPluginWindow::loadSelected() {
    const int row = list_.selectedRow();
    if (row < 0) {
        return;
    }
    auto path = std::make_unique<std::wstring>(folder_ + L"\\" + list_.cell(row, 0));
    plat::postThreadOwned(mainThread_, kMsgLoadPlugin, path);
    destroy();
}

bool postSelfTestText(const std::wstring& title, const std::wstring& text) {
    return postToWindow(kMsgSelfTestText, std::make_unique<SelfTestText>(SelfTestText{title, text}));
}

bool postDependencyRows(const std::wstring& name, std::vector<DetailRow> rows) {
    return postToWindow(kMsgDetailList, std::make_unique<DetailList>(DetailList{
                                            name + L" dependencies", {L"Plugin Name", L"Status", L"Type"},
                                            std::move(rows), true}));
}

}  // namespace host
