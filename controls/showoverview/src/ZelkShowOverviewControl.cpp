// ZelkShowOverviewControl: the show page of the control bay's menu, 800 x 245:
// the shows on the console (left) as five rows around the selected one, the
// selected row two lines high, with the loaded show, the default shows in
// italics when they are shown, the show keys and the storage line; and,
// unless the bay hides external storage, the shows of the selected USB
// stick (right) with a key per stick, the import and export arrows and the
// stick's name. Each show is a "%"-separated entry of its name ("nam") and
// its date and time ("tim"). This control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/StaticLayer.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kYellow = draw::rgb(0xFF, 0xFF, 0x00);  // COLORREF 0x00FFFF
constexpr draw::Colour kDefaultShow = draw::rgb(0xF0, 0xF0, 0xF0);
constexpr draw::Colour kPanel = draw::rgb(0x3E, 0x3E, 0x3E);
// NoPrefix makes an ampersand in a show name print as itself instead of underlining the next
// letter.
constexpr std::uint32_t kLine = text::SingleLine | text::VCenter | text::NoPrefix;
const std::wstring kButtonFont = L"Screen Button Label";
// Stands in for a show below the end of a short list. Its name and time are each a single blank,
// so DrawList handles it like a real entry and draws an empty row.
const std::wstring kPaddedEntry = L"%nam% %tim% ";

// The last non-empty part of a path between backslashes.
std::wstring_view LastPart(std::wstring_view path) {
  // Closing backslashes go first, or the search below would stop at the last one and return
  // nothing. A path of backslashes alone ends up empty. The result is a view into the caller's
  // text and lives no longer than that text.
  while (!path.empty() && path.back() == L'\\')
    path.remove_suffix(1);
  const std::size_t slash = path.rfind(L'\\');
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

// A list's centre: its selection up to the last entry, and 0 below 1.
std::int32_t Centre(std::int32_t selection, std::size_t count) {
  // An empty list gives -1 here, which the last step turns into 0. With 3 entries, a selection of
  // 9 becomes 2 and a selection of -1 becomes 0, so the result can be cast to unsigned.
  const std::int32_t last = std::int32_t(std::min<std::size_t>(count, 0x7fffffff)) - 1;
  const std::int32_t centre = std::min(selection, last);
  return centre < 1 ? 0 : centre;
}

// The list of widths may be shorter than the columns asked for; a missing width counts as 0 rather
// than being read past the end.
std::int32_t Width(const std::vector<std::int32_t>& widths, std::size_t i) { return i < widths.size() ? widths[i] : 0; }

// Attributes are only stored as they arrive, and Draw turns them into a picture. What seldom
// changes is kept in a static layer, and the rest is painted over it each time. The local and the
// stick's list share DrawList and differ in position, name width, selection picture and whether
// rows are marked.
class ZelkShowOverviewControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkShowOverviewControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        scrollUp_(library->GetImageList(L"SCREEN MENU SHOW Scroll Up")),
        scrollDown_(library->GetImageList(L"SCREEN MENU SHOW Scroll Down")),
        scrollBar_(library->GetImageList(L"SCREEN MENU SHOW Scroll Bar")),
        table_(library->GetImageList(L"SCREEN MENU SHOW List Table BG")),
        extTable_(library->GetImageList(L"SCREEN MENU SHOW Ext List Table BG")),
        longButton_(library->GetImageList(L"SCREEN MENU SHOW Light Grey Long Button")),
        leftArrow_(library->GetImageList(L"SCREEN MENU SHOW Left Arrow Button")),
        rightArrow_(library->GetImageList(L"SCREEN MENU SHOW Right Arrow Button")),
        rowSelect_(library->GetImageList(L"SCREEN MENU SHOW Table Row Select")),
        extRowSelect_(library->GetImageList(L"SCREEN MENU SHOW Ext Table Row Select")),
        blackButton_(library->GetImageList(L"SCREEN MENU SHOW Black Button")),
        redButton_(library->GetImageList(L"SCREEN MENU SHOW Red Button")),
        greyOff_(library->GetImageList(L"SCREEN MENU SHOW Light Grey Button OFF")),
        greyOn_(library->GetImageList(L"SCREEN MENU SHOW Light Grey Button ON")) {}

  // The row font is looked up once here and kept. The layer is marked stale because its caption is
  // drawn with this font.
  void Initialize(int width, int height) override {
    names_ = library()->GetFont(L"ShowList Names");
    ControlBase::Initialize(width, height, L"Field Bright");
    layer_.markStale();
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // This comes before both drawing passes because the lists and column lines read widths_, not
    // the widths as given.
    widths_ = zelk::ClampedWidths(widthsGiven_);
    // The background, the table pictures, the panels and the fixed keys are
    // the static layer; the loaded show, the keys that light, the lists with
    // their grid and scroll bars, the free space and the stick's name are
    // drawn over it at every paint.
    const bool external = externalSwitch_ != L"false";
    // Both passes use the same external flag, so the stick's fixed keys and its live contents
    // appear or vanish together. Only the exact text "false" hides them.
    layer_.paint(
        target, size,
        [&](draw::DrawContext& dc) {
          dc.setBackgroundMode(draw::BackgroundMode::Transparent);
          if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
          dc.setTextColour(library()->GetColor(L"White"));
          // The font and the white set just above serve the caption that DrawLocalFixed draws
          // first.
          Font(dc, names_);
          Image(dc, table_, {0, 22});
          DrawLocalFixed(dc);
          if (external) DrawExternalFixed(dc);
        },
        [&](draw::DrawContext& dc) {
          dc.setBackgroundMode(draw::BackgroundMode::Transparent);
          DrawLocal(dc);
          if (external) DrawExternal(dc);
        });
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Whether the stick's half shows is the static layer's.
    if (id == 7) layer_.markStale();
    return zelk::StoreById(id, value,
                           {{1, &widthsGiven_},
                            {2, &shows_},
                            {3, &selection_},
                            {4, &currentShow_},
                            {5, &displayDefaults_},
                            {6, &defaultShows_},
                            {7, &externalSwitch_},
                            {8, &externalShows_},
                            {9, &externalSelection_},
                            {10, &volumes_},
                            {11, &selectedVolume_},
                            {12, &localFree_},
                            {13, &externalFree_},
                            {14, &exportPressed_},
                            {15, &importPress_},
                            {16, &exportPress_},
                            {17, &volumeName_}});
  }

 private:
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, draw::Point at) {
    if (list != nullptr) list->DrawAlpha(dc, 0, at);
  }
  // A missing font leaves the one selected before in use.
  static void Font(draw::DrawContext& dc, const draw::Font* font) {
    if (font != nullptr) dc.selectFont(*font);
  }
  void Font(draw::DrawContext& dc, const wchar_t* name) const { Font(dc, library()->GetFont(name)); }
  // The box is taken by value because drawText can write to its rectangle, as the measuring call
  // in DrawList relies on. Callers can therefore pass a rectangle written in place.
  static void Text(draw::DrawContext& dc, std::wstring_view shown, draw::Rect box, std::uint32_t format) {
    dc.drawText(shown, box, format);
  }

  // The local half's static part: its caption, the list's panel and its keys.
  void DrawLocalFixed(draw::DrawContext& dc) const {
    Text(dc, L"Loaded Show:", {23, 26, 265, 46}, kLine | text::EndEllipsis);
    dc.fillRect({23, 71, 368, 227}, kPanel);
    zelk::DrawBorder(dc, {23, 71, 368, 227}, library()->GetColor(L"Grey 45"));
    DrawSelectButton(dc, {27, 78, 70, 121}, L"LOAD", kButtonFont, blackButton_, blackButton_, false, true);
    DrawSelectButton(dc, {27, 128, 70, 171}, L"NAME", kButtonFont, blackButton_, blackButton_, false, true);
    DrawSelectButton(dc, {27, 178, 70, 221}, L"DEL", kButtonFont, redButton_, redButton_, false, true);
  }

  // The loaded show's name runs under the SAVE keys, which are drawn over it.
  void DrawLocal(draw::DrawContext& dc) const {
    // The loaded show is kept as a path, while the list entries carry bare names. DrawList reduces
    // it in the same way before comparing.
    const std::wstring_view loaded = LastPart(currentShow_);
    if (!loaded.empty()) {
      Font(dc, names_);
      dc.setTextColour(kYellow);
      Text(dc, loaded, {23, 47, 265, 69}, kLine | text::EndEllipsis);
    }
    DrawImageButton(dc, {323, 25, 374, 69}, L"SHOW\nDFLTs", kButtonFont, -8, 8, greyOn_, blackButton_,
                    displayDefaults_ != 0, false, true);
    DrawImageButton(dc, {274, 25, 320, 69}, L"SAVE\nAS", kButtonFont, -4, 8, blackButton_, blackButton_, false, false,
                    true);
    DrawImageButton(dc, {225, 25, 271, 69}, L"SAVE", kButtonFont, -4, 0, blackButton_, blackButton_, false, true, true);
    // One centre feeds both the scroll bar and the list, so they agree on the selected show even
    // when the stored selection is out of range.
    const std::int32_t centre = Centre(selection_, shows_.size());
    zelk::DrawScrollBar(dc, {320, 70, 362, 219}, int(std::min<std::size_t>(shows_.size(), 0x7fffffff)), 5,
                        unsigned(centre), 3, 2, 1, 3, scrollBar_, scrollUp_, scrollDown_);
    // The rows are painted after the scroll bar and cover the two pixels where they overlap, 320
    // to 322. The column lines follow, since the row fills would otherwise hide them.
    DrawList(dc, {74, 74, 322, 224}, Width(widths_, 0), centre, shows_, rowSelect_, true);
    DrawColumnLines(dc, unsigned(widths_.size()), 74 + Width(widths_, 0), 75, 223, widths_);
    Font(dc, L"ShowList Names Size 12");
    Text(dc, zelk::FormatItemsFreeSpace(int(shows_.size()), localFree_), {23, 225, 254, 245}, kLine);
  }

  // The stick's half's static part: its table picture, its keys and the transfer arrows.
  void DrawExternalFixed(draw::DrawContext& dc) const {
    Image(dc, extTable_, {476, 73});
    DrawSelectButton(dc, {480, 128, 523, 171}, L"NAME", kButtonFont, blackButton_, blackButton_, false, true);
    DrawSelectButton(dc, {480, 178, 523, 221}, L"DEL", kButtonFont, redButton_, redButton_, false, true);
    Font(dc, kButtonFont.c_str());
    // Without SingleLine the line break counts, so IMPORT stands above EXPORT.
    Text(dc, L"IMPORT\nEXPORT", {380, 66, 470, 141}, text::Center | text::NoPrefix | text::EndEllipsis);
    Image(dc, leftArrow_, {399, 101});
    Image(dc, rightArrow_, {399, 162});
  }

  void DrawExternal(draw::DrawContext& dc) const {
    // There is room for three stick keys. A count of 5 still gives three, and a negative count
    // gives none.
    const std::int32_t buttons = std::clamp(volumes_, 0, 3);
    // The free space belongs to one stick, so it is left out unless the selection names a key that
    // is drawn.
    if (selectedVolume_ >= 0 && selectedVolume_ < buttons) {
      Font(dc, L"ShowList Names Size 12");
      Text(dc, zelk::FormatItemsFreeSpace(int(externalShows_.size()), externalFree_), {476, 225, 700, 245}, kLine);
    }
    for (std::int32_t k = 0; k < buttons; ++k) {
      // The keys start at 627, 677 and 727, each 43 wide with a gap of 7. The labels count from 1,
      // while selectedVolume_ counts from 0.
      const int left = 627 + 50 * k;
      DrawImageButton(dc, {left, 24, left + 43, 69}, L"EXT\n" + std::to_wstring(k + 1), kButtonFont, 5, 9, greyOn_,
                      greyOff_, k == selectedVolume_, false, true);
    }
    const std::int32_t centre = Centre(externalSelection_, externalShows_.size());
    zelk::DrawScrollBar(dc, {722, 70, 764, 219}, int(std::min<std::size_t>(externalShows_.size(), 0x7fffffff)), 5,
                        unsigned(centre), 3, 2, 1, 3, scrollBar_, scrollUp_, scrollDown_);
    // The second width is the stick's name column, the first the local one. The last argument
    // turns off the italic defaults and the yellow loaded show, which apply to the local list
    // only.
    DrawList(dc, {528, 74, 724, 224}, Width(widths_, 1), centre, externalShows_, extRowSelect_, false);
    DrawColumnLines(dc, unsigned(widths_.size()), 528 + Width(widths_, 1), 75, 223, widths_);
    DrawImageButton(dc, {476, 26, 595, 69}, L"EXT STORAGE\n[" + volumeName_ + L"]", L"Screen Button Label Size 10", 0,
                    9, longButton_, longButton_, false, false, true);
  }

  // Five rows around the centre, the centre row 50 pixels high; a list of
  // fewer shows padded with blank rows.
  void DrawList(draw::DrawContext& dc, const draw::Rect& list, int nameWidth, std::int32_t centre,
                const std::vector<std::wstring>& shows, zelk::ImageList* rowSelect, bool marked) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    const draw::Colour white = library()->GetColor(L"White");
    const draw::Colour grey90 = library()->GetColor(L"Grey 90"), grey70 = library()->GetColor(L"Grey 70");
    dc.setTextColour(white);
    Font(dc, L"System Messages");
    const std::int32_t count = std::int32_t(std::min<std::size_t>(shows.size(), 0x7fffffff));
    // Two rows stand above the centre unless an end of the list is near. With 20 shows, centre 10
    // starts at 8, and centre 19 starts at 15, leaving the selection in the bottom row. With 3
    // shows the start is 0.
    const std::int32_t first = std::max(0, std::min(centre - 2, count - 5));
    const std::int32_t rows = std::max(std::min(count, first + 5) - first, 0);
    // The centre always falls inside these five rows, so one is 50 high and four are 25. That
    // makes 150, the height of the list from 74 to 224. An empty list shows its first blank row as
    // selected.
    const std::int32_t shown = std::max(rows, 5);  // padded to five
    const std::wstring_view loaded = LastPart(currentShow_);
    int top = list.top;
    bool stripe = false;  // the first non-selected row is "Grey 90"
    for (std::int32_t g = first; g < first + shown; ++g) {
      const std::wstring& entry = g < count ? shows[std::size_t(g)] : kPaddedEntry;
      const std::wstring_view name = zelk::KeyedField(entry, L"nam");
      const std::wstring_view time = zelk::KeyedField(entry, L"tim");
      const bool selected = g == centre;
      const int height = selected ? 50 : 25;
      const draw::Rect row{list.left, top, list.right, top + height};
      draw::Colour nameColour = white;
      // The default shows are taken to be the first entries: with defaultShows_ at 2, entries 0
      // and 1 are italic.
      if (marked && displayDefaults_ != 0 && g < defaultShows_) {
        Font(dc, L"ShowList Names Italic");
        nameColour = kDefaultShow;
      } else {
        // Needed on every row, because the row before ended with the font of the times.
        Font(dc, names_);
      }
      if (selected) {
        dc.fillRect(row, library()->GetColor(L"Black"));
        Image(dc, rowSelect, {row.left, row.top});
      } else {
        dc.fillRect(row, stripe ? grey70 : grey90);
        // The stripe changes only on unselected rows, so the rows directly above and below the
        // selection still differ. It starts afresh at each paint and follows the place on screen,
        // not the show.
        stripe = !stripe;
      }
      // This comes after the default colour and overrides it, so a loaded default show is yellow
      // but stays italic. The names must match exactly, including case. Without the test for
      // empty, a nameless entry would match when no show is loaded.
      if (marked && !loaded.empty() && name == loaded) nameColour = kYellow;
      dc.setTextColour(nameColour);
      draw::Rect nameBox{list.left + 2, row.top, list.left + nameWidth, row.bottom};
      if (selected) {
        // CalcRect writes the text's size into the rectangle, so a copy is measured and the real
        // box keeps its width.
        draw::Rect measured = nameBox;
        dc.drawText(name, measured, text::WordBreak | text::WordEllipsis | text::NoPrefix | text::CalcRect);
        // A wrapped name is centred by hand. Text 20 high in the 50 high row moves down by 15;
        // text as high as the row or higher starts at the top.
        if (measured.height() < row.height()) nameBox.top += (row.height() - measured.height()) / 2;
        dc.drawText(name, nameBox, text::WordBreak | text::WordEllipsis | text::NoPrefix);
      } else {
        dc.drawText(name, nameBox, kLine | text::EndEllipsis);
      }
      Font(dc, L"ShowList Times");
      dc.setTextColour(white);
      // The first blank parts the date from the clock. Without a blank, both lines show the whole
      // text.
      const std::size_t blank = time.find(L' ');
      const std::wstring_view date = blank == std::wstring_view::npos ? time : time.substr(0, blank);
      const std::wstring_view clock = blank == std::wstring_view::npos ? time : time.substr(blank + 1);
      // The date sits at the bottom of the upper box and the clock at the top of the lower one, so
      // the pair meets at the middle of either row height. In a row of 25 from 74, the upper box
      // is 75 to 87 and the lower 85 to 98; the overlap of two pixels draws the lines together.
      draw::Rect upper{list.left + nameWidth + 2, row.top + 1, list.right, row.top + height / 2 + 1};
      const int lowerTop = upper.bottom - 2;
      Text(dc, date, upper, text::SingleLine | text::Center | text::Bottom | text::NoPrefix);
      Text(dc, clock, {list.left + nameWidth + 2, lowerTop, list.right, row.bottom - 1},
           text::SingleLine | text::Center | text::NoPrefix);
      top += height;
    }
  }

  // These point to lists obtained from the library in the constructor; this class does not free
  // them.
  zelk::ImageList *background_, *scrollUp_, *scrollDown_, *scrollBar_, *table_, *extTable_, *longButton_, *leftArrow_,
      *rightArrow_, *rowSelect_, *extRowSelect_, *blackButton_, *redButton_, *greyOff_, *greyOn_;
  // Null until Initialize has run.
  const draw::Font* names_ = nullptr;
  // Holds the fixed drawing between paints until it is marked stale.
  zelk::StaticLayer layer_;

  // The widths as received and the clamped copy made from them at each paint; drawing uses the
  // copy.
  std::vector<std::int32_t> widthsGiven_, widths_;
  std::vector<std::wstring> shows_, externalShows_;
  // With -1, before a selection arrives, Centre picks the first row.
  std::int32_t selection_ = -1, externalSelection_ = -1;
  std::wstring currentShow_, externalSwitch_, volumeName_;
  // With -1 no stick is selected: no key lights and the stick's free space is not shown.
  std::int32_t displayDefaults_ = 0, defaultShows_ = 0, volumes_ = 0, selectedVolume_ = -1;
  double localFree_ = 0, externalFree_ = 0;
  std::int32_t exportPressed_ = 0, importPress_ = 0, exportPress_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkShowOverviewControl)
