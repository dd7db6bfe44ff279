/*
 * Exercises the XML layer from parsing and searching to editing, node lifetime and saving, mostly
 * by reaching one result along two routes and comparing them. A file is checked against the same
 * text in memory, the child path walk against XPath, and a direct save against a transform
 * followed by a save. Inline documents come from parsed, while tests that need files use the
 * TempFolder fixture. The walk tests share one sample document and one comparison helper, which
 * runs again after edits and after a transform.
 */
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "temp_folder.h"

namespace {

using plat::XmlDocument;
using plat::XmlError;
using plat::XmlErrorCode;
using plat::XmlNode;

// EXPECT is used because the ASSERT macros need a function that returns void. A failed load
// therefore marks the test as failed but still returns a document, one without a document element,
// so callers should pass well-formed text before they dereference it.
XmlDocument parsed(std::wstring_view text) {
  XmlDocument document;
  const auto error = document.loadText(text);
  EXPECT_FALSE(error.has_value()) << (error ? plat::toUtf8(error->reason) : "");
  return document;
}

// Each entry is name=text, so one comparison checks nodes, content and order; an element without
// text, such as c, appears as "c=".
std::vector<std::wstring> names(const std::vector<XmlNode>& nodes) {
  std::vector<std::wstring> result;
  for (const XmlNode& node : nodes) {
    result.push_back(node.name() + L"=" + node.text());
  }
  return result;
}

TEST(XmlParse, ErrorsGiveReasonLineAndColumn) {
  struct Case {
    std::wstring text;
    std::int32_t line;
    std::int32_t column;
    std::wstring reasonPart;
  };
  // The position lies just behind the text that caused the error. In the second line of the first
  // case, two blanks, <b> and </c> fill columns 1 to 9, so the column is 10; the repeated
  // attribute ends at column 14 and is reported at 15.
  const Case cases[] = {
      {L"<a>\n  <b></c>\n</a>", 2, 10, L"mismatch"},
      {L"<a x='1' x='2'/>", 1, 15, L"redefined"},
      {L"", 1, 1, L"empty"},
  };
  for (const Case& c : cases) {
    XmlDocument document;
    const auto error = document.loadText(c.text);
    ASSERT_TRUE(error.has_value()) << plat::toUtf8(c.text);
    EXPECT_EQ(error->line, c.line) << plat::toUtf8(c.text);
    EXPECT_EQ(error->column, c.column) << plat::toUtf8(c.text);
    EXPECT_NE(error->reason.find(c.reasonPart), std::wstring::npos) << plat::toUtf8(error->reason);
    // The reason keeps a line break at its end, so code that puts it into a longer message has to
    // expect one.
    EXPECT_EQ(error->reason.back(), L'\n');
    // A failed load leaves no partial tree behind.
    EXPECT_FALSE(document.documentElement().has_value());
  }
}

TEST_F(TempFolder, LoadsFilesInTheirDeclaredEncodingAndReportsMissingOnes) {
  // The bytes FC and DF are the two accented letters in ISO-8859-1 but are not valid UTF-8 here,
  // so this load succeeds only if the declared encoding is used.
  const auto latin1 = write("latin1.xml", "<?xml version='1.0' encoding='ISO-8859-1'?><a>Gr\xFC\xDF</a>");
  XmlDocument document;
  ASSERT_FALSE(document.loadFile(latin1).has_value());
  EXPECT_EQ(document.documentElement()->text(), L"Gr\u00FC\u00DF");

  const auto error = document.loadFile(at("missing.xml"));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->reason, L"No such file or directory\n");
  EXPECT_EQ(error->line, 0);
  EXPECT_FALSE(document.documentElement().has_value());
}

// A file is parsed where its bytes lie; it must read and fail exactly as the
// same document given as text does, whatever its encoding mark.
TEST_F(TempFolder, FilesParseAsTheirTextDoes) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  // Far larger than the pieces the parser reads at a time, with an error
  // near the end.
  std::string large = "<r>\n";
  for (int i = 0; i < 20000; ++i) large += "  <a x='" + std::to_string(i) + "'>t\xC3\xA9</a>\n";
  const std::string broken = large + "<b></r>";
  large += "</r>";
  // The fifth case is an error because a second element follows the document element. The last two
  // begin with the byte order marks of UTF-8 and little-endian UTF-16. The UTF-16 bytes contain
  // zeros, so their length of 18 is given explicitly; a plain C string would end at the first
  // zero.
  const Case cases[] = {
      {"", L""},
      {large, plat::fromUtf8(large)},
      {broken, plat::fromUtf8(broken)},
      {"<a>\n  <b></c>\n</a>", L"<a>\n  <b></c>\n</a>"},
      {"<?xml version='1.0'?>\n<a x='1'>\n<b>t</b>\n</a>\n<c/>", L"<?xml version='1.0'?>\n<a x='1'>\n<b>t</b>\n</a>\n<c/>"},
      {"<a><b>t\xC3\xA9</b></a>", L"<a><b>t\u00E9</b></a>"},
      {"\xEF\xBB\xBF<a>t</a>", L"<a>t</a>"},
      {std::string("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0", 18), L"<a>\u00E9</a>"},
  };
  for (const Case& c : cases) {
    XmlDocument fromFile;
    XmlDocument fromText;
    // One file name serves all the cases, since write truncates what the case before left there.
    const auto fileError = fromFile.loadFile(write("case.xml", c.bytes));
    const auto textError = fromText.loadText(c.text);
    // This has to be an ASSERT: the branch below reads textError once fileError is set, which is
    // valid only if both loads failed.
    ASSERT_EQ(fileError.has_value(), textError.has_value()) << plat::toUtf8(c.text);
    if (fileError) {
      EXPECT_EQ(fileError->reason, textError->reason);
      EXPECT_EQ(fileError->line, textError->line);
      EXPECT_EQ(fileError->column, textError->column);
    } else {
      EXPECT_EQ(fromFile.xml(), fromText.xml());
    }
  }
}

TEST(XmlSelect, RelativeToTheContextNodeInDocumentOrder) {
  XmlDocument document = parsed(L"<r><a n='1'><b>x</b></a><c/><a n='2'><b>y</b><b>z</b></a></r>");
  const XmlNode root = *document.documentElement();
  // A union comes back in document order, not in the order of its parts: c stands between the two
  // a elements, so it lands between their b children.
  EXPECT_EQ(names(root.selectAll(L"a/b | c")), (std::vector<std::wstring>{L"b=x", L"c=", L"b=y", L"b=z"}));
  const XmlNode second = *root.selectSingle(L"a[@n='2']");
  EXPECT_EQ(second.selectSingle(L"b")->text(), L"y");
  EXPECT_EQ(second.selectAll(L"b").size(), 2u);
  // A path with a leading slash starts at the root of the tree, so the first a answers here
  // although the context is the second.
  EXPECT_EQ(second.selectSingle(L"/r/a/@n")->text(), L"1");
  EXPECT_FALSE(root.selectSingle(L"missing").has_value());
  EXPECT_TRUE(root.selectAll(L"missing").empty());
  EXPECT_EQ(document.node().selectSingle(L"r")->name(), L"r");
}

TEST(XmlSelect, BadExpressionsAndNonNodeResultsAreXmlErrors) {
  XmlDocument document = parsed(L"<r xmlns:p='urn:x'><a/></r>");
  // An unknown function is grammatical but can't be evaluated, and it gets the same code as a
  // syntax error. The last two evaluate without error but give a number and namespace nodes, and
  // neither can be returned as an XmlNode.
  const struct {
    const wchar_t* expression;
    XmlErrorCode code;
  } cases[] = {
      {L"/[1]//a", XmlErrorCode::invalidExpression},
      {L"a[", XmlErrorCode::invalidExpression},
      {L"unknown(a)", XmlErrorCode::invalidExpression},
      {L"count(a)", XmlErrorCode::notANode},
      {L"namespace::*", XmlErrorCode::notANode},
  };
  const XmlNode root = *document.documentElement();
  for (const auto& c : cases) {
    try {
      root.selectAll(c.expression);
      // Reached only when nothing was thrown; ADD_FAILURE records that and lets the remaining
      // cases run.
      ADD_FAILURE() << "no error for " << plat::toUtf8(c.expression);
    } catch (const XmlError& error) {
      EXPECT_EQ(error.code(), c.code) << plat::toUtf8(c.expression);
      EXPECT_FALSE(error.description().empty());
    }
  }
}

// Compiled expressions and the evaluation context are kept with the tree:
// every evaluation starts afresh from its own context node, also after a
// failed one and with positions from an earlier predicate.
TEST(XmlSelect, RepeatedSearchesFromOtherNodesAndAfterErrorsStayIndependent) {
  XmlDocument document = parsed(L"<r><a n='1'><b>x</b><b>y</b></a><a n='2'><b>z</b></a></r>");
  const std::vector<XmlNode> as = document.documentElement()->selectAll(L"a");
  ASSERT_EQ(as.size(), 2u);
  // The same expression alternates between a context with two b children and one with a single b,
  // so a position or size left over from the other search would select the wrong node or none. The
  // unfinished expression throws in between, and the next search must still work. Three rounds
  // repeat this with expressions that have been seen before.
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(names(as[0].selectAll(L"b[position() = last()]")), (std::vector<std::wstring>{L"b=y"}));
    EXPECT_EQ(names(as[1].selectAll(L"b[position() = last()]")), (std::vector<std::wstring>{L"b=z"}));
    EXPECT_THROW(as[0].selectAll(L"b[position() = "), XmlError);
    EXPECT_EQ(as[1].selectSingle(L"../a[1]/@n")->text(), L"1");
  }
  // A second document must answer from its own tree, hence 3 and not 1.
  XmlDocument other = parsed(L"<r><a n='3'/></r>");
  EXPECT_EQ(other.documentElement()->selectSingle(L"../r/a/@n")->text(), L"3");
}

// An identity transform: the one template copies an attribute or node and then applies itself to
// what lies inside. What it adds is the indentation asked for in xsl:output.
constexpr const char* prettyPrint =
    "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
    "<xsl:output method='xml' indent='yes' encoding='UTF-8'/>"
    "<xsl:template match='@* | node()'><xsl:copy><xsl:apply-templates select='@* | node()'/></xsl:copy>"
    "</xsl:template></xsl:stylesheet>";

// A document of every kind of element the walk meets: namespaces, prefixed
// and empty values, a value through an entity reference.
const wchar_t* const walkedDocument =
    L"<!DOCTYPE r [<!ENTITY m 'Di6'>]>"
    L"<r xmlns:p='urn:p'>"
    L"<a n='1'><b n='1'/><b n='2' P='Ta2,Di6'/><b n='3' P='Ke1'/><p:b n='4'/><c n='5'/></a>"
    L"<a n='6' P='Ke1'><b n='7'/></a>"
    L"<a n='8' P='Di6'><b n='9' P=''/><b n='10' p:P='Ke1'/><b n='11' P='x&m;'/></a>"
    L"<d xmlns='urn:d'><a n='12'/></d>"
    L"<p:a n='13'><b n='14'/></p:a>"
    L"</r>";

// The walk must select exactly what XPath selects with the predicate on
// every step: same nodes, same order.
void expectWalksAsFilteredXPath(const XmlDocument& document, const std::wstring& text) {
    const plat::XmlContainsFilter filter(L"P", text);
    // The text is put between double quotes as it stands, so callers must not pass one that
    // contains a double quote.
    const std::wstring predicate = L"[not(@P) or contains(@P, \"" + text + L"\")]";
    const XmlNode root = *document.documentElement();
    // The contexts matter as much as the paths. An unprefixed name matches elements in no
    // namespace, so a[3] is the one with n=8, and d/a finds nothing because d is in a namespace.
    // The last search starts at a b element, yet its leading slash takes it back to the root.
    const std::vector<std::pair<XmlNode, std::wstring>> searches = {
        {root, L"a/b"},
        {root, L"a"},
        {root, L"*"},
        {root, L"a/*"},
        {root, L"*/*"},
        {root, L"d/a"},
        {root, L"/r/a/b"},
        {root, L"missing"},
        {document.node(), L"r/a/b"},
        {document.node(), L"*"},
        {*root.selectSingle(L"a[3]"), L"b"},
        {*root.selectSingle(L"a[3]/b"), L"/r/*"},
    };
    for (const auto& [context, path] : searches) {
        std::wstring filtered;
        // Builds the XPath counterpart by adding the predicate to each step, so a/b becomes
        // a[...]/b[...]. For /r/a/b the first slash is at index 0, and the empty piece before it
        // gets no predicate, which would not be valid XPath there. The last piece sets start to
        // one past the size, which ends the loop.
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t slash = std::min(path.find(L'/', start), path.size());
            filtered +=
                path.substr(start, slash - start) + (slash > 0 ? predicate : L"") + (slash < path.size() ? L"/" : L"");
            start = slash + 1;
        }
        const auto walked = context.selectChildPath(path, filter);
        // An empty optional would mean that the walk declined the path, which is different from
        // finding nothing. A failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(walked.has_value()) << plat::toUtf8(path);
        const std::vector<XmlNode> selected = context.selectAll(filtered);
        ASSERT_EQ(walked->size(), selected.size()) << plat::toUtf8(filtered);
        for (std::size_t index = 0; index < selected.size(); ++index) {
            // Comparing node by node at the same index checks the order as well as the selection.
            EXPECT_TRUE((*walked)[index].isSame(selected[index])) << plat::toUtf8(filtered) << " #" << index;
        }
        // With a limit of 1 the walk must give the first node of the full result, or an empty list
        // when there is none.
        const auto first = context.selectChildPath(path, filter, 1);
        EXPECT_EQ(first->size(), std::min<std::size_t>(1, selected.size()));
        if (!selected.empty()) {
            EXPECT_TRUE(first->front().isSame(selected.front()));
        }
    }
}

TEST(XmlSelect, PlainChildPathsWalkAsTheFilteredXPath) {
    const XmlDocument document = parsed(walkedDocument);
    // For a/b this leaves b 1, 2, 10 and 11. The a with n=6 fails and takes b 7 with it, b 9 has a
    // P without the text, b 10 carries P under a prefix, which is another attribute, and b 11 gets
    // the text through the entity.
    expectWalksAsFilteredXPath(document, L"Di6");
    // A search text without characters is contained in any value, so nothing is filtered: three b
    // children, then one, then three make 7. The prefixed b and the b inside the prefixed a don't
    // match the path.
    EXPECT_EQ(document.documentElement()->selectChildPath(L"a/b", plat::XmlContainsFilter(L"P", L""))->size(), 7u);
}

// A load prepared for a filter notes its answers on the elements: they must
// stay XPath's answers for that filter, for another text of the attribute,
// after the attribute was set on elements the load noted as passing and as
// failing or its value was changed, and after a transform read the tree.
TEST_F(TempFolder, LoadsPreparedForAFilterWalkAsTheFilteredXPath) {
    const auto path = write("walked.xml", plat::toUtf8(walkedDocument));
    const plat::XmlContainsFilter prepared(L"P", L"Di6");
    XmlDocument document;
    ASSERT_FALSE(document.loadFile(path, prepared).has_value());
    // The load was prepared for the first text; with the other two the walk must not take over
    // answers noted for Di6.
    for (const std::wstring text : {L"Di6", L"Ke1", L""}) {
        SCOPED_TRACE(plat::toUtf8(text));
        expectWalksAsFilteredXPath(document, text);
    }

    const XmlNode root = *document.documentElement();
    // The edits turn answers round in both directions. b 1 had no P and now fails, b 3 failed and
    // now passes, and the a with n=6 now passes, which brings b 7 within reach. Setting n on the a
    // with n=8 must change nothing. b 2 loses the text through its attribute node instead of
    // through setAttribute, and that has to count as well.
    root.selectSingle(L"a/b[@n='1']")->setAttribute(L"P", L"Ke1");
    root.selectSingle(L"a/b[@n='3']")->setAttribute(L"P", L"Di6");
    root.selectSingle(L"a[@n='6']")->setAttribute(L"P", L"Di6,Ke1");
    root.selectSingle(L"a[@n='8']")->setAttribute(L"n", L"8");
    root.selectSingle(L"a/b[@n='2']/@P")->setText(L"Ta2");
    const std::vector<XmlNode> walked = *root.selectChildPath(L"a/b", prepared);
    std::vector<std::wstring> numbers;
    for (const XmlNode& b : walked) {
        numbers.push_back(b.attribute(L"n")->text());
    }
    // b 9 still fails and 10 and 11 still pass, as none of them was touched.
    EXPECT_EQ(numbers, (std::vector<std::wstring>{L"3", L"7", L"10", L"11"}));
    for (const std::wstring text : {L"Di6", L"Ke1"}) {
        SCOPED_TRACE(plat::toUtf8(text));
        expectWalksAsFilteredXPath(document, text);
    }

    XmlDocument stylesheet;
    ASSERT_FALSE(stylesheet.loadFile(write("p.xsl", prettyPrint)).has_value());
    // This copy is parsed from the serialised text by an ordinary load, so it has no noted
    // answers; equal output shows that the notes don't leak into what a stylesheet produces.
    const XmlDocument plain = parsed(document.xml());
    EXPECT_EQ(document.transform(stylesheet).xml(), plain.transform(stylesheet).xml());
    expectWalksAsFilteredXPath(document, L"Di6");
}

// Paths deeper than the walk keeps beside it, and longer than it reads
// without converting, select as the short ones do.
TEST(XmlSelect, DeepAndLongChildPathsWalkToo) {
    // Each limit gets its own path: 14 nested x elements for the depth, and a name of 300
    // characters at the end for the length.
    const std::wstring longName(300, L'n');
    std::wstring text = L"<r>";
    std::wstring deep;
    for (int level = 0; level < 14; ++level) {
        text += L"<x>";
        deep += level == 0 ? L"x" : L"/x";
    }
    text += L"<" + longName + L"/>";
    for (int level = 0; level < 14; ++level)
        text += L"</x>";
    text += L"</r>";
    XmlDocument document = parsed(text);
    const XmlNode root = *document.documentElement();
    const plat::XmlContainsFilter filter(L"P", L"Di6");
    for (const std::wstring& path : {deep, deep + L"/" + longName}) {
        const auto walked = root.selectChildPath(path, filter);
        ASSERT_TRUE(walked.has_value()) << plat::toUtf8(path);
        // No element here has a P, so the filter lets everything pass and the bare path is a fair
        // comparison.
        const std::vector<XmlNode> selected = root.selectAll(path);
        ASSERT_EQ(selected.size(), 1u);
        ASSERT_EQ(walked->size(), 1u);
        EXPECT_TRUE(walked->front().isSame(selected.front()));
    }
    // A last step that matches nothing gives an empty list and not an empty optional, even at this
    // depth.
    EXPECT_TRUE(root.selectChildPath(deep + L"/y", filter)->empty());
}

TEST(XmlSelect, OtherPathsAndContextsAreLeftToXPath) {
  XmlDocument document = parsed(L"<r n='1'><a>t</a></r>");
  const XmlNode root = *document.documentElement();
  const plat::XmlContainsFilter filter(L"P", L"Di6");
  // Each of these is refused with an empty optional and no exception, which tells the caller to
  // evaluate the path as XPath instead. Some are valid XPath that needs more than child steps,
  // such as @n or a | b, and others are malformed, such as a/. The last is a valid element name,
  // but the walk takes no letters beyond ASCII.
  for (const wchar_t* path : {L"", L"/", L"a/", L"//a", L"a//b", L".", L"..", L"@n", L"a[1]", L"text()", L"p:a",
                              L"a | b", L" a", L"a /b", L"and", L"1a", L"-a", L"\u00e4"}) {
    EXPECT_FALSE(root.selectChildPath(path, filter).has_value()) << plat::toUtf8(path);
  }
  // The path is plain here; it is the context, an attribute and then a text node, that makes the
  // walk decline.
  EXPECT_FALSE(root.selectSingle(L"@n")->selectChildPath(L"a", filter).has_value());
  EXPECT_FALSE(root.selectSingle(L"a/text()")->selectChildPath(L"a", filter).has_value());
}

TEST(XmlNodeText, JoinsDescendantTextAndCdataButNotComments) {
  XmlDocument document = parsed(L"<a>\n 1<!-- note --><b>2<![CDATA[<3>]]></b><?pi x?>4\n</a>");
  // The pieces are "\n 1", "2", "<3>" and "4\n", joined in document order with the white space
  // untouched; the processing instruction adds nothing.
  EXPECT_EQ(document.documentElement()->text(), L"\n 12<3>4\n");
  // A comment left out of its parent's text still gives its own content when it is selected
  // itself.
  EXPECT_EQ(document.documentElement()->selectSingle(L"comment()")->text(), L" note ");
  EXPECT_EQ(document.documentElement()->selectSingle(L"comment()")->name(), L"#comment");
}

TEST(XmlEdit, BuildsAttributesChildrenAndSerialises) {
  XmlDocument document;
  XmlNode root = document.createElement(L"Items");
  document.setDocumentElement(root);
  // createElement alone doesn't place a node in the tree. The node appendChild returns is the
  // placed one, so the edits made through item show up in the serialised document below.
  XmlNode item = root.appendChild(document.createElement(L"Item"));
  item.setText(L"7 & <8>");
  EXPECT_EQ(item.setAttribute(L"Name", L"Y").text(), L"Y");
  // Setting an existing name replaces the value, so the count stays 1; the lookup below also shows
  // that names are case-sensitive.
  item.setAttribute(L"Name", L"X \"q\"");
  ASSERT_EQ(item.attributes().size(), 1u);
  EXPECT_EQ(item.attribute(L"Name")->text(), L"X \"q\"");
  EXPECT_FALSE(item.attribute(L"name").has_value());
  EXPECT_EQ(document.xml(),
            L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            L"<Items><Item Name=\"X &quot;q&quot;\">7 &amp; &lt;8&gt;</Item></Items>\n");
}

TEST(XmlEdit, RefusesInvalidNamesWrongKindsAndCycles) {
  XmlDocument document = parsed(L"<r><a>t</a></r>");
  XmlDocument other;
  XmlNode root = *document.documentElement();
  XmlNode a = *root.selectSingle(L"a");
  XmlNode text = *a.selectSingle(L"text()");
  // Returns the code as a number, with -1 for an action that threw nothing, so an accepted call
  // shows up in the comparison instead of ending the test.
  const auto code = [](auto&& action) {
    try {
      action();
    } catch (const XmlError& error) {
      return static_cast<int>(error.code());
    }
    return -1;
  };
  const int invalid = static_cast<int>(XmlErrorCode::invalidArgument);
  EXPECT_EQ(code([&] { document.createElement(L"1bad"); }), invalid);
  EXPECT_EQ(code([&] { document.createElement(L""); }), invalid);
  EXPECT_EQ(code([&] { a.setAttribute(L"a b", L"v"); }), invalid);
  EXPECT_EQ(code([&] { text.setAttribute(L"n", L"v"); }), invalid);
  // Even asking for an attribute is refused on a text node, where an element without that
  // attribute would give an empty optional.
  EXPECT_EQ(code([&] { text.attribute(L"n"); }), invalid);
  // The root contains a, so placing it below a would close a cycle.
  EXPECT_EQ(code([&] { a.appendChild(root); }), invalid);
  EXPECT_EQ(code([&] { a.appendChild(text); }), invalid);
  EXPECT_EQ(code([&] { a.appendChild(other.createElement(L"x")); }), static_cast<int>(XmlErrorCode::wrongDocument));
  EXPECT_EQ(code([&] { document.node().setText(L"x"); }), invalid);
  // The refused calls must leave the tree exactly as it was.
  EXPECT_EQ(document.xml(), L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><a>t</a></r>\n");
}

TEST(XmlLifetime, NodesOutliveTheirDocumentReplacedRootsAndReloads) {
  // Declared outside the block so that they are still there once the document object is destroyed.
  std::optional<XmlNode> kept;
  std::optional<XmlNode> oldRoot;
  std::optional<XmlNode> oldText;
  {
    XmlDocument document = parsed(L"<r><a>one</a></r>");
    kept = document.documentElement()->selectSingle(L"a");
    // Taken before setText replaces the content of a, so this node is detached afterwards and must
    // keep "one" while a reads "two".
    oldText = kept->selectSingle(L"text()");
    kept->setText(L"two");
    oldRoot = document.documentElement();
    // Takes the old root out of the tree while oldRoot and kept still refer to nodes in it.
    document.setDocumentElement(document.createElement(L"fresh"));
    document.createElement(L"neverPlaced");
    // The reload gives the document object a new tree; the nodes held so far stay with the old
    // one.
    ASSERT_FALSE(document.loadText(L"<other/>").has_value());
    EXPECT_EQ(document.documentElement()->name(), L"other");
  }
  EXPECT_EQ(kept->text(), L"two");
  EXPECT_EQ(oldText->text(), L"one");
  EXPECT_EQ(oldRoot->selectSingle(L"a")->text(), L"two");
  // The owner is the tree the node came from, whose root is now fresh, and not the reloaded one
  // with other.
  EXPECT_EQ(kept->ownerDocument().xml().find(L"fresh") != std::wstring::npos, true);
}

TEST_F(TempFolder, SavesPlainAndThroughAStylesheetReplacingTheFile) {
  XmlDocument document = parsed(L"<a><b n='\u00E9'>1</b></a>");
  // The old content is longer than the new, so bytes left over from it would show up in the
  // comparison.
  const auto plain = write("plain.xml", "old content that is longer than the new one ...................");
  document.save(plain);
  EXPECT_EQ(read("plain.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b n=\"\xC3\xA9\">1</b></a>\n");

  XmlDocument stylesheet;
  ASSERT_FALSE(stylesheet.loadFile(write("p.xsl", prettyPrint)).has_value());
  document.transform(stylesheet).save(at("pretty.xml"));
  EXPECT_EQ(read("pretty.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n  <b n=\"\xC3\xA9\">1</b>\n</a>\n");
  // The transform returns a document of its own; the source must not have picked up the
  // indentation.
  EXPECT_EQ(document.xml().find(L"\n  "), std::wstring::npos);

  // Three files are expected: plain.xml, p.xsl and pretty.xml.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_)) {
    ++entries;
  }
  EXPECT_EQ(entries, 3u) << "a temporary file was left behind";
}

// A save through an identity stylesheet writes the document itself, without
// the copy: byte for byte what the transform's result writes, for every
// document, and the copy is made wherever the two could differ.
TEST_F(TempFolder, SavingThroughTheIdentityCopyWritesWhatTheTransformWrites) {
    const std::string identity =
        "<xsl:template match='@* | node()'><xsl:copy><xsl:apply-templates select='@* | node()'/>"
        "</xsl:copy></xsl:template>";
    const auto sheet = [](const std::string& body) {
        return "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>" + body +
               "</xsl:stylesheet>";
    };
    // The identity flag says whether the sheet may be replaced by writing the source directly. It
    // is false where the sheet changes the content or asks for output such as CDATA sections or a
    // doctype.
    struct Sheet {
        const char* name;
        std::string text;
        bool identity;
        const char* version = "1.0";  // of the copy
    };
    const std::vector<Sheet> sheets = {
        {"pretty print", prettyPrint, true},
        {"not indented, no encoding", sheet("<xsl:output indent='no'/>" + identity), true},
        {"unspaced, no declaration",
         sheet("<!-- c --><xsl:output omit-xml-declaration='yes' indent='yes'/>\n <xsl:template match='node()|@*'>"
               "<xsl:copy><xsl:apply-templates select='node()|@*'/></xsl:copy></xsl:template>"),
         true},
        {"Latin-1", sheet("<xsl:output encoding='ISO-8859-1' indent='yes'/>" + identity), true},
        {"drops b", sheet("<xsl:output indent='yes'/>" + identity + "<xsl:template match='b'/>"), false},
        {"strips blanks", sheet("<xsl:strip-space elements='*'/><xsl:output indent='yes'/>" + identity), false},
        {"CDATA output", sheet("<xsl:output indent='yes' cdata-section-elements='x'/>" + identity), false},
        {"doctype", sheet("<xsl:output indent='yes' doctype-system='a.dtd'/>" + identity), false},
        {"version 1.1 output", sheet("<xsl:output version='1.1' indent='yes'/>" + identity), true, "1.1"},
    };

    // A source is a function so that each sheet starts with a newly built document. The plain flag
    // says whether the document itself allows the direct write; CDATA, namespaces and entities
    // rule it out.
    struct Source {
        const char* name;
        std::function<XmlDocument()> make;
        bool plain;
        const char* version = "1.0";
    };
    // The inner lambda holds its own copy of the text, since it is called long after the argument
    // is gone.
    const auto text = [](std::wstring xml) { return [xml] { return parsed(xml); }; };
    const std::vector<Source> sources = {
        {"attributes beyond ASCII", text(L"<a><b n='\u00E9\u2603'>1</b><b/></a>"), true},
        {"comments, instructions, escapes, mixed content",
         text(L"<!-- head --><?pi data?><r><!-- c --><x a='&amp;&lt;&quot;&#10;' b=\"it's\">t &amp; u &gt; \u00E9</x>"
              L"<y/><z>mixed <i>in</i> text</z><w> </w></r><!-- tail -->"),
         true},
        {"built",
         [] {
             XmlDocument document;
             XmlNode root = document.createElement(L"Root");
             document.setDocumentElement(root);
             root.setAttribute(L"Name", L"Gr\u00FC\u00DFe & <\"tags\">");
             XmlNode spaced = root.appendChild(document.createElement(L"Spaced"));
             spaced.setText(L"  ");
             XmlNode lines = root.appendChild(document.createElement(L"Lines"));
             lines.setText(L"one\ntwo\t\u20AC");
             XmlNode empty = root.appendChild(document.createElement(L"Empty"));
             empty.setText(L"");
             root.appendChild(document.createElement(L"Deep"))
                 .appendChild(document.createElement(L"Er"))
                 .setAttribute(L"v", L"1");
             return document;
         },
         true},
        {"no document element", [] { return XmlDocument(); }, true},
        {"CDATA", text(L"<a><![CDATA[x < y]]></a>"), false},
        {"default namespace", text(L"<a xmlns='urn:x'><b/></a>"), false},
        {"prefixed attribute", text(L"<a xmlns:p='urn:p' p:n='1'/>"), false},
        {"internal entity", text(L"<!DOCTYPE a [<!ENTITY e 'v'>]><a>&e;</a>"), false},
        {"version 1.1", text(L"<?xml version='1.1'?><a/>"), true, "1.1"},
    };
    // A file with its own encoding declaration, read from disk.
    const std::wstring declared =
        write("declared.xml", "<?xml version='1.0' encoding='UTF-8'?><a n='\xC3\xA9'>\xE2\x82\xAC</a>");

    // Numbers the output files. It goes up once per pair, at the direct name, so both files of a
    // pair share a number and no later pair overwrites them.
    int n = 0;
    for (const Sheet& each : sheets) {
        XmlDocument stylesheet;
        ASSERT_FALSE(stylesheet.loadFile(write("s.xsl", each.text)).has_value()) << each.name;
        std::vector<std::pair<std::string, XmlDocument>> documents;
        for (const Source& source : sources)
            documents.emplace_back(source.name, source.make());
        XmlDocument fromFile;
        ASSERT_FALSE(fromFile.loadFile(declared).has_value());
        documents.emplace_back("declared in a file", fromFile);
        for (std::size_t d = 0; d < documents.size(); ++d) {
            SCOPED_TRACE(std::string(each.name) + " / " + documents[d].first);
            const XmlDocument& document = documents[d].second;
            // The document read from disk comes after the nine sources and has no entry there, so
            // its expectations are given here.
            const bool plain = d < sources.size() ? sources[d].plain : true;
            const std::string version = d < sources.size() ? sources[d].version : "1.0";
            // All three conditions must hold: the 1.1 document is written directly by the sheet
            // with version 1.1 output, but goes through the copy with the pretty print sheet,
            // which writes 1.0.
            EXPECT_EQ(document.savesWithoutCopy(stylesheet), each.identity && plain && version == each.version);
            const std::string copied = "copied" + std::to_string(n) + ".xml";
            const std::string direct = "direct" + std::to_string(n++) + ".xml";
            // Each route has its own try block, so a failure of the first doesn't keep the second
            // from running. Both must then fail with the same code or both succeed.
            std::optional<XmlErrorCode> copyFailure, directFailure;
            try {
                document.transform(stylesheet).save(at(copied));
            } catch (const XmlError& error) {
                copyFailure = error.code();
            }
            try {
                document.saveTransformed(stylesheet, at(direct));
            } catch (const XmlError& error) {
                directFailure = error.code();
            }
            EXPECT_EQ(directFailure, copyFailure);
            // After a failure there may be no file to read, so the bytes are compared only when
            // the copy was saved.
            if (!copyFailure) EXPECT_EQ(read(direct), read(copied));
        }
    }
}

TEST_F(TempFolder, SaveAndTransformFailuresAreXmlErrors) {
  XmlDocument document = parsed(L"<a/>");
  try {
    document.save(at("no/such/folder.xml"));
    ADD_FAILURE() << "saved into a missing folder";
  } catch (const XmlError& error) {
    EXPECT_EQ(error.code(), XmlErrorCode::fileFailure);
    // The system's error number is passed on with the exception, so a caller can tell a missing
    // folder from other file failures.
    EXPECT_EQ(error.systemError(), ENOENT);
  }
  // The first round uses a document that was never loaded, the second a well-formed one that is no
  // stylesheet; both must end in the same error code.
  for (const std::wstring& bad : {std::wstring(), std::wstring(L"<notAStylesheet/>")}) {
    XmlDocument stylesheet;
    if (!bad.empty()) {
      stylesheet = parsed(bad);
    }
    try {
      document.transform(stylesheet);
      ADD_FAILURE() << "transformed with " << plat::toUtf8(bad);
    } catch (const XmlError& error) {
      EXPECT_EQ(error.code(), XmlErrorCode::transformFailure);
    }
  }
}

}  // namespace
