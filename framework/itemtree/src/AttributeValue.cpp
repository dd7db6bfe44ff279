/*
 * Turns a type code and text, a type name and text, or an existing zelk::Attribute into a
 * heap-allocated AttributeValue owned by the caller. The text routes meet in the overload that
 * takes a numeric type and a text, which parses through StringUtility; a type name is first mapped
 * to its code. Overloads with a context go through withContext, which keeps the context just for
 * long values. A null result means that no value was made, so callers have to test for it.
 */
#include "util/AttributeValue.h"

#include "util/StringUtility.h"

#include <type_traits>

namespace util {
namespace {

using Conversion = StringUtility::ConversionException;

// The class of the family that holds a copy of a value of type T.
template <class T>
using ValueClassFor = std::conditional_t<
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> || std::is_same_v<T, std::wstring> ||
        std::is_same_v<T, zelk::ItemReference>,
    TypedAttributeValue<T>, TypedAttributeValueReference<T>>;

// Shared body of the context overloads; C is the context's type and is stored beside the parsed
// long. For other types the context is dropped: type double with text "2.5" and context 7 gives
// the same plain double value as the overload without a context.
template <class C>
std::unique_ptr<AttributeValue> withContext(std::int32_t type, const std::wstring& text, const C& context) {
  if (type != zelk::kTypeLong) {
    // Type none is caught here because createAttributeValue would answer it with an
    // empty-attribute object; with a context the result is null instead.
    return type == zelk::kTypeNone ? nullptr : createAttributeValue(type, text);
  }
  try {
    return std::make_unique<TypedAttributeValueWithContext<std::int32_t, C>>(StringUtility::toLong(text), context);
  } catch (const Conversion&) {
    return nullptr;
  }
}

}  // namespace

// Matching ignores case, as the name is lowered once and the table holds lower-case words:
// "LongArray" becomes "longarray" and yields kTypeLongArray. A new entry must be written in lower
// case or it can never match.
zelk::AttributeType attributeTypeFromName(const std::string& name) {
  static const struct { const char* word; zelk::AttributeType type; } kWords[] = {
      {"long", zelk::kTypeLong},           {"double", zelk::kTypeDouble},
      {"string", zelk::kTypeString},       {"longarray", zelk::kTypeLongArray},
      {"doublearray", zelk::kTypeDoubleArray}, {"stringarray", zelk::kTypeStringArray},
      {"longlist", zelk::kTypeLongList},   {"doublelist", zelk::kTypeDoubleList},
      {"stringlist", zelk::kTypeStringList},
  };
  const std::string lower = StringUtility::toLower(name);
  for (const auto& entry : kWords) {
    if (lower == entry.word) {
      return entry.type;
    }
  }
  // An unknown name is not reported as an error. Passed on to createAttributeValue, it becomes an
  // AttributeValueEmptyAttribute rather than null.
  return zelk::kTypeNone;
}

std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text) {
  // Only a failed text conversion is turned into null; other exceptions, such as a failed
  // allocation, still reach the caller.
  try {
    switch (type) {
      case zelk::kTypeNone:
        return std::make_unique<AttributeValueEmptyAttribute>();
      case zelk::kTypeLong:
        return std::make_unique<TypedAttributeValue<std::int32_t>>(StringUtility::toLong(text));
      case zelk::kTypeDouble:
        return std::make_unique<TypedAttributeValue<double>>(StringUtility::toDouble(text));
      case zelk::kTypeString:
        // A lone "*" selects NonEmptyStringValue instead of a string value, so this route cannot
        // produce a value holding the literal text "*". Longer texts such as "a*" are kept as they
        // are.
        if (text == L"*") {
          return std::make_unique<NonEmptyStringValue>();
        }
        return std::make_unique<TypedAttributeValue<std::wstring>>(text);
      case zelk::kTypeLongArray:
        return std::make_unique<TypedAttributeValueReference<zelk::LongArray>>(StringUtility::toLongArray(text));
      case zelk::kTypeDoubleArray:
        return std::make_unique<TypedAttributeValueReference<zelk::DoubleArray>>(
            StringUtility::toDoubleArray(text));
      case zelk::kTypeStringArray:
        return std::make_unique<TypedAttributeValueReference<zelk::StringArray>>(
            StringUtility::toStringArray(text));
      // The list types land here too: attributeTypeFromName knows "longlist", but no text form is
      // parsed for it, so the result is null.
      default:
        return nullptr;
    }
  } catch (const Conversion&) {
    return nullptr;
  }
}

std::unique_ptr<AttributeValue> createAttributeValue(const std::string& typeName, const std::wstring& text) {
  return createAttributeValue(attributeTypeFromName(typeName), text);
}

std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::int32_t& context) {
  return withContext(type, text, context);
}
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const double& context) {
  return withContext(type, text, context);
}
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::wstring& context) {
  return withContext(type, text, context);
}
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<std::int32_t>& context) {
  return withContext(type, text, context);
}
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<double>& context) {
  return withContext(type, text, context);
}
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<std::wstring>& context) {
  return withContext(type, text, context);
}

std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::string& contextType,
                                                     const std::wstring& contextText) {
  // The named context type decides which C withContext is instantiated with. List names and
  // unknown names give null, even when type and text alone would make a value.
  switch (attributeTypeFromName(contextType)) {
    case zelk::kTypeLong:
      return withContext(type, text, StringUtility::toLong(contextText));
    case zelk::kTypeDouble:
      return withContext(type, text, StringUtility::toDouble(contextText));
    case zelk::kTypeString:
      return withContext(type, text, contextText);
    case zelk::kTypeLongArray:
      return withContext(type, text, StringUtility::toLongArray(contextText));
    case zelk::kTypeDoubleArray:
      return withContext(type, text, StringUtility::toDoubleArray(contextText));
    case zelk::kTypeStringArray:
      return withContext(type, text, StringUtility::toStringArray(contextText));
    default:
      return nullptr;
  }
}

std::unique_ptr<AttributeValue> createAttributeValue(const zelk::Attribute& attribute) {
  switch (attribute.getType()) {
// Expands to one case per entry of the type list, so a type added there is handled here without an
// edit. ValueClassFor picks the class: long, double, string and item reference use
// TypedAttributeValue, the rest TypedAttributeValueReference.
#define ZELK_COPY_VALUE(Type, Name, Code, Param) \
  case Code:                                     \
    return std::make_unique<ValueClassFor<Type>>(attribute);
    ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_COPY_VALUE)
#undef ZELK_COPY_VALUE
    default:
      return nullptr;
  }
}

}  // namespace util
