/*
 * Reads from a property's attributes how its value is converted: the type name becomes a code, the
 * table is fetched by name and the parameter path is taken as it stands. A property without a
 * conversion is a normal result; one whose conversion lacks its table is refused.
 */
#include "guimodel/Conversion.h"

#include <array>
#include <string_view>

#include "GuiTrace.h"

namespace guimodel {

namespace {

// The texts of the conversion types 1 to 8, by code.
constexpr std::array<std::string_view, 9> kConversionNames = {
    "",
    "ValueToIndex",
    "ValueToImageIndex",
    "ValueToStringValue",
    "ValueToMappedValueDouble",
    "VirtualStripReferenceToStripName",
    "ParameterizedValueToStringValue",
    "KeyToStringValue",
    "IndexToStringValue",
};

// Every conversion but none and the strip name reads a table.
bool needsTable(std::int32_t type) { return type != kNoConversion && type != kVirtualStripReferenceToStripName; }

std::string narrowValue(const zelk::Attribute& attribute) { return narrowText(attribute.getValueAsString()); }

}  // namespace

// The code is the position in the name table, so "ValueToImageIndex" gives 2. Unlisted text gives
// kNoConversion.
std::int32_t conversionType(const std::string& text) {
  for (std::size_t code = 1; code < kConversionNames.size(); ++code) {
    if (text == kConversionNames[code]) return static_cast<std::int32_t>(code);
  }
  return kNoConversion;
}

std::optional<Conversion> readConversion(const zelk::Attributes& property, tables::Tables& tables) {
  Conversion conversion;
  const zelk::Attribute* type = property.lookup("ConversionType");
  // Without a type, a table or parameter on the property is ignored.
  if (type == nullptr) return conversion;
  conversion.type = conversionType(narrowValue(*type));
  if (const zelk::Attribute* table = property.lookup("ConversionTable")) {
    const std::string name = narrowValue(*table);
    // Only this type reads a string table, so at most one of the two table pointers is set.
    if (conversion.type == kKeyToStringValue) {
      conversion.stringTable = tables.getStringTable(name);
    } else {
      conversion.table = tables.getTable(name);
    }
  }
  if (const zelk::Attribute* parameter = property.lookup("ConversionParameterAttribute")) {
    conversion.parameterPath = narrowValue(*parameter);
  }
  // Catches both a property that names no table and a name for which the lookup gave null.
  if (needsTable(conversion.type) && conversion.table == nullptr && conversion.stringTable == nullptr) {
    const zelk::Attribute* id = property.lookup("Id");
    const std::wstring which =
        id != nullptr && id->getType() == zelk::kTypeLong ? L" " + std::to_wstring(id->getValueAsLong()) : L"";
    traceGui(L"the property" + which + L" converts by " + wideText(std::string(kConversionNames[conversion.type])) +
             L" but names no table: it is not bound");
    return std::nullopt;
  }
  return conversion;
}

}  // namespace guimodel
