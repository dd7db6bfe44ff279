#include "commands.h"

#include <iostream>

#include "cloudadapterclient/CloudAdapterClient.h"
#include "core/Core.h"
#include "events/ZelkEvents.h"
#include "host_object.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "report_writer.h"
#include "revo_mgr.h"
#include "status/Status.h"
#include "zelk/Attribute.h"

namespace host {
namespace {

enum Command : std::size_t {
    LoadTesting,
    LoadViewer,
    LoadExplorer,
    LoadConsole,
    LoadDebugView,
    EwfCommit,
    ExitZelk,
    Shutdown,
    LoadDlTest,
    ProcessExplorer,
    EnableLumnet,
    DisableLumnet,
    MacroStart,
    MacroStop,
    MacroRun,
    ShowPresets,
    HidePresets,
    DumpLog,
    RestartCore,
    MediaDemo,
    StartHibernate,
    ResumeHibernate,
    PrepareHibernate,
    ShowCursor,
    StartMirror,
    StopMirror,
    DisableEwf,
};

// The console's own tools, by full path. A terminal stands in for the
// command shell and the process list.
constexpr char kTerminal[] = "/usr/bin/x-terminal-emulator";
constexpr char kShell[] = "/bin/sh";
constexpr char kOpener[] = "/usr/bin/xdg-open";

void trace(const std::string& text) {
    std::cerr << "StartZelk: " << text << '\n';
}

std::string linuxPath(const std::wstring& path) {
    return plat::toUtf8(plat::fs::mapPath(path));
}

void loadDiagnosticPlugin(CommandContext& context, bool& loaded, const std::wstring& library) {
    if (loaded) {
        return;
    }
    loaded = true;
    const std::wstring main = context.host.getValue(L"MainDirectory");
    const bool binRelease = plat::fs::isFolder(main + L"\\bin_release");
    context.host.loadPlugin(
        main + (binRelease ? L"\\bin_release\\" + library + L".so_" : L"\\" + library + L".plugin_"));
}

// Runs a console tool; on a PC nothing is started.
void startTool(CommandContext& context, const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder = {}) {
    if (!context.console) {
        trace("console tools are not started on a PC: " + program);
        return;
    }
    if (!context.startProgram(program, arguments, workingFolder)) {
        trace("could not start " + program);
    }
}

// A batch file of the console's system drive, run by the shell when it exists.
void runBatch(CommandContext& context, const std::wstring& file, const std::string& workingFolder = {}) {
    if (plat::fs::exists(file)) {
        startTool(context, kShell, {linuxPath(file)}, workingFolder);
    }
}

void setStatusString(Plugins& host, const std::string& path, const std::wstring& value) {
    if (zelk::Attribute* attribute =
            host.getPlugin(status::ZelkStatus::pluginName) ? host.getAttribute(path) : nullptr) {
        attribute->setValue(value);
    }
}

// Only a long attribute "RestartCore" of the core's root counts: the core
// driver adds it when it starts, and nothing else of that name is asked to act.
void restartCore(Plugins& host) {
    zelk::Plugin* core = host.getPlugin(core::ZelkCore::pluginName);
    zelk::GenericItem* root = core ? core->getRoot() : nullptr;
    if (root == nullptr || !root->getAttributes().contains("RestartCore")) {
        return;
    }
    zelk::Attribute& restart = root->getAttributes().find("RestartCore");
    if (restart.getType() == zelk::kTypeLong) {
        restart.setValue(std::int32_t{1});
        restart.setValue(std::int32_t{0});
    }
}

events::Events* eventsRoot(Plugins& host) {
    auto* plugin = zelk::findPlugin<events::ZelkEvents>(host);
    return plugin ? &plugin->events() : nullptr;
}

// The macro recorder listens to these events; without the events service or
// the event there is nobody to tell.
void fireMacroData(Plugins& host, const char* name) {
    events::Events* root = eventsRoot(host);
    if (events::DataEvent* event = root ? root->dataEvents().lookup(name) : nullptr) {
        event->fire(events::StringData{L"Default"});
    }
}

void fireMacroStop(Plugins& host) {
    events::Events* root = eventsRoot(host);
    if (events::StandardEvent* event = root ? root->standardEvents().lookup("MacroStopRecording") : nullptr) {
        event->fire(nullptr);
    }
}

void setMirroring(Plugins& host, bool running) {
    if (auto* mirroring = cloudadapterclient::findMirroring(host)) {
        mirroring->setRunning(running);
    }
}

void runHibernationCommand(Command command, RevoMgr* manager) {
    if (manager == nullptr) {
        trace("no hibernation manager in this run");
        return;
    }
    switch (command) {
        case StartHibernate: manager->broadcastStart(); break;
        case ResumeHibernate: manager->powerEvent(kPowerResumeAutomatic); break;
        case PrepareHibernate: manager->broadcastPrepare(); break;
        default: break;
    }
}

void runToolCommand(Command command, CommandContext& context) {
    const std::wstring main = context.host.getValue(L"MainDirectory");
    switch (command) {
        case LoadExplorer: startTool(context, kOpener, {linuxPath(main)}); break;
        case LoadConsole: startTool(context, kTerminal, {}); break;
        case LoadDebugView:
            if (plat::fs::exists(L"c:\\Tools\\debugview\\dbgview.exe")) {
                startTool(context, linuxPath(L"c:\\Tools\\debugview\\dbgview.exe"), {});
            }
            break;
        case EwfCommit: runBatch(context, L"c:\\commit.bat"); break;
        case ProcessExplorer: startTool(context, kTerminal, {"-e", "/usr/bin/top"}); break;
        case DisableEwf: runBatch(context, L"c:\\disableEWF.bat", linuxPath(L"c:\\")); break;
        default: break;
    }
}

}  // namespace

const std::vector<std::wstring_view>& commandNames() {
    static const std::vector<std::wstring_view> names{
        L"LOADTESTING",    L"LOADVIEWER",      L"LOADEXPLORER",     L"LOADCONSOLE", L"LOADDEBUGVIEW",
        L"EWFCOMMIT",      L"EXITZELK",        L"SHUTDOWN",         L"LOADDLTEST",  L"PROCESSEXPLORER",
        L"ENABLELUMNET",   L"DISABLELUMNET",   L"MACROSTART",       L"MACROSTOP",   L"MACRORUN",
        L"SHOWPRESETS",    L"HIDEPRESETS",     L"DUMPLOG",          L"RESTARTCORE", L"MEDIADEMO",
        L"STARTHIBERNATE", L"RESUMEHIBERNATE", L"PREPAREHIBERNATE", L"SHOWCURSOR",  L"STARTMIRROR",
        L"STOPMIRROR",     L"DISABLEEWF"};
    return names;
}

std::string statusPath(const std::string& category, const std::string& parameter,
                       const std::string& attribute) {
    return "Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\" + attribute;
}

bool setStatusLong(Plugins& host, const std::string& category, const std::string& parameter,
                   const std::string& attribute, std::int32_t value) {
    zelk::Attribute* found = host.getPlugin(status::ZelkStatus::pluginName)
                                 ? host.getAttribute(statusPath(category, parameter, attribute))
                                 : nullptr;
    if (found != nullptr) {
        found->setValue(value);
    }
    return found != nullptr;
}

void runCommand(std::size_t index, CommandContext& context) {
    Plugins& host = context.host;
    const auto command = static_cast<Command>(index);
    trace("typed command " + plat::toUtf8(commandNames().at(index)));
    switch (command) {
        case LoadTesting: loadDiagnosticPlugin(context, context.testingLoaded, L"ZelkTestEnvironment"); break;
        case LoadViewer: loadDiagnosticPlugin(context, context.viewerLoaded, L"ZelkViewer"); break;
        case ExitZelk: host.exit(0); break;
        case Shutdown: host.exit(2); break;
        case LoadDlTest: host.exit(3); break;
        case EnableLumnet: setStatusLong(host, "Lumnet", "Enabled", "Value", 1); break;
        case DisableLumnet: setStatusLong(host, "Lumnet", "Enabled", "Value", 0); break;
        case ShowPresets:
            setStatusString(host, statusPath("Clipboard Library", "ImportExport", "ExpertMode"), L"true");
            break;
        case HidePresets:
            setStatusString(host, statusPath("Clipboard Library", "ImportExport", "ExpertMode"), L"false");
            break;
        case DumpLog:
            if (context.reports) {
                context.reports->writeSystemReport();
            }
            break;
        case RestartCore: restartCore(host); break;
        case MediaDemo: setStatusLong(host, "AudioPlayer", "PlayDemo", "Value", 1); break;
        case ShowCursor: setStatusLong(host, "Gui", "CursorVisible", "Value", 1); break;
        case MacroStart: fireMacroData(host, "MacroStartRecording"); break;
        case MacroStop: fireMacroStop(host); break;
        case MacroRun: fireMacroData(host, "MacroRun"); break;
        case StartHibernate:
        case ResumeHibernate:
        case PrepareHibernate: runHibernationCommand(command, context.hibernation); break;
        case StartMirror: setMirroring(host, true); break;
        case StopMirror: setMirroring(host, false); break;
        default: runToolCommand(command, context); break;
    }
}

}  // namespace host
