#pragma once

// The test door to the host (target ZelkHostTestDoor): the host object of
// StartZelk run inside the calling program over a program folder, for the
// tests of other modules and for tools that need the plug-ins as the host
// starts them. It is a PC, not a console; files go through platform/fs. The
// object and every call belong to the thread that made it, which plays the
// host's main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "zelk/Plugins.h"

namespace host {
class Plugins;
}

namespace zelkhost {

// The host's word for where a plug-in stands (its numbers are the host's).
enum class PluginState : std::int32_t {
  notLoaded = 0,
  loading = 1,
  loaded = 2,
  failed = 3,
  missingDependencies = 4,
  missingExtensions = 5,
  notForProduct = 6,
  stopping = 7,
  stopped = 8,
};

// What the host's self-test run reported: cases passed and failed per
// plug-in, and the log text the host writes.
struct SelfTestRun {
  struct Counts {
    std::int32_t succeeded = 0;
    std::int32_t failed = 0;
  };
  std::map<std::wstring, Counts> counts;
  // Over every case the run reported, as its summary line counts them.
  std::int32_t succeeded = 0;
  std::int32_t failed = 0;
  std::wstring text;
};

// Where the host writes its start and stop log, one call per entry
// ("Mixer : starting...", "Mixer : ok", the start-up time). Empty: the
// host's own place, the error stream.
using HostLog = std::function<void(const std::wstring& entry)>;

// Told after each plug-in's start attempt, on the calling thread, before the
// next plug-in starts: a tool that follows attributes subscribes as soon as
// they exist, ahead of the plug-ins that start after their owner.
using PluginStarted = std::function<void(zelk::Plugins& host, const std::wstring& plugin)>;

// Told when a plug-in asks the host to end the program (zelk::Plugins::exit,
// the power-off page's answers among them) with the exit code, on the
// thread that asked; StartZelk ends its loop with that code.
using ExitRequested = std::function<void(std::int32_t code)>;

// How StartZelk was started. Without a switch it is the PC edition's
// offline editor (start mode 2): the data folder is the user's, the surface
// emulation has its help texts and its online mode, which starts offline
// and keeps the core driver from the core until the PC goes online. With
// the splash switch it starts as a console does (start mode 0), with the
// data drive D:\ (here the folder "d" below appDataFolder unless
// ZELK_DRIVE_D names one): a run that plays a console beside a core.
enum class StartSwitch { none, splash };

// Names the data drive D:\ of a console run: the folder "d" below
// appDataFolder (made here), unless ZELK_DRIVE_D names another than the one
// this door named for an earlier run of the process.
void nameDataDrive(const std::filesystem::path& appDataFolder);

class InProcessHost {
 public:
     // Loads every "*.so" of <programFolder>\bin_release, registers the plug-ins
     // and starts them in the host's order for the product. Application data
     // goes below appDataFolder; the start and stop log goes to log; started
     // hears of each start; exited of a plug-in's request to end the program.
     InProcessHost(const std::wstring& programFolder, const std::wstring& product,
                   const std::filesystem::path& appDataFolder, HostLog log = {}, PluginStarted started = {},
                   StartSwitch start = StartSwitch::none, ExitRequested exited = {});
     // Stops every plug-in (as the host does at its end) and unloads them.
     ~InProcessHost();
     InProcessHost(const InProcessHost&) = delete;
     InProcessHost& operator=(const InProcessHost&) = delete;
     // As above, but loads only the modules of bin_release named, file names
     // such as "ZelkMixer.so", in that order (for a tool that needs a few).
     InProcessHost(const std::wstring& programFolder, const std::wstring& product,
                   const std::filesystem::path& appDataFolder, const std::vector<std::wstring>& modules);

     // The host object as the plug-ins see it.
     zelk::Plugins& plugins();
     zelk::Plugin* getPlugin(const std::wstring& name);
     zelk::Attribute* getAttribute(const std::string& path);
     // The plug-ins that started, in start order.
     std::vector<std::wstring> loadedPlugins();
     // notLoaded for a name the host does not know.
     PluginState stateOf(const std::wstring& name) const;
     // Runs every started plug-in's self test as the host's command does.
     SelfTestRun testAll();
     // Stops and unloads every plug-in now (the destructor does it otherwise);
     // betweenStops runs after each plug-in's stop, as the host's main loop
     // runs its messages there.
     void stop(const std::function<void()>& betweenStops = [] {});

 private:
  std::unique_ptr<host::Plugins> host_;
};

std::ostream& operator<<(std::ostream& out, PluginState state);

}  // namespace zelkhost
