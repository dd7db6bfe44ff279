// The tables service over a folder of files, the operations' texts, the
// plug-in's search refusal and its self test on the shipped tables.

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <tuple>
#include <utility>

#include "Operation.h"
#include "TablesImpl.h"
#include "ZelkTablesImpl.h"
#include "tables_fixture.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"

namespace {

// One call of the poster, kept with its three arguments so that a test can compare them after the
// load.
struct Posted {
  std::int32_t type;
  std::wstring category, text;
};

// Gives each test an empty service and an empty list of posted messages. load reads factory_ when
// it is called, so a test can put another XML service there first.
class TablesServiceTest : public TablesFixture {
 protected:
  bool load() {
    return service_.load(*factory_, mainDirectory(), [this](std::int32_t type, const std::wstring& category,
                                                           const std::wstring& text) {
      posted_.push_back({type, category, text});
    });
  }
  TablesImpl service_;
  std::vector<Posted> posted_;
};

// Turns the expected exception into its text, so one comparison covers both the throw and the
// wording. A call that does not throw gives the fixed text at the end, which then fails the
// comparison; exceptions of other types pass through.
template <class F>
std::wstring messageOf(F&& call) {
  try {
    call();
  } catch (const zelk::Exception& error) {
    return error.getMessage();
  }
  return L"(nothing thrown)";
}

TEST_F(TablesServiceTest, LaterFileWinsAndStringTablesAreApart) {
  writeTablesFile("a.xml", "<Table Name='X'>" + entries("ValueLong", {"1"}) + "</Table>");
  // b.xml is read after a.xml, so X ends up with 2. Inside a string table the rule is the reverse:
  // the first Reverb entry stays, giving "Rev" and not "Hall".
  writeTablesFile("b.xml",
                  "<Table Name='X'>" + entries("ValueLong", {"2"}) + "</Table>"
                  "<StringTable Name='Abbreviation'><Entry><Key>Reverb</Key><Value>Rev</Value></Entry>"
                  "<Entry><Key>Reverb</Key><Value>Hall</Value></Entry></StringTable>");
  // An entry whose name does not match *.xml must not disturb the load, even when it is a
  // directory.
  std::filesystem::create_directories(folder_ / "system" / "tables" / "ignored.txt");
  ASSERT_TRUE(load());
  EXPECT_TRUE(posted_.empty());
  EXPECT_EQ(service_.getTable("X")->getValueAsLong(0), 2);
  EXPECT_EQ(service_.getStringTable("Abbreviation")->getValue("Reverb"), "Rev");
  EXPECT_EQ(service_.getStringTable("Abbreviation")->getName(), "Abbreviation");
  // X exists only as a value table and Abbreviation only as a string table, so asking for each as
  // the other kind must fail.
  EXPECT_EQ(messageOf([&] { service_.getStringTable("X"); }), L"Table 'X' not found");
  EXPECT_EQ(messageOf([&] { service_.getTable("Abbreviation"); }), L"Table 'Abbreviation' not found");
  EXPECT_EQ(messageOf([&] { service_.getStringTable("Abbreviation")->getValue("Delay"); }), L"Key 'Delay' not found");
  // Names are compared with their case, so "x" does not find X.
  EXPECT_EQ(messageOf([&] { service_.getTable("x"); }), L"Table 'x' not found");
  service_.clear();
  EXPECT_EQ(service_.tableCount() + service_.stringTableCount(), 0U);
}

TEST_F(TablesServiceTest, UnreadableFileStopsTheLoadWithAMessage) {
  writeTablesFile("a.xml", "<Table Name='First'/>");
  // This file breaks off inside a tag and cannot be parsed. Standing between a.xml and c.xml, it
  // shows that First is kept and that Later is never reached.
  std::ofstream(folder_ / "system" / "tables" / "b.xml") << "<Tables><Table";
  writeTablesFile("c.xml", "<Table Name='Later'/>");
  EXPECT_FALSE(load());
  ASSERT_EQ(posted_.size(), 1U);
  EXPECT_EQ(posted_[0].type, 16);
  EXPECT_EQ(posted_[0].category, L"Tables");
  EXPECT_NE(posted_[0].text.find(L"b.xml"), std::wstring::npos);
  // The message log drops line breaks: the parser's reason and the line must
  // stay apart on one line.
  EXPECT_NE(posted_[0].text.find(L"Tables line 1. Error in line 1 at position"), std::wstring::npos)
      << plat::toUtf8(posted_[0].text);
  EXPECT_EQ(posted_[0].text.find(L'\n'), std::wstring::npos);
  EXPECT_NO_THROW(service_.getTable("First"));
  EXPECT_THROW(service_.getTable("Later"), zelk::NotFoundException);
}

TEST_F(TablesServiceTest, ABadTableIsReportedWithItsFile) {
  writeTablesFile("a.xml", "<Table Name='First'/>");
  // From 0 to 1e9 in steps of 1 would be a billion and one entries, far above the limit of a
  // million, so the TableImpl constructor throws.
  writeTablesFile("b.xml", "<Table Name='Huge'><ValueType>Double</ValueType><From><Value>0</Value><ImageIndex>0</ImageIndex>"
                           "</From><To><Value>1e9</Value><ImageIndex>0</ImageIndex></To><Step>1</Step></Table>");
  // A file that cannot be opened makes load return false, but a table that cannot be built makes
  // it throw, after the message is posted.
  EXPECT_THROW(load(), zelk::Exception);
  ASSERT_EQ(posted_.size(), 1U);
  EXPECT_EQ(posted_[0].type, 16);
  EXPECT_EQ(posted_[0].text, L"Loading tables file " + mainDirectory() +
                                 L"\\system\\tables\\b.xml failed. Table 'Huge' generates more than 1000000 entries");
}

// An unreadable tables folder is not an empty one. Root reads any folder, so
// the load runs in a child as "nobody" when the tests run as root.
TEST_F(TablesServiceTest, AnUnreadableFolderIsPermissionDeniedWithItsPath) {
  writeTablesFile("a.xml", "<Table Name='First'/>");
  // The top folder is open to everyone, so the child is refused at "system" and not already here.
  std::filesystem::permissions(folder_, std::filesystem::perms::all);
  std::filesystem::permissions(folder_ / "system", std::filesystem::perms::none);
  // Dropping root cannot be undone in the same process once all three user ids are changed, so a
  // child does it and the test process keeps its rights.
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups and the group ids go first, because after setresuid the process no longer has the
    // right to change them. Exit code 100 means that the change of user itself failed.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                             ::setresuid(65534, 65534, 65534) != 0)) {
      ::_exit(100);
    }
    const bool loaded = load();
    // Expectations recorded in the child would never reach the parent, so the exit code carries
    // the result: 1 for a load that succeeded, 2 for a wrong number of messages, 3 for a wrong
    // text, 4 for a wrong type and 0 when all is as expected. _exit also keeps the child from
    // running the fixture's destructors.
    const std::wstring expected = L"Reading the folder " + mainDirectory() + L"\\system\\tables failed: Permission denied";
    ::_exit(loaded ? 1 : posted_.size() != 1 ? 2 : posted_[0].text != expected ? 3 : posted_[0].type != 16 ? 4 : 0);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Access is restored before the next assertion, which could end the test early and leave the
  // folder locked.
  std::filesystem::permissions(folder_ / "system", std::filesystem::perms::owner_all);
  // WEXITSTATUS has a meaning only for a child that exited by itself, not for one ended by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(TablesServiceTest, EachModelSeesItsOwnVariant) {
  writeTablesFile("a.xml",
                  "<Table Name='Buses' ProductName='Ke1,Ke1k'>" + entries("ValueLong", {"24"}) + "</Table>"
                  "<Table Name='Buses' ProductName='Zo4'>" + entries("ValueLong", {"32"}) + "</Table>");
  // The choice between the two variants is made by the XML service, not by TablesImpl, so the
  // factory for the model must be in place before the load.
  factory_ = xml::createXmlService(L"Zo4");
  ASSERT_TRUE(load());
  EXPECT_EQ(service_.getTable("Buses")->getValueAsLong(0), 32);
}

TEST_F(TablesServiceTest, ShippedFilesLoad) {
  TablesImpl shipped;
  // The empty braces stand for an empty poster, so a failure shows only in the result or as an
  // exception.
  ASSERT_TRUE(shipped.load(*factory_, plat::fromUtf8(zelktest::declared("ZELK_SOURCE_ROOT")), {}));
  EXPECT_EQ(shipped.getTable("Gain")->getMaxIndex(), 519);
  EXPECT_EQ(shipped.getTable("PanLR")->getValueAsLong(0), -50);
  EXPECT_EQ(shipped.getTable("PanLR")->getValueAsLong(50), 50);
  // The pan law falls from +3 dB to -200 dB; its lookups run in falling order.
  const tables::Table& pan = *shipped.getTable("panDb");
  EXPECT_EQ(pan.getMaxIndex(), 60);
  EXPECT_EQ(pan.getValueAsDouble(30), 0.0);
  EXPECT_EQ(pan.getValueAsDouble(45), -3.0103);
  // Entry 45 holds -3.0103, yet -3.0 must find it: getIndex does not need an exact match.
  EXPECT_EQ(pan.getIndex(-3.0), 45);
  // The value lies beyond the last entry, and the upper index stays at that entry, 60. At the
  // other end 2.95 is just under the first entry, so its lower index is 0.
  EXPECT_EQ(pan.getUpperIndex(-1000.0), 60);
  EXPECT_EQ(pan.getLowerIndex(2.95), 0);
  for (const char* name : {"Signaling Assignable GPI Parameters", "Signaling Assignable GPO Parameters"}) {
    const tables::Table& pins = *shipped.getTable(name);
    EXPECT_EQ(pins.getMaxIndex(), 79) << name;
    // The texts count from one while the index counts from zero, so entry 79 reads "80".
    EXPECT_EQ(pins.getStringValueAt(79), "80") << name;
  }
}

// The core's conversion tables: the index is the value the DSP receives, so
// each table has one entry per core value of its parameter type, and the
// mixer's values land on the steps an engineer expects.
TEST_F(TablesServiceTest, ShippedCoreTablesSpanTheirFieldsAndConvertAtTheirAnchors) {
  TablesImpl shipped;
  ASSERT_TRUE(shipped.load(*factory_, plat::fromUtf8(zelktest::declared("ZELK_SOURCE_ROOT")), {}));
  // The highest index is one less than the number of entries, so CoreGain with 1101 has 1102 of
  // them. A table that gains or loses an entry has to be changed here too.
  const std::pair<const char*, std::int32_t> maxima[] = {
      {"CoreGain", 1101}, {"GeneratorGain", 901}, {"Frequency", 120}, {"Selectivity", 4}, {"Sensitivity", 21},
      {"GateRange", 117}, {"DeesserRange", 36}, {"Q", 29}, {"GateAttack", 127}, {"GateHold", 127},
      {"GateRelease", 127}, {"CompAttack", 127}, {"CompRelease", 127}, {"LimiterAttack", 127},
      {"LimiterRelease", 127}, {"Threshold", 116}, {"CompressorRatio", 54}, {"EQGain", 72}, {"CompressorGain", 80},
      {"TrimGain", 360}, {"ExtTrimGain", 541}, {"EQHighBellShelfSwitch", 3}, {"GEQ Gain", 255}, {"DEQ Q", 26},
      {"DEQ Ratio", 58}, {"zAzo ResponseTime", 58}, {"zAzo Cal Weight", 48},
      {"DelayTempo60000_12bpm_5000", 5000}, {"DelayTempo60000_12bpm_2500", 2500},
      {"DelayTempo60000_12bpm_1000", 1000}};
  for (const auto& [name, maximum] : maxima) {
    EXPECT_EQ(shipped.getTable(name)->getMaxIndex(), maximum) << name;
  }
  // The CoreGain anchors lie on one line, index = 901 + 10 * value: -10 gives 801, 20 gives 1101
  // and -90 gives 1. TrimGain and EQGain have 0.0 at half their highest index, 180 of 360 and 36
  // of 72.
  const std::tuple<const char*, double, std::int32_t> anchors[] = {
      {"CoreGain", -10.0, 801}, {"CoreGain", 0.0, 901}, {"CoreGain", 20.0, 1101}, {"CoreGain", -90.0, 1},
      {"GeneratorGain", 0.0, 901}, {"Frequency", 1000.0, 68}, {"Frequency", 19952.6231, 120},
      {"Frequency", 20.0, 0}, {"Q", 1.0, 8}, {"TrimGain", 0.0, 180}, {"ExtTrimGain", -27.0, 1},
      {"EQGain", 0.0, 36}, {"GEQ Gain", 15.0, 248}, {"Threshold", 0.0, 96}, {"CompressorRatio", 4.0, 16},
      {"GateAttack", 0.01, 0}, {"CompRelease", 5000.0, 127}};
  for (const auto& [name, value, index] : anchors) {
    EXPECT_EQ(shipped.getTable(name)->getIndex(value), index) << name << " " << value;
  }
  // The engines' tables: bypass falls as On/Off rises; a delay's tempo is its time in ms.
  const tables::Table& bypass = *shipped.getTable("Effect Bypass");
  EXPECT_EQ(bypass.getIndex(std::int32_t{1}), 0);
  EXPECT_EQ(bypass.getIndex(std::int32_t{0}), 1);
  EXPECT_EQ(shipped.getTable("DelayTempo60000_12bpm_2500")->getIndex(std::int32_t{1234}), 1234);
  const tables::Table& studio = *shipped.getTable("Studio Delay");
  // The text of this entry is itself the name of a table, one of those in the list of maxima
  // above, so the two must be renamed together.
  EXPECT_EQ(studio.getStringValueAt(8), "DelayTempo60000_12bpm_5000");
  EXPECT_EQ(shipped.getTable("Effect Types")->getStringValueAt(0), "Graphic EQ +15/-15");
}

TEST(TablesSelfTest, EveryCasePassesOnTheShippedTables) {
  const auto factory = xml::createXmlService();
  zelktest::RecordingOutput output;
  runTablesSelfTest(output, factory.get(), plat::fromUtf8(zelktest::declared("ZELK_SOURCE_ROOT")));
  // One line per case: two for loading, 13 from testLookups and 12 from testUnitTables. A case
  // added to or taken from the self test changes this number.
  ASSERT_EQ(output.lines.size(), 27U);
  for (const auto& line : output.lines) {
    EXPECT_TRUE(line.ends_with(L": ok")) << plat::toUtf8(line);
  }
}

TEST_F(TablesFixture, SelfTestNamesTheMissingTableAndFailsOnWrongValues) {
  // Three of the four tables are missing, but the expected lines name only the first, Pan. No
  // lookup case follows, because the self test stops there.
  writeTablesFile("tables.xml", "<Table Name='Gain'>" + entries("ValueDouble", {"-90"}) + "</Table>");
  zelktest::RecordingOutput output;
  runTablesSelfTest(output, factory_.get(), mainDirectory());
  EXPECT_EQ(output.lines, (std::vector<std::wstring>{L"Load Tables XML file: ok",
                                                     L"Load Tables: Pan Table missing from Tables.xml."}));
  // Now all four tables exist but have no entries. The names still match, and the first lookup,
  // entry 38 of Gain, ends the run with an exception reported under its own title.
  writeTablesFile("tables.xml", "<Table Name='Gain'/><Table Name='PanLR'/><Table Name='UnitTestsDouble'/>"
                                "<Table Name='UnitTestsLong'/>");
  zelktest::RecordingOutput empty;
  runTablesSelfTest(empty, factory_.get(), mainDirectory());
  EXPECT_EQ(empty.lines.back(), L"getValueAsDouble: Tables test failed");
  // Without an XML service no case is ever opened, which is why nothing stands before the colon.
  zelktest::RecordingOutput none;
  runTablesSelfTest(none, nullptr, mainDirectory());
  EXPECT_EQ(none.lines, (std::vector<std::wstring>{L": Tables test failed"}));
}

struct FormatCase {
  const Operation& operation;
  double time;
  const char* text;
};

TEST(TableOperations, ComputeAndFormat) {
  const Operation& reverb = createOperation("RT60_MidRT");
  const Operation& delay = createOperation("Delay_Coefficient_To_Time");
  // TableImpl keeps its operation as a bare pointer and does not own it, so it matters that a name
  // gives the same object on each call.
  EXPECT_EQ(&reverb, &createOperation("RT60_MidRT"));
  // The reverb operation adds 0.5 to the product: 33.5247 * 10 + 0.5 = 335.747, and 2 * 3 + 0.5 =
  // 6.5. The delay operation is the product alone, 0.25 * 500 = 125.
  EXPECT_DOUBLE_EQ(reverb.compute(33.5247, 10), 335.747);
  EXPECT_DOUBLE_EQ(reverb.apply(2.0, 3.0), 6.5);
  EXPECT_EQ(delay.compute(0.25, 500), 125.0);
  // Texts keep three significant digits, so 335.747 reads 336 and 999.5 reads 1e+03. At exactly
  // 1000 the two operations differ: reverb still writes milliseconds, delay already writes
  // seconds. Only reverb puts a space before the unit.
  const FormatCase cases[] = {
      {reverb, 335.747, "336 ms"}, {reverb, 1500, "1.5 s"},  {reverb, 1000, "1e+03 ms"}, {reverb, 1234.5, "1.23 s"},
      {delay, 125, "125ms"},       {delay, 1000, "1s"},      {delay, 2000, "2s"},        {delay, 999.5, "1e+03ms"},
      {delay, 250, "250ms"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.operation.format(c.time), c.text) << c.time;
  }
  EXPECT_EQ(messageOf([] { createOperation("rt60_midrt"); }), L"Unknown operation in tables");
}

TEST_F(TablesFixture, OperationWorksOnTheEntryTheValueFallsOn) {
  const auto t = table("<Table Name='DelayCoefficient'><Operation>Delay_Coefficient_To_Time</Operation>"
                       "<Entry><ValueDouble>0.25</ValueDouble><StringValue>1/4</StringValue></Entry>"
                       "<Entry><ValueDouble>0.3333</ValueDouble><StringValue>1/3</StringValue></Entry></Table>");
  // 0.2 falls on the entry 0.25, and the operation uses the entry, not the value asked for: 0.25 *
  // 500 = 125.
  EXPECT_EQ(t->getOperationValueString(0.2, 500.0), "125ms");
  // 0.3 falls on 0.3333, and 0.3333 * 6000 = 1999.8 ms, which is 2 s at three digits.
  EXPECT_EQ(t->getOperationValueString(0.3, 6000.0), "2s");
  EXPECT_EQ(t->getStringValue(0.3), "1/3");
  // Without an operation the value's display text stands in.
  const auto plain = table("<Table Name='Plain'><Entry><ValueDouble>1</ValueDouble><StringValue>One</StringValue></Entry>"
                           "<Entry><ValueDouble>2</ValueDouble><StringValue>Two</StringValue></Entry></Table>");
  // 1.5 is equally far from both entries, and the later one is expected.
  EXPECT_EQ(plain->getOperationValueString(1.5, 10.0), "Two");
}

TEST(TablesPlugin, SearchFindsNothingAndRefusesMore) {
  // The destructor is private, so the plug-in lives on the heap and ends with release. Empty
  // providers are enough here because neither start nor the self test is called.
  ZelkTablesImpl* plugin = new ZelkTablesImpl({}, {});
  ConstSearchImpl only("Tables");
  // The cast selects the const overload of search; the second search below goes through the other
  // one.
  EXPECT_NO_THROW(static_cast<const ZelkTablesImpl*>(plugin)->search(only));
  EXPECT_TRUE(only.getResults().empty());
  SearchImpl deeper("Tables\\Gain");
  try {
    plugin->search(deeper);
    ADD_FAILURE() << "a second element";
  } catch (const zelk::InvalidSearchString& error) {
    // The error carries the part of the path that was refused, not the whole search text.
    EXPECT_EQ(error.element, "Gain");
  }
  EXPECT_EQ(plugin->name(), L"Tables");
  EXPECT_EQ(plugin->dependencies().dependencies.size(), 2U);
  plugin->release();
}

}  // namespace
