#include "zelktest/plugin_module.h"

#include <map>
#include <memory>
#include <string>

#include "platform/text.h"

namespace zelktest {

PluginModule::PluginModule(const char* path) : library_(plat::Library::load(plat::fromUtf8(path))) {
  if (library_.isLoaded()) {
    getPlugin_ = library_.function<zelk::Plugin**(zelk::Plugin**)>("GetPlugin");
  }
}

zelk::Plugin* PluginModule::plugin() const {
  zelk::Plugin* object = nullptr;
  if (getPlugin_ != nullptr) {
    getPlugin_(&object);
  }
  return object;
}

PluginModule& moduleAt(const char* path) {
  static std::map<std::string, std::unique_ptr<PluginModule>> modules;
  auto& module = modules[path];
  if (!module) {
    module = std::make_unique<PluginModule>(path);
  }
  return *module;
}

}  // namespace zelktest
