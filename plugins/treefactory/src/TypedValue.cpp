/*
 * Turns type words and value text from descriptions into typed attributes. withValueOfType parses
 * the text for a ValueType and passes the result to a callback, which either adds an attribute or
 * makes one for sharing. Number text that cannot be read gives zero instead of an error.
 * TypeFactory makes its shared name and value attribute on first use and publishes them through
 * atomic pointers, so builders on different threads can use the same ones.
 */
#include <charconv>
#include <cmath>
#include <limits>

#include <memory>
#include <string_view>
#include <type_traits>

#include "treefactory/DescriptionReader.h"
#include "zelk/Attribute.h"
#include "zelk/AttributeImpl.h"
#include "zelk/Collection.h"

namespace treefactory {

namespace {

// Changes only A to Z, so the result does not depend on the locale.
std::wstring lowerAscii(std::wstring word) {
  for (wchar_t& c : word) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  return word;
}

// from_chars does not skip leading white space, so numberPrefix uses this to do it first.
bool isCSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\v' || c == L'\f' || c == L'\r'; }

// The text after leading white space, as far as it is ASCII, narrowed; an
// optional "+" is dropped (from_chars takes only "-").
std::string numberPrefix(const std::wstring& text, bool& ok) {
  std::size_t i = 0;
  while (i < text.size() && isCSpace(text[i])) ++i;
  std::string out;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    if (text[i] == L'-') out += '-';
    ++i;
  }
  // After the sign a digit (or a decimal point) must follow; "+-1" is no number.
  ok = i < text.size() && ((text[i] >= L'0' && text[i] <= L'9') || text[i] == L'.');
  // Trailing text is kept, as from_chars stops at it: "  +12px" becomes "12px" and reads as 12.
  // The cut at the first non-ASCII character matters because narrowing could turn it into a digit;
  // U+0131, for one, has the low byte of "1".
  for (; i < text.size() && text[i] < 0x80; ++i) out += static_cast<char>(text[i]);
  return out;
}

}  // namespace

// Case is ignored, and a word that matches nothing falls through to ItemReference.
ValueType valueTypeOf(const std::wstring& typeWord) {
  const std::wstring word = lowerAscii(typeWord);
  if (word == L"double") return ValueType::Double;
  if (word == L"long") return ValueType::Long;
  if (word == L"string") return ValueType::String;
  if (word == L"doublearray") return ValueType::DoubleArray;
  if (word == L"longarray") return ValueType::LongArray;
  if (word == L"stringarray") return ValueType::StringArray;
  if (word == L"itemreferencearray") return ValueType::ItemReferenceArray;
  return ValueType::ItemReference;
}

bool isKnownTypeWord(const std::wstring& typeWord) {
  // ItemReference is also the fallback, so that result alone proves nothing and the word itself is
  // compared.
  return valueTypeOf(typeWord) != ValueType::ItemReference || lowerAscii(typeWord) == L"itemreference";
}

// Reads as far as the digits go, so "3.7" gives 3. A value outside 32 bits gives 0 and is not
// clamped: "2147483648" reads as 0.
std::int32_t readLong(const std::wstring& text) {
  bool ok = false;
  const std::string digits = numberPrefix(text, ok);
  if (!ok) return 0;
  std::int32_t value = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  return result.ec == std::errc() ? value : 0;
}

// Words such as "inf" and "nan" give 0.0, because numberPrefix wants a digit or a point after the
// sign.
double readDouble(const std::wstring& text) {
  bool ok = false;
  const std::string digits = numberPrefix(text, ok);
  if (!ok) return 0.0;
  double value = 0.0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // As the C library does: a huge number is infinite, a tiny one zero.
    const bool negative = !digits.empty() && digits.front() == '-';
    // The error code does not say which end of the range was passed, so a minus after the exponent
    // letter decides: "1e400" becomes infinity and "-1e-400" negative zero.
    const bool huge = digits.find_first_of("eE") == std::string::npos ||
                      digits.find('-', digits.find_first_of("eE")) == std::string::npos;
    const double magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
  }
  return result.ec == std::errc() ? value : 0.0;
}

// Runs of separators count as one, so empty fields vanish: "{a||b}" gives "a" and "b", and an
// empty text gives no tokens. Spaces are kept as part of a token.
std::vector<std::wstring> splitTokens(const std::wstring& text) {
  std::vector<std::wstring> tokens;
  std::size_t pos = 0;
  while (true) {
    const std::size_t begin = text.find_first_not_of(L"{|}", pos);
    if (begin == std::wstring::npos) break;
    const std::size_t end = text.find_first_of(L"{|}", begin);
    tokens.push_back(text.substr(begin, end == std::wstring::npos ? std::wstring::npos : end - begin));
    if (end == std::wstring::npos) break;
    // end is on a separator, which the next find_first_not_of skips.
    pos = end;
  }
  return tokens;
}

void addAttributeFromText(zelk::Attributes& attributes, const std::string& name, const std::wstring& typeWord,
                          const std::wstring& valueText) {
  addAttributeOfType(attributes, name, valueTypeOf(typeWord), valueText);
}

namespace {

// Calls f with the value the text gives for the type.
template <class F>
void withValueOfType(ValueType type, const std::wstring& valueText, F&& f) {
  // Each case passes f a different type, so callers give a generic lambda. The parsed values are
  // temporaries, so f must not keep a reference to them.
  switch (type) {
    case ValueType::Double:
      f(readDouble(valueText));
      return;
    case ValueType::Long:
      f(readLong(valueText));
      return;
    case ValueType::String:
      f(valueText);
      return;
    case ValueType::DoubleArray: {
      zelk::DoubleArray values;
      for (const auto& token : splitTokens(valueText)) values.push_back(readDouble(token));
      f(values);
      return;
    }
    case ValueType::LongArray: {
      zelk::LongArray values;
      for (const auto& token : splitTokens(valueText)) values.push_back(readLong(token));
      f(values);
      return;
    }
    case ValueType::StringArray:
      f(splitTokens(valueText));
      return;
    case ValueType::ItemReferenceArray:
      // The text is not read for either reference type; the value is a default-constructed one.
      f(zelk::ItemReferenceArray());
      return;
    case ValueType::ItemReference:
      f(zelk::ItemReference());
      return;
  }
}

// valueAttribute compares these codes with the type of a kept attribute, so a new ValueType needs
// its case here too.
zelk::AttributeType typeCodeOf(ValueType type) {
  switch (type) {
    case ValueType::Double:
      return zelk::kTypeDouble;
    case ValueType::Long:
      return zelk::kTypeLong;
    case ValueType::String:
      return zelk::kTypeString;
    case ValueType::DoubleArray:
      return zelk::kTypeDoubleArray;
    case ValueType::LongArray:
      return zelk::kTypeLongArray;
    case ValueType::StringArray:
      return zelk::kTypeStringArray;
    case ValueType::ItemReferenceArray:
      return zelk::kTypeItemReferenceArray;
    case ValueType::ItemReference:
      return zelk::kTypeItemReference;
  }
  return zelk::kTypeNone;
}

}  // namespace

void addAttributeOfType(zelk::Attributes& attributes, const std::string& name, ValueType type,
                        const std::wstring& valueText) {
  withValueOfType(type, valueText, [&](const auto& value) { attributes.add(name, value); });
}

// Taking a held name spares a name-table lookup for each attribute made from the same entry.
void addAttributeOfType(zelk::Attributes& attributes, const zelk::detail::SharedName& name, ValueType type,
                        const std::wstring& valueText) {
  withValueOfType(type, valueText, [&](const auto& value) { attributes.add(name, value); });
}

TypeFactory::SharedText::~SharedText() {
  // The kept text owns both objects. Either pointer may still be null if nobody asked for it, and
  // delete accepts that.
  delete valueAttribute.load(std::memory_order_acquire);
  delete heldName.load(std::memory_order_acquire);
}

// Returns null when the entry has no kept name; applyAttributes then uses the plain item name. The
// pointer stays owned by the kept text.
const zelk::detail::SharedName* TypeFactory::sharedItemName() const {
  const SharedText* const text = shared_[kName];
  if (text == nullptr) return nullptr;
  zelk::detail::SharedName* held = text->heldName.load(std::memory_order_acquire);
  if (held == nullptr) {
    auto made = std::make_unique<zelk::detail::SharedName>(text->itemName);
    // Two builders on two threads may make it at once: the first one stays.
    if (text->heldName.compare_exchange_strong(held, made.get(), std::memory_order_acq_rel)) {
      held = made.release();
    }
  }
  // When the exchange fails it loads the other thread's pointer into held, and made frees the
  // spare copy.
  return held;
}

// A null result means there is nothing to share, and addEntryAttribute then parses the text
// itself.
const zelk::Attribute* TypeFactory::valueAttribute() const {
  const SharedText* const text = shared_[kValue];
  if (text == nullptr) return nullptr;
  const ValueType type = getValueType();
  AttributeBaseImpl* held = text->valueAttribute.load(std::memory_order_acquire);
  if (held == nullptr) {
    std::unique_ptr<AttributeBaseImpl> made;
    withValueOfType(type, text->text, [&made](const auto& value) { made = zelk::detail::valueForSharing(value); });
    if (made == nullptr) return nullptr;
    // Two builders on two threads may make it at once: the first one stays.
    if (text->valueAttribute.compare_exchange_strong(held, made.get(), std::memory_order_acq_rel)) {
      held = made.release();
    }
  }
  // The attribute has the type of whichever entry asked first. If "1|2" was first kept as a
  // String, a LongArray entry with the same kept text gets null here, not a value of the wrong
  // type.
  return held->getType() == typeCodeOf(type) ? held : nullptr;
}

// Empty text gives each type its empty value: 0.0, 0, an empty string or an array without
// elements.
void addAttributeWithDefault(zelk::Attributes& attributes, const std::string& name, const std::wstring& typeWord) {
  addAttributeFromText(attributes, name, typeWord, std::wstring());
}

}  // namespace treefactory
