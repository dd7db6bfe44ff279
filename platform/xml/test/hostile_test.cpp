// Files from USB sticks and peers must never make the parser read other files,
// reach the network or expand entities without bound.

#include "platform/xml.h"

#include <gtest/gtest.h>

#include "platform/text.h"
#include "temp_folder.h"

namespace {

using plat::XmlDocument;

// Each level refers ten times to the one below, so lol9 stands for 10^9 copies of the three-letter
// lol0, about 3 billion characters. The root uses it in an attribute and in its content, so both
// kinds of expansion are tried.
std::string billionLaughs() {
  std::string text = "<?xml version='1.0'?><!DOCTYPE lolz [<!ENTITY lol0 'lol'>";
  for (int level = 1; level <= 9; ++level) {
    text += "<!ENTITY lol" + std::to_string(level) + " '";
    for (int copy = 0; copy < 10; ++copy) {
      text += "&lol" + std::to_string(level - 1) + ";";
    }
    text += "'>";
  }
  return text + "]><lolz a='&lol9;'>&lol9;</lolz>";
}

class Hostile : public TempFolder {
protected:
  void SetUp() override {
    TempFolder::SetUp();
    write("secret.txt", "TOPSECRET");
    // The marker reaches a document through &leak; only if this DTD is actually read.
    write("secret.dtd", "<!ENTITY leak 'TOPSECRET'>");
  }

  // Either the parser refuses the file, or what it gives holds no secret and
  // stays small; the content is probed through every way a caller reads text.
  void expectSafe(const std::string& content) {
    XmlDocument document;
    // A refusal ends the check as a pass, so the expectations below apply only to files that load.
    const auto error = document.loadFile(write("hostile.xml", content));
    if (error) {
      return;
    }
    const auto root = document.documentElement();
    ASSERT_TRUE(root.has_value());
    const std::wstring texts[] = {root->text(), document.xml(),
                                  root->attributes().empty() ? L"" : root->attributes()[0].text()};
    for (const std::wstring& text : texts) {
      EXPECT_EQ(text.find(L"TOPSECRET"), std::wstring::npos);
      // Far above what these small files hold unexpanded, and far below the billions of characters
      // of a full expansion.
      EXPECT_LT(text.size(), 100000u);
    }
    // Here libxml2's XPath engine works out the string values of the element and of its attribute
    // a, a separate route from the text() calls above. The root is selected, and the check fails,
    // if either contains the marker.
    EXPECT_TRUE(root->selectAll(L"self::*[contains(., 'TOPSECRET') or contains(@a, 'TOPSECRET')]").empty());
  }
};

TEST_F(Hostile, EntityExpansionBombIsNotExpanded) {
  expectSafe(billionLaughs());
}

TEST_F(Hostile, ExternalEntitiesAndDtdsAreNeverRead) {
  const std::string secret = (folder_ / "secret.txt").string();
  const std::string dtd = (folder_ / "secret.dtd").string();
  // The five documents differ in how they reach outside: a file URL, a bare path used in content
  // and in an attribute, an external DTD, a parameter entity that pulls in the DTD, and an HTTP
  // URL on the loopback address.
  expectSafe("<!DOCTYPE r [<!ENTITY x SYSTEM 'file://" + secret + "'>]><r>&x;</r>");
  expectSafe("<!DOCTYPE r [<!ENTITY x SYSTEM '" + secret + "'>]><r a='&x;'>&x;</r>");
  expectSafe("<!DOCTYPE r SYSTEM '" + dtd + "'><r>&leak;</r>");
  expectSafe("<!DOCTYPE r [<!ENTITY % p SYSTEM '" + dtd + "'>%p;]><r>&leak;</r>");
  expectSafe("<!DOCTYPE r [<!ENTITY x SYSTEM 'http://127.0.0.1:9/x'>]><r>&x;</r>");
}

// The tags are never closed, so the file would be refused at any depth. Looking for "depth" in the
// reason proves that the nesting limit stopped the parser, not the missing end tags.
TEST_F(Hostile, HugeNestingIsRefused) {
  std::string deep;
  for (int level = 0; level < 100000; ++level) {
    deep += "<a>";
  }
  XmlDocument document;
  const auto error = document.loadFile(write("deep.xml", deep));
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->reason.find(L"depth"), std::wstring::npos) << plat::toUtf8(error->reason);
}

TEST_F(Hostile, StylesheetsCannotReadFiles) {
  const std::string secret = (folder_ / "secret.txt").string();
  // A file that is itself a stylesheet, so only a refusal keeps it out.
  const std::string secretStylesheet = plat::toUtf8(write(
      "secret.xsl",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:template match='/'><out>TOPSECRET</out></xsl:template></xsl:stylesheet>"));
  XmlDocument source;
  // The source must load, or the transforms below would prove nothing.
  ASSERT_FALSE(source.loadText(L"<r/>").has_value());
  const std::string stylesheets[] = {
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:template match='/'><out><xsl:copy-of select=\"document('" + secret + "')\"/></out></xsl:template>"
      "</xsl:stylesheet>",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:include href='" + secret + "'/></xsl:stylesheet>",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:import href='" + secretStylesheet + "'/></xsl:stylesheet>",
      "<xsl:stylesheet version='1.0' xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
      "<xsl:include href='" + secretStylesheet + "'/></xsl:stylesheet>",
  };
  for (const std::string& text : stylesheets) {
    XmlDocument stylesheet;
    // As plain XML each stylesheet has to load; its document(), include or import comes into play
    // only in transform(). A failure here would mean a broken test text, not a refusal.
    ASSERT_FALSE(stylesheet.loadText(plat::fromUtf8(text)).has_value());
    try {
      // Either outcome passes: an output without the marker, or an XmlError from the transform.
      // Another exception type is not caught here and fails the test.
      EXPECT_EQ(source.transform(stylesheet).xml().find(L"TOPSECRET"), std::wstring::npos);
    } catch (const plat::XmlError&) {
      // refused outright: as good
    }
  }
}

}  // namespace
