/*
 * Turns a tree of items into text on a stream: an indented dump, totals, a clipboard listing, or a
 * line of hashes per path. The dump, the totals and the hash listing recurse from the root through
 * the fixed collections first and then the dynamic ones, so their order follows the tree's own.
 * Values become text through valueText, which the dump and the clipboard listing share. Nothing is
 * kept between calls; the tree is only read, and the hashes come from a callback the caller passes
 * in.
 */
#include "treedump/TreeDump.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"

namespace treedump {

namespace {

// The items of a dynamic collection, in its order.
std::vector<const zelk::GenericItem*> itemsOf(const zelk::GenericDynamicCollection& collection) {
  // The pointers are borrowed from the collection, so the list is good only while those items
  // exist. The iterator itself is owned here and freed on return.
  std::vector<const zelk::GenericItem*> items;
  std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> it(collection.iterator());
  for (; !it->atEnd(); it->next()) items.push_back(it->current());
  return items;
}

// Adds to the totals instead of resetting them. The root's attributes are counted, but the root
// itself is in no items entry, since items are counted through the collection holding them.
void count(const zelk::GenericItem& item, TreeCounts& counts) {
  counts.attributes += item.getAttributes().getCount();
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    const zelk::GenericCollection& collection = item.getCollection(i);
    // Keyed by name alone, so collections of the same name under different parents share one
    // total: two parents with 3 and 5 give 8.
    counts.items[collection.getName()] += collection.getCount();
    for (std::size_t k = 0; k < collection.getCount(); ++k) count(collection.getAt(k), counts);
  }
  for (std::size_t i = 0; i < item.getDynamicCollectionCount(); ++i) {
    const zelk::GenericDynamicCollection& collection = item.getDynamicCollection(i);
    counts.items[collection.name()] += collection.size();
    for (const zelk::GenericItem* element : itemsOf(collection)) count(*element, counts);
  }
}

template <class Array, class Each>
std::string joined(const Array& values, Each each) {
  std::string text = "{";
  bool first = true;
  for (const auto& value : values) {
    // A flag is needed because the text already starts with the brace and an element may be empty:
    // an empty element and "A" give "{|A}", no elements give "{}".
    if (!first) text += "|";
    text += each(value);
    first = false;
  }
  return text + "}";
}

// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 stays "0.5", where
// std::to_string would give "0.500000", and 1234567 becomes "1.23457e+06".
std::string number(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string referenceName(const zelk::ItemReference& reference) {
  // A reference that is not null may still yield no item, so both cases end as an empty name,
  // which valueText shows as "<>".
  const zelk::GenericItem* target = reference.isNull() ? nullptr : reference.getItem();
  return target ? target->getName() : std::string();
}

void print(const zelk::GenericItem& item, std::ostream& out, int level, int maxDepth, bool withAttributes) {
  // Four blanks a level, with collection lines two further in: an item at level 1 starts after 4
  // blanks, its collections after 6.
  const std::string indent(static_cast<std::size_t>(level) * 4, ' ');
  const zelk::Attributes& attributes = item.getAttributes();
  out << indent << item.getName();
  if (withAttributes) {
    for (std::size_t i = 0; i < attributes.getCount(); ++i) {
      const zelk::Attribute& attribute = attributes.getAt(i);
      out << (i == 0 ? "  " : ", ") << attribute.getName() << '=' << valueText(attribute);
    }
  } else if (attributes.getCount() != 0) {
    out << "  (" << attributes.getCount() << " attributes)";
  }
  out << '\n';
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    const zelk::GenericCollection& collection = item.getCollection(i);
    out << indent << "  " << collection.getName() << ": " << collection.getCount() << '\n';
    // Tested after the count line is written, so a cut collection still shows its size. With
    // maxDepth 0 the root and its collection sizes appear but no items below; a negative maxDepth
    // sets no limit.
    if (maxDepth >= 0 && level >= maxDepth) continue;
    for (std::size_t k = 0; k < collection.getCount(); ++k)
      print(collection.getAt(k), out, level + 1, maxDepth, withAttributes);
  }
  for (std::size_t i = 0; i < item.getDynamicCollectionCount(); ++i) {
    const zelk::GenericDynamicCollection& collection = item.getDynamicCollection(i);
    out << indent << "  " << collection.name() << ": " << collection.size() << '\n';
    if (maxDepth >= 0 && level >= maxDepth) continue;
    for (const zelk::GenericItem* element : itemsOf(collection)) print(*element, out, level + 1, maxDepth, withAttributes);
  }
}

}  // namespace

TreeCounts countTree(const zelk::GenericItem& root) {
  TreeCounts counts;
  count(root, counts);
  return counts;
}

// Separate from the live probe's function of the same name, which writes strings without quotes
// and arrays without braces; a change here leaves the probe's lines as they are.
std::string valueText(const zelk::Attribute& attribute) {
  switch (attribute.getType()) {
    case zelk::kTypeLong:
      return std::to_string(attribute.getValueAsLong());
    case zelk::kTypeDouble:
      return number(attribute.getValueAsDouble());
    case zelk::kTypeString:
      return '"' + plat::toUtf8(attribute.getValueAsString()) + '"';
    case zelk::kTypeItemReference:
      return '<' + referenceName(attribute.getValueAsItemReference()) + '>';
    case zelk::kTypeLongArray:
      return joined(attribute.getValueAsLongArray(), [](std::int32_t v) { return std::to_string(v); });
    case zelk::kTypeDoubleArray:
      return joined(attribute.getValueAsDoubleArray(), number);
    case zelk::kTypeStringArray:
      return joined(attribute.getValueAsStringArray(), [](const std::wstring& v) { return plat::toUtf8(v); });
    case zelk::kTypeItemReferenceArray:
      return joined(attribute.getValueAsItemReferenceArray(), referenceName);
    case zelk::kTypeLongList:
      return joined(attribute.getValueAsLongList(), [](std::int32_t v) { return std::to_string(v); });
    case zelk::kTypeDoubleList:
      return joined(attribute.getValueAsDoubleList(), number);
    case zelk::kTypeStringList:
      return joined(attribute.getValueAsStringList(), [](const std::wstring& v) { return plat::toUtf8(v); });
    default:
      // Types without a case above print as a question mark, so the dump goes on past them.
      return "?";
  }
}

void printCounts(const TreeCounts& counts, std::ostream& out) {
  out << "counts:";
  // The comma after every entry leads into the attribute total: "counts: Channels 2, Attributes
  // 10".
  for (const auto& [name, number] : counts.items) out << ' ' << name << ' ' << number << ',';
  out << " Attributes " << counts.attributes << '\n';
}

void printClipboard(const zelk::GenericItem& root, std::ostream& out) {
  // Relies on position: the root's first dynamic collection holds the entries, and an entry's
  // first one its values. Only a tree of that shape may be passed.
  const zelk::GenericDynamicCollection& entries = root.getDynamicCollection(0);
  out << root.getName() << ": " << entries.size() << " entries\n";
  for (const zelk::GenericItem* entry : itemsOf(entries)) {
    const zelk::GenericDynamicCollection& values = entry->getDynamicCollection(0);
    out << "  " << entry->getName() << " (" << values.size() << " values)";
    const zelk::Attributes& attributes = entry->getAttributes();
    for (std::size_t i = 0; i < attributes.getCount(); ++i)
      out << (i == 0 ? "  " : ", ") << attributes.getAt(i).getName() << '=' << valueText(attributes.getAt(i));
    out << '\n';
    for (const zelk::GenericItem* value : itemsOf(values)) {
      const zelk::Attributes& fields = value->getAttributes();
      const auto text = [&fields](const char* name) {
        const zelk::Attribute* field = fields.lookup(name);
        // A missing field becomes empty text, so the bars between the three names stay in place.
        return field == nullptr ? std::string() : plat::toUtf8(field->getValueAsString());
      };
      out << "    ";
      if (fields.contains("Channel")) out << text("Channel") << ": ";
      out << text("Function") << '|' << text("Parameter") << '|' << text("Attribute") << " = ";
      // A string is written here without the quotes valueText would add. With no "Value" attribute
      // the line ends after the equals sign.
      if (const zelk::Attribute* stored = fields.lookup("Value"))
        out << (stored->getType() == zelk::kTypeString ? plat::toUtf8(stored->getValueAsString()) : valueText(*stored));
      out << '\n';
    }
  }
}

void printTree(const zelk::GenericItem& root, std::ostream& out, int maxDepth, bool withAttributes) {
  print(root, out, 0, maxDepth, withAttributes);
  // The totals come from a walk of their own over the whole tree, so neither maxDepth nor
  // withAttributes changes them.
  printCounts(countTree(root), out);
}

namespace hashes {

// Pads with leading zeros to at least the given digits: 42 with 8 digits gives "0000002a". The
// buffer has room for the 16 digits of a full 64-bit value and the terminator.
std::string hex(std::uint64_t value, int digits) {
  char text[24];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

void printLine(const std::string& path, const PathHashes& hashes, std::ostream& out) {
  // An unset hash prints as "refused", independently for the two widths, so one may be refused
  // while the other is shown.
  out << path << "  " << (hashes.longHash ? hex(*hashes.longHash, 16) : "refused") << "  "
      << (hashes.shortHash ? hex(*hashes.shortHash, 8) : "refused") << '\n';
}

void walk(const zelk::GenericItem& item, const std::string& path, const HashesOf& hashesOf, std::ostream& out) {
  // A null attribute asks the callback for the hash of the item itself; below, the same item is
  // passed with one of its attributes.
  printLine(path, hashesOf(item, nullptr), out);
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.getCount(); ++i) {
    const zelk::Attribute& attribute = attributes.getAt(i);
    // Attributes get a fixed "Attributes" step in the path, where children have their collection's
    // name: "Mixer\Attributes\X" beside "Mixer\Channels\Ch 1".
    printLine(path + "\\Attributes\\" + attribute.getName(), hashesOf(item, &attribute), out);
  }
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i) {
      const zelk::GenericItem& child = collection.getAt(i);
      walk(child, path + "\\" + collection.getName() + "\\" + child.getName(), hashesOf, out);
    }
  }
  for (std::size_t d = 0; d < item.getDynamicCollectionCount(); ++d) {
    const zelk::GenericDynamicCollection& collection = item.getDynamicCollection(d);
    std::unique_ptr<zelk::GenericDynamicCollectionConstIterator> it(collection.iterator());
    for (; !it->atEnd(); it->next()) {
      walk(*it->current(), path + "\\" + collection.name() + "\\" + it->current()->getName(), hashesOf, out);
    }
  }
}

}  // namespace hashes

void printHashes(const zelk::GenericItem& root, const std::string& rootPath, const HashesOf& hashesOf,
                 std::ostream& out) {
  hashes::walk(root, rootPath, hashesOf, out);
}

}  // namespace treedump
