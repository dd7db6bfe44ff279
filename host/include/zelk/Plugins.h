#pragma once

// The host object every plug-in receives in start: its way to the other
// plug-ins, the host settings, the system information, and the item trees of
// every loaded plug-in. All operations are for the main thread.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace zelk {

class Attribute;
class ConsoleCommands;
class PathMemo;
template <class T>
class ItemSearch;
template <class T>
class ConstItemSearch;

struct HostSystemInformation {
    std::int32_t valid = 1;
    std::array<std::uint32_t, 4> fileVersion{};
    std::array<std::uint32_t, 4> productVersion{};  // the fourth is always 0
    std::wstring specialBuild;
    std::array<std::uint32_t, 4> platformVersion{};
    std::wstring productName;
    std::wstring dspConfiguration;  // "128ch48kHz", "64ch96kHz" or empty
    std::wstring privateBuild;
    std::int32_t startMode = 2;  // 0 splash, 1 hibernation, 2 otherwise
};

class ZELK_EXPORT Plugins {
public:
    // The plug-in of that name when it is loaded (started successfully), else
    // null: unknown, failed, not made for the product or stopped.
    virtual Plugin* getPlugin(const std::wstring& name) = 0;
    // The names in the order their start was called, failed starts included.
    virtual std::vector<std::wstring> getLoadedPlugins() = 0;
    // "MainDirectory", "DataDirectory", "DSPCapacityLevel"; "" for any other key.
    virtual std::wstring getValue(const std::wstring& key) = 0;
    virtual HostSystemInformation getSystemInformation() = 0;
    // Loads, registers and starts one more library; a path that does not
    // load or holds no plug-in changes nothing.
    virtual void loadPlugin(const std::wstring& path) = 0;
    // Ends the program with the code once the main loop takes the request;
    // returns at once, so a plug-in may call it from its own call stack.
    virtual void exit(std::int32_t code) = 0;
    // Forward a search by its first element, a plug-in name; a name that is
    // not loaded throws zelk::InvalidSearchString with the element.
    virtual void search(ConstSearch& search) = 0;
    virtual void search(Search& search) = 0;
    virtual void search(ConstItemSearch<GenericItem>& search) = 0;
    virtual void search(ItemSearch<GenericItem>& search) = 0;
    // Resolves plug-in\collection\item...\Attributes\name to one attribute;
    // null when any part does not resolve. Never throws for a bad path.
    virtual Attribute* getAttribute(const std::string& path) = 0;
    virtual const Attribute* getAttribute(const std::string& path) const = 0;
    // The same resolution, starting from the deepest item of the path that
    // memo holds and keeping there every item found on the way (the
    // resolution's result is the same). A host that keeps no items resolves
    // the whole path.
    virtual Attribute* getAttributeMemoized(const std::string& path, PathMemo& memo) {
        static_cast<void>(memo);
        return getAttribute(path);
    }
    // The host's typed console commands, where a plug-in adds its own
    // (zelk/ConsoleCommands.h); null in a host that takes none.
    virtual ConsoleCommands* consoleCommands() { return nullptr; }

protected:
    virtual ~Plugins() = default;
};

}  // namespace zelk
