/*
 * Pins down how description text becomes typed values, from single numbers up to finished
 * attributes. The first tests check the number readers, the token splitter and the type-word
 * lookup alone. The later ones put the same kinds of input through the attribute builders and read
 * the results back by name. No description file is read, and each builder test fills its own
 * collection, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "treefactory/DescriptionReader.h"
#include "zelk/CollectionImpl.h"

using namespace treefactory;

TEST(TypedValue, NumbersByTheClassicRules) {
  struct Case {
    const wchar_t* text;
    std::int32_t whole;
    double decimal;
  } cases[] = {
      {L" 42abc", 42, 42.0},       {L"abc", 0, 0.0},           {L"", 0, 0.0},
      {L"\t-7", -7, -7.0},         {L"+5", 5, 5.0},            {L"+-5", 0, 0.0},
      {L"4294967296", 0, 4294967296.0}, {L"2147483647", 2147483647, 2147483647.0},
      {L"-2147483648", -2147483648, -2147483648.0}, {L"1.5e2x", 1, 150.0},
      {L".5", 0, 0.5},             {L"- 1", 0, 0.0},           {L"3\u00e94", 3, 3.0},
  };
  for (const Case& c : cases) {
    // The narrowing copy of the wide text serves the failure message only.
    EXPECT_EQ(readLong(c.text), c.whole) << "'" << std::string(c.text, c.text + std::wcslen(c.text)) << "'";
    EXPECT_DOUBLE_EQ(readDouble(c.text), c.decimal);
  }
  // Overflow differs by reader: a decimal too large becomes infinity, a whole number becomes 0.
  EXPECT_TRUE(std::isinf(readDouble(L"1e999")));
}

TEST(TypedValue, TokensOfArrayValues) {
  using Tokens = std::vector<std::wstring>;
  EXPECT_EQ(splitTokens(L"{1|2|3}"), (Tokens{L"1", L"2", L"3"}));
  EXPECT_EQ(splitTokens(L"1|2|3"), (Tokens{L"1", L"2", L"3"}));
  // Braces need not pair up or enclose the list; they separate tokens just as bars do.
  EXPECT_EQ(splitTokens(L"{1}{2}|3"), (Tokens{L"1", L"2", L"3"}));
  EXPECT_EQ(splitTokens(L"{1||x|3}"), (Tokens{L"1", L"x", L"3"}));
  // Spaces belong to the token, and empty stretches between separators yield none.
  EXPECT_EQ(splitTokens(L"{| a |}"), (Tokens{L" a "}));
  EXPECT_TRUE(splitTokens(L"{||}").empty());
  EXPECT_TRUE(splitTokens(L"").empty());
}

TEST(TypedValue, TypeWords) {
  EXPECT_EQ(valueTypeOf(L"LONG"), ValueType::Long);
  EXPECT_EQ(valueTypeOf(L"StringArray"), ValueType::StringArray);
  // An unknown word falls back to the item reference type without an error, so only
  // isKnownTypeWord can tell it from a real one.
  EXPECT_EQ(valueTypeOf(L"float"), ValueType::ItemReference);
  EXPECT_EQ(valueTypeOf(L""), ValueType::ItemReference);
  EXPECT_TRUE(isKnownTypeWord(L"ItemReference"));
  EXPECT_TRUE(isKnownTypeWord(L"itemreferencearray"));
  EXPECT_FALSE(isKnownTypeWord(L"float"));
  // The whole word must match; starting with "long" is not enough.
  EXPECT_FALSE(isKnownTypeWord(L"longlist"));
  EXPECT_FALSE(isKnownTypeWord(L""));
}

TEST(TypedValue, AddAttributeFromTextGivesTheTypedValue) {
  AttributesImpl<1> attributes;
  addAttributeFromText(attributes, "l", L"LONG", L" 42abc");
  addAttributeFromText(attributes, "l0", L"long", L"abc");
  addAttributeFromText(attributes, "d", L"Double", L"-2.5");
  addAttributeFromText(attributes, "s", L"string", L" as is ");
  // The empty stretch adds no element, while "x" is a token that reads as 0, hence {1, 0, 3}.
  addAttributeFromText(attributes, "la", L"longarray", L"{1||x|3}");
  addAttributeFromText(attributes, "da", L"DoubleArray", L"{0.5|y}");
  addAttributeFromText(attributes, "sa", L"stringarray", L"{ a |b}");
  addAttributeFromText(attributes, "r", L"itemreference", L"anything");
  // Reference values ignore their text: two tokens still give an empty array.
  addAttributeFromText(attributes, "ra", L"itemreferencearray", L"{1|2}");
  addAttributeFromText(attributes, "f", L"float", L"1.5");
  EXPECT_EQ(attributes.find("l").getValueAsLong(), 42);
  EXPECT_EQ(attributes.find("l0").getValueAsLong(), 0);
  EXPECT_DOUBLE_EQ(attributes.find("d").getValueAsDouble(), -2.5);
  EXPECT_EQ(attributes.find("s").getValueAsString(), L" as is ");
  EXPECT_EQ(attributes.find("la").getValueAsLongArray(), (zelk::LongArray{1, 0, 3}));
  EXPECT_EQ(attributes.find("da").getValueAsDoubleArray(), (zelk::DoubleArray{0.5, 0.0}));
  EXPECT_EQ(attributes.find("sa").getValueAsStringArray(), (zelk::StringArray{L" a ", L"b"}));
  EXPECT_TRUE(attributes.find("r").getValueAsItemReference().isNull());
  EXPECT_TRUE(attributes.find("ra").getValueAsItemReferenceArray().empty());
  EXPECT_EQ(attributes.find("f").getType(), zelk::kTypeItemReference);
  EXPECT_TRUE(attributes.find("f").getValueAsItemReference().isNull());
}

TEST(TypedValue, AddAttributeWithDefault) {
  AttributesImpl<1> attributes;
  addAttributeWithDefault(attributes, "l", L"Long");
  addAttributeWithDefault(attributes, "d", L"double");
  addAttributeWithDefault(attributes, "s", L"String");
  addAttributeWithDefault(attributes, "la", L"longarray");
  // An empty type word still adds an attribute, typed as an item reference.
  addAttributeWithDefault(attributes, "x", L"");
  EXPECT_EQ(attributes.find("l").getType(), zelk::kTypeLong);
  EXPECT_EQ(attributes.find("l").getValueAsLong(), 0);
  EXPECT_EQ(attributes.find("d").getType(), zelk::kTypeDouble);
  EXPECT_EQ(attributes.find("s").getValueAsString(), L"");
  EXPECT_TRUE(attributes.find("la").getValueAsLongArray().empty());
  EXPECT_EQ(attributes.find("x").getType(), zelk::kTypeItemReference);
}
