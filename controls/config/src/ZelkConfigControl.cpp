// ZelkConfigControl: a field of the channel configuration pages (the
// channel's label, pairing, patch selections): its description, the knob's
// description, the value in a box that becomes the selection box while the
// field is configured, and the key, the "ON" key of a VCA-enable field, or
// the configuration lock while the desk's configuration is locked.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints one field from values that arrive one at a time: SetAttribute stores each by its id, and
// Draw reads them afresh at every paint. Draw lays down the background and the descriptions, then
// takes _configActive as the gate for the rest: -1 ends the paint there, 1 picks the configuring
// look, another value the resting look. DrawConfigValue puts the value over its box, and one of
// several branches fills the place of the key. The control type must be stored before Initialize
// runs, since the lock picture is looked up by that name there.
class ZelkConfigControl final : public zelk::ParameterField {
 public:
  explicit ZelkConfigControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    // Set in the body because these fields belong to the base class, which a derived constructor's
    // initialiser list cannot name.
    _stripNumber = -1;
    _zebra = 1;  // bright or dark by the strip number, always
    _active = 0;
  }

  void Initialize(int width, int height) override {
    // Draw looks up the indication colour by the same type at each paint, so a type stored later
    // would change the colour and leave this picture as it is.
    lock_ = library()->GetImageList(_controlType + L" Config Lock");
    ParameterField::Initialize(width, height);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescriptionStep(dc, field);
    // The knob's description in the colour the description left.
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    selectFont(dc, L"Knob Description");
    // For a control 100 wide, field.right is 101 and the integer division ends this box at 50.
    draw::Rect knob{field.left + 4, field.top + 50, field.right / 2, field.bottom};
    dc.drawText(_knobDescription, knob, text::SingleLine | text::NoPrefix);
    // The background and both descriptions are drawn by now, so a field at -1 still shows what it
    // is.
    if (_configActive == -1) return;
    const bool configuring = _configActive == 1;
    const draw::Colour indication = library()->GetColor(_controlType + L" Indication");
    // "_Invalid" is a marker, not a text to show: box and value are both left out, yet the lock or
    // key below is still drawn.
    if (_value != L"_Invalid") DrawConfigValue(dc, configuring, indication);
    // Tested before the keys, so a locked field shows none of them, even when the lock picture is
    // null and the place stays empty.
    if (_locked == 1) {
      if (lock_ != nullptr) lock_->Draw(dc, 0, {15, 70}, 0);
    } else if (_isVcaEnabledButton != 0 && _keyFromImages == 0) {
      // A VCA-enable field whose key comes from images skips this branch and gets its picture in
      // the next one.
      DrawSwitch(dc, field, library(), L"ON", L"SETTING", configuring, configuring, false);
    } else if (_keyFromImages != 0) {
      if (zelk::ImageList* key = library()->GetImageList(configuring ? _keyConfiguring : _key))
        key->DrawAlpha(dc, 0, {3, 67});
    } else {
      // In this method _active affects just this symbol: at 0 it is greyed, while the value box
      // keeps the full indication colour.
      DrawConfigLockSymbol(dc, field, _active != 0 ? indication : zelk::GreyOut(indication), configuring);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The ids are the contract with whoever sends the attributes: a new field needs a new id, and
    // the existing pairs have to stay as they are.
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_controlType},
                            {3, &_active},
                            {4, &_configActive},
                            {5, &_value},
                            {6, &_locked},
                            {7, &_fieldDescription},
                            {8, &_fieldSubDescription},
                            {9, &_separator},
                            {10, &_invalidCharacters},
                            {11, &_knobDescription},
                            {12, &_parameterCopyState},
                            {13, &_isolationState},
                            {14, &_fontName},
                            {15, &_isVcaEnabledButton},
                            {16, &_valueBox},
                            {17, &_valueBoxConfiguring},
                            {18, &_valueBoxFromImages},
                            {19, &_backgroundInactive},
                            {20, &_backgroundActive},
                            {21, &_backgroundFromImages},
                            {22, &_key},
                            {23, &_keyConfiguring},
                            {24, &_keyFromImages},
                            {25, &_valueBoxPlain},
                            {26, &_textColour},
                            {27, &_textColourConfiguring},
                            {28, &_textColourFromNames}});
  }

 private:
  // The value box and the value: centred when it fits the text box, else
  // from the left with an ellipsis; the characters the field cannot show as
  // blanks.
  void DrawConfigValue(draw::DrawContext& dc, bool configuring, draw::Colour indication) const {
    // Has to come before textExtent below, which measures in the font selected at that moment.
    selectFont(dc, _fontName);
    if (_valueBoxFromImages != 0) {
      if (zelk::ImageList* box = library()->GetImageList(configuring ? _valueBoxConfiguring : _valueBox)) {
        if (_valueBoxPlain != 0) {
          box->Draw(dc, 0, {6, 21}, 0);
        } else {
          box->DrawAlpha(dc, 0, {6, 21});
        }
      }
      // Stands outside the test for the picture, so the text gets its colour even when no box
      // picture was found.
      dc.setTextColour(_textColourFromNames != 0
                           ? library()->GetColor(configuring ? _textColourConfiguring : _textColour)
                           : draw::rgb(253, 255, 255));
    } else {
      const draw::Colour fill = configuring ? library()->GetColor(L"Black") : indication;
      dc.fillRect({6, 21, 95, 50}, fill);
      dc.setTextColour(zelk::ContrastTextColour(fill));
    }
    draw::Rect box{7, 21, 95, 50};
    // The box is 88 wide (95 - 7) and the test is strict: a value 87 wide fits, one of 88 gets an
    // ellipsis. The value is measured as stored, before any character is blanked.
    const bool fits = dc.textExtent(_value).cx < box.width();
    if (!_invalidCharacters.empty()) {
      // A copy is changed, so _value keeps its characters. In this branch the text starts at the
      // left even when it fits; the centring belongs to the branch below.
      std::wstring shown = _value;
      for (wchar_t& c : shown)
        if (_invalidCharacters.find(c) != std::wstring::npos) c = L' ';
      dc.drawText(shown, box,
                  text::Left | text::VCenter | text::SingleLine | text::NoPrefix | (fits ? 0 : text::WordEllipsis));
    } else {
      dc.drawText(_value, box,
                  text::VCenter | text::SingleLine | text::NoPrefix | (fits ? text::Center : text::EndEllipsis));
    }
  }

  std::int32_t _configActive = -1;  // 1 configuring; -1 no value box and no key
  std::wstring _value = L"_Invalid";
  std::int32_t _locked = 0;
  std::wstring _invalidCharacters;
  std::wstring _knobDescription;
  std::wstring _fontName = L"Textcontrol Text";
  std::int32_t _isVcaEnabledButton = 0;
  std::wstring _valueBox, _valueBoxConfiguring;
  std::int32_t _valueBoxFromImages = 0;
  std::wstring _key, _keyConfiguring;
  std::int32_t _keyFromImages = 0;
  std::int32_t _valueBoxPlain = 0;
  std::wstring _textColour, _textColourConfiguring;
  std::int32_t _textColourFromNames = 0;
  // Null until Initialize looks it up, and possibly afterwards, so Draw tests it. This class does
  // not delete it.
  zelk::ImageList* lock_ = nullptr;
};

}  // namespace

// The class is in an unnamed namespace and cannot be named from another source file, so this line
// has to stay here, below it.
ZELK_CONTROL_CLASS(ZelkConfigControl)
