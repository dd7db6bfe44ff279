#pragma once

// The strip overview fields of the fader bays (input, wireless input, pan,
// bus, bus pan, fader and link fields, and the label overview): the helper
// base they share over ControlImpl and ControlBase, with the copy-and-paste
// and isolation marking (OverviewState), and the rules they read their
// values by: a key's cell, an effect unit's on/off from the text naming the
// unit, the two-bit fields of a packed bus word, the selection frame and
// bands. GUI thread only, like every control.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace zelk {

// The effect units the effect list holds on every model.
inline constexpr int kOverviewEffectUnits = 8;

// The cell of an overview key: 0 on, 1 off, 2 on and isolated, 3 off and
// isolated.
constexpr int OverviewKeyCell(bool on, bool isolated) { return (isolated ? 2 : 0) + (on ? 0 : 1); }

// The number of the effect unit a text names by its leading unsigned decimal
// digits ("3", "3 DynamicEQ"); 0 when it names none of the units 1 to 8
// (no digits, 0, more than 8).
ZELK_EXPORT int OverviewEffectNumber(const std::wstring& text);
// Whether the unit the text names is on (its entry of the effect list is
// 1); false when the text names no unit of the list.
ZELK_EXPORT bool OverviewEffectOn(const std::wstring& text, const std::vector<std::int32_t>& effectActive);

// Field k (0 to 15) of a word of sixteen two-bit fields, bus k of a group of
// sixteen in bits 2k and 2k + 1.
constexpr std::int32_t TwoBitField(std::int32_t word, int k) {
  return std::int32_t((std::uint32_t(word) >> (2 * k)) & 3u);
}
// The sixteen fields of the word, in order.
ZELK_EXPORT std::vector<std::int32_t> UnpackTwoBitFields(std::int32_t word);

// The decimal number a text starts with after blanks, with an optional sign;
// 0 for a text without one (and for one that overflows a long).
ZELK_EXPORT std::int32_t LeadingDecimal(const std::wstring& text);

class ZELK_EXPORT OverviewField : public ControlImpl, public ControlBase {
 protected:
  explicit OverviewField(ControlsLibrary* library);
  ~OverviewField() override;

  // The library's list of the name; null when it has none.
  ImageList* List(const wchar_t* name) const { return library()->GetImageList(name); }
  // Cell of the list at the point, drawn plainly (style 0); nothing for a
  // null list.
  static void DrawCell(plat::draw::DrawContext& dc, ImageList* list, int cell, const plat::draw::Point& at);
  // The same, blended by the list's alpha.
  static void DrawCellAlpha(plat::draw::DrawContext& dc, ImageList* list, int cell, const plat::draw::Point& at);

  // A selected area: ground filled with the fill colour, a sunken frame on
  // it, and an outline of a 3-pixel pen of the indication colour, no fill.
  void DrawSelection(plat::draw::DrawContext& dc, const plat::draw::Rect& ground, plat::draw::Colour fill,
                     const plat::draw::Rect& outline, plat::draw::Colour indication) const;
  // The selected strip's 5-pixel bands on the field's left and right edges.
  static void DrawSideBands(plat::draw::DrawContext& dc, const plat::draw::Size& size, plat::draw::Colour colour);

  OverviewState overview_;
};

// The pan bar with its label and the insert key that the pan and the bus pan
// overview fields share, over their image lists (fetched once).
class ZELK_EXPORT OverviewPanSection {
 public:
  explicit OverviewPanSection(ControlsLibrary* library);
  // The bar's level cell at barAt and its label at labelAt: grey with the
  // off label while off; else the isolated bar and "PAN BAL ISO" (2 pan,
  // 3 balance) while isolated, or the bar and the label's on cell.
  void DrawBar(plat::draw::DrawContext& dc, std::int32_t level, bool on, bool isolated, bool balance,
               const plat::draw::Point& barAt, const plat::draw::Point& labelAt) const;
  // The insert key at the point: the dynamic EQ's key when the inserted
  // effect's text names one, the effect's key (on while the insert and the
  // unit are on) for another text, the insert key without one.
  void DrawInsert(plat::draw::DrawContext& dc, const std::wstring& inserted, bool insertOn, bool isolated,
                  const std::vector<std::int32_t>& effectActive, const plat::draw::Point& at) const;
  ImageList* effectKey() const { return fx_; }

 private:
  ImageList *bar_, *barGrey_, *barIsolation_, *panLabel_, *balanceLabel_, *isolatedLabel_, *insert_, *fx_, *deq_;
};

}  // namespace zelk
