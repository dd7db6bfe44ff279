/*
 * Turns one XML element of the mappings into a MapEntry record. The readers build on each other:
 * plain reads the names and the target, withTable adds the table and knob adds the sensitivities,
 * while vca extends plain and faderHalo stands alone. Required children are read without a check,
 * so a missing one throws; optional ones are tested first and leave the default.
 */
#include "MapEntry.h"

#include <memory>

#include "xml/Node.h"

namespace maplogic {

namespace entryreading {

std::string childText(const xml::Node& node, const std::string& path) { return node.findNode(path)->getTextNarrow(); }

// Gives an empty string for a missing child, which callers cannot tell from an empty element.
std::string optionalChildText(const xml::Node& node, const std::string& path) {
  return node.hasNode(path) ? childText(node, path) : std::string();
}

}  // namespace entryreading

MapEntry MapEntryReader::plain(const xml::Node& node) {
  MapEntry entry;
  entry.name = entryreading::childText(node, "Name");
  entry.linkType = entryreading::childText(node, "LinkType");
  // Only the first star counts: "Ch*Mute" becomes "Mute", and "a*b*c" becomes "b*c". The flag
  // keeps the fact that a star was there.
  const std::size_t star = entry.name.find('*');
  if (star != std::string::npos) {
    entry.name = entry.name.substr(star + 1);
    entry.wildcard = true;
  }
  if (node.hasNode(std::string("MixerParameter"))) {
    std::unique_ptr<xml::Node> mixer = node.findNode(std::string("MixerParameter"));
    entry.hasMixerParameter = true;
    entry.function = entryreading::childText(*mixer, "Function");
    entry.parameter = entryreading::optionalChildText(*mixer, "Parameter");
    entry.attribute = entryreading::childText(*mixer, "Attribute");
  } else {
    entry.attributePath = entryreading::optionalChildText(node, "AttributePath");
  }
  return entry;
}

MapEntry MapEntryReader::withTable(const xml::Node& node) {
  MapEntry entry = plain(node);
  if (node.hasNode(std::string("Table"))) entry.table = entryreading::childText(node, "Table");
  return entry;
}

// Without any "Sensitivity" the default range stays, which covers every value at one tick per
// step.
MapEntry MapEntryReader::knob(const xml::Node& node) {
  MapEntry entry = withTable(node);
  std::unique_ptr<xml::Nodes> sensitivities = node.findNodes(std::string("Sensitivity"));
  const std::int32_t count = sensitivities->getCount();
  if (count == 1) {
    // A single sensitivity applies to every value: equal bounds match all, and "From" and "To" are
    // not looked at.
    entry.ranges = {SensitivityRange{0, 0, sensitivities->getAt(0)->getValueAsDouble()}};
  } else if (count > 1) {
    // The default range must go first, as it matches everything and would hide the ranges read
    // here. If the first element lacks a bound the list stays empty, and the knob then does
    // nothing.
    entry.ranges.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      std::unique_ptr<xml::Node> element = sensitivities->getAt(i);
      std::unique_ptr<xml::Attributes> attributes = element->getAttributes();
      // A range without both bounds ends the list; those read so far stay.
      if (!attributes->has(std::string("From")) || !attributes->has(std::string("To"))) break;
      entry.ranges.push_back({attributes->find(std::string("From"))->getValueAsDouble(),
                              attributes->find(std::string("To"))->getValueAsDouble(), element->getValueAsDouble()});
    }
  }
  return entry;
}

// Does not go through plain, so a star stays in the name and no mixer target is read.
MapEntry MapEntryReader::faderHalo(const xml::Node& node) {
  MapEntry entry;
  entry.name = entryreading::childText(node, "Name");
  entry.linkType = entryreading::childText(node, "LinkType");
  if (node.hasNode(std::string("Value"))) entry.value = node.findNode(std::string("Value"))->getValueAsLong();
  return entry;
}

MapEntry MapEntryReader::vca(const xml::Node& node) {
  MapEntry entry = plain(node);
  // Makes "MixerParameter" required here, although plain accepts an entry without it.
  entry.update = entryreading::childText(*node.findNode(std::string("MixerParameter")), "Update");
  return entry;
}

}  // namespace maplogic
