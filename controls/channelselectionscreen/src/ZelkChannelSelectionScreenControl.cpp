// ZelkChannelSelectionScreenControl: the control bay's bus selection page,
// 800 x 300: the title bar with its exit and none keys over a grid of
// square keys, sixteen a row, one per bus (auxiliaries, groups, matrices)
// and, on the mix pages, the three masters on the third row; each key
// shows its bus's short label and the screen's current selection (not
// selected, selected, left or right half of a pair) in its bus type's
// colours. The screen logic writes the selection; this control only draws.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr int kSlots = 35;
constexpr draw::Colour kWhite = draw::rgb(0xFF, 0xFF, 0xFF);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);

// The key pictures of a selection (1 to 3, rows) by bus type (0 to 3).
const wchar_t* const kSelected[3][4] = {{L"SCREEN OSC Setup AUX Select", L"SCREEN OSC Setup GRP Select",
                                         L"SCREEN OSC Setup MTX Select", L"SCREEN OSC Setup MST Select"},
                                        {L"SCREEN OSC Setup Bus Select Left", L"SCREEN OSC Setup Bus Grp Select Left",
                                         L"SCREEN OSC Setup Matrix Select Left", L"SCREEN OSC Setup MST Select"},
                                        {L"SCREEN OSC Setup Bus Select Right", L"SCREEN OSC Setup Bus Grp Select Right",
                                         L"SCREEN OSC Setup Matrix Select Right", L"SCREEN OSC Setup MST Select"}};

class ZelkChannelSelectionScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkChannelSelectionScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        labels_(kSlots),
        types_(kSlots, 0),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        titleBar_(library->GetImageList(L"SCREEN KEYB Setup Title Bar")),
        exit_(library->GetImageList(L"SCREEN KEYB Setup Exit Button")),
        none_(library->GetImageList(L"SCREEN OSC Setup None Button")),
        deselect_(library->GetImageList(L"SCREEN OSC Setup Bus Deselect")) {
    for (int selection = 0; selection < 3; ++selection)
      for (int type = 0; type < 4; ++type)
        selected_[selection][type] = library->GetImageList(kSelected[selection][type]);
    labelColours_[0] = library->GetColor(L"AUX Indication");
    labelColours_[1] = library->GetColor(L"GRP Indication");
    labelColours_[2] = library->GetColor(L"MTX Indication");
    labelColours_[3] = kWhite;
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->DrawAlpha(dc, 0, {0, 48});
    selectFont(dc, L"Menu Bold");
    dc.setTextColour(kWhite);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    if (titleBar_ != nullptr) titleBar_->DrawAlpha(dc, 0, {0, 0});
    if (exit_ != nullptr) exit_->DrawAlpha(dc, 0, {750, 9});
    if (none_ != nullptr) none_->DrawAlpha(dc, 0, {602, 9});
    selectFont(dc, L"Field Description");
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    int x = 1, y = 75, column = 0;
    std::size_t k = 0;
    for (unsigned s = 0; s < unsigned(kSlots); ++s) {
      if (s < unsigned(buses_) || s >= unsigned(kSlots) - unsigned(masters_)) {
        DrawKey(dc, k, {x, y});
        ++k;
      }
      if (++column >= perRow_) {
        y += 51;
        x = 1;
        column = 0;
      } else {
        x += 50;
      }
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id >= 100 && id < 100 + kSlots) return value.store(labels_[std::size_t(id - 100)]);
    if (id >= 200 && id < 200 + kSlots) return value.store(types_[std::size_t(id - 200)]);
    return zelk::StoreById(id, value, {{1, &selection_}, {2, &perRow_}, {3, &buses_}, {4, &masters_}});
  }

 private:
  // The k-th shown key: its picture and colour from its selection entry and
  // its bus type (a type outside 0 to 3 draws the label alone), then its
  // label, cut at the key's edges.
  void DrawKey(draw::DrawContext& dc, std::size_t k, const draw::Point& at) const {
    const std::int32_t type = k < types_.size() ? types_[k] : 0;
    const bool known = type >= 0 && type <= 3;
    if (k < selection_.size()) {
      const std::int32_t selection = selection_[k];
      if (selection == 0) {
        if (known) dc.setTextColour(labelColours_[type]);
        if (deselect_ != nullptr && known) deselect_->DrawAlpha(dc, 0, at);
      } else if (selection >= 1 && selection <= 3) {
        dc.setTextColour(kBlack);
        zelk::ImageList* picture = known ? selected_[selection - 1][type] : nullptr;
        if (picture != nullptr) picture->DrawAlpha(dc, 0, at);
      }
    }
    draw::Rect key{at.x, at.y, at.x + 48, at.y + 48};
    const std::wstring label = k < labels_.size() ? labels_[k] : L"";
    dc.drawText(label, key, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }

  std::vector<std::wstring> labels_;
  std::vector<std::int32_t> types_;
  std::vector<std::int32_t> selection_;
  std::int32_t perRow_ = 16, buses_ = 32, masters_ = 3;
  zelk::ImageList *background_, *titleBar_, *exit_, *none_, *deselect_;
  zelk::ImageList* selected_[3][4] = {};
  draw::Colour labelColours_[4] = {};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkChannelSelectionScreenControl)
