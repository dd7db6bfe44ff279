#include "ZelkWirelessMicImpl.h"

bool ZelkWirelessMicImpl::start(zelk::Plugins&) {
  root_ = std::make_unique<wirelessmic::WirelessMicImpl>();
  return true;
}

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkWirelessMicImpl>::handOut(plugin);
}
