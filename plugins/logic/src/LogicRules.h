#pragma once

// The rules of one start: the six link sets, read from the files of
// system\logic in a fixed order, kept until stop. Stop disarms every pending
// delay timer of every set before any link goes, so no expiry reaches a
// deleted link; hibernation's second phase disarms those of the static links.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "LogicSets.h"
#include "logic/ZelkLogic.h"

namespace logic {

class LogicRules {
 public:
  LogicRules() = default;
  ~LogicRules() { stop(); }
  LogicRules(const LogicRules&) = delete;
  LogicRules& operator=(const LogicRules&) = delete;

  // Reads the six files below the host's "MainDirectory"; false when a rule
  // lacks a required element (the sets read so far stay until stop).
  // xml::OpenFailedException for a file that cannot be read; LogicStartError
  // (a std::runtime_error naming the file and the rule) for a valid rule
  // naming what a channel lacks.
  bool start(zelk::Plugins& host);
  void stop();
  void prepareHibernate(std::int32_t phase);
  LinkCounts linkCounts() const;
  std::size_t pendingTimers() const;

 private:
  template <class Visit>
  void forEachLinks(Visit&& visit) const {
    if (staticLinks_) visit(*staticLinks_);
    if (bayLinks_) visit(*bayLinks_);
    if (channelLinks_) {
      visit(channelLinks_->logicLinks);
      visit(channelLinks_->validLinks);
    }
    for (const auto* set : {stripLinks_.get(), effectLinks_.get(), physicalStripLinks_.get()})
      if (set != nullptr) visit(set->links);
  }

  // Every set, or the static links alone.
  void disarm(bool everySet);

  std::unique_ptr<HostEnvironment> environment_;
  std::unique_ptr<Links> staticLinks_;
  std::unique_ptr<Links> bayLinks_;
  std::unique_ptr<ChannelLogicLinks> channelLinks_;
  std::unique_ptr<StripLogicLinks> stripLinks_;
  std::unique_ptr<StripLogicLinks> effectLinks_;
  std::unique_ptr<StripLogicLinks> physicalStripLinks_;
};

}  // namespace logic
