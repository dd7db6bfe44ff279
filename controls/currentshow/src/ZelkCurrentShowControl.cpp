// ZelkCurrentShowControl: the overview pages' panel with the current show's
// name (its file name), or the incoming MIDI time code in its place.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Keeps the attributes it receives as strings and numbers and turns them into a picture on each
// Draw. SetAttribute reduces the show's path to a name before storing it, so Draw needs no path
// handling. Draw then chooses one text: the time code if its switch is set, otherwise the name or
// blanks.
class ZelkCurrentShowControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkCurrentShowControl(zelk::ControlsLibrary* library)
      : ControlBase(library), panel_(library->GetImageList(L"SCREEN Overview Show Name Panel")) {}

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    if (panel_ != nullptr) panel_->DrawAlpha(dc, 0, {0, 0});
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // The font must be selected before textExtent below, because the measured width decides the
    // alignment.
    selectFont(dc, L"Current Show Name");
    dc.setTextColour(library()->GetColor(L"White"));
    draw::Rect box{field.left + 5, field.top + 2, field.right - 5, field.bottom - 2};
    // Any non-zero value puts the time code in place of the name, and the early return means that
    // hiding the name has no effect on it.
    if (_displayTimecode != 0) {
      dc.drawText(_timecode + L"  " + _timecodeBase, box, text::Center | text::VCenter | text::SingleLine);
      return;
    }
    const std::wstring shown = _hideShowName == 1 ? std::wstring(8, L' ') : _showName;
    // A name wider than the box is left-aligned, so its beginning stays readable and the end gives
    // way to an ellipsis. In a field 200 wide the box is 190, so a name of exactly 190 is still
    // centred.
    const std::uint32_t format = dc.textExtent(shown).cx > box.width()
                                     ? text::Left | text::VCenter | text::SingleLine | text::WordEllipsis
                                     : text::Center | text::VCenter | text::SingleLine;
    dc.drawText(shown, box, format);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id != 1)
      return zelk::StoreById(id, value,
                             {{2, &_timecode}, {3, &_displayTimecode}, {4, &_timecodeBase}, {5, &_hideShowName}});
    // Converting into a local first leaves the shown name as it was when the value cannot be
    // stored.
    std::wstring show;
    if (!value.store(show)) return false;
    // The show's file name: what follows its path's last separator; a
    // name beginning with "__" (the console's own shows) is not shown.
    const std::size_t separator = show.find_last_of(L"\\/");
    // Either kind of slash counts, so "C:\Shows/Tour.x" becomes "Tour.x"; a path ending in a slash
    // gives an empty name.
    _showName = show.starts_with(L"__")           ? std::wstring()
                : separator == std::wstring::npos ? show
                                                  : show.substr(separator + 1);
    return true;
  }

 private:
  zelk::ImageList* panel_;
  std::wstring _showName;
  std::wstring _timecode;
  std::int32_t _displayTimecode = 0;
  std::wstring _timecodeBase;
  std::int32_t _hideShowName = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkCurrentShowControl)
