// The cached-snapshot dump, the live dump and the level cache's list file.

#include "snapshots/SnapshotText.h"

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <locale>
#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"
#include "snapshots/SnapshotExceptions.h"
#include "snapshots/SnapshotRecords.h"

namespace snapshots {
namespace {

// Lines as the system's text mode stores them: each line feed as CR LF, the
// text in UTF-8.
bool writeText(std::wstring_view path, const std::wstring& text) {
  std::string bytes;
  // The extra sixteenth is room for the added CR bytes and for characters of several bytes. It is
  // a capacity hint alone, so a text that needs more still comes out whole.
  bytes.reserve(text.size() + text.size() / 16);
  // Byte 0x0A in UTF-8 is a line feed and never part of a longer character, so the bytes can be
  // scanned after the conversion. Callers pass bare line feeds: a text already holding CR LF would
  // end up with CR CR LF.
  for (const char c : plat::toUtf8(text)) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return plat::fs::writeFileAtomically(path, bytes).ok();
}

// A new stream takes the global locale. The classic one keeps a decimal point and no digit
// grouping, so a dump reads the same on every machine: 1234.5 stays 1234.5. Precision stays at the
// stream's default of six digits, so 0.1234567 prints as 0.123457.
std::wostringstream textStream() {
  std::wostringstream out;
  out.imbue(std::locale::classic());
  return out;
}

// Indexed by code / 2 - 1, so the order is fixed by the record codes: code 2 takes entry 0 and
// code 14 takes entry 6.
const wchar_t* const kPathRecordLines[] = {
    L"##### Path Long item in snapshot",       L"##### Path Double item in snapshot",
    L"##### Path String item in snapshot",     L"##### Path ItemReference item in snapshot",
    L"##### Path LongArray item in snapshot",  L"##### Path DoubleArray item in snapshot",
    L"##### Path StringArray item in snapshot"};

// The bar follows each element, the last one too: 1 and 2 give {1|2|}, and an empty array gives
// {}.
template <class Elements>
void cachedArray(std::wostream& out, const Elements& elements) {
  out << L'{';
  for (const auto& element : elements)
    out << element << L'|';
  out << L'}';
}

// Goes from the stored hash to the item and back to a hash, so what is printed is the hash the
// lookup gives the item now, not the stored number. Each way this can fail has its own text.
template <class Hash>
void cachedReference(std::wostream& out, Hash stored, const hashlookup::Lookup<Hash>& lookup) {
  if (!lookup.containsHash(stored)) {
    out << L"(ref not found)";
    return;
  }
  zelk::ItemReference reference;
  lookup.getReference(reference, stored);
  // A hash can be held while its item is gone, so containsHash does not rule out a null reference.
  if (reference.isNull()) {
    out << L"(invalid ref)";
  } else if (lookup.containsReference(reference)) {
    out << lookup.getHash(reference);
  } else {
    out << L"(hash not found)";
  }
}

// Expects a record the cursor has checked: the value getters take counts and terminators from the
// bytes without testing them again. Hash must match the record's layout.
template <class Hash>
void cachedRecord(std::wostream& out, const SnapshotRecord& record, const hashlookup::Lookup<Hash>& lookup) {
  const std::int32_t code = record.code();
  // The even codes are the path records. They get their fixed line and return before the key is
  // looked up, so no key or value is printed for them.
  if (code >= 2 && code <= 14 && code % 2 == 0) {
    out << kPathRecordLines[code / 2 - 1] << L'\n';
    return;
  }
  // Nothing is lost here for the short layout, whose key was read from four bytes in the first
  // place.
  const auto key = static_cast<Hash>(record.key());
  if (lookup.containsPath(key)) {
    out << lookup.path(key);
  } else {
    out << key;
  }
  out << L';';
  switch (code) {
    case kRecordLong:
      out << record.longValue();
      break;
    case kRecordDouble:
      out << record.doubleValue();
      break;
    case kRecordString:
      out << record.stringValue();
      break;
    case kRecordItemReference:
      cachedReference(out, static_cast<Hash>(record.itemHash()), lookup);
      break;
    case kRecordLongArray:
      cachedArray(out, record.longArray());
      break;
    case kRecordDoubleArray:
      cachedArray(out, record.doubleArray());
      break;
    case kRecordStringArray:
      cachedArray(out, record.stringArray());
      break;
    default:
      break;  // an unknown code: its line names the key alone
  }
  out << L'\n';
}

// The END line is printed only when the walk reaches the end of the payload. If the third record
// is bad, the text holds two records and no END line, which is how a reader tells a cut dump from
// a full one.
template <class Hash>
void cachedRecords(std::wostream& out, const SnapshotDataBuffer& buffer, const hashlookup::Lookup<Hash>& lookup) {
  try {
    // The cursor checks a record before it moves onto it, so a bad one throws before any of its
    // line is printed. It is made inside the try because the first record is checked too.
    for (RecordCursor cursor(buffer); !cursor.atEnd(); cursor.advance())
      cachedRecord(out, cursor.record(), lookup);
    out << L"*** END ***";
  } catch (const InvalidException&) {
    // A bad record ends the copy where it stands.
  } catch (const OverrunException&) {
  }
}

// Bars stand between elements only, unlike in cachedArray: 1 and 2 give [1|2]. The caller's print
// writes an element, which lets strings be quoted and numbers stay bare.
template <class Elements, class Print>
void liveArray(std::wostream& out, const Elements& elements, const Print& print) {
  out << L'[';
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out << L'|';
    print(elements[i]);
  }
  if (!elements.empty()) out << L']';
}

// The attribute's state, a record code, picks the getter, not the type of the wrapped attribute. A
// state without a case prints nothing after the comma.
void liveValue(std::wostream& out, const automation::AutomationAttribute& attribute,
               const hashlookup::LongLookup& lookup) {
  const zelk::Attribute& value = *attribute.attribute();
  switch (attribute.state()) {
    case kRecordLong:
      out << value.getValueAsLong();
      break;
    case kRecordDouble:
      out << value.getValueAsDouble();
      break;
    case kRecordString:
      out << L'"' << value.getValueAsString() << L'"';
      break;
    case kRecordItemReference: {
      const zelk::ItemReference& reference = value.getValueAsItemReference();
      // containsReference comes first because getHash may throw for an item without a hash. The
      // path is asked for separately, as a hash can be known without one.
      if (lookup.containsReference(reference) && lookup.containsPath(lookup.getHash(reference))) {
        out << L'"' << lookup.path(lookup.getHash(reference)) << L'"';
      } else {
        // The cast keeps the low 32 bits of the pointer, so the text is "0x" and eight digits:
        // eleven characters with the terminator, within the sixteen.
        wchar_t handle[16];
        std::swprintf(handle, std::size(handle), L"0x%08x",
                      static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(reference.getItem())));
        out << handle;
      }
      break;
    }
    case kRecordLongArray:
      liveArray(out, value.getValueAsLongArray(), [&](std::int32_t element) { out << element; });
      break;
    case kRecordDoubleArray:
      liveArray(out, value.getValueAsDoubleArray(), [&](double element) { out << element; });
      break;
    case kRecordStringArray:
      liveArray(out, value.getValueAsStringArray(),
                [&](const std::wstring& element) { out << L'"' << element << L'"'; });
      break;
    default:
      break;
  }
}

// XML's own characters in a path (a show named "Rock & Roll") would leave
// the list no XML document.
std::wstring escaped(std::wstring_view text) {
  // One pass over the source, so the ampersand of an entity just written is not escaped again: "A
  // & <B>" becomes "A &amp; &lt;B&gt;". Quotes can stay, since the paths go into element text and
  // not into attributes.
  std::wstring out;
  for (const wchar_t c : text) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace

std::wstring cachedSnapshotText(const SnapshotFile& file, hashlookup::HashLookup& lookups) {
  std::wostringstream out = textStream();
  out << plat::fromUtf8(file.level) << L';' << file.path << L'\n';
  // The layout decides which lookup is used, and the lookup's type in turn fixes Hash for the
  // whole walk. Any version but the short one, including the 0 of a buffer never filled, takes the
  // long lookup.
  if (file.buffer.version() == kShortLayout) {
    cachedRecords(out, file.buffer, lookups.shortLookup());
  } else {
    cachedRecords(out, file.buffer, lookups.longLookup());
  }
  return out.str();
}

bool dumpCached(const SnapshotFile& file, hashlookup::HashLookup& lookups) {
  // The suffix is added to the full name, so "a.snp_v3" is dumped to "a.snp_v3.txt" beside it.
  return writeText(file.path + L".txt", cachedSnapshotText(file, lookups));
}

bool dumpLive(const automation::LongAutomationAttributeTable& table, const hashlookup::LongLookup& lookup,
              std::wstring_view path) {
  std::wostringstream out = textStream();
  for (const automation::AutomationAttribute* attribute : table.entries()) {
    const std::uint64_t key = table.keyOf(attribute);
    // A known path is quoted, while an unknown key appears as # and its decimal number, so the two
    // cannot be confused.
    if (lookup.containsPath(key)) {
      out << L'"' << lookup.path(key) << L'"';
    } else {
      out << L'#' << key;
    }
    out << L',';
    liveValue(out, *attribute, lookup);
    out << L'\n';
  }
  return writeText(std::wstring(path) + L".txt", out.str());
}

bool writeCacheList(std::wstring_view mainDirectory, std::string_view level, const std::vector<std::wstring>& paths) {
  // Lines end in a bare line feed here because writeText adds the CR. With no paths the document
  // is still complete, with an empty FileNames element.
  std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SnapshotCache>\n<FileNames>\n";
  for (const std::wstring& path : paths)
    text += L"<FileName>" + escaped(path) + L"</FileName>\n";
  text += L"</FileNames>\n</SnapshotCache>\n";
  return writeText(std::wstring(mainDirectory) + L"\\system\\snapshots\\" + plat::fromUtf8(level) + L"Cache.xml", text);
}

}  // namespace snapshots
