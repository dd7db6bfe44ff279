// ZelkCueListOverviewControl: the cue list overview of Ke1, Ta2, Zo4 and Di6,
// 200 x 80: five rows of the cue list around the current cue, which stands
// larger on its bar, the cue recalled last green.

#include "zelk/StatusOverviews.h"

namespace {

class ZelkCueListOverviewControl final : public zelk::CueListOverview {
 public:
  explicit ZelkCueListOverviewControl(zelk::ControlsLibrary* library)
      : CueListOverview(library, zelk::OverviewLayout::Compact) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkCueListOverviewControl)
