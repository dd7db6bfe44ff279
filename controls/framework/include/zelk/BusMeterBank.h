#pragma once

// The bus meter banks of the overview screens: eight buses of a bank, each
// with a 19-segment level meter and its overload block, a 9-segment
// gain-reduction meter growing downwards and a mark in the colours of its
// bus type (aux, group, matrix) under it; a stereo bus in the expanded
// stereo-bus mode split into two narrow meters, the partner (the bus 32
// numbers higher) beside it, and outside that mode one mark across the pair.
// The field classes give the frame, the scale texts and the layout; this
// base holds the ids the banks share and draws the buses.
//
// The colours and fonts are fetched once, at construction; a paint asks the
// library only for the selection's colour and allocates nothing. GUI thread
// only.

#include <array>
#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/MeterField.h"

namespace zelk {

class ZELK_EXPORT BusMeterBank : public ControlImpl, public ControlBase {
 public:
  // ControlBase::Initialize with "Field Bright".
  void Initialize(int width, int height) override;

 protected:
  static constexpr int kBuses = 8;

  // Where a bank draws its buses.
  struct Layout {
    int levelBase;    // the level meters' segment 0 bottom (exclusive)
    int levelPitch;   // rows from one level segment to the next
    int overloadTop;  // the overload block's rows
    int overloadBottom;
    int reductionTop;  // the gain-reduction meters' segment 0 top
    int reductionPitch;
    int markTop;  // the bus-type mark's rows
    int markBottom;
    bool peaks;                        // the held peak segment drawn
    plat::draw::Colour green, yellow;  // the lit level segments
    plat::draw::Colour markOutline;    // one pixel outside the mark
  };

  // modeId: the id of the expanded stereo-bus mode.
  BusMeterBank(ControlsLibrary* library, std::int16_t modeId);
  ~BusMeterBank() override;

  // The shared ids: 1 selected, 2 name, the mode id, 10-17 levels, 20-27
  // the partners' levels, 30-37 and 40-47 peaks, 50-57 and 60-67 bus types,
  // 70-77 widths, 80-87 and 90-97 overloads, 100-107 and 110-117 gain
  // reductions; false for every other id.
  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

  // The eight buses at x = 13 + 15 b, straight into the picture (DirectFill).
  void DrawBuses(plat::draw::DrawContext& dc, const Layout& layout) const;
  // The selection's colour, asked for at each paint.
  plat::draw::Colour SelectionColour() const;
  bool selected() const { return selected_ == 1; }
  void selectFont(plat::draw::DrawContext& dc, const plat::draw::Font* font) const {
    if (font != nullptr) dc.selectFont(*font);
  }

  plat::draw::Colour black_, white_, fieldDark_, grey70_, eqIndication_;
  std::array<plat::draw::Colour, 3> typeBright_, typeIndication_;  // aux, group, matrix
  const plat::draw::Font* labelFont_;
  const plat::draw::Font* zeroFont_;
  const plat::draw::Font* ovlFont_;
  std::wstring name_;

 private:
  void DrawLevel(DirectFill& fill, const Layout& layout, int x, int width, int level, int peak, int overload) const;

  std::int16_t modeId_;
  std::int32_t selected_ = 0;
  std::int32_t expanded_ = 0;
  using Bus = std::array<std::int32_t, kBuses>;
  Bus levels_{}, partnerLevels_{}, peaks_{}, partnerPeaks_{}, types_{}, partnerTypes_{}, widths_{}, overloads_{},
      partnerOverloads_{}, reductions_{}, partnerReductions_{};
};

}  // namespace zelk
