// ZelkVcaSetupScreenControl: the mute and VCA group setup page, 800 x 300, in
// three forms by the selected group master's name: the instructions while no
// master is chosen, the mute group page (its channel selection keys) for a
// master named "... Mute Group ...", and the VCA group page (channel
// selection, the masters' level reset, the auxiliary VCA mode) for any other.
// Each key shows a virtual-bay key's state; the keys are the page's touch
// fields, this control only draws.

#include <cstdint>
#include <string>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints one of three setup pages inside a common frame of background, title and exit picture.
// SetAttribute stores the master's name and the key states; Draw picks the page from the name
// alone, and MutePage or VcaPage turns the states into lit keys through Key. Font and text colour
// carry over in the drawing context from one call to the next, so each page selects its own before
// it writes.
constexpr draw::Colour kTitle = draw::rgb(0x3B, 0x3B, 0x3B);
constexpr draw::Colour kText = draw::rgb(0xC1, 0xC1, 0xC1);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
// Without a Center flag the words start at the left edge of their box. NoPrefix keeps the
// ampersand of "Mute & VCA" as a printed character.
constexpr std::uint32_t kLine = text::SingleLine | text::VCenter | text::NoPrefix;
// There is no word-break flag, so the long instructions carry their own line feeds.
constexpr std::uint32_t kLines = text::NoPrefix;

class ZelkVcaSetupScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkVcaSetupScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        infoPanel_(library->GetImageList(L"SCREEN VCA Setup Info Panel")),
        groupInfoPanel_(library->GetImageList(L"SCREEN VCA Setup Group Info Panel")),
        titlePanel_(library->GetImageList(L"SCREEN VCA Setup Title Panel")),
        exit_(library->GetImageList(L"SCREEN VCA Setup Exit Button")),
        keyOff_(library->GetImageList(L"SCREEN VCA Setup Button Deselect")),
        keyOn_(library->GetImageList(L"SCREEN VCA Setup Button Select")) {}

  // The page is drawn at the size each paint is given.
  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    // The background starts at y = 49, where the title's box ends; the title panel goes above it.
    Blend(dc, background_, 0, 49);
    Blend(dc, titlePanel_, 0, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    Select(dc, L"Setup Page Title");
    dc.setTextColour(kTitle);
    Write(dc, L"Mute & VCA Group setup", {8, 0, 400, 49}, kLine);
    Blend(dc, exit_, 753, 3);
    // This test has to come before the one for a name at all, since a mute group's name is not
    // empty either. The search is case-sensitive: "Mute Group 3" opens the mute page, while "MUTE
    // GROUP 3" or "VCA 2" opens the VCA page.
    if (_master.find(L"Mute Group") != std::wstring::npos) {
      MutePage(dc);
    } else if (!_master.empty()) {
      VcaPage(dc);
    } else {
      Instructions(dc);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Id 1 chooses the page; ids 2 to 5, 9 and 10 light keys of the VCA page, 6 and 7 those of the
    // mute page. The sender addresses fields by these numbers, so a field must keep its id.
    return zelk::StoreById(id, value,
                           {{1, &_master},
                            {2, &_vcaAll},
                            {3, &_vcaNone},
                            {4, &_auxMastersTo0dB},
                            {5, &_masterTo0dB},
                            {6, &_muteAll},
                            {7, &_muteNone},
                            {8, &_channelAuxVca},
                            {9, &_auxVcaAllOn},
                            {10, &_auxVcaAllOff},
                            {11, &_labelIsolation},
                            {12, &_faderIsolation},
                            {13, &_assignIsolation},
                            {14, &_vcaLabelIsolation},
                            {15, &_vcaFaderIsolation},
                            {16, &_vcaAssignIsolation}});
  }

 private:
  static void Blend(draw::DrawContext& dc, zelk::ImageList* image, int x, int y) {
    if (image != nullptr) image->DrawAlpha(dc, 0, {x, y});
  }
  // A font the library does not have leaves the previous one selected, and the text is still
  // written.
  void Select(draw::DrawContext& dc, const wchar_t* name) const {
    if (const draw::Font* font = library()->GetFont(name)) dc.selectFont(*font);
  }
  static void Write(draw::DrawContext& dc, const std::wstring& words, draw::Rect box, std::uint32_t format) {
    dc.drawText(words, box, format);
  }
  // Any positive state shows the selected picture; zero and negative states show the deselected
  // one.
  void Key(draw::DrawContext& dc, const draw::Rect& rect, const wchar_t* caption, std::int32_t state) const {
    DrawSelectButton(dc, rect, caption, L"Main Menu", keyOn_, keyOff_, state > 0, true);
  }

  void Instructions(draw::DrawContext& dc) const {
    Blend(dc, infoPanel_, 11, 61);
    dc.setTextColour(kText);
    Select(dc, L"Setup Page Standard");
    // Six line feeds put the second heading on the seventh line, level with step 1 of the second
    // list in the next call: the three steps of the first list, each followed by an empty line,
    // take six lines. Both boxes start at y = 70 in the same font, so a line added to the first
    // list needs another line feed here.
    Write(dc, L"\u25CF MUTE GROUPS:\n\n\n\n\n\n\u25CF VCA GROUPS:", {15, 70, 120, 400}, kLines);
    Write(dc,
          L"1. Press Mute Group Master to select required Mute Group\n\n"
          L"2. Use Solo/Sel on input or output channels to edit the assignments\n\n"
          L"3. Switch off Mute & VCA Group Setup mode when finished\n\n"
          L"1. Ensure VCA Master faders are visible by selecting relevant Output fader page.\n\n"
          L"2. Select required VCA Master using its Solo/Sel\n\n"
          L"3. Use Solo/Sel on input or output channels to edit the assignments\n"
          L"   (Note: You cannot assign both inputs and outputs to the same VCA group!)\n\n"
          L"4. Switch off Mute & VCA Group Setup mode when finished",
          {115, 70, 700, 400}, kLines);
  }

  void MutePage(draw::DrawContext& dc) const {
    dc.setTextColour(kText);
    Select(dc, L"Setup Page Title");
    Write(dc, _master, {22, 58, 400, 87}, kLine);
    Select(dc, L"Setup Page Standard");
    Write(dc, L"SELECT CHANNELS", {24, 95, 400, 110}, kLine);
    Key(dc, {25, 125, 125, 173}, L"All", _muteAll);
    Key(dc, {25, 175, 125, 225}, L"None", _muteNone);
    // Key hands the "Main Menu" font to DrawSelectButton, so the standard font is selected again
    // rather than relying on what the button drawing leaves behind.
    Select(dc, L"Setup Page Standard");
    Write(dc,
          L"MUTE GROUP SETUP:\n\n"
          L" 1. Press Mute Group Master to select required Mute Group.\n\n"
          L" 2. Use Solo/Sel on input or output channels to edit the assignments\n\n"
          L" 3. Switch off Mute & VCA Group Setup mode when finished\n\n",
          {200, 100, 800, 400}, kLines);
  }

  void VcaPage(draw::DrawContext& dc) const {
    dc.setTextColour(kWhite);
    Select(dc, L"Setup Page Title");
    // EndEllipsis shortens a master's name that does not fit the 597 units from 153 to 750.
    Write(dc, _master, {153, 58, 750, 87}, kLine | text::EndEllipsis);
    Select(dc, L"Setup Page Standard");
    // The box runs on under the next headings, but left alignment starts the words at x = 25, over
    // the first key column.
    Write(dc, L"SELECT CHANNELS", {25, 95, 750, 110}, kLine);
    Write(dc, L"Current VCA Master", {237, 95, 350, 110}, kLine);
    Write(dc, L"All AUX send VCA Masters", {237, 245, 370, 260}, kLine);
    // Two keys share the caption "Set to 0dB" and are told apart by their headings: this one
    // stands under "Current VCA Master" at y = 95, the other, from y = 175 to 225, above "All AUX
    // send VCA Masters" at y = 245.
    Key(dc, {235, 125, 325, 173}, L"Set to 0dB", _masterTo0dB);
    Key(dc, {25, 125, 125, 173}, L"All", _vcaAll);
    Key(dc, {25, 175, 125, 225}, L"None", _vcaNone);
    Key(dc, {235, 175, 325, 225}, L"Set to 0dB", _auxMastersTo0dB);
    Select(dc, L"Setup Page Standard");
    Write(dc, L"AUX VCA MODE", {140, 95, 220, 110}, kLine);
    // ON and OFF each show a stored state of their own; nothing here derives one from the other.
    Key(dc, {130, 125, 220, 173}, L"All ON", _auxVcaAllOn);
    Key(dc, {130, 175, 220, 225}, L"All OFF", _auxVcaAllOff);
    // The panel has to be drawn before the instructions, which lie on top of it from x = 380.
    Blend(dc, groupInfoPanel_, 374, 63);
    // The headings above are white; the instructions return to the grey used on the other two
    // pages.
    dc.setTextColour(kText);
    Select(dc, L"Setup Page Standard");
    Write(dc,
          L"VCA GROUP SETUP:\n\n"
          L" 1. Ensure VCA Master faders are visible by selecting relevant Output fader page\n\n"
          L" 2. Select required VCA Master using its Solo/Sel\n\n"
          L" 3. Use Solo/Sel on input or output channels to edit the assignments\n"
          L"    (Note: You cannot assign both inputs and outputs to the same VCA group!)\n\n"
          L" 4. Switch off Mute & VCA Group Setup mode when finished",
          {380, 100, 800, 400}, kLines);
  }

  zelk::ImageList *background_, *infoPanel_, *groupInfoPanel_, *titlePanel_, *exit_, *keyOff_, *keyOn_;
  std::wstring _master;
  // Zero until a value arrives, so the keys start deselected.
  std::int32_t _vcaAll = 0, _vcaNone = 0, _auxMastersTo0dB = 0, _masterTo0dB = 0, _muteAll = 0, _muteNone = 0,
               _channelAuxVca = 0, _auxVcaAllOn = 0, _auxVcaAllOff = 0, _vcaLabelIsolation = 0, _vcaFaderIsolation = 0,
               _vcaAssignIsolation = 0, _labelIsolation = 0, _faderIsolation = 0, _assignIsolation = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkVcaSetupScreenControl)
