#pragma once

// Item paths across the plug-ins' trees: the forwarding of an item search to
// a plug-in's root, and the resolution of a backslash path to one attribute.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zelk {
class Attribute;
class GenericItem;
class PathMemo;
class Plugin;
template <class T>
class ItemSearch;
template <class T>
class ConstItemSearch;
}  // namespace zelk

namespace host {

// The (collection, item) steps of a path. The first kHeld are kept in place
// and only a deeper path puts them in the heap: the host resolves paths by
// the hundred thousand at start, and the heap blocks of each (its steps and
// the wide name of its plug-in) were a tenth of what a resolution cost.
// Paths into the shipped trees go about five steps deep.
class PathSteps {
public:
    using Step = std::pair<std::string_view, std::string_view>;
    static constexpr std::size_t kHeld = 8;

    void push(std::string_view collection, std::string_view item) {
        if (count_ < kHeld) {
            held_[count_] = Step(collection, item);
        } else {
            if (count_ == kHeld) {
                deeper_.assign(held_.begin(), held_.end());
            }
            deeper_.emplace_back(collection, item);
        }
        ++count_;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const Step* begin() const { return count_ <= kHeld ? held_.data() : deeper_.data(); }
    const Step* end() const { return begin() + count_; }

private:
    std::array<Step, kHeld> held_{};
    std::vector<Step> deeper_;  // every step, once there are more than kHeld
    std::size_t count_ = 0;
};

// plugin\collection\item\...\Attributes\name, split. Elements are separated
// by runs of backslashes (leading ones skipped); the attribute name is the
// whole rest after "Attributes" and may itself hold backslashes. The parts
// view the parsed text: every path resolution of the host splits one, and
// copies of its parts were most of the time it took.
struct AttributePath {
    std::string_view plugin;
    PathSteps steps;
    std::string_view attribute;
};

// nullopt when the path ends before its attribute part. The text must
// outlive the result.
std::optional<AttributePath> parseAttributePath(std::string_view path);

// The search's current element names the plug-in of root: a search for that
// element alone finds the root; a longer one goes on in the root.
void forwardItemSearch(const zelk::GenericItem* root, zelk::ConstItemSearch<zelk::GenericItem>& search);
void forwardItemSearch(zelk::GenericItem* root, zelk::ItemSearch<zelk::GenericItem>& search);

// pluginNamed gives the loaded plug-in of the name the path begins with, as
// it stands there (bytes, each one character), or null. Names compare
// exactly; any part that does not resolve gives null.
zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(std::string_view)>& pluginNamed);
// As above, from the deepest item of the path that memo holds, keeping there
// every item found (or found missing) on the way.
zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(std::string_view)>& pluginNamed,
                                  zelk::PathMemo& memo);
const zelk::Attribute* resolveConstAttribute(const std::string& path,
                                             const std::function<const zelk::Plugin*(std::string_view)>& pluginNamed);

}  // namespace host
