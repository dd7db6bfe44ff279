#pragma once

// A list with columns: a header row whose clicks sort, one line per row,
// single selection, wheel scrolling. Rows are kept in the order shown.

#include <functional>
#include <string>
#include <vector>

#include "platform/window/widgets.h"

namespace plat::gui {

class ZELK_EXPORT ListView : public Window {
public:
    enum class Align { Left, Right };
    struct Column {
        std::wstring title;
        int width = 80;
        Align align = Align::Left;
    };
    // How two cell texts order, as a list's sort callback answers: positive
    // when the row of the first belongs after the row of the second. Any
    // answer is safe; rows only move past rows they are compared with.
    using Compare = std::function<int(const std::wstring& first, const std::wstring& second)>;

    static constexpr int headerHeight = 22;

    // sortedByFirstColumn: inserted rows go in ascending order of their first
    // cell, ignoring ASCII case.
    bool create(Hwnd parent, const draw::Rect& bounds, std::vector<Column> columns, bool sortedByFirstColumn = false);

    // Returns the new row's index; missing cells are empty, extra ones dropped.
    int insertRow(std::vector<std::wstring> cells);
    // Out-of-range rows or columns change nothing.
    void setCell(int row, int column, const std::wstring& text);
    // Empty for a row or column out of range.
    const std::wstring& cell(int row, int column) const;
    int rowCount() const { return int(rows_.size()); }
    int columnCount() const { return int(columns_.size()); }
    // The first row whose first cell equals the text (ASCII case ignored), -1 when none.
    int findRow(const std::wstring& text) const;

    const Column& column(int index) const { return columns_.at(std::size_t(index)); }
    void setColumnTitle(int column, const std::wstring& title);
    void setColumnWidth(int column, int width);
    // The width of a text in the list's font, for sizing columns.
    int textWidth(const std::wstring& text) const;
    // Widens or narrows a column to its widest cell or its title (whichever is wider) plus padding.
    void fitColumn(int column);

    // Sorts the rows by the column's texts (stable); the selection follows its row.
    void sortBy(int column, const Compare& compare = {});
    // A header click calls this; without it a click sorts by that column.
    std::function<void(int column)> onHeaderClick;

    int selectedRow() const { return selected_; }
    // -1 clears the selection.
    void select(int row);
    std::function<void(int row)> onSelectionChanged;
    // A right click on a row selects it and reports it with the screen point.
    std::function<void(int row, draw::Point screen)> onContextMenu;

    int firstVisibleRow() const { return first_; }
    void scrollTo(int firstRow);
    int rowHeight() const;

protected:
    std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onPaint(draw::DrawContext& dc, const draw::Rect& invalid) override;

private:
    int columnAt(int x) const;
    int rowAt(int y) const;
    void paintHeader(draw::DrawContext& dc);
    void paintRow(draw::DrawContext& dc, int row, int top);

    std::vector<Column> columns_;
    std::vector<std::vector<std::wstring>> rows_;
    bool sorted_ = false;
    int selected_ = -1;
    int first_ = 0;
    WidgetLook look_;
};

}  // namespace plat::gui
