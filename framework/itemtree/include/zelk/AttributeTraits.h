#pragma once

// One table of the eleven value types, so that every per-type operation is
// written once: type code, the getter of Attribute and the asynchronous send.

#include <cstdint>
#include <string>
#include <utility>

#include "zelk/AsyncAttributes.h"
#include "zelk/Attribute.h"

// X(value type, name in operation names, type code, parameter type of sets)
#define ZELK_FOR_EACH_ATTRIBUTE_TYPE(X)                                                          \
  X(std::int32_t, Long, zelk::kTypeLong, std::int32_t)                                           \
  X(double, Double, zelk::kTypeDouble, const double&)                                            \
  X(std::wstring, String, zelk::kTypeString, const std::wstring&)                                \
  X(zelk::ItemReference, ItemReference, zelk::kTypeItemReference, const zelk::ItemReference&)    \
  X(zelk::LongArray, LongArray, zelk::kTypeLongArray, const zelk::LongArray&)                    \
  X(zelk::DoubleArray, DoubleArray, zelk::kTypeDoubleArray, const zelk::DoubleArray&)            \
  X(zelk::StringArray, StringArray, zelk::kTypeStringArray, const zelk::StringArray&)            \
  X(zelk::ItemReferenceArray, ItemReferenceArray, zelk::kTypeItemReferenceArray,                 \
    const zelk::ItemReferenceArray&)                                                             \
  X(zelk::LongList, LongList, zelk::kTypeLongList, const zelk::LongList&)                        \
  X(zelk::DoubleList, DoubleList, zelk::kTypeDoubleList, const zelk::DoubleList&)                \
  X(zelk::StringList, StringList, zelk::kTypeStringList, const zelk::StringList&)

// The result type of the getter getValueAs<Name>.
#define ZELK_GETTER_RESULT(Name) decltype(std::declval<const zelk::Attribute&>().getValueAs##Name())

namespace zelk::detail {

template <class T>
struct AttributeTraits;

#define ZELK_DEFINE_ATTRIBUTE_TRAITS(Type, Name, Code, Param)                                  \
  template <>                                                                                 \
  struct AttributeTraits<Type> {                                                              \
    static constexpr AttributeType code = Code;                                               \
    static ZELK_GETTER_RESULT(Name) get(const Attribute& attribute) { return attribute.getValueAs##Name(); } \
    static void send(AttributeEventSinkAsync* sink, Param value) { SendAsync##Name(sink, value); } \
  };
ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_DEFINE_ATTRIBUTE_TRAITS)
#undef ZELK_DEFINE_ATTRIBUTE_TRAITS

}  // namespace zelk::detail
