/*
 * Runs the Xml self test against real folders and compares every recorded line with what is
 * expected. The shipped files must pass all cases, while files written by the tests show how wrong
 * values and a missing file are reported. Each test makes its own factory and output, so no lines
 * carry over.
 */
#include "XmlSelfTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "service_fixture.h"
#include "xml/Exceptions.h"
#include "xml_self_test_cases.h"
#include "zelk_test_env.h"

namespace {

// The shipped folder is "system/xml"; the test asks for "\system\Xml\", which
// the file layer finds regardless of case.
TEST(XmlSelfTest, RunsEveryCaseOnTheShippedFiles) {
  // Two parent_path() steps drop "xml" and "system" and leave the main folder. The declared path
  // must not end in a slash, or the first step would remove only that.
  const std::wstring mainDirectory = plat::fromUtf8(
      std::filesystem::path(zelktest::declared("ZELK_XML_SYSTEM_DIR")).parent_path().parent_path().string());
  xml::XmlImpl factory;
  factory.setProduct(L"Di6");
  zelktest::RecordingOutput output;
  xml::runSelfTest(output, factory, mainDirectory);
  EXPECT_EQ(output.lines, everyXmlCasePassed());
}

class XmlSelfTestOnOtherFiles : public TempFolder {};

// Values other than the ones the cases expect show that the conversion cases
// check what the conversions give, not merely that they do not throw.
TEST_F(XmlSelfTestOnOtherFiles, OtherValuesFailTheValueCases) {
  std::filesystem::create_directories(folder_ / "system" / "Xml");
  // Long and Double differ from the values the cases look for, while the structure still satisfies
  // the cases before them. 0.6 is chosen to round to 1, where the case wants 0.
  write("system/Xml/Test.xml", R"(<Items><Item String="Text1" Long="12" Double="0.6"/><Item/></Items>)");
  write("system/Xml/InvalidTest.xml", "<Items>");
  xml::XmlImpl factory;
  zelktest::RecordingOutput output;
  xml::runSelfTest(output, factory, at(""));
  std::vector<std::wstring> expected = everyXmlCasePassed();
  // Cuts the last eight lines, which are the seven value cases and "end", and puts their expected
  // replacements in. A case added at the end of the list changes this number.
  expected.resize(expected.size() - 8);
  expected.insert(expected.end(), {
      L"get value as...: xml::Attribute::getValueAsLong() Didn't get the value which is stored in the Testfile",
      L"get value as string of long value: xml::Attribute::getValueAsString() Didn't give the text of the long "
      L"value '12'",
      L"get value as string of double value: xml::Attribute::getValueAsString() Didn't give the text of the double "
      L"value '0.6'",
      L"get value as long failure: ok",
      L"get value as long of double value: xml::Attribute::getValueAsLong() Didn't round the double value '0.6' to 0",
      L"get value as double failure: ok",
      L"get value as double of long value: xml::Attribute::getValueAsDouble() Didn't convert the long value '12'",
      L"end",
  });
  EXPECT_EQ(output.lines, expected);
}

TEST_F(XmlSelfTestOnOtherFiles, AMissingTestFileEndsTheRunInTheThirdCase) {
  std::filesystem::create_directories(folder_ / "system" / "Xml");
  write("system/Xml/InvalidTest.xml", "<Items>");
  xml::XmlImpl factory;
  zelktest::RecordingOutput output;
  // The first case catches the failed load and records it; the third lets it escape. That case is
  // never closed, so neither it nor "end" has a line.
  EXPECT_THROW(xml::runSelfTest(output, factory, at("")), xml::OpenFailedException);
  const std::vector<std::wstring> expected = {
      L"begin Xml",
      L"open document: xml::Document::load() Not able to open valid document",
      L"open document failure: ok",
  };
  EXPECT_EQ(output.lines, expected);
}

}  // namespace
