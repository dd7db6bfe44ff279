#pragma once

// A model started in this program over the built program folder
// (ZELK_OUT_DIR): the host with the modules a benchmark names, its
// application data in a scratch folder that goes with it, and
// (StartedPlugin) this program's own plug-in, the one its objects' GetPlugin
// hands out, started on such a host. A benchmark that uses them links
// ZelkHostTestDoor and, for StartedPlugin, the plug-in's objects.
//
// The cases of one program that need the same started model share one
// (sharedHost): a model starts once per program, not once per case. A case
// that changes the shared model puts back what the later cases read. Two
// hosts never run side by side in one program: each module's plug-in object
// is its library's one, so a host that starts takes the objects of another.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/message_queue.h"
#include "platform/text.h"
#include "zelk/Plugin.h"
#include "zelk_test_env.h"
#include "zelkbench/Ratios.h"
#include "zelkhost/InProcessHost.h"

extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace zelkbench {

// The desk as the logic plug-ins find it: the trees the tree factory fills
// from the built configuration tree, the bus assignment and the surface
// driver that makes the bays.
inline const std::vector<std::wstring> kDeskModules = {
    L"ZelkXml.so",         L"ZelkMessageLog.so", L"ZelkEvents.so",      L"ZelkStatus.so",
    L"ZelkTables.so",      L"ZelkMixer.so",      L"ZelkVirtualDesk.so", L"ZelkPhysicalDesk.so",
    L"ZelkTreeFactory.so", L"ZelkBusAssign.so",  L"ZelkRizeDuzuvu.so"};

// Every plug-in module of the built program folder ("ZelkMixer.so" ...), in
// name order, but the one named by except: what a console starts, for a
// benchmark whose road every listener of the program takes part in.
inline std::vector<std::wstring> programModules(const std::wstring& except = {}) {
  std::vector<std::wstring> names;
  const std::filesystem::path folder = std::filesystem::path(zelktest::declared("ZELK_OUT_DIR")) / "bin_release";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::wstring name = plat::fromUtf8(entry.path().filename().string());
    if (entry.path().extension() == ".so" && name != except) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The built program folder's host for the model, with only the modules named
// (file names such as "ZelkMixer.so"), or every module of the folder as
// StartZelk starts them when none is named, started; its application data
// below "<what>-<pid>" in the temporary folder, removed when the host has
// stopped.
class ScratchHost {
 public:
  ScratchHost(const std::string& what, const std::wstring& model, const std::vector<std::wstring>& modules)
      : appData_(std::filesystem::temp_directory_path() / (what + "-" + std::to_string(getpid()))),
        host_(modules.empty() ? std::make_unique<zelkhost::InProcessHost>(programFolder(), model, appData_)
                              : std::make_unique<zelkhost::InProcessHost>(programFolder(), model, appData_, modules)) {}
  ~ScratchHost() {
    // As the host's main loop, which runs its messages between the stops.
    host_->stop([] {
      plat::Msg msg;
      while (plat::peekMessage(msg, plat::PM_REMOVE))
        plat::dispatchMessage(msg);
    });
    std::error_code ignored;
    std::filesystem::remove_all(appData_, ignored);
  }
  ScratchHost(const ScratchHost&) = delete;
  ScratchHost& operator=(const ScratchHost&) = delete;

  zelkhost::InProcessHost& host() { return *host_; }
  zelk::Plugins& plugins() { return host_->plugins(); }
  zelk::Attribute* attribute(const std::string& path) { return host_->getAttribute(path); }

 private:
  static std::wstring programFolder() { return plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")); }

  std::filesystem::path appData_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

// The program's one host: the one started before when it was asked for the
// same model and modules, else a new one after the earlier one stopped. It
// is kept until another is asked for, stopSharedHost or the program's end;
// what a case builds over it (a StartedPlugin) goes before it.
struct SharedHostSlot {
  std::wstring model;
  std::vector<std::wstring> modules;
  std::unique_ptr<ScratchHost> host;
};

inline SharedHostSlot& sharedHostSlot() {
  static SharedHostSlot slot;
  return slot;
}

inline void stopSharedHost() { sharedHostSlot().host.reset(); }

inline ScratchHost& sharedHost(const std::string& what, const std::wstring& model,
                               const std::vector<std::wstring>& modules) {
  SharedHostSlot& slot = sharedHostSlot();
  if (slot.host == nullptr || slot.model != model || slot.modules != modules) {
    slot.host.reset();
    slot.host = std::make_unique<ScratchHost>(what, model, modules);
    slot.model = model;
    slot.modules = modules;
    // At the program's end it stops before the objects of the libraries it
    // loaded go, which registered their ends after the slot's own.
    std::atexit(stopSharedHost);
  }
  return *slot.host;
}

// This program's plug-in, as class P, started on a host: one of its own or
// one the program shares. Stopped and released before its own host stops.
template <class P = zelk::Plugin>
class StartedPlugin {
 public:
  StartedPlugin(const std::string& what, const std::wstring& model, const std::vector<std::wstring>& modules)
      : own_(std::make_unique<ScratchHost>(what, model, modules)), host_(*own_) {
    start();
  }
  explicit StartedPlugin(ScratchHost& host) : host_(host) { start(); }
  ~StartedPlugin() {
    if (started_) object_->stop();
    if (object_ != nullptr) object_->release();
    own_.reset();
  }
  StartedPlugin(const StartedPlugin&) = delete;
  StartedPlugin& operator=(const StartedPlugin&) = delete;

  bool started() const { return started_; }
  // Only when started().
  P& plugin() { return *plugin_; }
  ScratchHost& host() { return host_; }
  zelk::Plugins& plugins() { return host_.plugins(); }
  zelk::Attribute* attribute(const std::string& path) { return host_.attribute(path); }

 private:
  void start() {
    GetPlugin(&object_);
    plugin_ = dynamic_cast<P*>(object_);
    started_ = plugin_ != nullptr && plugin_->start(host_.plugins());
  }

  std::unique_ptr<ScratchHost> own_;
  ScratchHost& host_;
  zelk::Plugin* object_ = nullptr;
  P* plugin_ = nullptr;
  bool started_ = false;
};

// Times the start of this program's plug-in (the one GetPlugin hands out)
// on the plug-ins given, once per iteration; taking, stopping and releasing
// it stay outside the timing. The mean is kept as the figure "start ms"; a
// start that fails skips the case ("<name> did not start").
inline void timeStarts(benchmark::State& state, zelk::Plugins& plugins, const std::string& name) {
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    zelk::Plugin* plugin = nullptr;
    GetPlugin(&plugin);
    state.ResumeTiming();
    const auto began = std::chrono::steady_clock::now();
    const bool started = plugin->start(plugins);
    total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    state.PauseTiming();
    if (!started) state.SkipWithError((name + " did not start").c_str());
    plugin->stop();
    plugin->release();
    state.ResumeTiming();
  }
  if (state.iterations() > 0) keepFigure("start ms", total / static_cast<double>(state.iterations()));
}

}  // namespace zelkbench
