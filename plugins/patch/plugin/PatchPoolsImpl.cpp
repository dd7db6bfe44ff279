/*
 * Reads two XML files into the pools: the first describes each entry type with its points and
 * attributes, the second lists the pools and their entries by type. The definitions have to be
 * read first, because an entry gets its points and attributes from the definition of its type at
 * the moment it is created. They live only while read() runs, and the entries take from them what
 * they need. Names and numbers that belong to a single entry are set over the defaults afterwards.
 */
#include "PatchPoolsImpl.h"

#include <stdexcept>

#include "PatchTrace.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Xml.h"
#include "zelk/NumberText.h"

namespace patch {

namespace patchpools {

const std::string kPools = "PatchPools";
const std::string kEntries = "PatchPoolEntries";
const std::string kPoints = "PatchPoints";

std::string childText(const xml::Node& node, const char* name) {
  return node.findNode(std::string(name))->getTextNarrow();
}

// Empty text counts as 0, so a definition may leave out the value. Text without a number throws
// std::invalid_argument, which read() does not catch, so it ends the whole read.
std::int32_t longOf(const std::wstring& text) {
  if (text.empty()) {
    return 0;
  }
  const auto value = zelk::detail::readLeadingLong(text);
  if (!value) {
    throw std::invalid_argument("the pool attribute value '" + narrowText(text) + "' is no number");
  }
  return *value;
}

double doubleOf(const std::wstring& text) {
  if (text.empty()) {
    return 0.0;
  }
  const auto value = zelk::detail::readLeadingDouble(text);
  if (!value) {
    throw std::invalid_argument("the pool attribute value '" + narrowText(text) + "' is no number");
  }
  return *value;
}

using Definitions = std::map<std::string, PoolEntryDefinition>;

// A definition is stored only once it is complete, so an entry that breaks off at a missing node
// leaves no partial definition behind.
void readDefinitions(const xml::Node& root, Definitions& definitions) {
  auto entries = root.findNodes(std::string("Entry"));
  for (std::int32_t i = 0; i < entries->getCount(); ++i) {
    auto entry = entries->getAt(i);
    const std::string name = childText(*entry, "Name");
    PoolEntryDefinition definition;
    auto patches = entry->findNodes(std::string("Patches/Patch"));
    for (std::int32_t p = 0; p < patches->getCount(); ++p) {
      auto patch = patches->getAt(p);
      PoolEntryDefinition::Patch made;
      made.name = childText(*patch, "Name");
      // Only the exact text "Output" sets the flag; any other direction counts as input.
      made.outputFlag = childText(*patch, "Direction") == "Output" ? 1 : 0;
      made.patchType = childText(*patch, "PatchType");
      // The initial value is optional, hence the test before the search.
      if (patch->hasNode(std::string("InitialValue"))) {
        made.initialValue = patch->findNode(std::string("InitialValue"))->getText();
      }
      definition.patches.push_back(std::move(made));
    }
    auto attributes = entry->findNodes(std::string("Attributes/Attribute"));
    for (std::int32_t a = 0; a < attributes->getCount(); ++a) {
      auto attribute = attributes->getAt(a);
      PoolEntryDefinition::Attribute made;
      made.name = childText(*attribute, "Name");
      made.type = childText(*attribute, "Type");
      if (attribute->hasNode(std::string("Value"))) {
        made.value = attribute->findNode(std::string("Value"))->getText();
      }
      definition.attributes.push_back(std::move(made));
    }
    // emplace keeps the first definition when a name occurs twice.
    definitions.emplace(name, std::move(definition));
  }
}

void readPools(const xml::Node& root, const Definitions& definitions, PatchPoolsImpl& pools) {
  auto poolNodes = root.findNodes(std::string("PatchPool"));
  for (std::int32_t i = 0; i < poolNodes->getCount(); ++i) {
    auto poolNode = poolNodes->getAt(i);
    PatchPoolImpl& pool = pools.create(childText(*poolNode, "Name"));
    // Ordinals count per type and start again in each pool, while the position counts all entries.
    // Types A, B, A give the ordinals 1, 1, 2 and the positions 1, 2, 3.
    std::map<std::string, std::int32_t> ordinals;
    std::int32_t position = 0;
    auto entries = poolNode->findNodes(std::string("Entries/Entry"));
    for (std::int32_t e = 0; e < entries->getCount(); ++e) {
      auto entryNode = entries->getAt(e);
      const std::string name = childText(*entryNode, "Name");
      const std::string type = childText(*entryNode, "Type");
      const std::int32_t ordinal = ++ordinals[type];
      const auto definition = definitions.find(type);
      PatchPoolEntryImpl& entry = pool.entryList().create(name);
      // Has to come before the device name and insert number are set, because those two setters
      // look up attributes that this call adds. An unknown type passes null.
      entry.initialize(position + 1, ordinal, type, definition != definitions.end() ? &definition->second : nullptr);
      if (entryNode->hasNode(std::string("DeviceName"))) {
        entry.setDeviceName(childText(*entryNode, "DeviceName"));
      }
      if (entryNode->hasNode(std::string("InsertNumber"))) {
        entry.setInsertNumber(entryNode->findNode(std::string("InsertNumber"))->getValueAsLong());
      }
      ++position;
    }
  }
}

}  // namespace patchpools

const std::string& PatchPoolPatchPointsImpl::name() const { return patchpools::kPoints; }

// The number plays no part; a pool point is made from its name alone.
PatchPoint* PatchPoolPatchPointsImpl::createPatchPoint(std::int32_t, const std::string& name) {
  return new PatchPoolPatchPointImpl(name);
}

PatchPoolPatchPointImpl& PatchPoolPatchPointsImpl::createPoolPoint(const std::string& name) {
  auto* point = new PatchPoolPatchPointImpl(name);
  add(point);
  return *point;
}

const zelk::GenericDynamicCollection& PatchPoolEntryImpl::getDynamicCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return points_;
}

zelk::GenericDynamicCollection& PatchPoolEntryImpl::getDynamicCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return points_;
}

// Uses the definition only during the call and keeps no pointer to it. The position is stored in
// the entry, whereas the ordinal is passed on to its points.
void PatchPoolEntryImpl::initialize(std::int32_t position, std::int32_t ordinal, const std::string& type,
                                    const PoolEntryDefinition* definition) {
  position_ = position;
  // An entry type without a definition gets neither points nor attributes.
  if (definition == nullptr) {
    return;
  }
  for (const PoolEntryDefinition::Patch& patch : definition->patches) {
    points_.createPoolPoint(patch.name).initialize(patch.patchType, patch.outputFlag, patch.initialValue, ordinal);
  }
  for (const PoolEntryDefinition::Attribute& attribute : definition->attributes) {
    if (attribute.type == "long") {
      attributes().add(attribute.name, patchpools::longOf(attribute.value));
    } else if (attribute.type == "string") {
      // "Label" and "Type" take the entry's own name and type, whatever value the definition
      // gives; other strings take the defined value.
      const std::wstring value = attribute.name == "Label"  ? wideText(getName())
                                 : attribute.name == "Type" ? wideText(type)
                                                            : attribute.value;
      attributes().add(attribute.name, value);
    } else if (attribute.type == "double") {
      attributes().add(attribute.name, patchpools::doubleOf(attribute.value));
    } else {
      // Any type name other than the three above makes an empty item reference, and the defined
      // value is ignored.
      attributes().add(attribute.name, zelk::ItemReference());
    }
  }
}

void PatchPoolEntryImpl::setDeviceName(const std::string& text) {
  // Overwrites the default from the definition, so the entry's type has to define a "DeviceName"
  // attribute.
  attributes().find("DeviceName").setValue(wideText(text));
}

void PatchPoolEntryImpl::setInsertNumber(std::int32_t number) { attributes().find("InsertNumber").setValue(number); }

const std::string& PatchPoolEntriesImpl::getName() const { return patchpools::kEntries; }

PatchPoolEntryImpl& PatchPoolEntriesImpl::create(const std::string& name) {
  return append(std::make_unique<PatchPoolEntryImpl>(name));
}

const zelk::GenericCollection& PatchPoolImpl::getCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return entries_;
}

zelk::GenericCollection& PatchPoolImpl::getCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return entries_;
}

const std::string& PatchPoolsImpl::getName() const { return patchpools::kPools; }

PatchPoolImpl& PatchPoolsImpl::create(const std::string& name) { return append(std::make_unique<PatchPoolImpl>(name)); }

// Loading stands outside the try blocks, so a failure to load either file reaches the caller,
// while a missing node only ends the reading of its own file.
void PatchPoolsImpl::read(xml::Xml& service, const std::wstring& folder) {
  patchpools::Definitions definitions;
  auto entryDocument = service.createDocument();
  entryDocument->load(folder + L"PatchPoolEntries.xml");
  try {
    patchpools::readDefinitions(*entryDocument->findNode(std::wstring(L"Entries")), definitions);
  } catch (const xml::NotFoundException&) {
    // What was read before the gap stays.
  }
  // The pools are read even when the definitions broke off early. Entries whose type was not
  // reached then exist with a name and position, but without points or attributes.
  auto poolDocument = service.createDocument();
  poolDocument->load(folder + L"PatchPools.xml");
  // Pools and entries created before a missing node stay in the collection.
  try {
    patchpools::readPools(*poolDocument->findNode(std::wstring(L"PatchPools")), definitions, *this);
  } catch (const xml::NotFoundException&) {
  }
}

}  // namespace patch
