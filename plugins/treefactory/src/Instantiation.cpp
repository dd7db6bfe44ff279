#include "treefactory/Instantiation.h"

#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/SharedName.h"

namespace treefactory {

namespace {

const std::wstring kNameAttribute = L"Name";

// The entry's attribute, named by the entry's kept name when it has one
// (one lookup in the name table for all the attributes made of that entry's
// text), else by its text, with the value its Value text gives (Values) or the
// empty value of its type (Defaults). A number is taken as the entry's kept
// text was read once, not read again for every attribute made from it; a
// text or an array is the kept text's value attribute, whose value every
// attribute made from it shares until it changes.
template <class Name>
void addEntryAttribute(zelk::Attributes& attributes, const TypeFactory& entry, const Name& name, AttributeRule rule) {
  static const std::wstring none;
  const bool values = rule == AttributeRule::Values;
  switch (entry.getValueType()) {
    case ValueType::Double:
      attributes.add(name, values ? entry.getValueAsDouble() : 0.0);
      return;
    case ValueType::Long:
      attributes.add(name, values ? entry.getValueAsLong() : std::int32_t{0});
      return;
    default:
      if (const zelk::Attribute* shared = values ? entry.valueAttribute() : nullptr) {
        attributes.add(name, *shared);
        return;
      }
      addAttributeOfType(attributes, name, entry.getValueType(), values ? entry.getValue() : none);
  }
}

}  // namespace

void applyAttributes(zelk::GenericItem& item, const Entries& entries, AttributeRule rule) {
  if (entries.empty()) return;
  zelk::Attributes& attributes = item.getAttributes();
  attributes.reserveMore(entries.size());
  for (const auto& entry : entries) {
    const bool isName = entry->getName() == kNameAttribute;
    const bool ownName = isName && (rule == AttributeRule::Defaults || entry->getValue().empty());
    const auto addNamed = [&](const auto& name) {
      if (ownName) {
        addAttributeOfType(attributes, name, entry->getValueType(), plat::widenSignedBytes(item.getName()));
      } else {
        addEntryAttribute(attributes, *entry, name, rule);
      }
    };
    if (const zelk::detail::SharedName* held = entry->sharedItemName()) {
      addNamed(*held);
    } else {
      addNamed(entry->getItemName());
    }
  }
}

namespace {

// The template an entry names in its target; looked up once per target.
const Types::Template* templateOf(const TypeFactory& entry) {
  const Types* target = entry.getTarget();
  if (target == nullptr) return nullptr;
  if (const void* known = entry.rememberedTemplate(target)) return static_cast<const Types::Template*>(known);
  const Types::Template* found = target->find(entry.getType());
  if (found != nullptr) entry.rememberTemplate(target, found);
  return found;
}

void instantiateFrom(const Level& level, zelk::GenericItem& item, const Types::Template* found) {
  if (found == nullptr) return;
  if (level.child != nullptr && !found->children.empty()) {
    level.reserveMore(item, found->children.size());
    for (const auto& entry : found->children) {
      zelk::GenericItem& child = level.add(item, entry->getItemName());
      instantiateFrom(*level.child, child, templateOf(*entry));
    }
  }
  applyAttributes(item, found->attributes, level.rule);
}

void completeAt(const std::vector<const Level*>& chain, std::size_t depth, zelk::GenericItem& item,
                const Types::Template* found) {
  if (found == nullptr) return;
  const Level& level = *chain[depth];
  const bool last = depth + 1 == chain.size();
  if (last && !found->children.empty()) level.reserveMore(item, found->children.size());
  for (const auto& entry : found->children) {
    if (last) {
      zelk::GenericItem& child = level.add(item, entry->getItemName());
      instantiateFrom(*level.child, child, templateOf(*entry));
    } else {
      completeAt(chain, depth + 1, level.find(item, entry->getItemName()), templateOf(*entry));
    }
  }
}

}  // namespace

void instantiate(const Level& level, zelk::GenericItem& item, const std::wstring& templateName, const Types* types) {
  if (types != nullptr) instantiateFrom(level, item, types->find(templateName));
}

void complete(const std::vector<const Level*>& chain, zelk::GenericItem& item, const std::wstring& templateName,
              const Types* types) {
  if (!chain.empty() && types != nullptr) completeAt(chain, 0, item, types->find(templateName));
}

namespace {

// The template named, or a DescriptionError naming the entry that asks for
// it; an entry asking in its own target remembers it for the walk.
const Types::Template& required(const std::wstring& templateName, const Types& types, const TypeFactory* askedBy) {
  const bool own = askedBy != nullptr && askedBy->getTarget() == &types;
  if (own) {
    if (const void* known = askedBy->rememberedTemplate(&types)) return *static_cast<const Types::Template*>(known);
  }
  const Types::Template& found = types.require(templateName, askedBy);
  if (own) askedBy->rememberTemplate(&types, &found);
  return found;
}

}  // namespace

void WalkCheck::instantiation(const Level& level, const std::wstring& templateName, const Types* types,
                              const TypeFactory* askedBy) {
  if (types == nullptr) return;
  const Types::Template& found = required(templateName, *types, askedBy);
  if (level.child == nullptr || !checked_.emplace(&level, &found).second) return;
  for (const auto& entry : found.children) {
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
  const Types::Template& found = required(templateName, *types, askedBy);
  const bool last = depth + 1 == chain.size();
  for (const auto& entry : found.children) {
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
