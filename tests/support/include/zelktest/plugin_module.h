#pragma once

// A plug-in module loaded by path, as the host loads it, and reached through
// its one export GetPlugin.

#include "platform/library.h"
#include "zelk/Plugin.h"

namespace zelktest {

class PluginModule {
 public:
  // Loads the module; a failed load leaves plat::Library::lastError() set.
  explicit PluginModule(const char* path);
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  bool isLoaded() const { return library_.isLoaded(); }
  // The module's export; null when it was not loaded or exports none.
  GetPluginFunction getPluginFunction() const { return getPlugin_; }
  // The module's plug-in object (a new one after a release); null when the
  // module has no GetPlugin.
  zelk::Plugin* plugin() const;

 private:
  plat::Library library_;
  GetPluginFunction getPlugin_ = nullptr;
};

// The module at the path, loaded once for the whole test program, so each
// plug-in's library stays put while tests create and release its object.
PluginModule& moduleAt(const char* path);

}  // namespace zelktest
