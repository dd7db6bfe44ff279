#pragma once

// The plug-in "ZAZO": the console's automatic mixing. A mono input channel is
// assigned to one of the mixer's ZAZO groups on its pan page (turn the group
// selector, press Assign); it then takes the lowest free of the group's 16
// slots, its insert 3 is routed through the slot, its weight, calibration and
// ZAZO on/off drive the slot, and the slot's gain shows on the channel's ZAZO
// gain meter. The members of each group are published in the status
// category "ZAZO" for the ZAZO screen. A show load empties every group.
//
// Made only for the models with ZAZO groups (Ke7k, Ke5k, Ke3k, De2d, Ke1k);
// the host does not start it on the others. It owns no tree and offers no
// service: it works on attributes of the Mixer, VirtualDesk and Status trees.

#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace zazo {

class ZELK_EXPORT ZelkZAZO : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ZAZO";

 protected:
  ~ZelkZAZO() override = default;
};

}  // namespace zazo
