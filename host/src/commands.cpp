/*
 * Carries out the typed console commands. runTypedCommand looks a word up among the host's own
 * names first and then among those the plug-ins added; a host word becomes an index, which
 * runCommand turns into a Command and dispatches. Commands act on the plug-in host, its status
 * attributes, the report writer or the hibernation manager, and what is left over goes to
 * runToolCommand, which starts programs on a console only.
 */
#include "commands.h"

#include <algorithm>

#include "cloudadapterclient/CloudAdapterClient.h"
#include "host_object.h"
#include "host_status.h"
#include "platform/fs.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "report_writer.h"
#include "revo_mgr.h"
#include "zelk/Attribute.h"

namespace host {
namespace {

// The values are positions in the list of commandNames(), so both have to keep the same order:
// ExitZelk is 6, and "EXITZELK" is the entry at index 6. A name inserted in one place only would
// make the words after it run the wrong command.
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
    ShowPresets,
    HidePresets,
    DumpLog,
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
    plat::standardErrorLine("StartZelk: " + text);
}

// Programs started here know nothing of drive letters and backslashes, so a path is mapped before
// it becomes an argument.
std::string linuxPath(const std::wstring& path) {
    return plat::toUtf8(plat::fs::mapPath(path));
}

void loadDiagnosticPlugin(CommandContext& context, bool& loaded, const std::wstring& library) {
    if (loaded) {
        return;
    }
    // The flag is set before the load is tried, so a load that fails is not repeated when the word
    // is typed again.
    loaded = true;
    const std::wstring main = context.host.getValue(L"MainDirectory");
    // With a bin_release folder, ZelkViewer is taken from bin_release\ZelkViewer.so_ under the
    // main folder; without one, from ZelkViewer.plugin_ in the main folder itself.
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
    // A missing file is passed over without a trace line.
    if (plat::fs::exists(file)) {
        startTool(context, kShell, {linuxPath(file)}, workingFolder);
    }
}

void setStatusString(Plugins& host, const std::string& path, const std::wstring& value) {
    // Without the attribute, for instance when its plug-in is not loaded, the command has no
    // effect.
    if (zelk::Attribute* attribute = statusAttribute(host, path)) {
        attribute->setValue(value);
    }
}

void setMirroring(Plugins& host, bool running) {
    if (auto* mirroring = cloudadapterclient::findMirroring(host)) {
        mirroring->setRunning(running);
    }
}

// The manager is optional in the context, so its absence is traced here, before any of the three
// commands uses it.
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

// The list is built on the first call and lives until the program ends, so the returned reference
// and the views in it stay valid for whoever keeps them.
const std::vector<std::wstring_view>& commandNames() {
    static const std::vector<std::wstring_view> names{
        L"LOADTESTING",      L"LOADVIEWER",  L"LOADEXPLORER", L"LOADCONSOLE",     L"LOADDEBUGVIEW",  L"EWFCOMMIT",
        L"EXITZELK",         L"SHUTDOWN",    L"LOADDLTEST",   L"PROCESSEXPLORER", L"ENABLELUMNET",   L"DISABLELUMNET",
        L"SHOWPRESETS",      L"HIDEPRESETS", L"DUMPLOG",      L"MEDIADEMO",       L"STARTHIBERNATE", L"RESUMEHIBERNATE",
        L"PREPAREHIBERNATE", L"SHOWCURSOR",  L"STARTMIRROR",  L"STOPMIRROR",      L"DISABLEEWF"};
    return names;
}

void runCommand(std::size_t index, CommandContext& context) {
    Plugins& host = context.host;
    const auto command = static_cast<Command>(index);
    // at() throws std::out_of_range for an index past the last name, so a bad index runs nothing.
    trace("typed command " + plat::toUtf8(commandNames().at(index)));
    switch (command) {
        case LoadTesting: loadDiagnosticPlugin(context, context.testingLoaded, L"ZelkTestEnvironment"); break;
        case LoadViewer: loadDiagnosticPlugin(context, context.viewerLoaded, L"ZelkViewer"); break;
        // The three ending commands differ only in the code they pass on: 0 for a normal end, 2
        // for SHUTDOWN and 3 for LOADDLTEST.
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
        case MediaDemo: setStatusLong(host, "AudioPlayer", "PlayDemo", "Value", 1); break;
        case ShowCursor: setStatusLong(host, "Gui", "CursorVisible", "Value", 1); break;
        case StartHibernate:
        case ResumeHibernate:
        case PrepareHibernate: runHibernationCommand(command, context.hibernation); break;
        case StartMirror: setMirroring(host, true); break;
        case StopMirror: setMirroring(host, false); break;
        // The tool commands arrive here together; runToolCommand has its own switch, so a new tool
        // needs a case there and not in this one.
        default: runToolCommand(command, context); break;
    }
}

void runTypedCommand(const std::wstring& word, CommandContext& context) {
    const auto& names = commandNames();
    if (const auto found = std::find(names.begin(), names.end(), word); found != names.end()) {
        // The distance from the start of the list is the command's index: "LOADVIEWER" is found
        // one step in and runs as 1.
        runCommand(static_cast<std::size_t>(found - names.begin()), context);
        return;
    }
    // The words are checked before run() so that the trace line comes ahead of the action and is
    // written only for a word that a plug-in holds.
    const std::vector<std::wstring> words = context.host.commandTable().words();
    if (std::find(words.begin(), words.end(), word) != words.end()) {
        trace("typed command " + plat::toUtf8(word));
        context.host.commandTable().run(word);
    }
}

}  // namespace host
