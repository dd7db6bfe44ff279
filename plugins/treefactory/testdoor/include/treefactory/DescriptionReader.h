// Reader of the tree descriptions below the installation's "system" folder.
//
// Element readers take the events of a file (element start, element end,
// character data) in document order. Each reader handles one element in its
// life: it waits for the first start of its element, consumes what arrives
// inside it and ignores everything after its end. Template collections
// (`Types`) read a collection element into named templates, each with child
// entries and attribute entries (`TypeFactory`).
//
// The parser is libxml2's push parser, with no network access, no entities
// beyond the predefined ones and no document type declaration (one ends the
// read). Element names are taken whole, without namespaces (the descriptions
// declare none). XML attributes, comments and processing instructions never
// reach the element readers.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class AttributeBaseImpl;

namespace zelk {
class Attribute;
class Attributes;
namespace detail {
class SharedName;
}
}  // namespace zelk

namespace treefactory {

// A description file that cannot be read or used: names the file, the line and
// the template being read.
class DescriptionError : public std::runtime_error {
 public:
  DescriptionError(std::wstring file, int line, std::wstring templateName, const std::wstring& message);
  const std::wstring& file() const { return file_; }
  int line() const { return line_; }
  const std::wstring& templateName() const { return templateName_; }
  // The whole message, wide.
  const std::wstring& text() const { return text_; }

 private:
  std::wstring file_;
  int line_;
  std::wstring templateName_;
  std::wstring text_;
};

class XMLElement;

// The attribute kinds of the descriptions' type words.
enum class ValueType { Double, Long, String, ItemReference, DoubleArray, LongArray, StringArray, ItemReferenceArray };

// One of the three reading states an element reader is in.
// One byte: entries keep three of them beside their element reader's own.
enum class XMLReadState : std::uint8_t { Wait, Consume, Processed };

class XMLFileReadEvents {
 public:
  virtual ~XMLFileReadEvents() = default;
  virtual void start(const std::wstring& name) = 0;
  virtual void end(const std::wstring& name) = 0;
  virtual void characters(const std::wstring& text) = 0;
  virtual void innerStart(const std::wstring& name) = 0;
  virtual void innerEnd(const std::wstring& name) = 0;
  virtual void innerCharacters(const std::wstring& text) = 0;
};

// Whether two element names are the same. The file reader hands out the
// readers' kept names (see XMLElement::internElementName), so a name matches its reader's
// own mostly as the same object, and most others differ in length or in
// their first letters.
inline bool sameElementName(const std::wstring& a, const std::wstring& b) {
  if (&a == &b) return true;
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// A reader's own work is in its inner events; the outer ones are the same for
// every reader, so that a surrounding reader hands an event only to the
// children it can reach (see XMLElementSurrounding).
class XMLElement : public XMLFileReadEvents {
 public:
  explicit XMLElement(const std::wstring& name) : name_(&internElementName(name)) {}
  void start(const std::wstring& name) final;
  void end(const std::wstring& name) final;
  void characters(const std::wstring& text) final;
  void innerStart(const std::wstring&) override {}
  void innerEnd(const std::wstring&) override {}
  void innerCharacters(const std::wstring&) override {}
  bool matches(const std::wstring& name) const { return sameElementName(name, *name_); }
  void setState(XMLReadState state) { state_ = state; }
  XMLReadState state() const { return state_; }
  const std::wstring& elementName() const { return *name_; }
  // The template being read when a file ends in an error; empty for readers
  // that read no templates.
  virtual std::wstring currentTemplate() const { return {}; }

 protected:
  // The few element names of the grammar, kept once for the whole program:
  // readers are made per entry, by the hundred thousand. The same content
  // gives the same object.
  static const std::wstring& internElementName(const std::wstring& name);

  // A name already kept by internElementName.
  struct KeptName {
    const std::wstring* name;
  };
  explicit XMLElement(KeptName name) : name_(name.name) {}

 private:
  const std::wstring* name_;
  XMLReadState state_ = XMLReadState::Wait;
};

// A text element: all character data between its start and end tag.
class XMLElementData : public XMLElement {
 public:
  using XMLElement::XMLElement;
  explicit XMLElementData(KeptName name) : XMLElement(name) {}
  void innerCharacters(const std::wstring& text) override { text_ += text; }
  const std::wstring& text() const { return text_; }
  // As made, waiting for its element with no text.
  void reset() {
    setState(XMLReadState::Wait);
    text_.clear();
  }

 private:
  std::wstring text_;
};

// An element with child readers; events inside it go to every child in order
// (a start to each child not yet done, an end or text to each child inside
// its element: the others would ignore them).
class XMLElementSurrounding : public XMLElement {
 public:
  using XMLElement::XMLElement;
  explicit XMLElementSurrounding(KeptName name) : XMLElement(name) {}
  void innerStart(const std::wstring& name) override;
  void innerEnd(const std::wstring& name) override;
  void innerCharacters(const std::wstring& text) override;

 protected:
  void addChild(XMLElement* child) { children_.push_back(child); }

 private:
  std::vector<XMLElement*> children_;  // owned by the derived reader's members
};

class Types;

// An entry of a template: a child entry ("Name", "Type") or an attribute
// entry ("Name", "Type", "Value").
// Its three text elements are read as three XMLElementData readers would read
// them (each takes the first element of its name inside the entry). Entries
// are made by the hundred thousand and their texts repeat (the same mapping
// mode names and template names in every control), so a text read whole is
// kept once for all entries that read it (see SharedText); only a text still
// being read is the entry's own.
class TypeFactory : public XMLElement {
 public:
  // The texts being read: kept by the entry from the start of its first text
  // to the end of its last one. A list reads its entries one after the other
  // and lends each the same one (see lendReading), so that reading an entry
  // allocates nothing but its kept texts.
  struct Reading {
    std::array<std::wstring, 3> texts;
    std::string itemName;
  };

  explicit TypeFactory(const std::wstring& element) : XMLElement(element) {}
  explicit TypeFactory(KeptName element) : XMLElement(element) {}
  ~TypeFactory() override;
  TypeFactory(const TypeFactory&) = delete;
  TypeFactory& operator=(const TypeFactory&) = delete;
  void innerStart(const std::wstring& name) override;
  void innerEnd(const std::wstring& name) override;
  void innerCharacters(const std::wstring& text) override;
  const std::wstring& getName() const { return text(kName); }
  // The Name text as an item name: the low 8 bits of each character.
  const std::string& getItemName() const {
    return shared_[kName] != nullptr ? shared_[kName]->itemName : readingItemName();
  }
  // The value type of the Type text (an attribute entry's type word).
  ValueType getValueType() const;
  const std::wstring& getType() const { return text(kType); }
  const std::wstring& getValue() const { return text(kValue); }
  // The Value text as readLong and readDouble read it: read once for every
  // entry that keeps the same text.
  inline std::int32_t getValueAsLong() const;
  inline double getValueAsDouble() const;
  // The Value text as an attribute of the entry's string or array type,
  // made once for every entry that keeps the same text: the attributes a
  // builder makes from it as copies share its value (zelk::Attributes::add
  // with a source). Null for an empty text, a text not kept yet, a type
  // whose values are words or always empty, and a kept text another entry
  // made the attribute of for another type.
  const zelk::Attribute* valueAttribute() const;
  // The Name text as an item name held in the process's name table, made
  // once for every entry that keeps the same text: the attributes a builder
  // makes from entries of one name share it (zelk::Attributes::add with a
  // held name). Null while the text is not kept, and for the empty text.
  const zelk::detail::SharedName* sharedItemName() const;
  Types* getTarget() const { return target_; }
  void retarget(Types* target) { target_ = target; }
  // Where the entry was read from (for messages).
  const std::wstring& file() const;
  int line() const { return line_; }
  // The file name must outlive the entry (one kept for the whole program:
  // see keepFileName).
  void setOrigin(const std::wstring* file, int line) {
    file_ = file;
    line_ = line;
  }
  // The one copy of a file name that entries point at; the few description
  // files are named once for the whole program instead of once per entry.
  static const std::wstring* keepFileName(const std::wstring& name);
  // A text kept once for every entry that reads it: the wide text and its
  // item name (low 8 bits), counted by its users.
  struct SharedText {
    std::wstring text;
    std::string itemName;
    // Changed under the table's lock only.
    mutable std::size_t users;
    // The text read as a number, for the entries whose value it is.
    std::int32_t asLong;
    double asDouble;
    // The text as a value attribute (see valueAttribute), made by the first
    // entry that asks, on any thread; owned here.
    mutable std::atomic<AttributeBaseImpl*> valueAttribute{nullptr};
    // The item name in the name table (see sharedItemName), made by the
    // first entry that asks, on any thread; owned here.
    mutable std::atomic<zelk::detail::SharedName*> heldName{nullptr};
    ~SharedText();
  };

  // The name of the template that holds the entry (for messages).
  const std::wstring& holder() const;
  // The name must outlive the entry (the key of the template that holds it).
  void setHolder(const std::wstring* templateName) { holder_ = templateName; }
  // The template the Type text names in the given collection, remembered
  // from an earlier lookup there (null: not looked up there yet).
  // The memory outlives the change of target: it names the collection it
  // was found in.
  inline const void* rememberedTemplate(const Types* in) const;
  inline void rememberTemplate(const Types* in, const void* found) const;

  // The reading the entry uses from now until it has read its texts or ends
  // (endLoan); it must outlive that. Null: the entry makes its own.
  void lendReading(Reading* reading);
  // The entry ends: a text it still reads (an entry closed inside it) moves
  // into a reading of its own.
  void endLoan();
  // A read entry of its own with the same texts, origin, holder and target.
  std::unique_ptr<TypeFactory> copy() const;
  // The kept texts of entries about to go, given back at once (their
  // destructors then have none to give back).
  static void releaseTexts(const std::vector<const std::vector<std::unique_ptr<TypeFactory>>*>& lists);

 private:
  enum Text : std::size_t { kName, kType, kValue };
  // The kept text of that content (null for the empty text, which is not kept).
  static const SharedText* acquireText(const std::wstring& text);
  static void releaseText(const SharedText* text);
  // A kept text (the build's case) inline, else the one being read.
  const std::wstring& text(Text k) const { return shared_[k] != nullptr ? shared_[k]->text : readingText(k); }
  const std::wstring& readingText(Text k) const;
  const std::string& readingItemName() const;
  void stopReading();

  // What reading_ holds: nothing, a lent reading not in use or in use, or
  // the entry's own reading (made when a text starts with none lent, or
  // when the loan ends inside a text).
  enum class ReadingHeld : std::uint8_t { None, LentIdle, LentInUse, Own };
  bool readingInUse() const { return held_ == ReadingHeld::LentInUse || held_ == ReadingHeld::Own; }

  // The small members first, in the element reader's tail padding.
  std::array<XMLReadState, 3> textStates_{XMLReadState::Wait, XMLReadState::Wait, XMLReadState::Wait};
  mutable std::int8_t valueType_ = -1;
  ReadingHeld held_ = ReadingHeld::None;
  int line_ = 0;
  std::array<const SharedText*, 3> shared_{};
  // In use from the start of the first text to the keeping of the last one
  // (see held_): one pointer for the lent reading and the entry's own, as an
  // entry is made per entry read, by the hundred thousand.
  Reading* reading_ = nullptr;
  Types* target_ = nullptr;
  const std::wstring* file_ = nullptr;
  const std::wstring* holder_ = nullptr;
  // The serial number of the collection (see Types::serial): a collection
  // gone cannot be mistaken for one made later at its address.
  mutable std::uint64_t rememberedIn_ = 0;
  mutable const void* remembered_ = nullptr;
};

using Entries = std::vector<std::unique_ptr<TypeFactory>>;

class XMLFileRead;

// A list of entries ("Attributes"/"Attribute", or a child list).
class TypeFactories : public XMLElement {
 public:
  // `file` is the collection's file reader while a parse runs (else null).
  // Both names are kept names (see XMLElement::internElementName).
  TypeFactories(const std::wstring& listElement, const std::wstring& entryElement, Entries& destination,
                const XMLFileRead* const& file);
  void innerStart(const std::wstring& name) override;
  void innerEnd(const std::wstring& name) override;
  void innerCharacters(const std::wstring& text) override;
  // As made, for the next list: waiting, with no entry begun.
  void reset();

 private:
  void startEntry();
  const std::wstring* entryElement_;
  // Lent to each entry in turn; goes after the entry being read.
  TypeFactory::Reading reading_;
  std::unique_ptr<TypeFactory> current_;
  Entries& destination_;
  const XMLFileRead* const& file_;
  int entryLine_ = 0;
};

// One template: its "Name", its child entries and its attribute entries.
// A collection reads all its templates with one, reset between them.
class Type : public XMLElementSurrounding {
 public:
  // Kept names (see XMLElement::internElementName); no child list: null names.
  Type(const std::wstring& element, const std::wstring* childList, const std::wstring* childEntry,
       const XMLFileRead* const& file);
  const std::wstring& getName() const { return name_.text(); }
  // The entries of the first child list, or of a list added after it
  // (1 for the first added).
  Entries takeChildren(std::size_t list = 0) {
    return lists_[list] != nullptr ? std::move(lists_[list]->entries) : Entries();
  }
  Entries takeAttributes() { return std::move(attributes_); }
  // One more child list, read beside the others into its own entries
  // (kept names; none: null names).
  void addChildList(const std::wstring* list, const std::wstring* entry);
  // As made, for the next template.
  void reset();

 private:
  struct List {
    List(const std::wstring& list, const std::wstring& entry, const XMLFileRead* const& file)
        : reader(list, entry, entries, file) {}
    Entries entries;
    TypeFactories reader;
  };
  Entries attributes_;
  XMLElementData name_;
  // The collection's child list first (none: null), then those added.
  std::vector<std::unique_ptr<List>> lists_;
  TypeFactories attributeReader_;
  const XMLFileRead* const& file_;
};

// A template collection.
class Types : public XMLElement {
 public:
  struct Template {
    Entries children;
    Entries attributes;
    // The file it was read from, kept for the whole program (see
    // TypeFactory::keepFileName); null for a template stored by hand.
    const std::wstring* file = nullptr;
    int line = 0;
  };

  Types(std::wstring collection, std::wstring templateElement);
  Types(std::wstring collection, std::wstring templateElement, std::wstring childList, std::wstring childEntry);
  // Its template readers refer to it while a parse runs: it stays where it is.
  Types(const Types&) = delete;
  Types& operator=(const Types&) = delete;
  ~Types() override;

  void innerStart(const std::wstring& name) override;
  void innerEnd(const std::wstring& name) override;
  void innerCharacters(const std::wstring& text) override;
  std::wstring currentTemplate() const override;

  // The entries of a template; a name the collection does not define has none.
  const Entries& getChildren(const std::wstring& name) const;
  const Entries& getAttributes(const std::wstring& name) const;
  bool contains(const std::wstring& name) const { return templates_.count(name) != 0; }
  // The template of that name; null when the collection does not define it.
  const Template* find(const std::wstring& name) const;
  std::size_t size() const { return templates_.size(); }
  // Points every child entry of every template at the collection in which
  // its Type names a template; a later call replaces the target.
  void retarget(Types* target);
  // Stores a template, replacing one of the same name.
  void store(const std::wstring& name, Entries children, Entries attributes);
  // The template of the given name, or a DescriptionError naming the entry
  // that asks for it (or the collection when there is none).
  const Template& require(const std::wstring& name, const TypeFactory* askedBy = nullptr) const;
  // Refuses a non-empty type word outside the known ones in any attribute entry.
  void checkTypeWords() const;

  void setFileRead(const XMLFileRead* file) { file_ = file; }
  // Reads, beside its own templates, those of another collection of the same
  // collection and template elements and another child list: each template
  // read here is stored there too, of the same name, origin and attribute
  // entries (copies of them), with the entries of that collection's child
  // list. One pass over a file then fills collections that would each read
  // it whole. The companion must outlive the reads; it reads nothing itself.
  void readAlongside(Types& companion);
  // A number of this collection alone among all made in this process.
  std::uint64_t serial() const { return serial_; }

 private:
  // Templates by name, looked up by any wide text without a copy of it.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::wstring_view name) const { return std::hash<std::wstring_view>()(name); }
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const { return a == b; }
  };
  void storeTemplate(const std::wstring& name, Entries children, Entries attributes);
  // Kept names (see XMLElement::internElementName); no child list: null.
  const std::wstring* templateElement_;
  const std::wstring* childList_;
  const std::wstring* childEntry_;
  std::unique_ptr<Type> current_;
  int templateLine_ = 0;
  // Node-based: an entry's holder points at its template's key.
  std::unordered_map<std::wstring, Template, NameHash, NameEqual> templates_;
  std::uint64_t serial_;
  std::vector<Types*> companions_;
  const XMLFileRead* file_ = nullptr;
  const std::wstring* readFrom_ = nullptr;
  std::wstring lastTemplate_;
};

const void* TypeFactory::rememberedTemplate(const Types* in) const {
  return in != nullptr && rememberedIn_ == in->serial() ? remembered_ : nullptr;
}

void TypeFactory::rememberTemplate(const Types* in, const void* found) const {
  rememberedIn_ = in != nullptr ? in->serial() : 0;
  remembered_ = found;
}

// Parses description files and hands their events to the registered readers.
class XMLFileRead {
 public:
  XMLFileRead() = default;
  XMLFileRead(const XMLFileRead&) = delete;
  XMLFileRead& operator=(const XMLFileRead&) = delete;

  // Parses the file with the given reader as the only registered reader.
  void read(const std::wstring& path, XMLElement& reader);
  // Parses the file with the registered readers.
  void read(const std::wstring& path);
  // Parses text in memory; the name stands for the file in messages.
  void readText(const std::string& bytes, const std::wstring& name);
  void setReaders(const std::vector<XMLElement*>& readers) { readers_ = readers; }

  // While a parse runs: the file and the line the parser is at.
  const std::wstring& currentFile() const { return *file_; }
  // The same name, kept for the whole program: entries point at it.
  const std::wstring* currentFileKept() const { return file_; }
  int currentLine() const;

 private:
  // The source hands the text piece by piece to the function it is given,
  // which answers false once the parse has failed.
  using PieceSink = std::function<bool(std::string_view)>;
  void parse(const std::function<void(const PieceSink&)>& source);
  std::vector<XMLElement*> readers_;
  const std::wstring* file_ = TypeFactory::keepFileName(std::wstring());
  void* parser_ = nullptr;
};

// The value type of a type word (compared after lower-casing A to Z); a word
// outside the known ones, also the empty word, is an item reference.
ValueType valueTypeOf(const std::wstring& typeWord);
bool isKnownTypeWord(const std::wstring& typeWord);

// Numbers by the classic C rules: leading white space, sign, digits; the rest
// is ignored; no number (or a whole number outside 32 bits) gives 0.
std::int32_t readLong(const std::wstring& text);
double readDouble(const std::wstring& text);
// The tokens of an array value: maximal runs of characters other than "{", "|", "}".
std::vector<std::wstring> splitTokens(const std::wstring& text);

std::int32_t TypeFactory::getValueAsLong() const {
  return shared_[kValue] != nullptr ? shared_[kValue]->asLong : readLong(getValue());
}

double TypeFactory::getValueAsDouble() const {
  return shared_[kValue] != nullptr ? shared_[kValue]->asDouble : readDouble(getValue());
}

}  // namespace treefactory

namespace treefactory {
void addAttributeFromText(zelk::Attributes& attributes, const std::string& name, const std::wstring& typeWord,
                          const std::wstring& valueText);
void addAttributeWithDefault(zelk::Attributes& attributes, const std::string& name, const std::wstring& typeWord);
// As addAttributeFromText, for a type word already resolved; the name a text
// or one held in the name table.
void addAttributeOfType(zelk::Attributes& attributes, const std::string& name, ValueType type,
                        const std::wstring& valueText);
void addAttributeOfType(zelk::Attributes& attributes, const zelk::detail::SharedName& name, ValueType type,
                        const std::wstring& valueText);
}  // namespace treefactory
