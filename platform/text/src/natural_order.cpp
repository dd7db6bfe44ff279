// Natural order of texts (text.h).

#include <cstddef>
#include <string_view>

#include "platform/text.h"

namespace plat {

namespace naturalorder {

bool isDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// ASCII letters and the Latin-1 capitals (not the multiplication sign) fold
// to small letters; nothing else changes.
wchar_t folded(wchar_t c) {
    if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + (L'a' - L'A'));
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 0x20);
    return c;
}

// Compares the digit runs a[i, iEnd) and b[j, jEnd) by value, whatever their
// length: leading zeros skipped, then the longer run is larger, then the first
// differing digit decides.
int compareRuns(std::wstring_view a, std::size_t i, std::size_t iEnd, std::wstring_view b, std::size_t j,
                std::size_t jEnd) {
    while (i < iEnd && a[i] == L'0')
        ++i;
    while (j < jEnd && b[j] == L'0')
        ++j;
    if (iEnd - i != jEnd - j) return iEnd - i < jEnd - j ? -1 : 1;
    for (; i < iEnd; ++i, ++j) {
        if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    }
    return 0;
}

}  // namespace naturalorder

int naturalCompare(std::wstring_view a, std::wstring_view b) {
    using naturalorder::isDigit;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            std::size_t iEnd = i;
            std::size_t jEnd = j;
            while (iEnd < a.size() && isDigit(a[iEnd]))
                ++iEnd;
            while (jEnd < b.size() && isDigit(b[jEnd]))
                ++jEnd;
            if (const int runs = naturalorder::compareRuns(a, i, iEnd, b, j, jEnd); runs != 0) return runs;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const wchar_t x = naturalorder::folded(a[i]);
        const wchar_t y = naturalorder::folded(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return 0;
}

}  // namespace plat
