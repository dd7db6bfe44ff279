// Fuzzes the reader of the tables folder (system/tables/*.xml) with a tables
// file of any content, as the plug-in's start reads it (a fault fails the
// start, never the host), and then asks every table read for its values,
// indexes and display texts at values of any size. Besides the sanitizers, it
// checks that every lookup gives an index of the table.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "TableImpl.h"
#include "TablesImpl.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelk_fuzz.h"

namespace {

using zelkfuzz::check;

std::filesystem::path mainFolder;

// The names the seed files use, and a few more a mutation may make.
const char* const names[] = {"Gain", "G", "Pan", "PanLR", "panDb", "Op", "DelayCoefficient", "Plain", "T"};

void ask(const TableImpl& table, double value, std::int32_t longValue, double parameter) {
  const std::int32_t count = static_cast<std::int32_t>(table.size());
  // An empty table answers 0.
  const auto inTable = [count](std::int32_t index) { return count == 0 ? index == 0 : index >= 0 && index < count; };
  check(inTable(table.getIndex(value)) && inTable(table.getLowerIndex(value)) && inTable(table.getUpperIndex(value)));
  check(inTable(table.getIndex(longValue)) && inTable(table.getLowerIndex(longValue)) &&
        inTable(table.getUpperIndex(longValue)));
  // What an entry may lack is reported, not crashed on.
  try { (void)table.getStringValue(value); } catch (const zelk::Exception&) {}
  try { (void)table.getStringValue(longValue); } catch (const zelk::Exception&) {}
  try { (void)table.getOperationValueString(value, parameter); } catch (const zelk::Exception&) {}
  try { (void)table.getMappedValueDouble(value); } catch (const std::exception&) {}
  try { (void)table.getMappedValueDouble(longValue); } catch (const std::exception&) {}
  try { (void)table.getIndexOfStringValue(std::to_string(longValue)); } catch (const zelk::Exception&) {}
  for (std::int32_t index : {0, count / 2, count - 1, count, longValue}) {
    const auto at = static_cast<std::uint32_t>(index);
    try { (void)table.getValueAsLong(at); } catch (const zelk::Exception&) {}
    try { (void)table.getValueAsDouble(at); } catch (const zelk::Exception&) {}
    try { (void)table.getStringValueAt(at); } catch (const zelk::Exception&) {}
    try { (void)table.getImageIndex(at); } catch (const zelk::Exception&) {}
    try { (void)table.getLedRingBitmap(at); } catch (const zelk::Exception&) {}
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  mainFolder = zelkfuzz::scratchFolder("zelk-tables-fuzz");
  std::filesystem::create_directories(mainFolder / "system" / "tables");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The numbers come from the end of the input (22 bytes), the file is the rest.
  FuzzedDataProvider input(data, size);
  const double value = input.ConsumeFloatingPoint<double>();
  const auto longValue = input.ConsumeIntegral<std::int32_t>();
  const double parameter = input.ConsumeFloatingPoint<double>();
  const std::string content = input.ConsumeRemainingBytesAsString();
  zelkfuzz::writeFile(mainFolder / "system" / "tables" / "tables.xml",
                      reinterpret_cast<const std::uint8_t*>(content.data()), content.size());

  const std::unique_ptr<xml::XmlService> factory = xml::createXmlService(L"Ke1");
  TablesImpl tables;
  // The faults the plug-in's start fails with.
  try {
    tables.load(*factory, plat::fromUtf8(mainFolder.string()), [](std::int32_t, const std::wstring&, const std::wstring&) {});
  } catch (const zelk::Exception&) {
  } catch (const std::exception&) {
  }
  for (const char* name : names) {
    const tables::Table* table = nullptr;
    try {
      table = tables.getTable(name);
    } catch (const zelk::Exception&) {
      continue;
    }
    ask(dynamic_cast<const TableImpl&>(*table), value, longValue, parameter);
    try {
      (void)tables.getStringTable(name)->getValue(std::to_string(longValue));
    } catch (const zelk::Exception&) {
    }
  }
  return 0;
}
