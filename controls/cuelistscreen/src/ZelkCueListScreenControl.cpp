// ZelkCueListScreenControl: the cue list page of the control bay, 525 x 300:
// the show's cues as a table of up to eight rows around the current cue
// (which always starts at 98 and is two lines high: name and comment), each
// with its number or time code, name and the icons of its desk, MIDI, GPIO
// and blackout/LumNet events; the column titles greyed per event group that
// is switched off; the scroll bar; the page's function keys and the count of
// selected cues. The cue list writes each of its per-cue lists as a whole
// and one at a time, so for a moment they differ in length: a row reads each
// list where it has an entry and takes "not set" where it has not. This
// control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/StaticLayer.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Draws the cue table in two passes from lists and flags that SetAttribute stores by id. Draw
// turns the given column widths into clamped ones, then hands layer_ two painters, one for the
// static part and one for what is drawn at each paint. DrawRows picks the window of cues and
// stacks the rows; DrawColumns sets the text colour and calls one method per column, which reads
// the per-cue lists mostly through At and Flag. A change to anything the static painter reads must
// mark layer_ stale, or the old picture stays.
constexpr draw::Colour kGroupOff = draw::rgb(0x64, 0x64, 0x64);
constexpr draw::Colour kEvenRow = draw::rgb(0x3D, 0x3D, 0x3D);
constexpr draw::Colour kOddRow = draw::rgb(0x31, 0x31, 0x31);
constexpr draw::Colour kSelectedText = draw::rgb(0xE4, 0xE3, 0xBD);  // COLORREF 0xBDE3E4
constexpr std::uint32_t kLine = text::SingleLine | text::VCenter | text::NoPrefix;
constexpr std::uint32_t kCell = kLine | text::EndEllipsis;
// The current row's top leaves room for three rows of 25 above it: 98 - 75 = 23, just inside the
// black ground that starts at 22.
constexpr int kTableLeft = 77, kCurrentTop = 98;
const std::wstring kNoComment = L"please enter comments here";
// Serves both as a value to compare with and as the fallback for a missing entry, so DrawDesk
// treats the two cases alike.
const std::wstring kNotAvailable = L"notAvailable";
const std::wstring kSmaller = L"Textcontrol Text smaller";

// The entry of a per-cue list, or what stands for "not set" where the list
// has none.
template <class T>
const T& At(const std::vector<T>& list, std::int32_t index, const T& unset) {
  // The result is a reference into the list or to unset itself, so unset must live as long as the
  // result is used. That is why callers that keep the reference pass a constant or empty_; a
  // temporary would last just to the end of the full expression.
  return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : unset;
}
// Returns by value, which copies the temporary 0 before it ends. A missing entry thus reads as a
// flag that is off.
std::int32_t Flag(const std::vector<std::int32_t>& list, std::int32_t index) { return At(list, index, 0); }
// A missing width counts as 0, so the sums in DrawRows stay defined with fewer than five columns.
std::int32_t Width(const std::vector<std::int32_t>& widths, std::size_t i) { return i < widths.size() ? widths[i] : 0; }

class ZelkCueListScreenControl final : public zelk::ControlImpl, public zelk::TableBase {
 public:
  // Fonts, colours and pictures are looked up by name once, here, and kept for all paints. The
  // pointers may be null; Image, Icon and Font test for that before use.
  explicit ZelkCueListScreenControl(zelk::ControlsLibrary* library)
      : TableBase(library),
        smaller_(library->GetFont(kSmaller)),
        lumnetNumber_(library->GetFont(L"CueList - Lumnet Number")),
        white_(library->GetColor(L"White")),
        black_(library->GetColor(L"Black")),
        green_(library->GetColor(L"Green")),
        grey170_(library->GetColor(L"Grey 170")),
        selectionBright_(library->GetColor(L"Cue List Selection Bright")),
        selectionDark_(library->GetColor(L"Cue List Selection Dark")),
        yellow_(library->GetColor(L"Yellow")),
        red_(library->GetColor(L"Red")),
        lumnetInactive_(library->GetColor(L"Cue List Lumnet Inactive")),
        gpiOn_(library->GetImageList(L"Gpio In On Sequence")),
        gpiOff_(library->GetImageList(L"Gpio In Off Sequence")),
        gpoOn_(library->GetImageList(L"Gpio Out On Sequence")),
        gpoOff_(library->GetImageList(L"Gpio Out Off Sequence")),
        snapshotOn_(library->GetImageList(L"Snapshot On Sequence")),
        snapshotOff_(library->GetImageList(L"Snapshot Off Sequence")),
        uaOn_(library->GetImageList(L"UA Recall Snapshot On Sequence")),
        uaOff_(library->GetImageList(L"UA Recall Snapshot Off Sequence")),
        xfadeOn_(library->GetImageList(L"Xfade On Sequence")),
        xfadeOff_(library->GetImageList(L"Xfade Off Sequence")),
        notesOn_(library->GetImageList(L"Notes On Sequence")),
        notesOff_(library->GetImageList(L"Notes Off Sequence")),
        midiInOn_(library->GetImageList(L"MIDI In On Sequence")),
        midiInOff_(library->GetImageList(L"MIDI In Off Sequence")),
        midiOutOn_(library->GetImageList(L"MIDI Out On Sequence")),
        midiOutOff_(library->GetImageList(L"MIDI Out Off Sequence")),
        largeBlue_(library->GetImageList(L"SCREEN CUE LIST Function Large Blue Button Deselect")),
        largeBlack_(library->GetImageList(L"SCREEN CUE LIST Function Large Black Button Deselect")),
        smallBlack_(library->GetImageList(L"SCREEN CUE LIST Function Small Black Button Deselect")),
        smallGrey_(library->GetImageList(L"SCREEN CUE LIST Function Small Grey Button Select")),
        scrollUp_(library->GetImageList(L"SCREEN CUE LIST Scroll Up")),
        scrollDown_(library->GetImageList(L"SCREEN CUE LIST Scroll Down")),
        scrollTrack_(library->GetImageList(L"SCREEN CUE LIST Scroll Bar BG")),
        table_(library->GetImageList(L"SCREEN CUE LIST List Table BG")),
        rowSelect_(library->GetImageList(L"SCREEN CUE LIST Table Row Select")) {}

  void Initialize(int width, int height) override {
    TableBase::Initialize(width, height);
    // Makes the next paint build the header and the fixed keys anew instead of reusing what was
    // painted before this call.
    layer_.markStale();
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    // Both lists are needed before layer_.paint, as the painters read them. The given widths stay
    // untouched, so each paint clamps from the definition's own numbers.
    rowWidths_ = zelk::ClampedWidths(rowWidthsGiven_);
    headerWidths_ = zelk::ClampedWidths(headerWidthsGiven_);
    // The table's picture, its ground, the header and the fixed keys are the
    // static layer; the rows, the grid over them, the scroll bar, the keys
    // that light and the count are drawn over it at every paint.
    layer_.paint(
        target, size,
        [&](draw::DrawContext& dc) {
          Image(dc, table_, {0, 2});
          // The ground of the rows; with too few cues to fill the table, this black stays visible
          // below them.
          dc.fillRect({kTableLeft, 22, 473, 247}, black_);
          dc.setBackgroundMode(draw::BackgroundMode::Transparent);
          DrawHeader(dc);
          DrawFixedButtons(dc);
        },
        [&](draw::DrawContext& dc) {
          dc.setBackgroundMode(draw::BackgroundMode::Transparent);
          // A negative current cue means there is none: no rows are drawn, but the grid, the
          // scroll bar and the keys still are.
          if (current_ >= 0) DrawRows(dc);
          // Comes after the rows, whose fills would cover the lines. The start passed is the end
          // of the first column, 77 + 60 = 137 for a first width of 60.
          DrawColumnLines(dc, unsigned(rowWidths_.size()), kTableLeft + Width(rowWidths_, 0), 24, 244, rowWidths_);
          // The scroll bar counts names_ while DrawRows counts numbers_, and the two can differ
          // for a moment, so the position is clamped: with 10 names, a current_ of 12 gives 9 and
          // one of -1 gives 0. The inner max keeps the upper bound at 0 for an empty list, because
          // std::clamp needs a low bound that is not above the high one.
          const int total = int(names_.size());
          zelk::DrawScrollBar(dc, {473, 3, 515, 284}, total, 7,
                              unsigned(std::clamp(current_, 0, std::max(total - 1, 0))), 3, 3, 3, -1, scrollTrack_,
                              scrollUp_, scrollDown_);
          DrawLitButtons(dc);
          dc.setTextColour(yellow_);
          Font(dc, smaller_);
          draw::Rect count{205, 251, 320, 297};
          dc.drawText(std::to_wstring(selected_.size()) + L"  Cues Selected", count, kLine | text::Right);
        });
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // The header's widths, titles and group switches are the static layer's.
    if (id == 10 || id == 11 || (id >= 19 && id <= 22)) layer_.markStale();
    // A new field that DrawHeader or DrawFixedButtons reads has to join the test above as well as
    // this table. Fields read just by the rows or the lit keys need no mark, as those are painted
    // every time.
    return zelk::StoreById(id, value, {{1, &names_},           {2, &numbers_},
                                       {3, &snapshotNames_},   {4, &current_},
                                       {5, &snapshotList_},    {6, &snapshotIndex_},
                                       {7, &editMode_},        {8, &rowWidthsGiven_},
                                       {9, &rowTitles_},       {10, &headerWidthsGiven_},
                                       {11, &headerTitles_},   {12, &lumnetTexts_},
                                       {13, &mode_},           {14, &comments_},
                                       {15, &selected_},       {16, &touchMove_},
                                       {17, &touchShift_},     {18, &showTimeCode_},
                                       {19, &cuesOn_},         {20, &deskOn_},
                                       {21, &midiOn_},         {22, &gpioOn_},
                                       {23, &snapshotEvents_}, {24, &gpiEvents_},
                                       {25, &gpoEvents_},      {26, &lumnetEvents_},
                                       {27, &blackoutEvents_}, {28, &venueNumbers_},
                                       {29, &active_},         {30, &lastRecalled_},
                                       {31, &timeCodes_},      {32, &selectionMoved_},
                                       {33, &midiInEvents_},   {34, &midiOutEvents_},
                                       {35, &midiReceive_},    {36, &midiTransmit_},
                                       {37, &xfadeEvents_},    {38, &xfadeTimes_},
                                       {39, &uaRecallEvents_}, {40, &uaSavedEvents_},
                                       {41, &uaState_}});
  }

 private:
  // One row as its columns draw it.
  struct Row {
    std::int32_t index;
    int top, height;
    bool current, selected, odd, active;
    // Centres the icons in the current row: it is 25 higher than the others, and half of that,
    // rounded down, is 12.
    int down() const { return current ? 12 : 0; }
  };

  // A null picture is left out without further effect; the rest of the paint goes on.
  static void Image(draw::DrawContext& dc, zelk::ImageList* list, draw::Point at) {
    if (list != nullptr) list->DrawAlpha(dc, 0, at);
  }
  // The same null rule for a strip of pictures, where the caller picks the cell.
  static void Icon(draw::DrawContext& dc, zelk::ImageList* list, int cell, draw::Point at) {
    if (list != nullptr) list->Draw(dc, cell, at, 0);
  }
  // With a null font the one selected before stays in use.
  static void Font(draw::DrawContext& dc, const draw::Font* font) {
    if (font != nullptr) dc.selectFont(*font);
  }
  // A linear search, run once per visible row; the order of selected_ does not matter.
  bool Selected(std::int32_t index) const {
    return std::find(selected_.begin(), selected_.end(), index) != selected_.end();
  }
  // The cell of an event icon: in the current row lit when the touch field
  // it belongs to is the marked one; elsewhere by the row's stripe and
  // selection.
  int Cell(const Row& row, const wchar_t* field) const {
    // The result runs from 0 to 5, so a strip indexed by it needs six cells: away from the current
    // row an even row gives 2, an odd one 3, and the same rows selected 4 and 5. mode_ is a
    // std::wstring, so == compares the characters, not the pointers.
    if (row.current) return mode_ == field ? 1 : 0;
    return 2 + (row.odd ? 1 : 0) + (row.selected ? 2 : 0);
  }

  // Walks titles and widths together and stops at the end of the shorter list. It runs in the
  // static painter, so whatever it reads must be covered by the stale test in SetAttribute.
  void DrawHeader(draw::DrawContext& dc) const {
    dc.setTextColour(white_);
    Font(dc, smaller_);
    // The pen in use before is kept and selected again at the end, so that what is drawn next does
    // not inherit the separators' pen.
    const draw::Pen before = dc.selectPen({black_, 1, false});
    const std::int32_t groups[] = {cuesOn_, deskOn_, midiOn_, gpioOn_};
    const std::size_t count = std::min(headerTitles_.size(), headerWidths_.size());
    int x = kTableLeft;
    for (std::size_t i = 0; i < count; ++i) {
      const int width = headerWidths_[i];
      draw::Rect cell{x + 2, 2, x + width - 1, 21};
      // The index test keeps a fifth title from reading past the four entries of groups. A group
      // that is on gets no fill, so the table's picture shows behind its title.
      if (i < 4 && groups[i] == 0) dc.fillRect(cell, kGroupOff);
      if (i == 0) {
        cell.left += 5;
        dc.drawText(headerTitles_[i], cell, kLine);
      } else {
        dc.drawText(headerTitles_[i], cell, kLine | text::Center);
      }
      x += width;
      // The last column gets no separator. With widths 100 and 60 the single line stands at 77 +
      // 100 = 177.
      if (i + 1 < count) {
        dc.moveTo({x, 2});
        dc.lineTo({x, 21});
      }
    }
    dc.selectPen(before);
  }

  // Shows up to three cues before the current one and four after it. At full size that is 75 + 50
  // + 100 = 225 in height, from 23 to 248.
  void DrawRows(draw::DrawContext& dc) const {
    if (const draw::Font* font = library()->GetFont(L"Field Description")) dc.selectFont(*font);
    const std::int32_t first = std::max(current_ - 3, 0);
    // Signed 64-bit arithmetic gives -1 for an empty list instead of a wrapped unsigned value, so
    // the loop does not run, and it keeps current_ + 4 from overflowing.
    const std::int32_t last =
        std::int32_t(std::min<std::int64_t>(std::int64_t(numbers_.size()) - 1, std::int64_t(current_) + 4));
    // With fewer than three cues above, the first row starts lower so that the current one keeps
    // its place: current_ 1 gives 98 - 25 = 73, and row 0 takes 73 to 98.
    int top = kCurrentTop - 25 * std::min(current_, 3);
    // The touch fields below are measured from here, two short of the end of the number column.
    // With widths 60, 120, 80, 60 and 70, c is 135 and the fields run from 82 to 135, 140 to 335,
    // 340 to 395 and 400 to 459.
    const int c = kTableLeft + Width(rowWidths_, 0) - 2;
    const int w1 = Width(rowWidths_, 1), w2 = Width(rowWidths_, 2), w3 = Width(rowWidths_, 3),
              w4 = Width(rowWidths_, 4);
    for (std::int32_t index = first; index <= last; ++index) {
      // The stripe follows the cue's index and not its place on the screen, so a cue keeps its
      // shade while the list scrolls.
      Row row{index,
              top,
              index == current_ ? 50 : 25,
              index == current_,
              Selected(index),
              index % 2 != 0,
              Flag(active_, index) != 0};
      if (!row.current) {
        const draw::Colour fill =
            row.odd ? (row.selected ? selectionDark_ : kOddRow) : (row.selected ? selectionBright_ : kEvenRow);
        dc.fillRect({79, top, 472, top + 24}, fill);
      } else {
        // Painted from back to front: the picture, the selection one pixel inside it, then the
        // white touch field. In another order the selection would cover the marked field.
        Image(dc, rowSelect_, {79, top});
        if (row.selected) dc.fillRect({80, top + 1, 471, top + 49}, selectionBright_);
        // Stays empty when mode_ names none of the four fields. The test before the fill then
        // skips it, as it does a field whose columns have no width.
        draw::Rect field{};
        if (mode_ == L"CueNumberTouch") {
          field = {82, top + 3, c, top + 46};
        } else if (mode_ == L"CueNameTouch") {
          // Spans two columns, the name and the desk icons, which is why DrawDesk passes this same
          // mode to Cell.
          field = {c + 5, top + 3, c + w1 + w2, top + 46};
        } else if (mode_ == L"CueMidiTouch") {
          field = {c + w1 + w2 + 5, top + 3, c + w1 + w2 + w3, top + 46};
        } else if (mode_ == L"CueGpioTouch") {
          field = {c + w1 + w2 + w3 + 5, top + 3, c + w1 + w2 + w3 + w4 - 6, top + 46};
        }
        if (field.right > field.left) dc.fillRect(field, white_);
      }
      DrawColumns(dc, row);
      top += row.height;
    }
  }

  void DrawColumns(draw::DrawContext& dc, const Row& row) const {
    // There are drawing methods for five columns; further widths are ignored, and with fewer the
    // columns on the right are left out.
    const std::size_t columns = std::min<std::size_t>(rowWidths_.size(), 5);
    int x = kTableLeft;
    for (std::size_t i = 0; i < columns; ++i) {
      const int width = rowWidths_[i];
      // The number's box is 100 wide whatever its column's width is; the other boxes end two
      // before the next column.
      draw::Rect box{x + 7, row.top, i == 0 ? x + 107 : x + width - 2, row.top + row.height - 1};
      // First choice of the text colour. In the current row the columns under the white touch
      // field turn black, as white text would vanish there.
      if (row.selected && !row.current) {
        dc.setTextColour(kSelectedText);
      } else if (row.current) {
        const bool marked = (i == 0 && mode_ == L"CueNumberTouch") || ((i == 1 || i == 2) && mode_ == L"CueNameTouch");
        dc.setTextColour(marked ? black_ : white_);
      }
      // Overrides the choice above, and grey goes before green: the cue recalled last is grey too
      // when it is inactive or the cue group is off.
      if (cuesOn_ == 0 || !row.active) {
        dc.setTextColour(grey170_);
      } else if (row.index == lastRecalled_) {
        dc.setTextColour(green_);
      }
      switch (i) {
        case 0:
          DrawNumber(dc, row, box);
          break;
        case 1:
          DrawName(dc, row, box);
          break;
        case 2:
          DrawDesk(dc, row, box.left);
          break;
        case 3:
          DrawMidi(dc, row, box.left);
          break;
        default:
          DrawGpio(dc, row, box.left);
          break;
      }
      // Undoes the column's colour. A row that is neither selected nor current sets none of its
      // own at the top of the loop and relies on this white.
      dc.setTextColour(white_);
      Font(dc, smaller_);
      x += width;
    }
  }

  // With time codes on, the current row shows number and time code, while the other rows, one line
  // high, show the time code alone.
  void DrawNumber(draw::DrawContext& dc, const Row& row, draw::Rect box) const {
    const std::wstring number = StreamText(At(numbers_, row.index, 0.0));
    const std::wstring& timeCode = At(timeCodes_, row.index, empty_);
    if (showTimeCode_ == 0) {
      dc.drawText(number, box, kCell);
    } else if (row.current) {
      // The boxes overlap on purpose: each takes 34 of the 49, and as the text is centred in its
      // box, the two lines come out 15 apart.
      draw::Rect upper{box.left, box.top, box.right, box.bottom - 15};
      draw::Rect lower{box.left, box.top + 15, box.right, box.bottom};
      dc.drawText(number, upper, kCell);
      dc.drawText(timeCode, lower, kCell);
    } else {
      dc.drawText(timeCode, box, kCell);
    }
  }

  // The current row shows name and comment, the others the name and a notes icon. The icon's test
  // checks the length of comments_ itself: through At a missing entry would come back as empty
  // text, which differs from kNoComment and would bring up the icon.
  void DrawName(draw::DrawContext& dc, const Row& row, const draw::Rect& box) const {
    const std::wstring& name = At(names_, row.index, empty_);
    const int t = row.top;
    if (row.current) {
      draw::Rect upper{box.left, t + 10, box.right, t + 29};
      dc.drawText(name, upper, text::SingleLine | text::NoPrefix | text::EndEllipsis);
      if (const draw::Font* font = library()->GetFont(L"Field Sub Description")) dc.selectFont(*font);
      draw::Rect lower{box.left, t + 30, box.right, t + 44};
      dc.drawText(At(comments_, row.index, empty_), lower, text::SingleLine | text::NoPrefix | text::EndEllipsis);
      if (const draw::Font* font = library()->GetFont(L"Field Description")) dc.selectFont(*font);
      return;
    }
    draw::Rect line = box;
    dc.drawText(name, line, kCell);
    // A cue without a comment entry yet has no notes.
    if (std::size_t(row.index) < comments_.size() && comments_[std::size_t(row.index)] != kNoComment)
      Icon(dc, cuesOn_ != 0 ? notesOn_ : notesOff_, Cell(row, L""), {box.left + 117, t + 5});
  }

  // Up to three icons side by side: the snapshot at left - 3, the crossfade at left + 24 and the
  // UA recall at left + 40. The crossfade has its own conditions and does not need a snapshot
  // name.
  void DrawDesk(draw::DrawContext& dc, const Row& row, int left) const {
    const int y = row.top + 5 + row.down();
    const std::wstring& snapshot = At(snapshotNames_, row.index, kNotAvailable);
    const bool snapshotFlag = Flag(snapshotEvents_, row.index) != 0;
    const int cell = Cell(row, L"CueNameTouch");
    if (!snapshotNames_.empty() && !snapshot.empty() && snapshot != kNotAvailable) {
      // Carries over to the UA icon, which is left out wherever the snapshot icon was held back.
      bool drawn = true;
      if (deskOn_ != 0) {
        if (row.current) {
          // An inactive cue loses its snapshot icon while it is the current one; in another row
          // the same cue shows the "off" picture.
          drawn = row.active;
          if (drawn) Icon(dc, snapshotFlag ? snapshotOn_ : snapshotOff_, cell, {left - 3, y});
        } else {
          Icon(dc, snapshotFlag && row.active ? snapshotOn_ : snapshotOff_, cell, {left - 3, y});
        }
      } else {
        Icon(dc, snapshotOff_, cell, {left - 3, y});
      }
      if (drawn && Flag(uaSavedEvents_, row.index) != 0) {
        // The UA strips are not indexed by Cell: their cell depends on uaState_ alone, and the
        // "on" and "off" strips use different numbers for the same state.
        const bool online = uaState_ != 0;
        if (deskOn_ != 0 && Flag(uaRecallEvents_, row.index) != 0) {
          Icon(dc, uaOn_, online ? 1 : 2, {left + 40, y});
        } else {
          Icon(dc, uaOff_, online ? 2 : 3, {left + 40, y});
        }
      }
    }
    // Flag would read an empty list as 0 and so bring up the "off" icon; these tests hold the icon
    // back until all three lists have entries. A crossfade time below 1 shows nothing.
    if (!xfadeEvents_.empty() && !active_.empty() && !snapshotEvents_.empty() && Flag(xfadeTimes_, row.index) >= 1) {
      // One condition that fails is enough for the "off" picture, for example a cue with a
      // crossfade event but a snapshot flag of 0.
      const bool on = deskOn_ != 0 && Flag(xfadeEvents_, row.index) == 1 && Flag(active_, row.index) == 1 &&
                      Flag(snapshotEvents_, row.index) == 1;
      Icon(dc, on ? xfadeOn_ : xfadeOff_, cell, {left + 24, y});
    }
  }

  void DrawMidi(draw::DrawContext& dc, const Row& row, int left) const {
    const int y = row.top + 5 + row.down();
    const int cell = Cell(row, L"CueMidiTouch");
    // The event flag decides whether an icon appears, this and the direction's own switch which
    // picture it gets: an active cue with a MIDI out event and midiTransmit_ 0 shows the "off"
    // icon.
    const bool live = midiOn_ != 0 && row.active;
    if (Flag(midiInEvents_, row.index) != 0)
      Icon(dc, live && midiReceive_ != 0 ? midiInOn_ : midiInOff_, cell, {left - 3, y});
    if (Flag(midiOutEvents_, row.index) != 0)
      Icon(dc, live && midiTransmit_ != 0 ? midiOutOn_ : midiOutOff_, cell, {left + 15, y});
  }

  void DrawGpio(draw::DrawContext& dc, const Row& row, int left) const {
    const int y = row.top + 5 + row.down();
    const int cell = Cell(row, L"CueGpioTouch");
    // Shared by all four marks of the column, so with the group off or the cue inactive each takes
    // its "off" picture or the inactive colour.
    const bool live = gpioOn_ != 0 && row.active;
    if (Flag(gpiEvents_, row.index) != 0) Icon(dc, live ? gpiOn_ : gpiOff_, cell, {left, y});
    if (Flag(gpoEvents_, row.index) != 0) Icon(dc, live ? gpoOn_ : gpoOff_, cell, {left + 13, y});
    if (Flag(blackoutEvents_, row.index) != 0)
      dc.fillRect({left + 26, y, left + 39, y + 13}, live ? yellow_ : lumnetInactive_);
    if (Flag(lumnetEvents_, row.index) != 0) {
      // One to the right of the blackout mark, which ends at left + 39, so the two squares of 13
      // do not touch.
      draw::Rect mark{left + 40, y, left + 53, y + 13};
      dc.fillRect(mark, live ? red_ : lumnetInactive_);
      // Font and text colour are changed here without being put back; DrawColumns resets both
      // after each column.
      Font(dc, lumnetNumber_);
      dc.setTextColour(black_);
      // A cue without an entry in venueNumbers_ shows 0.
      dc.drawText(std::to_wstring(Flag(venueNumbers_, row.index)), mark, kLine | text::Center);
    }
  }

  // Runs in the static painter, so nothing here may depend on a changing field. Each key is given
  // the same picture for both of its states, as it never lights.
  void DrawFixedButtons(draw::DrawContext& dc) const {
    DrawSelectButton(dc, {101, 247, 149, 298}, L"DUP", kSmaller, smallBlack_, smallBlack_, false, true);
    DrawImageButton(dc, {324, 247, 372, 298}, L"Select", kSmaller, -1, 0, smallBlack_, smallBlack_, false, true, true);
    DrawImageButton(dc, {2, 1, 73, 49}, L"DELETE", kSmaller, 0, -7, largeBlack_, largeBlack_, false, true, true);
    DrawImageButton(dc, {2, 99, 73, 147}, L"UPDATE\nSNAPSHOT", kSmaller, 0, 8, largeBlue_, largeBlue_, false, false,
                    true);
    DrawImageButton(dc, {2, 197, 73, 247}, L"NAME", kSmaller, 0, -10, largeBlack_, largeBlack_, false, true, true);
    DrawImageButton(dc, {2, 249, 73, 299}, L"NEW CUE", kSmaller, 0, -10, largeBlack_, largeBlack_, false, true, true);
  }

  // The keys that light or change their caption.
  void DrawLitButtons(draw::DrawContext& dc) const {
    // Both flags are needed for "DROP". With touchMove_ alone the key is lit but still reads
    // "MOVE".
    const bool drop = touchMove_ != 0 && selectionMoved_ != 0;
    DrawSelectButton(dc, {151, 247, 199, 298}, drop ? L"DROP" : L"MOVE", kSmaller, smallGrey_, smallBlack_,
                     touchMove_ != 0, true);
    DrawImageButton(dc, {374, 247, 422, 298}, L"Multi\nSelect", kSmaller, -1, 8, smallGrey_, smallBlack_,
                    touchShift_ == 1, false, true);
    // Compares counts, not entries, so it relies on selected_ holding each cue once. Without the
    // test for an empty list, 0 == 0 would offer "Select None" for a show with no cues.
    const bool none = !numbers_.empty() && selected_.size() == numbers_.size();
    DrawImageButton(dc, {424, 247, 472, 298}, none ? L"Select\nNone" : L"Select\nAll", kSmaller, -1, 8, smallGrey_,
                    smallBlack_, none, false, true);
  }

  // Borrowed from the library and not deleted here, so the library must outlive the control. The
  // same goes for the pictures below.
  const draw::Font *smaller_, *lumnetNumber_;
  draw::Colour white_, black_, green_, grey170_, selectionBright_, selectionDark_, yellow_, red_, lumnetInactive_;
  zelk::ImageList *gpiOn_, *gpiOff_, *gpoOn_, *gpoOff_, *snapshotOn_, *snapshotOff_, *uaOn_, *uaOff_, *xfadeOn_,
      *xfadeOff_, *notesOn_, *notesOff_, *midiInOn_, *midiInOff_, *midiOutOn_, *midiOutOff_;
  zelk::ImageList *largeBlue_, *largeBlack_, *smallBlack_, *smallGrey_, *scrollUp_, *scrollDown_, *scrollTrack_,
      *table_, *rowSelect_;
  // A fallback for At that lives as long as the control, so references to it may be kept through a
  // paint.
  const std::wstring empty_;
  zelk::StaticLayer layer_;

  std::vector<std::wstring> names_, snapshotNames_, snapshotList_, rowTitles_, headerTitles_, lumnetTexts_, comments_,
      timeCodes_;
  std::vector<double> numbers_;
  // The widths as the definition gives them, and as a paint lays them out.
  std::vector<std::int32_t> rowWidthsGiven_, headerWidthsGiven_, rowWidths_, headerWidths_;
  // Indices into the per-cue lists, compared with a row's index, not with the cue's number.
  std::vector<std::int32_t> selected_;
  std::vector<std::int32_t> snapshotEvents_, gpiEvents_, gpoEvents_, lumnetEvents_, blackoutEvents_, venueNumbers_,
      active_, midiInEvents_, midiOutEvents_, xfadeEvents_, xfadeTimes_, uaRecallEvents_, uaSavedEvents_;
  std::wstring mode_;
  std::int32_t current_ = -1, snapshotIndex_ = 0, editMode_ = 0, touchMove_ = 0, touchShift_ = 0, showTimeCode_ = 0;
  // On by default, so no title or row is greyed before the switches arrive.
  std::int32_t cuesOn_ = 1, deskOn_ = 1, midiOn_ = 1, gpioOn_ = 1;
  // -1 matches no row, as row indices start at 0; nothing is green until a recall is reported.
  std::int32_t lastRecalled_ = -1, selectionMoved_ = 0, midiReceive_ = 0, midiTransmit_ = 0, uaState_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkCueListScreenControl)
