#include "ZelkMixerImpl.h"

#include "MixerSelfTest.h"
#include "zelk/Search.h"

void ZelkMixerImpl::search(zelk::ConstSearch& search) const {
  zelk::requirePluginElement(search, "Mixer");
  static_cast<const zelk::GenericItem&>(root_).search(search);
}

void ZelkMixerImpl::search(zelk::Search& search) {
  zelk::requirePluginElement(search, "Mixer");
  static_cast<zelk::GenericItem&>(root_).search(search);
}

void ZelkMixerImpl::selfTest(zelk::SelfTest& output, zelk::Plugins&) {
  mixer::testChannels(output);
  mixer::testParameter(output);
}

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkMixerImpl>::handOut(plugin);
}
