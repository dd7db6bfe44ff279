#pragma once

// Stored texts from outside pasted onto a small channel: the input is lines,
// three a value — a selector byte (which attribute of the eleven types,
// whether the value is a contribution of channel "1", whether it addresses
// the channel itself), the parameter text (which may hold "%channel%") and
// the value text. The values are pasted onto input "1" and, with their
// contributions, onto bus "Aux 3". A paste of stored texts throws nothing:
// what an attribute cannot take is skipped, a parameter the channel lacks
// too. Shared by the fuzzer and its replay test; the calling thread plays
// the main thread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ClipboardTree.h"
#include "HashLookupAccess.h"
#include "hashlookup/HashLookupService.h"
#include "mixer/MixerService.h"
#include "platform/text.h"

namespace clipboardfuzz {

class PasteHarness {
 public:
  PasteHarness() : mixer_(mixer::createMixerTree()) {
    input_ = &channel("1", L"Input");
    bus_ = &channel("Aux 3", L"Bus");
    channel("2", L"Input");
    lookup_ = hashlookup::createHashLookup({{L"Mixer", mixer_.get()}});
    hashes_ = std::make_unique<clipboard::HashLookupAccess>(*lookup_);
    root_.services().hashes = hashes_.get();
  }

  void run(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string_view> lines;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (std::size_t start = 0; start <= input.size() && lines.size() < 3 * 64;) {
      const std::size_t end = std::min(input.find('\n', start), input.size());
      lines.push_back(input.substr(start, end - start));
      start = end + 1;
    }
    clipboard::ClipboardEntriesImpl& entries = root_.entryList();
    auto& values = static_cast<clipboard::ClipboardEntryImpl&>(*entries.create("Fuzz")).valueList();
    for (std::size_t i = 0; i + 2 < lines.size(); i += 3) {
      const unsigned selector = lines[i].empty() ? 0 : static_cast<unsigned char>(lines[i][0]);
      const clipboard::SourceChannel channel =
          selector & 0x80 ? clipboard::SourceChannel(L"1") : clipboard::SourceChannel();
      const std::wstring function = selector & 0x40 ? std::wstring() : std::wstring(L"F");
      values.append(channel, function, plat::fromUtf8(lines[i + 1]), kNames[selector % std::size(kNames)],
                    plat::fromUtf8(lines[i + 2]));
    }
    try {
      entries.pasteChannel(*input_, "Fuzz");
      entries.pasteChannelAndSources(*bus_, mixer_->channels(), "Fuzz");
    } catch (...) {
      std::abort();  // a paste of stored texts throws nothing
    }
    // A reference is the null one or an item of the tree.
    for (mixer::Channel* channel : {input_, bus_}) {
      const zelk::ItemReference& reference = channel->getAttributes().find("Reference").getValueAsItemReference();
      if (!reference.isNull() && !hashes_->containsReference(reference)) std::abort();
    }
    entries.removeEntry("Fuzz");
  }

 private:
  static constexpr const wchar_t* kNames[] = {L"Long",      L"Double",      L"String",      L"Reference",
                                              L"LongArray", L"DoubleArray", L"StringArray", L"ReferenceArray",
                                              L"LongList",  L"DoubleList",  L"StringList"};

  // Attributes of every type, on the item and on the parameters "P" and
  // "Aux 3 P" of its function "F".
  static void everyType(zelk::Attributes& a, const zelk::ItemReference& some) {
    a.add("Long", std::int32_t{1});
    a.add("Double", 1.0);
    a.add("String", std::wstring(L"text"));
    a.add("Reference", some);
    a.add("LongArray", zelk::LongArray{1});
    a.add("DoubleArray", zelk::DoubleArray{1.0});
    a.add("StringArray", zelk::StringArray{L"a"});
    a.add("ReferenceArray", zelk::ItemReferenceArray{some});
    a.add("LongList", zelk::LongList{1});
    a.add("DoubleList", zelk::DoubleList{1.0});
    a.add("StringList", zelk::StringList{L"a"});
  }

  mixer::Channel& channel(const std::string& name, const std::wstring& type) {
    mixer::Channel& made = mixer_->channels().add(name);
    made.getAttributes().add("Type", type);
    everyType(made.getAttributes(), made.getReference());
    mixer::Function& function = made.functions().add("F");
    for (const char* parameter : {"P", "Aux 3 P"})
      everyType(function.parameters().add(parameter).getAttributes(), made.getReference());
    return made;
  }

  mixer::OwnedMixer mixer_;
  mixer::Channel* input_ = nullptr;
  mixer::Channel* bus_ = nullptr;
  std::unique_ptr<hashlookup::OwnedHashLookup> lookup_;
  std::unique_ptr<clipboard::HashLookupAccess> hashes_;
  clipboard::ClipboardImpl root_;
};

}  // namespace clipboardfuzz
