#pragma once

// What a source (a virtual strip) looks like on the strip-assignment screens:
// its label and its colour scheme, both read from the mixer channel named
// like the strip. The no-source reference (one that refers to no item) shows
// "NONE" with scheme 1. Main thread only.

#include <cstdint>
#include <string>

#include "mixer/Mixer.h"
#include "zelk/ItemReference.h"

namespace stripassignment {

class StripSourceInfo {
 public:
  explicit StripSourceInfo(const mixer::Channels& channels) : channels_(channels) {}

  // The channel's short user label ("Labels" / "Short User" / "Text"); the
  // strip's own name when the channel has no such label. zelk::NotFoundException
  // when the mixer has no channel of the strip's name.
  std::wstring label(const zelk::ItemReference& source) const;
  // 1 for no source; a bus by its "Type" (aux 3, group 2, matrix 6, else 7);
  // "1 VCA" to "8 VCA" 4, higher VCAs 5; anything else 7.
  // zelk::NotFoundException when the mixer has no channel of the strip's name.
  std::int32_t colourScheme(const zelk::ItemReference& source) const;

 private:
  const mixer::Channels& channels_;
};

}  // namespace stripassignment
