#include "path_resolution.h"

#include <memory>
#include <string>
#include <type_traits>

#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/PathMemo.h"
#include "zelk/Plugin.h"
#include "zelk/Search.h"

namespace host {
namespace {

// One step from an item: the item of that name in its collection of that
// name (through the collection's name index), else in its dynamic collection
// of that name; null when there is none. Item is GenericItem or const
// GenericItem, so one step serves both forms. The collections look names up
// as whole strings: name is the buffer that holds each in turn.
template <class Item>
Item* step(Item* item, std::string_view collectionName, std::string_view itemName, std::string& name) {
    Item* next = nullptr;
    for (std::size_t c = 0; item != nullptr && next == nullptr && c < item->getCollectionCount(); ++c) {
        auto& collection = item->getCollection(c);
        if (collection.getName() != collectionName) {
            continue;
        }
        name.assign(itemName);
        next = collection.lookupItem(name);
        break;
    }
    // Items added while the system runs (cards, virtual GPIOs) sit in dynamic collections.
    for (std::size_t d = 0; item != nullptr && next == nullptr && d < item->getDynamicCollectionCount(); ++d) {
        auto& collection = item->getDynamicCollection(d);
        if (collection.name() != collectionName) {
            continue;
        }
        std::unique_ptr<std::remove_reference_t<decltype(*collection.iterator())>> it(collection.iterator());
        for (; !it->atEnd() && next == nullptr; it->next()) {
            if (it->current()->getName() == itemName) {
                next = it->current();
            }
        }
        break;
    }
    return next;
}

template <class Item>
auto* attributeOf(Item* item, std::string_view attributeName, std::string& name) {
    using Attribute = std::conditional_t<std::is_const_v<Item>, const zelk::Attribute, zelk::Attribute>;
    if (item == nullptr) {
        return static_cast<Attribute*>(nullptr);
    }
    name.assign(attributeName);
    return static_cast<Attribute*>(item->getAttributes().lookup(name));
}

// Walks the steps from a root, by the first exact name at each level.
template <class Item>
auto* walk(Item* item, const AttributePath& path) {
    std::string name;
    for (const auto& [collectionName, itemName] : path.steps) {
        item = step(item, collectionName, itemName, name);
        if (item == nullptr) {
            break;
        }
    }
    return attributeOf(item, path.attribute, name);
}

// The text of the path up to the end of its plug-in (depth 0) or of its
// depth-th item.
std::string_view itemPathText(std::string_view text, const AttributePath& path, std::size_t depth) {
    const std::string_view last = depth == 0 ? path.plugin : path.steps.begin()[depth - 1].second;
    return text.substr(0, static_cast<std::size_t>(last.data() + last.size() - text.data()));
}

constexpr std::string_view kAttributesMark = "\\Attributes";

// The position of the first "\Attributes" that makes a whole element; npos
// when there is none. Looked for by its 'A', which stands in a path far less
// often than the separators.
std::size_t attributesMark(std::string_view path) {
    constexpr std::string_view name = kAttributesMark.substr(1);
    for (std::size_t at = path.find('A', 1); at != std::string_view::npos; at = path.find('A', at + 1)) {
        const std::size_t end = at + name.size();
        if (path[at - 1] == '\\' && path.compare(at, name.size(), name) == 0 &&
            (end == path.size() || path[end] == '\\')) {
            return at - 1;
        }
    }
    return std::string_view::npos;
}

// A path into an item the memo holds, or some steps below one it holds, is
// resolved without splitting the whole path: every kept text ends where a
// parse ended an item, after steps none of which is "Attributes", so a path
// that goes on from there with the element "Attributes" parses to those
// steps and that attribute. The steps are split off the item path's end, a
// (collection, item) pair at a time, until the text before them is kept;
// each item found on the way down is kept. False, with nothing done, for any
// other path.
bool resolveFromKept(std::string_view path, zelk::PathMemo& memo, zelk::Attribute*& result) {
    constexpr auto npos = std::string_view::npos;
    const std::size_t mark = attributesMark(path);
    if (mark == npos || mark == 0 || path[mark - 1] == '\\') {
        return false;
    }
    struct Step {
        std::string_view collection;
        std::string_view item;
        std::size_t end;  // of the item path that ends with it
    };
    // Eight, as many as a parsed path keeps in place; a path further below
    // the deepest kept item takes the whole parse.
    constexpr std::size_t kSteps = 8;
    Step steps[kSteps];
    std::size_t count = 0;
    std::size_t end = mark;
    zelk::GenericItem* const* kept = memo.find(path.substr(0, end));
    while (kept == nullptr) {
        // path.substr(0, end) is parent\collection\item, each part ending in a name.
        const std::string_view itemPath = path.substr(0, end);
        const std::size_t itemStart = itemPath.rfind('\\');
        const std::size_t collectionEnd = itemStart == npos ? npos : itemPath.find_last_not_of('\\', itemStart);
        const std::size_t collectionStart = collectionEnd == npos ? npos : itemPath.rfind('\\', collectionEnd);
        const std::size_t parentEnd = collectionStart == npos ? npos : itemPath.find_last_not_of('\\', collectionStart);
        if (parentEnd == npos || count == kSteps) {
            return false;
        }
        // The collection is no "Attributes": that would have been the first mark.
        steps[count++] = {itemPath.substr(collectionStart + 1, collectionEnd - collectionStart),
                          itemPath.substr(itemStart + 1), end};
        end = parentEnd + 1;
        kept = memo.find(path.substr(0, end));
    }
    // Below a missing item only the first missing one is kept, as the parse keeps them.
    zelk::GenericItem* item = *kept;
    while (count > 0 && item != nullptr) {
        const Step& next = steps[--count];
        item = step(item, next.collection, next.item, memo.nameBuffer());
        memo.keep(path.substr(0, next.end), item);
    }
    const std::size_t start = path.find_first_not_of('\\', mark + kAttributesMark.size());
    result = attributeOf(item, start == npos ? std::string_view() : path.substr(start), memo.nameBuffer());
    return true;
}

}  // namespace

void forwardItemSearch(const zelk::GenericItem* root, zelk::ConstItemSearch<zelk::GenericItem>& search) {
    zelk::forwardToRoot(root, search);
}

void forwardItemSearch(zelk::GenericItem* root, zelk::ItemSearch<zelk::GenericItem>& search) {
    zelk::forwardToRoot(root, search);
}

zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(std::string_view)>& pluginNamed) {
    const auto parsed = parseAttributePath(path);
    zelk::Plugin* plugin = parsed ? pluginNamed(parsed->plugin) : nullptr;
    return plugin ? walk(plugin->getRoot(), *parsed) : nullptr;
}

// The deepest item path the memo holds gives the item to go on from; every
// item found below it (or found missing) is kept, so the next path into the
// same items finds them at once.
zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(std::string_view)>& pluginNamed,
                                  zelk::PathMemo& memo) {
    zelk::Attribute* found = nullptr;
    if (resolveFromKept(path, memo, found)) {
        return found;
    }
    const auto parsed = parseAttributePath(path);
    if (!parsed) {
        return nullptr;
    }
    const std::size_t depth = parsed->steps.size();
    std::size_t reached = depth + 1;
    zelk::GenericItem* item = nullptr;
    for (std::size_t d = depth + 1; d-- > 0;) {
        if (zelk::GenericItem* const* kept = memo.find(itemPathText(path, *parsed, d))) {
            item = *kept;
            reached = d;
            break;
        }
    }
    if (reached > depth) {
        zelk::Plugin* plugin = pluginNamed(parsed->plugin);
        item = plugin ? plugin->getRoot() : nullptr;
        reached = 0;
        memo.keep(itemPathText(path, *parsed, 0), item);
    }
    std::string& name = memo.nameBuffer();
    for (std::size_t d = reached; d < depth && item != nullptr; ++d) {
        const auto& [collectionName, itemName] = parsed->steps.begin()[d];
        item = step(item, collectionName, itemName, name);
        memo.keep(itemPathText(path, *parsed, d + 1), item);
    }
    return attributeOf(item, parsed->attribute, name);
}

const zelk::Attribute* resolveConstAttribute(const std::string& path,
                                             const std::function<const zelk::Plugin*(std::string_view)>& pluginNamed) {
    const auto parsed = parseAttributePath(path);
    const zelk::Plugin* plugin = parsed ? pluginNamed(parsed->plugin) : nullptr;
    return plugin ? walk(plugin->getRoot(), *parsed) : nullptr;
}

}  // namespace host
