#pragma once

// The least host object a plug-in's start, self test and searches need: the
// product, the main and data folders, the plug-ins it holds by name and search
// forwarding by the first path element. Main thread only, like the real one.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Plugin.h"
#include "zelk/Plugins.h"

namespace zelktest {

class TestHost : public zelk::Plugins {
 public:
  std::wstring product = L"Ta2";
  std::wstring mainDirectory;
  std::wstring dataDirectory;
  std::int32_t startMode = 2;  // 0 splash, 1 hibernation, 2 otherwise

  // Starts the plug-in and, when it starts, makes it reachable by name.
  bool start(zelk::Plugin* plugin);
  // Makes a stand-in the test owns reachable by name without starting it;
  // releaseAll leaves it alone.
  void add(zelk::Plugin& plugin);
  // Starts the plug-ins as the host orders them: by name, each after the
  // plug-ins it depends on (strong and, where present, weak ones; entries
  // filtered for other models are left out), as the host's table does; one
  // whose strong dependency is missing or did not start is not started, and
  // is released. Plug-ins already here (started or added) count as present.
  // Returns the names started, in start order.
  std::vector<std::wstring> startInHostOrder(const std::vector<zelk::Plugin*>& plugins);
  // Loads the modules of the test's plug-ins (zelk_plugin_test PLUGINS) and
  // starts them in the host's order; the modules stay loaded for the program.
  std::vector<std::wstring> startTestPlugins();
  // Stops, then releases, the started plug-ins in reverse start order.
  void releaseAll();

  zelk::Plugin* getPlugin(const std::wstring& name) override;
  std::vector<std::wstring> getLoadedPlugins() override;
  std::wstring getValue(const std::wstring& key) override;
  zelk::HostSystemInformation getSystemInformation() override;
  void loadPlugin(const std::wstring&) override {}
  void exit(std::int32_t) override {}
  // A first element that names no plug-in here throws zelk::InvalidSearchString.
  void search(zelk::ConstSearch& search) override;
  void search(zelk::Search& search) override;
  // Item searches go on in the named plug-in's root, as the host's do.
  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) override;
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override;
  // The one attribute at the path; null when the path finds none or several.
  zelk::Attribute* getAttribute(const std::string& path) override;
  const zelk::Attribute* getAttribute(const std::string& path) const override;

 private:
  struct Entry {
    std::wstring name;
    zelk::Plugin* plugin;
    bool started;
  };
  zelk::Plugin& pluginFor(const std::string& element);

  std::vector<Entry> plugins_;
};

}  // namespace zelktest
