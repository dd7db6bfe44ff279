#pragma once

// What the hibernation manager asks of the machine: hibernation, the data
// drives and the surface's devices. Only a console can do these; the Linux
// back end does the real work there, a scripted one stands in for tests.
// Every operation runs on the main thread and may block it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace host {

class ConsoleControl {
public:
    virtual ~ConsoleControl() = default;

    // Whether the system lets this process hibernate the machine.
    virtual bool hibernationAllowed() = 0;
    // Hibernates and returns once the machine has resumed; false (with
    // lastError) when it did not hibernate.
    virtual bool hibernate() = 0;
    // The system error of the last failed operation.
    virtual std::uint32_t lastError() = 0;

    // Whether the machine is a console (an embedded system image).
    virtual bool isConsoleSystem() = 0;
    // The board's product name as the firmware reports it; empty when unknown.
    virtual std::wstring baseBoardProduct() = 0;

    // Drives are "D:" or "E:". True when the drive is detached afterwards.
    virtual bool unmountDrive(const std::wstring& drive) = 0;
    virtual bool driveExists(const std::wstring& drive) = 0;
    // Attaches the volume of the device name to the drive; false when the
    // volume is not there or cannot be attached.
    virtual bool mountVolume(const std::wstring& device, const std::wstring& drive) = 0;

    // The surface's USB devices and the MIDI driver's service. Each returns
    // 0 or the system error of the failed step; the output of the tools
    // they run goes to trace.
    virtual std::int32_t setSurfaceDevicesEnabled(bool enabled) = 0;
    virtual std::int32_t rescanUsbDevices() = 0;
    // verb is "stop" or "start".
    virtual std::int32_t controlMidiService(const std::wstring& verb) = 0;
};

// The back end of this machine: the Linux work on a console; on a PC a
// back end that refuses to hibernate and leaves drives and devices alone.
// trace receives the command lines and output of the tools it runs.
std::unique_ptr<ConsoleControl> makeMachineConsoleControl(bool console,
                                                          std::function<void(const std::wstring&)> trace);

}  // namespace host
