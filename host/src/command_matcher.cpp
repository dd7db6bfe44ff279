/*
 * Keeps a sliding window of the released letters and reports which name its end spells.
 */
#include "command_matcher.h"

#include <algorithm>

namespace host {

CommandMatcher::CommandMatcher(std::vector<std::wstring_view> names) {
    setNames(std::move(names));
}

void CommandMatcher::setNames(std::vector<std::wstring_view> names) {
    names_ = std::move(names);
    maxLength_ = 0;
    for (std::wstring_view name : names_) {
        maxLength_ = std::max(maxLength_, name.size());
    }
}

std::optional<std::size_t> CommandMatcher::feed(std::uint32_t virtualKey) {
    // Letter keys carry the codes of the ASCII capitals, so a name can match only in capitals.
    if (virtualKey < 'A' || virtualKey > 'Z') {
        return std::nullopt;
    }
    buffer_.push_back(static_cast<wchar_t>(virtualKey));
    // With a longest name of 3, D after "ABC" leaves "BCD".
    if (buffer_.size() > maxLength_) {
        buffer_.erase(0, 1);
    }
    const std::wstring_view typed(buffer_);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        if (typed.ends_with(names_[i])) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace host
