#pragma once

// What the bus, matrix and bay objects ask of the matrix pool that owns them.
// Implemented by MirakMatrixImpl. Main thread only.

#include <string>

#include "mixer/Mixer.h"
#include "patch/PatchPoint.h"

namespace mirakmatrix {

class BusImpl;

class BusMatrixMediator {
 public:
  // Gives the bus a matrix: false (changing nothing) when no matrix is free
  // and the change is neither a recall nor byContext. Otherwise the bus's
  // matrix send leaves every matrix source; during a recall or byContext the
  // recalled "Assigned Bus Channel" of the matrices does the rest, else the
  // first free matrix in mixer order is assigned to the bus.
  virtual bool assignMatrix(BusImpl& bus, bool byContext) = 0;
  // Shows the bus's matrix send again and, unless recalling or byContext,
  // frees the matrix assigned to the bus (none: nothing more).
  virtual void releaseMatrix(BusImpl& bus, bool byContext) = 0;
  // Every matrix source patched from the bus's "Bus Matrix Send" point is
  // unpatched and the point hidden; a missing point: nothing.
  virtual void hideMatrixSend(BusImpl& bus) = 0;
  // Shows the bus's "Bus Matrix Send" point, unless the bus's number is
  // beyond the model's last bus with a matrix send; a missing point: nothing.
  virtual void showMatrixSend(BusImpl& bus) = 0;
  // With internal bus outputs only (Ke1): the bus's "Bus Input" takes the
  // source's internal output, and a stereo matrix's right output feeds the
  // bus's next attached channel. Missing types or points: nothing.
  virtual void routeBusInputs(mixer::Channel& source, mixer::Channel& bus) = 0;
  // "Snapshot Being Recalled" reads 1.
  virtual bool isSnapshotBeingRecalled() const = 0;

 protected:
  ~BusMatrixMediator() = default;
};

class BayMediator {
 public:
  // The "Matrix Input" patch point of that name; null when there is none.
  virtual patch::PatchPoint* findMatrixInput(const std::string& name) = 0;

 protected:
  ~BayMediator() = default;
};

// A change context of the system's own (an automatic cancel or restore, a
// recall-like change).
inline bool isSystemChange(const zelk::Attribute& context) {
  return context.getType() == zelk::kTypeLong && context.getValueAsLong() == 100;
}

}  // namespace mirakmatrix
