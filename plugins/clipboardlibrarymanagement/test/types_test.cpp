// The configured types of a library: their order and folders, the data
// event, clearing and importing, and re-pointing after a rename.

#include <memory>

#include "LibraryTypes.h"
#include "events/DataEvent.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "library_fixture.h"

namespace librarytest {
namespace {

// Runs ClipboardLibraryTypesImpl against a scratch folder tree and checks which types it lists,
// which entries each type holds and what reaches the message log. A test builds the object,
// changes files or the configuration on disk, triggers a refresh by a call or by the data event,
// and reads the object back. Files written after construction stay unseen until such a trigger.
// Where folders or files matter, drain() is called first, so that work still pending from
// construction or a clear is finished.
class LibraryTypes : public LibraryHost {
 protected:
  // The external flag does not change the folder: the root is local_ either way, so a test that
  // needs a second root constructs the object itself.
  std::unique_ptr<clm::ClipboardLibraryTypesImpl> typesOf(const std::string& library, bool external = false) {
    return std::make_unique<clm::ClipboardLibraryTypesImpl>(wide(local_), plat::fromUtf8(library), external);
  }
  void fireType(const std::wstring& type) {
    clm::eventsRoot().dataEvents().find("UpdateClipboardLibraryType").fire(events::StringData{type});
  }
};

TEST_F(LibraryTypes, TheConfiguredTypesInOrderWithTheirFolders) {
  // Made before the object exists, so its absence from the list below shows that the types come
  // from the configuration and not from the folders found on disk.
  stdfs::create_directories(local_ / "Mine" / "Unconfigured");
  const auto types = typesOf("Mine");
  std::vector<std::string> expected(kShippedTypes.begin(), kShippedTypes.end());
  EXPECT_EQ(namesOf<clm::ClipboardLibraryType>(*types), expected);
  // The names are there straight after construction; the folders are only checked once the pending
  // work is done.
  drain();
  for (const auto& type : kShippedTypes) {
    EXPECT_TRUE(stdfs::is_directory(local_ / "Mine" / type)) << type;
  }
  EXPECT_FALSE(types->contains("Unconfigured"));
  EXPECT_FALSE(types->contains("eq"));  // exact names
  const auto& attributes = types->get("LRC Master").getAttributes();
  EXPECT_EQ(attributes.find("ClipboardLibrariesPath").getValueAsString(), wide(local_));
  EXPECT_EQ(attributes.find("ClipboardLibraryName").getValueAsString(), L"Mine");
  EXPECT_EQ(attributes.find("ClipboardLibraryTypeName").getValueAsString(), L"LRC Master");
  EXPECT_EQ(attributes.find("IsExternal").getValueAsLong(), 0);
  EXPECT_EQ(types->libraryPath(), wide(local_) + L"\\Mine");
  EXPECT_EQ(types->get("EQ").entries().typePath(), wide(local_) + L"\\Mine\\EQ");
}

TEST_F(LibraryTypes, ATwiceConfiguredTypeIsOneAndAFaultyFileKeepsTheTypesBeforeIt) {
  // Two cases in one list: the second EQ adds nothing, and the fourth element has no Name, which
  // ends the reading. The valid FX after it is therefore not listed either, which leaves EQ and
  // Gate.
  writeConfiguration("clipboardlibrarytypes.xml",
                     "<ClipboardLibraryManagement><ClipboardLibraryTypes>"
                     "<ClipboardLibraryType><Name>EQ</Name></ClipboardLibraryType>"
                     "<ClipboardLibraryType><Name>Gate</Name></ClipboardLibraryType>"
                     "<ClipboardLibraryType><Name>EQ</Name></ClipboardLibraryType>"
                     "<ClipboardLibraryType><AttributeValue>FX</AttributeValue></ClipboardLibraryType>"
                     "<ClipboardLibraryType><Name>FX</Name></ClipboardLibraryType>"
                     "</ClipboardLibraryTypes></ClipboardLibraryManagement>");
  const auto types = typesOf("Mine");
  EXPECT_EQ(namesOf<clm::ClipboardLibraryType>(*types), (std::vector<std::string>{"EQ", "Gate"}));
  ASSERT_EQ(messages().size(), 1u);
  // rfind with position 0 tests for a prefix, so the rest of the message may vary.
  EXPECT_EQ(messages()[0].rfind(L"SYSERROR xml::Node::findNode() failed to find node 'Name", 0), 0u) << messages()[0];

  // With no file at all the list is empty and one more message is logged: 1 + 1 = 2.
  removeConfiguration("clipboardlibrarytypes.xml");
  EXPECT_TRUE(typesOf("Other")->empty());
  EXPECT_EQ(messages().size(), 2u);
}

TEST_F(LibraryTypes, TheDataEventListsThatTypeAgainInEveryLibrary) {
  const auto local = typesOf("Mine");
  const auto external = std::make_unique<clm::ClipboardLibraryTypesImpl>(wide(scratch_ / "stick"), L"Theirs", true);
  // Finishes the work of both constructions before the files are written, so an entry seen later
  // must come from the event.
  drain();
  write(local_ / "Mine" / "EQ" / "Kick.xml");
  write(scratch_ / "stick" / "Theirs" / "EQ" / "Snare.xml");
  write(local_ / "Mine" / "Gate" / "Kick.xml");
  // Type names match by exact case: Kick.xml is already in the EQ folder, yet "eq" refreshes
  // nothing.
  fireType(L"eq");
  EXPECT_TRUE(local->get("EQ").entries().empty());
  fireType(L"EQ");
  EXPECT_TRUE(local->get("EQ").entries().contains("Kick"));
  EXPECT_TRUE(external->get("EQ").entries().contains("Snare"));
  EXPECT_EQ(external->get("EQ").getAttributes().find("IsExternal").getValueAsLong(), 1);
  // Gate also has a Kick.xml on disk, but the event named EQ, so Gate keeps its old, empty
  // listing.
  EXPECT_TRUE(local->get("Gate").entries().empty());
  fireType(L"Nothing");  // no such type: nothing happens
}

TEST_F(LibraryTypes, ClearingKeepsTheDefaultEntriesAndImportsRefresh) {
  const auto types = typesOf("Mine");
  drain();
  write(local_ / "Mine" / "EQ" / "_FLAT EQ.xml");
  write(local_ / "Mine" / "EQ" / "Vocal.xml");
  // Both files were written after construction, so the refresh makes them known before the clear.
  types->refreshType(L"EQ");
  types->clearType(L"EQ");
  drain();
  // Read without a further refresh: the clear itself brings the listing up to date.
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(types->get("EQ").entries()), std::vector<std::string>{"_FLAT EQ"});

  write(scratch_ / "Kick.xml", "new");
  write(local_ / "Mine" / "Gate" / "Kick.xml", "old");
  // A single-file import replaces the existing "old" file and refreshes the type before it
  // returns, so no drain() is needed here, unlike for the folder imports below.
  types->importItem(wide(scratch_ / "Kick.xml"), wide(local_ / "Mine" / "Gate" / "Kick.xml"), false, L"Gate");
  EXPECT_EQ(read(local_ / "Mine" / "Gate" / "Kick.xml"), "new");
  EXPECT_TRUE(types->get("Gate").entries().contains("Kick"));

  struct Libraries : events::EventSink {
    int fired = 0;
    void onEvent(events::EventSink*) override { ++fired; }
  } libraries;
  auto& update = clm::eventsRoot().standardEvents().find("UpdateClipboardLibraries");
  update.addEventSink(&libraries);
  write(scratch_ / "stick" / "Comp.xml");
  // A folder copied into a type of this library refreshes that type and leaves the libraries event
  // alone. The later copy to "Copied", directly below the root, fires it once, so the count goes
  // from 0 to 1.
  types->importItem(wide(scratch_ / "stick"), wide(local_ / "Mine" / "Compressor"), true, L"Compressor");
  drain();
  EXPECT_TRUE(types->get("Compressor").entries().contains("Comp"));
  EXPECT_EQ(libraries.fired, 0);
  types->importItem(wide(scratch_ / "stick"), wide(local_ / "Copied"), true, L"");
  drain();
  EXPECT_EQ(libraries.fired, 1);
  // The sink is a local object, so it must leave the event before it goes out of scope.
  update.removeEventSink(&libraries);

  // A missing source is reported in the log and does not throw. Comparing the whole message list
  // also shows that the imports before it logged nothing.
  types->importItem(wide(scratch_ / "gone.xml"), wide(local_ / "Mine" / "Gate" / "Gone.xml"), false, L"Gate");
  EXPECT_EQ(messages(), std::vector<std::wstring>{L"ERROR Import from " + wide(scratch_ / "gone.xml") + L" to " +
                                                  wide(local_ / "Mine" / "Gate" / "Gone.xml") + L" failed"});
}

TEST_F(LibraryTypes, SetLibraryRenamesEveryTypeAndKeepsThePathAndFlag) {
  const auto types = typesOf("Old");
  drain();
  // The folder moves on disk first and gets its file under the new name, so setLibrary can find
  // Vocal there.
  stdfs::rename(local_ / "Old", local_ / "New");
  write(local_ / "New" / "EQ" / "Vocal.xml");
  // The path and the flag passed here differ on purpose from those the object was built with; the
  // checks below expect local_ and 0, so only the name is taken over.
  types->setLibrary(wide(scratch_), L"New", true);
  const auto& attributes = types->get("EQ").getAttributes();
  EXPECT_EQ(attributes.find("ClipboardLibraryName").getValueAsString(), L"New");
  EXPECT_EQ(attributes.find("ClipboardLibrariesPath").getValueAsString(), wide(local_));
  EXPECT_EQ(attributes.find("IsExternal").getValueAsLong(), 0);
  EXPECT_TRUE(types->get("EQ").entries().contains("Vocal"));
}

}  // namespace
}  // namespace librarytest
