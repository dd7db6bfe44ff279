#pragma once

#include <string>

#include "CoreTree.h"
#include "core/Core.h"
#include "zelk/ConsoleCommands.h"
#include "zelk/PluginObject.h"

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release together with the core tree it holds. Its start binds
// the message log and the tables and reads both core mappings; the tree
// factory fills the tree afterwards and the core driver initialises it. It
// adds the typed command RESTARTCORE. Main thread only.
class ZelkCoreImpl final : public zelk::PluginWithTree<ZelkCoreImpl, core::ZelkCore, core::CoreImpl> {
 public:
  // Xml, Mixer, Tables, MessageLog, Events and Status, all strong.
  PluginDependencies dependencies() override;
  // False, with the reason in the message log, when a mapping cannot be
  // read or names a status entry that does not exist.
  bool start(zelk::Plugins& host) override;
  void stop() override { commands_.clear(); }
  // Checks the packing, the conversions and that both mappings were read.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

  core::Core& core() override { return root_; }

 private:
  // RESTARTCORE: pulses the root's "RestartCore", which the core driver adds
  // when it starts; nothing else of that name is asked to act.
  void restartCore();

  zelk::TypedCommands commands_;
};

namespace core {
// The self test's cases, on scratch items of their own.
void runSelfTest(zelk::SelfTest& output, const CoreContext& live);
}  // namespace core
