// The test kit on the real Xml and Status modules: the program folder of
// zelk_plugin_test under the host door, the test host's start order, the
// status table, the doubles and the reset hooks.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "events/EventSinks.h"
#include "graphicalui/GraphicalUI.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/host_log.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

using zelkhost::PluginState;

// A row gives category, parameter, attribute, type and values, so the last one is read back below
// as Status\Categories\System Information\Parameters\Fans\Attributes\Names. Its values hold & and
// < on purpose: markup characters have to survive the writing and the reading unchanged.
const std::vector<zelktest::StatusRow> kStatusRows = {
    {"Gui", "Dimmer", "Value", "Long", {"7"}},
    {"Gui", "Dimmer", "Range", "LongArray", {"0", "10"}},
    {"System Information", "Fans", "Names", "StringList", {"left & right", "<rear>"}},
};

TEST(ProgramFolder, HoldsTheDeclaredModulesAndAreasAndTheHostDoorStartsThem) {
  zelktest::ProgramFolder program;
  EXPECT_EQ(zelktest::testPluginNames(), (std::vector<std::wstring>{L"Xml", L"Status"}));
  for (const wchar_t* name : {L"Xml", L"Status"}) {
    EXPECT_TRUE(std::filesystem::exists(program.path() / "bin_release" /
                                        zelktest::testPluginModule(name).filename()));
  }
  EXPECT_TRUE(std::filesystem::exists(program.system("xml")));
  // An area declared as a folder of the test's own (here: this test's folder).
  EXPECT_TRUE(std::filesystem::exists(program.system("own") / "test_kit_test.cpp"));
  // Events is a plug-in name, but not one declared for this test program, so asking for its module
  // throws instead of giving a path that does not exist.
  EXPECT_THROW(zelktest::testPluginModule(L"Events"), std::invalid_argument);
  // The table has to be in place before the host is made, because the constructor already starts
  // the plug-ins and Status reads its table then.
  zelktest::writeStatusTable(program.path(), kStatusRows);

  std::vector<std::wstring> log;
  // The host's log function holds a reference to the vector above. The vector is declared first
  // and so outlives the host, whatever the host still logs while it is destroyed.
  zelkhost::InProcessHost host(program.mainDirectory(), L"Ke1", program.appDataFolder(),
                               [&log](const std::wstring& entry) { log.push_back(entry); });
  EXPECT_EQ(host.loadedPlugins(), (std::vector<std::wstring>{L"Xml", L"Status"}));
  EXPECT_EQ(std::count(log.begin(), log.end(), L"Status : starting..."), 1);
  EXPECT_EQ(host.stateOf(L"Status"), PluginState::loaded);
  // An unknown name is answered with notLoaded, not with an exception, so this state alone does
  // not tell a misspelt name from a plug-in that was left out.
  EXPECT_EQ(host.stateOf(L"Nothing"), PluginState::notLoaded);
  const zelk::Attribute* names =
      host.getAttribute("Status\\Categories\\System Information\\Parameters\\Fans\\Attributes\\Names");
  ASSERT_NE(names, nullptr);
  const zelk::StringList& list = names->getValueAsStringList();
  EXPECT_EQ(std::vector<std::wstring>(list.begin(), list.end()),
            (std::vector<std::wstring>{L"left & right", L"<rear>"}));
  const zelkhost::SelfTestRun run = host.testAll();
  EXPECT_EQ(run.counts.at(L"Status").failed, 0) << plat::toUtf8(run.text);
  EXPECT_GT(run.counts.at(L"Xml").succeeded, 0);
  // The total must be exactly the sum of the two plug-ins: a self-test counted twice or under a
  // third name would show here.
  EXPECT_EQ(run.succeeded, run.counts.at(L"Xml").succeeded + run.counts.at(L"Status").succeeded);
  EXPECT_EQ(run.failed, 0);

  // The log's length before the stop marks where the search begins, so that only entries written
  // by stop() are counted.
  const std::size_t started = log.size();
  host.stop();
  EXPECT_EQ(std::count(log.begin() + static_cast<std::ptrdiff_t>(started), log.end(), L"Xml : stopping..."), 1);
}

// The built program under a test's folder: what a test installs, writes or
// removes there stays out of the build.
TEST(ProgramFolder, ALinkedBuiltProgramKeepsTheBuildOutOfReach) {
  namespace stdfs = std::filesystem;
  zelktest::ProgramFolder program;
  program.linkBuiltProgram();
  const stdfs::path built = zelktest::builtProgramFolder();
  const stdfs::path module = zelktest::testPluginModule(L"Xml").filename();
  ASSERT_TRUE(stdfs::exists(program.path() / "bin_release" / module));
  // These three must be real folders. Were one of them a link into the build, a file written below
  // it would land in the build itself.
  for (const char* folder : {"bin_release", "system", "controls"})
    EXPECT_FALSE(stdfs::is_symlink(program.path() / folder)) << folder;
  EXPECT_TRUE(stdfs::exists(program.system("xml")));
  // The lib folder is not among the three the test owns, so a write there is refused before
  // anything reaches the build, as the next check confirms.
  EXPECT_THROW(program.write("lib/probe.txt", "x"), std::invalid_argument);
  EXPECT_FALSE(stdfs::exists(built / "lib" / "probe.txt"));
  program.installTestControlsLibrary();
  program.write("system/xml/probe.txt", "x");
  // The removals come after the install and the write, so that both kinds of change have been
  // tried on the test's folder before the build is inspected.
  stdfs::remove_all(program.path() / "bin_release");
  stdfs::remove_all(program.path() / "system");
  stdfs::remove_all(program.path() / "controls");
  // The build must show neither loss nor gain: its module and xml area are still there, and
  // neither the probe file nor a linked controls library has appeared.
  EXPECT_TRUE(stdfs::exists(built / "bin_release" / module));
  EXPECT_TRUE(stdfs::exists(zelktest::builtSystemArea("xml")));
  EXPECT_FALSE(stdfs::exists(zelktest::builtSystemArea("xml") / "probe.txt"));
  EXPECT_FALSE(stdfs::is_symlink(built / "controls" / "bin_release" / "ZelkControlsLibrary.so"));
}

// The host's log in tests: kept while the test runs, printed at its end only
// when it failed; with verbose every entry at once.
TEST(HostLogKeeper, PrintsTheKeptEntriesOnlyForAFailedTestUnlessVerbose) {
  struct Case {
    bool verbose;
    bool failed;
    const char* duringTest;
    const char* atItsEnd;
  };
  // Not verbose, a passed test prints nothing and a failed one prints the heading and both entries
  // at its end. Verbose, the entries are out already, so even a failure adds nothing more.
  const Case cases[] = {
      {false, false, "", ""},
      {false, true, "", "The host's log during the failed test:\nXml : starting...\nXml : ok\n"},
      {true, false, "Xml : starting...\nXml : ok\n", ""},
      {true, true, "Xml : starting...\nXml : ok\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "verbose " << c.verbose << " failed " << c.failed);
    std::ostringstream out;
    zelktest::HostLogKeeper keeper(out, c.verbose);
    keeper.add(L"Xml : starting...");
    keeper.add(L"Xml : ok");
    EXPECT_EQ(out.str(), c.duringTest);
    keeper.testEnded(c.failed);
    // Cutting off what was printed during the test leaves just the part that testEnded added.
    EXPECT_EQ(out.str().substr(std::string(c.duringTest).size()), c.atItsEnd);
    // What was kept belongs to that test alone.
    keeper.testEnded(true);
    // A second end, this time reported as failed, must add nothing. In the first case this proves
    // that a passed test's entries are dropped and do not turn up under the next failure.
    EXPECT_EQ(out.str().substr(std::string(c.duringTest).size()), c.atItsEnd);
  }
}

// A tool names the modules it needs: only those are loaded, in its order.
TEST(ProgramFolder, TheHostDoorLoadsOnlyTheModulesItIsGiven) {
  zelktest::ProgramFolder program;
  zelktest::writeStatusTable(program.path(), kStatusRows);
  // The last argument is a list of module file names here, not a log function. The table for
  // Status is in place, so Status is missing because of the list and not for want of its data.
  zelkhost::InProcessHost host(program.mainDirectory(), L"Ke1", program.appDataFolder(), {L"ZelkXml.so"});
  EXPECT_EQ(host.loadedPlugins(), (std::vector<std::wstring>{L"Xml"}));
  EXPECT_EQ(host.stateOf(L"Status"), PluginState::notLoaded);
}

TEST(ProgramFolder, ABrokenTableFailsTheStartAsTheHostReportsIt) {
  zelktest::ProgramFolder program;
  // The type is "Number" where the good rows have names such as "Long", and that one row is enough
  // to make the start of Status fail.
  zelktest::writeStatusTable(program.path(), {{"Gui", "A", "Value", "Number", {"1"}}});
  // The failure is expected, so its error output is caught and dropped to keep it out of the test
  // run's output.
  testing::internal::CaptureStderr();
  zelkhost::InProcessHost host(program.mainDirectory(), L"Ta2", program.appDataFolder(), zelktest::testHostLog());
  testing::internal::GetCapturedStderr();
  // A failed plug-in does not undo the others: the host is still made and Xml stays loaded. The
  // state failed also differs from notLoaded, which means the start was not tried.
  EXPECT_EQ(host.stateOf(L"Xml"), PluginState::loaded);
  EXPECT_EQ(host.stateOf(L"Status"), PluginState::failed);
}

// Gives each test below a fresh host and program folder. Members are destroyed in reverse order,
// the folder before the host, so TearDown has the host release everything while the folder still
// exists.
class TestHostTest : public testing::Test {
 protected:
  void TearDown() override { host.releaseAll(); }
  zelktest::TestHost host;
  zelktest::ProgramFolder program;
};

// Status needs Xml: whatever order the test names them in, Xml starts first;
// without Xml, Status is not started.
TEST_F(TestHostTest, StartsInTheHostsOrderAndLeavesOutAPlugInWhoseDependencyIsMissing) {
  host.mainDirectory = program.mainDirectory();
  zelk::Plugin* status = zelktest::moduleAt(zelktest::testPluginModule(L"Status").c_str()).plugin();
  // Status alone is left out without an exception: the list of started plug-ins is empty and the
  // host does not know it by name either.
  EXPECT_TRUE(host.startInHostOrder({status}).empty());
  EXPECT_EQ(host.getPlugin(L"Status"), nullptr);

  // The earlier refusal leaves nothing behind that stands in the way: with Xml present, Status
  // starts, and after it.
  EXPECT_EQ(host.startTestPlugins(), (std::vector<std::wstring>{L"Xml", L"Status"}));
  EXPECT_NE(status::findStatus(host), nullptr);
}

// A bay of a type has the screens the table gives that type, its strips and
// their attributes; paths below "GraphicalUI" reach screens, strips, areas and
// placed controls; a placed control copies its conditional control.
TEST_F(TestHostTest, TheScreensDoubleBuildsEachBayTypeFromTheScreenTable) {
  zelktest::GraphicalUIDouble screens;
  // The two types differ in both screens and strips, 8 against 20, so a double that built every
  // bay alike would fail one of the checks below.
  screens.addBay("Dazedazo");
  screens.addBay("RovudivadoKe1");
  host.add(screens);
  EXPECT_NE(screens.bay(0).screens().lookup("DefaultDazedazo"), nullptr);
  EXPECT_EQ(screens.bay(0).screens().lookup("Monitoring"), nullptr);
  EXPECT_NE(screens.bay(1).screens().lookup("Monitoring"), nullptr);
  EXPECT_EQ(screens.bay(0).strips().getCount(), 8u);
  EXPECT_EQ(screens.bay(1).strips().getCount(), 20u);
  EXPECT_EQ(screens.bay(1).getAttributes().find("Window Handles").getValueAsLongArray(), zelk::LongArray{});
  zelk::Attribute* selected =
      host.getAttribute("GraphicalUI\\Bays\\Bay 2\\Strips\\Strip 20\\Attributes\\Strip Selected");
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(host.getAttribute("GraphicalUI\\Bays\\Bay 1\\Strips\\Strip 9\\Attributes\\Strip Selected"), nullptr);
  EXPECT_NE(host.getAttribute("GraphicalUI\\Bays\\Bay 1\\Screens\\Keyboard\\Attributes\\Keyboard Update Mode"),
            nullptr);
  EXPECT_EQ(host.getAttribute("GraphicalUI\\Bays\\Bay 1\\Areas\\Touch\\Attributes\\Visible Screens"), nullptr);
  // The area does not exist until the test creates it. From then on the path and areaAttribute
  // must lead to the same object, which is why the addresses are compared and not the values.
  screens.bay(0).areas().create("Touch").getAttributes().add("Visible Screens", zelk::StringArray{});
  EXPECT_EQ(host.getAttribute("GraphicalUI\\Bays\\Bay 1\\Areas\\Touch\\Attributes\\Visible Screens"),
            &screens.areaAttribute(0, "Touch", "Visible Screens"));

  graphicalui::Screen& screen = screens.bay(0).screens().find("DefaultDazedazo");
  // The cast to the double's own type is what gives the test add(), with which it builds the group
  // by hand.
  auto& group = static_cast<zelktest::screens::ConditionalControlGroups&>(screen.conditionalControlGroups()).add("1");
  graphicalui::Control& conditional = *group.controls().create("Bus Type");
  conditional.getAttributes().add("ConditionValues", zelk::StringArray{L"Bus"});
  // The condition is put on the original before the copy is made, because the copy has to bring
  // the value "Bus" along with the name and buttons.
  screen.controls().createCopy(conditional.getName(), conditional.buttons(), conditional.getAttributes());
  ASSERT_TRUE(screen.controls().contains("Bus Type"));
  EXPECT_EQ(screen.controls().get("Bus Type").getAttributes().find("ConditionValues").getValueAsStringArray(),
            (zelk::StringArray{L"Bus"}));
  EXPECT_NE(host.getAttribute(
                "GraphicalUI\\Bays\\Bay 1\\Screens\\DefaultDazedazo\\Controls\\Bus Type\\Attributes\\ConditionValues"),
            nullptr);
  EXPECT_NE(host.getAttribute("GraphicalUI\\Bays\\Bay 1\\Screens\\DefaultDazedazo\\Conditional Controls\\1\\"
                              "Attributes\\ConditionAttributes"),
            nullptr);
}

// The screens' double is found under the plug-in's name, one bay per
// virtual-desk bay, each with the pages' screens and their starting values.
TEST_F(TestHostTest, TheScreensDoubleIsFoundAndHoldsThePagesScreens) {
  zelktest::GraphicalUIDouble screens(2);
  host.add(screens);
  graphicalui::GraphicalUI* found = graphicalui::findGraphicalUI(host);
  ASSERT_EQ(found, &screens.graphicalUI());
  // The bay is added after the lookup, so the count of three shows that the pointer found earlier
  // sees later changes.
  screens.addBay();
  ASSERT_EQ(found->bays().getCount(), 3u);
  EXPECT_EQ(found->bays().getAt(2).getName(), "Bay 3");
  for (std::size_t bay = 0; bay < 3; ++bay) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < found->bays().getAt(bay).screens().getCount(); ++i)
      names.push_back(found->bays().getAt(bay).screens().getAt(i).getName());
    // Keeps the first six names, whose order is fixed. With fewer screens it pads with empty
    // names, so the comparison fails cleanly; the full number is checked against the table
    // afterwards.
    names.resize(6);
    EXPECT_EQ(names, (std::vector<std::string>{"Keyboard", "Patch", "Tielines", "Insert", "ConfirmPatchOverride",
                                               "ConfirmInsertOverride"}));
    EXPECT_EQ(found->bays().getAt(bay).screens().getCount(), zelktest::gui::screenTable().screens.size());
  }
  EXPECT_EQ(screens.screenAttribute(1, "Patch", "Active LR Patch").getValueAsLong(), -1);
  EXPECT_EQ(screens.screenAttribute(1, "Patch", "Patch Names").getType(), zelk::kTypeStringArray);
  EXPECT_EQ(screens.screenAttribute(1, "Patch", "Used Patches").getType(), zelk::kTypeLongArray);
  EXPECT_EQ(screens.screenAttribute(1, "Tielines", "IsolateAll Active").getValueAsLong(), 0);
  EXPECT_EQ(screens.screenAttribute(1, "Insert", "Links").getType(), zelk::kTypeLongArray);
  EXPECT_EQ(screens.screenAttribute(1, "ConfirmInsertOverride", "Confirmation Message").getValueAsString(), L"");
  EXPECT_EQ(screens.screenAttribute(0, "Keyboard", "Keyboard Update Mode").getValueAsString(), L"Automatic");
  // A name that the screen lacks, here "Tie Lines" in place of "Tielines", throws. The host's
  // getAttribute gives null for a missing path instead, so the two need different handling.
  EXPECT_THROW(screens.screenAttribute(0, "Patch", "Tie Lines"), zelk::NotFoundException);
  // Strip assignment: the bay's strips with their page labels and colours
  // (a bay without type has as many strips as the largest bay type).
  const graphicalui::Strips& strips = found->bays().getAt(2).strips();
  ASSERT_EQ(strips.getCount(), 20u);
  EXPECT_EQ(strips.getAt(15).getName(), "Strip 16");
  const zelk::Attributes& strip = strips.getAt(0).getAttributes();
  EXPECT_EQ(strip.find("User Strip Assignment Button Labels").getValueAsStringArray(), zelk::StringArray(5, L"NONE"));
  EXPECT_EQ(strip.find("User Encoder2 Assignment Button Colour Schemes").getValueAsLongArray(), zelk::LongArray(2, -1));
  EXPECT_EQ(found->bays().getAt(0).getAttributes().find("Selected Strip Assignment Source Tab").getValueAsLong(), 0);
  EXPECT_EQ(screens.screenAttribute(0, "StripAssignmentSourceSelection", "Colour Schemes").getType(),
            zelk::kTypeLongArray);
}

TEST_F(TestHostTest, ManualEventsFireTimersOnlyWhenTheTestAdvancesTime) {
  zelktest::ManualEvents events;
  host.add(events);
  ASSERT_EQ(events::findEvents(host), &events.events());
  events::Events& root = events.events();
  // The slower timer is created first, so that the order in the journal cannot be mistaken for the
  // order of creation.
  root.timerEvents().create("250ms", 250);
  root.timerEvents().create("100ms", 100);
  struct Counter : events::EventSink {
    void onEvent(events::EventSink*) override { ++calls; }
    int calls = 0;
  } counter;
  root.timerEvents().find("100ms").addEventSink(&counter);
  EXPECT_TRUE(events.journal.empty());
  // One millisecond short of the first expiry: nothing may fire yet.
  events.advance(99);
  EXPECT_EQ(counter.calls, 0);
  events.advance(451);  // to 550 ms
  EXPECT_EQ(counter.calls, 5);
  // From 0 to 550 ms the timers fire at 100, 200, 250, 300, 400 and 500, where both are due and
  // the 100 ms one comes first although it was created second. The 250 ms timer has no sink but is
  // still entered.
  EXPECT_EQ(events.journal, (std::vector<std::string>{"timer 100ms", "timer 100ms", "timer 250ms", "timer 100ms",
                                                      "timer 100ms", "timer 100ms", "timer 250ms"}));
  // A tick for a timer that was not created reports false and does not throw.
  EXPECT_FALSE(events.tick("1s"));
  EXPECT_THROW(root.directoryChangeEvents(), std::logic_error);

  // A one-shot timer expires once, on the same clock, and goes unless kept.
  struct Timeouts : events::OneTimeTimerEventSink {
    void onTimeout(events::OneTimeTimerEvent*) override { ++calls; }
    int calls = 0;
  } timeouts;
  // The flag says whether the timer stays after it expires. The one made with false is gone then,
  // so its pointer must not be used after that.
  events::OneTimeTimerEvent* once = root.oneTimeTimerEvents().create(&timeouts, false);
  events::OneTimeTimerEvent* kept = root.oneTimeTimerEvents().create(&timeouts, true);
  // The clock stands at 550 ms, so the two are due at 850 and 1550. Advancing by 299 reaches 849,
  // and one more millisecond fires the first.
  once->start(300);
  kept->start(1000);
  events.advance(299);
  EXPECT_EQ(timeouts.calls, 0);
  events.advance(1);
  EXPECT_EQ(timeouts.calls, 1);
  EXPECT_EQ(root.oneTimeTimerEvents().size(), 1u);  // the kept one stays
  // The clock goes from 850 to 2850 and passes 1550 once. The kept timer stays in the list, but
  // without a new start it does not fire again.
  events.advance(2000);
  EXPECT_EQ(timeouts.calls, 2);
  EXPECT_EQ(root.oneTimeTimerEvents().size(), 1u);
  events.advance(2000);
  EXPECT_EQ(timeouts.calls, 2);  // expired once, not again
}

TEST_F(TestHostTest, TheRecordingMessageLogKeepsPostsWithTheirThreadAndTellsMatchingReceivers) {
  zelktest::RecordingMessageLog log;
  host.add(log);
  messagelog::MessageLog* found = messagelog::findMessageLog(host);
  ASSERT_NE(found, nullptr);
  struct Receiver : messagelog::LogmessageSink {
    void onLogmessage(const events::LogmessageData& message) override { texts.push_back(message.text); }
    std::vector<std::wstring> texts;
  } errors;
  // The filter takes errors of any category. The returned object holds the subscription, so it has
  // to be kept for as long as messages are wanted.
  auto subscription = found->subscribe(&errors, {messagelog::kAllCategories, messagelog::kError});
  std::thread worker([found] { found->postMessage(messagelog::kError, L"Core", L"Link lost"); });
  // The id is taken before the join, because a joined thread has no id of its own any more. The
  // join then makes sure that this post is the first in the log.
  const std::thread::id workerId = worker.get_id();
  worker.join();
  found->postMessage(messagelog::kInfo, L"Core", L"Link up");
  ASSERT_EQ(log.messages().size(), 2u);
  EXPECT_EQ(log.messages()[0].thread, workerId);
  // The log gives category and text together, while the receiver gets the bare text. The info
  // message is in the log too but did not pass the receiver's filter.
  EXPECT_EQ(log.texts(messagelog::kError), (std::vector<std::wstring>{L"Core: Link lost"}));
  EXPECT_EQ(errors.texts, (std::vector<std::wstring>{L"Link lost"}));
  subscription.reset();
  found->postMessage(messagelog::kError, L"Core", L"again");
  // After the reset the second error no longer arrives, so the count stays at one.
  EXPECT_EQ(errors.texts.size(), 1u);
}

TEST(ResetHooks, PutTheEnvironmentBackAsItWasBeforeTheTest) {
  // The value is copied because a pointer from getenv may become invalid once the variable
  // changes. The test needs the variable to be set beforehand.
  const std::string out = std::getenv("ZELK_OUT_DIR");
  zelktest::setEnvironmentForTest("ZELK_TEST_KIT_PROBE", "1");
  // Removing and then setting the same variable makes two changes to it. The reset must bring back
  // the value from before the first, not the unset state in between.
  zelktest::setEnvironmentForTest("ZELK_OUT_DIR", nullptr);
  zelktest::setEnvironmentForTest("ZELK_OUT_DIR", "elsewhere");
  EXPECT_STREQ(std::getenv("ZELK_TEST_KIT_PROBE"), "1");
  EXPECT_STREQ(std::getenv("ZELK_OUT_DIR"), "elsewhere");
  zelktest::runResetHooksNow();
  // The probe did not exist before the test, so it has to be removed again and not merely left
  // empty.
  EXPECT_EQ(std::getenv("ZELK_TEST_KIT_PROBE"), nullptr);
  EXPECT_EQ(std::getenv("ZELK_OUT_DIR"), out);
}

}  // namespace
