/*
 * Checks listConfigurationFiles on a temporary folder: which entries it lists, in what order, and
 * what it reports through the callback.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "service_fixture.h"
#include "xml/ConfigurationFolder.h"

namespace {

class ConfigurationFolder : public TempFolder {};

TEST_F(ConfigurationFolder, ListingTakesFilesInNameOrderAndSkipsFolders) {
  // b.xml is written first, so the expected order differs from the order of creation.
  write("b.xml", "<a/>");
  write("a.xml", "<a/>");
  write("c.txt", "");
  std::filesystem::create_directory(plat::toUtf8(at("f.xml")));
  std::vector<std::wstring> skipped;
  const std::wstring folder = at("");
  const std::vector<std::wstring> files = xml::listConfigurationFiles(
      folder.substr(0, folder.size() - 1), [&](const std::wstring& name) { skipped.push_back(name); });
  ASSERT_EQ(files.size(), 2u);
  EXPECT_NE(files[0].find(L"\\a.xml"), std::wstring::npos);
  EXPECT_NE(files[1].find(L"\\b.xml"), std::wstring::npos);
  // c.txt is neither listed nor reported; only the folder with a matching name reaches the
  // callback.
  EXPECT_EQ(skipped, std::vector<std::wstring>{L"f.xml"});
  EXPECT_TRUE(xml::listConfigurationFiles(at("missing"), nullptr).empty());
}

}  // namespace
