/*
 * Tests documents made by XmlImpl: choosing a product's variant on load, saving through the
 * stylesheet, replacing the root, hashing and searching. newDocument makes an empty document for a
 * given product and XML folder, and messageOf turns an expected exception into its text for
 * comparison. The last test reads the shipped self-test files and expects the values that
 * runSelfTest relies on.
 */
#include <gtest/gtest.h>

#include "CreateXmlDocument.h"
#include "DocumentImpl.h"
#include "service_fixture.h"
#include "xml/Exceptions.h"

namespace {

// A missing exception is recorded without stopping the test, and the empty text goes on to the
// caller's comparison; an exception of another type passes through.
template <class E>
std::wstring messageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& error) {
    return error.getMessage();
  }
  ADD_FAILURE() << "no exception";
  return L"";
}

// The factory is gone when this returns, so the document must not refer back to it.
std::unique_ptr<xml::Document> newDocument(const std::wstring& product, const std::wstring& xmlFolder = L"") {
  xml::XmlImpl factory;
  factory.setProduct(product);
  factory.setXmlFolder(xmlFolder);
  return factory.createDocument();
}

// Only a dot after the last separator counts: the one in the folder "a.b" is ignored, "a.tar.gz"
// splits before ".gz", and an empty product still adds the underscore.
TEST(VariantPath, ProductGoesInFrontOfTheLastComponentsExtension) {
  const struct {
    std::wstring path;
    std::wstring product;
    std::wstring variant;
  } cases[] = {
      {L"\\system\\striplogic\\modes.xml", L"Ke1", L"\\system\\striplogic\\modes_Ke1.xml"},
      {L"C:\\a.b\\file", L"Ke1", L"C:\\a.b\\file_Ke1"},
      {L"/data/a.tar.gz", L"Di6", L"/data/a.tar_Di6.gz"},
      {L"b.xml", L"", L"b_.xml"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(xml::variantPath(c.path, c.product), c.variant);
  }
}

class DocumentTest : public TempFolder {};

// Three products cover three outcomes: Ke1 has a good variant, Ta2 has none and falls back to the
// given file, and Di6 has one that does not parse.
TEST_F(DocumentTest, LoadPrefersTheModelsVariantAndNamesTheFileItReadOnErrors) {
  const std::wstring given = write("b.xml", "<Which>plain</Which>");
  write("b_Ke1.xml", "<Which>Ke1</Which>");
  write("b_Di6.xml", "<Which>\n<broken></Which>");
  auto ke1 = newDocument(L"Ke1");
  ke1->load(given);
  EXPECT_EQ(ke1->findNode(L"Which")->getText(), L"Ke1");
  auto ta2 = newDocument(L"Ta2");
  ta2->load(given);
  EXPECT_EQ(ta2->findNode(L"Which")->getText(), L"plain");

  const std::wstring message = messageOf<xml::OpenFailedException>([&] { newDocument(L"Di6")->load(given); });
  const std::wstring prefix = L"Loading XML-file " + given + L" (its variant " + at("b_Di6.xml") + L") failed. ";
  EXPECT_EQ(message.substr(0, prefix.size()), prefix) << plat::toUtf8(message);
  EXPECT_NE(message.find(L"tag Which"), std::wstring::npos) << plat::toUtf8(message);
  EXPECT_NE(message.find(L"\nError in line 2 at position "), std::wstring::npos) << plat::toUtf8(message);

  const std::wstring missing = at("missing.xml");
  // Compared whole: with no variant on disk, the message must not mention one.
  EXPECT_EQ(messageOf<xml::OpenFailedException>([&] { newDocument(L"Ke1")->load(missing); }),
            L"Loading XML-file " + missing + L" failed. No such file or directory\nError in line 0 at position 0");
}

TEST_F(DocumentTest, SaveWritesAnIndentedCopyThroughTheStylesheet) {
  auto document = newDocument(L"Di6", shippedXmlFolder());
  auto root = document->createRoot(L"Items");
  root->appendChild(L"Item", L"7")->addAttribute(L"Name", L"\u00C4");
  const std::uint32_t before = document->hash();
  document->save(at("saved.xml"));
  EXPECT_EQ(read("saved.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Items>\n  <Item Name=\"\xC3\x84\">7</Item>\n</Items>\n");
  // The indentation goes into a copy, so the document's own hash must not change.
  EXPECT_EQ(document->hash(), before);

  // Loading needs no XML folder, unlike saving.
  auto reread = newDocument(L"Di6");
  reread->load(at("saved.xml"));
  EXPECT_EQ(reread->findNode(L"Items/Item")->getAttributes()->find(L"Name")->getText(), L"\u00C4");
}

// The cases are an empty XML folder, one that does not exist, and a target below a missing folder;
// only the last reports a nonzero lastError.
TEST_F(DocumentTest, SaveFailuresAreSaveFailedExceptions) {
  const struct {
    std::wstring folder;
    std::string target;
    std::wstring lastError;
  } cases[] = {
      {L"", "a.xml", L"\nlastError: 0\n"},
      {L"/nonexistent-folder", "a.xml", L"\nlastError: 0\n"},
      {shippedXmlFolder(), "missing/a.xml", L"\nlastError: 2\n"},
  };
  for (const auto& c : cases) {
    auto document = newDocument(L"Di6", c.folder);
    document->createRoot(L"Items");
    const std::wstring path = at(c.target);
    const std::wstring message = messageOf<xml::SaveFailedException>([&] { document->save(path); });
    const std::wstring prefix = L"Saving XML-file " + path + L" failed. ";
    EXPECT_EQ(message.substr(0, prefix.size()), prefix) << plat::toUtf8(message);
    EXPECT_TRUE(message.ends_with(c.lastError)) << plat::toUtf8(message);
  }
  // The first two cases aim at this file, so a failed save must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "a.xml"));
}

TEST_F(DocumentTest, CreateRootReplacesTheOldTreeButNotNodesIntoIt) {
  auto document = documentFor(L"Di6", "<Old><Child>kept</Child></Old>", *this);
  auto child = document->findNode(L"Old/Child");
  document->createRoot(L"New");
  EXPECT_FALSE(document->hasNode(L"Old"));
  EXPECT_EQ(document->findNodes(L"*")->getCount(), 1);
  // The handle still reads the replaced tree, although searches no longer find it.
  EXPECT_EQ(child->getText(), L"kept");
  // An XML name cannot start with a digit.
  EXPECT_THROW(document->createRoot(L"1x"), plat::XmlError);
}

TEST_F(DocumentTest, NodesStayUsableAfterTheirDocumentIsDeleted) {
  auto document = documentFor(L"Di6", "<Items><Item n='1'/></Items>", *this);
  auto items = document->findNode(L"Items");
  auto list = items->getChildNodes();
  auto attribute = list->getAt(0)->getAttributes()->find(L"n");
  // From here on the handles alone must keep the tree usable, for reading and for changes.
  document.reset();
  EXPECT_EQ(attribute->getValueAsLong(), 1);
  EXPECT_EQ(items->appendChild(L"More")->getName(), L"More");
  EXPECT_EQ(items->getChildNodes()->getCount(), 2);
  EXPECT_EQ(list->getAt(0)->getName(), L"Item");
}

// Indentation and quote style leave the hash alone; a changed attribute value, sibling order or
// element text must change it.
TEST_F(DocumentTest, HashFollowsTheSerialisedText) {
  const auto hashOf = [&](const char* text) { return documentFor(L"Di6", text, *this)->hash(); };
  const std::uint32_t base = hashOf("<a><b x='1'/><c/></a>");
  EXPECT_EQ(hashOf("<a>\n  <b x=\"1\"/>\n  <c/>\n</a>"), base);
  EXPECT_NE(hashOf("<a><b x='2'/><c/></a>"), base);
  EXPECT_NE(hashOf("<a><c/><b x='1'/></a>"), base);
  EXPECT_NE(hashOf("<a><b x='1'>t</b><c/></a>"), base);
}

TEST_F(DocumentTest, FindNodeFailureShowsTheRewrittenPath) {
  auto document = documentFor(L"Ke1", "<Items/>", *this);
  EXPECT_FALSE(document->hasNode(L"Items/Item"));
  EXPECT_EQ(document->findNodes(L"Items/Item")->getCount(), 0);
  EXPECT_EQ(messageOf<xml::NotFoundException>([&] { document->findNode(L"Items/Item"); }),
            L"xml::Document::findNode() failed to find node '" + plat::productFilterPath(L"Items/Item", L"Ke1") + L"'");
  // The double slash encloses an empty step, and a filter on an empty step is not valid XPath, so
  // the search throws instead of finding nothing.
  EXPECT_THROW(document->findNodes(L"//Item"), plat::XmlError);
}

TEST(XmlFactory, DocumentsKeepTheSettingsOfTheirCreation) {
  xml::XmlImpl factory;
  factory.setProduct(L"Ta2");
  factory.setXmlFolder(xml::xmlFolderOf(L"C:\\Ke"));
  EXPECT_EQ(factory.xmlFolder(), L"C:\\Ke\\system\\xml");
  auto early = factory.createDocument();
  factory.setProduct(L"Di6");
  auto late = factory.createDocument();
  // X is marked for Di6: "Di6" does not contain "Ta2", so early hides X and late shows it. R has
  // no ProductName and passes both filters.
  for (auto* document : {early.get(), late.get()}) {
    document->createRoot(L"R")->appendChild(L"X")->addAttribute(L"ProductName", L"Di6");
  }
  EXPECT_FALSE(early->hasNode(L"R/X"));
  EXPECT_TRUE(late->hasNode(L"R/X"));

  std::unique_ptr<plat::XmlDocument> reference;
  xml::createXmlDocument(reference);
  ASSERT_TRUE(reference);
  // A document made this way has no root element yet.
  EXPECT_FALSE(reference->documentElement().has_value());
}

// The files the plug-in's self test reads must hold what it expects, for
// every model; conversions follow the service's rules (a Long attribute reads
// as text and as a double too).
TEST(ShippedSelfTestFiles, TestXmlHasTwoItemsAndInvalidTestXmlDoesNotParse) {
  // The empty product passes every filter, since any text contains the empty one; all four
  // products must see the same two children.
  for (const std::wstring product : {L"Di6", L"Ke1", L"Ta2", L""}) {
    auto document = newDocument(product);
    document->load(shippedXmlFolder() + L"/Test.xml");
    auto children = document->findNode(L"Items")->getChildNodes();
    // Fatal on a mismatch, because getAt(0) below needs a child.
    ASSERT_EQ(children->getCount(), 2);
    auto attributes = children->getAt(0)->getAttributes();
    EXPECT_EQ(attributes->find(L"String")->getValueAsString(), L"Text1");
    EXPECT_EQ(attributes->find(L"Long")->getValueAsLong(), 11);
    EXPECT_EQ(attributes->find(L"Double")->getValueAsDouble(), 0.1);
    EXPECT_EQ(attributes->find(L"Long")->getValueAsString(), L"11");
    EXPECT_THROW(attributes->find(L"String")->getValueAsDouble(), xml::BadTypeException);
    EXPECT_THROW(newDocument(product)->load(shippedXmlFolder() + L"/InvalidTest.xml"), xml::OpenFailedException);
  }
}

}  // namespace
