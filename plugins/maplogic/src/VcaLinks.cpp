/*
 * Ties one VCA channel to the channels that belong to it. The constructor sets up what depends on
 * the VCA alone, and addEntry then builds masters from map entries. Each membership change runs
 * through all of those masters and ends in a recount. Masters do not pick up existing members by
 * themselves, so entries have to be added before the membership changes they should serve.
 */
#include "VcaLinks.h"

#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

VCAChannelLink::VCAChannelLink(virtualdesk::Strip* strip, mixer::Channel& vca, std::uint32_t index,
                               std::size_t bayCount, const Services& services)
    : vca_(vca), index_(index) {
  try {
    mute_ = std::make_unique<VCAMuteLink>(strip, vca, services);
  } catch (const zelk::NotFoundException&) {
    // A VCA without a mute parameter has no mute to show.
  }
  if (mixer::Function* assign = vca.functions().lookup("Assign")) {
    for (std::size_t p = 0; p < assign->parameters().getCount(); ++p) {
      mixer::Parameter& parameter = assign->parameters().getAt(p);
      if (parameter.getName().find("Bus On/Off") == std::string::npos) continue;
      // Caught per parameter, so a key without "Value" or "AudioValue" is left out while the
      // remaining ones are still linked.
      try {
        busKeys_.push_back(std::make_unique<VCABusOnOffLink>(parameter.getAttributes()));
      } catch (const zelk::NotFoundException&) {
      }
    }
  }
  if (strip != nullptr) {
    if (virtualdesk::FaderHalo* halo = strip->faderHalos().lookup("FaderHalo")) {
      if (zelk::Attribute* destination = halo->getAttributes().lookup("Destination")) {
        // The index counts from 0: index 7 is still in "VCA 1-8", index 8 starts "VCA 9-16".
        destination->setValue(zelk::StringArray(bayCount, index < 8 ? L"VCA 1-8" : L"VCA 9-16"));
      }
    }
  }
  inputCount_ = vca.getAttributes().lookup("SlaveInputCount");
  outputCount_ = vca.getAttributes().lookup("SlaveOutputCount");
}

VCAChannelLink::~VCAChannelLink() = default;

void VCAChannelLink::addEntry(const MapEntry& entry, SlaveKeys& keys) {
  mixer::Function* function = vca_.functions().lookup(entry.function);
  if (function == nullptr) return;
  const bool level = entry.linkType == "Level" || entry.linkType == "Fader";
  const bool inverted = entry.linkType == "InvertedButton";
  for (std::size_t p = 0; p < function->parameters().getCount(); ++p) {
    mixer::Parameter& parameter = function->parameters().getAt(p);
    // A wildcard entry takes each parameter whose name contains entry.name, so one entry can
    // create several masters; otherwise the name must match exactly.
    const bool matches = entry.wildcard ? parameter.getName().find(entry.name) != std::string::npos
                                        : parameter.getName() == entry.parameter;
    if (!matches) continue;
    zelk::Attribute* master = parameter.getAttributes().lookup(entry.attribute);
    if (master == nullptr) continue;
    // Uses the name of the parameter found, not the entry's pattern, so each master writes to the
    // parameter of the same name on the member channel.
    const SlaveKey& key = keys.intern(entry.function, parameter.getName(), entry.update);
    if (level) {
      masters_.push_back(std::make_unique<VCAMasterLevel>(*master, index_, key, false));
    } else {
      masters_.push_back(std::make_unique<VCAMasterControl>(*master, index_, key, inverted));
    }
  }
}

// Order matters both ways. A joining channel must be entered before applyToOne can find it, and a
// leaving one must be released while still entered. Leaving also takes out its attached partners,
// so a later call for such a partner changes nothing on the masters.
void VCAChannelLink::membershipChanged(SlaveChannel& channel, bool member) {
  for (const std::unique_ptr<VCAMasterControl>& master : masters_) {
    if (member) {
      master->attach(channel);
      master->applyToOne(channel.channel(), master->master());
    } else {
      master->release(channel.channel());
      master->detach(channel.channel());
    }
  }
  count();
}

// Membership is read from the first master, so a channel counts only if it has that master's slave
// attribute. Without masters the count attributes are left untouched.
void VCAChannelLink::count() {
  if (masters_.empty()) return;
  std::int32_t inputs = 0;
  std::int32_t outputs = 0;
  for (const SlaveChannel* slave : masters_.front()->slaves()) {
    if (slave->countsAsInput()) ++inputs;
    if (slave->countsAsOutput()) ++outputs;
  }
  if (inputCount_ != nullptr) inputCount_->setValue(inputs);
  if (outputCount_ != nullptr) outputCount_->setValue(outputs);
}

}  // namespace maplogic
