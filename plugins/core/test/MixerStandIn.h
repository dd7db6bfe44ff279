#pragma once

// A small mixer tree for the core's tests, built through the mixer's own
// interfaces, and a value table whose entries a test writes down.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ModelTreeItem.h"

namespace coretest {

class MixerParameter final : public LeafItemImpl<mixer::Parameter, mixer::ParameterReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using MixerParameters = NamedCollectionImpl<mixer::Parameters, mixer::Parameter, MixerParameter, "Parameters">;

class MixerFunction final : public TreeItemImpl<mixer::Function, mixer::FunctionReference, 1, MixerParameters> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Parameters& parameters() const override { return child<0>(); }
  mixer::Parameters& parameters() override { return child<0>(); }
};

class MixerFunctions final
    : public GenericCollectionImpl<CollectionImpl<mixer::Functions, mixer::Function, MixerFunction>> {
 public:
  const std::string& getName() const override {
    static const std::string name("Functions");
    return name;
  }
  mixer::Function& add(const std::string& name) override { return append(std::make_unique<MixerFunction>(name)); }
  void addShared(mixer::Function*) override { throw std::logic_error("not in the stand-in"); }
};

class MixerChannel final : public TreeItemImpl<mixer::Channel, mixer::ChannelReference, 1, MixerFunctions> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Functions& functions() const override { return child<0>(); }
  mixer::Functions& functions() override { return child<0>(); }
};
using MixerChannels = NamedCollectionImpl<mixer::Channels, mixer::Channel, MixerChannel, "Channels">;

class MixerEffect final : public TreeItemImpl<mixer::Effect, mixer::EffectReference, 1, MixerFunctions> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Functions& functions() const override { return child<0>(); }
  mixer::Functions& functions() override { return child<0>(); }
};
using MixerEffects = NamedCollectionImpl<mixer::Effects, mixer::Effect, MixerEffect, "Effects">;

class MixerSystemModule final
    : public TreeItemImpl<mixer::SystemModule, mixer::SystemModuleReference, 1, MixerParameters> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Parameters& parameters() const override { return child<0>(); }
  mixer::Parameters& parameters() override { return child<0>(); }
};
using MixerSystemModules =
    NamedCollectionImpl<mixer::SystemModules, mixer::SystemModule, MixerSystemModule, "SystemModules">;

class MixerRoot final
    : public TreeItemImpl<mixer::Mixer, mixer::MixerReference, 1, MixerChannels, MixerSystemModules, MixerEffects> {
 public:
  MixerRoot() : TreeItemImpl("Mixer") {}
  const mixer::Effects& effects() const override { return child<2>(); }
  mixer::Effects& effects() override { return child<2>(); }
  const mixer::SystemModules& systemModules() const override { return child<1>(); }
  mixer::SystemModules& systemModules() override { return child<1>(); }
  const mixer::Channels& channels() const override { return child<0>(); }
  mixer::Channels& channels() override { return child<0>(); }
};

// The "AudioValue" of a new parameter of the function (made when missing).
template <typename Value>
zelk::Attribute& addAudioValue(mixer::Functions& functions, const std::string& function,
                               const std::string& parameter, Value value) {
  mixer::Function* f = functions.lookup(function);
  if (f == nullptr) f = &functions.add(function);
  return f->parameters().add(parameter).getAttributes().add("AudioValue", value);
}

// A value table: entries of (long value, double value, text).
class TableStandIn final : public tables::Table {
 public:
  struct Entry {
    std::int32_t value = 0;
    std::string text;
  };
  TableStandIn(std::string name, std::vector<Entry> entries) : name_(std::move(name)), entries_(std::move(entries)) {
    for (const Entry& e : entries_) doubles_.push_back(e.value);
  }
  // A table of n entries valued 0 to n - 1.
  static std::unique_ptr<TableStandIn> counting(std::string name, std::int32_t n) {
    std::vector<Entry> entries;
    for (std::int32_t i = 0; i < n; ++i) entries.push_back({i, std::to_string(i)});
    return std::make_unique<TableStandIn>(std::move(name), std::move(entries));
  }
  ~TableStandIn() = default;

  std::string getName() const override { return name_; }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return at(index).value; }
  const double& getValueAsDouble(std::uint32_t index) const override {
    at(index);
    return doubles_[index];
  }
  const std::string& getStringValueAt(std::uint32_t index) const override { return at(index).text; }
  std::int32_t getIndexOfStringValue(const std::string& text) const override {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].text == text) return static_cast<std::int32_t>(i);
    return static_cast<std::int32_t>(entries_.size());
  }
  std::int32_t getIndex(const double& value) const override { return nearest(value); }
  std::int32_t getIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getLowerIndex(const double& value) const override { return nearest(value); }
  std::int32_t getLowerIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getUpperIndex(const double& value) const override { return nearest(value); }
  std::int32_t getUpperIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getMinIndex() const override { return 0; }
  std::int32_t getMaxIndex() const override { return static_cast<std::int32_t>(entries_.size()) - 1; }
  std::int32_t getImageIndex(std::uint32_t index) const override { return static_cast<std::int32_t>(index); }
  std::int32_t getLedRingBitmap(std::uint32_t) const override { return 0; }
  std::string getStringValue(const double& value) const override { return at(nearest(value)).text; }
  std::string getStringValue(std::int32_t value) const override { return at(nearest(value)).text; }
  double getMappedValueDouble(const double&) const override { return 0.0; }
  double getMappedValueDouble(std::int32_t) const override { return 0.0; }
  std::string getOperationValueString(const double& value, const double&) const override {
    return getStringValue(value);
  }
  bool isIncrementIndex() const override { return false; }
  bool isIncrementUpdate() const override { return false; }

 private:
  const Entry& at(std::uint32_t index) const {
    if (index >= entries_.size()) throw NotFoundExceptionImpl("index out of bounds");
    return entries_[index];
  }
  std::int32_t nearest(double value) const {
    std::int32_t best = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (std::abs(entries_[i].value - value) <= std::abs(entries_[best].value - value)) best = static_cast<std::int32_t>(i);
    return best;
  }

  std::string name_;
  std::vector<Entry> entries_;
  std::vector<double> doubles_;
};

// The tables a test names.
class TablesStandIn final : public tables::Tables {
 public:
  ~TablesStandIn() = default;
  TableStandIn& put(std::unique_ptr<TableStandIn> table) {
    auto& slot = tables_[table->getName()];
    slot = std::move(table);
    return *slot;
  }
  TableStandIn& put(const std::string& name, std::vector<TableStandIn::Entry> entries) {
    return put(std::make_unique<TableStandIn>(name, std::move(entries)));
  }
  tables::Table* getTable(const std::string& name) override {
    const auto it = tables_.find(name);
    if (it == tables_.end()) throw NotFoundExceptionImpl("Table '" + name + "' not found");
    return it->second.get();
  }
  tables::StringTable* getStringTable(const std::string& name) override { return (getTable(name), nullptr); }

 private:
  std::map<std::string, std::unique_ptr<TableStandIn>> tables_;
};

}  // namespace coretest
