#pragma once

// The channels of different isolation trees that share one surface strip
// share its Iso key: the channel whose "Link" is empty owns the key (it
// listens to it, and its state drives the LED); the others follow the
// owner's state. The registry keys each link on the strip's "Iso" button
// "Value" attribute. One registry per isolation client, made before the
// trees' handlers and destroyed after them. Main thread only.

#include <memory>
#include <unordered_map>
#include <vector>

#include "zelk/Attribute.h"

namespace isolationclient {

class Channel;

struct IsoButtonLink {
  // The channel whose state drives the key; null until it is made.
  Channel* owner = nullptr;
  // The channels that follow the owner, in the order they joined.
  std::vector<Channel*> linked;
};

class IsoButtonRegistry {
 public:
  // The link of the key, made on first lookup.
  IsoButtonLink& link(const zelk::Attribute& isoButtonValue) {
    std::unique_ptr<IsoButtonLink>& made = links_[&isoButtonValue];
    if (!made) made = std::make_unique<IsoButtonLink>();
    return *made;
  }
  std::size_t size() const { return links_.size(); }

 private:
  std::unordered_map<const zelk::Attribute*, std::unique_ptr<IsoButtonLink>> links_;
};

}  // namespace isolationclient
