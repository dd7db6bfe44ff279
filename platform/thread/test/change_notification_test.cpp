/*
 * Checks that a folder watch signals when names inside the folder change and stays quiet for
 * content and mode changes. Each parameterised case prepares a temporary folder, creates the
 * watch, performs one action and waits for the expected outcome. The separate tests cover paths
 * that cannot be watched, folders that appear later and the loss of the watched folder itself.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "platform/change_notification.h"
#include "platform/handle.h"
#include "test_support.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of the statement, so the file is complete on return.
void writeFile(const fs::path& path, const char* text) { std::ofstream(path) << text; }

struct ChangeCase {
    const char* name;
    std::function<void(const fs::path&)> act;  // in a folder holding "a.txt" and "sub"
    bool subtree;
    bool signals;
};

// Found by GoogleTest when it prints a parameter, so failures show the case name.
void PrintTo(const ChangeCase& changeCase, std::ostream* out) { *out << changeCase.name; }

class ChangeNotificationTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeNotificationTest, SignalsOnNameChangesOnly) {
    test::TempDir dir;
    writeFile(dir.path() / "a.txt", "old");
    fs::create_directory(dir.path() / "sub");
    auto watch = ChangeNotification::create(dir.path(), GetParam().subtree);
    ASSERT_NE(watch, nullptr);
    // The files were made before the watch, so neither they nor the act of creating it may leave a
    // signal.
    EXPECT_EQ(waitForSingleObject(*watch, 0), WAIT_TIMEOUT);
    GetParam().act(dir.path());
    // An expected signal may take up to 2 s but ends the wait as it arrives; a quiet case always
    // spends its full time, hence the short 100 ms.
    EXPECT_EQ(waitForSingleObject(*watch, GetParam().signals ? 2000 : 100),
              GetParam().signals ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    EXPECT_TRUE(watch->rearm());
    EXPECT_EQ(waitForSingleObject(*watch, 0), WAIT_TIMEOUT) << "rearm drains what was pending";
}

// The last two cases perform the same action and differ only in the subtree flag, which alone
// decides whether they signal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeNotificationTest,
    ::testing::Values(
        ChangeCase{"createFile", [](const fs::path& d) { writeFile(d / "b.txt", "x"); }, false, true},
        ChangeCase{"createFolder", [](const fs::path& d) { fs::create_directory(d / "new"); }, false, true},
        ChangeCase{"renameFile", [](const fs::path& d) { fs::rename(d / "a.txt", d / "c.txt"); }, false, true},
        ChangeCase{"deleteFile", [](const fs::path& d) { fs::remove(d / "a.txt"); }, false, true},
        ChangeCase{"renameFolder", [](const fs::path& d) { fs::rename(d / "sub", d / "sub2"); }, false, true},
        ChangeCase{"rewriteContent", [](const fs::path& d) { writeFile(d / "a.txt", "new content"); }, false, false},
        ChangeCase{"changeMode", [](const fs::path& d) { ::chmod((d / "a.txt").c_str(), 0600); }, false, false},
        ChangeCase{"fileInSubfolderShallow", [](const fs::path& d) { writeFile(d / "sub" / "x", "x"); }, false,
                   false},
        ChangeCase{"fileInSubfolderSubtree", [](const fs::path& d) { writeFile(d / "sub" / "x", "x"); }, true,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangeNotificationRefusal, FilePathsAndMissingPathsAreRefused) {
    test::TempDir dir;
    writeFile(dir.path() / "file.txt", "x");
    EXPECT_EQ(ChangeNotification::create(dir.path() / "file.txt", false), nullptr);
    EXPECT_EQ(ChangeNotification::create(dir.path() / "missing", false), nullptr);
    EXPECT_EQ(ChangeNotification::create("", true), nullptr);
}

// The order matters: the first signal is for "late" itself, and rearm() has to run before the file
// is written so that the new folder is being watched by then.
TEST(ChangeNotificationSubtree, FoldersCreatedLaterAreWatchedAfterRearm) {
    test::TempDir dir;
    auto watch = ChangeNotification::create(dir.path(), true);
    ASSERT_NE(watch, nullptr);
    fs::create_directories(dir.path() / "late");
    ASSERT_EQ(waitForSingleObject(*watch, 2000), WAIT_OBJECT_0);
    ASSERT_TRUE(watch->rearm());
    writeFile(dir.path() / "late" / "inside.txt", "x");
    EXPECT_EQ(waitForSingleObject(*watch, 2000), WAIT_OBJECT_0);
}

// Removing the watched folder still signals, so a waiter wakes up; the false from rearm() is what
// tells it that there is nothing left to watch.
TEST(ChangeNotificationSubtree, RearmReportsTheWatchedFolderGone) {
    test::TempDir dir;
    fs::create_directory(dir.path() / "watched");
    auto watch = ChangeNotification::create(dir.path() / "watched", false);
    ASSERT_NE(watch, nullptr);
    fs::remove(dir.path() / "watched");
    ASSERT_EQ(waitForSingleObject(*watch, 2000), WAIT_OBJECT_0);
    EXPECT_FALSE(watch->rearm());
}

}  // namespace
}  // namespace plat
