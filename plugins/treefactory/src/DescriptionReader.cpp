#include "treefactory/DescriptionReader.h"

#include <libxml/xmlerror.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/text.h"

namespace treefactory {

namespace {

std::wstring composeMessage(const std::wstring& file, int line, const std::wstring& templateName,
                            const std::wstring& message) {
  std::wstring text = file;
  if (line > 0) text += L", line " + std::to_wstring(line);
  if (!templateName.empty()) text += L", template \"" + templateName + L"\"";
  return text + L": " + message;
}

std::wstring wide(const xmlChar* text) {
  return text == nullptr ? std::wstring() : plat::fromUtf8(reinterpret_cast<const char*>(text));
}

}  // namespace

DescriptionError::DescriptionError(std::wstring file, int line, std::wstring templateName,
                                   const std::wstring& message)
    : std::runtime_error(plat::toUtf8(composeMessage(file, line, templateName, message))),
      file_(std::move(file)),
      line_(line),
      templateName_(std::move(templateName)),
      text_(composeMessage(file_, line_, templateName_, message)) {}

// --- element readers ---------------------------------------------------------

namespace {

// The element names of every reader made, each kept once for the whole program.
struct KeptNames {
  std::mutex guard;
  std::set<std::wstring, std::less<>> names;
};

KeptNames& keptNames() {
  static KeptNames kept;
  return kept;
}

const std::wstring& keepName(const std::wstring& name) {
  KeptNames& kept = keptNames();
  const std::lock_guard<std::mutex> lock(kept.guard);
  return *kept.names.insert(name).first;
}

// The kept name of that content; null when no reader has it.
const std::wstring* findKeptName(const std::wstring& name) {
  KeptNames& kept = keptNames();
  const std::lock_guard<std::mutex> lock(kept.guard);
  const auto found = kept.names.find(name);
  return found != kept.names.end() ? &*found : nullptr;
}

// The kept names of the grammar's fixed elements.
struct FixedNames {
  const std::wstring& attributes = keepName(L"Attributes");
  const std::wstring& attribute = keepName(L"Attribute");
  const std::wstring& name = keepName(L"Name");
  // An entry's texts, in the order of TypeFactory::Text.
  std::array<const std::wstring*, 3> entryTexts{&name, &keepName(L"Type"), &keepName(L"Value")};
};

const FixedNames& fixedNames() {
  static const FixedNames names;
  return names;
}

}  // namespace

const std::wstring& XMLElement::internElementName(const std::wstring& name) { return keepName(name); }

void XMLElement::start(const std::wstring& name) {
  switch (state_) {
    case XMLReadState::Wait:
      if (matches(name)) state_ = XMLReadState::Consume;
      break;
    case XMLReadState::Consume:
      innerStart(name);
      break;
    case XMLReadState::Processed:
      break;
  }
}

void XMLElement::end(const std::wstring& name) {
  if (state_ != XMLReadState::Consume) return;
  if (matches(name)) {
    state_ = XMLReadState::Processed;
  } else {
    innerEnd(name);
  }
}

void XMLElement::characters(const std::wstring& text) {
  if (state_ == XMLReadState::Consume) innerCharacters(text);
}

void XMLElementSurrounding::innerStart(const std::wstring& name) {
  for (XMLElement* child : children_) {
    if (child->state() != XMLReadState::Processed) child->start(name);
  }
}

void XMLElementSurrounding::innerEnd(const std::wstring& name) {
  for (XMLElement* child : children_) {
    if (child->state() == XMLReadState::Consume) child->end(name);
  }
}

void XMLElementSurrounding::innerCharacters(const std::wstring& text) {
  for (XMLElement* child : children_) {
    if (child->state() == XMLReadState::Consume) child->characters(text);
  }
}

namespace {

// Every kept text, by its content, in an open-addressed table (linear
// probing, at most half full): a probe compares the hash kept beside each
// text before the text. A text's entry never moves.
class TextTable {
 public:
  std::mutex lock;

  // Called under the lock.
  const TypeFactory::SharedText* acquire(const std::wstring& text) {
    const std::size_t hash = hashOf(text);
    std::size_t at = hash & mask();
    for (; slots_.size() > 0 && slots_[at].text != nullptr; at = (at + 1) & mask()) {
      // The same hash mostly means the same text: compared inline.
      if (slots_[at].hash == hash && sameElementName(slots_[at].text->text, text)) {
        ++slots_[at].text->users;
        return slots_[at].text;
      }
    }
    if ((count_ + 1) * 2 > slots_.size()) {
      rehash(std::max<std::size_t>(kLeast, slots_.size() * 2));
      at = hash & mask();
      while (slots_[at].text != nullptr)
        at = (at + 1) & mask();
    }
    auto* made = new TypeFactory::SharedText{text, plat::narrowLow8(text), 1, readLong(text), readDouble(text)};
    slots_[at] = Slot{hash, made};
    ++count_;
    return made;
  }

  // Called under the lock, for a text whose last user goes.
  void remove(const TypeFactory::SharedText* text) {
    const std::size_t hash = hashOf(text->text);
    std::size_t hole = hash & mask();
    while (slots_[hole].text != text)
      hole = (hole + 1) & mask();
    delete slots_[hole].text;
    // Moves back every later text of the run that may not stay behind the hole.
    for (std::size_t next = (hole + 1) & mask(); slots_[next].text != nullptr; next = (next + 1) & mask()) {
      const std::size_t home = slots_[next].hash & mask();
      if (((next - home) & mask()) >= ((next - hole) & mask())) {
        slots_[hole] = slots_[next];
        hole = next;
      }
    }
    slots_[hole] = Slot{};
    // When the last text goes the table gives its slots back; when most have
    // gone (the builder of a large tree is done), most of them.
    if (--count_ == 0) {
      std::vector<Slot>().swap(slots_);
    } else if (slots_.size() > kLeast && count_ * 8 <= slots_.size()) {
      rehash(std::max(kLeast, slots_.size() / 4));
    }
  }

 private:
  struct Slot {
    std::size_t hash = 0;
    TypeFactory::SharedText* text = nullptr;
  };
  static constexpr std::size_t kLeast = 64;

  static std::size_t hashOf(std::wstring_view text) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a over the characters
    for (const wchar_t c : text) {
      hash ^= static_cast<std::uint32_t>(c);
      hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }

  std::size_t mask() const { return slots_.size() - 1; }

  // A power of two, more than twice the count.
  void rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.text == nullptr) continue;
      std::size_t at = slot.hash & mask();
      while (slots_[at].text != nullptr)
        at = (at + 1) & mask();
      slots_[at] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

// Never destroyed, so that an entry destroyed late (by another static's
// destructor) still finds it.
TextTable& textTable() {
  alignas(TextTable) static unsigned char storage[sizeof(TextTable)];
  static TextTable* const instance = new (storage) TextTable;
  return *instance;
}

}  // namespace

const TypeFactory::SharedText* TypeFactory::acquireText(const std::wstring& text) {
  if (text.empty()) return nullptr;
  TextTable& table = textTable();
  const std::lock_guard<std::mutex> lock(table.lock);
  return table.acquire(text);
}

void TypeFactory::releaseText(const SharedText* text) {
  if (text == nullptr) return;
  TextTable& table = textTable();
  const std::lock_guard<std::mutex> lock(table.lock);
  if (--text->users == 0) table.remove(text);
}

void TypeFactory::releaseTexts(const std::vector<const Entries*>& lists) {
  TextTable& table = textTable();
  const std::lock_guard<std::mutex> lock(table.lock);
  for (const Entries* list : lists) {
    for (const auto& entry : *list) {
      for (const SharedText*& text : entry->shared_) {
        if (text != nullptr && --text->users == 0) table.remove(text);
        text = nullptr;
      }
    }
  }
}

TypeFactory::~TypeFactory() {
  for (const SharedText* text : shared_) releaseText(text);
  if (held_ == ReadingHeld::Own) delete reading_;
}

void TypeFactory::lendReading(Reading* reading) {
  // Only before the entry reads: an entry reading its own keeps it.
  if (held_ != ReadingHeld::None && held_ != ReadingHeld::LentIdle) return;
  reading_ = reading;
  held_ = reading != nullptr ? ReadingHeld::LentIdle : ReadingHeld::None;
}

void TypeFactory::stopReading() {
  if (held_ == ReadingHeld::Own) {
    delete reading_;
    reading_ = nullptr;
    held_ = ReadingHeld::None;
  } else if (held_ == ReadingHeld::LentInUse) {
    held_ = ReadingHeld::LentIdle;
  }
}

void TypeFactory::endLoan() {
  if (held_ == ReadingHeld::LentInUse) {
    Reading* lent = reading_;
    reading_ = new Reading(*lent);
    held_ = ReadingHeld::Own;
    // The next entry starts with no text.
    for (std::wstring& text : lent->texts)
      text.clear();
  } else if (held_ == ReadingHeld::LentIdle) {
    reading_ = nullptr;
    held_ = ReadingHeld::None;
  }
}

std::unique_ptr<TypeFactory> TypeFactory::copy() const {
  auto made = std::make_unique<TypeFactory>(KeptName{&elementName()});
  made->setState(state());
  made->textStates_ = textStates_;
  made->valueType_ = valueType_;
  made->line_ = line_;
  {
    TextTable& table = textTable();
    const std::lock_guard<std::mutex> lock(table.lock);
    for (const SharedText* text : shared_) {
      if (text != nullptr) ++text->users;
    }
  }
  made->shared_ = shared_;
  if (readingInUse()) {
    made->reading_ = new Reading(*reading_);
    made->held_ = ReadingHeld::Own;
  }
  made->target_ = target_;
  made->file_ = file_;
  made->holder_ = holder_;
  made->rememberedIn_ = rememberedIn_;
  made->remembered_ = remembered_;
  return made;
}

const std::wstring& TypeFactory::readingText(Text k) const {
  static const std::wstring none;
  return readingInUse() ? reading_->texts[k] : none;
}

void TypeFactory::innerStart(const std::wstring& name) {
  const auto& texts = fixedNames().entryTexts;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (textStates_[k] == XMLReadState::Wait && sameElementName(name, *texts[k])) {
      textStates_[k] = XMLReadState::Consume;
      if (held_ == ReadingHeld::LentIdle) {
        // A lent reading holds no text: each is cleared when it is kept.
        held_ = ReadingHeld::LentInUse;
      } else if (held_ == ReadingHeld::None) {
        reading_ = new Reading();
        held_ = ReadingHeld::Own;
      }
    }
  }
}

void TypeFactory::innerEnd(const std::wstring& name) {
  const auto& texts = fixedNames().entryTexts;
  bool kept = false;
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (textStates_[k] == XMLReadState::Consume && sameElementName(name, *texts[k])) {
      textStates_[k] = XMLReadState::Processed;
      shared_[k] = acquireText(reading_->texts[k]);
      reading_->texts[k].clear();
      kept = true;
    }
  }
  if (kept && std::none_of(textStates_.begin(), textStates_.end(),
                           [](XMLReadState state) { return state == XMLReadState::Consume; })) {
    stopReading();
  }
}

void TypeFactory::innerCharacters(const std::wstring& text) {
  for (std::size_t k = 0; k < textStates_.size(); ++k) {
    if (textStates_[k] == XMLReadState::Consume) reading_->texts[k] += text;
  }
}

const std::string& TypeFactory::readingItemName() const {
  static const std::string none;
  if (!readingInUse()) return none;
  // A Name still being read (only while its file is parsed).
  reading_->itemName = plat::narrowLow8(reading_->texts[kName]);
  return reading_->itemName;
}

ValueType TypeFactory::getValueType() const {
  if (valueType_ < 0) valueType_ = static_cast<std::int8_t>(valueTypeOf(getType()));
  return static_cast<ValueType>(valueType_);
}

const std::wstring& TypeFactory::holder() const {
  static const std::wstring none;
  return holder_ != nullptr ? *holder_ : none;
}

const std::wstring& TypeFactory::file() const {
  static const std::wstring none;
  return file_ != nullptr ? *file_ : none;
}

const std::wstring* TypeFactory::keepFileName(const std::wstring& name) {
  static std::mutex guard;
  static std::set<std::wstring, std::less<>> names;
  const std::lock_guard<std::mutex> lock(guard);
  return &*names.insert(name).first;
}

TypeFactories::TypeFactories(const std::wstring& listElement, const std::wstring& entryElement, Entries& destination,
                             const XMLFileRead* const& file)
    : XMLElement(KeptName{&listElement}), entryElement_(&entryElement), destination_(destination), file_(file) {
  startEntry();
}

void TypeFactories::startEntry() {
  current_ = std::make_unique<TypeFactory>(KeptName{entryElement_});
  current_->lendReading(&reading_);
}

void TypeFactories::reset() {
  setState(XMLReadState::Wait);
  // An entry still waiting has read nothing; one begun (a list closed inside
  // it) goes, and with it what it left in the lent reading.
  if (current_->state() != XMLReadState::Wait) {
    current_.reset();
    for (std::wstring& text : reading_.texts)
      text.clear();
    startEntry();
  }
}

void TypeFactories::innerStart(const std::wstring& name) {
  const bool wasWaiting = current_->state() == XMLReadState::Wait;
  current_->start(name);
  if (wasWaiting && current_->state() == XMLReadState::Consume && file_ != nullptr) {
    entryLine_ = file_->currentLine();
  }
}

void TypeFactories::innerCharacters(const std::wstring& text) { current_->characters(text); }

void TypeFactories::innerEnd(const std::wstring& name) {
  current_->end(name);
  if (sameElementName(name, *entryElement_)) {
    if (file_ != nullptr) current_->setOrigin(file_->currentFileKept(), entryLine_);
    current_->endLoan();
    destination_.push_back(std::move(current_));
    startEntry();
  }
}

Type::Type(const std::wstring& element, const std::wstring* childList, const std::wstring* childEntry,
           const XMLFileRead* const& file)
    : XMLElementSurrounding(KeptName{&element}),
      name_(KeptName{&fixedNames().name}),
      attributeReader_(fixedNames().attributes, fixedNames().attribute, attributes_, file),
      file_(file) {
  addChild(&name_);
  addChildList(childList, childEntry);
  addChild(&attributeReader_);
}

void Type::addChildList(const std::wstring* list, const std::wstring* entry) {
  if (list == nullptr) {
    lists_.push_back(nullptr);
    return;
  }
  lists_.push_back(std::make_unique<List>(*list, *entry, file_));
  addChild(&lists_.back()->reader);
}

void Type::reset() {
  setState(XMLReadState::Wait);
  name_.reset();
  attributes_.clear();
  attributeReader_.reset();
  for (auto& list : lists_) {
    if (list == nullptr) continue;
    list->entries.clear();
    list->reader.reset();
  }
}

// --- template collections ----------------------------------------------------

Types::Types(std::wstring collection, std::wstring templateElement)
    : Types(std::move(collection), std::move(templateElement), {}, {}) {}

namespace {

std::uint64_t nextSerial() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace

Types::Types(std::wstring collection, std::wstring templateElement, std::wstring childList, std::wstring childEntry)
    : XMLElement(collection),
      templateElement_(&internElementName(templateElement)),
      childList_(childList.empty() ? nullptr : &internElementName(childList)),
      childEntry_(&internElementName(childEntry)),
      current_(std::make_unique<Type>(*templateElement_, childList_, childEntry_, file_)),
      serial_(nextSerial()) {}

Types::~Types() {
  std::vector<const Entries*> lists;
  lists.reserve(templates_.size() * 2);
  for (const auto& [name, stored] : templates_) {
    lists.push_back(&stored.children);
    lists.push_back(&stored.attributes);
  }
  TypeFactory::releaseTexts(lists);
}

void Types::readAlongside(Types& companion) {
  if (&companion.elementName() != &elementName() || companion.templateElement_ != templateElement_) {
    throw std::invalid_argument("a collection read alongside another has its collection and template elements");
  }
  companions_.push_back(&companion);
  current_->addChildList(companion.childList_, companion.childEntry_);
}

void Types::innerStart(const std::wstring& name) {
  if (current_->state() == XMLReadState::Wait && sameElementName(name, *templateElement_) && file_ != nullptr) {
    templateLine_ = file_->currentLine();
    readFrom_ = file_->currentFileKept();
  }
  current_->start(name);
}

void Types::innerCharacters(const std::wstring& text) { current_->characters(text); }

void Types::storeTemplate(const std::wstring& name, Entries children, Entries attributes) {
  auto slot = templates_.try_emplace(name).first;
  Template& stored = slot->second;
  stored.children = std::move(children);
  stored.attributes = std::move(attributes);
  for (const Entries* list : {&stored.children, &stored.attributes}) {
    for (const auto& entry : *list)
      entry->setHolder(&slot->first);
  }
  stored.file = readFrom_;
  stored.line = templateLine_;
  lastTemplate_ = name;
}

void Types::innerEnd(const std::wstring& name) {
  current_->end(name);
  if (sameElementName(name, *templateElement_)) {
    Entries attributes = current_->takeAttributes();
    for (std::size_t k = 0; k < companions_.size(); ++k) {
      Types& companion = *companions_[k];
      Entries copies;
      copies.reserve(attributes.size());
      for (const auto& entry : attributes)
        copies.push_back(entry->copy());
      companion.templateLine_ = templateLine_;
      companion.readFrom_ = readFrom_;
      companion.storeTemplate(current_->getName(), current_->takeChildren(k + 1), std::move(copies));
    }
    storeTemplate(current_->getName(), current_->takeChildren(), std::move(attributes));
    current_->reset();
  }
}

std::wstring Types::currentTemplate() const {
  if (state() != XMLReadState::Consume) return {};
  // Between templates (the parser may have closed the broken one) the last
  // template read is the one near the fault.
  return current_->state() == XMLReadState::Consume ? current_->getName() : lastTemplate_;
}

const Types::Template* Types::find(const std::wstring& name) const {
  auto found = templates_.find(name);
  return found == templates_.end() ? nullptr : &found->second;
}

const Entries& Types::getChildren(const std::wstring& name) const {
  static const Entries none;
  auto found = templates_.find(name);
  return found == templates_.end() ? none : found->second.children;
}

const Entries& Types::getAttributes(const std::wstring& name) const {
  static const Entries none;
  auto found = templates_.find(name);
  return found == templates_.end() ? none : found->second.attributes;
}

void Types::retarget(Types* target) {
  for (auto& [name, stored] : templates_) {
    for (auto& entry : stored.children) entry->retarget(target);
  }
}

void Types::store(const std::wstring& name, Entries children, Entries attributes) {
  Template& stored = templates_[name];
  stored.children = std::move(children);
  stored.attributes = std::move(attributes);
}

const Types::Template& Types::require(const std::wstring& name, const TypeFactory* askedBy) const {
  auto found = templates_.find(name);
  if (found != templates_.end()) return found->second;
  const std::wstring message =
      L"no " + *templateElement_ + L" template \"" + name + L"\" in \"" + elementName() + L"\"";
  if (askedBy != nullptr) throw DescriptionError(askedBy->file(), askedBy->line(), askedBy->holder(), message);
  throw DescriptionError(readFrom_ != nullptr ? *readFrom_ : std::wstring(), 0, name, message);
}

void Types::checkTypeWords() const {
  // Of several faulty templates, the first by name is named (whatever the
  // table's order), and in it the first faulty entry.
  const std::wstring* faultyName = nullptr;
  const TypeFactory* faulty = nullptr;
  for (const auto& [key, value] : templates_) {
    if (faultyName != nullptr && key >= *faultyName) continue;
    for (const auto& entry : value.attributes) {
      if (!entry->getType().empty() && !isKnownTypeWord(entry->getType())) {
        faultyName = &key;
        faulty = entry.get();
        break;
      }
    }
  }
  if (faulty != nullptr) {
    throw DescriptionError(
        faulty->file(), faulty->line(), *faultyName,
        L"unknown type word \"" + faulty->getType() + L"\" of attribute \"" + faulty->getName() + L"\"");
  }
}

// --- file reader -------------------------------------------------------------
//
// libxml2's push parser: events reach the element readers as the parser
// meets them, so that a fault names the template being read. No entity is
// declared (the handler keeps no DTD), none is substituted, nothing is loaded
// over the network.

namespace {

struct ParseState {
  // Element names come from the parser's dictionary, one pointer per name
  // for the whole parse: each is made wide and looked up among the readers'
  // kept names once, so that the readers mostly compare them as objects. A
  // name no reader has stays the parse's own.
  std::unordered_map<const xmlChar*, const std::wstring*> names;
  std::vector<std::unique_ptr<std::wstring>> unknownNames;
  // The names met last, by their pointer's bits, in front of the map.
  struct Recent {
    const xmlChar* localName = nullptr;
    const std::wstring* name = nullptr;
  };
  std::array<Recent, 64> recent{};
  const std::wstring& name(const xmlChar* localName) {
    Recent& slot = recent[(reinterpret_cast<std::uintptr_t>(localName) >> 3) % recent.size()];
    if (slot.localName != localName) slot = Recent{localName, &lookUp(localName)};
    return *slot.name;
  }
  const std::wstring& lookUp(const xmlChar* localName) {
    auto found = names.find(localName);
    if (found == names.end()) {
      std::wstring text = wide(localName);
      const std::wstring* kept = findKeptName(text);
      if (kept == nullptr) {
        unknownNames.push_back(std::make_unique<std::wstring>(std::move(text)));
        kept = unknownNames.back().get();
      }
      found = names.emplace(localName, kept).first;
    }
    return *found->second;
  }
  std::wstring piece;
  XMLFileRead* self = nullptr;
  std::vector<XMLElement*>* readers = nullptr;
  xmlParserCtxtPtr context = nullptr;
  std::wstring error;
  int errorLine = 0;
};

ParseState& stateOf(void* data) {
  auto* context = static_cast<xmlParserCtxtPtr>(data);
  return *static_cast<ParseState*>(context->_private);
}

void setError(ParseState& state, std::wstring message, int line) {
  if (!state.error.empty()) return;
  while (!message.empty() && (message.back() == L'\n' || message.back() == L' ')) message.pop_back();
  state.error = message.empty() ? L"the XML is not well formed" : std::move(message);
  state.errorLine = line;
  xmlStopParser(state.context);
}

void onStart(void* data, const xmlChar* elementName, const xmlChar**) {
  ParseState& state = stateOf(data);
  if (!state.error.empty()) return;
  const std::wstring& name = state.name(elementName);
  for (XMLElement* element : *state.readers) element->start(name);
}

void onEnd(void* data, const xmlChar* elementName) {
  ParseState& state = stateOf(data);
  if (!state.error.empty()) return;
  const std::wstring& name = state.name(elementName);
  for (XMLElement* element : *state.readers) element->end(name);
}

void onCharacters(void* data, const xmlChar* text, int length) {
  ParseState& state = stateOf(data);
  if (!state.error.empty()) return;
  // Most text is ASCII: widened in place into a buffer kept for the parse.
  std::wstring& piece = state.piece;
  piece.resize(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) {
    if (text[i] >= 0x80) {
      piece = plat::fromUtf8(std::string_view(reinterpret_cast<const char*>(text), length));
      break;
    }
    piece[static_cast<std::size_t>(i)] = static_cast<wchar_t>(text[i]);
  }
  for (XMLElement* element : *state.readers) element->characters(piece);
}

void onReference(void* data, const xmlChar* name) {
  ParseState& state = stateOf(data);
  setError(state, L"entity \"" + wide(name) + L"\" is not read", state.self->currentLine());
}

// Descriptions carry no document type: a declaration of one ends the read.
void onInternalSubset(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
  ParseState& state = stateOf(data);
  setError(state, L"a document type declaration is not read", state.self->currentLine());
}

void freeContext(xmlParserCtxtPtr context) {
  if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
  context->myDoc = nullptr;
  xmlFreeParserCtxt(context);
}

void onStructuredError(void* data, const xmlError* error) {
  if (error == nullptr || error->level < XML_ERR_ERROR) return;
  ParseState& state = stateOf(data);
  setError(state, wide(reinterpret_cast<const xmlChar*>(error->message)), error->line);
}

void onStructuredErrorPtr(void* data, xmlErrorPtr error) { onStructuredError(data, error); }

// While a parse runs, the thread's structured error handler is the parse's
// own (its data the parser's context); then the one before it again.
class ErrorRoute {
 public:
  explicit ErrorRoute(xmlParserCtxtPtr context)
      : previousContext_(xmlStructuredErrorContext), previousHandler_(xmlStructuredError) {
    xmlSetStructuredErrorFunc(context, onStructuredErrorPtr);
  }
  ~ErrorRoute() { xmlSetStructuredErrorFunc(previousContext_, previousHandler_); }
  ErrorRoute(const ErrorRoute&) = delete;
  ErrorRoute& operator=(const ErrorRoute&) = delete;

 private:
  void* previousContext_;
  xmlStructuredErrorFunc previousHandler_;
};

// A file or a text reaches the parser in pieces of this size.
constexpr std::size_t kPiece = 65536;

}  // namespace

int XMLFileRead::currentLine() const {
  if (parser_ == nullptr) return 0;
  return xmlSAX2GetLineNumber(parser_);
}

void XMLFileRead::read(const std::wstring& path, XMLElement& reader) {
  readers_ = {&reader};
  read(path);
}

void XMLFileRead::read(const std::wstring& path) {
  file_ = TypeFactory::keepFileName(path);
  // The descriptions' paths keep their own form (backslashes, mixed-case
  // folder names over lower-case files): platform/fs maps them.
  // Read in pieces: the parser keeps what it needs, so only one piece of a
  // large file is held at a time.
  parse([&](const PieceSink& sink) {
    bool someRead = false;
    const plat::Status status = plat::fs::readFileInPieces(path, kPiece, [&](std::string_view piece) {
      someRead = true;
      return sink(piece);
    });
    if (!status.ok()) {
      throw DescriptionError(path, someRead ? currentLine() : 0, {},
                             someRead ? L"the file cannot be read to its end" : L"the file cannot be opened");
    }
  });
}

void XMLFileRead::readText(const std::string& bytes, const std::wstring& name) {
  file_ = TypeFactory::keepFileName(name);
  parse([&](const PieceSink& sink) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += kPiece) {
      if (!sink(std::string_view(bytes).substr(offset, kPiece))) return;
    }
  });
}

void XMLFileRead::parse(const std::function<void(const PieceSink&)>& source) {
  // A handler of the first generation: element events without namespaces
  // (the descriptions declare none), for which the parser takes its cheaper
  // path that neither resolves prefixes nor builds the namespace tables of
  // every start tag. Such a handler has no structured error entry: the
  // parser's errors come through the thread's structured handler instead
  // (see ErrorRoute).
  xmlSAXHandler handler{};
  handler.initialized = 1;
  handler.startElement = onStart;
  handler.endElement = onEnd;
  handler.characters = onCharacters;
  handler.cdataBlock = onCharacters;
  handler.reference = onReference;
  handler.internalSubset = onInternalSubset;

  ParseState state;
  state.self = this;
  state.readers = &readers_;
  std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> context(nullptr, freeContext);
  std::optional<ErrorRoute> route;
  // The parser is made with the text's first bytes, from which it learns the
  // encoding: one made without them reads through a null pointer when the
  // first bytes it is pushed announce UTF-32 ("<\0\0\0").
  const auto begin = [&](std::string_view first) {
    const std::size_t head = std::min<std::size_t>(first.size(), 4);
    context.reset(xmlCreatePushParserCtxt(&handler, nullptr, first.data(), static_cast<int>(head), nullptr));
    if (!context) throw DescriptionError(*file_, 0, {}, L"the XML parser cannot be created");
    // The descriptions are UTF-8 (or UTF-16 or UTF-32, told by their first
    // bytes): an encoding the XML declaration names is not switched to. The
    // push parser reads through a null pointer switching to one whose
    // conversion fails (a declared "utf-7" with bytes that are no UTF-7).
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    route.emplace(context.get());
    state.context = context.get();
    context->_private = &state;
    parser_ = context.get();
    return first.substr(head);
  };

  for (XMLElement* element : readers_) {
    if (auto* types = dynamic_cast<Types*>(element)) types->setFileRead(this);
  }
  // The collections forget the file reader when the parse ends, however it ends.
  struct Done {
    XMLFileRead* self;
    ~Done() {
      self->parser_ = nullptr;
      for (XMLElement* element : self->readers_) {
        if (auto* types = dynamic_cast<Types*>(element)) types->setFileRead(nullptr);
      }
    }
  } done{this};

  const auto parsed = [&](int result) {
    if (result != 0 && state.error.empty()) setError(state, L"the XML is not well formed", currentLine());
    return state.error.empty();
  };
  source([&](std::string_view piece) {
    if (!context) piece = begin(piece);
    return parsed(xmlParseChunk(context.get(), piece.data(), static_cast<int>(piece.size()), 0));
  });
  if (!context) throw DescriptionError(*file_, 0, {}, L"the file is empty");
  // The end of the text ends the document.
  if (state.error.empty()) parsed(xmlParseChunk(context.get(), nullptr, 0, 1));
  if (state.error.empty() && !context->wellFormed) setError(state, L"the XML is not well formed", currentLine());
  if (!state.error.empty()) {
    std::wstring templateName;
    for (XMLElement* element : readers_) {
      if (templateName.empty()) templateName = element->currentTemplate();
    }
    throw DescriptionError(*file_, state.errorLine > 0 ? state.errorLine : currentLine(), templateName, state.error);
  }
}

}  // namespace treefactory
