// The plug-in module in a test host on the shipped clipboard files: its
// dependencies, the start entries behind the root, the search that takes
// nothing below "Clipboard", and a start whose files are missing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "platform/text.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/recording_grouping.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace {

// The member order matters. out_ comes before xml_, whose initializer uses it, and host_ comes
// last, so it is destroyed before the two plug-ins that were added to it by reference.
class ClipboardPlugin : public testing::Test {
 protected:
  ClipboardPlugin() {
    host_.product = L"Di6";
    host_.mainDirectory = out_;
    host_.add(xml_);
    host_.add(grouping_);
  }
  // The body of a destructor runs before the members are destroyed, so the host releases its
  // plug-ins while xml_ and grouping_ still exist.
  ~ClipboardPlugin() override { host_.releaseAll(); }

  const std::wstring out_ = plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR"));
  zelktest::XmlPlugin xml_{L"Di6", out_ + L"/system/xml"};
  zelktest::RecordingGrouping grouping_;
  zelktest::TestHost host_;
};

TEST_F(ClipboardPlugin, StartsAfterItsNeighboursWithTheShippedEntries) {
  // "Xml" and "ChannelGrouping" are not among the started names, though the clipboard needs them:
  // the fixture has added them to the host already.
  ASSERT_EQ(host_.startTestPlugins(),
            (std::vector<std::wstring>{L"Mixer", L"VirtualDesk", L"HashLookup", L"Clipboard"}));
  zelk::Plugin* plugin = host_.getPlugin(L"Clipboard");
  std::vector<std::wstring> needs;
  for (const PluginDependency& dependency : plugin->dependencies().dependencies) {
    EXPECT_EQ(dependency.kind, PluginDependency::kStrong);
    EXPECT_TRUE(dependency.productFilter.empty());
    needs.push_back(dependency.name);
  }
  // The comparison is ordered, so the plug-in has to report its dependencies in just this
  // sequence.
  EXPECT_EQ(needs, (std::vector<std::wstring>{L"ChannelGrouping", L"HashLookup", L"Mixer", L"VirtualDesk", L"Xml"}));

  clipboard::Clipboard* clipboard = clipboard::findClipboard(host_);
  ASSERT_NE(clipboard, nullptr);
  EXPECT_EQ(plugin->getRoot(), static_cast<zelk::GenericItem*>(clipboard));
  const clipboard::ClipboardEntries& entries = clipboard->entries();
  EXPECT_EQ(entries.size(), 3u);
  for (const char* name : {"EQ Flat", "GEQ Flat", "InputChannelDefaultValues"})
    EXPECT_TRUE(entries.contains(name)) << name;
  EXPECT_EQ(entries.get("EQ Flat").values().size(), 4u);
  // Compared by address: collection 0 has to be the same object that entries() returns. Index 1 is
  // already out of range.
  EXPECT_EQ(&clipboard->getDynamicCollection(0), static_cast<const zelk::GenericDynamicCollection*>(&entries));
  EXPECT_THROW(clipboard->getDynamicCollection(1), zelk::InvalidIndexException);

  // Nothing below the plug-in's name; the root itself is searched as usual.
  const struct {
    // The path to search, beginning with the plug-in's own name.
    const char* path;
    // The element the exception must name, or null when the search has to return normally with no
    // results. In the second case the search stops at "ClipboardEntries", the first element after
    // the plug-in's name.
    const char* refused;
  } cases[] = {{"Clipboard", nullptr},
               {"Clipboard\\ClipboardEntries\\EQ Flat\\Attributes\\Type", "ClipboardEntries"},
               {"Clipboard\\*", "*"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    SearchImpl search{std::string(c.path)};
    if (c.refused == nullptr) {
      plugin->search(search);
      EXPECT_TRUE(search.getResults().empty());
      continue;
    }
    // Written as try and catch because the element inside the exception is checked too.
    try {
      plugin->search(search);
      ADD_FAILURE() << "a path below the plug-in was followed";
    } catch (const zelk::InvalidSearchString& error) {
      EXPECT_EQ(error.element, c.refused);
    }
  }
  // The same kind of path works when the root is asked instead of the plug-in. "0" is the first
  // value of the entry, and its "Value" is read as text.
  SearchImpl throughRoot{std::string("Clipboard\\ClipboardEntries\\EQ Flat\\ClipboardValues\\0\\Attributes\\Value")};
  static_cast<zelk::GenericItem*>(clipboard)->search(throughRoot);
  ASSERT_EQ(throughRoot.getResults().size(), 1u);
  EXPECT_EQ(throughRoot.getResults().front()->getValueAsString(), L"0");

  // After the stop neither the host nor the plug-in gives the root, so everything that uses
  // clipboard or entries stands above.
  plugin->stop();
  EXPECT_EQ(clipboard::findClipboard(host_), nullptr);
  EXPECT_EQ(plugin->getRoot(), nullptr);
}

TEST_F(ClipboardPlugin, AStartWithoutItsFilesFailsAndKeepsNothing) {
  // A full start comes first so that the neighbours are running; then the clipboard alone is
  // stopped and started by hand. The failure can then come only from the missing files.
  ASSERT_EQ(host_.startTestPlugins().size(), 4u);
  zelk::Plugin* plugin = host_.getPlugin(L"Clipboard");
  plugin->stop();
  zelktest::ScratchFolder empty{"clipboard-empty"};
  host_.mainDirectory = plat::fromUtf8(empty.text());
  EXPECT_THROW(plugin->start(host_), xml::OpenFailedException);
  EXPECT_EQ(clipboard::findClipboard(host_), nullptr);
  // With the directory put back, the same plug-in object must start again, which shows that the
  // failed start left nothing in the way.
  host_.mainDirectory = out_;
  EXPECT_TRUE(plugin->start(host_));
  EXPECT_NE(clipboard::findClipboard(host_), nullptr);
}

}  // namespace
