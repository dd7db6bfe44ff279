// ZelkSnapshotScopeScreenControl: the left-hand panel of the control bay's
// snapshot scope screen, 275 x 300: the title, the SHOW/HIDE SCOPE key and,
// while the scope is shown, twelve framed groups (the inputs' six on the
// left; output MISC, EQ and dynamics, FX, DEQ and STRIP ASSIGN on the
// right) of two-state items, each lit while its parameters are in the
// snapshot scope, a group framed white by its state and marked by its
// indicator, and the ALL and NONE keys. The model decides the AUX sends 17
// to 24 or 32, four or eight effects and the dynamic EQ group of eight or
// sixteen cells. The snapshot logic writes the values and handles the keys;
// this control only draws.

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

constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kInputBorder = draw::rgb(0x4D, 0x7D, 0xA3);   // COLORREF 0xA37D4D
constexpr draw::Colour kOutputBorder = draw::rgb(0x97, 0x46, 0x3D);  // COLORREF 0x3D4697
constexpr draw::Colour kEffectBorder = draw::rgb(0x78, 0x78, 0x78);  // COLORREF 0x787878

// An item: the value's id, its picture and where it stands.
struct Item {
  std::int16_t id;
  const wchar_t* list;
  draw::Point at;
};

// One group's indicator: "Iso Trim Copy" cell 8 (state 1) or 7 (state 2),
// nothing in state 0.
class ScopeStateIndicator {
 public:
  void Initialize(zelk::ControlsLibrary* library) { list_ = library->GetImageList(L"Iso Trim Copy"); }
  // 0 gives state 0, 1 state 2, any other value state 1.
  void SetState(std::int32_t value) { state_ = value == 0 ? 0 : value == 1 ? 2 : 1; }
  void Draw(draw::DrawContext& dc, const draw::Point& at) const {
    if (list_ == nullptr || state_ == 0) return;
    list_->Draw(dc, state_ == 1 ? 8 : 7, at, 0);
  }

 private:
  zelk::ImageList* list_ = nullptr;
  int state_ = 0;
};

// Models with eight AUX sends 17 to 24 and four effects.
bool SmallBusModel(const std::wstring& product) {
  return product == L"Ke1" || product == L"Ke1k" || product == L"De2d" || product == L"Ke3k";
}
bool DynamicEqModel(const std::wstring& product) {
  return product == L"Ke1k" || product == L"De2d" || product == L"Ke3k" || product == L"Ke5k" || product == L"Ke7k";
}

class ZelkSnapshotScopeScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkSnapshotScopeScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        smallButton_(library->GetImageList(L"SCREEN CUE LIST Function Small Black Button Deselect")),
        hide_(library->GetImageList(L"SCREEN CUE LIST Hide Button Deselect")),
        hideSelected_(library->GetImageList(L"SCREEN CUE LIST Hide Button Select")),
        aux_(library->GetImageList(L"SnapshotScope AUX")),
        deq_(library->GetImageList(L"SnapshotScope DEQ")) {
    for (ScopeStateIndicator& indicator : indicators_)
      indicator.Initialize(library);
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->DrawAlpha(dc, 0, {0, 0});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"System Desk Bay Text Bold");
    dc.setTextColour(library()->GetColor(L"White"));
    draw::Rect title{207, 1, 268, 37};
    dc.drawText(L"Snapshot\nScope", title, text::Center | text::VCenter);
    const bool shown = showScope_ != 0;
    DrawImageButton(dc, {201, 50, 272, 98}, shown ? L"HIDE\nSCOPE" : L"SHOW\nSCOPE", L"Screen Button Label", 0,
                    shown ? 10 : 8, hideSelected_, hide_, shown, false, true);
    if (!shown) return;
    DrawImageButton(dc, {224, 195, 268, 243}, L"ALL", L"Screen Button Label", 11, 0, smallButton_, smallButton_, false,
                    true, true);
    DrawImageButton(dc, {224, 245, 268, 293}, L"NONE", L"Screen Button Label", 6, 0, smallButton_, smallButton_, false,
                    true, true);
    const bool small = SmallBusModel(product_);
    dc.fillRect({0, 1, 100, 300}, kBlack);
    DrawGroup(dc, 0, {8, 1, 92, 48}, 44, kInputBorder, false);
    DrawItems(dc, {{20, L"SnapshotScope Input IN12", {10, 8}},
                   {26, L"SnapshotScope Input PATCH", {10, 32}},
                   {21, L"SnapshotScope Input GAIN", {40, 8}},
                   {23, L"SnapshotScope Input FIL", {10, 20}},
                   {24, L"SnapshotScope Input FORMAT", {31, 20}},
                   {27, L"SnapshotScope Input LABEL", {40, 32}},
                   {28, L"SnapshotScope Input DLY", {71, 32}},
                   {25, L"SnapshotScope Input 48V", {71, 20}},
                   {22, L"SnapshotScope Input TRIM", {65, 8}}});
    DrawGroup(dc, 1, {8, 47, 92, 98}, 94, kInputBorder, false);
    DrawItems(dc, {{29, L"SnapshotScope Input EQ", {10, 55}}});
    DrawGroup(dc, 2, {8, 97, 92, 148}, 144, kInputBorder, false);
    DrawItems(dc, {{32, L"SnapshotScope Input GATE", {10, 105}},
                   {33, L"SnapshotScope Input DEES", {37, 105}},
                   {30, L"SnapshotScope Input COMP", {64, 105}},
                   {31, L"SnapshotScope Input LIM", {67, 117}}});
    DrawGroup(dc, 3, {8, 147, 92, 198}, 193, kInputBorder, false);
    DrawCells(dc, aux_, auxLow_, 16, [](int i) { return draw::Point{11 + 5 * i, 155}; });
    DrawPicture(dc, L"BUS Font 1", {11, 184});
    DrawPicture(dc, L"BUS Font 16", {79, 184});
    DrawPicture(dc, L"BUS Base Line", {9, 181});
    DrawGroup(dc, 4, {8, 197, 92, 248}, 243, kInputBorder, false);
    DrawCells(dc, aux_, auxHigh_, small ? 8 : 16, [](int i) { return draw::Point{11 + 5 * i, 205}; });
    DrawPicture(dc, L"BUS Font 17", {11, 234});
    DrawPicture(dc, small ? L"BUS Font 24" : L"BUS Font 32", {small ? 43 : 79, 234});
    DrawPicture(dc, small ? L"BUS Base Line 8" : L"BUS Base Line", {9, 231});
    DrawGroup(dc, 5, {8, 247, 92, 298}, 293, kInputBorder, false);
    DrawItems(dc, {{80, L"SnapshotScope Input PAN", {10, 255}},
                   {82, L"SnapshotScope Input MG", {49, 268}},
                   {83, L"SnapshotScope Input ON", {71, 268}},
                   {84, L"SnapshotScope Input INS", {10, 281}},
                   {85, L"SnapshotScope Input DIR", {29, 281}},
                   {86, L"SnapshotScope Input VCA", {49, 281}},
                   {87, L"SnapshotScope Input FDR", {71, 281}},
                   {81, L"SnapshotScope Input ZAZO", {71, 255}}});
    dc.fillRect({100, 1, 200, 154}, kBlack);
    DrawGroup(dc, 6, {108, 1, 192, 48}, 43, kOutputBorder, true);
    DrawItems(dc, {{90, L"SnapshotScope Output PAN", {110, 8}},
                   {91, L"SnapshotScope Output DELAY", {151, 8}},
                   {92, L"SnapshotScope Output MG", {153, 20}},
                   {93, L"SnapshotScope Output PATCH", {128, 32}},
                   {94, L"SnapshotScope Output LABEL", {110, 20}},
                   {95, L"SnapshotScope Output ON", {172, 20}},
                   {96, L"SnapshotScope Output INS", {110, 32}},
                   {98, L"SnapshotScope Output FADER", {172, 32}},
                   {97, L"SnapshotScope Output VCA", {153, 32}}});
    DrawGroup(dc, 7, {108, 47, 192, 98}, 93, kOutputBorder, true);
    DrawItems(dc, {{100, L"SnapshotScope Output EQ", {110, 55}},
                   {101, L"SnapshotScope Output GEQ", {110, 67}},
                   {104, L"SnapshotScope Output LOCUT", {151, 55}}});
    DrawGroup(dc, 8, {108, 97, 192, 148}, 143, kOutputBorder, true);
    DrawItems(dc, {{103, L"SnapshotScope Output COMP", {110, 105}}, {102, L"SnapshotScope Output LIM", {139, 105}}});
    if (value(106) != 0) DrawItems(dc, {{105, L"SnapshotScope Output GATE", {164, 105}}});
    dc.fillRect({100, 147, 200, 200}, kBlack);
    DrawGroup(dc, 9, {108, 147, 192, 198}, 193, kEffectBorder, true);
    DrawItems(dc, {{110, L"SnapshotScope FX1", {111, 155}},
                   {111, L"SnapshotScope FX2", {131, 155}},
                   {112, L"SnapshotScope FX3", {151, 155}},
                   {113, L"SnapshotScope FX4", {171, 155}}});
    if (!small)
      DrawItems(dc, {{114, L"SnapshotScope FX5", {111, 167}},
                     {115, L"SnapshotScope FX6", {131, 167}},
                     {116, L"SnapshotScope FX7", {151, 167}},
                     {117, L"SnapshotScope FX8", {171, 167}}});
    if (DynamicEqModel(product_)) {
      dc.fillRect({100, 200, 200, 250}, kBlack);
      DrawGroup(dc, 10, {108, 197, 192, 248}, 244, kEffectBorder, false);
      const bool eight = product_ == L"Ke1k" || product_ == L"De2d" || product_ == L"Ke3k";
      DrawCells(dc, deq_, deqCells_, eight ? 8 : 16, [](int i) {
        return draw::Point{113 + 19 * (i % 4), 205 + 10 * (i / 4)};
      });
    }
    dc.fillRect({100, 250, 200, 300}, kBlack);
    DrawGroup(dc, 11, {108, 247, 192, 298}, 294, kEffectBorder, false);
    DrawItems(
        dc, {{170, L"SnapshotScope INPUT FDR ASSN", {111, 255}}, {171, L"SnapshotScope OUTPUT FDR ASSN", {111, 268}}});
    static constexpr draw::Point kIndicators[12] = {{9, 2},   {9, 49},   {9, 99},   {9, 149},   {9, 199},   {9, 249},
                                                    {109, 2}, {109, 49}, {109, 99}, {109, 149}, {109, 199}, {109, 249}};
    for (int k = 0; k < 12; ++k) {
      indicators_[k].SetState(indicatorStates_[k]);
      indicators_[k].Draw(dc, kIndicators[k]);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 161) return value.store(product_);
    std::int32_t* member = longAt(id);
    return member != nullptr && value.store(*member);
  }

 private:
  // The long of an id: the group states 1 to 12, the items 20 to 33, 80 to
  // 87, 90 to 98, 100 to 106, 110 to 117, the AUX and DEQ cells, the indicators 140 to
  // 151, the show flag 160 and the fader assignments 170 and 171.
  std::int32_t* longAt(std::int16_t id) {
    if (id >= 1 && id <= 12) return &groupStates_[id - 1];
    if (id >= 40 && id <= 55) return &auxLow_[id - 40];
    if (id >= 60 && id <= 75) return &auxHigh_[id - 60];
    if (id >= 120 && id <= 135) return &deqCells_[id - 120];
    if (id >= 140 && id <= 151) return &indicatorStates_[id - 140];
    if (id == 160) return &showScope_;
    if ((id >= 20 && id <= 33) || (id >= 80 && id <= 87) || (id >= 90 && id <= 106 && id != 99) ||
        (id >= 110 && id <= 117) || id == 170 || id == 171)
      return &items_[std::size_t(id)];
    return nullptr;
  }
  std::int32_t value(std::int16_t id) const { return items_[std::size_t(id)]; }

  // The group's black ground, framed in its colour; white around it (its
  // rectangle then ending at highlightBottom) while its state is 2, or, for
  // the output and FX groups, while it is not 0.
  void DrawGroup(draw::DrawContext& dc, int group, draw::Rect rect, int highlightBottom, draw::Colour border,
                 bool anyState) const {
    const std::int32_t state = groupStates_[group];
    if (anyState ? state != 0 : state == 2) {
      rect.bottom = highlightBottom;
      dc.fillRect({rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3}, library()->GetColor(L"White"));
    }
    dc.fillRect(rect, library()->GetColor(L"Black"));
    zelk::DrawBorder(dc, rect, border);
  }

  // A single item: cell 0 while its value is non-zero, cell 1 while 0.
  void DrawItems(draw::DrawContext& dc, std::initializer_list<Item> items) const {
    for (const Item& item : items) {
      zelk::ImageList* list = library()->GetImageList(item.list);
      if (list != nullptr) list->Draw(dc, value(item.id) == 0 ? 1 : 0, item.at, 0);
    }
  }

  // The first count cells of an AUX or DEQ array: cell 1 while non-zero.
  template <class Place>
  void DrawCells(draw::DrawContext& dc, zelk::ImageList* list, const std::int32_t (&values)[16], int count,
                 Place place) const {
    if (list == nullptr) return;
    for (int i = 0; i < count; ++i)
      list->Draw(dc, values[i] != 0 ? 1 : 0, place(i), 0);
  }

  void DrawPicture(draw::DrawContext& dc, const wchar_t* name, const draw::Point& at) const {
    zelk::ImageList* list = library()->GetImageList(name);
    if (list != nullptr) list->Draw(dc, 0, at, 0);
  }

  zelk::ImageList *background_, *smallButton_, *hide_, *hideSelected_, *aux_, *deq_;
  std::int32_t groupStates_[12] = {};
  std::int32_t indicatorStates_[12] = {};
  std::int32_t auxLow_[16] = {}, auxHigh_[16] = {}, deqCells_[16] = {};
  std::int32_t items_[172] = {};
  std::int32_t showScope_ = 0;
  std::wstring product_;
  ScopeStateIndicator indicators_[12];
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkSnapshotScopeScreenControl)
