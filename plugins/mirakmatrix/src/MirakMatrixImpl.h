#pragma once

// The matrix pool of the console and what hangs on it: one bus object per
// mixer channel of "Type" "Bus", one matrix object per channel of "Type"
// "Matrix" (both in mixer order), one bay object per fader bay; the default
// source patch of every matrix; the buses left of type 2 without a matrix
// after a show load ("IsLoading" back to 0) set to type 1; and the active
// matrix solo: whenever "Active Output Solo" or its type changes, "Active
// Matrix Solo", "Active Matrix Label" and "Active Matrix Label Background
// Colour" of the status category "Solo" name the matrix the soloed bus holds
// (or are emptied, colour "0"), inside a rise and fall of "Changing Matrix
// Mode".
//
// Built by start, emptied by stop (the trees keep their values). Missing
// channel parameters, patch types or points are skipped. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Bay.h"
#include "BusImpl.h"
#include "MatrixImpl.h"
#include "Mediators.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Plugins.h"

namespace mirakmatrix {

// What the model fixes: the sources of each matrix, the last bus that has a
// matrix send, and whether bus inputs are fed from internal bus outputs.
struct ModelNumbers {
  std::int32_t sourcesPerMatrix = 0;
  std::int32_t highestBusWithMatrixSend = 0;
  bool internalBusOutputs = false;
};
ModelNumbers modelNumbers(const std::wstring& productName);

class MirakMatrixImpl final : public zelk::AttributeEventSink, public BusMatrixMediator, public BayMediator {
 public:
  MirakMatrixImpl() = default;
  ~MirakMatrixImpl();
  MirakMatrixImpl(const MirakMatrixImpl&) = delete;
  MirakMatrixImpl& operator=(const MirakMatrixImpl&) = delete;

  // False, building nothing, when "Mixer", "Patch", "Status" or
  // "VirtualDesk" is not loaded.
  bool start(zelk::Plugins& host);
  void stop();

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool assignMatrix(BusImpl& bus, bool byContext) override;
  void releaseMatrix(BusImpl& bus, bool byContext) override;
  void hideMatrixSend(BusImpl& bus) override;
  void showMatrixSend(BusImpl& bus) override;
  void routeBusInputs(mixer::Channel& source, mixer::Channel& bus) override;
  bool isSnapshotBeingRecalled() const override;
  patch::PatchPoint* findMatrixInput(const std::string& name) override;

  const ModelNumbers& numbers() const { return numbers_; }
  const std::vector<std::unique_ptr<BusImpl>>& buses() const { return buses_; }
  const std::vector<std::unique_ptr<MatrixImpl>>& matrices() const { return matrices_; }
  const std::vector<std::unique_ptr<Bay>>& bays() const { return bays_; }

 private:
  void build(mixer::Mixer& mixer, patch::Patch& patch, status::Status& status, virtualdesk::VirtualDesk& desk);
  void patchDefaultSources();
  void showLoaded();
  void activeOutputSoloChanged();
  void resetActiveMatrix();
  patch::PatchPoint* point(patch::PatchPointType* type, const std::string& name) const;
  patch::PatchPointType* type(const char* name) const;

  ModelNumbers numbers_;
  patch::Patch* patch_ = nullptr;
  patch::PatchPointType* busInputs_ = nullptr;
  patch::PatchPointType* busOutputs_ = nullptr;
  patch::PatchPointType* busRightOutputs_ = nullptr;
  patch::PatchPointType* busMatrixSends_ = nullptr;
  patch::PatchPointType* matrixInputs_ = nullptr;
  patch::PatchPoint* oscillator_ = nullptr;
  patch::PatchPoint* talkback_ = nullptr;
  zelk::Attribute* recalling_ = nullptr;
  zelk::Attribute* activeOutputSolo_ = nullptr;
  zelk::Attribute* activeOutputSoloType_ = nullptr;
  zelk::Attribute* changingMatrixMode_ = nullptr;
  zelk::Attribute* activeMatrixSolo_ = nullptr;
  zelk::Attribute* activeMatrixLabel_ = nullptr;
  zelk::Attribute* activeMatrixColour_ = nullptr;
  zelk::Attribute* isLoading_ = nullptr;
  std::vector<std::unique_ptr<BusImpl>> buses_;
  std::vector<std::unique_ptr<MatrixImpl>> matrices_;
  std::vector<std::unique_ptr<Bay>> bays_;
};

}  // namespace mirakmatrix
