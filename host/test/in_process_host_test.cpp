#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "zelkhost/InProcessHost.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"

namespace zelkhost {
namespace {

std::string driveD() {
    const char* value = std::getenv("ZELK_DRIVE_D");
    return value == nullptr ? std::string() : value;
}

// Each console run of a process gets the drive below its own application
// data: the one named for an earlier run gives way (its test removed that
// folder, which the next run would make again and share), while a drive the
// caller named holds for every run.
TEST(InProcessHostDrive, EachRunGetsItsOwnDriveUnlessTheCallerNamedOne) {
    zelktest::setEnvironmentForTest("ZELK_DRIVE_D", nullptr);
    const zelktest::ScratchFolder first("drive-first"), second("drive-second"), caller("drive-caller");
    nameDataDrive(first.path());
    EXPECT_EQ(driveD(), (first.path() / "d").string());
    EXPECT_TRUE(std::filesystem::is_directory(first.path() / "d"));
    nameDataDrive(second.path());
    EXPECT_EQ(driveD(), (second.path() / "d").string());
    EXPECT_TRUE(std::filesystem::is_directory(second.path() / "d"));

    zelktest::setEnvironmentForTest("ZELK_DRIVE_D", caller.path().c_str());
    nameDataDrive(first.path());
    EXPECT_EQ(driveD(), caller.path().string());
}

}  // namespace
}  // namespace zelkhost
