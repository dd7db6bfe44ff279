// The console's machine work on Linux: hibernation through the kernel's
// power state file (the write returns after the resume), the data drives
// through their fstab entries, the surface's USB devices through their
// authorisation switch and the MIDI driver's service through systemd. A PC
// refuses all of it. Tools run by full path with fixed arguments only.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "console_control.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/tool_runner.h"

namespace host {
namespace {

constexpr char kPowerState[] = "/sys/power/state";
constexpr char kBoardName[] = "/sys/class/dmi/id/board_name";
constexpr char kUsbDevices[] = "/sys/bus/usb/devices";
constexpr char kMount[] = "/bin/mount";
constexpr char kUmount[] = "/bin/umount";
constexpr char kSystemctl[] = "/bin/systemctl";
// The deliverable's settings: the surface hardware's USB vendor id and the
// unit of the MIDI driver's service.
constexpr char kSurfaceUsbVendor[] = "1c0f";
constexpr char kMidiServiceUnit[] = "zelk-midi.service";

std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class LinuxConsoleControl final : public ConsoleControl {
public:
    LinuxConsoleControl(bool console, std::function<void(const std::wstring&)> trace)
        : console_(console), trace_(std::move(trace)) {}

    bool hibernationAllowed() override {
        return console_ && firstLine(kPowerState).find("disk") != std::string::npos &&
               ::access(kPowerState, W_OK) == 0;
    }

    bool hibernate() override {
        if (!hibernationAllowed()) {
            return fail(EPERM);
        }
        const int fd = ::open(kPowerState, O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            return fail(errno);
        }
        const bool written = ::write(fd, "disk", 4) == 4;
        const int error = errno;
        ::close(fd);
        return written || fail(error);
    }

    std::uint32_t lastError() override { return lastError_; }
    bool isConsoleSystem() override { return console_; }
    std::wstring baseBoardProduct() override { return plat::widenBytes(firstLine(kBoardName)); }

    bool unmountDrive(const std::wstring& drive) override {
        if (!console_ || !driveExists(drive)) {
            return fail(ENOENT);
        }
        const plat::ToolResult result = plat::runTool(kUmount, {folderOf(drive)}, trace_);
        return (result.exitStatus == 0 && !driveExists(drive)) || fail(result.error ? result.error : EBUSY);
    }

    // A drive exists when its folder is a mount point of its own.
    bool driveExists(const std::wstring& drive) override {
        const std::string folder = folderOf(drive);
        struct stat self {}, parent {};
        return ::stat(folder.c_str(), &self) == 0 && ::stat((folder + "/..").c_str(), &parent) == 0 &&
               self.st_dev != parent.st_dev;
    }

    // fstab says which partition backs each drive folder; the device name
    // of the other system only shows in the trace.
    bool mountVolume(const std::wstring&, const std::wstring& drive) override {
        if (!console_) {
            return fail(ENOENT);
        }
        const plat::ToolResult result = plat::runTool(kMount, {folderOf(drive)}, trace_);
        return result.exitStatus == 0 || fail(result.error ? result.error : EIO);
    }

    std::int32_t setSurfaceDevicesEnabled(bool enabled) override {
        if (!console_) {
            return ENOENT;
        }
        std::error_code error;
        for (const auto& device : std::filesystem::directory_iterator(kUsbDevices, error)) {
            if (firstLine(device.path() / "idVendor") == kSurfaceUsbVendor) {
                std::ofstream(device.path() / "authorized") << (enabled ? "1" : "0");
            }
        }
        return error ? error.value() : 0;
    }

    // Authorising a device again probes it; there is nothing else to rescan.
    std::int32_t rescanUsbDevices() override { return console_ ? 0 : ENOENT; }

    std::int32_t controlMidiService(const std::wstring& verb) override {
        if (!console_ || (verb != L"stop" && verb != L"start")) {
            return EINVAL;
        }
        return plat::runTool(kSystemctl, {plat::toUtf8(verb), kMidiServiceUnit}, trace_).error;
    }

private:
    bool fail(int error) {
        lastError_ = static_cast<std::uint32_t>(error);
        return false;
    }

    static std::string folderOf(const std::wstring& drive) {
        return plat::toUtf8(plat::fs::driveFolder(drive.empty() ? L'd' : drive.front()));
    }

    bool console_;
    std::function<void(const std::wstring&)> trace_;
    std::uint32_t lastError_ = 0;
};

}  // namespace

std::unique_ptr<ConsoleControl> makeMachineConsoleControl(bool console,
                                                          std::function<void(const std::wstring&)> trace) {
    return std::make_unique<LinuxConsoleControl>(console, std::move(trace));
}

}  // namespace host
