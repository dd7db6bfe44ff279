// The plug-in module in a test host: its weak dependencies, the service
// through the door, a dynamic collection of a named double ("Status") that
// the index follows, and a service that knows nothing after the stop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeskTree.h"
#include "hashlookup/HashLookup.h"
#include "zelk/HashBytes.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/test_host.h"

namespace {

// Serves a desk it owns as the root of "Status". Both getRoot overloads return the same object, so
// whatever the test changes through desk is what the index meets through the host.
class StatusDouble final : public zelktest::PluginStub<> {
 public:
  StatusDouble() : PluginStub(L"Status") {}
  const zelk::GenericItem* getRoot() const override { return &desk; }
  zelk::GenericItem* getRoot() override { return &desk; }

  desktree::DeskImpl desk;
};

using desktree::itemHash;

TEST(HashLookupPlugin, WaitsForTheTreePluginsAndFollowsTheirTrees) {
  StatusDouble status;
  // This bay exists before the plug-ins start, so its hashes must come from the first pass over
  // the tree. The scenes further down are created later and test the path that follows changes.
  status.desk.bays().create("1");
  zelktest::TestHost host;
  host.add(status);
  // Of the names checked below only "Status" is in the host, so this also shows that the plug-in
  // starts without the rest.
  ASSERT_EQ(host.startTestPlugins(), std::vector<std::wstring>{L"HashLookup"});
  zelk::Plugin* plugin = host.getPlugin(L"HashLookup");
  ASSERT_NE(plugin, nullptr);

  const PluginDependencies dependencies = plugin->dependencies();
  for (const wchar_t* name : {L"Status", L"Mixer", L"VirtualDesk", L"PhysicalDesk", L"ControlMapping", L"Core", L"IO",
                              L"GPIO", L"BusAssign", L"MapLogic", L"TreeFactory", L"CoreDriverTCP", L"CoreDriverUSB",
                              L"Patch", L"StripLogic", L"Isolation", L"CueList"}) {
    const auto found = dependencies.dependencies.find(PluginDependency(name));
    ASSERT_NE(found, dependencies.dependencies.end()) << plat::toUtf8(name);
    EXPECT_EQ(found->kind, PluginDependency::kWeak);
    EXPECT_TRUE(found->productFilter.empty());
  }
  // The loop proves that each expected name is there; the size proves that no further dependency
  // is declared.
  EXPECT_EQ(dependencies.dependencies.size(), 17u);

  hashlookup::HashLookup* service = hashlookup::findHashLookup(host);
  ASSERT_NE(service, nullptr);
  hashlookup::LongLookup& b = service->longLookup();
  hashlookup::ShortLookup& a = service->shortLookup();
  zelk::GenericItem& bay = status.desk.bays().find("1");
  const zelk::AttributeReference value = bay.getAttributes().find("Value").getReference();
  // Worked out from the path alone, without the service, so the checks below compare two separate
  // computations.
  const std::uint64_t valueHash = desktree::attributeHash("Status\\Bays\\1", "Value");
  ASSERT_TRUE(b.canHash(value));
  EXPECT_EQ(b.hash(value), valueHash);
  // The short hash is the low 32 bits of the long one: 0x1122334455667788 would give 0x55667788.
  EXPECT_EQ(a.hash(value), static_cast<std::uint32_t>(valueHash));
  std::uint64_t tried = 0;
  ASSERT_TRUE(b.tryHash(bay.getAttributes().find("Value"), tried));
  EXPECT_EQ(tried, valueHash);
  std::uint32_t triedShort = 0;
  ASSERT_TRUE(a.tryHash(bay.getAttributes().find("Value"), triedShort));
  EXPECT_EQ(triedShort, static_cast<std::uint32_t>(valueHash));
  zelk::AttributeReference back;
  a.attributeReference(back, static_cast<std::uint32_t>(valueHash));
  EXPECT_EQ(back, value);
  EXPECT_TRUE(b.containsAttributeHash(valueHash));
  EXPECT_FALSE(b.containsHash(valueHash)) << "an attribute's hash names no item";
  EXPECT_EQ(b.path(valueHash), L"Status\\Bays\\1\\Attributes\\Value");
  EXPECT_EQ(b.load(), 0);

  // A scene added to the double's dynamic collection is hashed at once.
  zelk::GenericItem* scene = status.desk.scenes().create("Intro");
  const zelk::ItemReference sceneReference = scene->getReference();
  ASSERT_TRUE(a.containsReference(sceneReference));
  const std::uint32_t sceneHash = a.getHash(sceneReference);
  EXPECT_EQ(sceneHash, static_cast<std::uint32_t>(itemHash("Status\\Scenes\\Intro")));
  zelk::ItemReference found;
  a.getReference(found, sceneHash);
  EXPECT_EQ(found, sceneReference);
  EXPECT_TRUE(a.containsPath(sceneHash));
  EXPECT_EQ(a.path(sceneHash), L"Status\\Scenes\\Intro");

  // Outside the indexed trees, and the hash 0: nothing.
  desktree::DeskImpl elsewhere;
  EXPECT_FALSE(b.containsReference(elsewhere.getReference()));
  EXPECT_THROW(b.getHash(elsewhere.getReference()), zelk::NotFoundException);
  EXPECT_THROW(b.hash(elsewhere.getAttributes().find("Name").getReference()), zelk::NotFoundException);
  // A start value other than 0 tells an untouched output from one that was cleared.
  tried = 7;
  EXPECT_FALSE(b.tryHash(elsewhere.getAttributes().find("Name"), tried));
  EXPECT_EQ(tried, 7u) << "a refused hash leaves the caller's value";
  EXPECT_FALSE(b.containsHash(0));
  EXPECT_FALSE(b.containsPath(0));
  // found still holds the scene's reference from above, so a null result proves that an unknown
  // hash clears the output. tryHash differs: it leaves its output alone.
  a.getReference(found, 0);
  EXPECT_TRUE(found.isNull());

  // Many attributes at once (more than the index reads ahead), as one by
  // one: indexed ones, one outside among them.
  std::vector<const zelk::Attribute*> many{&bay.getAttributes().find("Value")};
  // The bay's "Value" is at index 0 and takes 1 to 20 follow at 1 to 20. The outside attribute
  // lands at 21, which moves takes 21 to 40 to 22 to 41, 42 entries in all.
  for (int n = 1; n <= 40; ++n) {
    many.push_back(&status.desk.scenes().create("Take " + std::to_string(n))->getAttributes().find("Number"));
    if (n == 20) many.push_back(&elsewhere.getAttributes().find("Name"));
  }
  // Filled with 7, as one and oneShort are below, so the refused entry compares equal only if both
  // ways leave the output untouched.
  std::vector<std::uint64_t> longs(many.size(), 7);
  std::vector<std::uint32_t> shorts(many.size(), 7);
  // A plain bool array, because std::vector<bool> packs its bits and has no bool pointer to pass.
  const std::unique_ptr<bool[]> longFound(new bool[many.size()]);
  const std::unique_ptr<bool[]> shortFound(new bool[many.size()]);
  b.tryHashes(many.data(), many.size(), longs.data(), longFound.get());
  a.tryHashes(many.data(), many.size(), shorts.data(), shortFound.get());
  for (std::size_t i = 0; i < many.size(); ++i) {
    std::uint64_t one = 7;
    std::uint32_t oneShort = 7;
    EXPECT_EQ(longFound[i], b.tryHash(*many[i], one)) << i;
    EXPECT_EQ(longs[i], one) << i;
    EXPECT_EQ(shortFound[i], a.tryHash(*many[i], oneShort)) << i;
    EXPECT_EQ(shorts[i], oneShort) << i;
  }
  EXPECT_FALSE(longFound[21]) << "the attribute outside";
  EXPECT_TRUE(longFound[40]);

  // Readers on another thread while the double's scenes change.
  const desktree::ReaderTally tally = desktree::readWhile(
      desktree::scenePaths("Status", 8), [&] { desktree::churnScenes(status.desk.scenes(), 1000, 8); },
      [&a, &b](const desktree::KnownPath& k) {
        // An empty path is no error here, since the scene may be gone at that moment; only a path
        // that belongs to something else is. The second half checks that an item's hash never
        // answers as an attribute's, nor the reverse.
        const std::wstring shortPath = a.path(static_cast<std::uint32_t>(k.hash));
        const bool wrong = (!shortPath.empty() && shortPath != k.path) ||
                           (k.attribute ? b.containsHash(k.hash) : b.containsAttributeHash(k.hash));
        return std::make_pair(b.path(k.hash), wrong);
      });
  EXPECT_EQ(tally.faults, 0);
  // No faults would also be the result of a reader that met nothing, so this keeps the check above
  // from passing idly.
  EXPECT_GT(tally.seen, 0);

  // After the stop the service, which lives as long as the plug-in object, knows nothing.
  plugin->stop();
  EXPECT_FALSE(b.canHash(value));
  EXPECT_FALSE(a.containsHash(sceneHash));
  EXPECT_EQ(a.path(sceneHash), L"");
  // The double outlives the plug-in's stop and its collection still changes, so this shows that
  // the index no longer follows it.
  status.desk.scenes().create("Outro");
  EXPECT_FALSE(b.containsHash(itemHash("Status\\Scenes\\Outro")));
  host.releaseAll();
}

}  // namespace
