// ZelkBusSendControl: one channel's send to an AUX or group bus on the
// encoder rows: the send's on/off key, its level with the knob picture, its
// tap point (pre-EQ, pre-compressor, pre-fader, post-fader) as a text or as
// the audio-point picture, or the send's pan; with the bus's user name and
// the copy and isolation marks. A bus of another type draws the empty
// background only.

#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/BusField.h"

namespace {

namespace draw = plat::draw;

// Indexed by _prePost, so the order must follow the delivered values 0 to 3.
const std::array<const wchar_t*, 4> kTapNames = {L"PRE-EQ", L"PRE-COMP", L"PRE-FADE", L"PST-FADE"};

// SetAttribute stores the delivered values and Draw chooses among three layouts: bus width 0 shows
// little more than the pan, a nonzero _onOffActive shows key, level and tap text, and zero shows
// the audio-point picture. DrawPan closes each of them. Most values use -1 for not delivered, and
// the tests differ in whether they count that as off, as absent or as set.
class ZelkBusSendControl final : public zelk::BusField {
 public:
  explicit ZelkBusSendControl(zelk::ControlsLibrary* library)
      : BusField(library),
        copyPaste_(library->GetColor(L"Copy Paste Yellow")),
        isolation_(library->GetColor(L"Isolation")),
        black_(library->GetColor(L"Black")) {}

  void Initialize(int width, int height) override {
    // The test for -1, the default, is needed because -1 % 2 is nonzero in C++ and would pass as
    // odd.
    const bool odd = _stripNumber != -1 && _stripNumber % 2 != 0;
    ControlBase::Initialize(width, height, _separator == L"true" || odd ? L"Field Bright" : L"Field Dark");
    // The background names and their flag are read here, so they have to be stored before
    // Initialize runs.
    if (_backgroundImages != 0) SetImageLists(_backgroundOn, _backgroundOff, width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_separator},
                            {3, &_onOff},
                            {4, &_onOffActive},
                            {5, &_prePost},
                            {6, &_prePostValid},
                            {7, &_sendLevel},
                            {8, &_sendLevelValid},
                            {9, &_levelCell},
                            {10, &_pan},
                            {11, &_panValid},
                            {12, &_panCell},
                            {13, &_busIndex},
                            {14, &_busType},
                            {15, &_busWidth},
                            {17, &_kept},
                            {18, &_audioOn},
                            {19, &_switchActive},
                            {20, &_parameterCopyState},
                            {21, &_buttonCopyState},
                            {22, &_prePostCopyState},
                            {23, &_onOffIsolation},
                            {24, &_prePostIsolation},
                            {25, &_levelIsolation},
                            {26, &_shortName},
                            {27, &_userName},
                            {28, &_switchOff},
                            {29, &_switchOn},
                            {30, &_switchImages},
                            {31, &_backgroundOff},
                            {32, &_backgroundOn},
                            {33, &_backgroundImages}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // An undelivered state, -1, counts as off.
    const bool on = _onOff > 0;
    // Type -1 passes and is drawn as an aux bus; any other type outside 0 and 1 ends with the
    // background.
    if (_busType != -1 && _busType != 0 && _busType != 1) {
      DrawImage(false, dc, 0, {0, 0}, 0);
      return;
    }
    const bool group = _busType == 1;
    const std::wstring groupText = group ? L"GRP" : L"AUX";
    // A tap position outside the four has no text.
    const std::wstring tap = _prePost >= 0 && _prePost < 4 ? kTapNames[std::size_t(_prePost)] : L"";
    // An off send gets the same blank background for both types; the type's colour shows when it
    // is on.
    DrawListCell(dc,
                 !on     ? L"TCX Background Blank"
                 : group ? L"TCX Bus Group Background"
                         : L"TCX AUX SEND Background ON Orange",
                 0, {0, 0});
    // A bus of width 0 gets no names, key, level or tap point.
    if (_busWidth == 0) {
      if (_separator == L"true") DrawSeparator(dc, field, groupText, on);
      DrawPan(dc, on);
      return;
    }
    DrawFieldDescription(dc, field, _userName, L"", L"White", _audioOn > 0, _parameterCopyState > 0, false,
                         _levelIsolation > 0);
    // The first match wins, as the name must avoid what shares the field: below the pan, left of
    // the level picture that starts at x 57, across the field when there is just the key, or under
    // the audio-point picture.
    const draw::Rect nameBox = _panValid == 1         ? draw::Rect{4, 54, 98, 68}
                               : _sendLevelValid == 1 ? draw::Rect{4, 34, 54, 48}
                               : _onOffActive != 0    ? draw::Rect{4, 34, 98, 48}
                                                      : draw::Rect{9, 71, 103, 85};
    // A short name that is the user name apart from case is not repeated.
    if (!zelk::SameIgnoringCase(_shortName, _userName)) DrawShortName(dc, _shortName, nameBox);
    // The default -1 also takes the level layout; the audio point needs a delivered 0.
    if (_onOffActive != 0) {
      DrawLevelLayout(dc, field, on, groupText, tap);
    } else {
      DrawAudioPoint(dc, group, tap);
    }
    // Drawn last because its patch and picture share the place of the audio point at {7, 20}; a
    // valid pan with a cell replaces that picture.
    DrawPan(dc, on);
  }

 private:
  void DrawLevelLayout(draw::DrawContext& dc, const draw::Rect& field, bool on, const std::wstring& groupText,
                       const std::wstring& tap) const {
    if (_onOff != -1) {
      if (_switchImages != 0) {
        const wchar_t* word = on ? L" Button Select" : L" Button Deselect";
        // Types 0 and 1 have fixed list names. The delivered names serve the remaining case that
        // gets this far, type -1.
        DrawImageKey(dc, _busType == 0   ? L"TCX Bus Aux" + std::wstring(word)
                         : _busType == 1 ? L"TCX Bus Group" + std::wstring(word)
                         : on            ? _switchOn
                                         : _switchOff);
      } else {
        DrawSwitch(dc, field, library(), L"ON", groupText, on, _switchActive == 1, _buttonCopyState > 0);
      }
    }
    if (_sendLevelValid == 1) {
      DrawLevel(dc, _sendLevel);
      // The level text needs just a valid level; the knob picture needs a cell as well.
      if (_levelCell != -1) {
        FillBlackPatch(dc, library());
        DrawListCell(dc, _audioOn != 0 ? L"AUX Level" : L"AUX Level Grey", _levelCell, {57, 2});
      }
    }
    DrawTapText(dc, tap, {3, 51, 53, 63}, library()->GetColor(L"White"));
    // A pending copy or an isolation recolours the tap text.
    const bool marked = _prePostCopyState > 0 || _prePostIsolation != 0;
    if (_prePostValid == 1 && _onOffActive == 1 && _prePost != -1 && marked) {
      // The text is drawn with a transparent background, so the white one has to be blacked out
      // before the coloured one goes on top. Copy outranks isolation in the colour.
      dc.fillRect({2, 51, 53, 63}, black_);
      DrawTapText(dc, tap, {2, 51, 53, 63}, _prePostCopyState > 0 ? copyPaste_ : isolation_);
    }
  }

  void DrawAudioPoint(draw::DrawContext& dc, bool group, const std::wstring& tap) const {
    FillBlackPatch(dc, library());
    // Cell 0 stands for no tap point (-1); a position outside the four has no cell.
    if (_prePost >= -1 && _prePost < 4) {
      // Both values must be exactly 1, so an undelivered on/off state shows the grey picture.
      const bool lit = _onOff == 1 && _audioOn == 1;
      // The name is put together from type and state: a group bus that is not lit asks for "BUS
      // Send Audio Point GRP Grey".
      const std::wstring list =
          std::wstring(L"BUS Send Audio Point") + (group ? L" GRP" : L"") + (lit ? L"" : L" Grey");
      // The cells run one ahead of the tap positions: position 3 uses cell 4.
      DrawListCell(dc, list, _prePost + 1, {7, 20});
    }
    if (_prePost != -1) DrawTapText(dc, tap, {9, 51, 58, 63}, library()->GetColor(L"White"));
  }

  void DrawTapText(draw::DrawContext& dc, const std::wstring& tap, draw::Rect box, draw::Colour colour) const {
    if (tap.empty()) return;
    selectFont(dc, L"Value Unit");
    dc.setTextColour(colour);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.drawText(tap, box, draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  }

  // Shows the pan as text and, if it has a cell, as a picture. Without a valid pan, a bus of width
  // 2 gets the stereo indicator and other widths nothing.
  void DrawPan(draw::DrawContext& dc, bool on) const {
    if (_panValid == 1) {
      DrawValueText(dc, {52, 5, 97, 19}, _pan, L"", true, false);
      if (_panCell != -1) {
        FillBlackPatch(dc, library());
        if (zelk::ImageList* list = library()->GetImageList(on ? L"AUX Pan" : L"AUX Pan Grey"))
          list->Draw(dc, _panCell, {7, 20}, 0);
      }
    } else if (_busWidth == 2) {
      DrawListCell(dc, L"TCX Bus Send Stereo Indicator", 0, {64, 51});
    }
  }

  std::int32_t _stripNumber = -1;
  std::wstring _separator = L"false";
  std::int32_t _onOff = -1, _onOffActive = -1, _prePost = -1, _prePostValid = -1;
  // A placeholder until a level arrives; DrawLevel is not reached before _sendLevelValid is 1.
  double _sendLevel = std::numeric_limits<double>::infinity();
  std::int32_t _sendLevelValid = -1, _levelCell = -1;
  std::wstring _pan;
  std::int32_t _panValid = -1, _panCell = -1;
  std::wstring _busIndex, _kept;
  // Type 0 and width 1 make a control without deliveries an aux bus in the level layout, with no
  // key, level or tap text yet.
  std::int32_t _busType = 0, _busWidth = 1, _audioOn = 0, _switchActive = 1;
  std::int32_t _parameterCopyState = 0, _buttonCopyState = 0, _prePostCopyState = 0;
  std::int32_t _onOffIsolation = 0, _prePostIsolation = 0, _levelIsolation = 0;
  std::wstring _shortName, _userName, _switchOff, _switchOn;
  std::int32_t _switchImages = 0;
  std::wstring _backgroundOff, _backgroundOn;
  std::int32_t _backgroundImages = 0;
  draw::Colour copyPaste_, isolation_, black_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusSendControl)
