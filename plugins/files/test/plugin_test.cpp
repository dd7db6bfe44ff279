// The plug-in object of the file service without its neighbours.

#include <gtest/gtest.h>

#include "ZelkFilesImpl.h"
#include "platform/text.h"
#include "zelk/SearchImpl.h"

namespace {

// A host with no plug-ins loaded.
class EmptyHost : public zelk::Plugins {
 public:
  zelk::Plugin* getPlugin(const std::wstring&) override { return nullptr; }
  std::vector<std::wstring> getLoadedPlugins() override { return {}; }
  std::wstring getValue(const std::wstring&) override { return {}; }
  zelk::HostSystemInformation getSystemInformation() override { return {}; }
  void loadPlugin(const std::wstring&) override {}
  void exit(std::int32_t) override {}
  void search(zelk::ConstSearch&) override {}
  void search(zelk::Search&) override {}
  void search(zelk::ConstItemSearch<zelk::GenericItem>&) override {}
  void search(zelk::ItemSearch<zelk::GenericItem>&) override {}
  zelk::Attribute* getAttribute(const std::string&) override { return nullptr; }
  const zelk::Attribute* getAttribute(const std::string&) const override { return nullptr; }
};

TEST(FilesPlugin, DescribesItselfAndNeedsStatusAndEvents) {
  auto* plugin = new ZelkFilesImpl();
  EXPECT_EQ(plugin->name(), L"Files");
  const auto needed = plugin->dependencies().dependencies;
  ASSERT_EQ(needed.size(), 3U);
  for (const wchar_t* name : {L"Events", L"MessageLog", L"Status"}) {
    EXPECT_EQ(needed.count(PluginDependency(name)), 1U) << plat::toUtf8(name);
  }
  EmptyHost host;
  EXPECT_FALSE(plugin->start(host));
  plugin->stop();
  SearchImpl deeper("Files\\Progress");
  try {
    plugin->search(deeper);
    ADD_FAILURE() << "a second element";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Progress");
  }
  ConstSearchImpl only("Files");
  EXPECT_NO_THROW(static_cast<const ZelkFilesImpl*>(plugin)->search(only));
  plugin->release();
}

}  // namespace
