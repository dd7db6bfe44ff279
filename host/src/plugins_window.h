#pragma once

// The plug-ins window of the plug-ins-window mode: a developer's view onto
// the plug-in table, filled live while the plug-ins start. A row of command
// buttons (test, stop, restart the selected plug-in; test all; toggle the
// desk emulation; about; exit), the program folder, the list of plug-ins,
// the self-test output and a status bar. Commands that act on plug-ins go to
// the main thread as its thread messages. Owned by the window thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window/list_view.h"
#include "platform/window/widgets.h"
#include "plugin_details.h"
#include "plugins_view.h"
#include "zelk/Plugins.h"

namespace host {

// The frame's message with a self-test text; wParam owns a heap SelfTestText.
inline constexpr std::uint32_t kMsgSelfTestText = 1031;
// A list to show in a window of its own; wParam owns a heap DetailList.
inline constexpr std::uint32_t kMsgDetailList = 1032;

struct SelfTestText {
    std::wstring title;
    std::wstring text;
};

struct DetailList {
    std::wstring title;
    std::vector<std::wstring> columns;
    std::vector<DetailRow> rows;
    bool sorted = false;
};

// A list of details in a window of its own, owned by the frame; closing it
// destroys it.
class DetailsWindow final : public plat::gui::Window {
public:
    explicit DetailsWindow(const DetailList& list);
    const plat::gui::ListView& list() const { return list_; }

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    plat::gui::ListView list_;
};

enum PluginsCommand : int {
    CommandTest = 32789,
    CommandDependencies = 32784,
    CommandModuleDetails = 32779,
    CommandLoadPlugin = 32778,
    CommandStop = 32786,
    CommandRestart = 32790,
    CommandTestAll = 32785,
    CommandToggleEmulation = 32791,
    CommandAbout = 57664,
    CommandExit = 57665,
};

// The plug-in libraries of the program folder that can be loaded on demand,
// one to choose and load. Choosing posts the path to the main thread.
class LoadPluginWindow final : public plat::gui::Window {
public:
    LoadPluginWindow(const std::wstring& mainDirectory, plat::ThreadId mainThread);
    plat::gui::ListView& list() { return list_; }
    // Loads the selected library and closes the window; nothing without a selection.
    void loadSelected();

private:
    std::wstring folder_;
    plat::ThreadId mainThread_;
    plat::gui::ListView list_;
    plat::gui::Button load_;
};

class PluginsFrame final : public plat::gui::Window {
public:
    PluginsFrame(const std::wstring& mainDirectory, const zelk::HostSystemInformation& info,
                 plat::ThreadId mainThread);
    ~PluginsFrame() override;

    plat::gui::ListView& list() { return list_; }
    const plat::gui::TextView& selfTestView() const { return selfTest_; }
    const plat::gui::StatusBar& statusBar() const { return status_; }
    // The detail windows opened so far (closed ones no longer exist()).
    const std::vector<std::unique_ptr<DetailsWindow>>& details() const { return details_; }
    LoadPluginWindow* loadPluginWindow() { return loadPlugin_.get(); }
    // Carries out a button's command (as a click does).
    void command(int id);
    // The frame's title for the system information.
    static std::wstring titleOf(const zelk::HostSystemInformation& info);
    // The process-wide total of the load times shown so far.
    static std::uint32_t totalLoadMs() { return totalLoadMs_; }

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

private:
    void createChildren(const std::wstring& mainDirectory);
    void layout();
    void onRecord(std::uint32_t message, const PluginRecord& record, std::intptr_t lParam);
    void setStatusCell(int row, std::int32_t state);
    void setLoadTime(int row, std::uint32_t ms);
    void commandOnSelection(int id);
    void showModuleDetails();
    // A request to the main thread, with the plug-in's name where it names one.
    void postToMain(std::uint32_t message, std::unique_ptr<std::wstring> name = nullptr);

    // The total of the load times shown, for the column header.
    static std::uint32_t totalLoadMs_;

    zelk::HostSystemInformation info_;
    std::wstring mainDirectory_;
    plat::ThreadId mainThread_;
    bool allStarted_ = false;
    std::vector<std::unique_ptr<plat::gui::Button>> buttons_;
    plat::gui::Label folder_;
    plat::gui::ListView list_;
    plat::gui::TextView selfTest_;
    plat::gui::StatusBar status_;
    std::vector<std::unique_ptr<DetailsWindow>> details_;
    std::unique_ptr<LoadPluginWindow> loadPlugin_;
};

// Where the main loop shows a self-test text: the plug-ins window of this
// process when it exists (false otherwise).
bool postSelfTestText(const std::wstring& title, const std::wstring& text);
// Where the main loop shows a plug-in's dependency rows ("<name> dependencies").
bool postDependencyRows(const std::wstring& name, std::vector<DetailRow> rows);

}  // namespace host
