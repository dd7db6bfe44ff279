#pragma once

// The plug-in "CoreDriverUSB": the link between the core model and the DSP
// core of the consoles that reach their core through an FTDI USB chip (Ke1,
// Ke1k, De2d, Ke3k): one channel runs the SPI link to the core, further
// channels the serial links to the I/O system. It has no item tree; what it
// does shows in the status tree ("Core" / "Parameter Communication",
// "System Information" / "Core") and in the core's word image.
//
// The FTDI back end: libftdi1, unless the environment variable
// ZELK_FTDI_SIMULATOR names the Unix socket of a simulated SPI core
// (ZelkSpiCoreSim); a console run that way counts as embedded.

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace coredriverusb {

class ZELK_EXPORT ZelkCoreDriverUSB : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"CoreDriverUSB";

 protected:
  ~ZelkCoreDriverUSB() override = default;
};

}  // namespace coredriverusb
