/*
 * Gives the core tree its value tables and its error log. A lookup by name goes through
 * CoreContext to the source, which keeps one adapter per table so that the conversions can read a
 * service table as a ValueTable.
 */
#include "CoreContext.h"

#include "tables/Tables.h"
#include "zelk/ExceptionImpl.h"

namespace core {
namespace {

// A value table of the Tables service seen as the conversions read it.
class TableAdapter final : public ValueTable {
 public:
  explicit TableAdapter(const tables::Table& table) : table_(table) {}
  std::int32_t getIndex(std::int32_t value) const override { return table_.getIndex(value); }
  std::int32_t getIndex(const double& value) const override { return table_.getIndex(value); }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return table_.getValueAsLong(index); }
  const double& getValueAsDouble(std::uint32_t index) const override { return table_.getValueAsDouble(index); }
  std::int32_t getMaxIndex() const override { return table_.getMaxIndex(); }

 private:
  // Held by reference, so the service's table has to outlive the adapter.
  const tables::Table& table_;
};

}  // namespace

std::unique_ptr<ValueTable> adaptTable(const tables::Table& table) { return std::make_unique<TableAdapter>(table); }

const ValueTable& TablesServiceSource::table(const std::string& name) {
  // last_ points into the map, whose entries stay in place when others are added, so a name asked
  // for twice in a row costs one string comparison.
  if (last_ != nullptr && last_->first == name) return *last_->second;
  auto found = adapters_.find(name);
  if (found == adapters_.end()) {
    // The service throws "Table '<name>' not found" for an unknown name.
    found = adapters_.emplace(name, adaptTable(*tables_.getTable(name))).first;
  }
  // Reached only when the lookup succeeded: a throw from getTable comes before the emplace, so it
  // adds no entry and leaves last_ alone.
  last_ = &*found;
  return *found->second;
}

const ValueTable& CoreContext::table(const std::string& name) const {
  if (tables == nullptr) throw NotFoundExceptionImpl("Table '" + name + "' not found: the plug-in Tables is not loaded");
  return tables->table(name);
}

void CoreContext::logError(const std::wstring& text) const {
  if (log) log(2, L"Core", text);  // ERROR
}

bool isUsbModel(const std::string& model) {
  return model == "Ke1" || model == "Ke1k" || model == "De2d" || model == "Ke3k";
}

bool CoreContext::usbModel() const { return isUsbModel(modelName); }

}  // namespace core
