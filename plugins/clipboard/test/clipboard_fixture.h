#pragma once

// What the clipboard's tests share: a clipboard root with the real XML
// service (saving through the built system\xml), a small mixer of the test's
// own, the hash lookup over it and the recording grouping double, and
// helpers to write documents into a scratch folder and read what a store
// wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ClipboardTree.h"
#include "EntryDocument.h"
#include "HashLookupAccess.h"
#include "hashlookup/HashLookupService.h"
#include "mixer/MixerService.h"
#include "platform/text.h"
#include "xml/XmlService.h"
#include "zelk/Attribute.h"
#include "zelk_test_env.h"
#include "zelktest/recording_grouping.h"
#include "zelktest/scratch_folder.h"

namespace clipboardtest {

inline std::wstring outFolder() { return plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")); }

inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An entry document of the given "ClipboardEntry" elements.
inline std::string document(const std::string& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ClipboardLibrary><ClipboardEntries>" + entries +
         "</ClipboardEntries></ClipboardLibrary>\n";
}

// One "ClipboardEntry" whose function values are (function, parameter,
// attribute, value) in one "Function" a value.
struct Value {
  std::string function, parameter, attribute, text;
};
inline std::string entry(const std::string& name, const std::vector<Value>& values, const std::string& rest = {}) {
  std::string text = "<ClipboardEntry><Name>" + name + "</Name><Functions>";
  for (const Value& v : values) {
    text += "<Function><Name>" + v.function + "</Name><Parameters><Parameter><Name>" + v.parameter +
            "</Name><Attributes><Attribute><Name>" + v.attribute + "</Name><Value>" + v.text +
            "</Value></Attribute></Attributes></Parameter></Parameters></Function>";
  }
  return text + "</Functions>" + rest + "</ClipboardEntry>";
}

// "[Channel: ]Function|Parameter|Attribute = Value" of each value, the
// value as text (a copied attribute as the writer writes it).
inline std::vector<std::string> valueLines(const clipboard::ClipboardEntry& entry,
                                           const clipboard::HashLookupAccess* hashes = nullptr) {
  std::vector<std::string> lines;
  const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardValue>> it(entry.values().iterator());
  for (; !it->atEnd(); it->next()) {
    const zelk::Attributes& a = it->current()->getAttributes();
    const auto text = [&a](const char* name) { return plat::toUtf8(a.find(name).getValueAsString()); };
    std::string line = a.contains("Channel") ? text("Channel") + ": " : std::string();
    line += text("Function") + "|" + text("Parameter") + "|" + text("Attribute") + " = " +
            plat::toUtf8(clipboard::valueText(a.find("Value"), hashes));
    lines.push_back(line);
  }
  return lines;
}

inline std::vector<std::string> entryNames(const clipboard::ClipboardEntries& entries) {
  std::vector<std::string> names;
  const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(entries.iterator());
  for (; !it->atEnd(); it->next())
    names.push_back(it->current()->getName());
  return names;
}

// A counting clipboard sink.
class CountingSink final : public clipboard::ClipboardEventSink {
 public:
  void clipboardChanged() override { ++calls; }
  int calls = 0;
};

// A parameter of the small mixer: its attributes as (name, value) of the
// types long, double, string or item reference.
class SmallMixer {
 public:
  SmallMixer() : root_(mixer::createMixerTree()) {}

  mixer::Mixer& root() { return *root_; }
  mixer::Channels& channels() { return root_->channels(); }
  mixer::Effects& effects() { return root_->effects(); }

  // A channel of the type, marked copyable with copy (no "Copy" when negative).
  mixer::Channel& channel(const std::string& name, const std::wstring& type, std::int32_t copy = 2) {
    mixer::Channel& channel = root_->channels().add(name);
    channel.getAttributes().add("Type", type);
    if (copy >= 0) channel.getAttributes().add("Copy", copy);
    return channel;
  }
  mixer::Effect& effect(const std::string& name, const std::wstring& type, const std::wstring& algorithm,
                        std::int32_t copy = 2) {
    mixer::Effect& effect = root_->effects().add(name);
    effect.getAttributes().add("Type", type);
    if (!algorithm.empty()) effect.getAttributes().add("Algorithm", algorithm);
    if (copy >= 0) effect.getAttributes().add("Copy", copy);
    return effect;
  }
  template <class Item>
  static mixer::Function& function(Item& item, const std::string& name, std::int32_t copy = 2) {
    mixer::Function& function = item.functions().add(name);
    if (copy >= 0) function.getAttributes().add("Copy", copy);
    return function;
  }
  static mixer::Parameter& parameter(mixer::Function& function, const std::string& name, std::int32_t copy = 2) {
    mixer::Parameter& parameter = function.parameters().add(name);
    if (copy >= 0) parameter.getAttributes().add("Copy", copy);
    return parameter;
  }

 private:
  mixer::OwnedMixer root_;
};

// The clipboard root as the plug-in's start leaves it, over the test's mixer:
// the XML service for the model (saving through the built system\xml), the
// hash lookup of the mixer and the recording grouping.
class ClipboardFixture : public testing::Test {
 protected:
  ClipboardFixture()
      : xml_(xml::createXmlService(L"Di6", outFolder() + L"/system/xml")),
        root_(std::make_unique<clipboard::ClipboardImpl>()) {
    services().xml = xml_.get();
    services().grouping = &grouping_;
  }

  clipboard::ClipboardServices& services() { return root_->services(); }
  clipboard::ClipboardEntriesImpl& entries() { return root_->entryList(); }

  // Indexes the test's mixer (after the test built it) and hands the access to the clipboard.
  void indexMixer() {
    lookup_ = hashlookup::createHashLookup({{L"Mixer", &mixer_.root()}});
    hashes_ = std::make_unique<clipboard::HashLookupAccess>(*lookup_);
    services().hashes = hashes_.get();
  }

  std::wstring write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = scratch_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return plat::fromUtf8(path.string());
  }
  std::wstring path(const std::string& name) const { return plat::fromUtf8((scratch_.path() / name).string()); }
  std::string read(const std::string& name) const { return fileText(scratch_.path() / name); }

  zelktest::ScratchFolder scratch_{"clipboard"};
  std::unique_ptr<xml::XmlService> xml_;
  SmallMixer mixer_;
  zelktest::RecordingGrouping grouping_;
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup_;
  std::unique_ptr<clipboard::HashLookupAccess> hashes_;
  // Last: its entries go before what they refer to.
  std::unique_ptr<clipboard::ClipboardImpl> root_;
};

}  // namespace clipboardtest
