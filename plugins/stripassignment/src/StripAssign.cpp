/*
 * Turns stripassigns.xml into working per-bay objects. StripAssignments::setUp loads the file and
 * hands each Mode to readMode, which finds the matching strip-logic mode and its groups. Each
 * StripAssign node below it is read into a configuration and then makes one object per virtual
 * bay. Faults at any depth are thrown and end in StripAssignments::setUp, which posts one message
 * and returns false; nodes finished before the fault stay in nodes_.
 */
#include "StripAssign.h"

#include <memory>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"
#include "zelk/PathPlaceholders.h"
#include "zelk/SearchImpl.h"

namespace stripassignment {

namespace {

const wchar_t kFile[] = L"\\system\\stripassignment\\stripassigns.xml";

std::string narrowText(const xml::Node& node, const char* path) {
  return plat::toUtf8(node.findNode(std::string(path))->getText());
}

std::vector<std::string> texts(const xml::Node& node, const char* list, const char* element) {
  std::vector<std::string> result;
  const std::unique_ptr<xml::Nodes> found = node.findNode(std::string(list))->findNodes(std::string(element));
  for (std::int32_t i = 0; i < found->getCount(); ++i)
    result.push_back(plat::toUtf8(found->getAt(i)->getText()));
  return result;
}

// The text of the exception being handled; call it inside a catch block only.
std::wstring faultText() {
  // The bare throw raises the current exception again, so one set of handlers can draw the text
  // from either type. An exception of another type would leave this function.
  try {
    throw;
  } catch (const zelk::Exception& exception) {
    return exception.getMessage();
  } catch (const StripAssignFault& fault) {
    return fault.text;
  }
}

}  // namespace

// The text is taken by value, so the configured pattern of the caller stays unchanged and can be
// filled in again for the next strip or page.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
  zelk::replaceFirstFrom(text, placeholder, placeholder.size(), value, 0);
  return text;
}

// Null stands both for a path that the search rejects and for one that matches nothing, so callers
// must check the result. With several matches the first one counts. Other exceptions pass through.
zelk::Attribute* firstAttribute(zelk::Plugins& host, const std::string& path) {
  SearchImpl search(path);
  try {
    host.search(search);
  } catch (const zelk::InvalidSearchString&) {
    return nullptr;
  }
  const std::vector<zelk::Attribute*> found = search.getResults();
  return found.empty() ? nullptr : found.front();
}

StripAssignConfig readStripAssign(const xml::Node& node) {
  StripAssignConfig config;
  config.name = narrowText(node, "Name");
  config.bayType = narrowText(node, "Baytype");
  config.mappingType = narrowText(node, "MappingType");
  config.mappingsPerStrip = node.findNode(std::string("MappingsPerStrip"))->getValueAsLong();
  config.triggerPath = narrowText(node, "Trigger/Name");
  config.triggerValue = node.findNode(std::string("Trigger/Value"))->getText();
  config.sourceButtons = narrowText(node, "StripAssignSourceButtons/Name");
  config.pageKeys = narrowText(node, "StripAssignSelectButtons/Name");
  config.selectKey = narrowText(node, "StripAssignSoloSelectButton/Name");
  config.selectLed = narrowText(node, "StripAssignSoloSelectLed/Name");
  config.exitButton = narrowText(node, "ExitButton/Name");
  config.noneButton = narrowText(node, "NoneButton/Name");
  config.tabButtons = texts(node, "TabButtons", "TabButton");
  config.stripTypes = texts(node, "StripTypes", "StripType");
  const std::unique_ptr<xml::Nodes> pages = node.findNode(std::string("Pages"))->findNodes(std::string("Page"));
  for (std::int32_t i = 0; i < pages->getCount(); ++i) {
    const std::unique_ptr<xml::Node> page = pages->getAt(i);
    // The bank and the display name are added together, so entry i of both lists belongs to the
    // same page.
    config.pageBanks.push_back(narrowText(*page, "Name"));
    config.pageNames.push_back(page->findNode(std::string("DisplayName"))->getText());
  }
  return config;
}

void StripAssign::setUp(StripAssignContext& context, zelk::GenericCollection& groups) {
  // The bay type is part of the search path as a condition on the attribute, so each result stands
  // for one bay of that type. Only the number of results is used.
  SearchImpl search("VirtualDesk\\Bays\\*\\Attributes\\Bay Type=" + config_.bayType);
  context.host.search(search);
  const std::size_t count = search.getResults().size();
  if (count == 0) throw StripAssignFault{plat::widenBytes("no virtual bay has the Bay Type '" + config_.bayType + "'")};
  zelk::GenericItem* group = nullptr;
  // The loop ends at the first group whose name equals the node's Name; the pointer refers into
  // the strip-logic collection and owns nothing.
  for (std::size_t i = 0; i < groups.getCount() && group == nullptr; ++i)
    group = groups.getAt(i).getName() == config_.name ? &groups.getAt(i) : nullptr;
  if (group == nullptr) throw StripAssignFault{plat::widenBytes("strip logic has no group '" + config_.name + "'")};
  for (std::size_t n = 0; n < count; ++n) {
    auto bay = std::make_unique<StripAssignmentPerBay>(config_, context);
    // The bay is set up before it is stored, so one that throws is destroyed again and never
    // enters bays_. The index passed on counts from 0.
    bay->setUp(n, *group);
    bays_.push_back(std::move(bay));
  }
}

// Members are initialised in the order of their declaration, and context_ is given sources_, so
// sources_ must stay declared before it.
StripAssignments::StripAssignments(const StripAssignServices& services)
    : services_(services),
      sources_(services.mixer.channels()),
      context_{services.host, services.desk, services.screens, sources_, services.product} {}

bool StripAssignments::setUp() {
  try {
    std::unique_ptr<xml::Document> document = services_.xml.createDocument();
    document->load(services_.mainDirectory + kFile);
    const std::unique_ptr<xml::Nodes> modes =
        document->findNode(std::wstring(L"Modes"))->findNodes(std::string("Mode"));
    for (std::int32_t i = 0; i < modes->getCount(); ++i)
      readMode(*modes->getAt(i));
    // Reached only when every mode was read without a fault; a file with no Mode elements also
    // counts as success.
    return true;
  } catch (const zelk::Exception&) {
    // Two handlers are needed because the two fault types are caught separately, and both leave
    // the wording to faultText().
    services_.fault(L"The strip assignment cannot start: " + faultText());
  } catch (const StripAssignFault&) {
    services_.fault(L"The strip assignment cannot start: " + faultText());
  }
  return false;
}

void StripAssignments::readMode(const xml::Node& mode) {
  const std::string name = narrowText(mode, "NameToUse");
  striplogic::Mode* found = services_.stripLogic.modes().lookup(name);
  if (found == nullptr) throw StripAssignFault{plat::widenBytes("strip logic has no mode '" + name + "'")};
  zelk::GenericCollection* groups = nullptr;
  // The groups are found by the collection's name, so their position among the mode's collections
  // does not matter.
  for (std::size_t i = 0; i < found->getCollectionCount() && groups == nullptr; ++i)
    groups = found->getCollection(i).getName() == "Groups" ? &found->getCollection(i) : nullptr;
  if (groups == nullptr) throw StripAssignFault{plat::widenBytes("the strip-logic mode '" + name + "' has no groups")};
  const std::unique_ptr<xml::Nodes> nodes =
      mode.findNode(std::string("StripAssigns"))->findNodes(std::string("StripAssign"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    // Held by pointer so that the node, and the configuration it hands to its bays, keeps its
    // address when nodes_ grows.
    auto node = std::make_unique<StripAssign>(readStripAssign(*nodes->getAt(i)));
    node->setUp(context_, *groups);
    nodes_.push_back(std::move(node));
  }
}

}  // namespace stripassignment
