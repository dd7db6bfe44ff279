#pragma once

// The upgrader's run from start to exit: the options of its command line,
// the console settings, the bays, the package search, the unpack folder, the
// package description, the window and its message loop, the restart or
// power-off of the console and the write filter's check at exit. The exit
// code is the program's only answer to whoever started it:
//   0 nothing installed (no package, not for this console, no window, ended
//     otherwise than through the button, a failed run; a failed REVO switch)
//   1 ended through the button, or a successful run ended otherwise
//   2 a restart is required, or REVO was switched off for a reinstall
//   3 REVO is active at exit
//   4 F8, or not every protected volume is under the write filter
//   5 the console must power off
//
// Threads: the caller's thread is the window thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConsoleIni.h"
#include "DeviceArrivalNotifier.h"
#include "PackageLocation.h"
#include "UpdateHandler.h"
#include "WriteFilter.h"
#include "platform/draw/types.h"
#include "platform/surface_usb.h"
#include "platform/window/window.h"
#include "upgrader/UpgraderSettings.h"

class MainFrame;

struct UpgraderOptions {
  bool onlyUpgrader = false;
  bool offline = false;
  bool dontReboot = false;
  bool prepareReinstall = false;
};

// Each option is found as a plain, case-sensitive piece of the whole text.
UpgraderOptions parseUpgraderOptions(const std::wstring& commandLine);

// Where the window goes: offline 800 x 330 centred on the primary display; on
// a console across the top of it, half its height on a Ke1, else 310 pixels.
// Without a display marked primary, the first one; all zeros without any.
plat::draw::Rect upgraderWindowRect(bool offline, const std::wstring& productName,
                                    const std::vector<plat::gui::DisplayInfo>& displays);

// What the run reaches outside itself; the defaults are the machine's.
struct UpgraderEnvironment {
  ConsoleIni console;
  UpgraderSettings settings;
  // The bays' driver (null: no bays).
  plat::surfaceusb::Driver* driver = nullptr;
  // The package: offline beside the program, else on the removable volumes.
  std::function<PackageLocation(bool offline, bool onlyUpgrader)> findPackage;
  std::function<std::unique_ptr<WriteFilter>(const std::wstring& volume)> openWriteFilter;
  // Whether "d:\RevoUpdateInProgress.exists" can be opened for reading.
  std::function<bool()> revoUpdateInProgress;
  // Restarts or powers off the machine.
  std::function<void(bool powerOff)> restartMachine;
  std::function<std::unique_ptr<DeviceArrivalNotifier>()> createNotifier;
  // Debugger output.
  std::function<void(const std::wstring&)> debugText;
  // What the update handler reaches (the pinger, FTP, archives, pauses);
  // without a pinger the ICMP echo, with the core settings of the settings.
  UpdateEnvironment update;
  std::shared_ptr<Pinger> ownPinger;
  // Called on the window thread once the window has started, before the
  // message loop runs (tests drive the window from here).
  std::function<void(MainFrame&)> windowStarted;
  // Called before the window is destroyed (tests take its picture).
  std::function<void(MainFrame&)> windowEnding;
  // The program's file version shown in the window; empty: the one of the
  // running program's version block.
  std::wstring fileVersion;
};

// Fills what the caller left empty with the machine's own.
void completeEnvironment(UpgraderEnvironment& environment);

int runUpgrader(const std::wstring& commandLine, UpgraderEnvironment environment);
