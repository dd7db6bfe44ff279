#include "path_resolution.h"

#include <memory>
#include <string>
#include <type_traits>

#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/Plugin.h"
#include "zelk/Search.h"

namespace host {
namespace {

template <class Item, class Search>
void forward(Item* root, Search& search) {
    if (root == nullptr) {
        return;
    }
    if (search.isLast()) {
        search.addItem(root);
        return;
    }
    search.advance();
    root->search(search);
}

// Walks the steps from a root, by the first exact name at each level (in a
// collection of that name, through its name index, else in a dynamic
// collection of that name); Item is GenericItem or const GenericItem, so one
// walk serves both forms. The collections look names up as whole strings:
// one buffer holds each in turn.
template <class Item>
auto* walk(Item* item, const AttributePath& path) {
    using Attribute = std::conditional_t<std::is_const_v<Item>, const zelk::Attribute, zelk::Attribute>;
    std::string name;
    for (const auto& [collectionName, itemName] : path.steps) {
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
        if (next == nullptr) {
            return static_cast<Attribute*>(nullptr);
        }
        item = next;
    }
    if (item == nullptr) {
        return static_cast<Attribute*>(nullptr);
    }
    name.assign(path.attribute);
    return static_cast<Attribute*>(item->getAttributes().lookup(name));
}

}  // namespace

void forwardItemSearch(const zelk::GenericItem* root, zelk::ConstItemSearch<zelk::GenericItem>& search) {
    forward(root, search);
}

void forwardItemSearch(zelk::GenericItem* root, zelk::ItemSearch<zelk::GenericItem>& search) {
    forward(root, search);
}

zelk::Attribute* resolveAttribute(const std::string& path,
                                  const std::function<zelk::Plugin*(std::string_view)>& pluginNamed) {
    const auto parsed = parseAttributePath(path);
    zelk::Plugin* plugin = parsed ? pluginNamed(parsed->plugin) : nullptr;
    return plugin ? walk(plugin->getRoot(), *parsed) : nullptr;
}

const zelk::Attribute* resolveConstAttribute(const std::string& path,
                                             const std::function<const zelk::Plugin*(std::string_view)>& pluginNamed) {
    const auto parsed = parseAttributePath(path);
    const zelk::Plugin* plugin = parsed ? pluginNamed(parsed->plugin) : nullptr;
    return plugin ? walk(plugin->getRoot(), *parsed) : nullptr;
}

}  // namespace host
