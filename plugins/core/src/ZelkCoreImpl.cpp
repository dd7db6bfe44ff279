#include "ZelkCoreImpl.h"

#include "messagelog/MessagePoster.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"
#include "zelk/PluginService.h"
#include "zelk/Plugins.h"
#include "zelk/Search.h"

PluginDependencies ZelkCoreImpl::dependencies() {
  PluginDependencies description;
  for (const wchar_t* name : {L"Xml", L"Mixer", L"Tables", L"MessageLog", L"Events", L"Status"})
    description.dependencies.insert(PluginDependency(name));
  return description;
}

bool ZelkCoreImpl::start(zelk::Plugins& host) {
  core::CoreContext& context = root_.context();
  context.log = messagelog::posterFor(host);
  if (auto* plugin = zelk::findPlugin<tables::ZelkTables>(host, L"Tables")) {
    tables_ = std::make_unique<core::TablesServiceSource>(plugin->tables());
    context.tables = tables_.get();
  }
  std::wstring failure;
  try {
    context.mixerMapping.initialise(host);
    context.modelName = context.mixerMapping.modelName;
    context.coreMapping.initialise(host, root_);
    return true;
  } catch (const zelk::Exception& error) {
    failure = error.getMessage();
  } catch (const std::exception& error) {
    failure = plat::fromUtf8(error.what());
  }
  context.logError(L"the core mappings cannot be read: " + failure);
  return false;
}

void ZelkCoreImpl::search(zelk::ConstSearch& search) const {
  zelk::requirePluginElement(search, "Core");
  static_cast<const zelk::GenericItem&>(root_).search(search);
}

void ZelkCoreImpl::search(zelk::Search& search) {
  zelk::requirePluginElement(search, "Core");
  static_cast<zelk::GenericItem&>(root_).search(search);
}

void ZelkCoreImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) { core::runSelfTest(output, root_.context()); }

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkCoreImpl>::handOut(plugin);
}
