/*
 * Plays the clipboard as a tree: a root item holds the collection of entries, and each entry holds
 * a collection of values that nothing here fills. A paste by name is looked up in the collection
 * and handed to the entry found, which writes the journal line, while copy, load and store calls
 * are written by the collection itself without touching an entry. Removing and renaming change the
 * list and leave no line. Collection and entries write to the one journal of the outer object, so
 * its lines stand in call order.
 */
#pragma once

// A test double of the plug-in "Clipboard": a clipboard whose entries the
// test adds by name (addEntry) and whose operations write nothing onto the
// mixer but a line each to a journal the test reads: "<operation> <entry>
// <channel or effect>" for the pastes ("pasteChannel InputDefaults 1"),
// "<operation> <entry>" for the rest. Lookups by name behave as the plug-in's
// (the first entry of the name; zelk::NotFoundException "'<name>' not found"
// when none). Entries hold no values.
// The test owns the object: add it to a zelktest::TestHost with add(). A test
// using it links zelk_door_Clipboard.

#include <string>
#include <vector>

#include "clipboard/Clipboard.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class RecordingClipboard final : public PluginStub<clipboard::ZelkClipboard> {
 public:
  using Journal = std::vector<std::string>;

  RecordingClipboard() : PluginStub(clipboard::ZelkClipboard::pluginName) {}

  // Both this and getRoot() hand out the same member, so the pointer is never null and holds as
  // long as the double lives.
  clipboard::Clipboard* clipboard() override { return &root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

  // An entry of that name at the end.
  void addEntry(const std::string& name) { root_.entryList().create(name); }

  // Declared ahead of root_, so it is built before the entries that refer to it and destroyed
  // after them. Keep that order.
  Journal journal;

 private:
  // Gives the Values template a concrete element type.
  class Value final
      : public ::GenericItemImpl<::DynamicItemImpl<clipboard::ClipboardValue, clipboard::ClipboardValueReference, 0>, 0,
                                 0> {
   public:
    explicit Value(const std::string& name) : GenericItemImpl(name) {}
  };

  class Values final
      : public ::GenericDynamicCollectionImpl<clipboard::ClipboardValues, clipboard::ClipboardValue, Value,
                                              ::DontSort<clipboard::ClipboardValue>, ::CompareCaseSensitive> {
   public:
    const std::string& name() const override {
      // name() returns a reference, so the string must outlive the call; the static is built once
      // and shared by all instances.
      static const std::string name = "ClipboardValues";
      return name;
    }
  };

  class Entry final
      : public ::GenericItemImpl<::DynamicItemImpl<clipboard::ClipboardEntry, clipboard::ClipboardEntryReference, 0>, 0,
                                 1> {
   public:
    // The collection's own create gives every entry the journal (the
    // template also asks for one of the name alone).
    explicit Entry(const std::string& name, Journal* journal = nullptr) : GenericItemImpl(name), journal_(journal) {}

    // Only the channel reaches the journal; the effect and the channel list are ignored. Entry
    // "InputDefaults" pasted to channel "1" gives "pasteAll InputDefaults 1".
    bool pasteAll(mixer::Channel& channel, mixer::Effect&, mixer::Channels&) override {
      return note("pasteAll", channel.getName());
    }
    bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels&) override {
      return note("pasteChannelAndSources", channel.getName());
    }
    bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect&) override {
      return note("pasteChannelAndEffect", channel.getName());
    }
    bool pasteEffect(mixer::Effect& effect) override { return note("pasteEffect", effect.getName()); }
    bool pasteChannel(mixer::Channel& channel) override { return note("pasteChannel", channel.getName()); }
    const clipboard::ClipboardValues& values() const override { return values_; }
    clipboard::ClipboardValues& values() override { return values_; }
    // note() asks for the name at each paste and keeps no copy, so lines written after a rename
    // carry the new name, while earlier lines stay as they were.
    void rename(const std::string& name) override { setName(name); }

    // Index 0 is the values; any other index is left to the base class. The overload below must
    // choose alike.
    const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
      return index == 0 ? values_ : GenericItemImpl::getDynamicCollection(index);
    }
    zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
      return index == 0 ? values_ : GenericItemImpl::getDynamicCollection(index);
    }

   private:
    // Returns true even without a journal, so a paste that reaches an entry reports success to its
    // caller.
    bool note(const char* operation, const std::string& target) {
      if (journal_ != nullptr) journal_->push_back(std::string(operation) + " " + getName() + " " + target);
      return true;
    }

    Values values_;
    // Not owned. Null for an entry made from its name alone, which then pastes without leaving a
    // line.
    Journal* journal_;
  };

  class Entries final
      : public ::GenericDynamicCollectionImpl<clipboard::ClipboardEntries, clipboard::ClipboardEntry, Entry,
                                              ::DontSort<clipboard::ClipboardEntry>, ::CompareCaseSensitive> {
   public:
    explicit Entries(Journal& journal) : journal_(journal) {}

    using GenericDynamicCollectionImpl::addEventSink;
    using GenericDynamicCollectionImpl::removeEventSink;

    const std::string& name() const override {
      static const std::string name = "ClipboardEntries";
      return name;
    }
    // Passes the address of the outer journal, which is what makes pastes into this entry visible
    // to the test. A name already in the list is not checked for here.
    clipboard::ClipboardEntry* create(const std::string& name) override {
      auto* entry = new Entry(name, &journal_);
      add(entry);
      return entry;
    }

    // The lookup comes first: with an unknown name get() throws before any entry is called, so the
    // journal gains no line. The other pastes by name work the same way.
    bool pasteAll(mixer::Channel& channel, mixer::Effect& effect, mixer::Channels& channels,
                  const std::string& name) override {
      return get(name).pasteAll(channel, effect, channels);
    }
    bool pasteChannelAndSources(mixer::Channel& channel, mixer::Channels& channels, const std::string& name) override {
      return get(name).pasteChannelAndSources(channel, channels);
    }
    bool pasteChannelAndEffect(mixer::Channel& channel, mixer::Effect& effect, const std::string& name) override {
      return get(name).pasteChannelAndEffect(channel, effect);
    }
    bool pasteEffect(mixer::Effect& effect, const std::string& name) override { return get(name).pasteEffect(effect); }
    bool pasteChannel(mixer::Channel& channel, const std::string& name) override {
      return get(name).pasteChannel(channel);
    }

    // Leaves a line but makes no entry. After copyAll with "A", a paste of "A" still throws unless
    // the test has added "A" itself.
    void copyAll(const std::string& name, const mixer::Channel&, const mixer::Effect&, const mixer::Channels&,
                 const std::string&, const clipboard::SourceParameters&) override {
      note("copyAll", name);
    }
    void copyChannelAndSources(const std::string& name, const mixer::Channel&, const mixer::Channels&,
                               const std::string&, const clipboard::SourceParameters&) override {
      note("copyChannelAndSources", name);
    }
    void copyChannelAndEffect(const std::string& name, const mixer::Channel&, const mixer::Effect&) override {
      note("copyChannelAndEffect", name);
    }
    void copyEffect(const std::string& name, const mixer::Effect&) override { note("copyEffect", name); }
    void copyChannel(const std::string& name, const mixer::Channel&) override { note("copyChannel", name); }
    // The second word is the library type, not an entry name; the wide string is dropped.
    void loadEntries(const std::wstring&, const std::string& libraryType) override { note("loadEntries", libraryType); }
    void loadEntry(const std::string& name, const std::wstring&) override { note("loadEntry", name); }
    // The empty name still gets its separator, so the line is "storeEntries " with a trailing
    // space, and a test must compare with it.
    void storeEntries(const std::vector<std::wstring>&, const std::wstring&) override { note("storeEntries", ""); }
    void storeEntry(const std::string& name, const std::wstring&) override { note("storeEntry", name); }
    void removeEntry(const std::string& name) override { remove(name); }
    // An unknown name throws from get(). Whether the new name is already taken is not checked
    // here.
    void renameEntry(const std::string& name, const std::string& newName) override { get(name).rename(newName); }
    // Sinks of this type are dropped and never told of anything. The using declarations above keep
    // the template's own overloads callable, which these two would otherwise hide.
    void addEventSink(clipboard::ClipboardEventSink*) override {}
    void removeEventSink(clipboard::ClipboardEventSink*) override {}

   private:
    void note(const char* operation, const std::string& name) {
      journal_.push_back(std::string(operation) + " " + name);
    }

    // Refers to the outer object's journal, so the collection must not outlive that object.
    Journal& journal_;
  };

  class Root final
      : public ::GenericItemImpl<::ItemImpl<clipboard::Clipboard, clipboard::ClipboardReference, 0>, 0, 1> {
   public:
    explicit Root(Journal& journal) : GenericItemImpl("Clipboard"), entries_(journal) {}

    const clipboard::ClipboardEntries& entries() const override { return entries_; }
    clipboard::ClipboardEntries& entries() override { return entries_; }
    // Returns the concrete collection where entries() returns the interface; addEntry() creates
    // through it.
    Entries& entryList() { return entries_; }

    // The entries are the root's collection 0, which lets generic code walk from the root to the
    // entries and on to their values.
    const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
      return index == 0 ? entries_ : GenericItemImpl::getDynamicCollection(index);
    }
    zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
      return index == 0 ? entries_ : GenericItemImpl::getDynamicCollection(index);
    }

   private:
    Entries entries_;
  };

  Root root_{journal};
};

}  // namespace zelktest
