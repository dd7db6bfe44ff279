#include "zelktest/test_host.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"

namespace zelktest {

bool TestHost::start(zelk::Plugin* plugin) {
  const bool started = plugin->start(*this);
  if (started) {
    plugins_.push_back({plugin->name(), plugin, true});
  }
  return started;
}

std::vector<std::wstring> TestHost::startInHostOrder(const std::vector<zelk::Plugin*>& plugins) {
  std::map<std::wstring, zelk::Plugin*> waiting;
  for (zelk::Plugin* plugin : plugins) {
    waiting[plugin->name()] = plugin;
  }
  std::vector<std::wstring> started;
  std::set<std::wstring> visiting;
  // Whether the plug-in is here and started once the call returns.
  std::function<bool(std::wstring)> startNamed = [&](const std::wstring name) {
    if (getPlugin(name) != nullptr) {
      return true;
    }
    const auto found = waiting.find(name);
    if (found == waiting.end() || !visiting.insert(name).second) {
      return false;
    }
    zelk::Plugin* plugin = found->second;
    bool ready = true;
    for (const PluginDependency& dependency : plugin->dependencies().dependencies) {
      if (!dependency.productFilter.empty() && dependency.productFilter.find(product) == std::wstring::npos) {
        continue;
      }
      const bool present = startNamed(dependency.name);
      ready = ready && (present || dependency.kind == PluginDependency::kWeak);
    }
    waiting.erase(found);
    if (ready && start(plugin)) {
      started.push_back(name);
      return true;
    }
    plugin->release();
    return false;
  };
  while (!waiting.empty()) {
    startNamed(waiting.begin()->first);
  }
  return started;
}

std::vector<std::wstring> TestHost::startTestPlugins() {
  std::vector<zelk::Plugin*> plugins;
  for (const std::wstring& name : testPluginNames()) {
    PluginModule& module = moduleAt(testPluginModule(name).c_str());
    if (zelk::Plugin* plugin = module.plugin()) {
      plugins.push_back(plugin);
    }
  }
  return startInHostOrder(plugins);
}

void TestHost::add(zelk::Plugin& plugin) { plugins_.push_back({plugin.name(), &plugin, false}); }

void TestHost::releaseAll() {
  for (auto entry = plugins_.rbegin(); entry != plugins_.rend(); ++entry) {
    if (entry->started) {
      entry->plugin->stop();
    }
  }
  for (auto entry = plugins_.rbegin(); entry != plugins_.rend(); ++entry) {
    if (entry->started) {
      entry->plugin->release();
    }
  }
  plugins_.clear();
}

zelk::Plugin* TestHost::getPlugin(const std::wstring& name) {
  for (const Entry& entry : plugins_) {
    if (entry.name == name) {
      return entry.plugin;
    }
  }
  return nullptr;
}

std::vector<std::wstring> TestHost::getLoadedPlugins() {
  std::vector<std::wstring> names;
  for (const Entry& entry : plugins_) {
    names.push_back(entry.name);
  }
  return names;
}

std::wstring TestHost::getValue(const std::wstring& key) {
  if (key == L"MainDirectory") {
    return mainDirectory;
  }
  return key == L"DataDirectory" ? dataDirectory : std::wstring();
}

zelk::HostSystemInformation TestHost::getSystemInformation() {
  zelk::HostSystemInformation information;
  information.productName = product;
  information.startMode = startMode;
  return information;
}

void TestHost::search(zelk::ConstSearch& search) { pluginFor(search.current()).search(search); }

void TestHost::search(zelk::Search& search) { pluginFor(search.current()).search(search); }

void TestHost::search(zelk::ConstItemSearch<zelk::GenericItem>& search) {
  const zelk::Plugin& plugin = pluginFor(search.current());
  zelk::forwardToRoot(plugin.getRoot(), search);
}

void TestHost::search(zelk::ItemSearch<zelk::GenericItem>& search) {
  zelk::forwardToRoot(pluginFor(search.current()).getRoot(), search);
}

// The host object's contract: a bad path gives null, never an exception.
zelk::Attribute* TestHost::getAttribute(const std::string& path) {
  SearchImpl search(path);
  try {
    this->search(search);
  } catch (const zelk::InvalidSearchString&) {
    return nullptr;
  }
  return search.getResults().size() == 1 ? search.getResults().front() : nullptr;
}

const zelk::Attribute* TestHost::getAttribute(const std::string& path) const {
  return const_cast<TestHost*>(this)->getAttribute(path);
}

zelk::Plugin& TestHost::pluginFor(const std::string& element) {
  zelk::Plugin* plugin = getPlugin(plat::widenBytes(element));
  if (plugin == nullptr) {
    throw zelk::InvalidSearchString{element};
  }
  return *plugin;
}

}  // namespace zelktest
