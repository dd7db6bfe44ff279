#pragma once

// The entry document: the one form in which clipboard entries lie on disk
// (the start file ClipboardLibrary.xml and every entry file of a library).
//
//   ClipboardLibrary\ClipboardEntries\ClipboardEntry*
//     Name
//     Functions\Function*\{Name, Parameters\Parameter*\{Name, Attributes\Attribute*\{Name, Value}}}
//     Attributes\Attribute*\{Name, Value}             the entry's item values ("Algorithm")
//     Channels\Channel*\{Name, Functions...}           contributions, by source channel
//
// The writer groups values by change, never by sorting: each change of
// channel, function or parameter from one value to the next opens a new
// element. A channel of an empty name is a channel all the same, so its
// values do not come back as the entry's own. Values are written as text (long in decimal, double with six
// significant digits, string as it is, item reference as its hash, arrays
// empty) and read back as strings; the paste converts them. Names and texts
// are UTF-8 in the clipboard and go through the XML service's wide forms.
//
// Entry documents come from USB sticks too: a file over 16 MB, or an entry of
// more than 100,000 values, is refused as the XML service refuses a file it
// cannot read (xml::OpenFailedException naming the path).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardTree.h"

namespace xml {
class Document;
class Node;
}  // namespace xml

namespace zelk {
class Attribute;
}

namespace clipboard {

inline constexpr std::uint64_t kMaximumDocumentBytes = 16u << 20;
inline constexpr std::size_t kMaximumEntryValues = 100000;

// The stored text of a value.
std::wstring valueText(const zelk::Attribute& value, const HashLookupAccess* hashes);

// Appends one "ClipboardEntry" of the entry to "ClipboardEntries".
void writeEntry(xml::Node& entries, const ClipboardEntry& entry, const HashLookupAccess* hashes);

using ReadEntries = std::vector<std::unique_ptr<ClipboardEntryImpl>>;

// Loads the document at the path, first refusing a file beyond the size
// bound; the XML service's exception when it cannot be loaded.
void loadEntryDocument(xml::Document& document, const std::wstring& path);

// Every "ClipboardEntry" of the loaded document, in order, with the library
// type's "EffectType"; path names the file in a refusal.
ReadEntries readEntries(const xml::Document& document, const std::string& libraryType,
                        const ClipboardServices* services, const std::wstring& path);
// The first entry of that name, without "EffectType"; none when the document
// holds none. Entries before it are read only as far as their names.
ReadEntries readEntry(const xml::Document& document, const std::string& name, const ClipboardServices* services,
                      const std::wstring& path);

}  // namespace clipboard
