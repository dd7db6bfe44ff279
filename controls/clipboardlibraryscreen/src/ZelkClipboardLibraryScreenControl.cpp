// ZelkClipboardLibraryScreenControl: the clipboard library page of the
// control bay, 800 x 300: a browser of the clipboard libraries on the
// console (left) and, when external storage is shown, on a USB stick
// (right). Each panel lists its folder level (the libraries, a library's
// types or a type's entries) as seven rows around the selected entry, the
// centre row two lines high, with a path line, the storage line and the
// panel's keys. Each entry is a "%"-separated entry of its name ("nam") and
// time ("tim"). This control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Paints the whole page anew at each Draw from values that SetAttribute has stored by id. Draw
// clamps the column widths, lays down the backgrounds, then draws the local panel and, if switched
// on, the external one; both use DrawList for their rows. Font, text colour and background mode
// stay set on the drawing context from one step to the next, so moving a call can change the look
// of those after it. DrawList may also change selectCaption_, which DrawLocal sets before the list
// and draws after it.
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kYellow = draw::rgb(0xFF, 0xFF, 0x00);  // COLORREF 0x00FFFF
constexpr draw::Colour kItalicName = draw::rgb(0xF0, 0xF0, 0xF0);
constexpr draw::Colour kKeyColumn = draw::rgb(0x26, 0x26, 0x26);
constexpr draw::Colour kOddRow = draw::rgb(0x24, 0x24, 0x24);
constexpr draw::Colour kEvenRow = draw::rgb(0x33, 0x33, 0x33);
constexpr draw::Colour kFrameLight = draw::rgb(0x5B, 0x5B, 0x5B);
// NoPrefix makes an ampersand in a name show as itself instead of underlining the next letter.
constexpr std::uint32_t kLine = text::SingleLine | text::VCenter | text::NoPrefix;
const std::wstring kButtonFont = L"Screen Button Label";
// An entry with both keys and nothing but blanks after them, for the rows above the first entry
// and below the last.
const std::wstring kPaddedEntry = L"%nam% %tim% ";
// The three folder levels are told apart by these exact texts. A level that equals none of them
// keeps the captions and path set at the start of each panel.
const std::wstring kLibraries = L"ClipboardLibraries";
const std::wstring kTypes = L"ClipboardLibraryTypes";
const std::wstring kEntries = L"ClipboardLibraryTypeEntries";

// The last part of a path between backslashes.
std::wstring_view FileName(std::wstring_view path) {
  const std::size_t slash = path.rfind(L'\\');
  // A path without a backslash is given back whole, and one that ends in a backslash gives an
  // empty name. The result points into the caller's text.
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// Brings the selection into the list: of 5 entries, selection 12 gives 4 and -1 gives 0. An empty
// list makes last -1 and also gives 0, so the result is not proof that an entry exists.
std::int32_t Centre(std::int32_t selection, std::size_t count) {
  // The count is capped before the cast, so that a huge one cannot turn negative.
  const std::int32_t last = std::int32_t(std::min<std::size_t>(count, 0x7fffffff)) - 1;
  const std::int32_t centre = std::min(selection, last);
  return centre < 1 ? 0 : centre;
}

// A width that was not given counts as 0 instead of being read past the end.
std::int32_t Width(const std::vector<std::int32_t>& widths, std::size_t i) { return i < widths.size() ? widths[i] : 0; }

// Its state comes from SetAttribute, apart from the pictures and font fetched from the library and
// the two values that Draw works out afresh, widths_ and selectCaption_.
class ZelkClipboardLibraryScreenControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkClipboardLibraryScreenControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"Screen Textured Background 800_300")),
        scrollUp_(library->GetImageList(L"SCREEN MENU SHOW Scroll Up")),
        scrollDown_(library->GetImageList(L"SCREEN MENU SHOW Scroll Down")),
        scrollBar_(library->GetImageList(L"SCREEN CPL ScrollBar BG")),
        table_(library->GetImageList(L"SCREEN CPL List Table BG")),
        extTable_(library->GetImageList(L"SCREEN CPL Ext List Table BG")),
        rowSelect_(library->GetImageList(L"SCREEN MENU SHOW Table Row Select")),
        extRowSelect_(library->GetImageList(L"SCREEN MENU SHOW Ext Table Row Select")),
        green_(library->GetImageList(L"SCREEN CPL Green Button OFF")),
        red_(library->GetImageList(L"SCREEN CPL Red Button OFF")),
        black_(library->GetImageList(L"SCREEN CPL Black Button OFF")),
        greyOff_(library->GetImageList(L"SCREEN MENU SHOW Light Grey Button OFF")),
        greyOn_(library->GetImageList(L"SCREEN MENU SHOW Light Grey Button ON")),
        leftArrow_(library->GetImageList(L"SCREEN MENU SHOW Left Arrow Button")),
        rightArrow_(library->GetImageList(L"SCREEN MENU SHOW Right Arrow Button")) {}

  // The names font is fetched here and not in the constructor; until then it is null, and Font
  // leaves the context's font alone.
  void Initialize(int width, int height) override {
    names_ = library()->GetFont(L"ShowList Names");
    ControlBase::Initialize(width, height, L"Field Bright");
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // Clamped from the given widths at each Draw, so the values as set stay untouched. This has to
    // come before the panels, which read widths_.
    widths_ = zelk::ClampedWidths(widthsGiven_);
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    Image(dc, background_, {0, 0});
    Image(dc, table_, {23, 73});
    // The switch is text, and nothing but exactly "true" shows the second panel; the empty text it
    // starts with hides it.
    const bool external = externalSwitch_ == L"true";
    if (external) Image(dc, extTable_, {476, 73});
    // Colour, font and background mode are set here for the path line that DrawLocal writes before
    // it sets any of its own.
    dc.setTextColour(library()->GetColor(L"White"));
    Font(dc, names_);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    DrawLocal(dc);
    if (external) DrawExternal(dc);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Values are just stored here and show at the next Draw. The ids are what senders use, so a
    // number must stay with its member and that member's type.
    return zelk::StoreById(id, value,
                           {{1, &widthsGiven_},
                            {2, &local_},
                            {3, &localSelection_},
                            {4, &localLibrary_},
                            {5, &localType_},
                            {6, &externalSwitch_},
                            {7, &external_},
                            {8, &externalSelection_},
                            {9, &volumes_},
                            {10, &selectedVolume_},
                            {11, &localFree_},
                            {12, &externalFree_},
                            {13, &localLevel_},
                            {14, &state_},
                            {15, &instruction_},
                            {16, &localSelectSwitch_},
                            {17, &externalSelectSwitch_},
                            {18, &newCopyName_},
                            {19, &externalLevel_},
                            {20, &externalLibrary_},
                            {21, &externalType_},
                            {22, &copyBufferItem_}});
  }

 private:
  // A null picture is skipped, so the rest of the page still draws.
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, draw::Point at) {
    if (list != nullptr) list->DrawAlpha(dc, 0, at);
  }
  // With a null font the one selected before stays in use.
  static void Font(draw::DrawContext& dc, const draw::Font* font) {
    if (font != nullptr) dc.selectFont(*font);
  }
  void Font(draw::DrawContext& dc, const wchar_t* name) const { Font(dc, library()->GetFont(name)); }
  static void Text(draw::DrawContext& dc, std::wstring_view shown, draw::Rect box, std::uint32_t format) {
    dc.drawText(shown, box, format);
  }
  void Button(draw::DrawContext& dc, const draw::Rect& rect, const std::wstring& caption, int dx, int dy,
              zelk::ImageList* image, bool singleLine) const {
    // The same picture is passed for the lit and the unlit state, as these keys do not change
    // their look.
    DrawImageButton(dc, rect, caption, kButtonFont, dx, dy, image, image, false, singleLine, true);
  }

  void DrawLocal(draw::DrawContext& dc) {
    dc.fillRect({23, 73, 74, 275}, kKeyColumn);
    // Reset at each Draw, so that a caption from another level does not linger. DrawList may set
    // it again before the key is drawn.
    selectCaption_ = L"SEL";
    std::wstring deleteCaption = L"DEL", path = L"\\\\";
    if (localLevel_ == kLibraries) {
      // At the level of the libraries the select key loads, and the SAVE AS and NEW keys appear.
      selectCaption_ = L"LOAD";
      Button(dc, {276, 26, 319, 69}, L"SAVE\nAS", 0, 2, greyOff_, false);
      Button(dc, {326, 26, 369, 69}, L"NEW", 0, 2, greyOff_, true);
    } else if (localLevel_ == kTypes) {
      path = localLibrary_ + L"\\";
      deleteCaption = L"CLR";
    } else if (localLevel_ == kEntries) {
      // With library "Mine" and type "Colour" the path line reads "Mine\Colour\".
      path = localLibrary_ + L"\\" + localType_ + L"\\";
      // Among the entries the key follows the state: STORE while copying, LOAD while pasting, and
      // SEL otherwise.
      if (state_ == L"COPY TO") selectCaption_ = L"STORE";
      if (state_ == L"PASTE FROM") selectCaption_ = L"LOAD";
    }
    Text(dc, path, {23, 3, 374, 23}, kLine);
    Button(dc, {23, 74, 70, 120}, L"LIBS", 0, 0, black_, true);
    Button(dc, {23, 225, 70, 271}, L"DIR\nUP", 0, 9, black_, false);
    Button(dc, {23, 124, 70, 170}, L"NAME", 0, 0, black_, true);
    Button(dc, {23, 175, 70, 221}, deleteCaption, 0, 0, red_, true);
    const std::int32_t centre = Centre(localSelection_, local_.size());
    zelk::DrawScrollBar(dc, {324, 73, 364, 263}, int(std::min<std::size_t>(local_.size(), 0x7fffffff)), 7,
                        unsigned(centre), 3, 4, -1, 1, scrollBar_, scrollUp_, scrollDown_);
    // The current library is marked in yellow at the library level alone, so that a type or entry
    // of the same name is not.
    DrawList(dc, {74, 74, 322, 274}, Width(widths_, 0), centre, local_, rowSelect_, localLevel_ == kLibraries);
    // The line stands at the end of the name column: with a first width of 150 it is at x = 224,
    // and the times begin at 226.
    DrawColumnLines(dc, unsigned(widths_.size()), 74 + Width(widths_, 0), 75, 273, widths_);
    // DrawList leaves the font of the times selected, so the names font is chosen again.
    Font(dc, names_);
    Text(dc, zelk::FormatItemsFreeSpace(int(local_.size()), localFree_), {23, 275, 254, 295}, kLine);
    dc.setTextColour(kYellow);
    Text(dc, instruction_, {23, 49, 250, 69}, kLine);
    // Drawn after the list, because DrawList may change the caption and because the key lies on
    // the centre row, y 149 to 199.
    if (localSelectSwitch_ == L"true") Button(dc, {198, 150, 241, 193}, selectCaption_, 3, 7, green_, true);
  }

  void DrawExternal(draw::DrawContext& dc) {
    // DrawLocal ends with yellow text, so font and colour are set again here.
    Font(dc, names_);
    dc.setTextColour(kWhite);
    Text(dc, zelk::FormatItemsFreeSpace(int(external_.size()), externalFree_), {476, 275, 700, 295}, kLine);
    std::wstring deleteCaption = L"DEL", path = L"\\\\";
    if (externalLevel_ == kTypes) {
      path = externalLibrary_ + L"\\";
      deleteCaption = L"CLR";
    } else if (externalLevel_ == kEntries) {
      path = externalLibrary_ + L"\\" + externalType_ + L"\\";
    }
    Text(dc, path, {476, 3, 774, 23}, kLine);
    dc.fillRect({476, 73, 527, 275}, kKeyColumn);
    {
      // selectPen gives back the pen in use before, which is restored once the frame is done.
      const draw::Pen before = dc.selectPen({kBlack, 1, false});
      dc.moveTo({476, 275});
      dc.lineTo({476, 73});
      dc.lineTo({775, 73});
      // Changing the pen keeps the current point, so the light line goes on from the top right
      // corner. Left and top are black, right and bottom light, which makes the panel look sunken.
      dc.selectPen({kFrameLight, 1, false});
      dc.lineTo({775, 275});
      dc.lineTo({476, 275});
      dc.selectPen(before);
    }
    for (std::int32_t k = 0; k < 3; ++k) {
      // The keys start at x = 627, 677 and 727. selectedVolume_ counts from 0 while the captions
      // count from 1, so the value 1 lights "USB 2" and -1 lights none.
      const int left = 627 + 50 * k;
      DrawImageButton(dc, {left, 21, left + 43, 69}, L"USB\n" + std::to_wstring(k + 1), kButtonFont, 3, 10, greyOn_,
                      greyOff_, k == selectedVolume_, false, true);
    }
    Button(dc, {476, 124, 523, 170}, L"DIR\nUP", 0, 9, black_, false);
    Button(dc, {476, 175, 523, 221}, L"NAME", 0, 0, black_, true);
    Button(dc, {476, 225, 523, 271}, deleteCaption, 0, 0, red_, true);
    const std::int32_t centre = Centre(externalSelection_, external_.size());
    zelk::DrawScrollBar(dc, {726, 71, 768, 264}, int(std::min<std::size_t>(external_.size(), 0x7fffffff)), 7,
                        unsigned(centre), 3, 3, -1, 3, scrollBar_, scrollUp_, scrollDown_);
    DrawList(dc, {527, 74, 723, 274}, Width(widths_, 1), centre, external_, extRowSelect_, false);
    DrawColumnLines(dc, unsigned(widths_.size()), 527 + Width(widths_, 1), 75, 273, widths_);
    // Frames the centre row: three rows of 25 pixels lie above it, and it is 50 high.
    zelk::DrawBorder(dc, {527, 74 + 75, 723, 74 + 125}, kYellow);
    Font(dc, kButtonFont.c_str());
    // Drawn without SingleLine, so that the line break splits the two words.
    Text(dc, L"IMPORT\nEXPORT", {380, 66, 470, 141}, text::Center | text::NoPrefix | text::EndEllipsis);
    Image(dc, leftArrow_, {399, 101});
    Image(dc, rightArrow_, {399, 162});
    if (externalSelectSwitch_ == L"true") Button(dc, {598, 150, 641, 195}, L"SEL", 3, 7, green_, true);
  }

  // Seven rows, row 3 (50 pixels) the centre entry, over the entries padded
  // with three blank rows before and at least three after.
  void DrawList(draw::DrawContext& dc, const draw::Rect& list, int nameWidth, std::int32_t centre,
                const std::vector<std::wstring>& entries, zelk::ImageList* rowSelect, bool markLibrary) {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(kWhite);
    Font(dc, L"System Messages");
    // A view into localLibrary_, also when the external list is drawn.
    const std::wstring_view currentLibrary = FileName(localLibrary_);
    const draw::Colour white = library()->GetColor(L"White");
    int top = list.top;
    for (std::int32_t i = 0; i < 7; ++i) {
      // Summed in 64 bits, as a centre near the largest 32-bit value would overflow.
      const std::int64_t padded = std::int64_t(centre) + i;  // index into the padded copy
      // With centre 0, rows 0 to 2 give -3 to -1 and are blank, and row 3 gives entry 0. With 5
      // entries and centre 4, row 3 shows the last one and rows 4 to 6 are blank.
      const std::int64_t index = padded - 3;                 // into the entries
      // Both choices are lasting strings, so the reference makes no copy, and the views taken from
      // it below stay valid.
      const std::wstring& entry =
          index >= 0 && index < std::int64_t(entries.size()) ? entries[std::size_t(index)] : kPaddedEntry;
      std::wstring_view name = zelk::KeyedField(entry, L"nam");
      const std::wstring_view time = zelk::KeyedField(entry, L"tim");
      // Six rows of 25 and one of 50 add up to 200, the full height of the list from 74 to 274.
      const int height = i == 3 ? 50 : 25;
      const draw::Rect row{list.left, top, list.right, top + height};
      const draw::Font* font = names_;
      draw::Colour colour = kWhite;
      // A leading underscore is a mark and not part of the name: "_Basic" is shown and compared as
      // "Basic", in italics and slightly off white.
      if (name == L"DEFAULT LIBRARY" || (!name.empty() && name.front() == L'_')) {
        if (name.front() == L'_') name.remove_prefix(1);
        font = library()->GetFont(L"ShowList Names Italic");
        colour = kItalicName;
      }
      bool highlighted = false;
      if (i == 3) {
        Image(dc, rowSelect, {row.left, row.top});
        // The library under the selection is already the current one, so the key offers SEL
        // instead of LOAD. For the external list this comes too late to matter, as the local key
        // is drawn by then.
        if (name == currentLibrary) selectCaption_ = L"SEL";
        // The centre name is highlighted when it is that of the new copy or of the item in the
        // copy buffer.
        highlighted = name == newCopyName_ || name == copyBufferItem_;
      } else {
        // The shade follows the entry and not the row, so the stripes move along when the list
        // scrolls: entry 0 is padded index 3 and has the odd shade wherever it stands.
        dc.fillRect(row, padded % 2 != 0 ? kOddRow : kEvenRow);
        // Names outside the centre row are all in italics, whatever font was picked above; their
        // colour stays.
        font = library()->GetFont(L"ShowList Names Italic");
      }
      // Comes after the italic colour so that yellow wins. On a highlighted row it has no effect,
      // as the text there is black.
      if (markLibrary && name == currentLibrary) colour = kYellow;
      Font(dc, font);
      if (highlighted) {
        dc.setTextColour(kBlack);
        dc.setBackgroundMode(draw::BackgroundMode::Opaque);
        dc.setBackgroundColour(kWhite);
      } else {
        dc.setTextColour(colour);
      }
      Text(dc, name, {list.left + 2, row.top, list.left + nameWidth, row.bottom}, kLine | text::EndEllipsis);
      // Undoes the opaque white of a highlighted name, which would otherwise also fill behind the
      // time and the rows below.
      dc.setBackgroundMode(draw::BackgroundMode::Transparent);
      Font(dc, L"ShowList Times");
      dc.setTextColour(white);
      Text(dc, time, {list.left + nameWidth + 2, row.top, list.right, row.bottom}, kLine | text::Center);
      top += height;
    }
  }

  zelk::ImageList *background_, *scrollUp_, *scrollDown_, *scrollBar_, *table_, *extTable_, *rowSelect_, *extRowSelect_,
      *green_, *red_, *black_, *greyOff_, *greyOn_, *leftArrow_, *rightArrow_;
  const draw::Font* names_ = nullptr;
  std::wstring selectCaption_;  // the local select key's caption, settled while its panel draws

  // widthsGiven_ is as received, widths_ the clamped copy. Width 0 is the name column of the local
  // list and width 1 that of the external one.
  std::vector<std::int32_t> widthsGiven_, widths_;
  std::vector<std::wstring> local_, external_;
  // -1 stands for nothing selected: Centre then takes the first entry, and no USB key is lit.
  std::int32_t localSelection_ = -1, externalSelection_ = -1, volumes_ = 0, selectedVolume_ = -1;
  double localFree_ = 0, externalFree_ = 0;
  std::wstring localLibrary_, localType_, externalSwitch_, localLevel_, state_, instruction_, localSelectSwitch_,
      externalSelectSwitch_, newCopyName_, externalLevel_, externalLibrary_, externalType_, copyBufferItem_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkClipboardLibraryScreenControl)
