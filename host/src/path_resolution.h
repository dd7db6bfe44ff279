#pragma once

// Item paths across the plug-ins' trees: the forwarding of an item search to
// a plug-in's root, and the resolution of a backslash path to one attribute.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk {
class Attribute;
class GenericItem;
class Plugin;
template <class T>
class ItemSearch;
template <class T>
class ConstItemSearch;
}  // namespace zelk

namespace host {

// plugin\collection\item\...\Attributes\name, split. Elements are separated
// by runs of backslashes (leading ones skipped); the attribute name is the
// whole rest after "Attributes" and may itself hold backslashes. The parts
// view the parsed text: every path resolution of the host splits one, and
// copies of its parts were most of the time it took.
struct AttributePath {
    std::string_view plugin;
    std::vector<std::pair<std::string_view, std::string_view>> steps;  // collection, item
    std::string_view attribute;
};

// nullopt when the path ends before its attribute part. The text must
// outlive the result.
std::optional<AttributePath> parseAttributePath(std::string_view path);

// The search's current element names the plug-in of root: a search for that
// element alone finds the root; a longer one goes on in the root.
void forwardItemSearch(const zelk::GenericItem* root, zelk::ConstItemSearch<zelk::GenericItem>& search);
void forwardItemSearch(zelk::GenericItem* root, zelk::ItemSearch<zelk::GenericItem>& search);

// pluginNamed gives a loaded plug-in or null. Names compare exactly; any part
// that does not resolve gives null.
zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(const std::wstring&)>& pluginNamed);
const zelk::Attribute* resolveConstAttribute(
    const std::string& path, const std::function<const zelk::Plugin*(const std::wstring&)>& pluginNamed);

}  // namespace host
