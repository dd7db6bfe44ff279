// ZelkMonitoringScreenControl: the monitoring setup page of a bay, 800 x 300:
// on the left the solo setup (default input and output solo modes, solo in
// place, mute-safe assignment, monitor setup mode, automatic solo cancel),
// then monitor A, monitor B and the headphones, each with four source keys
// and its solo, talkback-return and (B and headphones) follow-A keys. The
// keys are the page's touch fields; this control only draws.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints the page from stored values: SetAttribute files each delivered value under its id, and
// Draw reads them all on the next paint. Draw builds the picture in a memory context, first the
// background, then the solo column, then one loop over the three sections. Heading and Key each
// select their own font and text colour, so their calls don't depend on what was drawn before.
// Initialize has to run before Draw, since the picture's size and the sections' spacing come from
// the width and height it keeps.
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr std::uint32_t kCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;

// A key's two pictures.
struct KeyImages {
  // Pair fills these by position, off first, so swapping the two would show lit keys as unlit.
  zelk::ImageList *off, *on;
};

// One monitor section's values: selection, input solo, output solo,
// talkback return, follow A, and its source names.
struct Section {
  // selection is a bit mask, one bit per source key; the other four are flags where nonzero means
  // lit.
  std::int32_t selection = 0, inSolo = 0, outSolo = 0, tbReturn = 0, followA = 0;
  std::vector<std::wstring> sources;
};

class ZelkMonitoringScreenControl final : public zelk::ControlImpl {
 public:
  // Images and fonts are looked up once here and kept as plain pointers; the drawing code tests
  // each for null before using it.
  explicit ZelkMonitoringScreenControl(zelk::ControlsLibrary* library)
      : background_(library->GetImageList(L"SCREEN Monitor Setup Background")),
        blue_(Pair(library, L"Blue Button")),
        grey_(Pair(library, L"Grey Button")),
        red_(Pair(library, L"Red Button")),
        orange_(Pair(library, L"Orange Button")),
        label_(Pair(library, L"Label")),
        menuBold_(library->GetFont(L"Menu Bold")),
        menuSmall_(library->GetFont(L"Menu Small")) {}

  void Initialize(int width, int height) override {
    width_ = width;
    height_ = height;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    draw::MemoryDC memory(target, {0, 0, width_, height_});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    Heading(dc, L"SOLO", {75, 0, 125, 40});
    Heading(dc, L"INPUT", {25, 35, 75, 45});
    Heading(dc, L"OUTPUT", {25, 110, 75, 120});
    // The input modes light on 1, 2 and 4, not 3; any other value leaves all three keys unlit.
    Key(dc, 25, 50, 48, grey_, L"PFL", _inputMode == 1);
    Key(dc, 75, 50, 48, grey_, L"AFL", _inputMode == 2);
    Key(dc, 125, 50, 48, orange_, L"AUTO", _inputMode == 4);
    Key(dc, 25, 125, 48, grey_, L"PFL", _outputMode == 1);
    Key(dc, 75, 125, 48, orange_, L"AFL", _outputMode == 2);
    Key(dc, 25, 200, 48, red_, L"SIP", _soloInPlace == 1);
    Key(dc, 75, 200, 48, grey_, L"Mute|Safe", _muteSafe == 1);
    Key(dc, 125, 200, 48, blue_, L"Mon|Setup", _setupMode == 1);
    Key(dc, 25, 250, 48, orange_, L"Auto|Cancl", _autoCancel == 1);
    static constexpr std::array<const wchar_t*, 3> kHeadings{L"MONITOR A", L"MONITOR B", L"HEADPHONES"};
    static constexpr std::array<int, 4> kSourceRows{50, 102, 198, 250};
    for (int m = 0; m < 3; ++m) {
      const Section& section = sections_[std::size_t(m)];
      // A quarter of the width per section: at 800 the sections start at 200, 400 and 600, leaving
      // the first 200 to the solo column.
      const int x = (m + 1) * (width_ / 4);
      Heading(dc, kHeadings[std::size_t(m)], {x, 0, x + 100, 50});
      for (std::size_t c = 0; c < 4; ++c) {
        // A named string lets the reference below bind directly to either operand; a temporary
        // here would make the conditional copy the caption.
        const std::wstring none;
        const std::wstring& caption = c < section.sources.size() ? section.sources[c] : none;
        // Bit c lights key c, so several can be lit at once: selection 5 (binary 101) lights the
        // first and third keys. A missing source name still gets its key, with an empty caption.
        Key(dc, x, kSourceRows[c], 100, label_, caption, ((std::uint32_t(section.selection) >> c) & 1u) != 0);
      }
      Key(dc, x + 125, 50, 48, grey_, L"IN|SOLO", section.inSolo != 0);
      Key(dc, x + 125, 102, 48, grey_, L"OUT|SOLO", section.outSolo != 0);
      Key(dc, x + 125, 154, 48, grey_, L"TB|RET", section.tbReturn != 0);
      // Monitor A has no A to follow, so index 0 is skipped here and no id in SetAttribute leads
      // to its followA.
      if (m > 0) Key(dc, x + 125, 250, 48, grey_, L"FLW|A", section.followA != 0);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The order A, B, headphones has to match kHeadings in Draw, which pairs headings and sections
    // by index.
    Section &a = sections_[0], &b = sections_[1], &hp = sections_[2];
    return zelk::StoreById(
        id, value, {{1, &_inputMode},  {2, &_outputMode}, {3, &_soloInPlace}, {4, &_muteSafe},   {5, &_setupMode},
                    {6, &a.selection}, {7, &a.inSolo},    {8, &a.outSolo},    {9, &a.tbReturn},  {10, &b.selection},
                    {11, &b.inSolo},   {12, &b.outSolo},  {13, &b.tbReturn},  {14, &b.followA},  {15, &hp.selection},
                    {16, &hp.inSolo},  {17, &hp.outSolo}, {18, &hp.tbReturn}, {19, &hp.followA}, {20, &a.sources},
                    {21, &b.sources},  {22, &hp.sources}, {23, &_autoCancel}});
  }

 private:
  static KeyImages Pair(zelk::ControlsLibrary* library, const std::wstring& kind) {
    return {library->GetImageList(L"SCREEN Monitor Setup " + kind + L" Deselect"),
            library->GetImageList(L"SCREEN Monitor Setup " + kind + L" Select")};
  }
  void Heading(draw::DrawContext& dc, const wchar_t* heading, draw::Rect box) const {
    if (menuSmall_ != nullptr) dc.selectFont(*menuSmall_);
    // Set each time because a lit key drawn earlier leaves the text colour black.
    dc.setTextColour(kWhite);
    dc.drawText(heading, box, kCentred);
  }
  // A key at (x, y) with its caption in a text width: on one line, or split
  // at its first "|" into two.
  void Key(draw::DrawContext& dc, int x, int y, int width, const KeyImages& images, const std::wstring& caption,
           bool on) const {
    // Without an image only the picture is skipped; the caption is still drawn.
    if (zelk::ImageList* image = on ? images.on : images.off; image != nullptr) image->DrawAlpha(dc, 0, {x, y});
    if (menuBold_ != nullptr) dc.selectFont(*menuBold_);
    dc.setTextColour(on ? kBlack : kWhite);
    const std::size_t bar = caption.find(L'|');
    if (bar == std::wstring::npos) {
      draw::Rect box{x, y, x + width, y + 48};
      dc.drawText(caption, box, kCentred);
      return;
    }
    // Two 14-pixel lines inside the 48-pixel key: for "Mute|Safe" at y 200, bar is 4, "Mute" gets
    // 210 to 224 and "Safe" 224 to 238. Any later "|" stays in the second line, and source names
    // are split by the same rule.
    draw::Rect first{x, y + 10, x + width, y + 24}, second{x, y + 24, x + width, y + 38};
    dc.drawText(std::wstring_view(caption).substr(0, bar), first, kCentred);
    dc.drawText(std::wstring_view(caption).substr(bar + 1), second, kCentred);
  }

  zelk::ImageList* background_;
  KeyImages blue_, grey_, red_, orange_, label_;
  const draw::Font *menuBold_, *menuSmall_;
  int width_ = 0, height_ = 0;
  std::int32_t _inputMode = 0, _outputMode = 0, _soloInPlace = 0, _muteSafe = 0, _setupMode = 0, _autoCancel = 0;
  std::array<Section, 3> sections_{};
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMonitoringScreenControl)
