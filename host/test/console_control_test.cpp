// The machine back end: a PC refuses every console step; on a console the
// drive check asks whether the drive's folder is a mount point of its own,
// and only the two service verbs are passed on.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "console_control.h"

namespace host {
namespace {

TEST(MachineConsoleControl, APcRefusesEveryConsoleStep) {
    std::vector<std::wstring> traced;
    auto pc = makeMachineConsoleControl(false, [&traced](const std::wstring& line) { traced.push_back(line); });
    EXPECT_FALSE(pc->isConsoleSystem());
    EXPECT_FALSE(pc->hibernationAllowed());
    EXPECT_FALSE(pc->hibernate());
    EXPECT_NE(pc->lastError(), 0U);
    EXPECT_FALSE(pc->unmountDrive(L"D:"));
    EXPECT_FALSE(pc->mountVolume(L"\\Device\\HarddiskVolume2", L"D:"));
    EXPECT_NE(pc->setSurfaceDevicesEnabled(false), 0);
    EXPECT_NE(pc->rescanUsbDevices(), 0);
    EXPECT_NE(pc->controlMidiService(L"stop"), 0);
    EXPECT_TRUE(traced.empty());  // no tool was run
}

TEST(MachineConsoleControl, DrivesAreMountPointsAndOnlyTwoServiceVerbsPass) {
    auto console = makeMachineConsoleControl(true, [](const std::wstring&) {});
    const auto folder = std::filesystem::temp_directory_path() / ("drive-e-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    setenv("ZELK_DRIVE_D", "/proc", 1);
    setenv("ZELK_DRIVE_E", folder.c_str(), 1);
    EXPECT_TRUE(console->driveExists(L"D:"));
    EXPECT_FALSE(console->driveExists(L"E:"));  // a plain folder of the temporary file system
    EXPECT_EQ(console->controlMidiService(L"restart; reboot"), EINVAL);
    unsetenv("ZELK_DRIVE_D");
    unsetenv("ZELK_DRIVE_E");
    std::filesystem::remove(folder);
}

}  // namespace
}  // namespace host
