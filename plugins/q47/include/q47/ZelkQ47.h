#pragma once

// The plug-in "Q47": the console's I/O system (the local I/O unit, its card
// slots, GPIO slot and front panel, and up to six stage boxes) over the
// serial protocol of q47/Q47Frame.h. Its frames leave as the data event
// "Q47DataSend" and come back as "Q47DataReceive", carried by the core
// driver (or fired by the simulation); it creates and removes the cards of
// the IO and GPIO trees, writes the modules' rows of "System Information"
// in the Status tree and posts its faults to the message log ("Local I/O",
// "Stagebox R01" ...). It has no tree and no thread of its own.
//
// Nothing is decided before the status value "Snapshot" / "First Snapshot
// Applied" is not 0: until then no module counts as connected and nothing
// is asked of the modules.

#include <map>
#include <string>

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace q47 {

class Q47Hub;

// The plug-in "Q47". Depends on "MessageLog", "Events", "IO", "GPIO",
// "Status" and "Core", on each model's core driver, and weakly on
// "ChannelGrouping".
class ZELK_EXPORT ZelkQ47 : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Q47";

  // The I/O systems by name ("Local I/O" once started); empty before start
  // and after stop. The hubs are the plug-in's own.
  virtual std::map<std::string, Q47Hub*> hubs() = 0;

 protected:
  ~ZelkQ47() override = default;
};

}  // namespace q47
