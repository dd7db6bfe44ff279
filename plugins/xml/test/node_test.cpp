/*
 * Checks nodes, attributes and node lists through one sample document loaded for the product Di6.
 * SetUp loads a new copy for each test, so tests that append nodes or set attributes don't affect
 * the others. The tests cover reading and converting values, growing the tree, the narrow string
 * forms beside the wide ones, and which exception type and message each failure gives. Element B
 * is marked for Ta2 only and so stays out of the results throughout.
 */
#include <gtest/gtest.h>

#include "platform/text.h"
#include "service_fixture.h"
#include "xml/Exceptions.h"

namespace {

// The two E elements differ only in the character in "n": the bytes C3 A9 are U+00E9 in UTF-8, and
// EF BF A9 are U+FFE9. The narrow search test relies on that pair. "Big" is 2147483648, one more
// than a 32-bit signed long can hold.
constexpr const char* sample =
    "<Items>"
    "<A String='Text1' Long='11' Double='0.1' Big='2147483648'>"
    "<E n='\xC3\xA9' k='latin'/><E n='\xEF\xBF\xA9' k='halfwidth'/></A>"
    "<B ProductName='Ta2'/>"
    "<!-- not a child node -->"
    "<C ProductName='Di6,Ta6r'>\n   abc\n</C>"
    "<D>\n    20 <!-- refresh rate -->\n  </D>"
    "</Items>";

class NodeTest : public TempFolder {
protected:
  void SetUp() override {
    TempFolder::SetUp();
    document_ = documentFor(L"Di6", sample, *this);
    items_ = document_->findNode(L"Items");
  }
  std::unique_ptr<xml::Attribute> attribute(const std::wstring& name) {
    return items_->findNode(L"A")->getAttributes()->find(name);
  }
  // Members are destroyed in reverse order, so items_ goes before the document it was found in.
  std::unique_ptr<xml::Document> document_;
  std::unique_ptr<xml::Node> items_;
};

TEST_F(NodeTest, ChildNodesAreFilteredElementsAndGetAtChecksItsRange) {
  auto children = items_->getChildNodes();
  // A, C and D remain: B is filtered out, and the comment between the elements isn't counted.
  ASSERT_EQ(children->getCount(), 3);
  EXPECT_EQ(children->getAt(0)->getName(), L"A");
  EXPECT_EQ(children->getAt(1)->getName(), L"C");
  auto empty = items_->findNodes(L"Missing");
  EXPECT_EQ(empty->getCount(), 0);
  // The indexes lie just outside each list: -1 and 3 for three children, and 0 for an empty list,
  // which has no valid index at all.
  for (auto [list, index] : {std::pair{children.get(), -1}, {children.get(), 3}, {empty.get(), 0}}) {
    try {
      list->getAt(index);
      ADD_FAILURE() << "no exception for index " << index;
    } catch (const xml::OutOfRangeException& error) {
      EXPECT_TRUE(error.getMessage().empty());
    }
  }
}

TEST_F(NodeTest, AttributeValuesConvertWithEnglishRules) {
  EXPECT_EQ(attribute(L"Long")->getValueAsLong(), 11);
  EXPECT_EQ(attribute(L"Long")->getValueAsString(), L"11");
  EXPECT_EQ(attribute(L"Long")->getValueAsDouble(), 11.0);
  EXPECT_EQ(attribute(L"Double")->getValueAsDouble(), 0.1);
  // 0.1 is rounded to 0 rather than refused; a fraction is no conversion error.
  EXPECT_EQ(attribute(L"Double")->getValueAsLong(), 0);
  EXPECT_EQ(attribute(L"String")->getText(), L"Text1");
  for (const wchar_t* name : {L"String", L"Big"}) {
    try {
      attribute(name)->getValueAsLong();
      ADD_FAILURE() << plat::toUtf8(name) << " converted to long";
    } catch (const xml::BadTypeException& error) {
      EXPECT_TRUE(error.getMessage().empty());
    }
  }
  EXPECT_THROW(attribute(L"String")->getValueAsDouble(), xml::BadTypeException);
}

TEST_F(NodeTest, NodeValuesTrimTheirTextAndNameItOnFailure) {
  auto c = items_->findNode(L"C");
  auto d = items_->findNode(L"D");
  // The text of D continues after its comment as blanks and a line break, and the conversion
  // ignores these on both sides of 20.
  EXPECT_EQ(d->getValueAsLong(), 20);
  EXPECT_EQ(d->getValueAsDouble(), 20.0);
  EXPECT_EQ(c->getValueAsString(), L"\n   abc\n");
  // Only the conversions trim: getValueAsString() and the failure messages keep the line breaks
  // and blanks of the stored text. Attribute failures, by contrast, carry an empty message.
  const std::pair<std::function<void()>, std::wstring> failures[] = {
      {[&] { c->getValueAsLong(); }, L"Can't convert '\n   abc\n' to long."},
      {[&] { c->getValueAsDouble(); }, L"Can't convert '\n   abc\n' to double."},
  };
  for (const auto& [action, message] : failures) {
    try {
      action();
      ADD_FAILURE() << "converted " << plat::toUtf8(message);
    } catch (const xml::BadTypeException& error) {
      EXPECT_EQ(error.getMessage(), message);
    }
  }
}

TEST_F(NodeTest, AttributesAreFoundByExactName) {
  auto attributes = items_->findNode(L"A")->getAttributes();
  EXPECT_TRUE(attributes->has(L"String"));
  EXPECT_TRUE(attributes->has("String"));
  EXPECT_FALSE(attributes->has(L"string"));
  try {
    attributes->find("string");
    ADD_FAILURE() << "found a name of another case";
  } catch (const xml::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"xml::Attributes::find() failed to find attribute 'string'");
  }
  // A comment can be selected with comment() although getChildNodes() leaves it out. Asking for
  // its attributes is an error, not an empty answer.
  auto comment = items_->findNode(L"comment()");
  EXPECT_THROW(comment->getAttributes()->has(L"x"), plat::XmlError);
}

TEST_F(NodeTest, AppendChildAndAddAttributeGrowTheTree) {
  auto a = items_->findNode(L"A");
  a->addAttribute(L"Name", L"Y");
  // Adding a name that is already there replaces its value, so "Name" goes from Y to X.
  EXPECT_EQ(a->addAttribute("Name", L"X")->getText(), L"X");
  EXPECT_EQ(a->getAttributes()->find(L"Name")->getText(), L"X");
  auto item = items_->appendChild("Item", "7");
  EXPECT_EQ(item->getText(), L"7");
  auto bare = items_->appendChild(L"Empty");
  EXPECT_EQ(bare->getText(), L"");
  auto children = items_->getChildNodes();
  // Three visible children plus the two appended ones; B still doesn't count. The new nodes come
  // last, at indexes 3 and 4.
  ASSERT_EQ(children->getCount(), 5);
  EXPECT_EQ(children->getAt(3)->getValueAsLong(), 7);
  EXPECT_EQ(children->getAt(4)->getName(), L"Empty");
  EXPECT_THROW(items_->appendChild(L"bad name"), plat::XmlError);
  EXPECT_THROW(a->addAttribute(L"", L"v"), plat::XmlError);
}

TEST_F(NodeTest, NarrowFormsWidenSignedBytesAndKeepLowBytes) {
  // The byte E9 is widened as a signed char, -23, which ends up as U+FFE9 and not U+00E9. The
  // search therefore finds the "halfwidth" element instead of the "latin" one.
  auto found = items_->findNode(std::string("A/E[@n='\xE9']"));
  EXPECT_EQ(found->getAttributes()->find("k")->getText(), L"halfwidth");
  items_->appendChild(L"Narrow", L"\u0141x");
  // Narrowing keeps the low eight bits of each character: U+0141 becomes 0x41, which is "A".
  EXPECT_EQ(items_->findNode("Narrow")->getTextNarrow(), "Ax");
  EXPECT_EQ(items_->findNode("Narrow")->getNameNarrow(), "Narrow");
  // ASCII texts (a comment inside left out) and others read the same narrow.
  for (const char* path : {"C", "D", "Narrow", "A/E"}) {
    auto node = items_->findNode(std::string(path));
    EXPECT_EQ(node->getTextNarrow(), plat::narrowLow8(node->getText())) << path;
    EXPECT_EQ(node->getValueAsStringNarrow(), node->getTextNarrow()) << path;
  }
  EXPECT_EQ(items_->findNode(std::string("D"))->getTextNarrow(), "\n    20 \n  ");
}

// The narrow plain paths walk without a wide copy: what they find, and the
// exception of one that finds nothing, are the wide forms' own.
TEST_F(NodeTest, NarrowPlainPathsFindWhatTheWideFormsFind) {
  for (const char* path : {"A/E", "*", "B", "C", "A/Missing", "/Items/A"}) {
    SCOPED_TRACE(path);
    const std::wstring wide = plat::widenSignedBytes(path);
    EXPECT_EQ(items_->hasNode(std::string(path)), items_->hasNode(wide));
    auto narrowList = items_->findNodes(std::string(path));
    auto wideList = items_->findNodes(wide);
    // Must stop the test on a mismatch, since the loop below indexes both lists with one count and
    // getAt() throws outside its range.
    ASSERT_EQ(narrowList->getCount(), wideList->getCount());
    for (std::int32_t i = 0; i < wideList->getCount(); ++i)
      EXPECT_EQ(narrowList->getAt(i)->getValueAsString(), wideList->getAt(i)->getValueAsString());
    // The first node's name, or the message of the exception.
    auto outcome = [](auto find) {
      try {
        return find()->getName();
      } catch (const xml::NotFoundException& error) {
        return L"not found: " + error.getMessage();
      }
    };
    EXPECT_EQ(outcome([&] { return items_->findNode(std::string(path)); }),
              outcome([&] { return items_->findNode(wide); }));
  }
  EXPECT_EQ(items_->findNodes(std::string("A/E"))->getCount(), 2);
  EXPECT_FALSE(items_->hasNode(std::string("B")));  // another product's
}

TEST_F(NodeTest, BadExpressionsAreNotServiceExceptions) {
  // The filter puts a predicate before each slash that doesn't begin the path, so "//Item" gets
  // one between its two slashes and is no longer valid XPath. "A[" is never closed.
  for (const std::wstring& path : {std::wstring(L"//Item"), std::wstring(L"A[")}) {
    try {
      items_->findNodes(path);
      ADD_FAILURE() << "accepted " << plat::toUtf8(path);
    } catch (const zelk::Exception&) {
      ADD_FAILURE() << "a service exception for " << plat::toUtf8(path);
    } catch (const plat::XmlError& error) {
      EXPECT_EQ(error.code(), plat::XmlErrorCode::invalidExpression);
    }
  }
  try {
    items_->findNode(L"Missing");
    ADD_FAILURE() << "found a missing node";
  } catch (const xml::NotFoundException& error) {
    // The message quotes the path after the filter was put in, not the "Missing" that the caller
    // passed.
    EXPECT_EQ(error.getMessage(),
              L"xml::Node::findNode() failed to find node '" + plat::productFilterPath(L"Missing", L"Di6") + L"'");
  }
}

}  // namespace
