/*
 * Composes the tree from members: a parent item holds its child collections and answers for them
 * by index, through getCollection and getDynamicCollection, and by name, through
 * searchCollections. Constructing a MixerImpl makes no channels or inserts; the create methods add
 * them afterwards. A new child collection has to be added to both the index and the name route,
 * and to the counts in the template arguments of the item's base.
 */
#pragma once

// A small tree as a plug-in would build it: a root "Mixer" with two child
// collections of channels ("Channels", "Buses") and one dynamic collection of
// cues ("Cues"); a channel has a child collection "Inserts".

#include <memory>
#include <string>

#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace demo {

class InsertReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Insert : public zelk::ItemInterface<InsertReference> {};
class Inserts : public zelk::CollectionInterface<Insert> {};

class InsertImpl final : public GenericItemImpl<ItemImpl<Insert, InsertReference, 1>, 0, 0> {
 public:
  explicit InsertImpl(const std::string& name) : GenericItemImpl(name) { getAttributes().add("Type", 0); }
};

// The inserts behind pointers (InsertsImpl) or kept in place (PlacedInsertsImpl).
template <template <class, class, std::size_t> class Slots>
class InsertsOf final : public GenericCollectionImpl<CollectionImpl<Inserts, Insert, InsertImpl, Slots>> {
 public:
  const std::string& getName() const override {
    // The caller gets a reference, so the text has to outlive the call, as a static does.
    static const std::string name = "Inserts";
    return name;
  }
  InsertImpl& create(const std::string& name) {
    // The branch not taken is dropped at compile time, so Elements has to support only its own
    // way: emplace builds the insert from its name, append takes over a finished heap object.
    if constexpr (InsertsOf::Elements::ownsElements) {
      return this->emplace(name);
    } else {
      return this->append(std::make_unique<InsertImpl>(name));
    }
  }
};
using InsertsImpl = InsertsOf<zelk::detail::ElementSlots>;
using PlacedInsertsImpl = InsertsOf<zelk::detail::PlacedElements>;

class ChannelReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Channel : public zelk::ItemInterface<ChannelReference> {
 public:
  virtual const Inserts& inserts() const = 0;
  virtual Inserts& inserts() = 0;
};
class Channels : public zelk::CollectionInterface<Channel> {};

class ChannelImpl final : public GenericItemImpl<ItemImpl<Channel, ChannelReference, 1>, 1, 0> {
 public:
  explicit ChannelImpl(const std::string& name) : GenericItemImpl(name) {
    // The C++ type of the value picks the attribute's type: 0 makes Gain a long, and Level needs
    // 0.0 to be a double.
    getAttributes().add("Gain", 0);
    getAttributes().add("Label", std::wstring(L"ch"));
    getAttributes().add("Level", 0.0);
  }
  const Inserts& inserts() const override { return inserts_; }
  Inserts& inserts() override { return inserts_; }
  InsertsImpl& insertsImpl() { return inserts_; }
  // As a plug-in renames an item that has found its final name.
  void rename(const std::string& name) { changeName(name); }

  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    // The one index answered here matches the 1 in the base's template arguments; other indexes go
    // to the base.
    return index == 0 ? inserts_ : GenericItemImpl::getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    return index == 0 ? inserts_ : GenericItemImpl::getCollection(index);
  }
  // The literal repeats what InsertsImpl::getName returns; if only one changed, a search and
  // getName would know the collection by different names. Declaring these overrides hides the
  // base's other overloads, which the using-declaration brings back.
  void searchCollections(zelk::ConstSearch& search) const override { inserts_.searchCollection("Inserts", search); }
  void searchCollections(zelk::Search& search) override { inserts_.searchCollection("Inserts", search); }
  using GenericItemImpl::searchCollections;

 private:
  InsertsImpl inserts_;
};

// One class serves both of the mixer's channel collections, so the name is a member set at
// construction and not a static.
class ChannelsImpl final : public GenericCollectionImpl<CollectionImpl<Channels, Channel, ChannelImpl>> {
 public:
  explicit ChannelsImpl(std::string name) : name_(std::move(name)) {}
  const std::string& getName() const override { return name_; }
  ChannelImpl& create(const std::string& name) { return append(std::make_unique<ChannelImpl>(name)); }

 private:
  std::string name_;
};

class CueReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Cue : public zelk::DynamicItemInterface<CueReference> {};
class Cues : public zelk::DynamicCollectionInterface<Cue> {};

class CueImpl final : public GenericItemImpl<DynamicItemImpl<Cue, CueReference, 1>, 0, 0> {
 public:
  explicit CueImpl(const std::string& name) : GenericItemImpl(name) { getAttributes().add("Number", 0); }
};

// The name comes from name() here, where the other collections override getName().
class CuesImpl final : public GenericDynamicCollectionImpl<Cues, Cue, CueImpl, DontSort<Cue>, CompareCaseSensitive> {
 public:
  const std::string& name() const override {
    static const std::string name = "Cues";
    return name;
  }
};

class MixerReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class Mixer : public zelk::ItemInterface<MixerReference> {};

class MixerImpl final : public GenericItemImpl<ItemImpl<Mixer, MixerReference, 1>, 2, 1> {
 public:
  MixerImpl() : GenericItemImpl("Mixer"), channels_("Channels"), buses_("Buses") {
    getAttributes().add("Scene", std::wstring(L"Intro"));
  }
  ChannelsImpl& channels() { return channels_; }
  ChannelsImpl& buses() { return buses_; }
  CuesImpl& cues() { return cues_; }

  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    // Index 0 is channels_ and 1 is buses_, the same order in which walk searches them.
    return index == 0 ? static_cast<const zelk::GenericCollection&>(channels_)
           : index == 1 ? buses_ : GenericItemImpl::getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    return index == 0 ? static_cast<zelk::GenericCollection&>(channels_)
           : index == 1 ? buses_ : GenericItemImpl::getCollection(index);
  }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? cues_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? cues_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { walk(*this, search); }
  void searchCollections(zelk::Search& search) override { walk(*this, search); }
  using GenericItemImpl::searchCollections;

 private:
  // Self is deduced as const MixerImpl or MixerImpl and S as the search type that goes with it, so
  // one body keeps both overrides in the same order. The item comes in as an argument, which
  // carries its constness.
  template <class Self, class S>
  static void walk(Self& self, S& search) {
    // These names repeat the ones given to channels_ and buses_ in the constructor and returned by
    // CuesImpl::name, and have to change with them.
    self.channels_.searchCollection("Channels", search);
    self.buses_.searchCollection("Buses", search);
    self.cues_.search("Cues", search);
  }

  ChannelsImpl channels_;
  ChannelsImpl buses_;
  CuesImpl cues_;
};

}  // namespace demo
