#pragma once

// The value-table service of the plug-in "Tables": value tables and string
// tables read from every *.xml file of system\tables, found by narrow name
// (byte-wise, case-sensitive). Reach it with tables::findTables(host). Tables never change
// after start; a caller may keep the pointers it looks up until the plug-in
// stops (it stops after every plug-in that depends on it). Lookups take no
// lock, so any thread may read a table.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace tables {

// An ordered list of entries: values (long or double, the caller knows which),
// and per entry an optional display string, image index, LED-ring bitmap and
// mapped double. Lookups by value are binary searches in table order, which
// is falling when the first entry's value is above the second's.
class ZELK_EXPORT Table {
 public:
  virtual std::string getName() const = 0;
  // The entry's value; zelk::NotFoundException "index out of bounds" at or
  // beyond the entry count. Reading a double table as long truncates toward 0.
  virtual std::int32_t getValueAsLong(std::uint32_t index) const = 0;
  virtual const double& getValueAsDouble(std::uint32_t index) const = 0;
  // zelk::NotFoundException "index out of bounds" when the entry has no
  // display string (or the index is not below the number of display strings).
  virtual const std::string& getStringValueAt(std::uint32_t index) const = 0;
  // The number of display strings before the first one equal to the text;
  // the number of display strings when none is.
  virtual std::int32_t getIndexOfStringValue(const std::string& text) const = 0;
  // The nearest entry (a tie goes to the later one); 0 below the first entry
  // or for an empty table, the last index above the last entry.
  virtual std::int32_t getIndex(const double& value) const = 0;
  virtual std::int32_t getIndex(std::int32_t value) const = 0;
  // The last entry that does not follow the value; 0 when every entry does.
  virtual std::int32_t getLowerIndex(const double& value) const = 0;
  virtual std::int32_t getLowerIndex(std::int32_t value) const = 0;
  // The first entry that does not precede the value; the last index when
  // every entry does, 0 for an empty table.
  virtual std::int32_t getUpperIndex(const double& value) const = 0;
  virtual std::int32_t getUpperIndex(std::int32_t value) const = 0;
  virtual std::int32_t getMinIndex() const = 0;
  // The configured maxIndex, else the entry count minus 1.
  virtual std::int32_t getMaxIndex() const = 0;
  // Position in the list of entries that carry the element (equal to the entry
  // index when every entry has one); "index out of bounds" beyond it.
  virtual std::int32_t getImageIndex(std::uint32_t index) const = 0;
  virtual std::int32_t getLedRingBitmap(std::uint32_t index) const = 0;
  // The display string of the entry the value falls on (the first entry not
  // before it, else the last), or the value's own text when it has none.
  virtual std::string getStringValue(const double& value) const = 0;
  virtual std::string getStringValue(std::int32_t value) const = 0;
  // The mapped double of the entry the value falls on; 0.0 when the table has
  // no mapped values, std::out_of_range beyond them.
  virtual double getMappedValueDouble(const double& value) const = 0;
  virtual double getMappedValueDouble(std::int32_t value) const = 0;
  // The table's computed operation on the entry the value falls on, as text;
  // a table without an operation gives getStringValue(value).
  virtual std::string getOperationValueString(const double& value, const double& parameter) const = 0;
  virtual bool isIncrementIndex() const = 0;
  virtual bool isIncrementUpdate() const = 0;

 protected:
  // Only the service creates and destroys tables.
  ~Table() = default;
};

// Key texts mapped to value texts; the first entry of a key wins.
class ZELK_EXPORT StringTable {
 public:
  virtual const std::string& getName() const = 0;
  // zelk::NotFoundException "Key '<key>' not found" for an unknown key.
  virtual const std::string& getValue(const std::string& key) const = 0;

 protected:
  ~StringTable() = default;
};

class ZELK_EXPORT Tables {
 public:
  // Never null; zelk::NotFoundException "Table '<name>' not found" (the same
  // text for both kinds, so a string table is not found as a value table).
  virtual Table* getTable(const std::string& name) = 0;
  virtual StringTable* getStringTable(const std::string& name) = 0;

 protected:
  ~Tables() = default;
};

class ZELK_EXPORT ZelkTables : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Tables";

  virtual Tables& tables() = 0;

 protected:
  ~ZelkTables() override = default;
};

// The tables of the loaded plug-in "Tables"; null when it is not loaded.
inline Tables* findTables(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkTables>(host);
  return plugin != nullptr ? &plugin->tables() : nullptr;
}

}  // namespace tables
