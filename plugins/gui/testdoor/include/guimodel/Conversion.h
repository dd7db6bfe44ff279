#pragma once

// The value conversion of a bound property: its type, named by the
// property's "ConversionType", and the table of "ConversionTable".

#include <cstdint>
#include <optional>
#include <string>

#include "tables/Tables.h"
#include "zelk/Collection.h"

namespace guimodel {

enum ConversionType : std::int32_t {
  kNoConversion = 0,
  kValueToIndex = 1,
  kValueToImageIndex = 2,
  kValueToStringValue = 3,
  kValueToMappedValueDouble = 4,
  kVirtualStripReferenceToStripName = 5,
  kParameterizedValueToStringValue = 6,
  kKeyToStringValue = 7,
  kIndexToStringValue = 8,
};

struct Conversion {
  std::int32_t type = kNoConversion;
  tables::Table* table = nullptr;
  tables::StringTable* stringTable = nullptr;  // KeyToStringValue only
  std::string parameterPath;                   // "ConversionParameterAttribute"; empty: none
};

// The conversion type a "ConversionType" text names; 0 for any other text.
std::int32_t conversionType(const std::string& text);

// The conversion a property's attributes name. Empty when the binding is
// refused (a conversion that needs a table names none; traced). A table name
// the Tables service does not know throws its not-found exception.
std::optional<Conversion> readConversion(const zelk::Attributes& property, tables::Tables& tables);

}  // namespace guimodel
