/*
 * Implements the clipboard's tree of entries and their values, where a value is a short list of
 * attributes: the names saying where it was copied from, then the copied value. The collection of
 * entries is the hub: copy calls build an entry through EntryCopy and add it, paste calls get an
 * entry by name and delegate to it, and load and store calls go through an XML document. Names and
 * texts that recur across values are shared instead of being made anew for each one. The order in
 * which a value's attributes are added is a contract between addNames, the constructors and
 * fieldsOf.
 */
#include "ClipboardTree.h"

#include <deque>
#include <utility>

#include "EntryCopy.h"
#include "EntryDocument.h"
#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/AttributeImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/SharedName.h"

namespace clipboard {

namespace {

// The names of a value's attributes, held once for all the values.
struct ValueAttributeNames {
  zelk::detail::SharedName channel{"Channel"}, function{"Function"}, parameter{"Parameter"}, attribute{"Attribute"},
      value{"Value"};
};

const ValueAttributeNames& names() {
  // Built on first use and kept from then on, so the constructors pass ready names instead of
  // making them per value.
  static const ValueAttributeNames held;
  return held;
}

// "0", "1", ...: the names of the values, held once for the process (the
// clipboard lives on the main thread), so a value takes its name without a
// look-up in the name table.
const zelk::detail::SharedName::Entry* valueName(std::size_t index) {
  // A deque, because growing it at the end leaves the existing elements where they are; a vector
  // would move them.
  static std::deque<zelk::detail::SharedName> held;
  // Fills every gap up to the index, so position and name always agree: asking for 2 while the
  // deque is empty makes "0", "1" and "2".
  while (held.size() <= index)
    held.emplace_back(std::to_string(held.size()));
  return held[index].share();
}

}  // namespace

// A missing source channel becomes a null text, which addNames later reads as "no Channel
// attribute". An empty function or parameter is still a text, not null.
ValueNames::ValueNames(const SourceChannel& channel, const std::wstring& function, const std::wstring& parameter)
    : ValueNames(channel ? shared(*channel) : nullptr, shared(function), shared(parameter)) {}

ValueNames::ValueNames(Text channel, Text function, Text parameter)
    : channel_(std::move(channel)), function_(std::move(function)), parameter_(std::move(parameter)) {}

// Only the parameter text is made anew; channel and function are passed on as the texts already
// held. A copy that walks many parameters of one function thus converts those two once.
ValueNames ValueNames::withParameter(const std::wstring& parameter) const {
  return ValueNames(channel_, function_, shared(parameter));
}

ValueNames ValueNames::withParameter(Text parameter) const {
  return ValueNames(channel_, function_, std::move(parameter));
}

ValueNames ValueNames::withFunction(const std::wstring& function, const std::wstring& parameter) const {
  return ValueNames(channel_, shared(function), shared(parameter));
}

ValueNames::Text ValueNames::shared(const std::wstring& text) { return zelk::detail::valueForSharing(text); }

const ValueNames::Text& NameTexts::text(const std::string& name) {
  // Each distinct name is converted from UTF-8 once; later calls with the same name return the
  // text held in texts_.
  auto found = texts_.find(name);
  if (found == texts_.end()) found = texts_.emplace(name, zelk::detail::valueForSharing(plat::fromUtf8(name))).first;
  return found->second;
}

// A value made by name alone has no channel and empty texts, so it carries four attributes:
// Function, Parameter, Attribute and Value.
ClipboardValueImpl::ClipboardValueImpl(const std::string& name) : GenericItemImpl(name) {
  addNames(ValueNames(std::nullopt, {}, {}), std::wstring());
  attributes().add(names().value, std::wstring());
}

ClipboardValueImpl::ClipboardValueImpl(std::size_t index, const ValueNames& valueNames,
                                       const zelk::Attribute& attribute, const zelk::Attribute& value)
    : GenericItemImpl(zelk::detail::SharedName::Adopted{}, valueName(index)) {
  // addNames must run first, since Value has to be the last attribute for fieldsOf to find it. The
  // same holds in the other constructors.
  addNames(valueNames, attribute);
  attributes().add(names().value, value);
}

ClipboardValueImpl::ClipboardValueImpl(std::size_t index, const ValueNames& valueNames, const std::wstring& attribute,
                                       const zelk::Attribute& value)
    : GenericItemImpl(zelk::detail::SharedName::Adopted{}, valueName(index)) {
  addNames(valueNames, attribute);
  attributes().add(names().value, value);
}

ClipboardValueImpl::ClipboardValueImpl(std::size_t index, const ValueNames& valueNames, const std::wstring& attribute,
                                       const std::wstring& text)
    : GenericItemImpl(zelk::detail::SharedName::Adopted{}, valueName(index)) {
  addNames(valueNames, attribute);
  attributes().add(names().value, text);
}

// A template so that the attribute's name can come either as a wide string or as an existing
// attribute, without a conversion here.
template <class Attribute>
void ClipboardValueImpl::addNames(const ValueNames& valueNames, const Attribute& attribute) {
  const ValueAttributeNames& held = names();
  // Remembered because the optional Channel comes first and shifts the position of all that
  // follow; fieldsOf needs to know which layout this value has.
  hasChannel_ = valueNames.channel() != nullptr;
  // Counts the Value that the constructor adds afterwards: Channel, Function, Parameter, Attribute
  // and Value make 5, or 4 without a channel.
  attributes().reserve(hasChannel_ ? 5 : 4);
  if (hasChannel_) attributes().add(held.channel, *valueNames.channel());
  attributes().add(held.function, valueNames.function());
  attributes().add(held.parameter, valueNames.parameter());
  attributes().add(held.attribute, attribute);
}

ValueFields ClipboardValueImpl::fieldsOf(const ClipboardValue& value) {
  const zelk::Attributes& a = value.getAttributes();
  // For a value of this class the fields are taken by position, without comparing names. With a
  // channel, at is 1 and Value sits at index 4; without one, at is 0 and Value sits at index 3.
  // Any change to the order in addNames must be made here too.
  if (const auto* own = dynamic_cast<const ClipboardValueImpl*>(&value)) {
    const std::size_t at = own->hasChannel_ ? 1 : 0;
    return {own->hasChannel_ ? &a.getAt(0) : nullptr, &a.getAt(at), &a.getAt(at + 1), &a.getAt(at + 2),
            &a.getAt(at + 3)};
  }
  // Another implementation of ClipboardValue promises no order, so its fields are found by name.
  return {a.lookup("Channel"), a.lookup("Function"), a.lookup("Parameter"), a.lookup("Attribute"), a.lookup("Value")};
}

const std::string& ClipboardValuesImpl::name() const {
  static const std::string name = "ClipboardValues";
  return name;
}

ClipboardEntryImpl::ClipboardEntryImpl(const std::string& name, const ClipboardServices* services)
    : GenericItemImpl(name), services_(services) {}

const std::string& ClipboardEntriesImpl::name() const {
  static const std::string name = "ClipboardEntries";
  return name;
}

std::unique_ptr<ClipboardEntryImpl> ClipboardEntriesImpl::newEntry(const std::string& name) const {
  // The entry keeps a pointer to the services and does not own them, so they must outlive the
  // entry.
  return std::make_unique<ClipboardEntryImpl>(name, &services_);
}

ClipboardEntry* ClipboardEntriesImpl::create(const std::string& name) {
  std::unique_ptr<ClipboardEntryImpl> entry = newEntry(name);
  // Taken before release, which leaves the unique_ptr empty.
  ClipboardEntry* created = entry.get();
  add(entry.release());
  return created;
}

bool ClipboardEntriesImpl::pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels,
                                    const std::string& name) {
  return get(name).pasteAll(channel, effect, channels);
}

bool ClipboardEntriesImpl::pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels,
                                                  const std::string& name) {
  return get(name).pasteChannelAndSources(channel, channels);
}

bool ClipboardEntriesImpl::pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect,
                                                 const std::string& name) {
  return get(name).pasteChannelAndEffect(channel, effect);
}

bool ClipboardEntriesImpl::pasteEffect(mixer::Effect& effect, const std::string& name) {
  return get(name).pasteEffect(effect);
}

bool ClipboardEntriesImpl::pasteChannel(mixer::Channel& channel, const std::string& name) {
  return get(name).pasteChannel(channel);
}

void ClipboardEntriesImpl::copyAll(const std::string& name, const mixer::Channel& channel, const mixer::Effect& effect,
                                   const mixer::Channels& channels, const std::string& sourceType,
                                   const SourceParameters& sourceParameters) {
  // The copy is complete before add is called, so an exception while copying leaves the collection
  // as it was. The other copy methods work the same way.
  add(EntryCopy(name, services_, copyTexts_)
          .channel(channel)
          .effect(effect)
          .sources(channel, channels, sourceType, sourceParameters)
          .take()
          .release());
}

void ClipboardEntriesImpl::copyChannelAndSources(const std::string& name, const mixer::Channel& channel,
                                                 const mixer::Channels& channels, const std::string& sourceType,
                                                 const SourceParameters& sourceParameters) {
  add(EntryCopy(name, services_, copyTexts_)
          .channel(channel)
          .sources(channel, channels, sourceType, sourceParameters)
          .take()
          .release());
}

void ClipboardEntriesImpl::copyChannelAndEffect(const std::string& name, const mixer::Channel& channel,
                                                const mixer::Effect& effect) {
  add(EntryCopy(name, services_, copyTexts_).channel(channel).effect(effect).take().release());
}

void ClipboardEntriesImpl::copyEffect(const std::string& name, const mixer::Effect& effect) {
  add(EntryCopy(name, services_, copyTexts_).effect(effect).take().release());
}

void ClipboardEntriesImpl::copyChannel(const std::string& name, const mixer::Channel& channel) {
  add(EntryCopy(name, services_, copyTexts_).channel(channel).take().release());
}

xml::Xml& ClipboardEntriesImpl::xmlService() const {
  // Checked when a file is loaded or stored, not at construction, so copying and pasting do not
  // ask for the XML service here.
  if (services_.xml == nullptr) throw ExceptionImpl<zelk::Exception>(L"Clipboard: the XML service is not started");
  return *services_.xml;
}

void ClipboardEntriesImpl::addAll(std::vector<std::unique_ptr<ClipboardEntryImpl>> entries) {
  // Adds one by one: if an add throws, the entries before it stay in the collection.
  for (std::unique_ptr<ClipboardEntryImpl>& entry : entries)
    add(entry.release());
}

void ClipboardEntriesImpl::tellSinks() {
  sinks_.forEach([](ClipboardEventSink* sink) { sink->clipboardChanged(); });
}

// Unlike loadEntries and loadEntry, this does not tell the event sinks.
void ClipboardEntriesImpl::loadStartFile(const std::wstring& path) {
  const std::unique_ptr<xml::Document> document = xmlService().createDocument();
  loadEntryDocument(*document, path);
  addAll(readEntries(*document, std::string(), &services_, path));
}

void ClipboardEntriesImpl::loadEntries(const std::wstring& path, const std::string& libraryType) {
  const std::unique_ptr<xml::Document> document = xmlService().createDocument();
  loadEntryDocument(*document, path);
  addAll(readEntries(*document, libraryType, &services_, path));
  // Told once per file, after all its entries are in, so a sink sees the finished collection. An
  // exception on the way skips the call.
  tellSinks();
}

void ClipboardEntriesImpl::loadEntry(const std::string& name, const std::wstring& path) {
  const std::unique_ptr<xml::Document> document = xmlService().createDocument();
  loadEntryDocument(*document, path);
  addAll(readEntry(*document, name, &services_, path));
  tellSinks();
}

void ClipboardEntriesImpl::store(const std::vector<const ClipboardEntry*>& entries, const std::wstring& path) const {
  const std::unique_ptr<xml::Document> document = xmlService().createDocument();
  const std::unique_ptr<xml::Node> root = document->createRoot(L"ClipboardLibrary");
  const std::unique_ptr<xml::Node> list = root->appendChild(std::wstring(L"ClipboardEntries"));
  // The file is written only by the save after this loop, so an entry that fails to convert leaves
  // the target path untouched.
  for (const ClipboardEntry* entry : entries)
    writeEntry(*list, *entry, services_.hashes);
  document->save(path);
}

void ClipboardEntriesImpl::storeEntries(const std::vector<std::wstring>& names, const std::wstring& path) {
  std::vector<const ClipboardEntry*> entries;
  entries.reserve(names.size());
  // All names are resolved before the document is created. The pointers refer to entries in the
  // collection and are used only within this call; a name listed twice is written twice.
  for (const std::wstring& name : names)
    entries.push_back(&get(plat::toUtf8(name)));
  store(entries, path);
}

void ClipboardEntriesImpl::storeEntry(const std::string& name, const std::wstring& path) { store({&get(name)}, path); }

void ClipboardEntriesImpl::addEventSink(ClipboardEventSink* sink) {
  // A sink added twice is held once, so it gets one call per change.
  if (!sinks_.contains(sink)) sinks_.add(sink);
}

// entries_ keeps a reference to the services, so services_ has to be declared before it: members
// are initialised in declaration order and destroyed in reverse. Being on the heap, the services
// also keep a fixed address.
ClipboardImpl::ClipboardImpl()
    : GenericItemImpl("Clipboard"), services_(std::make_unique<ClipboardServices>()), entries_(*services_) {}

}  // namespace clipboard
