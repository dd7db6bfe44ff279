#pragma once

// A small tree for the index tests: a root "Desk" with a fixed collection
// "Bays" (bays may be appended later, as the surface driver does) and a
// dynamic collection "Scenes", whose scenes have a fixed collection "Layers".

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/HashBytes.h"
#include "zelk/ItemImpl.h"

namespace desktree {

// The hashes of an item path and of an attribute of it, as the index forms them.
inline std::uint64_t itemHash(const std::string& path) { return pathHash(std::string_view(path), 0); }
inline std::uint64_t attributeHash(const std::string& itemPath, const std::string& name) {
  return pathHash(std::string_view(name), attributesSeed(itemHash(itemPath)));
}

class LayerReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Layer : public zelk::ItemInterface<LayerReference> {};
class Layers : public zelk::CollectionInterface<Layer> {};

class LayerImpl final : public GenericItemImpl<ItemImpl<Layer, LayerReference, 1>, 0, 0> {
 public:
  explicit LayerImpl(const std::string& name) : GenericItemImpl(name) { getAttributes().add("Value", 0); }
};

class LayersImpl final : public GenericCollectionImpl<CollectionImpl<Layers, Layer, LayerImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Layers";
    return name;
  }
  LayerImpl& create(const std::string& name) { return append(std::make_unique<LayerImpl>(name)); }
};

class SceneReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Scene : public zelk::DynamicItemInterface<SceneReference> {};
class Scenes : public zelk::DynamicCollectionInterface<Scene> {};

class SceneImpl : public GenericItemImpl<DynamicItemImpl<Scene, SceneReference, 1>, 1, 0> {
 public:
  explicit SceneImpl(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("Number", 0);
    layers_.create("A");
    layers_.create("B");
  }
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    return index == 0 ? layers_ : GenericItemImpl::getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    return index == 0 ? layers_ : GenericItemImpl::getCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { layers_.searchCollection("Layers", search); }
  void searchCollections(zelk::Search& search) override { layers_.searchCollection("Layers", search); }
  using GenericItemImpl::searchCollections;

 private:
  LayersImpl layers_;
};

// A scene that always lives at the same address: its class keeps one block
// and hands it out again once the previous scene is deleted, so a test can
// make an item where a removed one was.
class RecycledScene final : public SceneImpl {
 public:
  using SceneImpl::SceneImpl;
  static void* operator new(std::size_t size) {
    if (size > sizeof(block_) || inUse_)
      throw std::bad_alloc();
    inUse_ = true;
    return block_;
  }
  static void operator delete(void*) { inUse_ = false; }

 private:
  alignas(std::max_align_t) static inline unsigned char block_[1024];
  static inline bool inUse_ = false;
};

class ScenesImpl final
    : public GenericDynamicCollectionImpl<Scenes, Scene, SceneImpl, DontSort<Scene>, CompareCaseSensitive> {
 public:
  const std::string& name() const override {
    static const std::string name = "Scenes";
    return name;
  }
};

class BayReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Bay : public zelk::ItemInterface<BayReference> {};
class Bays : public zelk::CollectionInterface<Bay> {};

class BayImpl final : public GenericItemImpl<ItemImpl<Bay, BayReference, 1>, 0, 0> {
 public:
  explicit BayImpl(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("Value", 0);
    getAttributes().add("Label", std::wstring());
  }
};

class BaysImpl final : public GenericCollectionImpl<CollectionImpl<Bays, Bay, BayImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Bays";
    return name;
  }
  BayImpl& create(const std::string& name) { return append(std::make_unique<BayImpl>(name)); }
};

class DeskReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Desk : public zelk::ItemInterface<DeskReference> {};

class DeskImpl final : public GenericItemImpl<ItemImpl<Desk, DeskReference, 1>, 1, 1> {
 public:
  DeskImpl() : GenericItemImpl("Desk") { getAttributes().add("Name", std::wstring(L"desk")); }
  BaysImpl& bays() { return bays_; }
  ScenesImpl& scenes() { return scenes_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    return index == 0 ? bays_ : GenericItemImpl::getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    return index == 0 ? bays_ : GenericItemImpl::getCollection(index);
  }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? scenes_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? scenes_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { walk(*this, search); }
  void searchCollections(zelk::Search& search) override { walk(*this, search); }
  using GenericItemImpl::searchCollections;

 private:
  template <class Self, class S>
  static void walk(Self& self, S& search) {
    self.bays_.searchCollection("Bays", search);
    self.scenes_.search("Scenes", search);
  }

  BaysImpl bays_;
  ScenesImpl scenes_;
};

// The item and the "Value" attribute of layer A of the scenes S0 to S<n - 1>
// below the root path, with their 64-bit hashes.
struct KnownPath {
  std::uint64_t hash;
  std::wstring path;
  bool attribute;
};

inline std::vector<KnownPath> scenePaths(const std::string& root, int names) {
  std::vector<KnownPath> known;
  for (int n = 0; n < names; ++n) {
    const std::string path = root + "\\Scenes\\S" + std::to_string(n);
    known.push_back({itemHash(path), std::wstring(path.begin(), path.end()), false});
    const std::string layer = path + "\\Layers\\A\\Attributes\\Value";
    known.push_back({attributeHash(path + "\\Layers\\A", "Value"), std::wstring(layer.begin(), layer.end()), true});
  }
  return known;
}

// Adds, renames and removes scenes among S0 to S<names - 1>, one change at a time.
inline void churnScenes(ScenesImpl& scenes, int changes, int names) {
  for (int change = 0; change < changes; ++change) {
    const std::string name = "S" + std::to_string(change % names);
    const std::string next = "S" + std::to_string((change + 3) % names);
    switch (change % 3) {
      case 0:
        scenes.create(name);
        break;
      case 1:
        scenes.rename(name, next);
        break;
      default:
        scenes.remove(next);
        break;
    }
  }
}

struct ReaderTally {
  int faults = 0;
  long seen = 0;  // paths found
};

// Runs read over the known paths again and again on a second thread while
// changes runs on this one. read(known) answers the path it found for the
// hash (empty: none) and whether anything else it asked was wrong.
template <class Read>
ReaderTally readWhile(const std::vector<KnownPath>& known, const std::function<void()>& changes, const Read& read) {
  std::atomic<bool> started{false};
  std::atomic<bool> done{false};
  ReaderTally tally;
  // The reader makes at least one pass, and the changes wait until it runs: on
  // a busy machine they could otherwise be over before the thread is scheduled.
  std::thread reader([&] {
    started = true;
    do {
      for (const KnownPath& k : known) {
        const auto [path, wrong] = read(k);
        tally.seen += path.empty() ? 0 : 1;
        tally.faults += (!path.empty() && path != k.path) || wrong ? 1 : 0;
      }
    } while (!done.load());
  });
  while (!started.load())
    std::this_thread::yield();
  changes();
  done = true;
  reader.join();
  return tally;
}

}  // namespace desktree
