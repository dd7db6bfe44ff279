/*
 * Builds a tree in memory and fills it with named entries and their start values. Nodes and
 * collections alternate: a node holds its child collection by value, and a collection creates the
 * nodes below it, so whoever holds the root holds the whole tree. makeStatusTree makes the root,
 * then adds categories through a small lambda, which it also lends to addHibernationNames for the
 * rest. The type of each start value matters, since readers such as the test plug-in's logger ask
 * an attribute whether it is a string.
 */
#pragma once

// A tree of plain nodes for the test plug-ins: every node has one child
// collection (its name given by the parent) and any attributes. Enough to
// stand in for the status tree the host's keyboard and commands write to.

#include <memory>
#include <string>

#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace hosttest {

class NodeReference : public zelk::ItemReference {
public:
    using ItemReference::ItemReference;
};
class Node : public zelk::ItemInterface<NodeReference> {};
class Nodes : public zelk::CollectionInterface<Node> {};

// Declared ahead because the two classes need each other: the collection names the node as its
// item type, while the node contains a collection by value and so needs that class complete.
class NodeImpl;

class NodesImpl final : public GenericCollectionImpl<CollectionImpl<Nodes, Node, NodeImpl>> {
public:
    explicit NodesImpl(std::string name) : name_(std::move(name)) {}
    const std::string& getName() const override { return name_; }
    NodeImpl& create(const std::string& name, const std::string& childCollection);

private:
    std::string name_;
};

class NodeImpl final : public GenericItemImpl<ItemImpl<Node, NodeReference, 1>, 1, 0> {
public:
    NodeImpl(const std::string& name, const std::string& childCollection)
        : GenericItemImpl(name), children_(childCollection) {}

    NodesImpl& children() { return children_; }

    // Index 0 is the node's own child collection; any other index is left to the base class. The
    // overload below must make the same choice, or const and non-const callers would see different
    // trees.
    const zelk::GenericCollection& getCollection(std::size_t index) const override {
        return index == 0 ? children_ : GenericItemImpl::getCollection(index);
    }
    zelk::GenericCollection& getCollection(std::size_t index) override {
        return index == 0 ? children_ : GenericItemImpl::getCollection(index);
    }
    // The collection is searched under the name its parent gave it, "Categories" or "Parameters"
    // for instance, so that name is part of the search path.
    void searchCollections(zelk::ConstSearch& search) const override {
        children_.searchCollection(children_.getName(), search);
    }
    void searchCollections(zelk::Search& search) override {
        children_.searchCollection(children_.getName(), search);
    }
    using GenericItemImpl::searchCollections;

private:
    NodesImpl children_;
};

// Defined only here because make_unique needs the complete NodeImpl. The collection takes over the
// new node, and the returned reference lets callers chain straight on to its attributes or
// children.
inline NodeImpl& NodesImpl::create(const std::string& name, const std::string& childCollection) {
    return append(std::make_unique<NodeImpl>(name, childCollection));
}

// What the hibernation manager watches and resets: a console that has
// applied its first snapshot of the default show and loads nothing.
template <class MakeCategory>
void addHibernationNames(MakeCategory& category) {
    // Each call of category creates a node, so the result is kept wherever a category receives
    // more than one entry.
    NodesImpl& show = category("Show");
    // A leaf still has a child collection; it is named "None" and stays empty.
    auto& current = show.create("Current Show", "None").getAttributes();
    current.add("Value", std::wstring(L"D:\\Shows\\Default"));
    current.add("HideShowname", 0);
    current.add("IsLoading", 0);
    show.create("Default Show", "None").getAttributes().add("Value", std::wstring(L"Default"));
    category("Snapshot").create("First Snapshot Applied", "None").getAttributes().add("Value", 1);
    auto& communication = category("Core").create("Parameter Communication", "None").getAttributes();
    communication.add("SendCoreStatus", 0);
    communication.add("SendQ47mCommand", 0);
    NodesImpl& hibernate = category("Hibernate");
    // The test plug-in named Status finds this attribute by the path Hibernate, Status, Value and
    // attaches its logger, so these names must match there. It is a string because it takes texts
    // such as "Initialized".
    hibernate.create("Status", "None").getAttributes().add("Value", std::wstring());
    hibernate.create("Enabled", "None").getAttributes().add("Value", 0);
}

// The parts of the status tree the host touches, under a root "Status".
inline std::unique_ptr<NodeImpl> makeStatusTree() {
    auto root = std::make_unique<NodeImpl>("Status", "Categories");
    root->getAttributes().add("Value", 5);
    // Returns the new category's "Parameters" collection, not the category node, so a create on
    // the result adds one level further down: Status, Gui, DisplayMode. The spelled-out return
    // type keeps it a reference; a deduced one would ask for a copy.
    auto category = [&root](const char* name) -> NodesImpl& {
        return root->children().create(name, "Parameters").children();
    };
    NodesImpl& keyboard = category("Keyboard");
    keyboard.create("ExternalKeyboardScanCode", "None").getAttributes().add("Value", zelk::LongArray{0, 0});
    auto& external = keyboard.create("ExternalKeyboard", "None").getAttributes();
    // Round brackets ask for 255 elements of 0, indexes 0 to 254; braces, as used for the scan
    // code above, would list the two values 255 and 0.
    external.add("VirtualKeyValues", zelk::LongArray(255, 0));
    external.add("Shift", 0);
    external.add("Ctrl", 0);
    NodesImpl& gui = category("Gui");
    gui.create("DisplayMode", "None").getAttributes().add("EmulationEnabled", 0);
    gui.create("CursorVisible", "None").getAttributes().add("Value", 0);
    category("Clipboard Library")
        .create("ImportExport", "None")
        .getAttributes()
        .add("ExpertMode", std::wstring(L"false"));
    category("Lumnet").create("Enabled", "None").getAttributes().add("Value", 0);
    NodesImpl& system = category("System Information");
    auto& core = system.create("Core", "None").getAttributes();
    core.add("DSP Config Selection", 1);
    core.add("Status", 1);
    system.create("MessageLog", "None").getAttributes().add("Clear Command", 0);
    system.create("OS Information", "None").getAttributes().add("OS Version", std::wstring(L"Debian"));
    for (const char* unit : {"Local I/O", "Desk", "1 Stagebox", "2 Stagebox", "3 Stagebox", "4 Stagebox",
                             "5 Stagebox", "6 Stagebox"}) {
        system.create(unit, "None").getAttributes().add("Status", 1);
    }
    // Adds its own "Core" category directly under the root, which is separate from the "Core"
    // entry under "System Information" above.
    addHibernationNames(category);
    return root;
}

}  // namespace hosttest
