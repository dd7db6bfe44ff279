// The core software step against the simulated DSP core: the core link, the
// version answer, the actions with their FTP work and their requests.
// Runs in a private network namespace, the core on 127.0.0.2.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "PackageTool.h"
#include "UpdateDescription.h"
#include "UpdateHandler.h"
#include "UpdateWindowThread.h"
#include "coreupdatesim/CoreUpdateSim.h"
#include "recording_sink.h"
#include "upgrader/CompressedFile.h"
#include "upgrader_fixture.h"
#include "zelktest/network_namespace.h"

namespace {

using namespace upgradertest;
using coreupdatesim::Behaviour;

// The simulator listens on this port, and the handler's environment or the package tool's settings
// must name the same one, or the upload does not reach it.
constexpr std::uint16_t kFtpPort = 2121;
// What the requests for a default CoreEntry carry: the type app, then the path /opt and the main
// file name dsp.bin joined with a slash.
const std::wstring kParameter = L"*type*app*path*/opt/dsp.bin";

// The defaults describe an update that succeeds: 6.5.0 differs from the 6.4.8 that the simulator
// reports, and the folder /opt exists below its root. A test changes just the fields it is about.
struct CoreEntry {
  std::string actions = "<Action>StopProgram</Action><Action>Copy</Action><Action>RunProgram</Action>";
  std::string path = "/opt";
  std::string main = "dsp.bin";
  std::string permissions = "755";
  std::string version = "6.5.0";
  std::string address = "127.0.0.2";
};

// The fields go into the XML unescaped. A test can therefore write numeric character references
// into them, and the XML parser turns these into real control characters such as a line break.
std::string coreXml(const CoreEntry& core) {
  return "<Update><TargetProducts>Ke5k,Di6,Ke3k</TargetProducts><IpAddress>" + core.address +
         "</IpAddress><CoreSoftware><Name>Core</Name><SourcePath>Core</SourcePath><MainFileName>" + core.main +
         "</MainFileName><Type>app</Type><Path>" + core.path + "</Path><Permissions>" + core.permissions +
         "</Permissions><Version>" + core.version + "</Version><Actions>" + core.actions +
         "</Actions></CoreSoftware></Update>";
}

// The start check and the closing of the link go through window_->call(), because the core's
// answers arrive on the window thread. Tests with several cases call TearDown() and SetUp()
// themselves, so both must work repeatedly, also when prepare() was never called in between.
class CoreStep : public UpgraderTest {
 protected:
  void SetUp() override {
    ZELK_REQUIRE_NETNS();
    UpgraderTest::SetUp();
    stdfs::create_directories(at("core/opt"));
    stdfs::create_directories(at("unpack"));
    coreupdatesim::Options options;
    options.address = "127.0.0.2";
    options.ftpPort = kFtpPort;
    // The simulator's file tree starts here: /opt/dsp.bin on the core is core/opt/dsp.bin in the
    // test folder.
    options.root = at("core").string();
    options.password = "secret";
    sim_ = std::make_unique<coreupdatesim::CoreUpdateSim>(options);
    ASSERT_TRUE(sim_->start());
  }
  void TearDown() override {
    // Both pointers are null when no prepare() came before. The link is closed on the window
    // thread, so the window has to be alive for this call. The handler then goes before the window
    // it was registered with, and the simulator stops last, when nothing talks to it any more.
    if (window_ && handler_) window_->call([&] { handler_->link().close(); });
    handler_.reset();
    window_.reset();
    if (sim_) sim_->stop();
    UpgraderTest::TearDown();
  }

  // The handler of a package with the core entry, its start check made.
  bool prepare(const CoreEntry& core, const std::wstring& model = L"Ke5k") {
    const std::wstring path = package("pkg/p.7z", {fileItem("UpdateDescription5.xml", coreXml(core)),
                                                   fileItem("Core/" + core.main, "DSP CODE", 0644)});
    UpgraderSettings settings;
    description_ = std::make_unique<UpdateDescription>(path, sevenZipArchive, wide("unpack"), 0, model, L"", false,
                                                       settings);
    window_ = std::make_unique<UpdateWindowThread>();
    sink_ = std::make_unique<RecordingSink>(window_->id());
    UpdateEnvironment environment;
    environment.pinger = &pinger_;
    environment.ftp.port = kFtpPort;
    environment.ftp.password = L"secret";
    // This bounds the case of a core that stays silent: the waiting request fails after three
    // seconds. It must stay below the five seconds that the wait at the end of this method allows.
    environment.coreAnswerTimeoutMs = 3000;
    // The handler's pauses return at once, so they add nothing to the test's running time.
    environment.pause = [](std::uint32_t) {};
    handler_ = std::make_unique<UpdateHandler>(*description_, nullptr, false, false, environment);
    window_->setHandler(handler_.get());
    handler_->setSink(sink_.get(), window_->id());
    // The start check sends the version request, number 1, which is why that number heads the
    // expected request lists even before update() is called.
    const bool offered = window_->call([&] { return handler_->startCheck(); });
    // The wait takes at most 50 times 100 ms and ends as soon as a version is known. If none
    // comes, it runs out without failing the test, and the version stays empty. A test of a bad
    // version answer relies on this.
    if (offered && updaterules_hasCore(model)) {
      // The version answer arrives on the window thread.
      for (int i = 0; i < 50 && description_->coreSoftware()->getCurrentVersion().empty(); ++i) {
        plat::waitForSingleObject(*sink_->refreshed, 100);
      }
    }
    return offered;
  }
  // Ke3k gets no version answer over the network, so waiting for one would only use up the five
  // seconds. The function steers that wait alone; the handler decides for itself whether there is
  // a link.
  static bool updaterules_hasCore(const std::wstring& model) { return model != L"Ke3k"; }

  std::vector<int> requestNumbers() const {
    std::vector<int> numbers;
    for (const auto& request : sim_->requests()) numbers.push_back(request.number);
    return numbers;
  }
  std::vector<std::string> ftp(const std::string& verb) const {
    std::vector<std::string> lines;
    for (const std::string& line : sim_->ftpCommands()) {
      // rfind() with position 0 can match just at the start of the line, so a verb that turns up
      // later, inside a path for instance, is not counted.
      if (line.rfind(verb, 0) == 0) lines.push_back(line);
    }
    return lines;
  }
  std::wstring coreVersion() const { return description_->coreSoftware()->getCurrentVersion(); }

  // The handler's environment keeps a pointer to this member, so it is declared first and
  // destroyed last. It also lets a test switch the echo off after prepare() and have update() see
  // the change.
  FakePinger pinger_;
  std::unique_ptr<coreupdatesim::CoreUpdateSim> sim_;
  std::unique_ptr<UpdateDescription> description_;
  std::unique_ptr<UpdateWindowThread> window_;
  std::unique_ptr<RecordingSink> sink_;
  std::unique_ptr<UpdateHandler> handler_;
};

TEST_F(CoreStep, StopCopyRunPutsTheFileOnceAndSendsThreeRequestsWithOneParameter) {
  ASSERT_TRUE(prepare({}));
  EXPECT_EQ(coreVersion(), L"6.4.8");
  ASSERT_TRUE(handler_->update()) << testing::PrintToString(sink_->texts());

  const auto requests = sim_->requests();
  // 1 is the version request of the start check; 4, 10 and 13 belong to StopProgram, Copy and
  // RunProgram, in the order in which the description lists the actions.
  ASSERT_EQ(requestNumbers(), (std::vector<int>{1, 4, 10, 13}));
  // The version request carries the same parameter as the three action requests, so the loop
  // covers all four.
  for (const auto& request : requests) {
    EXPECT_EQ(plat::widenBytes(request.text), kParameter);
  }
  EXPECT_EQ(ftp("STOR"), std::vector<std::string>{"STOR /opt/dsp.bin"});
  EXPECT_EQ(ftp("SITE"), std::vector<std::string>{"SITE CHMOD 755 /opt/dsp.bin"});
  EXPECT_EQ(read("core/opt/dsp.bin"), "DSP CODE");
  // The text 755 is read as octal digits, hence the octal literal.
  EXPECT_EQ(sim_->modes().at("/opt/dsp.bin"), 0755U);
  EXPECT_EQ(description_->coreSoftware()->getState(), PackageInformation::installed);
  EXPECT_EQ(description_->coreSoftware()->getDisplayedVersion(), L"6.5.0");
  EXPECT_EQ(sink_->last(), L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to continue.");
  // The FTP password never shows in what the core recorded.
  for (const std::string& line : sim_->ftpCommands()) EXPECT_EQ(line.find("secret"), std::string::npos);
}

TEST_F(CoreStep, TheCoresAnswerNumberDecides) {
  struct Case {
    std::string answer;  // to StopProgram (request 4)
    bool done;
  };
  // The number 11 counts as done, and so does 99, but 4, the request's own number sent back,
  // counts as a failure just as "fail" does.
  const Case cases[] = {{"done", true}, {"11", true}, {"99", true}, {"fail", false}, {"4", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // A fresh simulator for each case keeps a behaviour or a recorded request from leaking into
    // the next. The first pass takes down what the framework set up, and the framework takes down
    // the last one.
    TearDown();
    SetUp();
    Behaviour behaviour;
    ASSERT_TRUE(coreupdatesim::parseBehaviour(c.answer, behaviour));
    sim_->setBehaviour(4, behaviour);
    CoreEntry core;
    core.actions = "<Action>StopProgram</Action>";
    ASSERT_TRUE(prepare(core));
    EXPECT_EQ(handler_->update(), c.done);
    if (!c.done) {
      EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Failed to update core. Press RECALL to continue."});
      EXPECT_EQ(description_->coreSoftware()->getState(), PackageInformation::failed);
    }
  }
}

// Copy uploads the file first and sends its request 10 afterwards. The file has therefore been
// stored once when the core refuses, and RunProgram's request 13 is never sent.
TEST_F(CoreStep, FailureNumberStopsTheStepAfterItsAction) {
  sim_->setBehaviour(10, Behaviour{Behaviour::Kind::failure, 0});
  ASSERT_TRUE(prepare({}));
  EXPECT_FALSE(handler_->update());
  EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 4, 10}));
  EXPECT_EQ(ftp("STOR").size(), 1U);
  EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Failed to update core. Press RECALL to continue."});
}

// With 6.4.8 on both sides the step ends before its first action, yet it counts as a success and
// the entry as installed. The single request is the version question from prepare().
TEST_F(CoreStep, AnEqualVersionDoesNothing) {
  CoreEntry core;
  core.version = "6.4.8";
  ASSERT_TRUE(prepare(core));
  EXPECT_TRUE(handler_->update());
  EXPECT_EQ(requestNumbers(), std::vector<int>{1});
  EXPECT_TRUE(sim_->ftpCommands().empty());
  EXPECT_EQ(description_->coreSoftware()->getState(), PackageInformation::installed);
}

TEST_F(CoreStep, WithoutEchoNothingIsConnectedOrSent) {
  pinger_.echo = false;
  // The ping comes before the link, so the start check itself fails here and prepare() passes its
  // false on.
  EXPECT_FALSE(prepare({}));
  EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Failed to connect to core. Press RECALL to continue."});

  // An echo at the start, none at the step: no FTP traffic at all.
  TearDown();
  SetUp();
  pinger_.echo = true;
  ASSERT_TRUE(prepare({}));
  pinger_.echo = false;
  // The step pings again by itself. The error is now the one about updating, not the one about
  // connecting, and the one recorded request dates from the start check.
  EXPECT_FALSE(handler_->update());
  EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Failed to update core. Press RECALL to continue."});
  EXPECT_TRUE(sim_->ftpCommands().empty());
  EXPECT_EQ(requestNumbers(), std::vector<int>{1});
}

TEST_F(CoreStep, CoresOverUsbAndBadAddressesHaveNoLink) {
  // For Ke3k the start check and the update both succeed without a request, although the
  // description contains a core entry and a valid address.
  ASSERT_TRUE(prepare({}, L"Ke3k"));
  EXPECT_TRUE(handler_->update());
  EXPECT_TRUE(sim_->requests().empty());

  // The address is checked at the start check, before anything is connected: an empty text, a host
  // name, a line break with more text behind it and a part above 255 are all refused.
  for (const std::string address : {"", "core.local", "127.0.0.2\r\nUSER x", "127.0.0.256"}) {
    SCOPED_TRACE(address);
    TearDown();
    SetUp();
    CoreEntry core;
    core.address = address;
    EXPECT_FALSE(prepare(core));
    EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Invalid Update File"});
  }
}

TEST_F(CoreStep, TextsThatWouldChangeAnFtpCommandAreAnInvalidUpdateFile) {
  struct Case {
    std::string permissions, path, main;
  };
  // Permissions must be three or four octal digits: 75 is too short, 75555 too long, and 758 has a
  // digit that is not octal. A line break in the path would end the FTP command and start another,
  // DELE here. An empty path, one with two dots, a main name with a folder and one with a tab are
  // refused as well.
  const Case cases[] = {
      {"75", "/opt", "dsp.bin"},   {"75555", "/opt", "dsp.bin"},     {"758", "/opt", "dsp.bin"},
      {"755 /", "/opt", "dsp.bin"}, {"755", "/opt&#13;&#10;DELE /x", "dsp.bin"}, {"755", "/opt/../etc", "dsp.bin"},
      {"755", "/opt", "a/dsp.bin"}, {"755", "", "dsp.bin"},         {"755", "/opt", "dsp&#9;bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.permissions + "|" + c.path + "|" + c.main);
    TearDown();
    SetUp();
    CoreEntry core;
    core.permissions = c.permissions;
    core.path = c.path;
    core.main = c.main.find('/') == std::string::npos ? c.main : "dsp.bin";
    if (c.main.find('/') != std::string::npos) {
      // The file in the package keeps a plain name; the description names it with a folder.
      core.main = "dsp.bin";
    }
    // The start check does not look at these texts, so the version request still goes out. The
    // refusal comes later, from update().
    prepare(core);
    if (c.main.find('/') != std::string::npos) {
      // The slash is put into the parsed entry after the start check and before update(), which
      // reads the name from there.
      description_->coreSoftware()->mainFileName = plat::fromUtf8(c.main);
    }
    EXPECT_FALSE(handler_->update());
    EXPECT_EQ(sink_->errors().front(), L"Failed to update Core. Invalid update file. Press RECALL to continue.");
    // The refusal must come before the first FTP command and the first action request, so that a
    // bad text leaves the core untouched.
    EXPECT_TRUE(sim_->ftpCommands().empty());
    EXPECT_EQ(requestNumbers(), std::vector<int>{1});
  }
}

TEST_F(CoreStep, CreateDirectoryAndRemoveLookFirst) {
  CoreEntry core;
  core.actions = "<Action>CreateDirectory</Action>";
  ASSERT_TRUE(prepare(core));
  ASSERT_TRUE(handler_->update()) << testing::PrintToString(sink_->texts());
  // The folder that is made, looked for or removed is path and main file name together, here
  // /opt/dsp.bin, although that name looks like a file.
  EXPECT_TRUE(stdfs::is_directory(at("core/opt/dsp.bin")));
  EXPECT_EQ(ftp("MKD").size(), 1U);
  EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 22}));

  // Already there: not made again.
  TearDown();
  SetUp();
  // The folder must exist before update() lists /opt. A second MKD for the same name would be
  // answered with an error, so the step has to find the folder in the listing and leave it alone.
  stdfs::create_directories(at("core/opt/dsp.bin"));
  ASSERT_TRUE(prepare(core));
  ASSERT_TRUE(handler_->update());
  EXPECT_TRUE(ftp("MKD").empty());

  // Remove: a folder, a file, nothing.
  for (const std::string existing : {"folder", "file", "none"}) {
    SCOPED_TRACE(existing);
    TearDown();
    SetUp();
    // The listing has to tell a folder from a file, because FTP removes them with different
    // commands: RMD for the one and DELE for the other. With neither present, no command is sent.
    if (existing == "folder") stdfs::create_directories(at("core/opt/dsp.bin"));
    if (existing == "file") write("core/opt/dsp.bin", "old");
    core.actions = "<Action>Remove</Action>";
    ASSERT_TRUE(prepare(core));
    ASSERT_TRUE(handler_->update()) << testing::PrintToString(sink_->texts());
    EXPECT_FALSE(exists("core/opt/dsp.bin"));
    EXPECT_EQ(ftp("RMD").size(), existing == "folder" ? 1U : 0U);
    EXPECT_EQ(ftp("DELE").size(), existing == "file" ? 1U : 0U);
    // Request 25 follows in all three cases, also when there was nothing to remove.
    EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 25}));
  }

  // A core folder that cannot be listed.
  TearDown();
  SetUp();
  // This folder does not exist below the simulator's root, so the listing fails. The step ends
  // there, before CreateDirectory's request 22.
  core.path = "/missing";
  core.actions = "<Action>CreateDirectory</Action>";
  ASSERT_TRUE(prepare(core));
  EXPECT_FALSE(handler_->update());
  EXPECT_EQ(sink_->errors().front(), L"Creating core backup failed. Press RECALL to continue.");
  EXPECT_EQ(requestNumbers(), std::vector<int>{1});
}

TEST_F(CoreStep, BackupKeepsACopyOnTheCore) {
  write("core/opt/dsp.bin", "OLD CODE");
  CoreEntry core;
  // The order matters: with Copy first, the backup would hold the new file. The requests show the
  // same order, 16 for Backup and then 10 for Copy.
  core.actions = "<Action>Backup</Action><Action>Copy</Action>";
  ASSERT_TRUE(prepare(core));
  ASSERT_TRUE(handler_->update()) << testing::PrintToString(sink_->texts());
  EXPECT_EQ(read("core/opt/dsp.bin.backup"), "OLD CODE");
  EXPECT_EQ(read("core/opt/dsp.bin"), "DSP CODE");
  EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 16, 10}));
}

TEST_F(CoreStep, SilenceBadHeadersAndOversizedAnswersFailTheWaitingRequest) {
  // The silent core runs into the three-second limit set in prepare(). The other two answers are
  // refused by their header, one for its form and one for its length. In each case the actions
  // after StopProgram are not run.
  for (const char* behaviourText : {"silent", "bad-header", "oversized"}) {
    SCOPED_TRACE(behaviourText);
    TearDown();
    SetUp();
    Behaviour behaviour;
    ASSERT_TRUE(coreupdatesim::parseBehaviour(behaviourText, behaviour));
    sim_->setBehaviour(4, behaviour);
    ASSERT_TRUE(prepare({}));
    EXPECT_FALSE(handler_->update());
    EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 4}));
    EXPECT_EQ(sink_->errors(), std::vector<std::wstring>{L"Failed to update core. Press RECALL to continue."});
  }
  // A bad answer to the version request leaves the version unknown.
  TearDown();
  SetUp();
  // Request 1 gets the bad answer this time. The start check has already succeeded by then, so
  // prepare() still returns true, but the link is closed and the version stays empty.
  sim_->setBehaviour(1, Behaviour{Behaviour::Kind::badHeader, 0});
  ASSERT_TRUE(prepare({}));
  EXPECT_EQ(coreVersion(), L"");
  EXPECT_FALSE(handler_->link().isOpen());
}

TEST(IcmpPing, AnswersForLoopbackAndNotForAnAbsentHost) {
  ZELK_REQUIRE_NETNS();
  if (!icmpSocketsAllowed()) {
    // The private namespace's own setting: datagram echo for every group.
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
  }
  // The write above has no effect where the process may not change the setting, so the check is
  // repeated and the test skipped rather than failed.
  if (!icmpSocketsAllowed()) {
    GTEST_SKIP() << "ICMP datagram sockets are refused here";
  }
  const auto pinger = createIcmpPinger();
  EXPECT_TRUE(pinger->ping(L"127.0.0.2"));
  // No host in the private namespace has this address. The text after it is no address at all, and
  // has to give false as well, not an exception.
  EXPECT_FALSE(pinger->ping(L"10.77.0.99"));
  EXPECT_FALSE(pinger->ping(L"not an address"));
}

}  // namespace

namespace {

TEST_F(CoreStep, ThePackageToolRunsTheWholeUpdateAgainstTheCore) {
  if (!icmpSocketsAllowed()) {
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
  }
  if (!icmpSocketsAllowed()) {
    GTEST_SKIP() << "ICMP datagram sockets are refused here";
  }
  const EnvGuard temp("TMPDIR", at("tmp").string());
  stdfs::create_directories(at("tmp"));
  // The tool gets no model on its command line here; it takes Ke5k from this file on the simulated
  // drive C.
  write("c/Zelk.ini", "ProductName=Ke5k\n");
  const std::wstring path = package(
      "pkg/run.7z",
      {fileItem("UpdateDescription5.xml",
                "<Update><TargetProducts>Ke5k</TargetProducts><IpAddress>127.0.0.2</IpAddress>"
                "<DB><Name>Database</Name><SourcePath>DB</SourcePath><Version>2.0</Version>"
                "<TargetPath ProductName=\"Ke5k\">D:\\DB</TargetPath></DB>"
                "<CoreSoftware><Name>Core</Name><SourcePath>Core</SourcePath><MainFileName>dsp.bin</MainFileName>"
                "<Type>app</Type><Path>/opt</Path><Permissions>0750</Permissions><Version>6.5.0</Version>"
                "<Actions><Action>StopProgram</Action><Action>Copy</Action><Action>RunProgram</Action></Actions>"
                "</CoreSoftware></Update>"),
       fileItem("Core/dsp.bin", "DSP CODE"), fileItem("DB/db.xml", "rows")});
  UpgraderSettings settings;
  // Port and password must match the simulator that SetUp() started. The permissions above have
  // four digits, 0750, and come out as mode 0750 on the core.
  settings.coreFtpPort = kFtpPort;
  settings.coreFtpPassword = L"secret";
  std::ostringstream out, err;
  EXPECT_EQ(runPackageTool({"run", plat::toUtf8(path)}, settings, out, err), 0) << out.str() << err.str();
  EXPECT_NE(out.str().find("Core version: 6.4.8\n"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Updating Core\n"), std::string::npos);
  EXPECT_NE(out.str().find("Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to continue.\n"),
            std::string::npos);
  // The database is written to D:\DB, which is d/DB here, so one run covers a data step and the
  // core step.
  EXPECT_EQ(read("d/DB/db.xml"), "rows");
  EXPECT_EQ(read("core/opt/dsp.bin"), "DSP CODE");
  EXPECT_EQ(sim_->modes().at("/opt/dsp.bin"), 0750U);
  EXPECT_EQ(requestNumbers(), (std::vector<int>{1, 4, 10, 13}));
}

}  // namespace

namespace {

// The two programs as a user runs them: the simulated core on 127.0.0.2 with
// its default FTP port and password, the package tool with its defaults.
TEST(CorePrograms, ZelkPackageRunUpdatesTheSimulatedCore) {
  ZELK_REQUIRE_NETNS();
  if (!icmpSocketsAllowed()) {
    std::ofstream("/proc/sys/net/ipv4/ping_group_range") << "0 2147483647";
  }
  if (!icmpSocketsAllowed()) {
    GTEST_SKIP() << "ICMP datagram sockets are refused here";
  }
  const char* outDir = std::getenv("ZELK_OUT_DIR");
  // The variable must name the folder that holds both built programs; without it there is nothing
  // to run.
  ASSERT_NE(outDir, nullptr);
  const stdfs::path out(outDir);
  // mkdtemp() replaces the six X in place, so the string has to be writable, and its final value
  // is the folder's name.
  std::string pattern = (stdfs::temp_directory_path() / "zelk-core-programs-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const stdfs::path root(pattern);
  stdfs::create_directories(root / "core/opt");
  stdfs::create_directories(root / "content/Core");
  stdfs::create_directories(root / "c");
  stdfs::create_directories(root / "d");
  stdfs::create_directories(root / "tmp");
  std::ofstream(root / "content/Core/dsp.bin") << "DSP CODE";
  std::ofstream(root / "desc.xml") << coreXml(CoreEntry{});

  // The simulator's standard output goes into this pipe. The read below blocks until it reports
  // that it is ready, so the tool cannot start too early. If the program cannot be started, the
  // child exits, the pipe closes and the read returns 0 instead of hanging; for this the parent
  // must close its own writing end.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t sim = ::fork();
  if (sim == 0) {
    ::dup2(ready[1], 1);
    const std::string program = (out / "ZelkCoreUpdateSim").string();
    const std::string coreRoot = (root / "core").string();
    const std::string log = (root / "sim.log").string();
    ::execl(program.c_str(), program.c_str(), "--address", "127.0.0.2", "--root", coreRoot.c_str(), "--log",
            log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  // Five characters are read and the sixth byte stays zero, which ends the text for the
  // comparison.
  char word[6] = {};
  ASSERT_EQ(::read(ready[0], word, 5), 5);
  EXPECT_STREQ(word, "ready");

  // These assignments stand in front of the command in the shell line and hold for that command
  // alone. They send the drives C and D and the temporary files into the test's folder; the quotes
  // keep paths with blanks together.
  const std::string env = "ZELK_DRIVE_C='" + (root / "c").string() + "' ZELK_DRIVE_D='" + (root / "d").string() +
                          "' TMPDIR='" + (root / "tmp").string() + "' ZELK_TRACE=off ";
  const std::string tool = "'" + (out / "zelk-package").string() + "'";
  const std::string pkg = "'" + (root / "p.7z").string() + "'";
  EXPECT_EQ(std::system((env + tool + " make '" + (root / "desc.xml").string() + "' '" + (root / "content").string() +
                         "' " + pkg + " > /dev/null")
                            .c_str()),
            0);
  const std::string output = (root / "run.txt").string();
  EXPECT_EQ(std::system((env + tool + " run " + pkg + " --model Ke5k > '" + output + "' 2>&1").c_str()), 0);
  ::kill(sim, SIGTERM);
  // The simulator has ended when waitpid() returns, so its log is read after its last write.
  int status = 0;
  ::waitpid(sim, &status, 0);
  ::close(ready[0]);

  std::stringstream text, log;
  text << std::ifstream(output).rdbuf();
  log << std::ifstream(root / "sim.log").rdbuf();
  EXPECT_NE(text.str().find("Core version: 6.4.8"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Update succeeded."), std::string::npos) << text.str();
  std::stringstream installed;
  installed << std::ifstream(root / "core/opt/dsp.bin").rdbuf();
  EXPECT_EQ(installed.str(), "DSP CODE");
  EXPECT_NE(log.str().find("request 10 *type*app*path*/opt/dsp.bin\n"), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("ftp SITE CHMOD 755 /opt/dsp.bin\n"), std::string::npos) << log.str();
  stdfs::remove_all(root);
}

}  // namespace
