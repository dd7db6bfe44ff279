/*
 * Answers one question, the product name in the system information; plug-in and attribute lookups
 * give null or empty results, and loads, searches and exit do nothing.
 */
#pragma once

// The host as the core's layout asks it: the product, nothing loaded.

#include <cstdint>
#include <string>
#include <vector>

#include "zelk/Plugins.h"

namespace zelkbench {

class BenchHost final : public zelk::Plugins {
 public:
  explicit BenchHost(std::wstring product) : product_(std::move(product)) {}

  zelk::Plugin* getPlugin(const std::wstring&) override { return nullptr; }
  std::vector<std::wstring> getLoadedPlugins() override { return {}; }
  std::wstring getValue(const std::wstring&) override { return {}; }
  // Only productName is filled in; the other fields stay as default construction leaves them.
  zelk::HostSystemInformation getSystemInformation() override {
    zelk::HostSystemInformation information;
    information.productName = product_;
    return information;
  }
  void loadPlugin(const std::wstring&) override {}
  void exit(std::int32_t) override {}
  // The search object is left untouched, so its caller finds no results added.
  void search(zelk::ConstSearch&) override {}
  void search(zelk::Search&) override {}
  void search(zelk::ConstItemSearch<zelk::GenericItem>&) override {}
  void search(zelk::ItemSearch<zelk::GenericItem>&) override {}
  zelk::Attribute* getAttribute(const std::string&) override { return nullptr; }
  const zelk::Attribute* getAttribute(const std::string&) const override { return nullptr; }

 private:
  // Set once at construction: a host built with L"Di6" reports Di6 throughout.
  std::wstring product_;
};

}  // namespace zelkbench
