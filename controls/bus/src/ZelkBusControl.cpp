// ZelkBusControl: the field of one AUX, group or matrix bus on the encoder
// rows: its user name, its master level with the knob picture, and one key:
// the bus's on (un-mute) key, or its talkback-assign, solo or fast-assign
// (select) key. A bus of another type draws the background only.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/BusField.h"

namespace {

namespace draw = plat::draw;

// Attributes arrive through SetAttribute, Initialize fixes the base colour and image lists from
// them, and each Draw works from the current values: background first, then texts, level and knob,
// and the key last.
class ZelkBusControl final : public zelk::BusField {
 public:
  explicit ZelkBusControl(zelk::ControlsLibrary* library) : BusField(library) {}

  // Strip number, zebra and the image names must be stored before this call. Draw reads the strip
  // number again at each paint, but the colour name and lists handed over here are not passed on
  // again. With zebra on, strip 3 gives "Field Dark", strip 4 "Field Bright".
  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, _zebra != 0 && Odd() ? L"Field Dark" : L"Field Bright");
    if (_backgroundImages != 0) SetImageLists(_backgroundOn, _backgroundOff, width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_active},
                            {4, &_mute},
                            {5, &_talkback},
                            {6, &_solo},
                            {7, &_level},
                            {8, &_levelCell},
                            {9, &_busIndex},
                            {10, &_busType},
                            {11, &_busWidth},
                            {13, &_switchActive},
                            {14, &_fastAssign},
                            {15, &_parameterCopyState},
                            {16, &_buttonCopyState},
                            {17, &_shortName},
                            {18, &_userName},
                            {19, &_switchOff},
                            {20, &_switchOn},
                            {21, &_switchImages},
                            {22, &_backgroundOff},
                            {23, &_backgroundOn},
                            {24, &_backgroundImages},
                            {25, &_name}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // One pixel wider than the control, so the field's last column lies beyond the given width.
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // Types -1 and 0 both count as AUX. A type such as 3 also gets the AUX group name, but leaves
    // after its background.
    const bool known = _busType >= -1 && _busType <= 2;
    const std::wstring group = _busType == 1 ? L"GRP" : _busType == 2 ? L"MTX" : L"AUX";
    if (!known) {
      if (_backgroundImages != 0) {
        DrawImage(false, dc, 0, {0, 0}, 0);
      } else {
        zelk::FillColour(dc, field, false, library()->GetColor(group + (Odd() ? L" Dark" : L" Bright")));
      }
      return;
    }
    // Zero means active here; the initial -1 and any other value draw the inactive look.
    const bool active = _active == 0;
    if (_backgroundImages != 0) {
      DrawListCell(dc,
                   !active         ? L"TCX Background Blank"
                   : _busType == 1 ? L"TCX Bus Group Background"
                   : _busType == 2 ? L"TCX Bus Matrix Background"
                                   : L"TCX AUX SEND Background ON Orange",
                   0, {0, 0});
    } else {
      zelk::FillColour(dc, field, active, library()->GetColor(group + (Odd() ? L" Dark" : L" Bright")));
    }
    // A bus of width 0 keeps its background and gets only a separator, or a frame with zebra on;
    // name, level and key are left out.
    if (_busWidth == 0) {
      if (_zebra == 0) {
        DrawSeparator(dc, field, group, active);
      } else {
        DrawFrame(dc, field, false);
      }
      return;
    }
    DrawFieldDescription(dc, field, _userName, L"", L"White", active, _parameterCopyState > 0, false, false);
    DrawShortName(dc, _shortName, {4, 34, 54, 48});
    DrawLevel(dc, _level);
    if (_levelCell != -1) {
      // The patch must come before the cell, or it would cover the knob picture where they
      // overlap.
      FillBlackPatch(dc, library());
      DrawListCell(dc, group + (active ? L" Level" : L" Level Grey"), _levelCell, {57, 2});
    }
    DrawKey(dc, field, group, active);
  }

 private:
  // -1 stands for no strip number and has to be excluded first, as -1 % 2 is -1 in C++ and would
  // pass for odd.
  bool Odd() const { return _stripNumber != -1 && _stripNumber % 2 != 0; }

  // At most one key is drawn: the first of mute, talkback, solo and fast assign that is not -1.
  // With solo 0 and fast assign 1, the key is "SOLO", drawn off.
  void DrawKey(draw::DrawContext& dc, const draw::Rect& field, const std::wstring& group, bool active) const {
    // The mute value only decides that this key is present; its lit state comes from active.
    if (_mute != -1) {
      if (_switchImages != 0) {
        const std::wstring word = active ? L" Button Select" : L" Button Deselect";
        DrawImageKey(dc, _busType == 0   ? L"TCX Bus Aux" + word
                         : _busType == 1 ? L"TCX Bus Group" + word
                         : _busType == 2 ? L"TCX Bus Mtx" + word
                         : active        ? _switchOn
                                         : _switchOff);
      } else {
        DrawSwitch(dc, field, library(), L"ON", group, active, _switchActive == 1, _buttonCopyState > 0);
      }
      return;
    }
    const wchar_t* label = nullptr;
    std::int32_t value = -1;
    if (_talkback != -1) {
      label = L"TB ASN";
      value = _talkback;
    } else if (_solo != -1) {
      label = L"SOLO";
      value = _solo;
    } else if (_fastAssign != -1) {
      label = L"SEL";
      value = _fastAssign;
    } else {
      // Leaving here keeps a null label from reaching DrawSwitch.
      return;
    }
    if (_switchImages != 0) {
      // Any non-zero value picks the on picture, while the drawn key below passes true for 1
      // alone.
      DrawImageKey(dc, value != 0 ? _switchOn : _switchOff);
    } else {
      DrawSwitch(dc, field, library(), label, group, value == 1, _switchActive == 1, _buttonCopyState > 0);
    }
  }

  // For the four key values -1 means absent, so 0 is a real state: key present but off.
  std::int32_t _stripNumber = -1, _zebra = 0, _active = -1, _mute = -1, _talkback = -1, _solo = -1;
  double _level = std::numeric_limits<double>::infinity();
  std::int32_t _levelCell = -1;
  std::wstring _busIndex;
  std::int32_t _busType = 0, _busWidth = 1, _switchActive = 1, _fastAssign = -1;
  // Only values above zero count as a copy state in Draw and DrawKey.
  std::int32_t _parameterCopyState = 0, _buttonCopyState = 0;
  std::wstring _shortName, _userName, _switchOff, _switchOn;
  std::int32_t _switchImages = 0;
  std::wstring _backgroundOff, _backgroundOn;
  std::int32_t _backgroundImages = 0;
  std::wstring _name;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusControl)
