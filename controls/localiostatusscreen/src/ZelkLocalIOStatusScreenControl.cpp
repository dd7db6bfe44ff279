// ZelkLocalIOStatusScreenControl: the System menu's LOCAL I/O page, 800 x 245:
// the console's local I/O rack and DSP core as their card slots (the GPIO
// slots, the core cards with their revisions, the I/O cards: type, state and
// whether a card has inputs, outputs or both), the health column
// (communication, the two power supplies, the supply voltages, the fan) and
// the System menu's category column with LOCAL I/O shown. Ke1's rack: a DSP
// and an effects panel instead of the GPIO and core slots, an "Ext" slot
// among the I/O cards, a RECONF key and no fan.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/CardSlots.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

using zelk::EntryOr;

constexpr const wchar_t* kCardColour = L"System - LocalIO - Card";
constexpr const wchar_t* kCardFont = L"System LocalIO Card Text Bold";
constexpr const wchar_t* kTypeFont = L"System LocalIO Type Text";
constexpr std::size_t kKe1ExtSlot = 8;

bool failedState(const std::wstring& state) { return state == L"error" || state == L"fail" || state == L"missing"; }

class ZelkLocalIOStatusScreenControl final : public zelk::CardPage {
 public:
  explicit ZelkLocalIOStatusScreenControl(zelk::ControlsLibrary* library)
      : CardPage(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        panel_(library->GetImageList(L"MENU SYSTEM LOCAL_IO Panel")),
        doublePanel_(library->GetImageList(L"MENU SYSTEM LOCAL_IO Double Panel")),
        corePanel_(library->GetImageList(L"MENU SYSTEM DESK Screen DSP Info Panel")),
        off_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
        on_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    DrawCategories(dc);
    DrawSupplies(dc);
    if (product_ != L"Ke1") {
      DrawGpioSlots(dc);
      DrawCoreSlots(dc);
      DrawIoSlots(dc, false);
    } else {
      DrawDspRow(dc);
      DrawIoSlots(dc, true);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(
        id, value,
        {{1, &types_},      {2, &states_},      {3, &inputs_},         {4, &outputs_},       {5, &widths_},
         {6, &supplies_},   {7, &digital_},     {8, &analogue_},       {9, &communication_}, {10, &gpioType_},
         {11, &gpioState_}, {12, &gpioInputs_}, {13, &gpioOutputs_},   {14, &gpioWidth_},    {15, &fan_},
         {16, &coreTypes_}, {17, &coreStates_}, {18, &coreRevisions_}, {19, &product_},      {20, &reducedRack_}});
  }

 private:
  void DrawCategories(draw::DrawContext& dc) const {
    using zelk::SystemCategory;
    DrawCategoryButton(dc, SystemCategory::LocalIO, L"Main Menu", on_, off_, true);
    for (SystemCategory other : {SystemCategory::Desk, SystemCategory::Stagebox, SystemCategory::Network})
      DrawCategoryButton(dc, other, L"Main Menu", on_, off_, false);
    if (product_ != L"Ke1") return;
    // Ke1's RECONF key: a black outline with a light edge below and right
    // and a second one inside at the left and top.
    const draw::Rect key{626, 188, 674, 218};
    zelk::DrawBorder(dc, key, draw::rgb(0, 0, 0));
    const draw::Pen before = dc.selectPen({kLightPen, 1, false});
    dc.moveTo({key.left, key.bottom});
    dc.lineTo({key.right, key.bottom});
    dc.lineTo({key.right, key.top - 1});
    dc.moveTo({key.left + 1, key.bottom - 2});
    dc.lineTo({key.left + 1, key.top + 1});
    dc.lineTo({key.right - 1, key.top + 1});
    dc.selectPen(before);
    const draw::Colour text = dc.setTextColour(draw::rgb(255, 255, 255));
    selectFont(dc, kCardFont);
    Centred(dc, L"RECONF", key.offset(1, 0));
    dc.setTextColour(text);
  }

  void DrawSupplies(draw::DrawContext& dc) const {
    if (supplies_.size() != 2) return;
    const bool swapped = product_ == L"Ke3k";
    DrawIndicator(dc, {621, 21, 680, 51}, L"CONNECT", communication_, communication_, kCardFont);
    DrawIndicator(dc, {621, 54, 680, 84}, L"PSU 1", supplies_[swapped ? 1 : 0], communication_, kCardFont);
    DrawIndicator(dc, {621, 87, 680, 117}, L"PSU 2", supplies_[swapped ? 0 : 1], communication_, kCardFont);
    DrawIndicator(dc, {621, 120, 680, 150}, L"VD", digital_, communication_, kCardFont);
    DrawIndicator(dc, {621, 153, 680, 183}, L"VA", analogue_, communication_, kCardFont);
    if (reducedRack_ != 1) DrawIndicator(dc, {621, 186, 680, 217}, L"FAN", fan_, communication_, kCardFont);
  }

  void StateBox(draw::DrawContext& dc, const draw::Rect& slot, const std::wstring& type,
                const std::wstring& state) const {
    DrawStateBox(dc, {slot.left + 3, slot.bottom - 20, slot.right - 3, slot.bottom - 5}, type, state, communication_,
                 failedState(state), true);
  }

  void DrawGpioSlots(draw::DrawContext& dc) const {
    const bool wide = gpioWidth_ >= 2;
    int nextPanel = 0;
    for (int k = 0; k < 2; ++k) {
      const draw::Rect slot{50 * k + 2, 21, 50 * k + 50, 95};
      if (k == nextPanel) {
        if (zelk::ImageList* panel = wide ? doublePanel_ : panel_) panel->DrawAlpha(dc, 0, {slot.left, slot.top});
        // A double panel covers both GPIO slots.
        nextPanel = wide ? k + 2 : k + 1;
      }
      if (k == 0) {
        draw::Rect type = slot;
        if (wide) type.right = 50 * (gpioWidth_ / 2) + 50 * k;
        DrawTypeText(dc, type, gpioType_, kTypeFont, false);
        StateBox(dc, slot, gpioType_, gpioState_);
      }
      DrawSlotLabel(dc, {slot.left, 95, slot.right, 120}, k == 0 ? gpioInputs_ : 0, k == 0 ? gpioOutputs_ : 0,
                    std::to_wstring(k + 1), kCardColour, kCardFont);
    }
  }

  void DrawCoreSlots(draw::DrawContext& dc) const {
    if (coreTypes_.empty()) {
      for (int k = 0; k < 10; ++k) {
        if (panel_ != nullptr) panel_->DrawAlpha(dc, 0, {102 + 50 * k, 21});
        DrawSlotLabel(dc, {102 + 50 * k, 95, 150 + 50 * k, 120}, 0, 0, std::to_wstring(k + 3), kCardColour, kCardFont);
      }
      return;
    }
    const zelk::SlotRow row(coreTypes_.size(), 500, 102);
    const std::wstring none;
    for (std::size_t i = 0; i < row.count; ++i) {
      const draw::Rect slot{row.left(i), 21, row.right(i), 95};
      const std::wstring& type = coreTypes_[i];
      if (corePanel_ != nullptr) corePanel_->DrawAlpha(dc, 0, {slot.left, slot.top});
      DrawTypeText(dc, slot, type, kTypeFont, false);
      if (!type.empty()) {
        selectFont(dc, L"System LocalIO Revision Text");
        dc.setTextColour(library()->GetColor(L"White"));
        Centred(dc, L"Rev.: " + std::to_wstring(EntryOr(coreRevisions_, i, std::int32_t{0})),
                {slot.left, slot.top, slot.right, slot.top + 50});
      }
      StateBox(dc, slot, type, EntryOr(coreStates_, i, none));
      DrawSlotLabel(dc, {slot.left, 95, slot.right, 120}, 0, 0, std::to_wstring(i + 3), kCardColour, kCardFont);
    }
  }

  void DrawDspRow(draw::DrawContext& dc) const {
    const struct {
      draw::Rect frame;
      const wchar_t* type;
    } panels[] = {
        {{2, 21, 400, 95}, L"DSP"}, {{402, 21, 500, 95}, L"RVX"}, {{502, 21, 550, 95}, L""}, {{552, 21, 600, 95}, L""}};
    for (const auto& panel : panels) {
      DrawFrame(dc, panel.frame, false);
      DrawTypeText(dc, panel.frame, panel.type, kTypeFont, false);
      DrawSlotLabel(dc, {panel.frame.left, 95, panel.frame.right, 120}, 0, 0, L"", kCardColour, kCardFont);
    }
  }

  // The I/O cards in rows 121 to 195 and their labels below: on Ke1 each
  // card framed with one label over its slots (slot 8 its "Ext" card of two
  // slots), on the others on their panels with a label per slot.
  void DrawIoSlots(draw::DrawContext& dc, bool ke1) const {
    const zelk::SlotRow row(types_.size(), 600, 2);
    const std::wstring none;
    const std::vector<zelk::CardSpan> cards = zelk::LayoutCards(row, widths_, ke1 ? kKe1ExtSlot : std::size_t(-1));
    for (const zelk::CardSpan& card : cards) {
      const std::size_t i = card.first;
      const draw::Rect slot{row.left(i), 121, row.right(i), 195};
      const draw::Rect whole{slot.left, slot.top, row.right(i + card.slots - 1), slot.bottom};
      const std::wstring& type = types_[i];
      if (ke1) {
        DrawFrame(dc, whole, false);
      } else if (zelk::ImageList* panel = card.slots == 1 ? panel_ : doublePanel_) {
        panel->DrawAlpha(dc, 0, {slot.left, slot.top});
      }
      DrawTypeText(dc, whole, type, kTypeFont, false);
      StateBox(dc, slot, type, EntryOr(states_, i, none));
      if (ke1)
        DrawSlotLabel(dc, {slot.left, 195, whole.right, 220}, EntryOr(inputs_, i, 0), EntryOr(outputs_, i, 0),
                      i == kKe1ExtSlot ? std::wstring(L"Ext") : Letter(i), kCardColour, kCardFont);
    }
    if (ke1) return;
    for (std::size_t i = 0; i < row.count; ++i)
      DrawSlotLabel(dc, {row.left(i), 195, row.right(i), 220}, EntryOr(inputs_, i, 0), EntryOr(outputs_, i, 0),
                    Letter(i), kCardColour, kCardFont);
  }

  static std::wstring Letter(std::size_t slot) { return std::wstring(1, wchar_t(L'A' + slot)); }

  zelk::ImageList *background_, *panel_, *doublePanel_, *corePanel_, *off_, *on_;
  std::vector<std::wstring> types_, states_, coreTypes_, coreStates_;
  std::vector<std::int32_t> inputs_, outputs_, widths_, supplies_, coreRevisions_;
  std::int32_t digital_ = -1, analogue_ = -1, communication_ = -1, fan_ = -1;
  std::wstring gpioType_, gpioState_, product_;
  std::int32_t gpioInputs_ = 0, gpioOutputs_ = 0, gpioWidth_ = 1, reducedRack_ = -1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkLocalIOStatusScreenControl)
