/*
 * Builds the plug-in's tree at start and exports the plug-in class.
 */
#include "ZelkWirelessMicImpl.h"

bool ZelkWirelessMicImpl::start(zelk::Plugins&) {
  root_ = std::make_unique<wirelessmic::WirelessMicImpl>();
  return true;
}

ZELK_EXPORT_PLUGIN(ZelkWirelessMicImpl)
