#pragma once

// The floor the cue list's benchmark holds the making of cues to: plain
// copies of the description "Cue", as the model copies it for each cue it
// makes (before it names, numbers and adds the cue). The plug-in object also
// implements CueCopiesDoor (reach it with dynamic_cast from the plug-in).
// Main thread only.

#include <cstddef>

#include "platform/api.h"

namespace cuelist {

class ZELK_EXPORT CueCopiesDoor {
 public:
  // Makes count copies of the description "Cue" the last start read and
  // keeps them; the number made (0 before a start read it).
  virtual std::size_t makeCueCopies(std::size_t count) = 0;
  // Lets every copy go.
  virtual void dropCueCopies() = 0;

 protected:
  ~CueCopiesDoor() = default;
};

}  // namespace cuelist
