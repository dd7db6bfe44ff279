#pragma once

// The machine as the host's tests script it: whether hibernation is allowed
// and succeeds, which drives are attached and what the board is. Every call
// is recorded as one line ("unmount D:", "hibernate", "mount
// \Device\HarddiskVolume2 D:", "devices off", "midi stop", ...).

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "console_control.h"

namespace hosttest {

class ScriptedConsole final : public host::ConsoleControl {
public:
    bool allowed = true;
    bool hibernates = true;
    bool unmounts = true;
    bool console = true;
    std::wstring board = L"SKYBAY";
    std::set<std::wstring> attached{L"D:", L"E:"};
    std::vector<std::wstring> calls;
    // Also told every call, when set.
    std::function<void(const std::wstring&)> record;

    bool hibernationAllowed() override { return allowed; }
    bool hibernate() override {
        note(L"hibernate");
        return hibernates;
    }
    std::uint32_t lastError() override { return 5; }
    bool isConsoleSystem() override { return console; }
    std::wstring baseBoardProduct() override { return board; }
    bool unmountDrive(const std::wstring& drive) override {
        note(L"unmount " + drive);
        if (unmounts) {
            attached.erase(drive);
        }
        return unmounts;
    }
    bool driveExists(const std::wstring& drive) override { return attached.count(drive) != 0; }
    bool mountVolume(const std::wstring& device, const std::wstring& drive) override {
        note(L"mount " + device + L" " + drive);
        attached.insert(drive);
        return true;
    }
    std::int32_t setSurfaceDevicesEnabled(bool enabled) override {
        note(enabled ? L"devices on" : L"devices off");
        return 0;
    }
    std::int32_t rescanUsbDevices() override {
        note(L"rescan");
        return 0;
    }
    std::int32_t controlMidiService(const std::wstring& verb) override {
        note(L"midi " + verb);
        return 0;
    }

private:
    void note(const std::wstring& call) {
        calls.push_back(call);
        if (record) {
            record(call);
        }
    }
};

}  // namespace hosttest
