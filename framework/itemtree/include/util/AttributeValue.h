#pragma once

// Attribute values that live apart from any attribute: a stored value later
// applied to an attribute (snapshots, automation, macros), a condition an
// attribute's value is compared with, or a value written as text with its
// type word. A wrong-typed attribute throws zelk::BadType from its getter or
// setter, which passes through and leaves the value object unchanged.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/AttributeTraits.h"

namespace util {

class AttributeValue {
 public:
  virtual bool equals(const zelk::Attribute& attribute) const = 0;
  virtual void applyTo(zelk::Attribute& attribute) const = 0;
  virtual void readFrom(const zelk::Attribute&) {}
  virtual void swapWith(zelk::Attribute&) {}
  virtual ~AttributeValue() = default;
};

// The attribute's current value through its typed getter, as a copy.
template <class T>
T valueOf(const zelk::Attribute& attribute) {
  return zelk::detail::AttributeTraits<T>::get(attribute);
}

namespace detail {

// One value of type T, compared, applied, read and swapped through the
// attribute's getter and its set without context.
template <class T>
class StoredValue : public AttributeValue {
 public:
  explicit StoredValue(const T& value) : value_(value) {}
  explicit StoredValue(const zelk::Attribute& attribute) : value_(valueOf<T>(attribute)) {}

  bool equals(const zelk::Attribute& attribute) const override {
    return zelk::detail::AttributeTraits<T>::get(attribute) == value_;
  }
  void applyTo(zelk::Attribute& attribute) const override { attribute.setValue(value_); }
  void readFrom(const zelk::Attribute& attribute) override { value_ = valueOf<T>(attribute); }
  void swapWith(zelk::Attribute& attribute) override {
    T old = valueOf<T>(attribute);
    attribute.setValue(value_);
    value_ = std::move(old);
  }
  const T& value() const { return value_; }

 private:
  T value_;
};

}  // namespace detail

// T is long (std::int32_t), double, std::wstring or zelk::ItemReference.
template <class T>
class TypedAttributeValue : public detail::StoredValue<T> {
 public:
  using detail::StoredValue<T>::StoredValue;
};

// C is one of the seven container types, held by value.
template <class C>
class TypedAttributeValueReference : public detail::StoredValue<C> {
 public:
  using detail::StoredValue<C>::StoredValue;
};

namespace detail {
template <class C>
zelk::Attribute::Value contextValueOf(const C& context) {
  return zelk::Attribute::Value(context);
}
}  // namespace detail

// A long applied with a change context C (long, double, wide string, or a
// vector of long, double or wide string).
template <class T, class C>
class TypedAttributeValueWithContext;

template <class C>
class TypedAttributeValueWithContext<std::int32_t, C> : public AttributeValue {
 public:
  TypedAttributeValueWithContext(std::int32_t value, const C& context) : value_(value), context_(context) {}

  bool equals(const zelk::Attribute& attribute) const override { return attribute.getValueAsLong() == value_; }
  void applyTo(zelk::Attribute& attribute) const override {
    attribute.setValue(value_, detail::contextValueOf(context_));
  }
  void readFrom(const zelk::Attribute& attribute) override { value_ = attribute.getValueAsLong(); }
  void swapWith(zelk::Attribute& attribute) override {
    const std::int32_t old = attribute.getValueAsLong();
    attribute.setValue(value_);
    value_ = old;
  }
  std::int32_t value() const { return value_; }
  const C& context() const { return context_; }

 private:
  std::int32_t value_;
  C context_;
};

// Matches an attribute without a type; applies nothing.
class AttributeValueEmptyAttribute : public AttributeValue {
 public:
  bool equals(const zelk::Attribute& attribute) const override { return attribute.getType() == zelk::kTypeNone; }
  void applyTo(zelk::Attribute&) const override {}
};

// The condition "*": any string attribute with a non-empty string.
class NonEmptyStringValue : public AttributeValue {
 public:
  bool equals(const zelk::Attribute& attribute) const override { return !attribute.getValueAsString().empty(); }
  void applyTo(zelk::Attribute&) const override {}
};

// Type words, compared after lower-casing: "long" 1, "double" 2, "string" 3,
// "longarray" 5, "doublearray" 6, "stringarray" 7, "longlist" 9,
// "doublelist" 10, "stringlist" 11; anything else 0.
zelk::AttributeType attributeTypeFromName(const std::string& name);

// Factories. The caller owns the result; null where the type has no text form
// (item references, lists, unknown codes) or the number text cannot be read.
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text);
std::unique_ptr<AttributeValue> createAttributeValue(const std::string& typeName, const std::wstring& text);
// As above, but a long (type 1) carries the context; type 0 gives null.
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::int32_t& context);
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const double& context);
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::wstring& context);
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<std::int32_t>& context);
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<double>& context);
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::vector<std::wstring>& context);
// The context given as a type word and a text; an unknown word gives null, a
// context number that cannot be read throws StringUtility::ConversionException.
std::unique_ptr<AttributeValue> createAttributeValue(std::int32_t type, const std::wstring& text,
                                                     const std::string& contextType,
                                                     const std::wstring& contextText);
// A copy of the attribute's current value; null for an untyped attribute.
std::unique_ptr<AttributeValue> createAttributeValue(const zelk::Attribute& attribute);

}  // namespace util
