// Prints an item tree (a plug-in's root and everything below it) with the
// number of items in every collection and the attributes of every item, and
// counts the items of the whole tree per collection name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace zelk {
class GenericItem;
class Attribute;
}  // namespace zelk

namespace treedump {

struct TreeCounts {
  // Items per collection name over the whole tree ("Channels" 230, ...).
  std::map<std::string, std::size_t> items;
  std::size_t attributes = 0;
};

TreeCounts countTree(const zelk::GenericItem& root);

// The value of an attribute as text: numbers and strings as they are, arrays
// in braces with "|" between the elements, item references as the target's
// name ("" for none).
std::string valueText(const zelk::Attribute& attribute);

// One line per item ("name" and its attributes), one per collection ("name:
// count"), indented by depth; items deeper than maxDepth are left out (a
// negative maxDepth prints everything). Ends with the totals of countTree.
void printTree(const zelk::GenericItem& root, std::ostream& out, int maxDepth = -1, bool withAttributes = true);

void printCounts(const TreeCounts& counts, std::ostream& out);

// The clipboard (a root whose dynamic collection 0 holds entries, each with
// its values in its dynamic collection 0) as a user reads it: each entry with
// its attributes and value count, then a line a value,
// "[Channel: ]Function|Parameter|Attribute = Value" (the value's text as it
// stands: a stored text, or the copied attribute's value).
void printClipboard(const zelk::GenericItem& root, std::ostream& out);

// What a hash lookup gives one item (attribute null) or attribute: its 64-bit
// and 32-bit hash, each empty where that lookup refuses it.
struct PathHashes {
  std::optional<std::uint64_t> longHash;
  std::optional<std::uint32_t> shortHash;
};
using HashesOf = std::function<PathHashes(const zelk::GenericItem& item, const zelk::Attribute* attribute)>;

// One line per item and attribute, depth first (an item, its attributes, its
// collections' items, its dynamic collections' items): the path below
// rootPath ("Mixer\Channels\1\Attributes\Type"), then the 64-bit and the
// 32-bit hash in hexadecimal, "refused" for a hash the lookup refuses.
void printHashes(const zelk::GenericItem& root, const std::string& rootPath, const HashesOf& hashesOf,
                 std::ostream& out);

}  // namespace treedump
