// The attribute definitions: the shipped file's pairs and the default set,
// and what a file of the test's own gives for a pair defined twice, names
// differing in case, an empty list and a definition without its parts.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "ClipboardAttributeDefinitions.h"
#include "clipboard_fixture.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"

namespace {

using Names = std::set<std::string, std::less<>>;

// Reads definitions from a path or from a text. A text is wrapped in the root element and written
// to a file first, so a test's own definitions are loaded the same way as the shipped ones.
class AttributeDefinitions : public clipboardtest::ClipboardFixture {
 protected:
  // The document is destroyed on return, so the definitions handed back must not depend on it. The
  // plug-in's start relies on the same.
  clipboard::ClipboardAttributeDefinitions read(const std::wstring& file) {
    const std::unique_ptr<xml::Document> document = xml_->createDocument();
    document->load(file);
    return clipboard::ClipboardAttributeDefinitions(*document);
  }
  clipboard::ClipboardAttributeDefinitions readText(const std::string& definitions) {
    return read(write("definitions.xml", "<?xml version=\"1.0\"?><ClipboardEntryAttributeDefinitions>" + definitions +
                                             "</ClipboardEntryAttributeDefinitions>"));
  }
  // The parts are put in unescaped: attributes is meant to hold markup, while function and
  // parameter must be free of XML's special characters.
  static std::string definition(const std::string& function, const std::string& parameter,
                                const std::string& attributes) {
    return "<ClipboardEntryAttributeDefinition><Function>" + function + "</Function><Parameter>" + parameter +
           "</Parameter><Attributes>" + attributes + "</Attributes></ClipboardEntryAttributeDefinition>";
  }
};

TEST_F(AttributeDefinitions, TheShippedPairsAndTheDefaultSet) {
  const clipboard::ClipboardAttributeDefinitions shipped = read(
      clipboard::clipboardConfigurationPath(clipboardtest::outFolder(), L"ClipboardEntryAttributeDefinitions.xml"));
  EXPECT_EQ(shipped.size(), 67u);
  // Compared as a set, so the order of the attributes in the file does not matter.
  const Names matrix{"Value", "Level", "Mute", "Position", "Pan"};
  EXPECT_EQ(shipped.attributesFor("Matrix", "Source 3"), matrix);
  EXPECT_EQ(shipped.attributesFor("Matrix Contributions", "Source 32"), matrix);
  EXPECT_EQ(shipped.attributesFor("Labels", "Short User"), Names{"Text"});
  const Names defaults{"Value", "AudioValue"};
  // A pair the file does not define gets the default set, even when its function has other pairs:
  // "Source 33" beside "Source 32", "Fixed" beside "Short User".
  EXPECT_EQ(shipped.attributesFor("Matrix", "Source 33"), defaults);
  EXPECT_EQ(shipped.attributesFor("Labels", "Fixed"), defaults);
  EXPECT_EQ(shipped.attributesFor("Equalizer", "LF Gain"), defaults);
}

TEST_F(AttributeDefinitions, APairDefinedTwiceKeepsItsFirstListAndNamesCompareExactly) {
  const clipboard::ClipboardAttributeDefinitions definitions =
      readText(definition("Matrix", "Source 1", "<Attribute>Level</Attribute>") +
               definition("Matrix", "Source 1", "<Attribute>Mute</Attribute><Attribute>Pan</Attribute>") +
               definition("Matrix", "Source 2", "") + definition("Labels", "User", "<Attribute>Text</Attribute>"));
  // Four definitions make three pairs. The second list for "Source 1" is dropped whole, so Mute
  // and Pan do not join Level, and "Source 2" counts as defined although its list is empty; it
  // does not fall back to the defaults.
  EXPECT_EQ(definitions.size(), 3u);
  EXPECT_EQ(definitions.attributesFor("Matrix", "Source 1"), Names{"Level"});
  EXPECT_EQ(definitions.attributesFor("Matrix", "Source 2"), Names{}) << "an empty list copies nothing";
  EXPECT_EQ(definitions.attributesFor("matrix", "Source 1"), (Names{"Value", "AudioValue"}));
  EXPECT_EQ(definitions.attributesFor("Labels", "user"), (Names{"Value", "AudioValue"}));
}

TEST_F(AttributeDefinitions, ADefinitionWithoutItsPartsIsNotRead) {
  // Each text lacks exactly one part: the function, the parameter, then the attribute list. The
  // first two carry an empty list, which is allowed, so only the missing name can cause the
  // exception.
  for (const std::string& broken :
       {std::string("<ClipboardEntryAttributeDefinition><Parameter>P</Parameter><Attributes/>"
                    "</ClipboardEntryAttributeDefinition>"),
        std::string("<ClipboardEntryAttributeDefinition><Function>F</Function><Attributes/>"
                    "</ClipboardEntryAttributeDefinition>"),
        std::string("<ClipboardEntryAttributeDefinition><Function>F</Function><Parameter>P</Parameter>"
                    "</ClipboardEntryAttributeDefinition>")}) {
    SCOPED_TRACE(broken);
    EXPECT_THROW(readText(broken), xml::NotFoundException);
  }
}

}  // namespace
