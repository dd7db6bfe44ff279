#include "XmlSelfTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "service_fixture.h"
#include "xml/Exceptions.h"
#include "zelk/SelfTest.h"

namespace {

// Writes one line per closed case: its name and "ok" or the first failure.
class RecordingOutput : public zelk::SelfTest {
public:
  void beginPlugin(const std::wstring& name) override { lines.push_back(L"begin " + name); }
  void endPlugin() override { lines.push_back(L"end"); }
  void startTest(const std::wstring& name) override {
    open_ = name;
    failures_.clear();
  }
  void check(bool condition, const std::wstring& message) override {
    if (!condition) {
      failures_.push_back(message);
    }
  }
  void stopTest() override { failures_.empty() ? succeeded() : failed(failures_.front()); }
  void succeeded() override { lines.push_back(open_ + L": ok"); }
  void failed(const std::wstring& reason) override { lines.push_back(open_ + L": " + reason); }
  std::int32_t succeededCount(const std::wstring&) override { return 0; }
  std::int32_t failedCount(const std::wstring&) override { return 0; }
  std::int32_t totalSucceeded() override { return 0; }
  std::int32_t totalFailed() override { return 0; }
  void writeSummary() override {}

  std::vector<std::wstring> lines;

private:
  std::wstring open_;
  std::vector<std::wstring> failures_;
};

// The shipped folder is "system/xml"; the test asks for "\system\Xml\", which
// the file layer finds regardless of case.
TEST(XmlSelfTest, RunsEveryCaseOnTheShippedFiles) {
  const std::wstring mainDirectory =
      plat::fromUtf8(std::filesystem::path(ZELK_XML_SYSTEM_DIR).parent_path().parent_path().string());
  xml::XmlImpl factory;
  factory.setProduct(L"Di6");
  RecordingOutput output;
  xml::runSelfTest(output, factory, mainDirectory);
  // The four conversions that read a number as text or a fraction as a long
  // succeed under the service's rules, so those cases report failures.
  const std::vector<std::wstring> expected = {
      L"begin Xml",
      L"open document: ok",
      L"open document failure: ok",
      L"access root node of document: ok",
      L"access root node of document failure: ok",
      L"find nodes in document: ok",
      L"find nodes in document failure: ok",
      L"get node by index: ok",
      L"get node by index failure: ok",
      L"get node count: ok",
      L"get child nodes: ok",
      L"get attributes: ok",
      L"find attribute: ok",
      L"find attribute failure: ok",
      L"get text: ok",
      L"get value as...: ok",
      L"get value as string failure: xml::Attribute::getValueAsString() Seems to work for long value",
      L"get value as string failure: xml::Attribute::getValueAsString() Seems to work for double value",
      L"get value as long failure: ok",
      L"get value as long failure: xml::Attribute::getValueAsLong() Seems to work for double value",
      L"get value as double failure: ok",
      L"get value as double failure: xml::Attribute::getValueAsDouble() Seems to work for long value '11'",
      L"end",
  };
  EXPECT_EQ(output.lines, expected);
}

class XmlSelfTestWithoutFiles : public TempFolder {};

TEST_F(XmlSelfTestWithoutFiles, AMissingTestFileEndsTheRunInTheThirdCase) {
  std::filesystem::create_directories(folder_ / "system" / "Xml");
  write("system/Xml/InvalidTest.xml", "<Items>");
  xml::XmlImpl factory;
  RecordingOutput output;
  EXPECT_THROW(xml::runSelfTest(output, factory, at("")), xml::OpenFailedException);
  const std::vector<std::wstring> expected = {
      L"begin Xml",
      L"open document: xml::Document::load() Not able to open valid document",
      L"open document failure: ok",
  };
  EXPECT_EQ(output.lines, expected);
}

}  // namespace
