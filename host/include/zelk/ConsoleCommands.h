#pragma once

// The typed console commands a plug-in adds to the host's own: a word typed on
// the console's keyboard, into StartZelk's input or into one of its windows,
// whose action runs on the main thread the moment its last letter is typed.
// A plug-in adds its words at its start and takes them back at its stop; the
// host's own words (EXITZELK, SHUTDOWN, ...) are never a plug-in's.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugins.h"

namespace zelk {

class ZELK_EXPORT ConsoleCommands {
public:
    // Adds the word, capital letters A to Z only, run by action. False, adding
    // nothing, for an empty word, one of other characters, or a word the host or
    // a plug-in holds already. What the action throws is traced, never passed on.
    virtual bool addCommand(const std::wstring& word, std::function<void()> action) = 0;
    // Takes the word back; one not held changes nothing.
    virtual void removeCommand(const std::wstring& word) = 0;

protected:
    virtual ~ConsoleCommands() = default;
};

// The words one plug-in added to its host's commands, taken back together at
// its stop. Main thread only.
class TypedCommands {
public:
    TypedCommands() = default;
    TypedCommands(const TypedCommands&) = delete;
    TypedCommands& operator=(const TypedCommands&) = delete;
    ~TypedCommands() { clear(); }

    // Adds the word to the host's commands; false as addCommand is, and in a
    // host that takes none.
    bool add(Plugins& host, const std::wstring& word, std::function<void()> action) {
        ConsoleCommands* commands = host.consoleCommands();
        if (commands == nullptr || (commands_ != nullptr && commands != commands_) ||
            !commands->addCommand(word, std::move(action))) {
            return false;
        }
        commands_ = commands;
        words_.push_back(word);
        return true;
    }
    // Takes back every word added.
    void clear() {
        for (const std::wstring& word : words_) {
            commands_->removeCommand(word);
        }
        words_.clear();
        commands_ = nullptr;
    }

private:
    ConsoleCommands* commands_ = nullptr;
    std::vector<std::wstring> words_;
};

}  // namespace zelk
