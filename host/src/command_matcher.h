#pragma once

// Recognises the typed console commands among the letters released on the
// console's keyboard. The buffer keeps the last letters typed and is not
// cleared by a match, so only the letter that completes a name runs it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class CommandMatcher {
public:
    explicit CommandMatcher(std::vector<std::wstring_view> names);

    // Matches these names from now on; the letters typed so far stay.
    void setNames(std::vector<std::wstring_view> names);

    // Feeds the virtual-key code of a released key. Only the letters A to Z
    // count; any other key leaves the buffer as it is. Returns the index of
    // the first name (in table order) that the buffer now ends with.
    std::optional<std::size_t> feed(std::uint32_t virtualKey);

    const std::wstring& buffer() const { return buffer_; }

private:
    std::vector<std::wstring_view> names_;
    std::size_t maxLength_ = 0;
    std::wstring buffer_;
};

}  // namespace host
