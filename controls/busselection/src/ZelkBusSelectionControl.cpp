// ZelkBusSelectionControl: which buses a monitor solo group, the oscillator or
// a talkback preset feeds, as a grid of small cells, one per bus, coloured by
// the bus's type (the grid's size by the console model, with the stereo
// partners of the expanded stereo mode and the L, R and C cells); its key
// opens the assignment's configuration, or shows a lock while the console's
// configuration is locked.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;

// The grid of a model: its bus count, the offset of the stereo partners'
// values and of the extra (L, R, C) cells' values.
struct Grid {
  int buses;
  std::size_t partner;
  std::size_t extra;
};
Grid GridOf(const std::wstring& model) {
  for (const wchar_t* name : {L"Ke7k", L"Ta6r", L"Di6", L"Ke5k", L"Ze4v", L"Zo4", L"Ru2r", L"Ta2"})
    if (model == name) return {32, 32, 0};
  for (const wchar_t* name : {L"Ke3k", L"De2d", L"Ke1k"})
    if (model == name) return {24, 32, 40};
  if (model == L"Ke1") return {24, 0, 0};
  return {0, 0, 0};
}

// The bus types' colour groups, by type 0 to 3.
constexpr std::array<const wchar_t*, 4> kTypeGroups = {L"AUX", L"GRP", L"MTX", L"GREY"};

class ZelkBusSelectionControl final : public zelk::ControlImpl, public zelk::ControlBase, public zelk::SwitchBase {
 public:
  explicit ZelkBusSelectionControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    const bool odd = _stripNumber != -1 && _stripNumber % 2 != 0;
    lock_ = library()->GetImageList(_controlType + L" Config Lock");
    ControlBase::Initialize(width, height, _controlType + (odd ? L" Dark" : L" Bright"));
    for (std::size_t t = 0; t < kTypeGroups.size(); ++t) {
      const std::wstring group = kTypeGroups[t];
      shadow_[t] = library()->GetColor(group + L" Dark");
      fill_[t] = library()->GetColor(group + L" Indication");
      highlight_[t] = library()->GetColor(group + L" Highlight");
    }
    if (_backgroundImages != 0) SetImageLists(_backgroundActive, _backgroundInactive, width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_controlType},
                            {3, &_active},
                            {4, &_configActive},
                            {5, &_values},
                            {6, &_types},
                            {7, &_locked},
                            {8, &_fieldDescription},
                            {9, &_fieldSubDescription},
                            {10, &_model},
                            {11, &_includeLRC},
                            {12, &_expandedStereoBussesMode},
                            {13, &_backgroundInactive},
                            {14, &_backgroundActive},
                            {15, &_backgroundImages},
                            {16, &_keyDeselected},
                            {17, &_keySelected},
                            {18, &_keyImages}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    const bool lit = _active != 0;
    if (_backgroundImages != 0) {
      DrawImage(lit, dc, 0, {0, 0}, 0);
    } else {
      FillBackground(dc, field, lit);
    }
    const std::wstring indication = _controlType + L" Indication";
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, indication, lit, false, false, false);
    if (_configActive == -1) return;
    const draw::Colour colour = library()->GetColor(indication);
    const draw::Colour key = lit ? colour : zelk::GreyOut(colour);
    const bool selected = _configActive == 1;
    DrawGrid(dc);
    if (_locked == 1) {
      if (lock_ != nullptr) lock_->Draw(dc, 0, {15, 70}, 0);
    } else if (_keyImages != 0) {
      if (zelk::ImageList* list = library()->GetImageList(selected ? _keySelected : _keyDeselected))
        list->DrawAlpha(dc, 0, {3, 67});
    } else {
      DrawConfigLockSymbol(dc, field, key, selected);
    }
  }

 private:
  // The value or the type at the index; none beyond the list.
  static std::optional<std::int32_t> At(const std::vector<std::int32_t>& list, std::size_t index) {
    if (index >= list.size()) return std::nullopt;
    return list[index];
  }

  void DrawGrid(draw::DrawContext& dc) const {
    dc.fillRect({7, 21, 94, 50}, library()->GetColor(L"Black"));
    const Grid grid = GridOf(_model);
    int count = grid.buses;
    const int firstExtra = count + 1;
    if (_includeLRC == 1 && count <= 24) count += 3;
    const draw::Colour dark = library()->GetColor(L"PAN Dark");
    const bool partners = 2 * grid.partner < _values.size();
    for (int i = 1; i <= count; ++i) {
      const std::size_t k = std::size_t(i - 1);
      const int x = 11 + 10 * ((i - 1) % 8);
      const int y = 22 + 7 * ((i - 1) / 8);
      const draw::Rect cell{x, y, x + 8, y + 5};
      if (_expandedStereoBussesMode == 1 && i < firstExtra && partners) {
        const std::optional<std::int32_t> v = At(_values, k), w = At(_values, grid.partner + k);
        if (!v || !w) continue;
        if (*v == 1 && *w == 1) {
          DrawBusCell(dc, cell, cell, i, k, true);
          continue;
        }
        dc.fillRect(cell, dark);
        if (*v == 1 && *w == 0) {
          DrawBusCell(dc, {x, y, x + 5, y + 5}, cell, i, k, false);
        } else if (!(*v == 0 && *w == 0)) {
          DrawBusCell(dc, {x + 3, y, x + 8, y + 5}, cell, i, k, false);
        }
      } else {
        const std::size_t index = i >= firstExtra && partners ? grid.extra + k : k;
        const std::optional<std::int32_t> v = At(_values, index);
        if (!v) continue;
        if (*v == 0) {
          dc.fillRect(cell, dark);
        } else {
          DrawBusCell(dc, cell, cell, i, index, true);
        }
      }
    }
  }

  // Bus i's box (its cell or a half of it) as a cell of the type at the
  // index: a type outside 0 to 3 leaves the cell darkened (darkened here
  // when darken says it is not yet); none, or i beyond the types, leaves
  // the cell as it is.
  void DrawBusCell(draw::DrawContext& dc, const draw::Rect& box, const draw::Rect& cell, int i, std::size_t typeIndex,
                   bool darken) const {
    const std::optional<std::int32_t> type = At(_types, typeIndex);
    if (std::size_t(i) > _types.size() || !type) return;
    if (*type < 0 || *type > 3) {
      if (darken) dc.fillRect(cell, library()->GetColor(L"PAN Dark"));
      return;
    }
    const std::size_t t = std::size_t(*type);
    const int l = box.left + 1, top = box.top, r = box.right - 1, b = box.bottom;
    dc.fillRect({l, top, r, b}, fill_[t]);
    const draw::Pen pen = dc.selectPen({highlight_[t], 1, false});
    dc.moveTo({r, top});
    dc.lineTo({l, top});
    dc.lineTo({l, b});
    dc.selectPen({shadow_[t], 1, false});
    dc.lineTo({r, b});
    dc.lineTo({r, top});
    dc.selectPen(pen);
  }

  std::int32_t _stripNumber = 0;
  std::wstring _controlType;
  std::int32_t _active = 0, _configActive = -1;
  std::vector<std::int32_t> _values, _types;
  std::int32_t _locked = -1;
  std::wstring _fieldDescription, _fieldSubDescription, _model;
  std::int32_t _includeLRC = -1, _expandedStereoBussesMode = 0;
  std::wstring _backgroundInactive, _backgroundActive;
  std::int32_t _backgroundImages = 0;
  std::wstring _keyDeselected, _keySelected;
  std::int32_t _keyImages = 0;

  zelk::ImageList* lock_ = nullptr;
  std::array<draw::Colour, 4> shadow_{}, fill_{}, highlight_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusSelectionControl)
