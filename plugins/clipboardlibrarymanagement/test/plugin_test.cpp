// The plug-in module in a test host: its dependencies, the search that
// takes nothing below its name, the start that installs the delivered
// default entries, builds "Local" and the library screen with its entry
// selection, the stop and the release.

#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "screen_fixture.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"

namespace librarytest {
namespace {

// Starts the real plug-in module in the test host and checks what it builds, installs and gives up
// again. The constructor lays out the delivered entries and one user file first, because the start
// copies the defaults into the data folder. Tests then call startLibraries and reach the running
// object through plugin(); the release test instead takes the object straight from the module. The
// product must be set on the host before the start, as it decides which variant is installed.
class LibraryPlugin : public ScreenHost {
 protected:
  LibraryPlugin() {
    // Two delivered entries of one type, the Ke1's own variant of one.
    const stdfs::path delivered = program_.system("clipboardlibrarymanagement") / "DEFAULT LIBRARY" / "EQ";
    write(delivered / "_FLAT EQ.xml", "flat");
    write(delivered / "_FLAT EQ_Ke1.xml", "flat of the Ke1");
    write(delivered / "_Kick.xml", "kick");
    // Has the same name as a delivered entry but other content, so an overwrite during the install
    // would show.
    write(local_ / "DEFAULT LIBRARY" / "EQ" / "_Kick.xml", "the user's own");
  }
  // A failed ASSERT leaves only this helper, not the calling test, which is why callers check
  // plugin() for null before using it.
  void startLibraries() { ASSERT_TRUE(host_.start(module(L"ClipboardLibraryManagement"))); }
  clm::ZelkClipboardLibraryManagement* plugin() {
    return dynamic_cast<clm::ZelkClipboardLibraryManagement*>(host_.getPlugin(L"ClipboardLibraryManagement"));
  }
};

TEST_F(LibraryPlugin, StartsAfterItsNeighboursAndBuildsLocalWithTheDefaultEntriesAndTheScreen) {
  startLibraries();
  ASSERT_NE(plugin(), nullptr);
  std::vector<std::wstring> needs;
  for (const PluginDependency& dependency : plugin()->dependencies().dependencies) {
    EXPECT_EQ(dependency.kind, PluginDependency::kStrong);
    needs.push_back(dependency.name);
  }
  // The comparison covers the order as well as the names, so a dependency added or moved in the
  // plug-in has to be changed here too.
  EXPECT_EQ(needs, (std::vector<std::wstring>{L"Clipboard", L"Events", L"Files", L"GraphicalUI", L"MessageLog",
                                              L"Status", L"VirtualDesk", L"Xml"}));
  EXPECT_EQ(plugin()->name(), L"ClipboardLibraryManagement");
  clm::ClipboardLibraryTypeEntrySelection* selection = plugin()->clipboardLibraryTypeEntrySelection();
  ASSERT_NE(selection, nullptr);
  EXPECT_EQ(selection->getName(), "ClipboardLibraryTypeEntrySelection");
  EXPECT_EQ(level(), L"ClipboardLibraryTypes");
  EXPECT_EQ(rows().size(), 13u);

  clm::ClipboardLibraryManagement* root = clm::findClipboardLibraryManagement(host_);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(plugin()->getRoot(), static_cast<zelk::GenericItem*>(root));
  EXPECT_EQ(root->getName(), "ClipboardLibraryManagement");
  // The cast gives both sides the same base type, so the addresses compare as one object: index 0
  // must be the collection itself, not a copy.
  EXPECT_EQ(&root->getDynamicCollection(0),
            static_cast<const zelk::GenericDynamicCollection*>(&root->libraryCollections()));
  EXPECT_THROW(root->getDynamicCollection(1), zelk::InvalidIndexException);
  const auto& entries =
      root->libraryCollections().get("Local").libraries().get("DEFAULT LIBRARY").types().get("EQ").entries();
  // "_FLAT EQ" was installed and "_Kick" was already there. The Ke1 variant is not listed as an
  // entry of its own, since this host is not set to that product.
  EXPECT_EQ(namesOf<clm::ClipboardLibraryTypeEntry>(entries), (std::vector<std::string>{"_FLAT EQ", "_Kick"}));
  EXPECT_EQ(read(local_ / "DEFAULT LIBRARY" / "EQ" / "_FLAT EQ.xml"), "flat");
  EXPECT_EQ(read(local_ / "DEFAULT LIBRARY" / "EQ" / "_Kick.xml"), "the user's own");  // never replaced
  EXPECT_FALSE(stdfs::exists(local_ / "DEFAULT LIBRARY" / "EQ" / "_FLAT EQ_Ke1.xml"));
  EXPECT_TRUE(messages().empty());

  // Nothing below the plug-in's name for an attribute search; the root for
  // an item search through the root.
  SearchImpl alone{std::string("ClipboardLibraryManagement")};
  // The bare name is accepted but yields no result, whereas the longer path below has to throw.
  plugin()->search(alone);
  EXPECT_TRUE(alone.getResults().empty());
  SearchImpl longer{std::string("ClipboardLibraryManagement\\ClipboardLibrariesCollections\\Local\\Attributes\\Name")};
  try {
    plugin()->search(longer);
    ADD_FAILURE() << "a path below the plug-in was followed";
  } catch (const zelk::InvalidSearchString& error) {
    // The exception carries the first part after the plug-in's name, which shows that the search
    // stopped there and did not go down to "Local".
    EXPECT_EQ(error.element, "ClipboardLibrariesCollections");
  }

  // The pointers and the entries reference taken above belong to the running plug-in, so after the
  // stop only its getters are asked, and they must return null.
  plugin()->stop();
  EXPECT_EQ(plugin()->getRoot(), nullptr);
  EXPECT_EQ(plugin()->clipboardLibraryManagement(), nullptr);
  EXPECT_EQ(plugin()->clipboardLibraryTypeEntrySelection(), nullptr);
}

TEST_F(LibraryPlugin, TheKe1InstallsItsOwnVariant) {
  host_.product = L"Ke1";
  startLibraries();
  ASSERT_NE(plugin(), nullptr);
  // The variant is installed under the plain name: the content comes from "_FLAT EQ_Ke1.xml", the
  // file is "_FLAT EQ.xml".
  EXPECT_EQ(read(local_ / "DEFAULT LIBRARY" / "EQ" / "_FLAT EQ.xml"), "flat of the Ke1");
}

TEST_F(LibraryPlugin, ReleaseGivesAFreshObject) {
  const zelktest::PluginModule& module =
      zelktest::moduleAt(zelktest::testPluginModule(L"ClipboardLibraryManagement").c_str());
  zelk::Plugin* first = module.plugin();
  ASSERT_NE(first, nullptr);
  // `first` must not be used after this. The next plugin() call on the module has to supply an
  // object without a root or a selection.
  first->release();
  auto* fresh = dynamic_cast<clm::ZelkClipboardLibraryManagement*>(module.plugin());
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->getRoot(), nullptr);
  EXPECT_EQ(fresh->clipboardLibraryTypeEntrySelection(), nullptr);
  // The test took this object from the module itself, so it also releases it.
  fresh->release();
}

}  // namespace
}  // namespace librarytest
