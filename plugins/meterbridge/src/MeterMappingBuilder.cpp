/*
 * Walks the XML map and the host's item tree side by side: build turns each Path's Root into
 * items, and visit goes down from each item along the SubItem elements. The position of the next
 * meter, group_ and index_, is one running state for the whole walk; followChannelName moves it on
 * at each item, and it is not put back when visit returns. The mapping therefore depends on the
 * order of the elements and of the items a search finds.
 */
#include "MeterMappingBuilder.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/Plugins.h"
#include "zelk/SearchImpl.h"

namespace meterbridge {

namespace {

// Exclusive upper bound of an index in visit: 0 to 162 are mapped.
constexpr std::int32_t kMappedSlots = 163;

// The text of the element's first Root child, none when it has no Root.
bool firstRoot(const xml::Node& element, std::string& root) {
  const std::unique_ptr<xml::Nodes> roots = element.findNodes(std::string("Root"));
  if (roots->getCount() == 0) return false;
  root = roots->getAt(0)->getTextNarrow();
  return true;
}

// The first path element picks the plug-in, the rest is searched from its root. A path of one
// element yields the root itself. A null plug-in or root is thrown as InvalidSearchString, so
// build skips that Path as it does a malformed one.
std::vector<zelk::GenericItem*> searchFromHost(zelk::Plugins& host, const std::string& path) {
  ItemSearchImpl<zelk::GenericItem> search(path);
  zelk::Plugin* plugin = host.getPlugin(plat::widenBytes(search.current()));
  zelk::GenericItem* root = plugin != nullptr ? plugin->getRoot() : nullptr;
  if (root == nullptr) throw zelk::InvalidSearchString{search.current()};
  if (search.isLast()) return {root};
  search.advance();
  root->search(search);
  return search.getItems();
}

// The star only fills the place that the plug-in name has in a host search, and advance steps over
// it: for "Meters\Peak" the search begins with "Meters" at the item.
std::vector<zelk::GenericItem*> searchFromItem(zelk::GenericItem& item, const std::string& path) {
  ItemSearchImpl<zelk::GenericItem> search("*\\" + path);
  search.advance();
  item.search(search);
  return search.getItems();
}

void traceSkipped(const std::string& root) {
  plat::debugOutput(L"MeterBridge: '" + plat::fromUtf8(root) + L"' is no valid item search; skipped\n");
}

}  // namespace

// A name that fits no rule leaves group and index alone, so a meter item below strip "5" still
// counts as input index 4. "Bus" is tested before the digits, or "2 Bus" would become an input;
// apart from "1 Bus", the number in a bus name is not read, only counted on from the last index.
void followChannelName(const std::string& name, MeterGroup& group, std::int32_t& index) {
  if (name.find("Bus") != std::string::npos) {
    index = name == "1 Bus" ? 0 : index + 1;
    group = MeterGroup::buses;
  } else if (name.find("Mix") == std::string::npos) {
    std::int32_t number = 0;
    // Reads leading digits only, so "12 Vox" gives 12 and a name without digits gives 0. The limit
    // of 1000 ends the loop long before a long number could overflow.
    for (std::size_t i = 0; i < name.size() && name[i] >= '0' && name[i] <= '9' && number <= 1000; ++i) {
      number = number * 10 + (name[i] - '0');
    }
    if (number >= 1 && number <= 128) {
      group = MeterGroup::inputs;
      index = number - 1;
    }
  } else {
    if (name == "Mix L") index = 0;
    if (name == "Mix R") index = 1;
    if (name == "Mix C") index = 2;
    group = MeterGroup::masters;
  }
}

void MeterMappingBuilder::build(zelk::Plugins& host, Meters& meters) {
  host_ = &host;
  meters_ = &meters;
  // Starts before any channel, so that Meters::add refuses attributes met until a name has set the
  // group.
  group_ = MeterGroup::none;
  index_ = 0;
  xml::Xml* service = xml::findXml(host);
  if (service == nullptr) throw std::runtime_error("the plug-in Xml is not loaded");
  std::unique_ptr<xml::Document> document = service->createDocument();
  document->load(host.getValue(L"MainDirectory") + kMeterMapFile);
  const std::unique_ptr<xml::Nodes> paths = document->findNodes(std::wstring(L"Paths/Path"));
  for (std::int32_t p = 0; p < paths->getCount(); ++p) {
    const std::unique_ptr<xml::Node> path = paths->getAt(p);
    std::string root;
    if (!firstRoot(*path, root)) continue;
    std::vector<zelk::GenericItem*> found;
    try {
      found = searchFromHost(host, root);
    } catch (const zelk::InvalidSearchString&) {
      traceSkipped(root);
      continue;
    }
    for (zelk::GenericItem* item : found)
      visit(*item, *path);
  }
}

void MeterMappingBuilder::visit(zelk::GenericItem& item, const xml::Node& element) {
  followChannelName(item.getName(), group_, index_);
  const std::unique_ptr<xml::Nodes> children = element.getChildNodes();
  const std::unique_ptr<xml::Attributes> marks = element.getAttributes();
  const bool hasCategory = marks->has(std::string("Category"));
  const std::string category = hasCategory ? plat::narrowLow8(marks->find(std::string("Category"))->getText()) : "";
  for (std::int32_t c = 0; c < children->getCount(); ++c) {
    const std::unique_ptr<xml::Node> child = children->getAt(c);
    if (child->getNameNarrow() != "Attribute") continue;
    // Attributes come before the SubItems because visiting those moves group_ and index_ on to
    // other channels. A missing attribute is passed over silently.
    zelk::Attribute* attribute = item.getAttributes().lookup(child->getTextNarrow());
    if (attribute != nullptr && hasCategory && index_ >= 0 && index_ < kMappedSlots) {
      meters_->add(group_, index_, category, *attribute);
    }
  }
  for (std::int32_t c = 0; c < children->getCount(); ++c) {
    const std::unique_ptr<xml::Node> child = children->getAt(c);
    if (child->getNameNarrow() != "SubItem") continue;
    std::string root;
    if (!firstRoot(*child, root)) continue;
    std::vector<zelk::GenericItem*> found;
    try {
      found = searchFromItem(item, root);
    } catch (const zelk::InvalidSearchString&) {
      traceSkipped(root);
      continue;
    }
    // Each recursion goes one XML element deeper, so the nesting of the map bounds its depth. The
    // child's own Category applies there; it is not inherited.
    for (zelk::GenericItem* sub : found)
      visit(*sub, *child);
  }
}

}  // namespace meterbridge
