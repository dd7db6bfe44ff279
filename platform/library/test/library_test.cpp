#include "platform/library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "platform/text.h"
#include "zelk_test_env.h"

namespace {

namespace stdfs = std::filesystem;

const std::wstring kModule = plat::fromUtf8(zelktest::declared("ZELK_TEST_MODULE"));
using Sum = int(int, int);

// Whether a file is mapped into this process, to see that an unload really
// took the library out of memory.
bool isMapped(const std::wstring& path) {
  std::ifstream maps("/proc/self/maps");
  std::stringstream all;
  all << maps.rdbuf();
  return all.str().find(plat::toUtf8(path)) != std::string::npos;
}

TEST(Library, LoadsCallsAndUnloads) {
  ASSERT_FALSE(isMapped(kModule));
  auto library = plat::Library::load(kModule);
  ASSERT_TRUE(library) << plat::toUtf8(plat::Library::lastError());
  EXPECT_EQ(library.path(), kModule);
  EXPECT_NE(library.baseAddress(), 0u);
  Sum* sum = library.function<Sum>("zelkTestSum");
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum(2, 40), 42);
  EXPECT_EQ(plat::modulePathOf(reinterpret_cast<const void*>(sum)), kModule);
  EXPECT_TRUE(isMapped(kModule));

  EXPECT_TRUE(library.unload());
  EXPECT_FALSE(library);
  EXPECT_EQ(library.symbol("zelkTestSum"), nullptr);
  EXPECT_FALSE(isMapped(kModule));
  EXPECT_TRUE(library.unload()) << "nothing loaded is nothing to fail";
}

TEST(Library, OwnerMovesAndUnloadsWhenDestroyed) {
  {
    plat::Library moved;
    {
      auto first = plat::Library::load(kModule);
      ASSERT_TRUE(first);
      moved = std::move(first);
      EXPECT_FALSE(first);  // NOLINT: the moved-from state is part of the contract
    }
    EXPECT_TRUE(isMapped(kModule)) << "the moved-from object must not unload";
    EXPECT_EQ(moved.function<Sum>("zelkTestSum")(1, 1), 2);
  }
  EXPECT_FALSE(isMapped(kModule));
}

TEST(Library, SystemFormPathsAreMappedAndMatchedIgnoringCase) {
  std::string pattern = (stdfs::temp_directory_path() / "zelk-library-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const stdfs::path folder(pattern);
  stdfs::create_directories(folder / "Bin_Release");
  stdfs::copy_file(zelktest::declared("ZELK_TEST_MODULE"), folder / "Bin_Release" / "ZelkTest.so");
  {
    auto library = plat::Library::load(plat::fromUtf8(pattern) + L"\\bin_release\\\\zelktest.SO");
    ASSERT_TRUE(library) << plat::toUtf8(plat::Library::lastError());
    EXPECT_EQ(library.path(), plat::fromUtf8((folder / "Bin_Release" / "ZelkTest.so").string()));
    EXPECT_EQ(library.function<Sum>("zelkTestSum")(3, 4), 7);
  }
  stdfs::remove_all(folder);
}

TEST(Library, FailuresSayWhat) {
  const auto missing = plat::Library::load(L"/nonexistent/ZelkNothing.so");
  EXPECT_FALSE(missing);
  EXPECT_NE(plat::Library::lastError().find(L"ZelkNothing.so"), std::wstring::npos);
  EXPECT_NE(plat::Library::lastError().find(L"No such file"), std::wstring::npos);
  EXPECT_FALSE(plat::Library::load(L""));
  EXPECT_FALSE(plat::Library::lastError().empty());

  auto library = plat::Library::load(kModule);
  ASSERT_TRUE(library);
  EXPECT_EQ(library.symbol("GetPlugin"), nullptr);
  EXPECT_NE(plat::Library::lastError().find(L"GetPlugin"), std::wstring::npos);
}

// A library whose destructors end a thread of its own: the thread's last
// steps must not wait for the loader's lock the unload holds.
TEST(Library, AnUnloadThatEndsTheLibrarysThreadReturns) {
    auto library = plat::Library::load(kModule);
    ASSERT_TRUE(library) << plat::toUtf8(plat::Library::lastError());
    auto* start = library.function<void()>("zelkTestStartWorker");
    ASSERT_NE(start, nullptr);
    start();
    auto unloaded = std::async(std::launch::async, [&library] { return library.unload(); });
    if (unloaded.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // The loader's lock stays held: nothing more of this process can run.
        std::fprintf(stderr, "the unload did not return within 30 s\n");
        std::_Exit(1);
    }
    EXPECT_TRUE(unloaded.get());
    EXPECT_FALSE(isMapped(kModule));
}

TEST(Library, ProgramAndModulePaths) {
  const std::wstring program = plat::programPath();
  EXPECT_TRUE(program.ends_with(L"/platform_library_test")) << plat::toUtf8(program);
  EXPECT_TRUE(stdfs::exists(plat::toUtf8(program)));
  EXPECT_EQ(plat::modulePathOf(reinterpret_cast<const void*>(&isMapped)), program);
  EXPECT_NE(plat::modulePathOf(reinterpret_cast<const void*>(&plat::programPath)), program);
  EXPECT_EQ(plat::modulePathOf(nullptr), L"");
  // The shared libraries' folder is where the platform library itself was loaded from.
  const std::string libraries = plat::toUtf8(plat::sharedLibraryFolder());
  EXPECT_TRUE(stdfs::exists(libraries + "/libZelkPlatform.so")) << libraries;
  EXPECT_NE(stdfs::path(plat::toUtf8(program)).parent_path(), stdfs::path(libraries));
}

}  // namespace
