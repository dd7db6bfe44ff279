#pragma once

// A test double of the plug-in "Events" whose timers never run on their own:
// the test ticks them by hand, so time is the test's. Standard, timer and
// data events work as the plug-in's do on the main thread (fire calls the
// subscribed sinks at once; the asynchronous forms do the same); every fire
// is written to a journal the test reads. One-shot timers and the delayed
// fires of standard events run on the same clock: advance expires those whose
// time has passed (at the end of each step). Directory watches are not offered (those calls throw
// std::logic_error).
//
// The test owns the object: add it to a zelktest::TestHost with add().

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/ZelkEvents.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class ManualEvents final : public PluginStub<events::ZelkEvents> {
 public:
  ManualEvents();
  ~ManualEvents() override;

  events::Events& events() override;
  const zelk::GenericItem* getRoot() const override;
  zelk::GenericItem* getRoot() override;

  // Fires the timer event of that name once, as one elapsed period would;
  // false when there is none.
  bool tick(const std::string& timerName);
  // Advances time: each timer event fires once for every whole period that
  // ends within the next milliseconds (timers in name order per period end);
  // advance(0) delivers what is due now.
  void advance(std::int32_t milliseconds);

  // One line per fire: "standard <name>" (a delayed one is journaled as
  // "delayed <name> <ms>" when asked for and fires once it comes due), "timer <name>", "log <name>
  // <category>: <text>", "text <name> <text>", "data <name> <byte count>".
  std::vector<std::string> journal;

 private:
  class Root;
  std::int64_t now_ = 0;
  std::unique_ptr<Root> root_;
};

}  // namespace zelktest
