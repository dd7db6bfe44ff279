/*
 * Shows rows of text cells under a header, with one selected row and a scroll position, both kept
 * as row indices. Changes to the data only update the members and call invalidate; onPaint later
 * draws everything from them. Columns are laid out from x = 0 by adding up their widths, in the
 * same way for painting and for hit tests. The columns must be set through create before rows go
 * in, since each row takes its cell count from them.
 */
#include "platform/window/list_view.h"

#include <algorithm>

#include "platform/text.h"
#include "widget_util.h"

namespace plat::gui {

using draw::DrawContext;
using draw::Rect;
namespace text = draw::text;

namespace {

const std::wstring noText;
constexpr int cellPadding = 6;

int textOrder(const std::wstring& a, const std::wstring& b) { return a.compare(b); }

}  // namespace

bool ListView::create(Hwnd parent, const Rect& bounds, std::vector<Column> columns, bool sortedByFirstColumn) {
    columns_ = std::move(columns);
    sorted_ = sortedByFirstColumn;
    return Window::create(childStyle(look_.field), L"List", bounds, parent);
}

int ListView::rowHeight() const { return measureText(look_.font, L"Ag").cy + 4; }

int ListView::insertRow(std::vector<std::wstring> cells) {
    // Gives every row exactly one cell per column; sortBy, fitColumn and paintRow index by column
    // without checking the row's length and rely on this.
    cells.resize(columns_.size());
    auto at = rows_.end();
    if (sorted_) {
        const std::wstring key = asciiLower(cells.empty() ? noText : cells[0]);
        // Stops at the first strictly greater key, so equal keys keep their order of arrival.
        // ASCII case does not count: "Mango" goes to index 1 between "apple" and "pear".
        at = std::find_if(rows_.begin(), rows_.end(), [&key](const auto& row) {
            return !row.empty() && asciiLower(row[0]) > key;
        });
    }
    const int index = int(at - rows_.begin());
    rows_.insert(at, std::move(cells));
    // Keeps the same row selected when a new one goes in at or above it; the -1 of no selection is
    // below every index and stays.
    if (selected_ >= index) ++selected_;
    invalidate();
    return index;
}

void ListView::setCell(int row, int column, const std::wstring& value) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return;
    rows_[std::size_t(row)][std::size_t(column)] = value;
    invalidate();
}

const std::wstring& ListView::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return noText;
    return rows_[std::size_t(row)][std::size_t(column)];
}

int ListView::findRow(const std::wstring& value) const {
    for (int i = 0; i < rowCount(); ++i)
        if (!rows_[std::size_t(i)].empty() && equalsIgnoreAsciiCase(rows_[std::size_t(i)][0], value)) return i;
    return -1;
}

void ListView::setColumnTitle(int column, const std::wstring& title) {
    if (column < 0 || column >= columnCount()) return;
    columns_[std::size_t(column)].title = title;
    invalidate();
}

void ListView::setColumnWidth(int column, int width) {
    if (column < 0 || column >= columnCount()) return;
    columns_[std::size_t(column)].width = std::max(width, 0);
    invalidate();
}

int ListView::textWidth(const std::wstring& value) const { return measureText(look_.font, value).cx; }

void ListView::fitColumn(int column) {
    if (column < 0 || column >= columnCount()) return;
    int widest = textWidth(columns_[std::size_t(column)].title);
    for (const auto& row : rows_) widest = std::max(widest, textWidth(row[std::size_t(column)]));
    // Padding is added twice because painting insets the text on both sides: a widest text of 80
    // gives a column width of 92.
    setColumnWidth(column, widest + 2 * cellPadding);
}

void ListView::sortBy(int column, const Compare& compare) {
    if (column < 0 || column >= columnCount()) return;
    const Compare order = compare ? compare : Compare(textOrder);
    const auto* selectedRow = selected_ >= 0 ? &rows_[std::size_t(selected_)] : nullptr;
    // A copy is needed since the swaps change what the slot behind selectedRow holds; afterwards
    // the selection is found again by its content.
    const std::vector<std::wstring> keep = selectedRow ? *selectedRow : std::vector<std::wstring>{};
    // Insertion sort: stable, and safe with a comparison that is not a strict
    // ordering (numbers and texts mixed in one column).
    const auto c = std::size_t(column);
    // Only a strictly greater neighbour is passed, and j counts down whatever order answers, so
    // the loop ends. 3, 1, 2 becomes 1, 3, 2 and then 1, 2, 3.
    for (std::size_t i = 1; i < rows_.size(); ++i)
        for (std::size_t j = i; j > 0 && order(rows_[j - 1][c], rows_[j][c]) > 0; --j) std::swap(rows_[j - 1], rows_[j]);
    if (selectedRow) selected_ = int(std::find(rows_.begin(), rows_.end(), keep) - rows_.begin());
    invalidate();
}

void ListView::select(int row) {
    // A row outside the list clears the selection. The callback runs after the change, so it sees
    // the new state, and not at all when the same row is chosen again.
    const int wanted = row >= 0 && row < rowCount() ? row : -1;
    if (wanted == selected_) return;
    selected_ = wanted;
    invalidate();
    if (onSelectionChanged) onSelectionChanged(selected_);
}

void ListView::scrollTo(int firstRow) {
    // Counts whole rows only, and at least one when the window is lower than its header. With 50
    // rows and 10 visible, a firstRow of 45 is clamped to 40.
    const int visible = std::max((clientSize().cy - headerHeight) / rowHeight(), 1);
    const int clamped = std::clamp(firstRow, 0, std::max(rowCount() - visible, 0));
    if (clamped == first_) return;
    first_ = clamped;
    invalidate();
}

int ListView::columnAt(int x) const {
    int left = 0;
    for (int i = 0; i < columnCount(); ++i) {
        left += columns_[std::size_t(i)].width;
        // The right edge belongs to the next column: with widths 100 and 50, x = 99 gives 0, 100
        // gives 1 and 150 gives -1.
        if (x < left) return i;
    }
    return -1;
}

int ListView::rowAt(int y) const {
    if (y < headerHeight) return -1;
    const int row = first_ + (y - headerHeight) / rowHeight();
    return row < rowCount() ? row : -1;
}

std::intptr_t ListView::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    const draw::Point p = unpackPoint(lParam);
    switch (message) {
        case WM_LBUTTONDOWN:
            if (p.y < headerHeight) {
                const int column = columnAt(p.x);
                if (column < 0) return 0;
                if (onHeaderClick)
                    onHeaderClick(column);
                else
                    sortBy(column);
            } else {
                // A click below the last row yields -1 and so clears the selection, while a right
                // click there changes nothing.
                select(rowAt(p.y));
            }
            return 0;
        case WM_RBUTTONDOWN: {
            const int row = rowAt(p.y);
            if (row < 0) return 0;
            select(row);
            if (onContextMenu) onContextMenu(row, clientToScreen(p));
            return 0;
        }
        // Multiplying first keeps part of a notch: a delta of 40 moves 3 * 40 / 120 = 1 row, and a
        // full 120 moves three rows towards the top.
        case WM_MOUSEWHEEL: scrollTo(first_ - 3 * wheelDelta(wParam) / WHEEL_DELTA); return 0;
        default: return Window::onMessage(message, wParam, lParam);
    }
}

void ListView::paintHeader(DrawContext& dc) {
    const auto size = clientSize();
    dc.fillRect({0, 0, size.cx, headerHeight}, look_.face);
    dc.fillRect({0, headerHeight - 1, size.cx, headerHeight}, look_.frame);
    int left = 0;
    for (const auto& column : columns_) {
        Rect box{left + cellPadding, 0, left + column.width - cellPadding, headerHeight - 1};
        const std::uint32_t align = column.align == Align::Right ? text::Right : text::Left;
        dc.drawText(column.title, box, align | text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis);
        left += column.width;
        dc.fillRect({left - 1, 3, left, headerHeight - 4}, look_.frame);
    }
}

void ListView::paintRow(DrawContext& dc, int row, int top) {
    const auto size = clientSize();
    const int height = rowHeight();
    const bool selected = row == selected_;
    if (selected) dc.fillRect({0, top, size.cx, top + height}, look_.selection);
    // Set for every row, since a selected row drawn before this one leaves its own colour in the
    // context.
    dc.setTextColour(selected ? look_.selectionText : look_.text);
    int left = 0;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        Rect box{left + cellPadding, top, left + columns_[c].width - cellPadding, top + height};
        const std::uint32_t align = columns_[c].align == Align::Right ? text::Right : text::Left;
        dc.drawText(rows_[std::size_t(row)][c], box,
                    align | text::SingleLine | text::VCenter | text::NoPrefix | text::EndEllipsis);
        left += columns_[c].width;
    }
}

void ListView::onPaint(DrawContext& dc, const Rect&) {
    const auto size = clientSize();
    dc.fillRect({0, 0, size.cx, size.cy}, look_.field);
    dc.selectFont(look_.font);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(look_.text);
    paintHeader(dc);
    const int height = rowHeight();
    for (int row = first_, top = headerHeight; row < rowCount() && top < size.cy; ++row, top += height)
        paintRow(dc, row, top);
    // Comes last so that the rows, whose selection fill spans the full width, do not cover the
    // frame.
    dc.frameRect({0, 0, size.cx, size.cy}, look_.frame);
}

}  // namespace plat::gui
