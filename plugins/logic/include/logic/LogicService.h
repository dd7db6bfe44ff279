#pragma once

// Links without the plug-in, for programs that link the plug-in's code
// (target zelk_code_Logic): benchmarks that measure the engine on attributes
// of their own. What these functions make belongs to the calling thread,
// which plays the main thread; the attributes must outlive it.

#include <cstdint>
#include <memory>
#include <vector>

#include "zelk/Attribute.h"

namespace logic {

class LinkHandle {
 public:
  virtual ~LinkHandle() = default;
};

class PackHandle {
 public:
  // Packs every source into its field of the target, as at start.
  virtual void packAll() = 0;
  virtual ~PackHandle() = default;
};

// A link with one long condition "== 1" on condition that writes 0 into the
// long target while it holds and 1 otherwise; evaluated once.
std::unique_ptr<LinkHandle> createConditionLink(zelk::Attribute& condition, zelk::Attribute& target);

// A pack link of long sources, bitsPerValue bits each, into the long target;
// std::invalid_argument for fields beyond bit 31.
std::unique_ptr<PackHandle> createPackLink(std::uint32_t bitsPerValue, const std::vector<zelk::Attribute*>& sources,
                                           zelk::Attribute& target);

}  // namespace logic
