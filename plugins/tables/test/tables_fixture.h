#pragma once

// A scratch folder of XML files and the XML service's factory, so tables are
// built from the same element forms the shipped files use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "TableImpl.h"
#include "XmlImpl.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "zelk/SelfTest.h"

class TablesFixture : public testing::Test {
 protected:
  TablesFixture()
      : folder_(std::filesystem::temp_directory_path() /
                ("tables-test-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "system" / "tables");
  }
  ~TablesFixture() override { std::filesystem::remove_all(folder_); }

  void writeTablesFile(const std::string& name, const std::string& body) {
    std::ofstream(folder_ / "system" / "tables" / name) << "<Tables Version=\"1.0.0\">" << body << "</Tables>";
  }
  std::wstring mainDirectory() const { return plat::fromUtf8(folder_.string()); }

  // The first Table element of a file holding only the given text.
  std::unique_ptr<TableImpl> table(const std::string& element) {
    writeTablesFile("one.xml", element);
    const auto document = factory_.createDocument();
    document->load(mainDirectory() + L"\\system\\tables\\one.xml");
    return std::make_unique<TableImpl>(*document->findNode(L"Tables/Table"));
  }

  std::filesystem::path folder_;
  xml::XmlImpl factory_;
};

// Table text of explicit entries: "<Entry><ValueDouble>v</ValueDouble></Entry>" per value.
inline std::string entries(const char* kind, const std::vector<std::string>& values) {
  std::string text;
  for (const auto& value : values) {
    text += std::string("<Entry><") + kind + ">" + value + "</" + kind + "></Entry>";
  }
  return text;
}

// Records a self test's cases as "title: ok" or "title: <first failed check>".
class RecordingSelfTest : public zelk::SelfTest {
 public:
  void beginPlugin(const std::wstring&) override {}
  void endPlugin() override {}
  void startTest(const std::wstring& name) override {
    open_ = name;
    failure_.clear();
  }
  void check(bool condition, const std::wstring& message) override {
    if (!condition && failure_.empty()) {
      failure_ = message;
    }
  }
  void stopTest() override { lines.push_back(open_ + L": " + (failure_.empty() ? L"ok" : failure_)); }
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
  std::wstring failure_;
};
