#pragma once

// The plug-in "MeterBridge": feeds an external row of meters on the console's
// network. At start it reads system\meterbridge\MeterBridgeAttributes.xml,
// which places meter attributes of the virtual desk and the mixer on the
// bridge's channel slots; while the device network is enabled (and mirroring
// does not hold it off) it broadcasts one datagram of 164 little-endian 32-bit
// words to UDP port 3333 every 100 ms. Its state is published in the status
// category "Meterbridge".
//
// Depends on "Mixer", "HashLookup", "Xml" and "Status". setRunning may be
// called from any thread: from another thread than the main one it is handed
// to the main thread and takes effect there.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace meterbridge {

class ZELK_EXPORT MeterBridgeClient : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"MeterBridge";

  // Starts (true) or stops (false) the sending; a start needs an own address.
  virtual void setRunning(bool on) = 0;
  // Whether datagrams are being sent.
  virtual bool isRunning() const = 0;

 protected:
  ~MeterBridgeClient() override = default;
};

}  // namespace meterbridge
