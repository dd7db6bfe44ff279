// ZelkCueListOverviewControlKex000: the cue list overview of the larger
// models: five rows in 200 x 80 at full height, three in 200 x 53 at reduced
// height.

#include "zelk/StatusOverviews.h"

namespace {

class ZelkCueListOverviewControlKex000 final : public zelk::CueListOverview {
 public:
  explicit ZelkCueListOverviewControlKex000(zelk::ControlsLibrary* library)
      : CueListOverview(library, zelk::OverviewLayout::Kex000) {}
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkCueListOverviewControlKex000)
