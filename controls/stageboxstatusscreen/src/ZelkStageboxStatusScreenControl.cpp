// ZelkStageboxStatusScreenControl: the System menu's STAGE BOX page,
// 800 x 245: the keys R01 to R06 of the stage boxes (R05 on Ke1, R05 and R06
// on Ke1k, De2d, Ke3k), each with its box's overall state, the chosen box's
// card slots (type, state, inputs and outputs) and health column
// (communication, the two power supplies, the supply voltages, fan and
// temperature), and the System menu's category column with STAGE BOX shown.
// The PC edition working offline with no box answering shows no slots.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/CardSlots.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;

using zelk::EntryOr;

// Paints the whole page anew on each Draw from values that SetAttribute has stored by number.
// Nothing derived is kept between the two: slot layout, key range and lit key are worked out while
// painting, so the attributes may arrive in any order. The communication value is shared most
// widely, going to the slots' state boxes, the health column and the key indicators alike.
// Pictures are looked up once, in the constructor.
constexpr const wchar_t* kCardColour = L"System - Stagebox - Card";
constexpr const wchar_t* kCardFont = L"System Stagebox Card Text Bold";

class ZelkStageboxStatusScreenControl final : public zelk::CardPage {
 public:
  explicit ZelkStageboxStatusScreenControl(zelk::ControlsLibrary* library)
      : CardPage(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        panel_(library->GetImageList(L"MENU SYSTEM STAGEBOX Panel")),
        doublePanel_(library->GetImageList(L"MENU SYSTEM STAGEBOX Double Panel")),
        off_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        on_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")),
        boxOff_(library->GetImageList(L"MENU SYSTEM DESK Screen Square Button OFF")),
        boxOn_(library->GetImageList(L"MENU SYSTEM DESK Screen Square Button ON")) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    // Text after this point leaves the pictures beneath it visible instead of filling its own
    // background.
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    using zelk::SystemCategory;
    DrawCategoryButton(dc, SystemCategory::Stagebox, L"Main Menu", on_, off_, true);
    for (SystemCategory other : {SystemCategory::LocalIO, SystemCategory::Desk, SystemCategory::Network})
      DrawCategoryButton(dc, other, L"Main Menu", on_, off_, false);
    // Both conditions are needed to leave the slots out: offline with communication at any value
    // but -1 still draws them. With the starting values (-1 and 0) they are drawn too, as empty
    // frames.
    if (!(communication_ == -1 && offline_ != 0)) DrawSlots(dc);
    DrawSupplies(dc);
    DrawBoxKeys(dc);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The numbers are the contract with whoever sets the attributes. 16 to 21 follow the boxes in
    // order, so 20 is R05, held at index 4.
    return zelk::StoreById(
        id, value,
        {{1, &types_},         {2, &states_},        {3, &inputs_},        {4, &outputs_},       {5, &widths_},
         {6, &supplies_},      {7, &digital_},       {8, &analogue_},      {9, &communication_}, {10, &gpioType_},
         {11, &gpioState_},    {12, &gpioInputs_},   {13, &gpioOutputs_},  {14, &gpioWidth_},    {15, &fan_},
         {16, &boxStates_[0]}, {17, &boxStates_[1]}, {18, &boxStates_[2]}, {19, &boxStates_[3]}, {20, &boxStates_[4]},
         {21, &boxStates_[5]}, {22, &selected_},     {23, &product_},      {24, &offline_}});
  }

 private:
  // A slot's label: without an inputs or an outputs list the card colour.
  void Label(draw::DrawContext& dc, const draw::Rect& label, std::size_t slot) const {
    // Both lists must have entries before either is used; with only one filled, both flags are 0.
    const bool flags = !inputs_.empty() && !outputs_.empty();
    DrawSlotLabel(dc, label, flags ? EntryOr(inputs_, slot, 0) : 0, flags ? EntryOr(outputs_, slot, 0) : 0,
                  std::wstring(1, wchar_t(L'A' + slot)), kCardColour, kCardFont);
  }

  void DrawSlots(draw::DrawContext& dc) const {
    // Without types there is nothing to lay out, so twelve fixed frames fill the row: the last, k
    // = 11, runs from 552 to 600 and is lettered L.
    if (types_.empty()) {
      for (std::size_t k = 0; k < 12; ++k) {
        const int left = 50 * int(k) + 2;
        DrawFrame(dc, {left, 96, left + 48, 195}, false);
        Label(dc, {left, 195, left + 48, 220}, k);
      }
      return;
    }
    const zelk::SlotRow row(types_.size(), 600, 2);
    // A named string outside the loop, so that the reference taken from EntryOr below has a
    // fallback that outlives it.
    const std::wstring none;
    for (const zelk::CardSpan& card : zelk::LayoutCards(row, widths_)) {
      // Indexes types_ unchecked below, so each span has to start inside that list.
      const std::size_t i = card.first;
      const draw::Rect slot{row.left(i), 96, row.right(i), 195};
      if (zelk::ImageList* panel = card.slots >= 2 ? doublePanel_ : panel_) panel->DrawAlpha(dc, 0, {slot.left, 96});
      const std::wstring& type = types_[i];
      // The type text spans the whole card: one starting at slot 2 with two slots ends at the
      // right edge of slot 3. The state box below stays within the first slot.
      DrawTypeText(dc, {slot.left, 96, row.right(i + card.slots - 1), 121}, type, L"System Stagebox Type Text", true);
      const std::wstring& state = EntryOr(states_, i, none);
      DrawStateBox(dc, {slot.left + 3, 175, slot.right - 3, 190}, type, state, communication_, state == L"error",
                   false);
    }
    // Letters go by slot, not by card, so a double card carries two.
    for (std::size_t i = 0; i < row.count; ++i)
      Label(dc, {row.left(i), 195, row.right(i), 220}, i);
  }

  void DrawSupplies(draw::DrawContext& dc) const {
    // Exactly two entries count; a list of any other length gives -1 for both supplies.
    const bool two = supplies_.size() == 2;
    DrawIndicator(dc, {621, 21, 680, 51}, L"CONNECT", communication_, communication_, kCardFont);
    DrawIndicator(dc, {621, 54, 680, 84}, L"PSU 1", two ? supplies_[0] : -1, communication_, kCardFont);
    DrawIndicator(dc, {621, 87, 680, 117}, L"PSU 2", two ? supplies_[1] : -1, communication_, kCardFont);
    DrawIndicator(dc, {621, 120, 680, 150}, L"VD", digital_, communication_, kCardFont);
    DrawIndicator(dc, {621, 153, 680, 183}, L"VA", analogue_, communication_, kCardFont);
    DrawIndicator(dc, {621, 186, 680, 217}, L"FAN/TEMP", fan_, communication_, kCardFont);
  }

  void DrawBoxKeys(draw::DrawContext& dc) const {
    // Any product not named below, an empty name included, keeps all six keys.
    int first = 1, last = 6;
    if (product_ == L"Ke1")
      first = last = 5;
    else if (product_ == L"Ke1k" || product_ == L"De2d" || product_ == L"Ke3k")
      first = 5;
    for (int box = first; box <= last; ++box) {
      const int k = box - 1;
      // The position follows the box number, not the count of keys shown: R05 stands at 426 to 474
      // even when it is the only key.
      const draw::Rect key{100 * k + 26, 21, 100 * k + 74, 68};
      // Compared as text: "5" lights R05, while "05" or an empty selection lights none.
      const bool chosen = selected_ == std::to_wstring(box);
      if (zelk::ImageList* picture = chosen ? boxOn_ : boxOff_) picture->DrawAlpha(dc, 0, {key.left, key.top});
      selectFont(dc, L"Main Menu");
      dc.setTextColour(library()->GetColor(chosen ? L"Black" : L"White"));
      Centred(dc, L"R0" + std::to_wstring(box), key);
      const std::int32_t state = boxStates_[std::size_t(k)];
      // A state of -1, also the starting value, leaves the space under the key bare.
      if (state != -1) DrawIndicatorBox(dc, {100 * k + 30, 74, 100 * k + 70, 89}, state, communication_);
    }
  }

  zelk::ImageList *background_, *panel_, *doublePanel_, *off_, *on_, *boxOff_, *boxOn_;
  std::vector<std::wstring> types_, states_;
  std::vector<std::int32_t> inputs_, outputs_, widths_, supplies_;
  std::int32_t digital_ = -1, analogue_ = -1, communication_ = -1, fan_ = -1;
  std::wstring gpioType_, gpioState_;  // kept, not drawn
  std::int32_t gpioInputs_ = 0, gpioOutputs_ = 0, gpioWidth_ = 1;
  std::int32_t boxStates_[6] = {-1, -1, -1, -1, -1, -1};
  std::wstring selected_, product_;
  std::int32_t offline_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkStageboxStatusScreenControl)
