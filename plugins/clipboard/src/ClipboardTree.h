#pragma once

// The item classes of the clipboard tree and what its operations reach
// beyond it (the XML service, the attribute definitions, the hash access and
// the grouping services), which the plug-in's start hands to the root. Main
// thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ClipboardAttributeDefinitions.h"
#include "clipboard/Clipboard.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ListenerList.h"

namespace channelgrouping {
class ZelkChannelGrouping;
}
namespace xml {
class Xml;
}

namespace clipboard {

class HashLookupAccess;

// What the entries work with. Every pointer may be null (a tree of a test,
// or the tree before the plug-in's start completed): without the XML service
// no document can be read or written, without the hash access every
// item-reference value is stored empty and pasted as none, without the
// grouping plug-in no link partner is told of a paste.
struct ClipboardServices {
  xml::Xml* xml = nullptr;
  const HashLookupAccess* hashes = nullptr;
  channelgrouping::ZelkChannelGrouping* grouping = nullptr;
  ClipboardAttributeDefinitions definitions;
};

// The source channel of a contribution; none for a value of the item itself
// or of its functions.
using SourceChannel = std::optional<std::wstring>;

// Where a value lies: its source channel, function and parameter, as texts
// the values of one channel, function or parameter share (a copy or a read
// document makes one for each, and each value's attributes hold its texts
// instead of copies of their own).
class ValueNames {
 public:
  using Text = std::shared_ptr<const zelk::Attribute>;

  ValueNames(const SourceChannel& channel, const std::wstring& function, const std::wstring& parameter);
  // A value of the item or its functions, of texts made to be shared.
  ValueNames(Text function, Text parameter) : ValueNames(nullptr, std::move(function), std::move(parameter)) {}
  // The same channel and function, another parameter.
  ValueNames withParameter(const std::wstring& parameter) const;
  ValueNames withParameter(Text parameter) const;
  // The same channel, another function and parameter.
  ValueNames withFunction(const std::wstring& function, const std::wstring& parameter) const;

  // Null for a value of the item or its functions.
  const zelk::Attribute* channel() const { return channel_.get(); }
  const zelk::Attribute& function() const { return *function_; }
  const zelk::Attribute& parameter() const { return *parameter_; }

 private:
  ValueNames(Text channel, Text function, Text parameter);
  static Text shared(const std::wstring& text);

  Text channel_, function_, parameter_;
};

// The texts of the function and parameter names a copy takes from the mixer,
// made once and shared by the values of every later copy: a console's tree
// has a fixed few hundred names, and a copy of a channel would otherwise
// convert and allocate each of them anew.
class NameTexts {
 public:
  const ValueNames::Text& text(const std::string& name);

 private:
  std::unordered_map<std::string, ValueNames::Text> texts_;
};

// The fields of a value: its "Channel" (null when it has none), "Function",
// "Parameter", "Attribute" and "Value" (null when a value of another class
// lacks one).
struct ValueFields {
  const zelk::Attribute* channel = nullptr;
  const zelk::Attribute* function = nullptr;
  const zelk::Attribute* parameter = nullptr;
  const zelk::Attribute* attribute = nullptr;
  const zelk::Attribute* value = nullptr;
};

class ClipboardValueImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardValue, ClipboardValueReference, 0>, 0, 0> {
 public:
  // A bare value: empty "Function", "Parameter", "Attribute" and "Value".
  explicit ClipboardValueImpl(const std::string& name);
  // The value at index of its entry: the names, then the attribute's name
  // (a text to share, or a text of its own) and a copy of the source
  // attribute (type and value).
  ClipboardValueImpl(std::size_t index, const ValueNames& names, const zelk::Attribute& attribute,
                     const zelk::Attribute& value);
  ClipboardValueImpl(std::size_t index, const ValueNames& names, const std::wstring& attribute,
                     const zelk::Attribute& value);
  // The same holding a stored text.
  ClipboardValueImpl(std::size_t index, const ValueNames& names, const std::wstring& attribute,
                     const std::wstring& text);

  // A value of this class holds its fields as its first attributes (which
  // are never taken out), found by their places; another by their names.
  static ValueFields fieldsOf(const ClipboardValue& value);

 private:
  template <class Attribute>
  void addNames(const ValueNames& names, const Attribute& attribute);

  bool hasChannel_ = false;
};

class ClipboardValuesImpl final
    : public GenericDynamicCollectionImpl<ClipboardValues, ClipboardValue, ClipboardValueImpl, DontSort<ClipboardValue>,
                                          CompareCaseSensitive> {
 public:
  const std::string& name() const override;
  // Adds a value named by the number of values held before it.
  template <class Attribute, class Value>
  void append(const ValueNames& names, const Attribute& attribute, const Value& value) {
    add(new ClipboardValueImpl(size(), names, attribute, value));
  }
  template <class Value>
  void append(const SourceChannel& channel, const std::wstring& function, const std::wstring& parameter,
              const std::wstring& attribute, const Value& value) {
    append(ValueNames(channel, function, parameter), attribute, value);
  }
};

class ClipboardEntryImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardEntry, ClipboardEntryReference, 0>, 0, 1> {
 public:
  explicit ClipboardEntryImpl(const std::string& name, const ClipboardServices* services = nullptr);

  bool pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels) override;
  bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels) override;
  bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect) override;
  bool pasteEffect(mixer::Effect& effect) override;
  bool pasteChannel(mixer::Channel& channel) override;
  const ClipboardValues& values() const override { return values_; }
  ClipboardValues& values() override { return values_; }
  ClipboardValuesImpl& valueList() { return values_; }
  void rename(const std::string& name) override { setName(name); }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? values_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? values_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { values_.search("ClipboardValues", search); }
  void searchCollections(zelk::Search& search) override { values_.search("ClipboardValues", search); }
  using GenericItemImpl::searchCollections;

 private:
  class Paste;

  ClipboardValuesImpl values_;
  const ClipboardServices* services_;
};

class ClipboardEntriesImpl final
    : public GenericDynamicCollectionImpl<ClipboardEntries, ClipboardEntry, ClipboardEntryImpl,
                                          DontSort<ClipboardEntry>, CompareCaseSensitive> {
  using Base = GenericDynamicCollectionImpl<ClipboardEntries, ClipboardEntry, ClipboardEntryImpl,
                                            DontSort<ClipboardEntry>, CompareCaseSensitive>;

 public:
  explicit ClipboardEntriesImpl(const ClipboardServices& services) : services_(services) {}

  using Base::addEventSink;
  using Base::removeEventSink;

  const std::string& name() const override;
  // An entry that pastes with the clipboard's services.
  ClipboardEntry* create(const std::string& name) override;

  bool pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels,
                const std::string& name) override;
  bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels, const std::string& name) override;
  bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect, const std::string& name) override;
  bool pasteEffect(mixer::Effect& effect, const std::string& name) override;
  bool pasteChannel(mixer::Channel& channel, const std::string& name) override;

  void copyAll(const std::string& name, const mixer::Channel& channel, const mixer::Effect& effect,
               const mixer::Channels& channels, const std::string& sourceType,
               const SourceParameters& sourceParameters) override;
  void copyChannelAndSources(const std::string& name, const mixer::Channel& channel, const mixer::Channels& channels,
                             const std::string& sourceType, const SourceParameters& sourceParameters) override;
  void copyChannelAndEffect(const std::string& name, const mixer::Channel& channel,
                            const mixer::Effect& effect) override;
  void copyEffect(const std::string& name, const mixer::Effect& effect) override;
  void copyChannel(const std::string& name, const mixer::Channel& channel) override;

  void loadEntries(const std::wstring& path, const std::string& libraryType) override;
  void loadEntry(const std::string& name, const std::wstring& path) override;
  void storeEntries(const std::vector<std::wstring>& names, const std::wstring& path) override;
  void storeEntry(const std::string& name, const std::wstring& path) override;
  void removeEntry(const std::string& name) override { remove(name); }
  void renameEntry(const std::string& name, const std::string& newName) override { get(name).rename(newName); }
  void addEventSink(ClipboardEventSink* sink) override;
  void removeEventSink(ClipboardEventSink* sink) override { sinks_.remove(sink); }

  // Adds the entries of the start file, in document order, telling no
  // clipboard sink. The XML service's exception when it cannot be read whole.
  void loadStartFile(const std::wstring& path);

 private:
  std::unique_ptr<ClipboardEntryImpl> newEntry(const std::string& name) const;
  void addAll(std::vector<std::unique_ptr<ClipboardEntryImpl>> entries);
  void tellSinks();
  void store(const std::vector<const ClipboardEntry*>& entries, const std::wstring& path) const;
  xml::Xml& xmlService() const;

  const ClipboardServices& services_;
  NameTexts copyTexts_;
  zelk::detail::ListenerList<ClipboardEventSink> sinks_;
};

class ClipboardImpl final : public GenericItemImpl<ItemImpl<Clipboard, ClipboardReference, 0>, 0, 1> {
 public:
  ClipboardImpl();

  const ClipboardEntries& entries() const override { return entries_; }
  ClipboardEntries& entries() override { return entries_; }
  ClipboardEntriesImpl& entryList() { return entries_; }
  // What the entries work with; filled by the plug-in's start (or a test)
  // before the first entry is read.
  ClipboardServices& services() { return *services_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? entries_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? entries_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override { entries_.search("ClipboardEntries", search); }
  void searchCollections(zelk::Search& search) override { entries_.search("ClipboardEntries", search); }
  using GenericItemImpl::searchCollections;

 private:
  // Before the entries, which refer to it, and destroyed after them.
  std::unique_ptr<ClipboardServices> services_;
  ClipboardEntriesImpl entries_;
};

}  // namespace clipboard
