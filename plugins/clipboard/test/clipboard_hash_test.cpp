// Item references stored in an entry document and resolved again in another
// run of the system: the document is written by a host started on the
// shipped program folder, and read back by a fresh process (this program run
// again for one case) that starts its own host on the same tree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ClipboardTree.h"
#include "HashLookupAccess.h"
#include "hashlookup/HashLookup.h"
#include "mixer/Mixer.h"
#include "platform/process.h"
#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk_test_env.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/host_log.h"
#include "zelktest/scratch_folder.h"

namespace {

constexpr const char* kDocument = "ZELK_CLIPBOARD_HASH_DOCUMENT";

// The mixer and its hash index on the shipped tree, and a clipboard over them.
class ShippedMixer {
 public:
  ShippedMixer()
      : host_(plat::fromUtf8(zelktest::declared("ZELK_OUT_DIR")), L"Di6", data_.path(),
              std::vector<std::wstring>{L"ZelkXml.so", L"ZelkMixer.so", L"ZelkTreeFactory.so", L"ZelkHashLookup.so"}),
        mixer_(mixer::findMixer(host_.plugins())) {
    hashlookup::HashLookup* service = hashlookup::findHashLookup(host_.plugins());
    if (mixer_ == nullptr || service == nullptr) throw std::runtime_error("the shipped mixer did not start");
    hashes_ = std::make_unique<clipboard::HashLookupAccess>(*service);
    root_.services().xml = xml::findXml(host_.plugins());
    root_.services().hashes = hashes_.get();
  }

  mixer::Mixer& mixer() { return *mixer_; }
  clipboard::ClipboardEntriesImpl& entries() { return root_.entryList(); }
  const clipboard::HashLookupAccess& hashes() const { return *hashes_; }
  hashlookup::HashLookup& service() { return *hashlookup::findHashLookup(host_.plugins()); }

 private:
  zelktest::ScratchFolder data_{"clipboard-hash-data"};
  zelkhost::InProcessHost host_;
  mixer::Mixer* mixer_;
  std::unique_ptr<clipboard::HashLookupAccess> hashes_;
  clipboard::ClipboardImpl root_;
};

zelk::ItemReference equalizerOf(mixer::Mixer& mixer, const char* channel) {
  return mixer.channels().find(channel).functions().find("Equalizer").getReference();
}

TEST(ClipboardHashes, AReferenceStoredInOneRunNamesTheSameItemInTheNext) {
  if (std::getenv(kDocument) != nullptr) GTEST_SKIP() << "the reading half runs";
  zelktest::ScratchFolder scratch{"clipboard-hash"};
  const std::filesystem::path file = scratch.path() / "references.xml";
  {
    ShippedMixer written;
    mixer::Mixer& mixer = written.mixer();
    auto entry = written.entries().create("References");
    auto& values = static_cast<clipboard::ClipboardEntryImpl&>(*entry).valueList();
    mixer::Channel& three = mixer.channels().find("3");
    EXPECT_TRUE(written.hashes().containsReference(three.getReference()));
    // A holder of each reference in turn: a value copies type and value.
    zelk::Attribute& holder = mixer.channels().find("4").getAttributes().find("Next Attached Channel");
    holder.setValue(three.getReference());
    values.append({}, {}, {}, L"Next Attached Channel", holder);
    holder.setValue(equalizerOf(mixer, "5"));
    values.append({}, L"Equalizer", L"LF Gain", L"Key", holder);
    holder.setValue(entry->getReference());
    values.append({}, L"Equalizer", L"LF Gain", L"Elsewhere", holder);
    holder.setValue(zelk::ItemReference());
    values.append({}, L"Equalizer", L"LF Gain", L"Label", std::wstring(L"Input"));
    written.entries().storeEntry("References", plat::fromUtf8(file.string()));
  }
  ::setenv(kDocument, file.c_str(), 1);
  const plat::RunResult run = plat::runWithOutput(
      plat::fromUtf8(std::filesystem::read_symlink("/proc/self/exe").string()),
      {L"--gtest_filter=ClipboardHashes.ReadBack"},
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }, 240000);
  ::unsetenv(kDocument);
  ASSERT_TRUE(run.exitStatus.has_value());
  EXPECT_EQ(*run.exitStatus, 0) << "the reading process failed";
}

// The reading half: run by the case above with the document's path.
TEST(ClipboardHashes, ReadBack) {
  const char* file = std::getenv(kDocument);
  if (file == nullptr) GTEST_SKIP() << "run by AReferenceStoredInOneRunNamesTheSameItemInTheNext";
  ShippedMixer reading;
  reading.entries().loadEntries(plat::fromUtf8(file), "");
  const clipboard::ClipboardEntry& entry = reading.entries().get("References");
  std::vector<std::wstring> texts;
  const std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardValue>> it(entry.values().iterator());
  for (; !it->atEnd(); it->next())
    texts.push_back(it->current()->getAttributes().find("Value").getValueAsString());
  // Function values first, then the entry's own (the channel's link).
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(reading.hashes().referenceOf(texts[0]), equalizerOf(reading.mixer(), "5"));
  EXPECT_EQ(reading.service().longLookup().path(*clipboard::parseStoredHash(texts[0])),
            L"Mixer\\Channels\\5\\Functions\\Equalizer");
  EXPECT_EQ(texts[1], L"") << "an item outside the index is stored empty";
  EXPECT_EQ(texts[2], L"Input") << "a string stays a string";
  EXPECT_EQ(reading.hashes().referenceOf(texts[3]), reading.mixer().channels().find("3").getReference());

  // Pasted onto a channel, the stored hash becomes the reference to channel 3.
  mixer::Channel& seven = reading.mixer().channels().find("7");
  reading.entries().pasteChannel(seven, "References");
  EXPECT_EQ(seven.getAttributes().find("Next Attached Channel").getValueAsItemReference(),
            reading.mixer().channels().find("3").getReference());
}

}  // namespace
