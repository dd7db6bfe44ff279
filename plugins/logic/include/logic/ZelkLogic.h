#pragma once

// The plug-in "Logic": the rule engine of the console. At start it reads the
// six rule files of system\logic (static rules, rules per virtual bay, per
// mixer channel, per virtual strip, per virtual effect and per physical
// strip) and turns every rule into live links: each link watches attributes
// of the other plug-ins' trees, tests them against its conditions and writes
// a success or a failure value into its targets, at once or after a delay.
// The plug-in keeps no tree and offers no service; everything runs on the
// main thread inside attribute notifications and timer expiries.

#include <cstddef>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace logic {

// The links of one start, per scope, for the checks of a started system.
struct LinkCounts {
  std::size_t staticLinks = 0;
  std::size_t virtualBayLinks = 0;
  std::size_t channelLinks = 0;  // logic links of the channel rules
  std::size_t validLinks = 0;
  std::size_t packLinks = 0;
  std::size_t virtualStripLinks = 0;
  std::size_t effectLinks = 0;
  std::size_t physicalStripLinks = 0;
};

class ZELK_EXPORT LogicView {
 public:
  // All zero before start and after stop.
  virtual LinkCounts linkCounts() const = 0;
  // Delay timers of every link set that are armed and not yet expired.
  virtual std::size_t pendingTimers() const = 0;

 protected:
  ~LogicView() = default;
};

class ZELK_EXPORT ZelkLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Logic";

 protected:
  ~ZelkLogic() override = default;
};

}  // namespace logic
