#pragma once

// One bus channel ("Type" "Bus") as the matrix pool sees it: its bus type
// ("AudioValue" of "Bus" / "Type") and its "Width", both watched. The matrix
// state is the bus type last seen, 2 while the bus holds (or, as the second
// channel of a linked pair, waits for) a matrix, 7 after the pool refused it
// one ("Type" forced to 1 until the type changes again). A change with the
// context 100 lends or takes back no matrix by itself. A bus lacking its type
// or width keeps that member empty and ignores the other. Main thread only.

#include <cstdint>

#include "Mediators.h"
#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace mirakmatrix {

class BusImpl final : public zelk::AttributeEventSink {
 public:
  static constexpr std::int32_t kHoldsMatrix = 2;
  static constexpr std::int32_t kRefused = 7;

  // expandedMode: "Expanded Stereo Busses Mode" of the status, or null.
  BusImpl(mixer::Channel& channel, BusMatrixMediator& mediator, zelk::Attribute* expandedMode);
  ~BusImpl();
  BusImpl(const BusImpl&) = delete;
  BusImpl& operator=(const BusImpl&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  mixer::Channel& channel() const { return channel_; }
  std::int32_t state() const { return state_; }
  bool wantsMatrix() const { return wantsMatrix_; }
  // The bus type and width; -1 and 0 when the member is missing.
  std::int32_t type() const { return type_ != nullptr ? type_->getValueAsLong() : -1; }
  std::int32_t width() const { return width_ != nullptr ? width_->getValueAsLong() : 0; }
  // "Type" := value (nothing when it is missing).
  void setType(std::int32_t value);

 private:
  void typeChanged(std::int32_t type, bool byContext);
  void widthChanged(std::int32_t width, bool byContext);

  mixer::Channel& channel_;
  BusMatrixMediator& mediator_;
  zelk::Attribute* type_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  zelk::Attribute* expandedMode_;
  std::int32_t state_ = 0;
  bool wantsMatrix_ = false;
};

}  // namespace mirakmatrix
