#pragma once

// A host object that hands every call to another one: a benchmark derives
// from it to put stand-ins in the places of some plug-ins (getPlugin) or
// paths (getAttribute) of a running host and leave the rest to it.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Plugins.h"

namespace zelkbench {

class ForwardingHost : public zelk::Plugins {
 public:
  explicit ForwardingHost(zelk::Plugins& host) : host_(host) {}

  zelk::Plugin* getPlugin(const std::wstring& name) override { return host_.getPlugin(name); }
  std::vector<std::wstring> getLoadedPlugins() override { return host_.getLoadedPlugins(); }
  std::wstring getValue(const std::wstring& key) override { return host_.getValue(key); }
  zelk::HostSystemInformation getSystemInformation() override { return host_.getSystemInformation(); }
  void loadPlugin(const std::wstring& path) override { host_.loadPlugin(path); }
  void exit(std::int32_t code) override { host_.exit(code); }
  void search(zelk::ConstSearch& search) override { host_.search(search); }
  void search(zelk::Search& search) override { host_.search(search); }
  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) override { host_.search(search); }
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override { host_.search(search); }
  zelk::Attribute* getAttribute(const std::string& path) override { return host_.getAttribute(path); }
  // Through the mutable form, so a derived host overrides only that one.
  const zelk::Attribute* getAttribute(const std::string& path) const override {
    return const_cast<ForwardingHost*>(this)->getAttribute(path);
  }

 protected:
  zelk::Plugins& host() { return host_; }

 private:
  zelk::Plugins& host_;
};

}  // namespace zelkbench
