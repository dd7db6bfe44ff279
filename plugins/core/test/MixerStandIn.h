/*
 * Lets a test write down the values the core reads from the mixer and the tables. addAudioValue
 * extends a mixer tree by one parameter at a time, while TablesStandIn owns the named tables and
 * hands out plain pointers to them. A TableStandIn answers its searches by value with one
 * nearest-entry scan and reads entries through one bounds check. Unknown table names and indexes
 * out of range raise a not-found exception.
 */
#pragma once

// What the core's tests put in place of the mixer and the tables: the mixer's
// own tree (mixer::createMixerTree, from zelk_code_Mixer) with parameters
// added by name, and value tables whose entries a test writes down.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "mixer/MixerService.h"
#include "tables/Tables.h"
#include "zelk/ExceptionImpl.h"

namespace coretest {

// The "AudioValue" of a new parameter of the function (made when missing).
template <typename Value>
zelk::Attribute& addAudioValue(mixer::Functions& functions, const std::string& function,
                               const std::string& parameter, Value value) {
  // The type of the value argument picks the attribute's type, so write 0.0 for a level and
  // std::int32_t{0} for a switch.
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
    // Reads the member, because the parameter of the same content has already been moved from.
    for (const Entry& e : entries_) doubles_.push_back(e.value);
  }
  // A table of n entries valued 0 to n - 1.
  static std::unique_ptr<TableStandIn> counting(std::string name, std::int32_t n) {
    // For n = 3 the entries are 0 "0", 1 "1" and 2 "2"; zero or a negative n gives an empty table.
    std::vector<Entry> entries;
    for (std::int32_t i = 0; i < n; ++i) entries.push_back({i, std::to_string(i)});
    return std::make_unique<TableStandIn>(std::move(name), std::move(entries));
  }
  ~TableStandIn() = default;

  std::string getName() const override { return name_; }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return at(index).value; }
  const double& getValueAsDouble(std::uint32_t index) const override {
    // Called for its bounds check alone. The result is a reference, so the double must live in a
    // member and not in a temporary converted from the entry.
    at(index);
    return doubles_[index];
  }
  const std::string& getStringValueAt(std::uint32_t index) const override { return at(index).text; }
  std::int32_t getIndexOfStringValue(const std::string& text) const override {
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].text == text) return static_cast<std::int32_t>(i);
    // A text that is not found gives the entry count, one past the last valid index, and not -1 or
    // an exception.
    return static_cast<std::int32_t>(entries_.size());
  }
  std::int32_t getIndex(const double& value) const override { return nearest(value); }
  std::int32_t getIndex(std::int32_t value) const override { return nearest(value); }
  // Lower and upper searches do not round down or up: in a counting table 2.3 gives index 2 from
  // both, and 2.5 gives 3 from both.
  std::int32_t getLowerIndex(const double& value) const override { return nearest(value); }
  std::int32_t getLowerIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getUpperIndex(const double& value) const override { return nearest(value); }
  std::int32_t getUpperIndex(std::int32_t value) const override { return nearest(value); }
  std::int32_t getMinIndex() const override { return 0; }
  // An empty table gives -1 here, below the minimum index of 0.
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
  // The index is unsigned, so a negative one passed by a caller wraps to a large number and is
  // refused as well.
  const Entry& at(std::uint32_t index) const {
    if (index >= entries_.size()) throw NotFoundExceptionImpl("index out of bounds");
    return entries_[index];
  }
  // The "<=" lets a later entry win a tie: with entries 0 and 10, the value 5 gives index 1, and
  // of two equal entries the last is found. An empty table gives 0, which at() then refuses when a
  // text is asked for.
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
  // Putting a second table under the same name destroys the first, so pointers and references to
  // it dangle. Adding tables under other names leaves earlier ones where they are.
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
  // The lookup runs only for its exception: an unknown name throws, while a known one gives null.
  tables::StringTable* getStringTable(const std::string& name) override { return (getTable(name), nullptr); }

 private:
  std::map<std::string, std::unique_ptr<TableStandIn>> tables_;
};

}  // namespace coretest
