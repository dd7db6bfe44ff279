#include "AutomationDescription.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/AutomationAttributeImpl.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"

namespace automation {

namespace {

std::string textOf(const xml::Node& node, const char* element) {
  return plat::toUtf8(node.findNode(std::string(element))->getValueAsString());
}

std::string optionalText(const xml::Node& node, const char* element) {
  return node.hasNode(std::string(element)) ? textOf(node, element) : std::string();
}

// The child elements in document order.
template <class Visit>
void eachChild(const xml::Node& node, Visit&& visit) {
  const std::unique_ptr<xml::Nodes> children = node.getChildNodes();
  for (std::int32_t i = 0; i < children->getCount(); ++i) {
    const std::unique_ptr<xml::Node> child = children->getAt(i);
    visit(child->getNameNarrow(), *child);
  }
}

// The flags (stored, recallable) of a declaration element; false for any
// other element.
bool declaration(const std::string& element, bool& stored, bool& recallable) {
  if (element == "AutomatedAttribute") {
    stored = recallable = true;
  } else if (element == "ReadOnlyAttribute") {
    stored = false;
    recallable = true;
  } else if (element == "ImmutableAttribute") {
    stored = recallable = false;
  } else {
    return false;
  }
  return true;
}

// A DynamicRoot's description: its AutomatedAttributes, then its SubItems,
// each a nested DynamicRoot or a Root with its own declarations.
void readDynamicBody(const xml::Node& node, DynamicDescription& description) {
  eachChild(node, [&](const std::string& element, const xml::Node& child) {
    if (element == "AutomatedAttribute") {
      description.attributes.push_back(
          {textOf(child, "Name"), textOf(child, "Type"), optionalText(child, "Crossfade")});
    } else if (element == "SubItem") {
      DynamicDescription sub;
      if (child.hasNode(std::string("DynamicRoot"))) {
        sub.root = textOf(child, "DynamicRoot");
      } else {
        sub.dynamic = false;
        sub.root = optionalText(child, "Root");
      }
      readDynamicBody(child, sub);
      description.subs.push_back(std::move(sub));
    }
  });
}

std::unique_ptr<DynamicDescription> readDynamic(const xml::Node& node) {
  auto description = std::make_unique<DynamicDescription>();
  description->root = textOf(node, "DynamicRoot");
  readDynamicBody(node, *description);
  return description;
}

class Builder {
 public:
  Builder(zelk::Plugins& host, AutomationImpl& root) : host_(host), root_(root) {}

  void tree(const xml::Node& node) {
    AutomationTreeImpl& tree = root_.treesImpl().create(textOf(node, "Name"), root_.context(), root_.report());
    tree.shortTableImpl().connect(host_);
    tree.longTableImpl().connect(host_);
    root_.context().addLongTable(tree.longTableImpl());
    const std::unique_ptr<xml::Nodes> paths = node.findNodes(std::string("Paths/Path"));
    for (std::int32_t i = 0; i < paths->getCount(); ++i) {
      const std::unique_ptr<xml::Node> path = paths->getAt(i);
      AutomationGroupImpl& group = tree.groupsImpl().group(textOf(*path, "GroupName"));
      try {
        this->path(tree.parts(), group, *path);
      } catch (const xml::NotFoundException&) {
      }
      group.giveControls();
    }
    tree.giveControls();
  }

 private:
  void path(const TreeParts& parts, AutomationGroupImpl& group, const xml::Node& node) {
    if (node.hasNode(std::string("DynamicRoot"))) {
      std::unique_ptr<DynamicDescription> description = readDynamic(node);
      auto tracker = std::make_unique<DynamicCollectionTracker>(parts, host_, *description, group.dynamicItemsImpl());
      group.adopt(std::move(description), std::move(tracker));
      return;
    }
    bool named = false;
    std::string search = optionalText(node, "Root");
    if (search.empty() && node.hasNode(std::string("NamedRoot"))) {
      search = textOf(node, "NamedRoot");
      named = true;
    }
    std::vector<zelk::GenericItem*> found;
    try {
      found = findItems(host_, search);
    } catch (const zelk::InvalidSearchString&) {
      return;
    }
    for (zelk::GenericItem* item : found) {
      if (named) {
        AutomationItemImpl& made = group.itemsImpl().create(item->getName());
        build(parts, made, *item, node);
        made.giveControls();
      } else if (group.itemsImpl().getCount() > 0) {
        build(parts, group.itemsImpl().at(0), *item, node);
      } else {
        AutomationItemImpl& made = group.itemsImpl().create("Item");
        build(parts, made, *item, node);
        made.giveControls();
      }
    }
  }

  void build(const TreeParts& parts, AutomationItemImpl& item, zelk::GenericItem& found, const xml::Node& node) {
    eachChild(node, [&](const std::string& element, const xml::Node& child) {
      bool stored = false;
      bool recallable = false;
      if (!declaration(element, stored, recallable)) {
        return;
      }
      std::unique_ptr<AutomationAttribute> made =
          makeAutomatedAttribute(parts.context, found.getAttributes(), textOf(child, "Name"), textOf(child, "Type"),
                                 optionalText(child, "Crossfade"), stored, recallable);
      if (parts.enter(*made)) {
        item.keep(std::move(made));
      }
    });
    eachChild(node, [&](const std::string& element, const xml::Node& child) {
      if (element != "SubItem") {
        return;
      }
      try {
        subItem(parts, item, found, child);
      } catch (const xml::NotFoundException&) {
      }
    });
  }

  void subItem(const TreeParts& parts, AutomationItemImpl& item, zelk::GenericItem& found, const xml::Node& node) {
    if (node.hasNode(std::string("Root"))) {
      std::vector<zelk::GenericItem*> subs;
      try {
        subs = findItemsBelow(found, textOf(node, "Root"));
      } catch (const zelk::InvalidSearchString&) {
        return;
      }
      const bool named = node.hasNode(std::string("Name"));
      const std::string name = named ? textOf(node, "Name") : std::string();
      for (zelk::GenericItem* sub : subs) {
        if (!named) {
          build(parts, item, *sub, node);
          continue;
        }
        const std::string& itemName = name == "*" ? sub->getName() : name;
        AutomationItemImpl* target = item.itemsImpl().lookupImpl(itemName);
        if (target == nullptr) {
          target = &item.itemsImpl().create(itemName);
          target->giveControls();
        }
        build(parts, *target, *sub, node);
      }
    } else if (node.hasNode(std::string("DynamicRoot"))) {
      std::unique_ptr<DynamicDescription> description = readDynamic(node);
      auto tracker = std::make_unique<DynamicCollectionTracker>(parts, found, *description, item.dynamicItemsImpl());
      item.adopt(std::move(description), std::move(tracker));
    }
  }

  zelk::Plugins& host_;
  AutomationImpl& root_;
};

}  // namespace

std::wstring descriptionPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\automation\\AutomationDescription.xml";
}

void buildAutomation(zelk::Plugins& host, const xml::Document& document, AutomationImpl& root) {
  const std::unique_ptr<xml::Node> structure = document.findNode(L"FileStructure");
  const std::unique_ptr<xml::Nodes> trees = structure->findNodes(std::string("Trees/Tree"));
  Builder builder(host, root);
  for (std::int32_t i = 0; i < trees->getCount(); ++i) {
    builder.tree(*trees->getAt(i));
  }
}

}  // namespace automation
