// ZelkMIDIDeviceConfigControl: the main menu's MIDI page, 800 x 245: the
// three radio buttons RX Channels, TX Channels and TX Device IDs (the
// MIDI client's edit page "RX", "TX" or any other), the chosen page's table
// of six rows around its current entry (channel or device ID, and device
// name; the current row two lines high) with "NO MIDI!" rows while the page
// has fewer than six entries, and its scroll bar. This control only draws.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlImpl.h"
#include "zelk/ControlValue.h"
#include "zelk/TableBase.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kOddRow = draw::rgb(0x30, 0x30, 0x30);
constexpr draw::Colour kEvenRow = draw::rgb(0x3C, 0x3C, 0x3C);
constexpr draw::Colour kThumb = draw::rgb(0x44, 0x44, 0x44);
constexpr draw::Colour kWhite = draw::rgb(0xFF, 0xFF, 0xFF);
constexpr std::uint32_t kCell = text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis;
// Signed 64-bit, so that n - kVisible goes negative for a short list instead of wrapping, and so
// that std::min and std::max are given operands of one type.
constexpr std::int64_t kVisible = 6;
const std::wstring kNoMidi = L"NO MIDI!";

// The page the edit page type chooses.
struct Page {
  // Place among the three radio buttons, 0 to 2; DrawPageSelector lights the button whose loop
  // index equals it.
  int number;
  // Both lists are references to the control's own fields, so a Page must not be kept beyond the
  // Draw call that asked for it. The size of this list alone counts as the page's length; the
  // second one may be shorter.
  const std::vector<std::wstring>& first;
  const std::vector<std::wstring>& second;
  std::int32_t current;
  const wchar_t* firstHeading;
  const wchar_t* secondHeading;
};

// StoreById puts incoming values into the fields, and Draw turns them into one Page that the bar,
// the radio buttons and the table share, so the three agree on list and position. The image lists
// are looked up once, in the constructor, and tested for null before each use, so a missing
// picture only leaves its place undrawn.
class ZelkMIDIDeviceConfigControl final : public zelk::ControlImpl, public zelk::TableBase {
 public:
  explicit ZelkMIDIDeviceConfigControl(zelk::ControlsLibrary* library)
      : TableBase(library),
        background_(library->GetImageList(L"SCREEN MENU Function Background")),
        scrollUp_(library->GetImageList(L"SCREEN MENU MIDI ScrollBar Up")),
        scrollDown_(library->GetImageList(L"SCREEN MENU MIDI ScrollBar Down")),
        track_(library->GetImageList(L"SCREEN MENU MIDI ScrollBar")),
        frame_(library->GetImageList(L"SCREEN MENU MIDI Table Frame")),
        rowSelected_(library->GetImageList(L"SCREEN MENU MIDI Table Row Selected")),
        radioOff_(library->GetImageList(L"SCREEN MENU MIDI Radio Button OFF")),
        radioOn_(library->GetImageList(L"SCREEN MENU MIDI Radio Button ON")) {}

  void Initialize(int width, int height) override { TableBase::Initialize(width, height); }

  // The thumb's top in a track whose up arrow ends at up and whose down
  // arrow starts at down: from up + 3 at the first position to down - length
  // at the last, the position held to the entries.
  static int ThumbTop(int up, int down, int length, std::int64_t total, std::int64_t position) {
    // The total must be at least 2, because total - 1 is both the upper bound here and the divisor
    // below. DrawBar keeps to that by calling only with more than six entries.
    position = std::clamp<std::int64_t>(position, 0, total - 1);
    // Held at 0 when the thumb is longer than the track, which leaves it standing at up + 3 for
    // every position.
    const std::int64_t travel = std::max(0, down - up - 3 - length);
    // Multiplying before dividing keeps the fraction. With up 49, down 182, length 65 and 12
    // entries the travel is 65: position 0 gives 52, position 5 gives 52 + 325 / 11 = 81, and
    // position 11 gives 117, where the thumb ends exactly at 182.
    return up + 3 + int(position * travel / (total - 1));
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    if (frame_ != nullptr) frame_->Draw(dc, 0, {465, 5}, 0);
    const Page page = Chosen();
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(L"White"));
    draw::Rect heading{480, 25, 575, 40};
    dc.drawText(page.firstHeading, heading, text::SingleLine | text::VCenter | text::EndEllipsis);
    heading = {580, 25, 740, 40};
    dc.drawText(page.secondHeading, heading, text::SingleLine | text::VCenter | text::EndEllipsis);
    DrawBar(dc, {746, 7, 788, 222}, std::int64_t(page.first.size()), page.current);
    DrawPageSelector(dc, page.number);
    DrawDeviceTable(dc, {475, 45, 745, 222}, page);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &widths_},
                            {2, &editPage_},
                            {3, &rxPorts_},
                            {4, &rxNames_},
                            {5, &txPorts_},
                            {6, &txNames_},
                            {7, &rxIndex_},
                            {8, &txIndex_},
                            {9, &deviceIds_},
                            {10, &deviceIdNames_},
                            {11, &deviceIdIndex_}});
  }

 private:
  Page Chosen() const {
    if (editPage_ == L"RX") return {0, rxPorts_, rxNames_, rxIndex_, L"CHANNEL", L"RX DEVICE NAME"};
    if (editPage_ == L"TX") return {1, txPorts_, txNames_, txIndex_, L"CHANNEL", L"TX DEVICE NAME"};
    // Reached for any text other than exactly "RX" or "TX", so also before id 2 has been stored.
    return {2, deviceIds_, deviceIdNames_, deviceIdIndex_, L"DEVICE ID", L"TX DEVICE NAME"};
  }

  void DrawPageSelector(draw::DrawContext& dc, int number) const {
    static const wchar_t* const kCaptions[] = {L"RX Channels", L"TX Channels", L"TX Device IDs"};
    selectFont(dc, L"MIDI Devices List");
    const draw::Colour normal = library()->GetColor(L"White"), selected = library()->GetColor(L"Black");
    for (int k = 0; k < 3; ++k) {
      draw::Rect button{302, 47 + 50 * k, 400, 95 + 50 * k};
      zelk::ImageList* picture = k == number ? radioOn_ : radioOff_;
      if (picture != nullptr) picture->DrawAlpha(dc, 0, {button.left, button.top});
      dc.setTextColour(k == number ? selected : normal);
      dc.drawText(kCaptions[k], button, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    }
  }

  void DrawDeviceTable(draw::DrawContext& dc, const draw::Rect& table, const Page& page) const {
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // Set again because DrawPageSelector, which runs first, leaves the colour of its last button
    // behind.
    dc.setTextColour(kWhite);
    selectFont(dc, L"System Messages");
    const std::vector<std::int32_t> widths = zelk::ClampedWidths(widths_);
    const int width = widths.empty() ? 0 : widths[0];
    const std::int64_t n = std::int64_t(page.first.size()), c = page.current;
    // Keeps the current entry third where it can, and holds the window inside the list at both
    // ends. With 20 entries, current 10 starts at 8, current 19 starts at 14 and current 0 starts
    // at 0; with 4 entries n - kVisible is -2, so the start is 0.
    const std::int64_t first = std::max<std::int64_t>(0, std::min(c - 2, n - kVisible));
    const std::int64_t last = std::min(n, first + kVisible);
    // Fewer than six entries: "NO MIDI!" fills the rows up to six.
    const std::int64_t end = last < kVisible ? kVisible : last;
    // Five rows of 25 and the current one of 50 take 175 pixels, from 46 to 221 in the table Draw
    // passes, which is one pixel short of its bottom. A current index outside the list's window
    // makes no tall row, and the rows then end at 196.
    int y = table.top + 1;
    for (std::int64_t index = first; index < end; ++index) {
      const bool current = index == c;
      const int height = current ? 50 : 25;
      if (current) {
        if (rowSelected_ != nullptr) rowSelected_->DrawAlpha(dc, 0, {table.left + 1, y});
      } else {
        // The shade follows the entry's index, not its place on screen, so an entry keeps its
        // colour while the list scrolls.
        dc.fillRect({table.left + 1, y, table.right - 1, y + height}, index % 2 != 0 ? kOddRow : kEvenRow);
      }
      const std::size_t i = std::size_t(index);
      const std::wstring left = index < n ? page.first[i] : kNoMidi;
      // An entry without a name in the second list gets an empty cell; "NO MIDI!" is kept for rows
      // past the end of the first list.
      const std::wstring right = index < n ? (i < page.second.size() ? page.second[i] : L"") : kNoMidi;
      draw::Rect cell{table.left + 6, y, table.left + 1 + width, y + height};
      dc.drawText(left, cell, kCell);
      cell = {table.left + 6 + width, y, table.right - 1, y + height};
      dc.drawText(right, cell, kCell);
      y += height;
    }
    DrawColumnLines(dc, 2, table.left + width + 1, table.top + 1, table.bottom - 1, widths);
  }

  void DrawBar(draw::DrawContext& dc, const draw::Rect& bar, std::int64_t total, std::int64_t position) const {
    const int w = bar.right - bar.left, h = bar.bottom - bar.top;
    if (track_ != nullptr) track_->DrawAlpha(dc, 0, {bar.left, bar.top});
    int up = bar.top + w, down = bar.bottom - w + 2;
    // Testing w first keeps the division from running on a zero width. A bar less than three times
    // as high as wide gives each arrow a third of its height; the page's bar, 42 by 215, gives 5
    // and keeps the square arrows.
    if (w <= 0 || h / w < 3) {
      up = bar.top + h / 3;
      down = bar.bottom - h / 3;
    }
    if (scrollUp_ != nullptr) scrollUp_->DrawAlpha(dc, 0, {bar.left - 3, bar.top - 3});
    if (scrollDown_ != nullptr) scrollDown_->DrawAlpha(dc, 0, {bar.left - 3, down});
    // With six entries or fewer all of them are in view, so track and arrows stay without a thumb.
    // The return also protects ThumbTop from a total of 0 or 1.
    if (total - kVisible <= 0) return;
    const int span = down - up - 3;
    // The thumb takes the visible share of the track, but at least 5 pixels: with 12 entries and a
    // span of 130 it is 65 long.
    const int length = std::max(5, int(double(kVisible) / double(total) * span));
    const int top = ThumbTop(up, down, length, total, position);
    dc.fillRect({bar.left, top, bar.left + w, top + length}, kThumb);
  }

  zelk::ImageList *background_, *scrollUp_, *scrollDown_, *track_, *frame_, *rowSelected_, *radioOff_, *radioOn_;
  std::vector<std::int32_t> widths_;
  std::wstring editPage_;
  std::vector<std::wstring> rxPorts_, rxNames_, txPorts_, txNames_, deviceIds_, deviceIdNames_;
  std::int32_t rxIndex_ = 0, txIndex_ = 0, deviceIdIndex_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMIDIDeviceConfigControl)
