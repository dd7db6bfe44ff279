// The entry files of one type folder: listing in natural order, default
// entries on a stick only in expert mode, delete, rename and import with
// their failures.

#include <memory>

#include "TypeEntries.h"
#include "events/DataEvent.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "library_fixture.h"
#include "zelk/Attribute.h"

namespace librarytest {
namespace {

class TypeEntries : public LibraryHost {
 protected:
  std::unique_ptr<clm::ClipboardLibraryTypeEntriesImpl> entriesOf(const std::string& type, bool external = false) {
    return std::make_unique<clm::ClipboardLibraryTypeEntriesImpl>(wide(local_), L"Mine", plat::fromUtf8(type),
                                                                  external);
  }
  stdfs::path typeFolder(const std::string& type) const { return local_ / "Mine" / type; }
  void entryFiles(const std::string& type, const std::vector<std::string>& names) {
    for (const auto& name : names) {
      write(typeFolder(type) / (name + ".xml"), "<ClipboardLibrary>" + name + "</ClipboardLibrary>");
    }
  }
  zelk::Attribute& expertMode() { return clm::libraryStatus("ImportExport", "ExpertMode"); }
};

TEST_F(TypeEntries, ListsInNaturalOrderWithTheDefaultEntriesLocallyOrInExpertMode) {
  entryFiles("EQ", {"_FLAT EQ", "Vocal 10", "vocal 2", "Vocal 9"});
  write(typeFolder("EQ") / "notes.txt");
  write(typeFolder("EQ") / "Upper.XML");
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*entriesOf("EQ")),
            (std::vector<std::string>{"_FLAT EQ", "Upper", "vocal 2", "Vocal 9", "Vocal 10"}));

  const auto external = entriesOf("EQ", true);
  RecordingCollectionSink<clm::ClipboardLibraryTypeEntry> sink;
  external->addEventSink(&sink);
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*external),
            (std::vector<std::string>{"Upper", "vocal 2", "Vocal 9", "Vocal 10"}));
  expertMode().setValue(std::wstring(L"true"));
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*external),
            (std::vector<std::string>{"_FLAT EQ", "Upper", "vocal 2", "Vocal 9", "Vocal 10"}));
  expertMode().setValue(std::wstring(L"false"));
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*external).size(), 4u);
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"added _FLAT EQ", "removing _FLAT EQ"}));
  external->removeEventSink(&sink);

  const auto& entry = external->get("VOCAL 9");
  EXPECT_EQ(entry.getAttributes().find("Name").getValueAsString(), L"Vocal 9");
  EXPECT_FALSE(entry.getAttributes().find("Time").getValueAsString().empty());
  EXPECT_EQ(external->typePath(), wide(local_) + L"\\Mine\\EQ");
  EXPECT_TRUE(external->isDefaultEntry(L"_x"));
  EXPECT_FALSE(external->isDefaultEntry(L""));
  EXPECT_TRUE(entriesOf("Missing")->empty());
}

TEST_F(TypeEntries, DeleteAndRenameFailuresAreLoggedAndChangeNothing) {
  entryFiles("Gate", {"A", "B", "Kick"});
  const auto entries = entriesOf("Gate");
  stdfs::remove(typeFolder("Gate") / "Kick.xml");
  entries->deleteTypeEntry(L"Kick");
  entries->renameTypeEntry(L"A", L"B");
  entries->renameTypeEntry(L"A", L"..\\..\\Elsewhere");
  const std::wstring folder = entries->typePath();
  EXPECT_EQ(messages(),
            (std::vector<std::wstring>{
                L"ERROR Could not delete " + folder + L"\\Kick.xml",
                L"ERROR Could not rename from " + folder + L"\\A.xml to " + folder + L"\\B.xml",
                L"ERROR Could not rename from " + folder + L"\\A.xml to " + folder + L"\\..\\..\\Elsewhere.xml"}));
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*entries), (std::vector<std::string>{"A", "B", "Kick"}));
  EXPECT_EQ(read(typeFolder("Gate") / "A.xml"), "<ClipboardLibrary>A</ClipboardLibrary>");
  EXPECT_EQ(read(typeFolder("Gate") / "B.xml"), "<ClipboardLibrary>B</ClipboardLibrary>");

  entries->deleteTypeEntry(L"B");
  EXPECT_FALSE(stdfs::exists(typeFolder("Gate") / "B.xml"));
  // The refresh after the delete also drops the entry whose file had gone.
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*entries), (std::vector<std::string>{"A"}));
}

TEST_F(TypeEntries, ARenamedEntryKeepsItsPlaceAndAnEntryItsFirstTime) {
  entryFiles("EQ", {"a", "b", "c"});
  const auto entries = entriesOf("EQ");
  const std::wstring time = entries->get("b").getAttributes().find("Time").getValueAsString();
  const std::wstring timeOfA = entries->get("a").getAttributes().find("Time").getValueAsString();
  entries->renameTypeEntry(L"b", L"z");
  entries->renameTypeEntry(L"c", L"y");
  EXPECT_TRUE(stdfs::exists(typeFolder("EQ") / "z.xml"));
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*entries), (std::vector<std::string>{"a", "z", "y"}));
  entryFiles("EQ", {"a"});
  stdfs::last_write_time(typeFolder("EQ") / "a.xml", stdfs::file_time_type::clock::now() - std::chrono::hours(50000));
  entries->refresh();
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(*entries), (std::vector<std::string>{"a", "z", "y"}));
  EXPECT_EQ(entries->get("z").getAttributes().find("Time").getValueAsString(), time);
  EXPECT_EQ(entries->get("a").getAttributes().find("Time").getValueAsString(), timeOfA);
  EXPECT_EQ(entries->get("z").getAttributes().find("Name").getValueAsString(), L"b");
}

// What the types collections hear of imports.
struct TypeEvents : events::DataEventSink, events::EventSink {
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData& data) override { heard.push_back(L"type " + data.text); }
  void onData(const events::Data&) override {}
  void onEvent(events::EventSink*) override { heard.push_back(L"libraries"); }
  std::vector<std::wstring> heard;
};

TEST_F(TypeEntries, ImportsRefreshTheReceivingType) {
  entryFiles("EQ", {"Old"});
  write(scratch_ / "stick" / "Vocal.xml", "vocal");
  write(scratch_ / "stick" / "_FLAT.xml", "flat");
  write(scratch_ / "stick" / "deep" / "Deeper.xml", "deeper");
  stdfs::create_directories(typeFolder("Gate"));
  const auto entries = entriesOf("EQ");
  TypeEvents events;
  auto& root = clm::eventsRoot();
  root.dataEvents().find("UpdateClipboardLibraryType").addEventSink(&events);
  root.standardEvents().find("UpdateClipboardLibraries").addEventSink(&events);

  entries->importItem(wide(scratch_ / "stick" / "Vocal.xml"), entries->typePath() + L"\\Vocal.xml", false, L"EQ");
  EXPECT_TRUE(entries->contains("Vocal"));
  entries->importItem(wide(scratch_ / "stick" / "Vocal.xml"), wide(typeFolder("Gate") / "Vocal.xml"), false, L"Gate");
  EXPECT_EQ(events.heard, std::vector<std::wstring>{L"type Gate"});

  entries->importItem(wide(scratch_ / "stick"), wide(typeFolder("Dynamics")), true, L"Dynamics");
  EXPECT_EQ(events.heard.size(), 1u);  // only once the copy is done
  drain();
  EXPECT_EQ(events.heard, (std::vector<std::wstring>{L"type Gate", L"type Dynamics"}));
  EXPECT_TRUE(stdfs::exists(typeFolder("Dynamics") / "Vocal.xml"));
  EXPECT_TRUE(stdfs::exists(typeFolder("Dynamics") / "deep" / "Deeper.xml"));
  EXPECT_FALSE(stdfs::exists(typeFolder("Dynamics") / "_FLAT.xml"));  // default entries stay behind

  entries->importItem(wide(scratch_ / "stick"), wide(local_ / "Whole"), true, L"");
  drain();
  EXPECT_EQ(events.heard.back(), L"libraries");
  root.dataEvents().find("UpdateClipboardLibraryType").removeEventSink(&events);
  root.standardEvents().find("UpdateClipboardLibraries").removeEventSink(&events);

  entries->importItem(wide(scratch_ / "none.xml"), entries->typePath() + L"\\None.xml", false, L"EQ");
  EXPECT_EQ(messages(), std::vector<std::wstring>{L"ERROR Import item failed"});
}

// An import over an existing entry from a source that cannot be read to the
// end (a stick's file that vanished, a name that is a folder there) leaves
// the old entry file whole and nothing half-written beside it.
TEST_F(TypeEntries, AnInterruptedImportLeavesTheOldEntryWhole) {
  entryFiles("EQ", {"Vocal"});
  stdfs::create_directories(scratch_ / "stick" / "Folder.xml");
  const auto entries = entriesOf("EQ");
  for (const char* source : {"Vanished.xml", "Folder.xml"}) {
    entries->importItem(wide(scratch_ / "stick" / source), entries->typePath() + L"\\Vocal.xml", false, L"EQ");
  }
  EXPECT_EQ(read(typeFolder("EQ") / "Vocal.xml"), "<ClipboardLibrary>Vocal</ClipboardLibrary>");
  std::vector<std::string> left;
  for (const auto& file : stdfs::directory_iterator(typeFolder("EQ"))) {
    left.push_back(file.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"Vocal.xml"});
  EXPECT_EQ(messages().size(), 2u);
}

}  // namespace
}  // namespace librarytest
