#pragma once

// What the studios, their follow rules and the monitor sources ask of each
// other. Main thread only.

#include <map>
#include <string>

#include "zelk/Attribute.h"

namespace monitoring {

// Target name ("L", "R", "C") to the item-reference attribute it feeds.
using TargetMap = std::map<std::string, zelk::Attribute*>;

class StudioMediator {
 public:
  // The current selection name of the studio of that name; "" for none or
  // an unknown studio.
  virtual std::string selectionNameOf(const std::string& studio) = 0;
  virtual bool hasStudio(const std::string& studio) const = 0;
  // Empties every target, then feeds each from the pool entry's point of the
  // same name; a name without entry leaves them empty (traced).
  virtual void applySource(const std::string& source, const TargetMap& targets) = 0;
  // Tells the followers of every other studio what that studio now applies.
  virtual void studioSelectionChanged(const std::string& studio, const std::string& source) = 0;

 protected:
  ~StudioMediator() = default;
};

class MonitorSourcesMediator {
 public:
  // Every studio with a selection applies it again.
  virtual void reapplyAll() = 0;

 protected:
  ~MonitorSourcesMediator() = default;
};

class FollowStudioMediator {
 public:
  virtual std::string selectionName() const = 0;
  virtual std::string selectionNameOf(const std::string& studio) = 0;
  virtual bool hasStudio(const std::string& studio) const = 0;
  // A non-empty name is applied, an empty one clears the targets; either way
  // the other studios' followers hear it.
  virtual void applySourceName(const std::string& source) = 0;
  virtual void clearTargets() = 0;

 protected:
  ~FollowStudioMediator() = default;
};

}  // namespace monitoring
