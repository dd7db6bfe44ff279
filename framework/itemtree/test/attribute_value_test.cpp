#include <gtest/gtest.h>

#include "AttributeTestSupport.h"
#include "util/AttributeValue.h"
#include "util/StringUtility.h"
#include "platform/text.h"
#include "zelk/AttributeImpl.h"

namespace {

using itemtree_test::RecordingSink;
using util::StringUtility;

TEST(StringUtility, NumbersFromTheFrontOfATextOrAConversionError) {
  EXPECT_EQ(StringUtility::toLong(L"  42abc"), 42);
  EXPECT_EQ(StringUtility::toLong(L"-2147483648"), std::numeric_limits<std::int32_t>::min());
  EXPECT_DOUBLE_EQ(StringUtility::toDouble(L"\t-1.5e2x"), -150.0);
  EXPECT_DOUBLE_EQ(StringUtility::toDouble(L".5"), 0.5);
  for (const wchar_t* bad : {L"", L"   ", L"abc", L"4294967296", L"2147483648", L"-", L"."}) {
    EXPECT_THROW(StringUtility::toLong(bad), StringUtility::ConversionException) << plat::toUtf8(bad);
  }
  EXPECT_THROW(StringUtility::toDouble(L"e5"), StringUtility::ConversionException);
}

TEST(StringUtility, ADoubleBeyondTheLargestFailsTheRead) {
  for (const wchar_t* large : {L"1e400", L"-1e400", L"1.8e308", L"0.001e312", L"1e99999999999999999999",
                               L"18000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               L"00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               L"00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                               L"00000000000000000000000000000000000000000000000000000000000000000e-1"}) {
    EXPECT_THROW(StringUtility::toDouble(large), StringUtility::ConversionException) << plat::toUtf8(large);
  }
  EXPECT_EQ(util::createAttributeValue(2, L"1e400"), nullptr);
  // Too small to tell from zero is zero, as a stream reads it; the largest still reads.
  for (const wchar_t* tiny : {L"1e-400", L"-1e-400", L"1000e-99999999999999999999", L"0.0000001e-320"}) {
    EXPECT_EQ(StringUtility::toDouble(tiny), 0.0) << plat::toUtf8(tiny);
  }
  EXPECT_DOUBLE_EQ(StringUtility::toDouble(L"1.7976931348623157e308"), std::numeric_limits<double>::max());
}

TEST(StringUtility, ListSyntax) {
  struct Case { const wchar_t* text; std::vector<std::int32_t> longs; };
  const Case cases[] = {
      {L"{1|2|3}", {1, 2, 3}}, {L"1|2|3", {1, 2}}, {L"{}", {}}, {L"", {}}, {L"{7}", {7}},
      {L"{{1|2}|3}", {1, 2, 3}},  // a '|' is looked for first: "2}" reads as 2
      {L"{1}{2}", {1, 0, 2}},    // the empty element between the braces reads as 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StringUtility::toLongArray(c.text), c.longs) << plat::toUtf8(c.text);
  }
  EXPECT_EQ(StringUtility::toDoubleArray(L"{0.5|-2}"), (std::vector<double>{0.5, -2.0}));
  EXPECT_EQ(StringUtility::toStringArray(L"{a|b c|}"), (std::vector<std::wstring>{L"a", L"b", L""}));
  EXPECT_EQ(StringUtility::toStringArray(L"{red fox|  blue}"), (std::vector<std::wstring>{L"red", L"blue"}));
}

TEST(AttributeValueFactory, TypeWordsIgnoreCase) {
  struct Case { const char* word; zelk::AttributeType type; };
  const Case cases[] = {
      {"long", zelk::kTypeLong},         {"Double", zelk::kTypeDouble},       {"STRING", zelk::kTypeString},
      {"LongArray", zelk::kTypeLongArray}, {"doublearray", zelk::kTypeDoubleArray},
      {"StringArray", zelk::kTypeStringArray}, {"longlist", zelk::kTypeLongList},
      {"DoubleList", zelk::kTypeDoubleList}, {"stringList", zelk::kTypeStringList},
      {"itemreference", zelk::kTypeNone}, {"", zelk::kTypeNone}, {"long ", zelk::kTypeNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(util::attributeTypeFromName(c.word), c.type) << c.word;
  }
}

TEST(AttributeValueFactory, ValuesFromTypeAndText) {
  AttributeLongImpl<0> long42("L", 42);
  AttributeDoubleImpl<0> half("D", 0.5);
  AttributeStringImpl<0> text("S", L"**");
  AttributeStringImpl<0> empty("E", L"");
  AttributeLongArrayImpl<0> array("A", zelk::LongArray{1, 2, 3});
  AttributeStringArrayImpl<0> words("W", zelk::StringArray{L"a", L"b"});
  AttributeBaseImpl untyped("");
  EXPECT_TRUE(util::createAttributeValue(1, L"  42abc")->equals(long42));
  EXPECT_TRUE(util::createAttributeValue("DOUBLE", L"0.5")->equals(half));
  EXPECT_TRUE(util::createAttributeValue(3, L"**")->equals(text));
  EXPECT_TRUE(util::createAttributeValue(5, L"{1|2|3}")->equals(array));
  EXPECT_FALSE(util::createAttributeValue(5, L"{1|2}")->equals(array));
  EXPECT_TRUE(util::createAttributeValue("stringarray", L"{a|b}")->equals(words));
  auto nonEmpty = util::createAttributeValue(3, L"*");
  EXPECT_TRUE(nonEmpty->equals(text));
  EXPECT_FALSE(nonEmpty->equals(empty));
  EXPECT_THROW(nonEmpty->equals(long42), zelk::BadType);
  auto none = util::createAttributeValue(0, L"anything");
  ASSERT_NE(none, nullptr);
  EXPECT_TRUE(none->equals(untyped));
  EXPECT_FALSE(none->equals(long42));
  for (std::int32_t type : {1, 2}) {
    for (const wchar_t* bad : {L"abc", L""}) {
      EXPECT_EQ(util::createAttributeValue(type, bad), nullptr) << type;
    }
  }
  EXPECT_EQ(util::createAttributeValue(1, L"4294967296"), nullptr);
  for (std::int32_t type : {4, 8, 9, 10, 11, 12, -1}) {
    EXPECT_EQ(util::createAttributeValue(type, L"{1}"), nullptr) << type;
  }
  EXPECT_EQ(util::createAttributeValue("longlist", L"{1}"), nullptr);
}

TEST(AttributeValueFactory, ContextValuesCarryTheirContextIntoTheSet) {
  EXPECT_EQ(util::createAttributeValue(0, L"1", std::int32_t{5}), nullptr);
  EXPECT_EQ(util::createAttributeValue(1, L"x", std::int32_t{5}), nullptr);
  EXPECT_EQ(util::createAttributeValue(1, L"1", "itemreference", L"1"), nullptr);
  EXPECT_THROW(util::createAttributeValue(1, L"1", "long", L"x"), StringUtility::ConversionException);
  EXPECT_NE(util::createAttributeValue(2, L"1.5", 3.0), nullptr);  // other types ignore the context

  AttributeLongImpl<0> attribute("L", 0);
  RecordingSink sink;
  attribute.addEventSink(&sink);
  auto value = util::createAttributeValue(1, L"9", "long", L"5");
  value->applyTo(attribute);
  ASSERT_EQ(sink.heard.size(), 1u);
  EXPECT_EQ(sink.heard[0].contextType, zelk::kTypeLong);
  EXPECT_EQ(sink.heard[0].contextLong, 5);
  attribute.setValue(3);
  value->swapWith(attribute);
  EXPECT_EQ(attribute.getValueAsLong(), 9);
  EXPECT_EQ(sink.heard.back().contextType, zelk::kTypeNone);  // swap sets without context
  EXPECT_TRUE(util::createAttributeValue(1, L"3", "long", L"5")->equals(attribute) == false);
  EXPECT_TRUE(value->equals(AttributeLongImpl<0>("", 3)));  // it now holds the old value

  std::vector<zelk::AttributeType> seen;
  sink.onChange = [&seen](zelk::Attribute&, const zelk::Attribute& c) { seen.push_back(c.getType()); };
  util::createAttributeValue(1, L"1", "string", L"why")->applyTo(attribute);
  util::createAttributeValue(1, L"2", "doublearray", L"{1|2}")->applyTo(attribute);
  util::createAttributeValue(1, L"3", "stringarray", L"{a}")->applyTo(attribute);
  util::createAttributeValue(1, L"4", "double", L"2.5")->applyTo(attribute);
  util::createAttributeValue(1, L"5", "longarray", L"{1}")->applyTo(attribute);
  EXPECT_EQ(seen, (std::vector<zelk::AttributeType>{zelk::kTypeString, zelk::kTypeDoubleArray,
                                                    zelk::kTypeStringArray, zelk::kTypeDouble,
                                                    zelk::kTypeLongArray}));
}

TEST(AttributeValueFactory, CopiesOfAttributesReadAndSwap) {
  AttributeStringListImpl<1> list("L", zelk::StringList{L"a"});
  AttributeItemReferenceImpl<1> reference("R", zelk::ItemReference());
  auto copy = util::createAttributeValue(list);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(dynamic_cast<util::TypedAttributeValueReference<zelk::StringList>*>(copy.get()), nullptr);
  EXPECT_TRUE(copy->equals(list));
  list.setValue(zelk::StringList{L"b"});
  EXPECT_FALSE(copy->equals(list));
  copy->swapWith(list);
  EXPECT_EQ(list.getValueAsStringList(), zelk::StringList{L"a"});
  copy->readFrom(list);
  EXPECT_TRUE(copy->equals(list));
  EXPECT_THROW(copy->applyTo(reference), zelk::BadType);
  EXPECT_THROW(copy->readFrom(reference), zelk::BadType);
  EXPECT_TRUE(copy->equals(list));  // unchanged by the failed read
  auto refCopy = util::createAttributeValue(reference);
  EXPECT_NE(dynamic_cast<util::TypedAttributeValue<zelk::ItemReference>*>(refCopy.get()), nullptr);
  EXPECT_EQ(util::createAttributeValue(AttributeBaseImpl("none")), nullptr);
  EXPECT_EQ(util::valueOf<std::wstring>(AttributeStringImpl<0>("", L"v")), L"v");
}

}  // namespace
