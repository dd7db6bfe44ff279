/*
 * Brings the core plug-in up and offers a console command that restarts the core. Starting fills
 * the context shared with the core tree: log and tables first, then the mixer mapping, then the
 * core mapping. The command is registered last, so a failed start leaves none behind.
 */
#include "ZelkCoreImpl.h"

#include "events/ZelkEvents.h"
#include "messagelog/MessagePoster.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "tables/Tables.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

PluginDependencies ZelkCoreImpl::dependencies() {
  return zelk::needsPlugins({xml::ZelkXml::pluginName, mixer::ZelkMixer::pluginName, tables::ZelkTables::pluginName,
                             messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName,
                             status::ZelkStatus::pluginName});
}

bool ZelkCoreImpl::start(zelk::Plugins& host) {
  core::CoreContext& context = root_.context();
  // Set first, because the failure path at the end reports through it.
  context.log = messagelog::posterFor(host);
  if (tables::Tables* tables = tables::findTables(host)) {
    // The context owns the adapter, and context.tables is a plain pointer to it; both must be
    // replaced together.
    context.ownedTables = std::make_unique<core::TablesServiceSource>(*tables);
    context.tables = context.ownedTables.get();
  }
  std::wstring failure;
  try {
    context.mixerMapping.initialise(host);
    context.modelName = context.mixerMapping.modelName;
    context.coreMapping.initialise(host, root_);
    commands_.add(host, L"RESTARTCORE", [this] { restartCore(); });
    return true;
  } catch (const zelk::Exception& error) {
    failure = error.getMessage();
  } catch (const std::exception& error) {
    failure = plat::fromUtf8(error.what());
  }
  context.logError(L"the core mappings cannot be read: " + failure);
  return false;
}

void ZelkCoreImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) { core::runSelfTest(output, root_.context()); }

void ZelkCoreImpl::restartCore() {
  zelk::GenericItem& root = root_;
  if (!root.getAttributes().contains("RestartCore")) {
    return;
  }
  zelk::Attribute& restart = root.getAttributes().find("RestartCore");
  // An attribute of another type is left untouched. Going back to 0 readies the attribute for the
  // next pulse.
  if (restart.getType() == zelk::kTypeLong) {
    restart.setValue(std::int32_t{1});
    restart.setValue(std::int32_t{0});
  }
}

ZELK_EXPORT_PLUGIN(ZelkCoreImpl)
