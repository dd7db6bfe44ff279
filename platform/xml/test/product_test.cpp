// The product filter: the rewrite of a search path, the product names a
// reader takes from outside, and the filtered selection on a small document.

#include "platform/xml_product.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

// The predicate the cases expect for the product Di6: an element without ProductName passes, and
// so does one whose value contains the text anywhere, as in "Ta2,Di6".
const std::wstring F = L"[not(@ProductName) or contains(@ProductName, \"Di6\")]";

TEST(XmlProductFilter, EveryStepButALeadingSlashGetsThePredicate) {
    // A predicate already in a step stays in front of the added one. In //Item the first slash is
    // the leading one, so the empty step between the two slashes gets the predicate as well.
    const struct {
        std::wstring path;
        std::wstring expected;
    } cases[] = {
        {L"Items", L"Items" + F},
        {L"Items/Item", L"Items" + F + L"/Item" + F},
        {L"/Items/Item", L"/Items" + F + L"/Item" + F},
        {L"Item[@Name='A']/Sub", L"Item[@Name='A']" + F + L"/Sub" + F},
        {L"Item/@Name", L"Item" + F + L"/@Name" + F},
        {L"//Item", L"/" + F + L"/Item" + F},
        {L"a[b/c]|d", L"a[b" + F + L"/c]|d" + F},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::productFilterPath(c.path, L"Di6"), c.expected) << plat::toUtf8(c.path);
    }
    // With a condition the predicate goes on the last step alone, and A stays bare. The filter
    // needs its own parentheses because "and" binds tighter than "or": without them an element
    // lacking ProductName would pass whatever its Name is.
    EXPECT_EQ(plat::productFilterPathWithCondition(L"A/B", L"@Name='Gain'", L"Di6"),
              L"A/B[(not(@ProductName) or contains(@ProductName, \"Di6\")) and (@Name='Gain')]");
}

// A product name is an XPath literal: quotes in it never end it early.
TEST(XmlProductFilter, QuotesInTheProductNameStayInsideTheLiteral) {
    // XPath 1.0 has no escape inside a literal, so the quotes depend on the name: double ones
    // normally, single ones around a double quote, and concat when both kinds occur. D"i'6" is cut
    // at its double quotes and ends with an empty piece, because the name ends in one.
    const struct {
        std::wstring product;
        std::wstring literal;
    } cases[] = {
        {L"Di6", L"\"Di6\""},
        {L"Di'6", L"\"Di'6\""},
        {L"Di\"6", L"'Di\"6'"},
        {L"D\"i'6\"", L"concat(\"D\", '\"', \"i'6\", '\"', \"\")"},
        {L"\"'", L"concat('\"', \"'\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::productFilterPath(L"A", c.product),
                  L"A[not(@ProductName) or contains(@ProductName, " + c.literal + L")]")
            << plat::toUtf8(c.product);
    }
}

TEST(XmlProductFilter, OnlyLettersAndDigitsMakeAPlainProductName) {
    for (const wchar_t* name : {L"Ke1", L"Ke7k", L"Di6", L"A", L"0"})
        EXPECT_TRUE(plat::isPlainProductName(name)) << name;
    // The accented letter in the last name shows that letters beyond ASCII are refused too.
    for (const wchar_t* name : {L"", L"Ke 1", L"Ke1\"", L"Ke1')or('", L"Ke-1", L"K\u00e91"})
        EXPECT_FALSE(plat::isPlainProductName(name)) << plat::toUtf8(name);
}

// A plain path is walked, any other evaluated: both see the same elements.
TEST(XmlProductFilter, WalkedAndEvaluatedPathsSelectTheSameElements) {
    plat::XmlDocument document;
    ASSERT_FALSE(
        document.loadText(L"<Colours><Colour n='1'/><Colour n='2' ProductName='Ke1k,De2d'/><Colour n='3' "
                          L"ProductName='Ke5k'/></Colours>"));
    // The match is by substring: Ke1 is found in "Ke1k,De2d", so element 2 passes, while "Ke5k"
    // keeps 3 out.
    const plat::XmlProductFilter filter(L"Ke1");
    const auto numbers = [](const std::vector<plat::XmlNode>& nodes) {
        std::wstring result;
        for (const plat::XmlNode& node : nodes)
            result += node.attribute(L"n")->text();
        return result;
    };
    EXPECT_EQ(numbers(filter.select(document.node(), L"Colours/Colour")), L"12");
    // Each Colour has an n, so this predicate changes nothing in the result; it just makes the
    // path one that is no longer plain.
    EXPECT_EQ(numbers(filter.select(document.node(), L"Colours/Colour[@n]")), L"12");
    const std::wstring condition = L"@n > 1";
    // The condition leaves 2 and 3, and the product filter then drops 3.
    EXPECT_EQ(numbers(filter.select(document.node(), L"Colours/Colour", &condition)), L"2");
    EXPECT_EQ(numbers(filter.select(document.node(), L"Colours/Colour", nullptr, 1)), L"1");
    ASSERT_TRUE(filter.first(document.node(), L"Colours/Colour[@n > 1]"));
    // Element 2 matches the path but names other products, so the result is empty.
    EXPECT_FALSE(plat::XmlProductFilter(L"Ke5k").first(document.node(), L"Colours/Colour[@n = 2]"));
}

}  // namespace
