#pragma once

// The plug-in "Events": reach it with zelk::Plugins::getPlugin(L"Events"),
// dynamic_cast to ZelkEvents and take the root with events().

#include "events/Events.h"
#include "platform/api.h"
#include "zelk/Plugin.h"

namespace events {

class ZELK_EXPORT ZelkEvents : public zelk::Plugin {
 public:
  virtual Events& events() = 0;

 protected:
  ~ZelkEvents() override = default;
};

}  // namespace events
