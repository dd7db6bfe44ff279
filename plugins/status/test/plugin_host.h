#pragma once

// Plug-in modules loaded by path, as the host loads them, and the least host
// object their starts need: the product, the main and data folders, the
// started plug-ins by name and search forwarding by the first path element.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"
#include "zelk/SelfTest.h"

class PluginModule {
 public:
  explicit PluginModule(const char* path) : library_(plat::Library::load(plat::fromUtf8(path))) {}
  bool isLoaded() const { return library_.isLoaded(); }
  // The module's plug-in object; a new one after a release.
  zelk::Plugin* plugin() const {
    zelk::Plugin* object = nullptr;
    library_.function<zelk::Plugin**(zelk::Plugin**)>("GetPlugin")(&object);
    return object;
  }

 private:
  plat::Library library_;
};

// The module at the path, loaded once for the whole test program, so each
// plug-in's library stays put while tests create and release its object.
inline PluginModule& moduleAt(const char* path) {
  static std::map<std::string, std::unique_ptr<PluginModule>> modules;
  auto& module = modules[path];
  if (!module) {
    module = std::make_unique<PluginModule>(path);
  }
  return *module;
}

class TestHost : public zelk::Plugins {
 public:
  std::wstring product = L"Ta2";
  std::wstring mainDirectory;
  std::wstring dataDirectory;

  // Starts the plug-in and, when it starts, makes it reachable by name.
  bool start(zelk::Plugin* plugin) {
    const bool started = plugin->start(*this);
    if (started) {
      started_.emplace_back(plugin->name(), plugin);
    }
    return started;
  }
  // Stops and releases in reverse start order.
  void releaseAll() {
    for (auto entry = started_.rbegin(); entry != started_.rend(); ++entry) {
      entry->second->stop();
    }
    for (auto entry = started_.rbegin(); entry != started_.rend(); ++entry) {
      entry->second->release();
    }
    started_.clear();
  }

  zelk::Plugin* getPlugin(const std::wstring& name) override {
    for (auto& [startedName, plugin] : started_) {
      if (startedName == name) {
        return plugin;
      }
    }
    return nullptr;
  }
  std::vector<std::wstring> getLoadedPlugins() override {
    std::vector<std::wstring> names;
    for (auto& entry : started_) {
      names.push_back(entry.first);
    }
    return names;
  }
  std::wstring getValue(const std::wstring& key) override {
    if (key == L"MainDirectory") {
      return mainDirectory;
    }
    return key == L"DataDirectory" ? dataDirectory : std::wstring();
  }
  zelk::HostSystemInformation getSystemInformation() override {
    zelk::HostSystemInformation information;
    information.productName = product;
    return information;
  }
  void loadPlugin(const std::wstring&) override {}
  void exit(std::int32_t) override {}
  void search(zelk::ConstSearch& search) override { pluginFor(search.current()).search(search); }
  void search(zelk::Search& search) override { pluginFor(search.current()).search(search); }
  void search(zelk::ConstItemSearch<zelk::GenericItem>&) override {}
  void search(zelk::ItemSearch<zelk::GenericItem>&) override {}
  zelk::Attribute* getAttribute(const std::string& path) override {
    SearchImpl search(path);
    this->search(search);
    return search.getResults().size() == 1 ? search.getResults().front() : nullptr;
  }
  const zelk::Attribute* getAttribute(const std::string& path) const override {
    return const_cast<TestHost*>(this)->getAttribute(path);
  }

 private:
  zelk::Plugin& pluginFor(const std::string& element) {
    zelk::Plugin* plugin = getPlugin(plat::widenBytes(element));
    if (plugin == nullptr) {
      throw zelk::InvalidSearchString{element};
    }
    return *plugin;
  }

  std::vector<std::pair<std::wstring, zelk::Plugin*>> started_;
};

// A self-test output that keeps one line per closed case: its name and "ok"
// or the first reason it failed.
class RecordingOutput : public zelk::SelfTest {
 public:
  void beginPlugin(const std::wstring&) override {}
  void endPlugin() override {}
  void startTest(const std::wstring& name) override {
    open_ = name;
    failures_.clear();
  }
  void check(bool condition, const std::wstring& message) override {
    if (!condition) {
      failures_.push_back(message);
    }
  }
  void stopTest() override { failures_.empty() ? succeeded() : failed(failures_.front()); }
  void succeeded() override { lines.push_back(open_ + L": ok"); }
  void failed(const std::wstring& reason) override { lines.push_back(open_ + L": " + reason); }
  std::int32_t succeededCount(const std::wstring&) override { return 0; }
  std::int32_t failedCount(const std::wstring&) override { return 0; }
  std::int32_t totalSucceeded() override { return 0; }
  std::int32_t totalFailed() override { return 0; }
  void writeSummary() override {}

  std::vector<std::wstring> lines;

 private:
  std::wstring open_;
  std::vector<std::wstring> failures_;
};
