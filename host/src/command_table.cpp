/*
 * Holds the typed words of the plug-ins in the order they were added, each with its action. Every
 * successful add or removal raises the version, while a refused or pointless call leaves it alone,
 * so readers of the words refresh only after a real change.
 */
#include "command_table.h"

#include <algorithm>

#include "zelk/HandlerGuard.h"

namespace host {

CommandTable::CommandTable(std::vector<std::wstring_view> reserved) : reserved_(std::move(reserved)) {}

bool CommandTable::addCommand(const std::wstring& word, std::function<void()> action) {
    // The test for an empty word is needed because all_of is true for an empty range.
    const bool letters =
        !word.empty() && std::all_of(word.begin(), word.end(), [](wchar_t c) { return c >= L'A' && c <= L'Z'; });
    const auto held = [&word](const auto& command) { return command.first == word; };
    // A word already held is refused, not replaced; its first holder has to remove it before it
    // can be added again.
    if (!letters || !action || std::find(reserved_.begin(), reserved_.end(), word) != reserved_.end() ||
        std::any_of(commands_.begin(), commands_.end(), held)) {
        return false;
    }
    commands_.emplace_back(word, std::move(action));
    ++version_;
    return true;
}

void CommandTable::removeCommand(const std::wstring& word) {
    const auto found = std::find_if(commands_.begin(), commands_.end(),
                                    [&word](const auto& command) { return command.first == word; });
    if (found != commands_.end()) {
        commands_.erase(found);
        ++version_;
    }
}

bool CommandTable::run(const std::wstring& word) const {
    const auto found = std::find_if(commands_.begin(), commands_.end(),
                                    [&word](const auto& command) { return command.first == word; });
    if (found == commands_.end()) {
        return false;
    }
    // A copy: the action may take its own word back.
    const std::function<void()> action = found->second;
    // The result tells that the word was found, not that its action succeeded.
    zelk::runGuarded(L"StartZelk", L"a plug-in's typed command failed", action);
    return true;
}

std::vector<std::wstring> CommandTable::words() const {
    std::vector<std::wstring> words;
    for (const auto& command : commands_) {
        words.push_back(command.first);
    }
    return words;
}

}  // namespace host
