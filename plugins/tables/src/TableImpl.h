#pragma once

// A value table built once from one Table element of a tables file (explicit
// entries, a generated range, or both) and read-only afterwards.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tables/Tables.h"

namespace xml {
class Node;
}
class Operation;

class TableImpl final : public tables::Table {
 public:
  // Reads the element through the XML service. Throws zelk::NotFoundException
  // "Unknown operation in tables", the XML service's errors for a missing or
  // unreadable value, and zelk::Exception naming the table for a 21-character
  // LED bitmap that is not binary (with its entry) and for a generated range
  // whose step is not a positive finite number, whose ends are not finite, or
  // that gives no entries or more than a million.
  explicit TableImpl(const xml::Node& element);
  ~TableImpl() = default;
  TableImpl(const TableImpl&) = delete;
  TableImpl& operator=(const TableImpl&) = delete;

  std::string getName() const override { return name_; }
  std::int32_t getValueAsLong(std::uint32_t index) const override;
  const double& getValueAsDouble(std::uint32_t index) const override;
  const std::string& getStringValueAt(std::uint32_t index) const override;
  std::int32_t getIndexOfStringValue(const std::string& text) const override;
  std::int32_t getIndex(const double& value) const override;
  std::int32_t getIndex(std::int32_t value) const override;
  std::int32_t getLowerIndex(const double& value) const override;
  std::int32_t getLowerIndex(std::int32_t value) const override;
  std::int32_t getUpperIndex(const double& value) const override;
  std::int32_t getUpperIndex(std::int32_t value) const override;
  std::int32_t getMinIndex() const override { return minIndex_; }
  std::int32_t getMaxIndex() const override { return maxIndex_; }
  std::int32_t getImageIndex(std::uint32_t index) const override;
  std::int32_t getLedRingBitmap(std::uint32_t index) const override;
  std::string getStringValue(const double& value) const override;
  std::string getStringValue(std::int32_t value) const override;
  double getMappedValueDouble(const double& value) const override;
  double getMappedValueDouble(std::int32_t value) const override;
  std::string getOperationValueString(const double& value, const double& parameter) const override;
  bool isIncrementIndex() const override { return increment_ == Increment::index; }
  bool isIncrementUpdate() const override { return increment_ == Increment::update; }

  bool isDescending() const { return descending_; }
  std::size_t size() const { return doubles_.size(); }

 private:
  enum class Increment { index = 0, value = 1, update = 2 };

  void readHeader(const xml::Node& element);
  void readEntries(const xml::Node& element);
  void generate(const xml::Node& element);
  void readIndexLimits(const xml::Node& element);
  void appendLong(std::int32_t value);
  void appendDouble(double value);

  template <class T>
  std::size_t firstNotBefore(const std::vector<T>& cells, T value) const;
  template <class T>
  std::size_t firstAfter(const std::vector<T>& cells, T value) const;
  template <class T, class Wide>
  std::int32_t nearest(const std::vector<T>& cells, T value) const;
  template <class T>
  std::int32_t lower(const std::vector<T>& cells, T value) const;
  template <class T>
  std::int32_t upper(const std::vector<T>& cells, T value) const;
  template <class T>
  std::size_t fallsOn(const std::vector<T>& cells, T value) const;
  template <class T>
  std::string displayText(const std::vector<T>& cells, T value) const;
  template <class T>
  double mapped(const std::vector<T>& cells, T value) const;

  // Every entry is kept both ways, so each overload compares cells of its own
  // kind: the double overloads as doubles, the long overloads as 32-bit longs.
  std::vector<double> doubles_;
  std::vector<std::int32_t> longs_;
  std::map<std::int32_t, std::string> stringValues_;
  std::vector<std::int32_t> imageIndexes_;
  std::vector<std::int32_t> ledRingBitmaps_;
  std::vector<double> mappedValues_;
  std::string name_;
  std::int32_t minIndex_ = 0;
  std::int32_t maxIndex_ = -1;
  Increment increment_ = Increment::index;
  bool descending_ = false;
  const Operation* operation_ = nullptr;
};
