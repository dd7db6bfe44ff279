// The hibernation manager's drive, device and tool steps: each is timed and
// reported in the developer trace; none throws.

#include "commands.h"
#include "host_object.h"
#include "host_status.h"
#include "platform/text.h"
#include "revo_mgr.h"
#include "zelk/Attribute.h"

namespace host {
namespace {

std::wstring lowerDrive(const std::wstring& drive) {
    return plat::asciiLower(drive);
}

}  // namespace

bool RevoMgr::boardNeedsDeviceRestart() {
    std::wstring product = services_.console->baseBoardProduct();
    const std::size_t first = product.find_first_not_of(L' ');
    if (product == L" ") {
        product.clear();
    } else if (first != std::wstring::npos) {
        product = product.substr(first);
    }
    trace(L"BaseBoardProduct is '" + product + L"'");
    const std::optional<bool> restart = deviceRestartOfBoard(product);
    if (!restart) {
        trace(L"BaseBoardProduct is unknown");
    }
    return restart.value_or(false);
}

bool RevoMgr::unmountDrive(const std::wstring& drive) {
    const std::uint32_t begin = services_.tickMs();
    const bool unmounted = services_.console->unmountDrive(drive);
    trace(L"REVO: Unmounted volume " + drive + L" within " + std::to_wstring(services_.tickMs() - begin) +
          L" msec");
    services_.wait(1000);
    return unmounted;
}

bool RevoMgr::mountDrive(const std::wstring& device, const std::wstring& drive) {
    if (!services_.console->isConsoleSystem()) {
        return false;
    }
    if (services_.console->driveExists(drive)) {
        return true;
    }
    const bool mounted = services_.console->mountVolume(device, drive);
    if (mounted) {
        trace(L"\nMounted  " + device + L" to drive '" + lowerDrive(drive) + L"'\n");
    }
    return mounted || services_.console->driveExists(drive);
}

bool RevoMgr::mountDataDrive() {
    const zelk::Attribute* os = statusAttribute(host_, "System Information", "OS Information", "OS Version");
    const bool wes7 = os && os->getType() == zelk::kTypeString && os->getValueAsString() == L"WES7Sp1";
    return mountDrive(wes7 ? L"\\Device\\HarddiskVolume3" : L"\\Device\\HarddiskVolume2", L"D:");
}

bool RevoMgr::mountSecondDrive() {
    return mountDrive(L"\\Device\\HarddiskVolume4", L"E:");
}

std::int32_t RevoMgr::timedStep(const std::wstring& description, const std::function<std::int32_t()>& step) {
    const std::uint32_t begin = services_.tickMs();
    const std::int32_t result = step();
    trace(L"REVO: " + description + L" within " + std::to_wstring(services_.tickMs() - begin) + L" msec");
    return result;
}

std::int32_t RevoMgr::disableSurfaceDevices() {
    return timedStep(L"Rizeduzuvu disabled", [this] { return services_.console->setSurfaceDevicesEnabled(false); });
}

std::int32_t RevoMgr::enableSurfaceDevices() {
    return timedStep(L"Rizeduzuvu enabled", [this] { return services_.console->setSurfaceDevicesEnabled(true); });
}

std::int32_t RevoMgr::rescanUsbDevices() {
    return timedStep(L"Rescanned USB", [this] { return services_.console->rescanUsbDevices(); });
}

std::int32_t RevoMgr::controlMidiService(const std::wstring& verb) {
    return timedStep(verb + L" MIDI service", [this, &verb] { return services_.console->controlMidiService(verb); });
}

}  // namespace host
