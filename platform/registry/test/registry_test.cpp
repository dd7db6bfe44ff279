#include "platform/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/text.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace stdfs = std::filesystem;
namespace reg = plat::registry;
using V = std::vector<std::wstring>;

// Every test gets its own store in a fresh folder; "outside" beside it shows
// what must never be touched.
class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(base_ / "outside");
    std::ofstream(base_ / "outside" / "keep") << "precious";
    zelktest::setEnvironmentForTest("ZELK_REGISTRY_ROOT", (base_ / "reg").c_str());
  }
  stdfs::path store(const std::string& relative) const { return base_ / "reg" / relative; }
  std::string fileText(const stdfs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  void writeRaw(const std::string& relative, const std::string& bytes) const {
    stdfs::create_directories(store(relative).parent_path());
    std::ofstream(store(relative), std::ios::binary) << bytes;
  }
  bool outsideIntact() const { return stdfs::exists(base_ / "outside" / "keep"); }

  zelktest::ScratchFolder scratch_{"zelk-registry"};
  const stdfs::path& base_ = scratch_.path();
};

TEST_F(RegistryTest, ValuesRoundTripWithCaseInsensitiveNames) {
  const wchar_t* key = L"SOFTWARE\\Tallowmere\\Ke";
  EXPECT_FALSE(reg::keyExists(key));
  ASSERT_TRUE(reg::createKey(key));
  EXPECT_TRUE(reg::keyExists(L"software\\TALLOWMERE\\ke\\"));
  EXPECT_TRUE(reg::createKey(L"Software\\Tallowmere"));

  ASSERT_TRUE(reg::writeString(key, L"Product", L"Di6 \u00E9\U0001F3B5"));
  EXPECT_EQ(*reg::readString(L"software\\tallowmere\\ke", L"PRODUCT"), L"Di6 \u00E9\U0001F3B5");
  EXPECT_EQ(fileText(store("SOFTWARE/Tallowmere/Ke/Product")), "Di6 \xC3\xA9\xF0\x9F\x8E\xB5");

  ASSERT_TRUE(reg::writeNumber(key, L"Count", 4294967295u));
  EXPECT_EQ(*reg::readNumber(key, L"count"), 4294967295u);
  ASSERT_TRUE(reg::writeNumber(key, L"COUNT", 42));
  EXPECT_EQ(fileText(store("SOFTWARE/Tallowmere/Ke/Count")), "42");
  EXPECT_EQ(*reg::valueNames(key), (V{L"Count", L"Product"}));

  EXPECT_EQ(reg::readNumber(key, L"Product").error(), EINVAL);
  EXPECT_EQ(reg::readString(key, L"Missing").error(), ENOENT);
  EXPECT_EQ(reg::writeString(L"SOFTWARE\\Nobody", L"x", L"y").error(), ENOENT);
  EXPECT_FALSE(stdfs::exists(store("SOFTWARE/Nobody")));
}

TEST_F(RegistryTest, NumbersReadFromHandWrittenText) {
  ASSERT_TRUE(reg::createKey(L"K"));
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  };
  const Case cases[] = {
      {" 42\r\n", true, 42},
      {"-1", true, 0xFFFFFFFFu},
      {"-2147483648", true, 0x80000000u},
      {"4294967295", true, 4294967295u},
      {"4294967296", false, 0},
      {"-2147483649", false, 0},
      {"", false, 0},
      {"12a", false, 0},
      {"+5", false, 0},
  };
  for (const auto& c : cases) {
    writeRaw("K/N", c.text);
    const auto read = reg::readNumber(L"k", L"n");
    if (c.ok) {
      ASSERT_TRUE(read) << '"' << c.text << '"';
      EXPECT_EQ(*read, c.value) << c.text;
    } else {
      EXPECT_EQ(read.error(), EINVAL) << '"' << c.text << '"';
    }
  }
}

TEST_F(RegistryTest, NamesThatCouldLeaveTheRootAreRefused) {
  ASSERT_TRUE(reg::createKey(L"K"));
  // A key named like a write's temporary file would be made but never listed.
  for (const wchar_t* key : {L"..", L"K\\..\\..\\outside", L"a/b", L".", L"K\\.\\x", L"K\\.zelk-tmp-x",
                             L".ZELK-TMP-y"}) {
    EXPECT_EQ(reg::createKey(key).error(), EINVAL) << plat::toUtf8(key);
    EXPECT_EQ(reg::writeString(key, L"v", L"x").error(), EINVAL) << plat::toUtf8(key);
    EXPECT_EQ(reg::deleteKey(key).error(), EINVAL) << plat::toUtf8(key);
  }
  for (const wchar_t* name : {L"", L"..", L"../keep", L"a\\b", L"x/y", L".zelk-tmp-x", L".Zelk-Tmp-x"}) {
    EXPECT_EQ(reg::writeString(L"K", name, L"x").error(), EINVAL) << plat::toUtf8(name);
    EXPECT_EQ(reg::readString(L"K", name).error(), EINVAL) << plat::toUtf8(name);
    EXPECT_EQ(reg::deleteValue(L"K", name).error(), EINVAL) << plat::toUtf8(name);
  }
  EXPECT_EQ(reg::readString(L"..\\outside", L"keep").error(), EINVAL);
  EXPECT_TRUE(outsideIntact());
  EXPECT_EQ(std::distance(stdfs::directory_iterator(store("K")), {}), 0);
}

TEST_F(RegistryTest, ListingsAreSortedAndSkipLeftovers) {
  for (const wchar_t* key : {L"R\\b", L"R\\A", L"R\\c"}) ASSERT_TRUE(reg::createKey(key));
  for (const wchar_t* name : {L"zeta", L"Alpha", L"beta"}) ASSERT_TRUE(reg::writeNumber(L"R", name, 1));
  writeRaw("R/.zelk-tmp-beta-0123456789abcdef", "cut short");
  EXPECT_EQ(*reg::subKeys(L"r"), (V{L"A", L"b", L"c"}));
  EXPECT_EQ(*reg::valueNames(L"r"), (V{L"Alpha", L"beta", L"zeta"}));
  EXPECT_EQ(reg::subKeys(L"missing").error(), ENOENT);
  EXPECT_EQ(reg::createKey(L"R\\zeta").error(), ENOTDIR);
  EXPECT_EQ(reg::writeNumber(L"R", L"A", 1).error(), EISDIR);
}

TEST_F(RegistryTest, DeletingKeysAndValues) {
  ASSERT_TRUE(reg::createKey(L"Top\\Mid\\Low"));
  ASSERT_TRUE(reg::writeString(L"Top\\Mid", L"v", L"x"));
  ASSERT_TRUE(reg::writeString(L"Top\\Mid\\Low", L"w", L"y"));
  stdfs::create_directory_symlink(base_ / "outside", store("Top/Mid/link"));

  EXPECT_TRUE(reg::deleteValue(L"top\\mid", L"V"));
  EXPECT_EQ(reg::deleteValue(L"Top\\Mid", L"v").error(), ENOENT);
  EXPECT_TRUE(reg::deleteKey(L"TOP\\mid"));
  EXPECT_FALSE(reg::keyExists(L"Top\\Mid"));
  EXPECT_TRUE(reg::keyExists(L"Top"));
  EXPECT_TRUE(outsideIntact()) << "a link inside a key is removed, never followed";
  EXPECT_EQ(reg::deleteKey(L"Top\\Mid").error(), ENOENT);
  EXPECT_EQ(reg::deleteKey(L"").error(), EINVAL);
  EXPECT_EQ(reg::deleteKey(L"\\\\").error(), EINVAL);
  EXPECT_TRUE(stdfs::exists(store("Top")));
}

TEST_F(RegistryTest, DefaultRootIsBelowTheDataRoot) {
  zelktest::setEnvironmentForTest("ZELK_REGISTRY_ROOT", nullptr);
  zelktest::setEnvironmentForTest("ZELK_DATA_ROOT", base_.c_str());
  EXPECT_EQ(reg::root(), plat::fromUtf8((base_ / "registry").string()));
  ASSERT_TRUE(reg::createKey(L"SYSTEM\\CurrentControlSet"));
  EXPECT_TRUE(stdfs::is_directory(base_ / "registry" / "SYSTEM" / "CurrentControlSet"));
}

}  // namespace
