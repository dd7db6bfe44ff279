// The attribute tables over a lookup of the console's own tree: what they
// list, find and tell their sinks, two attributes of one key, the holes
// removal leaves; and the long table connected through a host, with the
// missed-hash map of a file of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/AutomationAttributeTableImpl.h"
#include "automation_fixture.h"
#include "hashlookup/HashLookupService.h"
#include "platform/text.h"
#include "xml/Exceptions.h"
#include "zelk/HashBytes.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace automationtest {
namespace {

using automation::AutomationAttribute;

// Copies what iteration yields, so comparing it with a plain vector checks order and also that
// removed entries are passed over.
std::vector<AutomationAttribute*> listed(const automation::AutomationAttributeEntries& entries) {
  return {entries.begin(), entries.end()};
}

// Every call, as "added <attribute name>" or "removed <attribute name>".
class Journal final : public automation::AutomationAttributeTableEventSink {
 public:
  void added(AutomationAttribute* attribute) override { lines.push_back("added " + attribute->attribute()->getName()); }
  void removed(AutomationAttribute* attribute) override {
    lines.push_back("removed " + attribute->attribute()->getName());
  }
  std::vector<std::string> lines;
};

// Connects both tables straight to one lookup over the console, without a host. The lookup is
// declared before the tables, so it is destroyed after them and their pointers stay valid to the
// end.
class AttributeTables : public AutomationFixture {
 protected:
  void SetUp() override {
    strip = &console.strips.create("1", true);
    other = &console.strips.create("2", false);
    lookup = hashlookup::createHashLookup({{L"Console", &console}});
    longTable.connect(lookup->longLookup());
    shortTable.connect(lookup->shortLookup());
  }
  // Asks the lookup itself for the key, so that the tests compare the table's answer with a source
  // outside the table.
  std::uint64_t longKey(StripImpl& item, const std::string& name) {
    return lookup->longLookup().hash(item[name].getReference());
  }

  StripImpl* strip = nullptr;
  StripImpl* other = nullptr;
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup;
  automation::LongAutomationAttributeTableImpl longTable;
  automation::ShortAutomationAttributeTableImpl shortTable;
};

TEST_F(AttributeTables, AnAttributeNotStoredIsFoundByKeyButNotListedNorTold) {
  Journal journal;
  longTable.addEventSink(&journal);
  auto automated = make(*strip, "Level", "Static");
  // The fifth argument, false, makes an attribute that is not stored: the table holds it and finds
  // it by key, but neither lists nor announces it.
  auto readOnly = make(*strip, "Count", "Static", "", false, true);
  auto immutable = make(*strip, "Name", "Static", "", false, false);
  for (AutomationAttribute* attribute : {automated.get(), readOnly.get(), immutable.get()}) {
    EXPECT_TRUE(longTable.insert(attribute));
  }
  EXPECT_EQ(longTable.get(longKey(*strip, "Count")), readOnly.get());
  EXPECT_EQ(longTable.get(longKey(*strip, "Name")), immutable.get());
  EXPECT_EQ(longTable.keyOf(immutable.get()), longKey(*strip, "Name"));
  EXPECT_TRUE(longTable.contains(longKey(*strip, "Count")));
  EXPECT_EQ(listed(longTable.entries()), std::vector<AutomationAttribute*>{automated.get()});
  EXPECT_EQ(journal.lines, std::vector<std::string>{"added Level"});

  longTable.remove(readOnly.get());
  longTable.remove(immutable.get());
  longTable.remove(readOnly.get());  // no longer there: nothing
  // The sinks hear of Count and Name leaving although they never heard of them arriving; a sink
  // has to cope with a removal it cannot match.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"added Level", "removed Count", "removed Name"}));
  EXPECT_FALSE(longTable.contains(longKey(*strip, "Count")));
  // The size counts held attributes, listed or not: three went in and two have left.
  EXPECT_EQ(longTable.size(), 1u);
  // The table belongs to the fixture and outlives this local journal, so the journal has to
  // unsubscribe before it is destroyed.
  longTable.removeEventSink(&journal);
}

TEST_F(AttributeTables, TwoAttributesOfOneKeyAreBothListedAndTheKeyStaysWithTheFirst) {
  auto first = make(*strip, "Level", "Static");
  // A separate automated attribute around the same Level, so both hash to the same key although
  // only this one can crossfade.
  auto second = make(*strip, "Level", "Static", "Level");
  ASSERT_TRUE(longTable.insert(first.get()));
  ASSERT_TRUE(longTable.insert(second.get()));
  const std::uint64_t key = longKey(*strip, "Level");
  EXPECT_EQ(listed(longTable.entries()), (std::vector<AutomationAttribute*>{first.get(), second.get()}));
  EXPECT_EQ(longTable.get(key), first.get());
  EXPECT_EQ(longTable.keyOf(second.get()), key);
  // Looking up by wrapped attribute goes through the key too, so it also gives the first.
  EXPECT_EQ(longTable.lookup((*strip)["Level"]), first.get());
  // The keys of several at once, as keyOf gives each.
  auto other = make(*strip, "Count", "Static");
  // The differing key stands between the two equal ones, so a result written to the wrong index
  // would show.
  const AutomationAttribute* const several[] = {first.get(), other.get(), second.get()};
  std::uint64_t keys[3] = {};
  longTable.keysOf(several, 3, keys);
  EXPECT_EQ(keys[0], key);
  EXPECT_EQ(keys[1], longKey(*strip, "Count"));
  EXPECT_EQ(keys[2], key);

  // The second leaving takes nothing of the first's.
  longTable.remove(second.get());
  EXPECT_EQ(longTable.get(key), first.get());
  EXPECT_EQ(listed(longTable.entries()), std::vector<AutomationAttribute*>{first.get()});
}

TEST_F(AttributeTables, AnAttributeTheLookupCannotHashIsRefused) {
  // This strip is not part of the console tree the lookup was built over, so there is no hash for
  // it and each table call has to take its failure path.
  StripImpl outside("elsewhere", false);
  auto attribute = make(outside, "Level", "Static");
  Journal journal;
  shortTable.addEventSink(&journal);
  EXPECT_FALSE(shortTable.belongs(attribute.get()));
  EXPECT_FALSE(shortTable.insert(attribute.get()));
  EXPECT_TRUE(shortTable.entries().empty());
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(shortTable.lookup(outside["Level"]), nullptr);
  EXPECT_THROW(shortTable.keyOf(attribute.get()), automation::NotFoundInAutomationTable);
  const AutomationAttribute* const one[] = {attribute.get()};
  std::uint32_t key = 0;
  // The batch call leaves its flag false, and keysOf then falls back to keyOf, which throws.
  EXPECT_THROW(shortTable.keysOf(one, 1, &key), automation::NotFoundInAutomationTable);
  EXPECT_THROW(shortTable.get(12345u), automation::NotFoundInAutomationTable);
  shortTable.removeEventSink(&journal);

  // Here the strip could be hashed, but the table has no lookup at all; the outcome is the same
  // refusal.
  automation::LongAutomationAttributeTableImpl unconnected;
  auto inside = make(*strip, "Level", "Static");
  EXPECT_FALSE(unconnected.insert(inside.get()));
  EXPECT_THROW(unconnected.keyOf(inside.get()), automation::NotFoundInAutomationTable);
}

TEST_F(AttributeTables, ShortKeysAreTheLowHalvesAndNoKeyIsMapped) {
  auto attribute = make(*other, "Gains", "Static");
  ASSERT_TRUE(shortTable.insert(attribute.get()));
  const std::uint32_t key = shortTable.keyOf(attribute.get());
  // The cast keeps the low 32 bits of the long key, so both widths must come from the same hash.
  EXPECT_EQ(key, static_cast<std::uint32_t>(longKey(*other, "Gains")));
  EXPECT_EQ(shortTable.get(key), attribute.get());
  EXPECT_EQ(shortTable.mappedKey(key), 0u);
}

TEST_F(AttributeTables, SinksAreToldInSubscriptionOrderAndOneFailingStopsNoOther) {
  // Subscribed between the two journals, so the second one hears only if the exception is caught
  // for each sink separately, not around the whole round.
  class Throwing final : public automation::AutomationAttributeTableEventSink {
   public:
    void added(AutomationAttribute*) override { throw std::runtime_error("a cache failed"); }
    void removed(AutomationAttribute*) override {}
  } throwing;
  Journal first, second;
  longTable.addEventSink(&first);
  longTable.addEventSink(&throwing);
  longTable.addEventSink(&second);
  // A sink may subscribe twice and is then told twice.
  longTable.addEventSink(&first);
  auto attribute = make(*strip, "Level", "Static");
  EXPECT_TRUE(longTable.insert(attribute.get()));
  EXPECT_EQ(first.lines, (std::vector<std::string>{"added Level", "added Level"}));
  EXPECT_EQ(second.lines, std::vector<std::string>{"added Level"});
  longTable.removeEventSink(&first);
  longTable.remove(attribute.get());
  // Two lines from the insertion plus one from the removal make three: removeEventSink had ended
  // one subscription and not both.
  EXPECT_EQ(first.lines.size(), 3u) << "its second subscription still hears";
  longTable.removeEventSink(&first);
  longTable.removeEventSink(&first);  // not subscribed any more: nothing
  longTable.removeEventSink(&throwing);
  longTable.removeEventSink(&second);
}

TEST_F(AttributeTables, EntriesKeepTheirOrderWhileHolesComeAndClose) {
  std::vector<std::unique_ptr<AutomationAttribute>> attributes;
  const char* names[] = {"Level", "Count", "Name", "Gains", "Source"};
  // Two strips and five names give ten different keys for sixty attributes, so each key comes six
  // times. Listing, order and removal must not depend on a key being unique.
  for (int round = 0; round < 60; ++round) {
    StripImpl& item = round % 2 == 0 ? *strip : *other;
    attributes.push_back(make(item, names[round % 5], "Static"));
    ASSERT_TRUE(longTable.insert(attributes.back().get()));
  }
  // Every third goes, then as many come again: the entries grow past their
  // room with holes to close.
  std::vector<AutomationAttribute*> expected;
  // Takes out 20 of 60, at positions 0, 3, 6 and so on, leaving 40 with holes spread among them.
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    if (i % 3 == 0) {
      longTable.remove(attributes[i].get());
    } else {
      expected.push_back(attributes[i].get());
    }
  }
  // Now 40 + 200 = 240 entries are expected, the survivors first in their old order and the new
  // ones behind.
  for (int round = 0; round < 200; ++round) {
    attributes.push_back(make(*strip, names[round % 5], "Static"));
    ASSERT_TRUE(longTable.insert(attributes.back().get()));
    expected.push_back(attributes.back().get());
  }
  EXPECT_EQ(listed(longTable.entries()), expected);
  EXPECT_EQ(longTable.entries().size(), expected.size());
  // Positions moved by the closing still take the right entry out.
  longTable.remove(expected[5]);
  expected.erase(expected.begin() + 5);
  longTable.remove(expected.back());
  expected.pop_back();
  EXPECT_EQ(listed(longTable.entries()), expected);
}

TEST(AttributePathHash, TheHashOfAbcIsLookup3OverItsUtf16Bytes) {
  // Three UTF-16 units, low byte first and without a terminator. Both seeds start at 0, as does
  // the path hash below.
  const std::uint8_t bytes[] = {0x61, 0x00, 0x62, 0x00, 0x63, 0x00};
  std::uint32_t primary = 0;
  std::uint32_t secondary = 0;
  hashLittle2(bytes, sizeof bytes, primary, secondary);
  // The secondary result forms the high half and the primary the low one, which is the half that
  // short keys consist of.
  EXPECT_EQ(pathHash(std::wstring_view(L"abc"), 0), (std::uint64_t{secondary} << 32) | primary);
}

// The long table connected through a host: HashLookup indexes the console
// (as the status tree of a double) and the Xml service reads the map.
class StatusDouble final : public zelktest::PluginStub<> {
 public:
  // Only refers to the console, which must outlive it. The paths in the map below begin with the
  // same Status.
  explicit StatusDouble(zelk::GenericItem& root) : PluginStub(L"Status"), root_(root) {}
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

 private:
  zelk::GenericItem& root_;
};

// One entry in each section, which gives three mappings: one item hash from the input and two
// attribute hashes from the output.
const char kMissedHashes[] =
    "<?xml version=\"1.0\"?><MissedHashes>"
    "<InputMissedHash><MissedHash><SourceHash>Status\\Points\\Bus Out Old</SourceHash>"
    "<TargetHash>Status\\Points\\Bus Out 1</TargetHash></MissedHash></InputMissedHash>"
    "<OutputMissedHash><MissedHash><SourceHash>Status\\Points\\Output Old</SourceHash>"
    "<TargetHash>Status\\Points\\Output 1</TargetHash></MissedHash></OutputMissedHash>"
    "</MissedHashes>";

// Points are created under the current names, while the map also knows the old ones, for which no
// point exists. The table stays unconnected until a test has chosen its product.
class MissedHashes : public AutomationFixture {
 protected:
  void SetUp() override {
    busOut = &console.points.create("Bus Out 1", "Bus Out", nullptr);
    output = &console.points.create("Output 1", "Output Local", nullptr);
    host.mainDirectory = program.mainDirectory();
    host.add(statusDouble);
  }
  // Members are destroyed in reverse order, statusDouble before host, so the release has to run
  // here, while the double still exists.
  void TearDown() override { host.releaseAll(); }

  void start(const std::wstring& product) {
    // The product is set before the plug-ins start and before connect reads it to decide whether a
    // map is needed.
    host.product = product;
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(host.startTestPlugins().size(), 2u);
  }
  // Repeats the steps that read takes for an output entry: hash the path, turn it into a seed,
  // hash the attribute name with it.
  static std::uint64_t oldAttributeHash(const char* path, const char* name) {
    return pathHash(std::string_view(name), attributesSeed(pathHash(std::string_view(path), 0)));
  }

  PointDouble* busOut = nullptr;
  PointDouble* output = nullptr;
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  StatusDouble statusDouble{console};
  automation::LongAutomationAttributeTableImpl table;
};

TEST_F(MissedHashes, OnTheLargestConsolesOldPointHashesMapToTheCurrentOnes) {
  program.write("system/automation/MissedHash_Ke7k.xml", kMissedHashes);
  start(L"Ke7k");
  table.connect(host);
  hashlookup::LongLookup& b = hashlookup::findHashLookup(host)->longLookup();
  EXPECT_TRUE(table.missedHashes().enabled());
  EXPECT_EQ(table.missedHashes().size(), 3u);

  // A source point's item hash, as a target patch stores it.
  EXPECT_EQ(table.mappedKey(pathHash(std::string_view("Status\\Points\\Bus Out Old"), 0)),
            b.getHash(busOut->getReference()));
  // A target point's two connection attributes.
  for (const char* name : {"Value", "Value61"}) {
    EXPECT_EQ(table.mappedKey(oldAttributeHash("Status\\Points\\Output Old", name)),
              b.hash(output->getAttributes().find(name).getReference()))
        << name;
  }
  // Only what the lists say: no attributes of a source entry, no item of a target entry.
  EXPECT_EQ(table.mappedKey(oldAttributeHash("Status\\Points\\Bus Out Old", "Value")), 0u);
  EXPECT_EQ(table.mappedKey(pathHash(std::string_view("Status\\Points\\Output Old"), 0)), 0u);
  // The map runs one way. A current key is not mapped to itself but gives 0 like any unknown one.
  EXPECT_EQ(table.mappedKey(b.getHash(busOut->getReference())), 0u);

  // The table hashes with HashLookup's long lookup.
  auto value = make(*output, "Value", "TargetPatch");
  ASSERT_TRUE(table.insert(value.get()));
  EXPECT_EQ(table.keyOf(value.get()), b.hash(output->getAttributes().find("Value").getReference()));
}

TEST_F(MissedHashes, AMissingListFailsTheConnectNamingIt) {
  program.write("system/automation/MissedHash_Ke5k.xml",
                "<?xml version=\"1.0\"?><MissedHashes><InputMissedHash/></MissedHashes>");
  start(L"Ke5k");
  // The message is checked as well as the type, so EXPECT_THROW would not be enough; FAIL catches
  // the case in which nothing is thrown.
  try {
    table.connect(host);
    FAIL() << "connected without an OutputMissedHash";
  } catch (const xml::NotFoundException& error) {
    EXPECT_NE(plat::toUtf8(error.getMessage()).find("OutputMissedHash"), std::string::npos)
        << plat::toUtf8(error.getMessage());
  }
}

TEST_F(MissedHashes, OtherModelsReadNoFileAndMapNoKey) {
  // Content that is no XML would make parsing fail, so a connect that succeeds shows that the file
  // was left alone.
  program.write("system/automation/MissedHash.xml", "not a document");
  program.write("system/automation/MissedHash_Di6.xml", kMissedHashes);
  start(L"Di6");
  // Connecting still gives the table its lookup; it returns before the Xml plug-in is asked for.
  table.connect(host);
  EXPECT_FALSE(table.missedHashes().enabled());
  EXPECT_EQ(table.missedHashes().size(), 0u);
  EXPECT_EQ(table.mappedKey(pathHash(std::string_view("Status\\Points\\Bus Out Old"), 0)), 0u);
  EXPECT_EQ(table.mappedKey(oldAttributeHash("Status\\Points\\Output Old", "Value")), 0u);
}

}  // namespace
}  // namespace automationtest
