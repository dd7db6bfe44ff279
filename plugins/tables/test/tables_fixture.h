#pragma once

// A scratch folder of XML files and the XML service's factory, so tables are
// built from the same element forms the shipped files use.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TableImpl.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/XmlService.h"
#include "zelktest/recording_output.h"
#include "zelktest/scratch_folder.h"

class TablesFixture : public testing::Test {
 protected:
  TablesFixture() { std::filesystem::create_directories(folder_ / "system" / "tables"); }

  void writeTablesFile(const std::string& name, const std::string& body) {
    std::ofstream(folder_ / "system" / "tables" / name) << "<Tables Version=\"1.0.0\">" << body << "</Tables>";
  }
  std::wstring mainDirectory() const { return plat::fromUtf8(folder_.string()); }

  // The first Table element of a file holding only the given text.
  std::unique_ptr<TableImpl> table(const std::string& element) {
    writeTablesFile("one.xml", element);
    const auto document = factory_->createDocument();
    document->load(mainDirectory() + L"\\system\\tables\\one.xml");
    return std::make_unique<TableImpl>(*document->findNode(L"Tables/Table"));
  }

  zelktest::ScratchFolder scratch_{"tables-test"};
  const std::filesystem::path& folder_ = scratch_.path();
  std::unique_ptr<xml::XmlService> factory_ = xml::createXmlService();
};

// Table text of explicit entries: "<Entry><ValueDouble>v</ValueDouble></Entry>" per value.
inline std::string entries(const char* kind, const std::vector<std::string>& values) {
  std::string text;
  for (const auto& value : values) {
    text += std::string("<Entry><") + kind + ">" + value + "</" + kind + "></Entry>";
  }
  return text;
}
