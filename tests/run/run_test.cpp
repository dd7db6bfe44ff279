// The program as a user meets it, on the build's program folder: scripts/run
// and StartZelk with good and bad command lines (the exit code and the first
// lines), every program of the folder asked for --help, the README's run
// examples run as written, the commands the README gives the simulated bays,
// and a headless start of every model, which may print only the lines listed
// here and ends with the line that says how to stop it.
//
// scripts/run is given the built folder (ZELK_RUN_OUT), so it installs and
// builds nothing, and a runtime folder of the test's own (XDG_RUNTIME_DIR),
// where every folder it makes must be gone when it ends. Each case runs in a
// private network namespace (CORE_PORTS): the TCP models' core driver takes
// the core's fixed ports there.

#include <gtest/gtest.h>

#include <elf.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "zelktest/program_process.h"
#include "zelktest/scratch_folder.h"

namespace {

using namespace std::chrono_literals;
namespace stdfs = std::filesystem;
using zelktest::ChildInput;
using zelktest::ChildProcess;
using zelktest::fileText;
using Lines = std::vector<std::string>;

// A start under the sanitizers on a loaded machine: generous.
constexpr auto kStartLimit = 240s;

stdfs::path outFolder() { return std::getenv("ZELK_OUT_DIR"); }
stdfs::path sourceFolder() { return std::getenv("ZELK_SOURCE_DIR"); }
bool inPrivateNamespace() {
  const char* netns = std::getenv("ZELK_NETNS");
  return netns != nullptr && std::string(netns) == "1";
}

Lines linesOf(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// The first line that begins with the prefix; empty when none does.
std::string firstLineWith(const std::string& text, const std::string& prefix) {
  for (const std::string& line : linesOf(text))
    if (line.starts_with(prefix)) return line;
  return {};
}

// A program of the system run in the test's scratch folder: its data, drives,
// key store and runtime folder there, its input a pipe, its output in a file.
class ProgramRun {
 public:
  ProgramRun(const zelktest::ScratchFolder& scratch, std::vector<std::string> arguments,
             const std::string& name = "run")
      : runtime_(scratch.path() / (name + "-runtime")), output_(scratch.path() / (name + ".out")) {
    stdfs::create_directories(runtime_);
    std::vector<std::string> environment = zelktest::programEnvironment(scratch.path());
    environment.push_back("ZELK_RUN_OUT=" + outFolder().string());
    environment.push_back("XDG_RUNTIME_DIR=" + runtime_.string());
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    process_ = std::make_unique<ChildProcess>(std::move(arguments), environment, output_, ChildInput::pipe);
  }

  ChildProcess& process() { return *process_; }
  std::string output() const { return fileText(output_); }
  // Waits until the output holds the text from the position on (or the
  // program has ended).
  bool waitFor(const std::string& text, std::size_t from = 0) {
    const auto holds = [&] { return output().find(text, from) != std::string::npos; };
    return zelktest::eventually([&] { return holds() || !process_->running(); }, kStartLimit) && holds();
  }
  // The folders the run left in its runtime folder.
  std::vector<std::string> leftOver() const {
    std::vector<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(runtime_))
      names.push_back(entry.path().filename().string());
    return names;
  }

 private:
  stdfs::path runtime_;
  stdfs::path output_;
  std::unique_ptr<ChildProcess> process_;
};

std::vector<std::string> withScript(std::vector<std::string> words) {
  words.insert(words.begin(), (sourceFolder() / "scripts" / "run").string());
  return words;
}

class RunTest : public testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure() && run_) std::cout << "The run's output:\n" << run_->output() << std::endl;
  }
  ProgramRun& start(std::vector<std::string> arguments) {
    run_ = std::make_unique<ProgramRun>(scratch_, std::move(arguments));
    return *run_;
  }

  zelktest::ScratchFolder scratch_{"run-test"};
  std::unique_ptr<ProgramRun> run_;
};

// ---------------------------------------------------------------------------
// The command lines: each one ends by itself (a wrong one at once, a right
// one with /selftest once StartZelk has named its model), and its first line
// of the kind says what it made of the words.

struct WordsCase {
  std::string name;
  std::vector<std::string> words;
  int code;
  std::string line;    // a line the output must hold
  bool usage = false;  // and the usage
  bool core = false;   // the case starts a simulated TCP core
};

void PrintTo(const WordsCase& c, std::ostream* out) { *out << c.name; }

std::string selfTestLine(const std::string& product) {
  return "StartZelk: " + product + ", /selftest: nothing is loaded";
}
std::string refusal(const std::string& word) {
  return "run: \"" + word + "\" is not an option, a model word, a level l0..l3 or a start mode";
}

std::vector<WordsCase> runCases() {
  std::vector<WordsCase> cases = {
      {"Help", {"--help"}, 0, "usage: scripts/run [OPTION]... [WORD]...", true},
      {"ShortHelp", {"di6", "-h"}, 0, "usage: scripts/run [OPTION]... [WORD]...", true},
      {"UnknownWord", {"xyz"}, 64, refusal("xyz"), true},
      {"LevelL9", {"l9"}, 64, refusal("l9"), true},
      {"UnknownOption", {"di6", "--with-cores"}, 64, refusal("--with-cores"), true},
      {"FollowWithoutLive", {"--follow", "Mixer"}, 64, "run: --follow goes with --live", true},
      {"PrintWordsWithoutCore", {"--print-words", "di6"}, 64, "run: --print-words goes with --with-core", true},
      {"MetersWithoutLevels",
       {"--with-core", "--meters"},
       64,
       "run: --meters wants levels in dB, such as -20 or -40,-10",
       true},
      {"RacksWithoutCore", {"--with-iorack", "di6"}, 64, "run: --with-iorack goes with --with-core", true},
      {"StartZelksWordWithLive",
       {"--live", "di6", "l2"},
       64,
       "run: \"l2\" is StartZelk's and does not go with --live",
       true},
      {"TwoModelsWithLive", {"--live", "di6", "ke7k"}, 64, "run: --live di6 and ke7k name two models", true},
      {"NoModel", {"/selftest"}, 0, selfTestLine("Di6") + " (no model word named)"},
      {"UpperCase", {"KE5K", "/SELFTEST"}, 0, selfTestLine("Ke5k")},
      {"Switch", {"-selftest", "ta6r", "l3"}, 0, selfTestLine("Ta6r")},
      {"SurfaceTakesTheConsolesModel", {"--with-surface", "/selftest", "ze4v"}, 0, "run: surface bays of ze4v;"},
      {"TheSurfacesModelIsTheConsoles", {"--with-surface", "ke3k", "/selftest"}, 0, selfTestLine("Ke3k")},
      {"SurfaceAfterTheWords", {"/selftest", "zo4", "--with-surface"}, 0, "run: surface bays of zo4;"},
      {"UsbCore", {"--with-core", "ke1", "/selftest"}, 0, selfTestLine("Ke1")},
      {"UsbCoreRacksAndSurface",
       {"ke1k", "--with-iorack", "--with-surface", "/selftest", "--with-core"},
       0,
       "run: I/O racks of ke1k on /dev/pts/"},
      {"TcpCore", {"--with-core", "/selftest", "di6"}, 0, selfTestLine("Di6"), false, true},
      {"TcpCoreOptionsLast",
       {"di6", "/selftest", "--with-core", "--with-surface"},
       0,
       "run: surface bays of di6;",
       false,
       true},
      {"TcpCoreWithEverything",
       {"--with-surface", "--with-core", "--with-iorack", "--print-words", "--meters", "-20", "/selftest", "ke7k"},
       0,
       selfTestLine("Ke7k"),
       false,
       true},
  };
  for (const char* level : {"l0", "l1", "l2", "l3"})
    cases.push_back({level, {level, "/selftest"}, 0, selfTestLine("Di6") + " (no model word named)"});
  const std::vector<std::pair<std::string, std::string>> models = {
      {"ke1", "Ke1"}, {"ke1k", "Ke1k"}, {"ta2", "Ta2"},   {"ru2r", "Ru2r"}, {"de2d", "De2d"}, {"ke3k", "Ke3k"},
      {"zo4", "Zo4"}, {"ze4v", "Ze4v"}, {"ke5k", "Ke5k"}, {"di6", "Di6"},   {"ta6r", "Ta6r"}, {"ke7k", "Ke7k"}};
  for (const auto& [word, product] : models)
    cases.push_back({"Model_" + word, {word, "/selftest"}, 0, selfTestLine(product)});
  return cases;
}

class RunWords : public RunTest, public testing::WithParamInterface<WordsCase> {};

TEST_P(RunWords, EndWithTheirCodeAndSayWhatTheyMade) {
  const WordsCase& c = GetParam();
  if (c.core && !inPrivateNamespace()) GTEST_SKIP() << "the simulated TCP core needs a private network namespace";
  ProgramRun& run = start(withScript(c.words));
  ASSERT_TRUE(run.process().started());
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), c.code);
  const std::string output = run.output();
  EXPECT_NE(output.find(c.line + (c.line.ends_with(";") || c.line.ends_with("/") ? "" : "\n")), std::string::npos)
      << c.line;
  EXPECT_EQ(output.find("usage: scripts/run") != std::string::npos, c.usage);
  EXPECT_EQ(run.leftOver(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, RunWords, testing::ValuesIn(runCases()),
                         [](const testing::TestParamInfo<WordsCase>& info) { return info.param.name; });

// StartZelk's own words on the shipped folder: a model word names the model
// (no Zelk.ini names one there), any other word is named as ignored.
struct StartZelkCase {
  const char* name;
  std::vector<std::string> words;
  std::string first;  // the first line
};

void PrintTo(const StartZelkCase& c, std::ostream* out) { *out << c.name; }

class StartZelkWords : public RunTest, public testing::WithParamInterface<StartZelkCase> {};

TEST_P(StartZelkWords, NameTheModelAndTheIgnoredWords) {
  const StartZelkCase& c = GetParam();
  std::vector<std::string> arguments{(outFolder() / "StartZelk").string()};
  arguments.insert(arguments.end(), c.words.begin(), c.words.end());
  ProgramRun& run = start(arguments);
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << run.output();
  EXPECT_EQ(linesOf(run.output()).front(), c.first);
}

const std::string kIgnoredTail = ": not a model word, a level l0..l3 or a switch (StartZelk --help lists them)";

INSTANTIATE_TEST_SUITE_P(
    Table, StartZelkWords,
    testing::Values(StartZelkCase{"AModel", {"ke7k", "/selftest"}, selfTestLine("Ke7k")},
                    StartZelkCase{"TheLastModel", {"ke7k", "-selftest", "Ta2"}, selfTestLine("Ta2")},
                    StartZelkCase{"AnUnknownWord",
                                  {"/selftest", "xyz"},
                                  selfTestLine("Di6") + " (no model word named); ignored \"xyz\"" + kIgnoredTail},
                    StartZelkCase{"ALevelL9",
                                  {"l9", "ze4v", "/selftest"},
                                  selfTestLine("Ze4v") + "; ignored \"l9\"" + kIgnoredTail},
                    StartZelkCase{"RunsOptions",
                                  {"--with-core", "di6", "/selftest", "--live"},
                                  selfTestLine("Di6") + "; ignored \"--with-core\", \"--live\"" + kIgnoredTail},
                    StartZelkCase{"Help", {"xyz", "--help"}, "usage: StartZelk [WORD]..."}),
    [](const testing::TestParamInfo<StartZelkCase>& info) { return std::string(info.param.name); });

// A plain run starts Di6 as the offline editor; its last line of the start
// says so and how to stop it, and EXITZELK piped into its input stops it.
TEST_F(RunTest, APlainRunStartsTheOfflineEditorAndEXITZELKInItsInputEndsIt) {
  ProgramRun& run = start(withScript({}));
  ASSERT_TRUE(run.waitFor(" runs as "));
  EXPECT_EQ(firstLineWith(run.output(), "StartZelk: "), "StartZelk: starting Di6 (no model word named)");
  EXPECT_EQ(firstLineWith(run.output(), "StartZelk: Di6 runs as "),
            "StartZelk: Di6 runs as the offline editor, its data in " +
                (scratch_.path() / "data" / "Tallowmere Ke" / "Di6").string() +
                "/; stop it with EXITZELK typed here or in one of its windows, or Ctrl-C");
  ASSERT_TRUE(run.process().type("EXITZELK\n"));
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << run.output();
  EXPECT_EQ(run.output().find("termination requested"), std::string::npos);
}

// The plug-ins started, by their start lines.
std::set<std::string> startedPlugins(const std::string& output) {
  const std::regex started(R"((\w+) : ok \(\d+ ms\))");
  std::set<std::string> names;
  for (const std::string& line : linesOf(output)) {
    std::smatch match;
    if (std::regex_match(line, match, started)) names.insert(match[1]);
  }
  return names;
}

// The plug-ins window (headless here) starts every plug-in a plain start
// starts.
TEST_F(RunTest, ThePluginsWindowStartsWhatAPlainStartStarts) {
  std::map<std::string, std::set<std::string>> started;
  for (const std::string mode : {"plain", "pluginswindow"}) {
    SCOPED_TRACE(mode);
    std::vector<std::string> arguments{(outFolder() / "StartZelk").string(), "di6"};
    if (mode != "plain") arguments.push_back("/" + mode);
    ProgramRun run(scratch_, arguments, mode);
    ASSERT_TRUE(run.waitFor(" runs as ")) << run.output();
    ASSERT_TRUE(run.process().type("EXITZELK\n"));
    EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << run.output();
    started[mode] = startedPlugins(run.output());
    EXPECT_EQ(run.output().find(" threw from its start"), std::string::npos) << run.output();
  }
  EXPECT_GE(started["plain"].size(), 50u);
  EXPECT_EQ(started["pluginswindow"], started["plain"]);
}

// A termination signal to the script ends the console as a signal to it
// would, then the script's peers, and takes away the folders it made.
TEST_F(RunTest, ASignalToTheScriptEndsTheConsoleItsPeersAndTheirFolders) {
  if (!inPrivateNamespace()) GTEST_SKIP() << "the simulated TCP core needs a private network namespace";
  ProgramRun& run = start(withScript({"--with-surface", "--with-core", "ta2"}));
  ASSERT_TRUE(run.waitFor(" runs as "));
  const pid_t surface = zelktest::childRunning(run.process().pid(), "ZelkSurfaceSim");
  const pid_t core = zelktest::childRunning(run.process().pid(), "ZelkCoreSim");
  EXPECT_NE(surface, 0);
  EXPECT_NE(core, 0);
  const std::vector<std::string> made = run.leftOver();
  EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const std::string& name) { return name.starts_with("zelk-"); }),
            1);
  EXPECT_EQ(run.process().end(SIGTERM, kStartLimit), 0);
  EXPECT_NE(run.output().find("StartZelk: termination requested"), std::string::npos);
  for (const pid_t peer : {surface, core})
    EXPECT_FALSE(peer != 0 && stdfs::exists("/proc/" + std::to_string(peer))) << "a peer still runs";
  EXPECT_EQ(run.leftOver(), std::vector<std::string>{});
}

// Ctrl-C (SIGINT to the script; its console, started in its background,
// ignores SIGINT) ends the live probe too, and the surface with it.
TEST_F(RunTest, AnInterruptToTheScriptEndsTheLiveProbeAndItsSurface) {
  ProgramRun& run = start(withScript({"--live", "--with-surface", "ke1"}));
  ASSERT_TRUE(run.waitFor("\nready\n"));
  const pid_t surface = zelktest::childRunning(run.process().pid(), "ZelkSurfaceSim");
  EXPECT_NE(surface, 0);
  EXPECT_TRUE(run.process().end(SIGINT, kStartLimit).has_value()) << "the run did not end";
  EXPECT_FALSE(surface != 0 && stdfs::exists("/proc/" + std::to_string(surface))) << "the surface still runs";
  EXPECT_EQ(run.leftOver(), std::vector<std::string>{});
}

// ---------------------------------------------------------------------------
// Every program of the program folder answers --help with its usage.

bool isProgram(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  Elf64_Ehdr header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  return in &&
         std::string(reinterpret_cast<const char*>(header.e_ident), 4) ==
             "\x7f"
             "ELF" &&
         (header.e_type == ET_EXEC || (header.e_type == ET_DYN && file.extension() != ".so"));
}

// A run the test gives up on goes with what it started: a script's
// background program does not outlive the test (a timed-out run of
// scripts/run left its simulated core and the console running).
TEST(ChildProcessGroup, AChildStillRunningGoesWithWhatItStarted) {
  const zelktest::ScratchFolder scratch{"child-group"};
  const stdfs::path pidFile = scratch.path() / "pid";
  const auto state = [](const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string skip, name, letter;
    stat >> skip >> name >> letter;
    return letter;  // empty once it is gone, "Z" while nobody has reaped it
  };
  std::string pid;
  const auto gone = [&] { return state(pid).empty() || state(pid) == "Z"; };
  {
    zelktest::ChildProcess script({"/bin/sh", "-c", "sleep 300 & echo $! > " + pidFile.string() + "; wait"}, {},
                                  scratch.path() / "output", zelktest::ChildInput::pipe);
    ASSERT_TRUE(zelktest::eventually([&] { return !zelktest::fileText(pidFile).empty(); }, 30s));
    pid = zelktest::fileText(pidFile);
    pid.erase(pid.find_last_not_of('\n') + 1);
    ASSERT_FALSE(gone()) << "the script's sleep " << pid << " did not start";  // "R" while it execs, then "S"
  }
  EXPECT_TRUE(zelktest::eventually(gone, 30s)) << "the script's sleep " << pid << " still runs";
}

TEST_F(RunTest, EveryProgramOfTheFolderAnswersHelpWithItsUsage) {
  std::vector<std::string> programs;
  for (const auto& entry : stdfs::directory_iterator(outFolder()))
    if (entry.is_regular_file() && isProgram(entry.path())) programs.push_back(entry.path().filename().string());
  EXPECT_GE(programs.size(), 15u);
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    ProgramRun run(scratch_, {(outFolder() / program).string(), "--help"}, program);
    EXPECT_EQ(run.process().waitForEnd(60s), 0) << run.output();
    EXPECT_TRUE(run.output().starts_with("usage: " + program + " ")) << run.output();
  }
}

// ---------------------------------------------------------------------------
// The README's run examples, as written: each starts, is asked to end the way
// a user ends it, and ends with 0.

// Every command of the README that begins with scripts/run: the lines of its
// code blocks (up to their comments) and its inline code, which may wrap.
// A command with a placeholder in it (an upper-case word such as PATH, or
// "[", "...") shows a form rather than an example and is left out.
std::vector<std::string> readmeRunExamples() {
  const std::string text = fileText(sourceFolder() / "README.md");
  std::vector<std::string> examples;
  for (const std::string& line : linesOf(text)) {
    if (!line.starts_with("    scripts/run")) continue;
    const std::string command = line.substr(4, line.find(" #") - 4);
    examples.push_back(command.substr(0, command.find_last_not_of(' ') + 1));
  }
  const std::regex inlineCode("`(scripts/run[^`]*)`");
  for (std::sregex_iterator it(text.begin(), text.end(), inlineCode), end; it != end; ++it)
    examples.push_back(std::regex_replace((*it)[1].str(), std::regex("\\s+"), " "));
  const std::regex placeholder(R"((^| )[A-Z]+( |$)|\[|\.\.\.)");
  std::set<std::string> seen;
  std::vector<std::string> runnable;
  for (const std::string& example : examples)
    if (!std::regex_search(example, placeholder) && seen.insert(example).second) runnable.push_back(example);
  return runnable;
}

class ReadmeRunExample : public RunTest, public testing::WithParamInterface<std::string> {};

TEST_P(ReadmeRunExample, RunsAsWrittenAndEndsWhenAsked) {
  const std::string& example = GetParam();
  if (example.find("--with-core") != std::string::npos && !inPrivateNamespace())
    GTEST_SKIP() << "the simulated TCP core needs a private network namespace";
  ProgramRun& run = start({"/bin/sh", "-c", "cd \"$0\" && exec " + example, sourceFolder().string()});
  if (example.find("--help") != std::string::npos) {
    EXPECT_EQ(run.process().waitForEnd(60s), 0);
    EXPECT_TRUE(run.output().starts_with("usage: scripts/run ")) << run.output();
    return;
  }
  const bool live = example.find("--live") != std::string::npos;
  ASSERT_TRUE(run.waitFor(live ? "\nready\n" : " runs as ")) << example;
  ASSERT_TRUE(run.process().type(live ? "quit\n" : "EXITZELK\n"));
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << example;
  EXPECT_EQ(run.leftOver(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeRunExample, testing::ValuesIn(readmeRunExamples()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = "Example" + std::to_string(info.index) + "_";
                           for (const char ch : info.param.substr(std::min<std::size_t>(12, info.param.size()), 40))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

// scripts/run --usb DIR: the live probe on a fake machine with DIR as its
// stick. Once the library screen is open the stick is the collection "USB1"
// with its "Libraries" folder made, and "Show External Storage" reads "true";
// the unplug command the script names takes both back.
TEST_F(RunTest, AStickGivenWithUsbIsALibraryCollectionUntilTheNamedUnplug) {
  const stdfs::path stick = scratch_.path() / "the stick";
  const std::string status = "Status\\Categories\\Clipboard Library\\Parameters\\";
  const std::string shown = status + "Show External Storage\\Attributes\\Value";
  ProgramRun& run = start(withScript({"--usb", stick.string(), "--live", "di6", "--follow", shown}));
  ASSERT_TRUE(run.waitFor("\nready\n"));
  const std::string said = "run: " + stick.string() + " is a USB stick; unplug it with: ";
  const std::string line = firstLineWith(run.output(), said);
  ASSERT_FALSE(line.empty()) << run.output();
  const std::string unplug = line.substr(said.size());
  ASSERT_TRUE(run.process().type("set " + status + "ClipboardLibraryState\\Attributes\\ClipboardLibraryOpen 1\n"));
  ASSERT_TRUE(run.waitFor(shown + " = true\n"));
  EXPECT_TRUE(stdfs::is_directory(stick / "Libraries"));
  const std::string usb1 = "    USB1  Name=\"USB1\", Directory=\"" + (stick / "Libraries").string() + "\"";
  std::size_t mark = run.output().size();
  ASSERT_TRUE(run.process().type("tree ClipboardLibraryManagement\n"));
  ASSERT_TRUE(run.waitFor("\ncounts: ", mark));
  EXPECT_NE(run.output().find(usb1, mark), std::string::npos);

  mark = run.output().size();
  ProgramRun unplugging(scratch_, {"/bin/bash", "-c", unplug}, "unplug");
  EXPECT_EQ(unplugging.process().waitForEnd(60s), 0) << unplugging.output();
  ASSERT_TRUE(run.waitFor(shown + " = false\n", mark));
  mark = run.output().size();
  ASSERT_TRUE(run.process().type("tree ClipboardLibraryManagement\n"));
  ASSERT_TRUE(run.waitFor("\ncounts: ", mark));
  EXPECT_EQ(run.output().find("    USB1 ", mark), std::string::npos);
  EXPECT_NE(run.output().find("    Local ", mark), std::string::npos);
  ASSERT_TRUE(run.process().type("quit\n"));
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << run.output();
  EXPECT_EQ(run.leftOver(), std::vector<std::string>{});
}

// The commands the README gives the simulated bays name elements that exist
// and values in their ranges: ZelkSurfaceSim takes every one without a word.
TEST_F(RunTest, TheReadmesSurfaceCommandsActOnTheBays) {
  std::ifstream in(sourceFolder() / "README.md");
  const std::regex command("`((press|release|taps|fader|turn|status|unplug|plug|names) [0-9][^`]*)`");
  std::string commands;
  for (std::string line; std::getline(in, line);)
    for (std::sregex_iterator it(line.begin(), line.end(), command), end; it != end; ++it)
      commands += (*it)[1].str() + "\n";
  ASSERT_FALSE(commands.empty()) << "the README names no surface command";
  run_ = std::make_unique<ProgramRun>(
      scratch_, std::vector<std::string>{(outFolder() / "ZelkSurfaceSim").string(), "--model", "di6", "--socket",
                                         (scratch_.path() / "surface").string()});
  ASSERT_TRUE(run_->process().type(commands + "quit\n"));
  EXPECT_EQ(run_->process().waitForEnd(60s), 0);
  for (const std::string& line : linesOf(run_->output())) {
    EXPECT_TRUE(line.starts_with("ZelkSurfaceSim: ") || line.starts_with("bay ") || line.starts_with("  "))
        << line << "\nfor\n"
        << commands;
  }
}

// ---------------------------------------------------------------------------
// A headless start of every model prints, besides each plug-in's start, only
// these lines, each at most once (the start of the trace the message log
// gives its messages, "dd/mm/yy - hh:mm:ss - ", left off), and ends with the
// line that says how to stop it. A line that comes again and again
// (a retry, a count that does not change) shows as a second line and fails.

const std::vector<std::regex>& allowedStartLines() {
  static const std::vector<std::regex> allowed = [] {
    std::vector<std::regex> patterns;
    for (
        const char* pattern : {
            // The host.
            R"(StartZelk: starting \w+( \(no model word named\))?)",
            R"(Total start-up time: [0-9.]+ secs)",
            R"(StartZelk: \w+ runs as the offline editor, its data in /.*/Tallowmere Ke(000)?/\w+/; stop it with EXITZELK typed here or in one of its windows, or Ctrl-C)",
            // What a plug-in says of its start, once.
            R"(-- Desk(Read|Write|ServiceIn) Thread id: \d+)",
            R"(Changing mode [\w /]+ from  to [\w /]+ took \d+ msecs\.)",
            R"(Network: No predefined network adapter found !)",
            R"(Start Core Services\.)",
            R"(Active core connection services : \d+)",
            R"(Service : UdpSystemStatusService Connection refused, error code 10061 \(said once while it lasts\))",
            R"(GuiControls: \d+ control types from \d+ files, \d+ path resolutions)",
            R"(HashLookup: \d+ trees, \d+ items, \d+ attributes indexed; refused: \d+ by the 64-bit, \d+ by the 32-bit lookup; \d+ ms)",
            R"(Gui: \*\*\* DISPLAY ORDER \*\*\*)",
            R"(Gui: Bay = -?\d+    SerialNo = \w*     headless-0     POS = 0,0 )",
            R"(Gui: Bay not found for Display SerialNumber: \w+ , is a free display!)",
            R"(Gui: Control bay assigned to free display: \w+)",
            R"(Q47: \d+ core ids, \d+ targets, \d+ gains)",
            // A first start makes the configuration, which is recalled once.
            R"(STATICAUTOMATION: snapshots doesn't exist /.*[\\/]Shows\\Config\.snp)",
            R"(Snapshots: Recalling Config Snapshot)",
            // The demo audio player of the Ke1k, De2d and Ke3k plays on a console only.
            R"(AudioPlayer : starting failed \(\d+ ms\))",
            R"(AudioPlayer - SYSINFO - The audio player plays on a console only, not on a PC)",
            // What is inactive until another plug-in or content exists.
            R"(ChannelGrouping: no plug-in "CopyPaste": channels are linked without copying settings)",
            R"(ChannelGrouping: graphical-UI bay "Bay \d+" has no screen "ChannelLink": no channel link page there)",
            R"(ChannelScope: \d+ entr(y has|ies have) no switch in the isolation tree and switch nothing there: .*)",
            R"(StripLogic: the VCA spill has no pages on the model '\w+'; F presses change nothing)",
            R"(STATICAUTOMATION: no cue list control, \w+ skipped)",
            R"(ComServer - SYSWARNING - ZelkComServerInterface not registered!)",
        })
      patterns.emplace_back(pattern);
    return patterns;
  }();
  return allowed;
}

// What the start printed that no pattern allows, and the lines that came more
// than once (blank lines and the display order's rules of dashes aside).
Lines unexpectedStartLines(const std::string& output) {
  const std::regex pluginLine(R"(\w+ : (starting\.\.\.|ok \(\d+ ms\)))");
  const std::regex messageStamp(R"(^\d\d/\d\d/\d\d - \d\d:\d\d:\d\d - )");
  const std::regex dashes(R"(Gui: -+)");
  Lines unexpected;
  std::map<std::string, int> seen;
  for (const std::string& raw : linesOf(output)) {
    const std::string line = std::regex_replace(raw, messageStamp, "");
    if (line.empty() || std::regex_match(line, pluginLine) || std::regex_match(line, dashes)) continue;
    if (++seen[line] == 2) unexpected.push_back("again: " + line);
    bool allowed = false;
    for (const std::regex& pattern : allowedStartLines())
      allowed = allowed || std::regex_match(line, pattern);
    if (!allowed) unexpected.push_back(line);
  }
  return unexpected;
}

class QuietStart : public RunTest, public testing::WithParamInterface<std::string> {};

TEST_P(QuietStart, PrintsOnlyWhatAUserActsOnAndEndsWithHowToStop) {
  std::vector<std::string> arguments{(outFolder() / "StartZelk").string(), GetParam()};
  ProgramRun& run = start(arguments);
  ASSERT_TRUE(run.waitFor(" runs as ")) << run.output();
  // Long enough for what repeats (the offline editor's core is asked every
  // four seconds, the displays are counted every two) to show a second time.
  std::this_thread::sleep_for(10s);
  const std::string output = run.output();
  ASSERT_TRUE(run.process().type("EXITZELK\n"));
  EXPECT_EQ(run.process().waitForEnd(kStartLimit), 0) << run.output();
  EXPECT_EQ(unexpectedStartLines(output), Lines{});
  // The start's last line: the one that says how to stop it.
  const std::size_t total = output.find("\nTotal start-up time: ");
  ASSERT_NE(total, std::string::npos);
  const Lines after = linesOf(output.substr(total + 1));
  std::string next;
  for (std::size_t i = 1; i < after.size() && next.empty(); ++i)
    next = after[i];
  EXPECT_TRUE(next.starts_with("StartZelk: ") && next.find(" runs as ") != std::string::npos) << next;
}

INSTANTIATE_TEST_SUITE_P(Models, QuietStart,
                         testing::Values("ke1", "ke1k", "ta2", "ru2r", "de2d", "ke3k", "zo4", "ze4v", "ke5k", "di6",
                                         "ta6r", "ke7k"));

}  // namespace
