// The bus collection of a processor: buses made by name, the bus part of the
// address, patch-source and update passes, and the processor's one bus input
// field (solo or mix) in front of the words of the bus that owns it.

#include "AttributeNames.h"
#include "BusImpl.h"
#include "Mappings.h"
#include "buses/BusKinds.h"
#include "platform/text.h"

namespace core {
namespace {

struct EntrySource {
  const char* function;
  const char* parameter;
  const char* attribute;
};

// A whole-word entry that holds -1 (no source) and follows nothing.
void addDummyEntry(InputFieldParameters& field, const std::string& name, std::int32_t word) {
  ParameterImpl& entry = field.appendOwned(std::make_unique<ParameterImpl>(name, field.context()));
  entry.addOwn(names::made().resolution, std::int32_t{32});
  entry.addOwn(names::made().audioValue, std::int32_t{-1});
  entry.bind(word, 0, 32);
}

// The index k keeps dummies of one list apart, and the suffix separates lists with the same
// source. Word 5 of the solo list gives "5 Solo Patch Source  Dummy", with two spaces because the
// suffix is empty.
std::string dummyName(std::int32_t k, const EntrySource& source, const std::string& suffix) {
  return std::to_string(k) + " " + source.function + " " + source.parameter + " " + suffix + " Dummy";
}

// Entries for `count` channels of the list from word start + k on, padded
// with dummies; returns k after the last one.
std::int32_t addChannelEntries(InputFieldParameters& field, const ChannelList& channels, std::int32_t count,
                               std::int32_t start, std::int32_t k, const EntrySource& source,
                               const std::string& suffix) {
  if (count == 0) return k;
  // k runs on across lists while start stays put. With start 100, k 48, count 48 and 40 channels,
  // words 148 to 187 follow channels, 188 to 195 are dummies, and 96 is returned for the next
  // list. Channels beyond count get no entry.
  const std::int32_t end = k + count;
  const MixerLink link{source.function, source.parameter, source.attribute};
  for (mixer::Channel* channel : channels) {
    if (k >= end) break;
    field.addParameter(link, channel->getName() + suffix, start + k, *channel);
    ++k;
  }
  for (; k < end; ++k) addDummyEntry(field, dummyName(k, source, suffix), start + k);
  return k;
}

// As addChannelEntries, the real entries named by channel, suffix, function
// and parameter written together.
std::int32_t addMasterEntries(InputFieldParameters& field, const ChannelList& channels, std::int32_t count,
                              std::int32_t start, std::int32_t k, const EntrySource& source,
                              const std::string& suffix) {
  if (count == 0) return k;
  const std::int32_t end = k + count;
  for (mixer::Channel* channel : channels) {
    if (k >= end) break;
    const std::string name = channel->getName() + suffix + source.function + source.parameter;
    ParameterImpl& entry = field.appendOwned(std::make_unique<InputFieldParameter>(name, field.context()));
    entry.addOwn(names::made().resolution, std::int32_t{32});
    entry.addOwn(names::made().audioValue, std::int32_t{-1});
    // A one-row table keyed by the entry's own name, linking it to the source function and
    // parameter of this channel.
    const ParameterMapping table{{name, MixerLink{source.function, source.parameter, source.attribute}}};
    entry.bind(start + k, 0, 32, &channel->functions(), &table);
    ++k;
  }
  for (; k < end; ++k) addDummyEntry(field, dummyName(k, source, suffix), start + k);
  return k;
}

// A feed entry following a parameter of a mixer system module.
void addFeedEntry(InputFieldParameters& field, const std::string& name, std::int32_t word, mixer::SystemModule& module,
                  const char* parameter) {
  ParameterImpl& entry = field.appendOwned(std::make_unique<ParameterImpl>(name, field.context()));
  entry.addOwn(names::made().resolution, std::int32_t{32});
  entry.addOwn(names::made().audioValue, std::int32_t{-1});
  // Binds to the module parameter's "AudioValue" attribute itself rather than to its present
  // value.
  entry.bind(word, 0, 32, &module.parameters().find(parameter).getAttributes().find("AudioValue"));
}

}  // namespace

Bus& BusesImpl::add(const std::string& name) { return appendOwned(createBus(name, context())); }

// Takes the counts from the first bus that carries every name in nodeCountNames; a bus with only
// some of them is passed over whole, so counts of different buses never mix. If no bus qualifies,
// nodeCounts_ keeps what it held.
void BusesImpl::readNodeCounts() {
  for (std::size_t i = 0; i < count(); ++i) {
    const zelk::Attributes& attributes = item(i).getAttributes();
    bool all = true;
    for (const char* name : nodeCountNames) all = all && attributes.lookup(name) != nullptr;
    if (!all) continue;
    for (std::size_t k = 0; k < nodeCountNames.size(); ++k) {
      // The field builders read these by position: 0 inputs, 1 buses, 2 masters, 3 oscillators, 4
      // talkbacks. Reordering nodeCountNames would silently swap list lengths there.
      nodeCounts_[k] = attributes.find(nodeCountNames[k]).getValueAsLong();
    }
    return;
  }
}

std::int32_t BusesImpl::allocateParameterWords(std::int32_t word) {
  // Must come before the loop, since buildSoloInputField sizes its lists from these counts.
  readNodeCounts();
  for (std::size_t i = 0; i < count(); ++i) {
    BusImpl& bus = item(i);
    // The first bus with the attribute becomes the owner, and the flag stops any later bus from
    // reserving a second field. The field's words precede the owner's own, so both start and word
    // must be taken before the owner is laid out.
    if (!inputFieldReserved_ && bus.getAttributes().lookup("Bus Input Field") != nullptr) {
      inputFieldReserved_ = true;
      inputFieldStart_ = word;
      word = bus.allocateInputField(word);
      inputFieldType_ = plat::narrowLow8(bus.getAttributes().find("Type").getValueAsString());
      // A solo field is filled at once; a mix field only gets its words here and is filled by the
      // first updateCoreValues().
      if (inputFieldType_ == "Solo") buildSoloInputField(bus);
    }
    word = bus.allocateParameterWords(word);
  }
  return word;
}

// Three lists back to back. With start 100, 48 inputs and 27 masters, solos take words 100 to 147,
// gate/de-esser sources 148 to 195 and master solos 196 to 222. That is 123 words, as the mono
// solo behaviour's size formula gives for those counts.
void BusesImpl::buildSoloInputField(BusImpl& owner) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  InputFieldParameters& field = owner.inputFieldItems();
  const EntrySource soloSource{"Solo", "Patch Source", "AudioValue"};
  const std::int32_t inputs = nodeCounts_[0];
  const std::int32_t masters = nodeCounts_[2];
  std::int32_t k = addChannelEntries(field, mapping.inputChannels(), inputs, inputFieldStart_, 0, soloSource, "");
  k = addChannelEntries(field, mapping.inputChannels(), inputs, inputFieldStart_, k,
                        EntrySource{"Channel Sources", "Gate/Deesser", "AudioValue"}, "");
  addMasterEntries(field, mapping.masterAndBusChannels(), masters, inputFieldStart_, k, soloSource, "");
}

// Two halves of inputs, buses and feeds, the first with pre-fader inputs and the second with
// pre-processing ones. With s = 100, i = 48, b = 24 and o = t = 1, the first half takes 100 to
// 147, 148 to 171, 172 and 173, the second 174 to 221, 222 to 245, 246 and 247.
void BusesImpl::buildMixInputField(InputFieldParameters& field) {
  CoreToMixerMapping& mapping = context().mixerMapping;
  const std::int32_t i = nodeCounts_[0];
  const std::int32_t b = nodeCounts_[1];
  const std::int32_t o = nodeCounts_[3];
  const std::int32_t t = nodeCounts_[4];
  const std::int32_t s = inputFieldStart_;
  const EntrySource busOut{"Bus Out", "Bus Out", "AudioValue"};
  const auto feeds = [&](std::int32_t word, const std::string& suffix) {
    if (o != 0) addFeedEntry(field, "Oscillator Feed" + suffix, word, mapping.systemModule("Generator"), "Generator L");
    if (t != 0) addFeedEntry(field, "Talkback Feed" + suffix, word + o, mapping.systemModule("Talkback"), "Talkback Out");
  };
  addChannelEntries(field, mapping.inputChannels(), i, s, 0, EntrySource{"Channel Sources", "Pre Fader", "AudioValue"},
                    "");
  addChannelEntries(field, mapping.busChannels(), b, s + i, 0, busOut, "");
  feeds(s + i + b, "");
  addChannelEntries(field, mapping.inputChannels(), i, s + i + b + o + t, 0,
                    EntrySource{"Channel Sources", "Pre Processing", "AudioValue"}, "");
  // Bus outputs appear in both halves with the same source, so " second" is what tells their
  // entries apart.
  addChannelEntries(field, mapping.busChannels(), b, s + 2 * i + b + o + t, 0, busOut, " second");
  feeds(s + 2 * i + 2 * b + o + t, " second");
}

// Each bus takes its ids from where the previous one stopped; the return value is the next start
// for the caller.
std::int32_t BusesImpl::assignPatchSourceIds(std::int32_t id) {
  for (std::size_t i = 0; i < count(); ++i) id = item(i).assignPatchSourceIds(id);
  return id;
}

void BusesImpl::updateCoreValues() {
  if (inputFieldReserved_ && inputFieldType_ == "Mix" && !mixFieldBuilt_) {
    // Repeats the search of allocateParameterWords, so it finds the same owner as long as the
    // buses and their attributes stay unchanged in between. mixFieldBuilt_ keeps later updates
    // from appending the entries again.
    for (std::size_t i = 0; i < count(); ++i) {
      if (item(i).getAttributes().lookup("Bus Input Field") == nullptr) continue;
      buildMixInputField(item(i).inputFieldItems());
      mixFieldBuilt_ = true;
      break;
    }
  }
  // Runs after the field is built, so entries made in this pass are already there when their bus
  // updates.
  for (std::size_t i = 0; i < count(); ++i) item(i).updateCoreValues();
}

}  // namespace core
