/*
 * Checks the XML service against two files below the main folder and reports the results to a
 * zelk::SelfTest. runSelfTest builds the paths and runs five groups in turn, each loading the
 * valid file afresh, so no group depends on what another left behind. A case opened by startTest
 * closes in one of two ways: with a single succeeded or failed, or with check calls followed by
 * stopTest. Expected exceptions become results; others pass through to the caller.
 */
#include "XmlSelfTest.h"

#include "xml/Exceptions.h"
#include "zelk/SelfTest.h"

namespace xml {
namespace {

void closeCase(zelk::SelfTest& output, bool passed, const std::wstring& failure) {
  if (passed) {
    output.succeeded();
  } else {
    output.failed(failure);
  }
}

// Runs one case and closes it by whether the action raised E: succeeded when
// that is what the case expects, else failed with the text.
template <class E, class Action>
void runCase(zelk::SelfTest& output, const wchar_t* name, bool expectsException, Action action,
             const std::wstring& failure) {
  output.startTest(name);
  bool raised = false;
  try {
    action();
  } catch (const E&) {
    raised = true;
  }
  // Equal flags mean success: no exception where none is expected, or E where it is. An exception
  // of another type never gets this far.
  closeCase(output, raised == expectsException, failure);
}

// E is the exception that counts as a failed case here. It has to match what the action can raise,
// since any other type ends the whole self test.
template <class E, class Action>
void expectSuccess(zelk::SelfTest& output, const wchar_t* name, Action action, const std::wstring& failure) {
  runCase<E>(output, name, false, action, failure);
}

// The action must raise E to pass; a normal return is the failure.
template <class E, class Action>
void expectFailure(zelk::SelfTest& output, const wchar_t* name, Action action, const std::wstring& failure) {
  runCase<E>(output, name, true, action, failure);
}

// Runs one conversion the value rules allow: succeeded when it gives the
// value the test file implies, failed with the text when it gives another or
// refuses with BadTypeException.
template <class Conversion>
void expectConversion(zelk::SelfTest& output, const wchar_t* name, Conversion converts, const std::wstring& failure) {
  output.startTest(name);
  bool converted = false;
  try {
    converted = converts();
  } catch (const BadTypeException&) {
    converted = false;
  }
  closeCase(output, converted, failure);
}

// The two paths below the main folder: valid has to load, invalid has to be refused with
// OpenFailedException.
struct TestFiles {
  std::wstring valid;
  std::wstring invalid;
};

// Does not catch OpenFailedException, so a file that cannot be loaded ends the self test instead
// of failing one case.
std::unique_ptr<Document> loaded(Xml& factory, const std::wstring& path) {
  auto document = factory.createDocument();
  document->load(path);
  return document;
}

void documentCases(zelk::SelfTest& output, Xml& factory, const TestFiles& files) {
  expectSuccess<OpenFailedException>(
      output, L"open document", [&] { factory.createDocument()->load(files.valid); },
      L"xml::Document::load() Not able to open valid document");
  expectFailure<OpenFailedException>(
      output, L"open document failure", [&] { factory.createDocument()->load(files.invalid); },
      L"xml::Document::load() Seems to be able to open invalid document");

  output.startTest(L"access root node of document");
  // Stands outside the try: if the valid file cannot be opened, the first case has already
  // reported it, and this load then ends the self test.
  const auto document = loaded(factory, files.valid);
  try {
    document->findNode(L"Items");
    output.succeeded();
  } catch (const NotFoundException&) {
    output.failed(L"xml::Document::findNode() Not able to access root node in document");
  }
  expectFailure<NotFoundException>(
      output, L"access root node of document failure", [&] { document->findNode(L"Bla"); },
      L"xml::Document::findNode() Seems to be able to access non-existing root node in document");

  // findNodes shows a miss by a count of 0, where findNode raises NotFoundException, so these two
  // cases compare counts.
  output.startTest(L"find nodes in document");
  output.check(document->findNodes(L"Items")->getCount() == 1,
               L"xml::Document::findNodes() Not able to acess root nodes of document");
  output.stopTest();
  output.startTest(L"find nodes in document failure");
  output.check(document->findNodes(L"Bla")->getCount() == 0,
               L"xml::Document::findNodes() Seems to be able to access non existing root nodes of document");
  output.stopTest();
}

// Relies on exactly two children below Items: index 0 is valid and index 2 is the first one past
// the end.
void nodeListCases(zelk::SelfTest& output, Xml& factory, const TestFiles& files) {
  const auto document = loaded(factory, files.valid);
  const auto list = document->findNode(L"Items")->getChildNodes();
  expectSuccess<OutOfRangeException>(
      output, L"get node by index", [&] { list->getAt(0); }, L"xml::Nodes::getAt() Not able to get node");
  expectFailure<OutOfRangeException>(
      output, L"get node by index failure", [&] { list->getAt(2); },
      L"xml::Nodes::getAt() Seems to be able to get node with index out of range");
  output.startTest(L"get node count");
  output.check(list->getCount() == 2, L"xml::Nodes::getCount() Count error");
  output.stopTest();
}

void nodeCases(zelk::SelfTest& output, Xml& factory, const TestFiles& files) {
  const auto document = loaded(factory, files.valid);
  const auto items = document->findNode(L"Items");
  output.startTest(L"get child nodes");
  const auto children = items->getChildNodes();
  output.check(children->getCount() == 2, L"xml::Node::getChildNodes() Wrong number of child nodes");
  output.stopTest();
  output.startTest(L"get attributes");
  // The objects along this chain are gone at the semicolon, so the value is kept as a string of
  // its own.
  const std::wstring value = children->getAt(0)->getAttributes()->find(L"String")->getValueAsString();
  output.check(value == L"Text1", L"xml::Node::getAttributes() Not Able to get attributes");
  output.stopTest();
}

// The document is destroyed on return while the attributes live on; this works only because nodes
// stay valid after their document.
std::unique_ptr<Attributes> firstItemsAttributes(Xml& factory, const TestFiles& files) {
  const auto document = loaded(factory, files.valid);
  return document->findNode(L"Items")->getChildNodes()->getAt(0)->getAttributes();
}

void attributeSetCases(zelk::SelfTest& output, Xml& factory, const TestFiles& files) {
  const auto attributes = firstItemsAttributes(factory, files);
  expectSuccess<NotFoundException>(
      output, L"find attribute", [&] { attributes->find(L"String"); },
      L"xml::Attributes::find() valid Attribute not found");
  expectFailure<NotFoundException>(
      output, L"find attribute failure", [&] { attributes->find(L"Bla"); },
      L"xml::Attributes::find() seems to find invalid Attribute");
}

// Takes one attribute of each kind: String holds "Text1", Long 11 and Double 0.1. Conversions
// between the numbers and to text must work, while a text that is no number must raise
// BadTypeException.
void attributeValueCases(zelk::SelfTest& output, Xml& factory, const TestFiles& files) {
  const auto attributes = firstItemsAttributes(factory, files);
  const auto s = attributes->find(L"String");
  const auto n = attributes->find(L"Long");
  const auto r = attributes->find(L"Double");
  output.startTest(L"get text");
  output.check(s->getText() == L"Text1",
               L"xml::Attribute::getText() Didn't get the text which is stored in the Testfile");
  output.stopTest();
  output.startTest(L"get value as...");
  output.check(s->getValueAsString() == L"Text1",
               L"xml::Attribute::getValueAsString() Didn't get the value which is stored in the Testfile");
  output.check(n->getValueAsLong() == 11,
               L"xml::Attribute::getValueAsLong() Didn't get the value which is stored in the Testfile");
  // Compared exactly: the stored text has to give the very double that the literal 0.1 gives.
  output.check(r->getValueAsDouble() == 0.1,
               L"xml::Attribute::getValueAsDouble() Didn't get the value which is stored in the Testfile");
  output.stopTest();

  // The failure text calls getText() before the case starts, because arguments are evaluated
  // before the call; an exception from it would not be caught here.
  expectConversion(
      output, L"get value as string of long value", [&] { return n->getValueAsString() == L"11"; },
      L"xml::Attribute::getValueAsString() Didn't give the text of the long value '" + n->getText() + L"'");
  expectConversion(
      output, L"get value as string of double value", [&] { return r->getValueAsString() == L"0.1"; },
      L"xml::Attribute::getValueAsString() Didn't give the text of the double value '" + r->getText() + L"'");
  // The value is dropped, as only the exception counts.
  expectFailure<BadTypeException>(
      output, L"get value as long failure", [&] { (void)s->getValueAsLong(); },
      L"xml::Attribute::getValueAsLong() Seems to work for string value");
  // 0.1 lies nearer to 0 than to 1; the fraction has to be rounded, not refused.
  expectConversion(
      output, L"get value as long of double value", [&] { return r->getValueAsLong() == 0; },
      L"xml::Attribute::getValueAsLong() Didn't round the double value '" + r->getText() + L"' to 0");
  expectFailure<BadTypeException>(
      output, L"get value as double failure", [&] { (void)s->getValueAsDouble(); },
      L"xml::Attribute::getValueAsDouble() Seems to work for string value '" + s->getText() + L"'");
  expectConversion(
      output, L"get value as double of long value", [&] { return n->getValueAsDouble() == 11.0; },
      L"xml::Attribute::getValueAsDouble() Didn't convert the long value '" + n->getText() + L"'");
}

}  // namespace

// The groups run between beginPlugin and endPlugin. An exception that escapes a group skips the
// remaining groups and endPlugin, and reaches the caller.
void runSelfTest(zelk::SelfTest& output, Xml& factory, const std::wstring& mainDirectory) {
  output.beginPlugin(L"Xml");
  const TestFiles files{mainDirectory + L"\\system\\Xml\\Test.xml", mainDirectory + L"\\system\\Xml\\InvalidTest.xml"};
  documentCases(output, factory, files);
  nodeListCases(output, factory, files);
  nodeCases(output, factory, files);
  attributeSetCases(output, factory, files);
  attributeValueCases(output, factory, files);
  output.endPlugin();
}

}  // namespace xml
