// The plug-in object of the file service without its neighbours.

#include <gtest/gtest.h>

#include "ZelkFilesImpl.h"
#include "platform/text.h"
#include "zelk/SearchImpl.h"
#include "zelktest/test_host.h"

namespace {

TEST(FilesPlugin, DescribesItselfAndNeedsStatusAndEvents) {
  auto* plugin = new ZelkFilesImpl();
  EXPECT_EQ(plugin->name(), L"Files");
  const auto needed = plugin->dependencies().dependencies;
  ASSERT_EQ(needed.size(), 3U);
  for (const wchar_t* name : {L"Events", L"MessageLog", L"Status"}) {
    EXPECT_EQ(needed.count(PluginDependency(name)), 1U) << plat::toUtf8(name);
  }
  zelktest::TestHost host;  // no plug-ins loaded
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
