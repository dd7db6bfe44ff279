#pragma once

// What the solo system of the plug-in "MirakSolo" made, for the checks of the
// shipped models: the plug-in object also implements SoloCensusDoor (reach it
// with dynamic_cast from the plug-in). Main thread only.

#include <cstddef>

#include "platform/api.h"

namespace miraksolo {

struct SoloCensus {
  bool running = false;  // the solo system exists
  std::size_t inputs = 0;
  std::size_t vcas = 0;
  std::size_t outputs = 0;
  std::size_t dynamics = 0;
  std::size_t dynamicEqBands = 0;
  std::size_t soloInPlaceInputs = 0;
};

class ZELK_EXPORT SoloCensusDoor {
 public:
  virtual SoloCensus soloCensus() const = 0;

 protected:
  ~SoloCensusDoor() = default;
};

}  // namespace miraksolo
