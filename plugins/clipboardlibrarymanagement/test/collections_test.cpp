// The library collections: the configured ones, the sticks' template, and
// the sticks' collections following the Files service's watch over the test
// kit's fake machine while the library screen is open.

#include <memory>

#include "LibraryCollections.h"
#include "library_fixture.h"
#include "zelk/Attribute.h"
#include "zelktest/fake_volumes.h"

namespace librarytest {
namespace {

class Collections : public LibraryHost {
 protected:
  std::unique_ptr<clm::ClipboardLibrariesCollectionsImpl> build() {
    return std::make_unique<clm::ClipboardLibrariesCollectionsImpl>();
  }
  std::wstring text(const clm::ClipboardLibrariesCollection& collection, const char* name) {
    return collection.getAttributes().find(name).getValueAsString();
  }
  std::int32_t number(const clm::ClipboardLibrariesCollection& collection, const char* name) {
    return collection.getAttributes().find(name).getValueAsLong();
  }
  zelk::Attribute& screenOpen() { return clm::libraryStatus("ClipboardLibraryState", "ClipboardLibraryOpen"); }
  std::wstring externalStorage() { return clm::libraryStatus("Show External Storage", "Value").getValueAsString(); }

  // The fake machine is made before the Files plug-in, which reads it.
  zelktest::FakeVolumes machine_;
};

TEST_F(Collections, TheShippedConfigurationGivesLocalAndTheSticksTemplate) {
  const auto collections = build();
  ASSERT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*collections), std::vector<std::string>{"Local"});
  const auto& local = collections->get("Local");
  EXPECT_EQ(text(local, "Name"), L"Local");
  EXPECT_EQ(text(local, "Directory"), wide(data_) + L"\\Libraries");
  EXPECT_FALSE(local.getAttributes().contains("VolumeName"));
  EXPECT_EQ(number(local, "IsRemovable"), 0);
  EXPECT_EQ(number(local, "CreateDefaultLibrary"), 1);
  EXPECT_EQ(number(local, "IsExternal"), 0);
  EXPECT_TRUE(stdfs::is_directory(local_));
  EXPECT_TRUE(local.libraries().contains("DEFAULT LIBRARY"));
  EXPECT_EQ(collections->removableTemplate().directory, L"Libraries");
  EXPECT_TRUE(collections->removableTemplate().isRemovable);
  EXPECT_FALSE(collections->removableTemplate().createDefaultLibrary);
  EXPECT_TRUE(messages().empty());

  clm::ClipboardLibrariesCollectionClient client(*collections);
  EXPECT_EQ(&client.collection(L"Local"), &collections->get("Local"));
  EXPECT_THROW(client.collection(L"local"), zelk::NotFoundException);
  EXPECT_THROW(client.collection(L"USB1"), zelk::NotFoundException);
}

TEST_F(Collections, TheConfigurationRulesForNamesFlagsAndTemplates) {
  writeConfiguration("clipboardlibrarycollections.xml",
                     collectionsXml({{"Local", "Libraries", "false", "true"},
                                     {"Local", "Elsewhere", "true", "false"},
                                     {"Other", (scratch_ / "other").string(), "True", "false"},
                                     {"USB", "First", "true", "true"},
                                     {"Stick", "Second", "true", "false"}}));
  const auto collections = build();
  EXPECT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*collections), (std::vector<std::string>{"Local", "Other"}));
  // "True" is no "true": a fixed collection of the configured folder alone.
  EXPECT_EQ(text(collections->get("Other"), "Directory"), wide(scratch_ / "other"));
  EXPECT_EQ(number(collections->get("Other"), "IsRemovable"), 0);
  EXPECT_EQ(number(collections->get("Other"), "CreateDefaultLibrary"), 0);
  // The last removable entry is the template; the skipped "Local" is none.
  EXPECT_EQ(collections->removableTemplate().name, L"Stick");
  EXPECT_EQ(collections->removableTemplate().directory, L"Second");
}

TEST_F(Collections, FaultsOfTheConfigurationAndOfTheFolders) {
  removeConfiguration("clipboardlibrarycollections.xml");
  EXPECT_TRUE(build()->empty());
  write(data_ / "Blocked", "a file where the folder goes");
  writeConfiguration(
      "clipboardlibrarycollections.xml",
      collectionsXml({{"Local", "Blocked\\Libraries", "false", "true"}, {"Other", "Libraries", "false", "false"}}));
  EXPECT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*build()), std::vector<std::string>{"Other"});
  writeConfiguration("clipboardlibrarycollections.xml",
                     "<ClipboardLibraryManagement><ClipboardLibrariesCollections>"
                     "<ClipboardLibrariesCollection><Name>Local</Name><Directory>Libraries</Directory>"
                     "<IsRemovable>false</IsRemovable><CreateDefaultLibrary>true</CreateDefaultLibrary>"
                     "</ClipboardLibrariesCollection><ClipboardLibrariesCollection><Name>Two</Name>"
                     "</ClipboardLibrariesCollection></ClipboardLibrariesCollections></ClipboardLibraryManagement>");
  EXPECT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*build()), std::vector<std::string>{"Local"});
  const auto texts = messages();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].rfind(L"SYSERROR Loading XML-file ", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1], L"ERROR Could not creaete libraries folder");
  EXPECT_EQ(texts[2].rfind(L"SYSERROR xml::Node::findNode() failed to find node 'Directory", 0), 0u) << texts[2];
}

TEST_F(Collections, SticksGetCollectionsWhileTheScreenIsOpen) {
  const stdfs::path first = machine_.plugNew("first", {.label = "BAND"});
  const stdfs::path second = machine_.plugNew("second");
  const auto collections = build();
  RecordingCollectionSink<clm::ClipboardLibrariesCollection> sink;
  collections->addEventSink(&sink);
  zelktest::pumpFor(std::chrono::milliseconds(100));
  EXPECT_EQ(collections->size(), 1u);  // the watch is off until the screen opens

  screenOpen().setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return collections->contains("USB2"); }, std::chrono::seconds(30)));
  EXPECT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*collections),
            (std::vector<std::string>{"Local", "USB1", "USB2"}));
  const auto& usb1 = collections->get("USB1");
  EXPECT_EQ(text(usb1, "Directory"), zelktest::FakeVolumes::drivePath(first) + L"Libraries");
  EXPECT_TRUE(stdfs::is_directory(first / "Libraries"));
  EXPECT_EQ(text(usb1, "VolumeName"), L"BAND");
  EXPECT_EQ(text(collections->get("USB2"), "VolumeName"), L"");
  EXPECT_EQ(number(usb1, "IsRemovable"), 1);
  EXPECT_EQ(number(usb1, "CreateDefaultLibrary"), 0);
  EXPECT_EQ(number(usb1, "IsExternal"), 1);
  EXPECT_EQ(externalStorage(), L"true");
  write(second / "Libraries" / "Band" / "EQ" / "Vocal.xml");
  collections->get("USB2").libraries().refresh();
  EXPECT_TRUE(collections->get("USB2").libraries().get("Band").types().get("EQ").entries().contains("Vocal"));

  machine_.unplug(first);
  machine_.unplug(second);
  ASSERT_TRUE(zelktest::pumpUntil([&] { return externalStorage() == L"false"; }, std::chrono::seconds(30)));
  EXPECT_EQ(namesOf<clm::ClipboardLibrariesCollection>(*collections), std::vector<std::string>{"Local"});
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"added USB1", "added USB2", "removing USB1", "removing USB2"}));
  screenOpen().setValue(std::int32_t{0});
  collections->removeEventSink(&sink);
}

// The first stick's folder cannot be made: its number is used up, and the
// later absent notification, finding no USB1, removes nothing. A stick put
// in while others are seen brings no notification.
TEST_F(Collections, AStickWhoseFolderFailsUsesUpItsNumber) {
  writeConfiguration("clipboardlibrarycollections.xml", collectionsXml({{"Local", "Libraries", "false", "true"},
                                                                        {"USB", "Band\\Libraries", "true", "false"}}));
  const stdfs::path blocked = machine_.plugNew("blocked");
  write(blocked / "Band", "a file where the folder goes");
  const stdfs::path good = machine_.plugNew("good");
  const auto collections = build();
  screenOpen().setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return collections->contains("USB2"); }, std::chrono::seconds(30)));
  EXPECT_FALSE(collections->contains("USB1"));
  EXPECT_EQ(messages(), std::vector<std::wstring>{L"ERROR Could not create libraries folder"});
  EXPECT_EQ(externalStorage(), L"true");

  machine_.plugNew("late");
  zelktest::pumpFor(std::chrono::milliseconds(3000));  // more than a tick of the watch
  EXPECT_EQ(collections->size(), 2u);

  machine_.unplug(blocked);
  machine_.unplug(good);
  machine_.unplug(machine_.root() / "volumes" / "late");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return externalStorage() == L"false"; }, std::chrono::seconds(30)));
  EXPECT_TRUE(collections->contains("USB2"));
  screenOpen().setValue(std::int32_t{0});
}

TEST_F(Collections, WithoutARemovableEntryAStickIsItsOwnCollectionFolder) {
  writeConfiguration("clipboardlibrarycollections.xml", collectionsXml({{"Local", "Libraries", "false", "true"}}));
  const stdfs::path stick = machine_.plugNew("stick");
  const auto collections = build();
  EXPECT_TRUE(collections->removableTemplate().directory.empty());
  screenOpen().setValue(std::int32_t{1});
  ASSERT_TRUE(zelktest::pumpUntil([&] { return collections->contains("USB1"); }, std::chrono::seconds(30)));
  EXPECT_EQ(text(collections->get("USB1"), "Directory"), zelktest::FakeVolumes::drivePath(stick));
  EXPECT_EQ(number(collections->get("USB1"), "IsRemovable"), 1);
  EXPECT_EQ(number(collections->get("USB1"), "CreateDefaultLibrary"), 0);
  screenOpen().setValue(std::int32_t{0});
}

}  // namespace
}  // namespace librarytest
