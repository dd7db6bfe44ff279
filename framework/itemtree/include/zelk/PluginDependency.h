#pragma once

// The dependency description every plug-in hands the host: the plug-ins it
// needs (strong or weak, optionally only for some models), the plug-ins it
// extends, and the models it is made for. Entries are ordered and unique by
// name alone, so a second entry of a name already present changes nothing.

#include <set>
#include <string>

struct PluginDependency {
  enum Kind : int { kStrong = 0, kWeak = 1 };

  explicit PluginDependency(const std::wstring& pluginName) : name(pluginName) {}

  std::wstring name;            // as the plug-in reports its own name, e.g. "Xml"
  int kind = kStrong;
  std::wstring productFilter;   // empty for every model, else e.g. "Ke1,Ke1k,De2d"

  friend bool operator<(const PluginDependency& a, const PluginDependency& b) { return a.name < b.name; }
};

struct PluginDependencies {
  std::set<PluginDependency> dependencies;
  std::set<PluginDependency> extendedPlugins;
  std::set<std::wstring> products;  // empty: made for every model
};
