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

// A Path's or SubItem's body read once: a description is applied to every
// item its search finds (thousands of strips and their parameters), so the
// XML is walked once per element, not once per found item. A part the file
// leaves incomplete is kept as a mark where it stood: reaching it ends what
// its element builds there, as a missing text ends reading it.
struct Declaration {
  std::string name;
  std::string type;
  std::string crossfade;
  bool stored = false;
  bool recallable = false;
};

struct SubItemBody;

struct Body {
  std::vector<Declaration> declarations;
  bool declarationsIncomplete = false;  // after the last declaration kept
  std::vector<SubItemBody> subs;
};

struct SubItemBody {
  enum class Kind { root, dynamic, neither, incomplete } kind = Kind::neither;
  std::string root;
  bool named = false;
  std::string name;
  Body body;
  DynamicDescription dynamic;
};

Body readBody(const xml::Node& node);

SubItemBody readSubItem(const xml::Node& node) {
  SubItemBody sub;
  try {
    if (node.hasNode(std::string("Root"))) {
      sub.root = textOf(node, "Root");
      sub.named = node.hasNode(std::string("Name"));
      sub.name = sub.named ? textOf(node, "Name") : std::string();
      sub.body = readBody(node);
      sub.kind = SubItemBody::Kind::root;
    } else if (node.hasNode(std::string("DynamicRoot"))) {
      sub.dynamic = std::move(*readDynamic(node));
      sub.kind = SubItemBody::Kind::dynamic;
    }
  } catch (const xml::NotFoundException&) {
    sub.kind = SubItemBody::Kind::incomplete;
  }
  return sub;
}

// A declaration's Name, Type and Crossfade from one walk of its children
// (the first of each name counts); false when Name or Type is missing.
bool readDeclaration(const xml::Node& node, Declaration& made) {
  bool name = false;
  bool type = false;
  bool crossfade = false;
  eachChild(node, [&](const std::string& element, const xml::Node& child) {
    std::string* target = nullptr;
    if (element == "Name" && !name) {
      name = true;
      target = &made.name;
    } else if (element == "Type" && !type) {
      type = true;
      target = &made.type;
    } else if (element == "Crossfade" && !crossfade) {
      crossfade = true;
      target = &made.crossfade;
    }
    if (target != nullptr) {
      *target = plat::toUtf8(child.getValueAsString());
    }
  });
  return name && type;
}

// One walk of the children: the declarations (until the first incomplete
// one) and the SubItems, each list in document order.
Body readBody(const xml::Node& node) {
  Body body;
  eachChild(node, [&](const std::string& element, const xml::Node& child) {
    if (element == "SubItem") {
      body.subs.push_back(readSubItem(child));
      return;
    }
    Declaration made;
    if (body.declarationsIncomplete || !declaration(element, made.stored, made.recallable)) {
      return;
    }
    if (readDeclaration(child, made)) {
      body.declarations.push_back(std::move(made));
    } else {
      body.declarationsIncomplete = true;
    }
  });
  return body;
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
    if (found.empty()) {
      return;
    }
    const Body body = readBody(node);
    for (zelk::GenericItem* item : found) {
      if (named) {
        AutomationItemImpl& made = group.itemsImpl().create(item->getName());
        if (!build(parts, made, *item, body)) {
          return;
        }
        made.giveControls();
      } else if (group.itemsImpl().getCount() > 0) {
        if (!build(parts, group.itemsImpl().at(0), *item, body)) {
          return;
        }
      } else {
        AutomationItemImpl& made = group.itemsImpl().create("Item");
        if (!build(parts, made, *item, body)) {
          return;
        }
        made.giveControls();
      }
    }
  }

  // Whether the body was built whole (false: an incomplete declaration ended it).
  bool build(const TreeParts& parts, AutomationItemImpl& item, zelk::GenericItem& found, const Body& body) {
    zelk::Attributes& attributes = found.getAttributes();
    for (const Declaration& declared : body.declarations) {
      std::unique_ptr<AutomationAttribute> made =
          makeAutomatedAttribute(parts.context, attributes, declared.name, declared.type, declared.crossfade,
                                 declared.stored, declared.recallable);
      if (parts.enter(*made)) {
        item.keep(std::move(made));
      }
    }
    if (body.declarationsIncomplete) {
      return false;
    }
    for (const SubItemBody& sub : body.subs) {
      subItem(parts, item, found, sub);
    }
    return true;
  }

  void subItem(const TreeParts& parts, AutomationItemImpl& item, zelk::GenericItem& found, const SubItemBody& sub) {
    switch (sub.kind) {
      case SubItemBody::Kind::root: {
        std::vector<zelk::GenericItem*> subs;
        try {
          subs = findItemsBelow(found, sub.root);
        } catch (const zelk::InvalidSearchString&) {
          return;
        }
        for (zelk::GenericItem* below : subs) {
          if (!sub.named) {
            if (!build(parts, item, *below, sub.body)) {
              return;
            }
            continue;
          }
          const std::string& itemName = sub.name == "*" ? below->getName() : sub.name;
          AutomationItemImpl* target = item.itemsImpl().lookupImpl(itemName);
          if (target == nullptr) {
            target = &item.itemsImpl().create(itemName);
            target->giveControls();
          }
          if (!build(parts, *target, *below, sub.body)) {
            return;
          }
        }
        return;
      }
      case SubItemBody::Kind::dynamic: {
        auto description = std::make_unique<DynamicDescription>(sub.dynamic);
        auto tracker = std::make_unique<DynamicCollectionTracker>(parts, found, *description, item.dynamicItemsImpl());
        item.adopt(std::move(description), std::move(tracker));
        return;
      }
      case SubItemBody::Kind::incomplete:
      case SubItemBody::Kind::neither:
        return;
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
