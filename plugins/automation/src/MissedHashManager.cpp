/*
 * Translates outdated hash keys into current ones through a map read from an XML document, for
 * certain products only. Source and target paths are hashed as they are read, so a lookup is a
 * single search by number. Until a map is read, target answers 0 for every key.
 */
#include "automation/MissedHashManager.h"

#include <memory>

#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/HashBytes.h"

namespace automation {

namespace {

std::uint64_t itemHash(const xml::Node& entry, const wchar_t* element) {
  return pathHash(std::wstring_view(entry.findNode(std::wstring(element))->getValueAsString()), 0);
}

}  // namespace

bool MissedHashManager::readsMap(const std::wstring& product) { return product == L"Ke5k" || product == L"Ke7k"; }

void MissedHashManager::load(xml::Xml& xml, const std::wstring& mainDirectory, const std::wstring& product) {
  if (!readsMap(product)) {
    return;
  }
  enabled_ = true;
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  document->load(mainDirectory + L"\\system\\automation\\MissedHash.xml");
  read(*document);
}

void MissedHashManager::read(const xml::Document& document) {
  enabled_ = true;
  // Both sections are looked up before the first entry is mapped, so a document lacking one adds
  // nothing to the map.
  const std::unique_ptr<xml::Node> root = document.findNode(L"MissedHashes");
  const std::unique_ptr<xml::Node> inputs = root->findNode(std::wstring(L"InputMissedHash"));
  const std::unique_ptr<xml::Node> outputs = root->findNode(std::wstring(L"OutputMissedHash"));

  // A target patch stores its source point's item hash.
  const std::unique_ptr<xml::Nodes> inputEntries = inputs->getChildNodes();
  for (std::int32_t i = 0; i < inputEntries->getCount(); ++i) {
    const std::unique_ptr<xml::Node> entry = inputEntries->getAt(i);
    // emplace keeps the first entry when a source hash occurs twice.
    map_.emplace(itemHash(*entry, L"SourceHash"), itemHash(*entry, L"TargetHash"));
  }
  // A renamed target point's two connection attributes.
  const std::unique_ptr<xml::Nodes> outputEntries = outputs->getChildNodes();
  for (std::int32_t i = 0; i < outputEntries->getCount(); ++i) {
    const std::unique_ptr<xml::Node> entry = outputEntries->getAt(i);
    // The item's hash becomes the seed for its attribute names, so one output entry gives two
    // mappings and the item itself none.
    const std::uint64_t source = attributesSeed(itemHash(*entry, L"SourceHash"));
    const std::uint64_t target = attributesSeed(itemHash(*entry, L"TargetHash"));
    for (const char* name : {"Value", "Value61"}) {
      map_.emplace(pathHash(std::string_view(name), source), pathHash(std::string_view(name), target));
    }
  }
}

// 0 stands for no mapping, whether the map is disabled or the key is unknown.
std::uint64_t MissedHashManager::target(std::uint64_t source) const {
  if (!enabled_) {
    return 0;
  }
  const auto found = map_.find(source);
  return found != map_.end() ? found->second : 0;
}

}  // namespace automation
