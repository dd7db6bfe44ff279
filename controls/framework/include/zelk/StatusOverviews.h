#pragma once
// The control bay's two small overview fields in the top right corner, each
// in two libraries that differ only in their layouts: the system status
// overview (the DESK, LOCAL IO, STAGEBOX, LUMNET and UAD boxes, or OFFLINE,
// over one line of the unread system message, their count or the selected
// cue's comment) and the cue list overview (a window of the cue list
// around the current cue). The smaller models' field (Compact) has a 3-D
// frame and one height; the larger models' (Kex000) a grey outline and a
// full and a reduced height. GUI thread only.
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace zelk {

enum class OverviewLayout { Compact, Kex000 };

// The STAGEBOX box's value from the six boxes' states: one box at 0 makes
// it 0 (red), else the largest state, never less than -1.
ZELK_EXPORT std::int32_t CombinedStageboxValue(const std::int32_t (&boxes)[6]);

// The text of the unread system message: the text after the key "msg" in
// the last entry of the message log's list, empty when there is none.
ZELK_EXPORT std::wstring UnreadMessageText(const std::vector<std::wstring>& messages);

// The system status overview. Ids 1 to 13 alike; the compact field's 14 is
// the product name and 15 the UA device state, the Kex000 field's 14 the
// display-cue-comments switch, 15 the UA device state, 16 the product name
// and 17 its full height.
class ZELK_EXPORT SystemStatusOverview : public ControlImpl, public ControlBase {
 public:
  SystemStatusOverview(ControlsLibrary* library, OverviewLayout layout);
  void Initialize(int width, int height) override;

 protected:
  ~SystemStatusOverview() override = default;
  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;
  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

 private:
  void DrawBoxes(plat::draw::DrawContext& dc, bool fullHeight);
  void DrawTextLine(plat::draw::DrawContext& dc, const plat::draw::Size& size, bool fullHeight) const;
  bool AlwaysOnline() const;

  OverviewLayout layout_;
  std::int32_t status_[9] = {};  // desk, local I/O, stage boxes 1 to 6, Lumnet
  std::int32_t uaState_ = 0;
  std::int32_t uaDisplay_ = -1;
  bool uaSeen_ = false;
  std::int32_t offlineMode_ = 0;
  std::int32_t unread_ = 0;
  std::vector<std::wstring> messages_;
  std::wstring cueComment_;
  std::wstring product_;
  std::int32_t displayCueComments_ = 0;
  std::int32_t fullHeight_ = 0;
};

// The cue list overview: ids 1 names, 2 numbers, 3 active flags, 4 the
// current index, 5 the last recalled cue, 6 cues global; the Kex000 field's
// 7 its full height (five rows; reduced: three).
class ZELK_EXPORT CueListOverview : public ControlImpl, public ControlBase {
 public:
  CueListOverview(ControlsLibrary* library, OverviewLayout layout);
  void Initialize(int width, int height) override;

 protected:
  ~CueListOverview() override = default;
  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;
  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

 private:
  OverviewLayout layout_;
  std::vector<std::wstring> names_;
  std::vector<std::int32_t> active_;
  std::vector<double> numbers_;
  std::int32_t current_ = 0;
  std::int32_t lastRecalled_ = 0;
  std::int32_t cuesGlobal_ = 1;
  std::int32_t fullHeight_ = 0;
};

}  // namespace zelk
