#pragma once

// What the cue list's tests share: descriptions read through the real XML
// service (the shipped files of the built tree, or small files of a test's
// own), and a root linked to a "Stored Cues" of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CueDescriptions.h"
#include "CueListTree.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelktest/attribute_item.h"
#include "zelktest/program_folder.h"
#include "zelktest/scratch_folder.h"

namespace cuelist_test {

// The descriptions of the built tree's system/cuelist, as the product sees them.
inline std::unique_ptr<cuelist::CueListDescriptions> shippedDescriptions(const std::wstring& product = L"Ta2") {
  auto service = xml::createXmlService(product);
  auto descriptions = std::make_unique<cuelist::CueListDescriptions>();
  descriptions->read(*service, plat::fromUtf8(zelktest::builtSystemArea("cuelist").string()) + L"/");
  return descriptions;
}

// Events.xml and Cues.xml of the test's own, in a folder of their own.
class DescriptionFiles {
 public:
  void write(const std::string& events, const std::string& cues) const {
    std::ofstream(folder_.path() / "Events.xml") << "<?xml version=\"1.0\"?>\n" << events;
    std::ofstream(folder_.path() / "Cues.xml") << "<?xml version=\"1.0\"?>\n" << cues;
  }
  std::wstring folder() const { return plat::fromUtf8(folder_.text()) + L"/"; }
  // Reads both files as the product sees them.
  std::unique_ptr<cuelist::CueListDescriptions> read(const std::wstring& product = L"Ta2") const {
    auto service = xml::createXmlService(product);
    auto descriptions = std::make_unique<cuelist::CueListDescriptions>();
    descriptions->read(*service, folder());
    return descriptions;
  }

 private:
  zelktest::ScratchFolder folder_{"cuelist"};
};

// One attribute element of the files.
inline std::string attribute(const std::string& name, const std::string& type, const std::string& initial = "",
                             const std::string& products = "") {
  return "<Attribute" + (products.empty() ? std::string() : " ProductName=\"" + products + "\"") + "><Name>" + name +
         "</Name><Type>" + type + "</Type>" +
         (initial.empty() ? std::string() : "<InitialValue>" + initial + "</InitialValue>") + "</Attribute>";
}

// The smallest Cues.xml a model accepts: "Cue" with what it sets, whose
// events name the kinds given.
inline std::string cueFile(const std::vector<std::string>& kinds = {"Snapshot"}) {
  std::string events;
  for (const std::string& kind : kinds)
    events += "<Event><Name>" + kind + "</Name><Type>" + kind + "</Type></Event>";
  return "<Cues><Cue><Name>Cue</Name><Events>" + events + "</Events><Attributes>" + attribute("Name", "string") +
         attribute("#", "double") + attribute("Enabled", "long") + attribute("Comment", "string") +
         attribute("Index", "long") + attribute("MIDITXEventNumbers", "longarray") + "</Attributes></Cue></Cues>";
}

// An Events.xml whose kind "Snapshot" has its text.
inline std::string eventFile(const std::string& moreKinds = "") {
  return "<Events><Event><Name>Snapshot</Name><Attributes>" + attribute("Snapshot", "string") +
         "</Attributes></Event>" + moreKinds + "</Events>";
}

// A root linked to a "Stored Cues" of the test's own, copying the shipped
// description "Cue".
class LinkedRoot : public testing::Test {
 protected:
  LinkedRoot() : descriptions(shippedDescriptions()) {
    status.getAttributes().add("Stored Cues", std::int32_t{0});
    root.link(storedCues(), *descriptions->cueDescription("Cue"));
  }
  ~LinkedRoot() override { root.unlink(); }

  zelk::Attribute& storedCues() { return status["Stored Cues"]; }
  std::vector<std::string> itemNames() const {
    std::vector<std::string> names;
    std::unique_ptr<zelk::DynamicCollectionConstIterator<cuelist::Cue>> it(root.cues().iterator());
    for (; !it->atEnd(); it->next())
      names.push_back(it->current()->getName());
    return names;
  }
  const zelk::Attribute& of(const std::string& item, const std::string& attribute) const {
    return root.cues().get(item).getAttributes().find(attribute);
  }

  std::unique_ptr<cuelist::CueListDescriptions> descriptions;
  zelktest::AttributeItem status{"Cue List"};
  cuelist::CueListImpl root;
};

}  // namespace cuelist_test
