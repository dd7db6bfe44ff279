#include "Instantiation.h"

#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace treefactory {

namespace {

const std::wstring kNameAttribute = L"Name";

}  // namespace

void applyAttributes(zelk::GenericItem& item, const Entries& entries, AttributeRule rule) {
  if (entries.empty()) return;
  zelk::Attributes& attributes = item.getAttributes();
  attributes.reserveMore(entries.size());
  for (const auto& entry : entries) {
    const bool isName = entry->getName() == kNameAttribute;
    if (rule == AttributeRule::Defaults) {
      if (isName) {
        addAttributeFromText(attributes, entry->getItemName(), entry->getType(),
                             plat::widenSignedBytes(item.getName()));
      } else {
        addAttributeWithDefault(attributes, entry->getItemName(), entry->getType());
      }
    } else {
      const bool ownName = isName && entry->getValue().empty();
      addAttributeFromText(attributes, entry->getItemName(), entry->getType(),
                           ownName ? plat::widenSignedBytes(item.getName()) : entry->getValue());
    }
  }
}

void instantiate(const Level& level, zelk::GenericItem& item, const std::wstring& templateName, const Types* types) {
  if (types == nullptr) return;
  if (level.child != nullptr) {
    const Entries& children = types->getChildren(templateName);
    if (!children.empty()) {
      level.reserveMore(item, children.size());
      for (const auto& entry : children) {
        zelk::GenericItem& child = level.add(item, entry->getItemName());
        instantiate(*level.child, child, entry->getType(), entry->getTarget());
      }
    }
  }
  applyAttributes(item, types->getAttributes(templateName), level.rule);
}

namespace {

void completeAt(const std::vector<const Level*>& chain, std::size_t depth, zelk::GenericItem& item,
                const std::wstring& templateName, const Types* types) {
  if (types == nullptr) return;
  const Level& level = *chain[depth];
  const bool last = depth + 1 == chain.size();
  for (const auto& entry : types->getChildren(templateName)) {
    if (last) {
      zelk::GenericItem& child = level.add(item, entry->getItemName());
      instantiate(*level.child, child, entry->getType(), entry->getTarget());
    } else {
      completeAt(chain, depth + 1, level.find(item, entry->getItemName()), entry->getType(), entry->getTarget());
    }
  }
}

}  // namespace

void complete(const std::vector<const Level*>& chain, zelk::GenericItem& item, const std::wstring& templateName,
              const Types* types) {
  if (!chain.empty()) completeAt(chain, 0, item, templateName, types);
}

void WalkCheck::instantiation(const Level& level, const std::wstring& templateName, const Types* types,
                              const TypeFactory* askedBy) {
  if (types == nullptr) return;
  if (!checked_.emplace(&level, types, templateName).second) return;
  types->require(templateName, askedBy);
  if (level.child == nullptr) return;
  for (const auto& entry : types->getChildren(templateName)) {
    instantiation(*level.child, entry->getType(), entry->getTarget(), entry.get());
  }
}

void WalkCheck::completion(const std::vector<const Level*>& chain, const std::wstring& templateName,
                           const Types* types, const TypeFactory* askedBy) {
  if (!chain.empty()) completion(chain, 0, templateName, types, askedBy);
}

void WalkCheck::completion(const std::vector<const Level*>& chain, std::size_t depth,
                           const std::wstring& templateName, const Types* types, const TypeFactory* askedBy) {
  if (types == nullptr) return;
  types->require(templateName, askedBy);
  const bool last = depth + 1 == chain.size();
  for (const auto& entry : types->getChildren(templateName)) {
    if (last) {
      instantiation(*chain[depth]->child, entry->getType(), entry->getTarget(), entry.get());
    } else {
      completion(chain, depth + 1, entry->getType(), entry->getTarget(), entry.get());
    }
  }
}

void checkWalks(const std::vector<Walk>& walks, const std::wstring& templateName) {
  for (const Walk& walk : walks) {
    if (walk.arrange) walk.arrange();
    WalkCheck check;
    if (walk.creation != nullptr) {
      check.instantiation(*walk.creation, templateName, walk.top);
    } else {
      check.completion(walk.chain, templateName, walk.top);
    }
  }
}

void runWalks(const std::vector<Walk>& walks, zelk::GenericItem& item, const std::wstring& templateName) {
  checkWalks(walks, templateName);
  for (const Walk& walk : walks) {
    if (walk.arrange) walk.arrange();
    if (walk.creation != nullptr) {
      instantiate(*walk.creation, item, templateName, walk.top);
    } else {
      complete(walk.chain, item, templateName, walk.top);
    }
  }
}

}  // namespace treefactory
