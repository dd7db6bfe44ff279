#pragma once

// A plug-in object that the test owns and that does nothing: the base of a
// stand-in for a neighbour plug-in, of which a test fills in only the
// service operations it needs.

#include <cstdint>
#include <string>
#include <utility>

#include "zelk/Plugin.h"
#include "zelk/PluginVersion.h"

namespace zelktest {

template <class Interface = zelk::Plugin>
class PluginStub : public Interface {
 public:
  explicit PluginStub(std::wstring name) : name_(std::move(name)) {}

  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins&) override { return true; }
  void stop() override {}
  // The test owns the object, so a release destroys nothing.
  void release() override {}
  std::wstring name() override { return name_; }
  PluginVersion version() override { return makePluginVersion(); }
  void search(zelk::ConstSearch&) const override {}
  void search(zelk::Search&) override {}
  const zelk::GenericItem* getRoot() const override { return nullptr; }
  zelk::GenericItem* getRoot() override { return nullptr; }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

 private:
  std::wstring name_;
};

}  // namespace zelktest
