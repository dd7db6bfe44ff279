#pragma once

#include <memory>
#include <string>

#include "CoreTree.h"
#include "core/Core.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release together with the core tree it holds. Its start binds
// the message log and the tables and reads both core mappings; the tree
// factory fills the tree afterwards and the core driver initialises it.
// Main thread only.
class ZelkCoreImpl final : public core::ZelkCore {
 public:
  // Xml, Mixer, Tables, MessageLog, Events and Status, all strong.
  PluginDependencies dependencies() override;
  // False, with the reason in the message log, when a mapping cannot be
  // read or names a status entry that does not exist.
  bool start(zelk::Plugins& host) override;
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkCoreImpl>::release(this); }
  std::wstring name() override { return L"Core"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The first element must be "Core" (else zelk::InvalidSearchString with
  // it); the search goes on in the root.
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  // Checks the packing, the conversions and that both mappings were read.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  core::Core& core() override { return root_; }

  ~ZelkCoreImpl() override = default;

 private:
  // Declared before the root, so the tree (whose parameters hold tables of
  // the source) goes first.
  std::unique_ptr<core::TablesServiceSource> tables_;
  core::CoreImpl root_;
};

namespace core {
// The self test's cases, on scratch items of their own.
void runSelfTest(zelk::SelfTest& output, const CoreContext& live);
}  // namespace core
