#pragma once

// The link sets of the six rule files and their readers. Each file gives one
// set: the static rules one link per rule, the other files one link per rule
// and matching item (virtual bay, mixer channel, virtual strip, virtual
// effect, physical strip), with the rule's paths resolved for that item.
//
// A rule that cannot be built for an item (a path naming a plug-in that is
// not loaded, a target or needed attribute that is not found) is left out for
// that item with one trace line per rule; a rule lacking a required element
// throws xml::NotFoundException, which fails the start; so does a
// ValidMapping whose condition names a missing function, parameter or
// attribute (LogicStartError, naming the rule).

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LogicLink.h"

namespace xml {
class Node;
class Nodes;
}  // namespace xml

namespace zelk {
class Plugins;
}

namespace logic {

class LogicStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Links = std::vector<std::unique_ptr<LogicLink>>;

struct ChannelLogicLinks {
  Links logicLinks;
  Links validLinks;
  std::vector<std::unique_ptr<PackLink>> packLinks;
  ~ChannelLogicLinks() {
    validLinks.clear();
    logicLinks.clear();
    packLinks.clear();
  }
};

// The links of the strip, effect and physical-strip files; the physical
// strips' group targets live in the registry and go after the links.
struct StripLogicLinks {
  GroupTargetRegistry registry;
  Links links;
  bool groupTargets = false;  // the physical-strip set: group mode makes shared targets
  ~StripLogicLinks() { links.clear(); }
};

// The start's host: searches through the plug-ins, timers of "Events".
class HostEnvironment final : public LogicEnvironment {
 public:
  HostEnvironment(zelk::Plugins& host, events::OneTimeTimerEvents* timers) : host_(host), timers_(timers) {}
  std::vector<zelk::Attribute*> searchAttributes(const std::string& path) override;
  std::vector<zelk::GenericItem*> searchItems(const std::string& path) override;
  events::OneTimeTimerEvents* timers() override { return timers_; }

 private:
  zelk::Plugins& host_;
  events::OneTimeTimerEvents* timers_;
};

// Reads the lists of top nodes of each file. host gives the model trees of
// the scopes (a tree whose plug-in is not loaded gives an empty set).
class LogicReader {
 public:
  LogicReader(LogicEnvironment& environment, zelk::Plugins& host) : environment_(environment), host_(host) {}

  Links readStatic(const xml::Nodes& rules);
  Links readVirtualBays(const xml::Nodes& scopes);
  std::unique_ptr<ChannelLogicLinks> readChannels(const xml::Nodes& scopes);
  enum class StripScope { kVirtualStrips, kEffects, kPhysicalStrips };
  std::unique_ptr<StripLogicLinks> readStrips(const xml::Nodes& scopes, StripScope scope);

 private:
  LogicEnvironment& environment_;
  zelk::Plugins& host_;
};

}  // namespace logic
