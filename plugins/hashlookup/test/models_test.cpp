// Every model started on the built program folder and its shipped system
// tree: HashLookup starts after the tree plug-ins, and through its door every
// item and attribute of their trees has the path hash of its path, built here
// apart from the index, in both widths, and comes back from its hash (checks
// of the program models_test, zelktest/model_checks.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cuelist/CueList.h"
#include "hashlookup/HashLookup.h"
#include "hashlookup/HashLookupService.h"
#include "isolation/Isolation.h"
#include "patch/Patch.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/HashBytes.h"
#include "zelk/Item.h"
#include "zelktest/model_checks.h"

namespace hashlookup_models {

const wchar_t* const kTreePlugins[] = {L"Status", L"Mixer",      L"VirtualDesk", L"PhysicalDesk", L"ControlMapping",
                                       L"Core",   L"IO",         L"GPIO",        L"BusAssign",    L"TreeFactory",
                                       L"Patch",  L"StripLogic", L"Isolation",   L"CueList"};

// What the walk met, in the index's own terms, and how many paths it
// resolved through the host.
struct Tally : hashlookup::IndexCounts {
  std::size_t resolved = 0;
};

// The index's wide path against the narrow one built here, byte for byte (no
// copy: the check compares some 800,000 paths a model).
bool sameBytes(const std::wstring& wide, const std::string& narrow) {
  if (wide.size() != narrow.size()) {
    return false;
  }
  const wchar_t* unit = wide.data();
  const char* byte = narrow.data();
  for (std::size_t i = 0; i < narrow.size(); ++i) {
    if (unit[i] != static_cast<wchar_t>(static_cast<unsigned char>(byte[i]))) {
      return false;
    }
  }
  return true;
}

class TreeCheck {
 public:
  TreeCheck(zelkhost::InProcessHost& host, hashlookup::HashLookup& service)
      : host_(host), a_(service.shortLookup()), b_(service.longLookup()) {}

  void root(zelk::GenericItem& item, const std::string& name) {
    path_ = name;
    this->item(item);
  }

  Tally tally;

 private:
  void item(zelk::GenericItem& item) {
    ++tally.items;
    const std::string& path = path_;
    const std::uint64_t hash = pathHash(std::string_view(path), 0);
    const zelk::ItemReference reference = item.getReference();
    if (!b_.containsReference(reference)) {
      expectRefusedLong(hash, &item, path);
    } else {
      EXPECT_EQ(b_.getHash(reference), hash) << path;
      zelk::ItemReference back;
      b_.getReference(back, hash);
      EXPECT_EQ(back, reference) << path;
      expectPath(b_.path(hash));
      if (!a_.containsReference(reference)) {
        expectRefusedShort(hash, &item, path);
      } else {
        EXPECT_EQ(a_.getHash(reference), static_cast<std::uint32_t>(hash)) << path;
        a_.getReference(back, static_cast<std::uint32_t>(hash));
        EXPECT_EQ(back, reference) << path;
      }
    }
    const std::uint64_t seed = attributesSeed(hash);
    zelk::Attributes& attributes = item.getAttributes();
    for (std::size_t i = 0; i < attributes.getCount(); ++i) {
      attribute(attributes.getAt(i), seed);
    }
    for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
      zelk::GenericCollection& collection = item.getCollection(c);
      for (std::size_t i = 0; i < collection.getCount(); ++i) {
        zelk::GenericItem& child = collection.getAt(i);
        const std::size_t length = path_.size();
        path_.append(1, '\\').append(collection.getName()).append(1, '\\').append(child.getName());
        this->item(child);
        path_.resize(length);
      }
    }
    for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
      zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
      std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(collection.iterator());
      for (; !it->atEnd(); it->next()) {
        const std::size_t length = path_.size();
        path_.append(1, '\\').append(collection.name()).append(1, '\\').append(it->current()->getName());
        this->item(*it->current());
        path_.resize(length);
      }
    }
  }

  void attribute(zelk::Attribute& attribute, std::uint64_t seed) {
    ++tally.attributes;
    // The walk keeps one path buffer: the attribute's step is added for its
    // check and taken off again.
    const std::size_t itemLength = path_.size();
    path_.append("\\Attributes\\").append(attribute.getName());
    checkAttribute(attribute, seed);
    path_.resize(itemLength);
  }

  void checkAttribute(zelk::Attribute& attribute, std::uint64_t seed) {
    const std::string& path = path_;
    const std::uint64_t hash = pathHash(std::string_view(attribute.getName()), seed);
    const zelk::AttributeReference reference = attribute.getReference();
    if (!b_.canHash(reference)) {
      expectRefusedLong(hash, &attribute, path);
      return;
    }
    EXPECT_EQ(b_.hash(reference), hash) << path;
    zelk::AttributeReference back;
    b_.attributeReference(back, hash);
    EXPECT_EQ(back, reference) << path;
    expectPath(b_.path(hash));
    // The host's walk by names is linear in each collection: every 16th (the
    // path is the index's, checked above).
    if (tally.attributes % 16 == 0) {
      ++tally.resolved;
      EXPECT_EQ(host_.getAttribute(path), &attribute) << path;
    }
    if (!a_.canHash(reference)) {
      expectRefusedShort(hash, &attribute, path);
    } else {
      EXPECT_EQ(a_.hash(reference), static_cast<std::uint32_t>(hash)) << path;
      a_.attributeReference(back, static_cast<std::uint32_t>(hash));
      EXPECT_EQ(back, reference) << path;
    }
  }
  // The path the index gives back is the one built here.
  void expectPath(const std::wstring& found) {
    EXPECT_TRUE(sameBytes(found, path_)) << plat::toUtf8(found) << " for " << path_;
  }
  // Refused only where an earlier entry holds the hash.
  void expectRefusedLong(std::uint64_t hash, const void* target, const std::string& path) {
    ++tally.refusedLong;
    ++tally.refusedShort;
    EXPECT_TRUE(b_.containsPath(hash)) << path << " refused, but its hash is free";
    EXPECT_NE(heldBy(b_, hash), target) << path;
    std::cout << "refused by both: " << path << " (" << plat::toUtf8(b_.path(hash)) << " holds its hash)\n";
  }
  void expectRefusedShort(std::uint64_t hash, const void* target, const std::string& path) {
    ++tally.refusedShort;
    const auto low = static_cast<std::uint32_t>(hash);
    EXPECT_TRUE(low == 0 || a_.containsPath(low)) << path << " refused, but its short hash is free";
    EXPECT_NE(heldBy(a_, low), target) << path;
    std::cout << "refused by the 32-bit lookup: " << path << " (" << plat::toUtf8(a_.path(low)) << ")\n";
  }
  template <class Hash>
  static const void* heldBy(hashlookup::Lookup<Hash>& lookup, Hash hash) {
    zelk::ItemReference item;
    lookup.getReference(item, hash);
    if (!item.isNull())
      return item.getItem();
    zelk::AttributeReference attribute;
    lookup.attributeReference(attribute, hash);
    return attribute.getAttribute();
  }

  zelkhost::InProcessHost& host_;
  std::string path_;  // of the item or attribute being checked
  hashlookup::ShortLookup& a_;
  hashlookup::LongLookup& b_;
};

class ModelIndex {
 public:
  explicit ModelIndex(const zelktest::StartedModel& model) : model_(model) {}

  void everyItemAndAttributeHashesByItsPath();
  void theTreesTheAutomationWrapsHashThroughTheLongLookupAndBack();
  void everyPluginStartsAfterItsStrongDependencies();

 private:
  zelktest::StartedModel model_;
};

void ModelIndex::everyItemAndAttributeHashesByItsPath() {
  zelkhost::InProcessHost* host = &model_.host();
  const std::vector<std::wstring> loaded = host->loadedPlugins();
  const auto position = [&loaded](const std::wstring& name) {
    return std::find(loaded.begin(), loaded.end(), name) - loaded.begin();
  };
  ASSERT_NE(host->getPlugin(L"HashLookup"), nullptr);
  for (const wchar_t* name : kTreePlugins) {
    ASSERT_NE(host->getPlugin(name), nullptr) << plat::toUtf8(name);
    EXPECT_LT(position(name), position(L"HashLookup")) << plat::toUtf8(name);
  }
  // The model's core driver has the core lay out its words (adding the
  // core's attributes) before the index is built, whoever needs HashLookup.
  for (const wchar_t* driver : {L"CoreDriverTCP", L"CoreDriverUSB"}) {
    if (host->getPlugin(driver) != nullptr) {
      EXPECT_LT(position(driver), position(L"HashLookup")) << plat::toUtf8(driver);
    }
  }
  hashlookup::HashLookup* service = hashlookup::findHashLookup(host->plugins());
  ASSERT_NE(service, nullptr);

  TreeCheck check(*host, *service);
  for (const wchar_t* name : kTreePlugins) {
    if (zelk::GenericItem* root = host->getPlugin(name)->getRoot()) {
      check.root(*root, plat::narrowLow8(name));
    }
  }
  const Tally& tally = check.tally;
  std::cout << plat::toUtf8(model_.model()) << ": " << tally.items << " items, " << tally.attributes
            << " attributes; refused by the 64-bit lookup " << tally.refusedLong << ", by the 32-bit lookup "
            << tally.refusedShort << "; " << tally.resolved << " paths resolved through the host\n";
  EXPECT_GT(tally.attributes, 10000u);
}

// The attribute of the path through the long lookup: its hash is the path
// hash, the hash gives it back, and its path is the one asked.
void expectHashedBothWays(zelkhost::InProcessHost& host, hashlookup::LongLookup& b, const std::string& path) {
  zelk::Attribute* attribute = host.getAttribute(path);
  ASSERT_NE(attribute, nullptr) << path;
  const std::size_t split = path.rfind("\\Attributes\\");
  const std::uint64_t hash =
      pathHash(std::string_view(path).substr(split + 12), attributesSeed(pathHash(path.substr(0, split), 0)));
  ASSERT_TRUE(b.canHash(attribute->getReference())) << path;
  EXPECT_EQ(b.hash(attribute->getReference()), hash) << path;
  zelk::AttributeReference back;
  b.attributeReference(back, hash);
  EXPECT_EQ(back.getAttribute(), attribute) << path;
  EXPECT_EQ(plat::toUtf8(b.path(hash)), path);
}

// A patch point's connection, an isolation parameter's "AutoMode", the strip
// logic's current mode and a cue's attributes: the snapshot levels store such
// attributes by hash.
void ModelIndex::theTreesTheAutomationWrapsHashThroughTheLongLookupAndBack() {
  zelkhost::InProcessHost& host = model_.host();
  hashlookup::HashLookup* service = hashlookup::findHashLookup(host.plugins());
  ASSERT_NE(service, nullptr);
  hashlookup::LongLookup& b = service->longLookup();

  patch::Patch* patch = patch::findPatch(host.plugins());
  ASSERT_NE(patch, nullptr);
  patch::PatchPointType* outputs =
      patch->patchPointTypes().contains("Output Local") ? &patch->patchPointTypes().get("Output Local") : nullptr;
  ASSERT_NE(outputs, nullptr);
  std::unique_ptr<zelk::DynamicCollectionIterator<patch::PatchPoint>> point(outputs->patchPoints().iterator());
  ASSERT_FALSE(point->atEnd());
  expectHashedBothWays(
      host, b,
      "Patch\\PatchPointTypes\\Output Local\\PatchPoints\\" + point->current()->getName() + "\\Attributes\\Connect");

  isolation::Isolation* isolation = isolation::findIsolation(host.plugins());
  ASSERT_NE(isolation, nullptr);
  isolation::Channel& channel = isolation->trees().find("Snapshot").channels().getAt(0);
  isolation::Group& group = channel.groups().getAt(0);
  isolation::ParameterGroup& parameters = group.parameterGroups().getAt(0);
  expectHashedBothWays(host, b,
                       "Isolation\\Trees\\Snapshot\\Channels\\" + channel.getName() + "\\Groups\\" + group.getName() +
                           "\\ParameterGroups\\" + parameters.getName() + "\\Parameters\\" +
                           parameters.parameters().getAt(0).getName() + "\\Attributes\\AutoMode");
  expectHashedBothWays(host, b, "Isolation\\Attributes\\INPUT FDR ASSN");

  expectHashedBothWays(host, b, "StripLogic\\Attributes\\Current Mode");

  // A cue added while the index runs is hashed at once (and goes again).
  cuelist::CueList* cues = cuelist::findCueList(host.plugins());
  ASSERT_NE(cues, nullptr);
  const std::size_t before = cues->cues().size();
  cues->addCue(1.5, L"Intro");
  const std::string cue = "CueList\\Cues\\" + std::to_string(before + 1);
  expectHashedBothWays(host, b, cue + "\\Attributes\\Name");
  expectHashedBothWays(host, b, cue + "\\Events\\Snapshot\\Attributes\\Snapshot");
  cues->removeLastCue(0);
  EXPECT_EQ(cues->cues().size(), before);
}

// HashLookup waits for more trees now: the start order still puts every
// plug-in after each strong dependency that started.
void ModelIndex::everyPluginStartsAfterItsStrongDependencies() {
  zelkhost::InProcessHost& host = model_.host();
  const std::vector<std::wstring> loaded = host.loadedPlugins();
  for (std::size_t at = 0; at < loaded.size(); ++at) {
    zelk::Plugin* plugin = host.getPlugin(loaded[at]);
    if (plugin == nullptr) continue;  // failed to start (the demo audio player on a PC)
    for (const PluginDependency& dependency : plugin->dependencies().dependencies) {
      if (dependency.kind != PluginDependency::kStrong) continue;
      const auto found = std::find(loaded.begin(), loaded.end(), dependency.name);
      if (found == loaded.end()) continue;  // made for other models
      EXPECT_LT(static_cast<std::size_t>(found - loaded.begin()), at)
          << plat::toUtf8(dependency.name) << " before " << plat::toUtf8(loaded[at]);
    }
  }
  for (const wchar_t* tree : {L"Patch", L"StripLogic", L"Isolation", L"CueList"}) {
    EXPECT_LT(model_.startedAt(tree), model_.startedAt(L"HashLookup")) << plat::toUtf8(tree);
  }
}

const zelktest::ModelChecks<ModelIndex> kHashLookupChecks{
    "HashLookup",
    {
        {"EveryItemAndAttributeHashesByItsPath", &ModelIndex::everyItemAndAttributeHashesByItsPath},
        {"TheTreesTheAutomationWrapsHashThroughTheLongLookupAndBack",
         &ModelIndex::theTreesTheAutomationWrapsHashThroughTheLongLookupAndBack},
        {"EveryPluginStartsAfterItsStrongDependencies", &ModelIndex::everyPluginStartsAfterItsStrongDependencies},
    }};

}  // namespace hashlookup_models
