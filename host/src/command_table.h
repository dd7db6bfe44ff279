#pragma once

// The typed console commands the plug-ins add (zelk/ConsoleCommands.h): their
// words beside the host's own, each with its action. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zelk/ConsoleCommands.h"

namespace host {

class CommandTable final : public zelk::ConsoleCommands {
public:
    // reserved: the host's own words, which no plug-in may take.
    explicit CommandTable(std::vector<std::wstring_view> reserved);

    bool addCommand(const std::wstring& word, std::function<void()> action) override;
    void removeCommand(const std::wstring& word) override;

    // Runs the word's action, tracing what escapes it; false when no plug-in
    // holds the word.
    bool run(const std::wstring& word) const;
    // The words the plug-ins hold, in the order they were added.
    std::vector<std::wstring> words() const;
    // Grows with every change of the words, so that a reader of words() knows
    // when to read them again.
    std::uint64_t version() const { return version_; }

private:
    std::vector<std::wstring_view> reserved_;
    std::vector<std::pair<std::wstring, std::function<void()>>> commands_;
    std::uint64_t version_ = 0;
};

}  // namespace host
