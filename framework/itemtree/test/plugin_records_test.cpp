/*
 * Checks how version texts become numbers, how the plugin's version record agrees with the host's,
 * how text is split at delimiters, and how the dependency set orders and refuses entries.
 * VersionBlock carries optional texts, and VersionInformation turns them into four numbers each
 * for file and product. The record from makePluginVersion is then compared with
 * VersionInformation(nullptr).
 */
#include <gtest/gtest.h>

#include "zelk/PluginDependency.h"
#include "zelk/PluginVersion.h"

namespace {

using Numbers = std::vector<std::uint32_t>;

Numbers fileOf(const VersionInformation& v) { return {v.fileVersion, v.fileVersion + 4}; }
Numbers productOf(const VersionInformation& v) { return {v.productVersion, v.productVersion + 4}; }

TEST(Version, BlockTextsBecomeNumbers) {
  struct Case { const wchar_t* text; Numbers file; Numbers product; };
  // Each part is read up to its first character that is no digit: x4 gives 0, 8b gives 8, and a
  // fifth part is dropped. The product's fourth number comes out 0 even where the text has 360.
  const Case cases[] = {
      {L"6.4.8.360", {6, 4, 8, 360}, {6, 4, 8, 0}},
      {L"6, 4, 8, 360", {6, 4, 8, 360}, {6, 4, 8, 0}},
      {L"6.4", {6, 4, 0, 0}, {6, 4, 0, 0}},
      {L"6.x4.8b.9.10", {6, 0, 8, 9}, {6, 0, 8, 0}},
      {L"", {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    VersionBlock block;
    block.fileVersion = c.text;
    block.productVersion = c.text;
    const VersionInformation information(block);
    EXPECT_EQ(fileOf(information), c.file) << std::wstring(c.text).size();
    EXPECT_EQ(productOf(information), c.product);
  }
}

TEST(Version, MissingBlockGivesZerosAndAValidRecordOfThisBuild) {
  const VersionInformation none{VersionBlock{}};
  EXPECT_EQ(fileOf(none), (Numbers{0, 0, 0, 0}));
  EXPECT_EQ(none.specialBuild, L"");
  VersionBlock texts;
  texts.specialBuild = L"beta";
  texts.privateBuild = L"lab";
  EXPECT_EQ(VersionInformation(texts).privateBuild, L"lab");

  const PluginVersion version = makePluginVersion();
  const VersionInformation host(nullptr);
  EXPECT_EQ(version.valid, 1);
  EXPECT_EQ(version.fileVersion, VersionNumber(host.fileVersion[0], host.fileVersion[1], host.fileVersion[2],
                                               host.fileVersion[3]));
  EXPECT_EQ(version.productVersion.revision, 0u);
  EXPECT_EQ(version.specialBuild, host.specialBuild);
  // An absent text counts as empty here, so the file version must be both present and filled.
  EXPECT_EQ(VersionBlock::ofThisBuild().fileVersion.value_or(L"").empty(), false);
}

TEST(Version, TokenizeSkipsRunsOfDelimiters) {
  EXPECT_EQ(Tokenize(L",,a,.b..", L",."), (std::vector<std::wstring>{L"a", L"b"}));
  EXPECT_EQ(Tokenize(L"...", L"."), std::vector<std::wstring>{});
  EXPECT_EQ(Tokenize(L"one", L","), std::vector<std::wstring>{L"one"});
}

TEST(Dependencies, OrderedAndUniqueByName) {
  PluginDependencies dependencies;
  PluginDependency weakXml(L"Xml");
  weakXml.kind = PluginDependency::kWeak;
  dependencies.dependencies.insert(PluginDependency(L"Xml"));
  // Order and equality go by name alone, so this weak Xml is refused and the strong one inserted
  // before it stays, as the check of the last element confirms.
  dependencies.dependencies.insert(weakXml);
  dependencies.dependencies.insert(PluginDependency(L"Mixer"));
  dependencies.dependencies.insert(PluginDependency(L"Core"));
  ASSERT_EQ(dependencies.dependencies.size(), 3u);
  EXPECT_EQ(dependencies.dependencies.begin()->name, L"Core");
  EXPECT_EQ(dependencies.dependencies.rbegin()->kind, PluginDependency::kStrong);
  EXPECT_TRUE(dependencies.extendedPlugins.empty());
  EXPECT_TRUE(dependencies.products.empty());
}

}  // namespace
