/*
 * Makes the assign parameters of inputs, VCAs and buses follow the format of the buses they feed.
 * A BusImpl watches its own bus and reports type, width and pan following to the model, which
 * calls busChanged on the other channel objects. Each of these passes the format to its
 * AssignLink, which sets validity and links attached buses, and an input also switches the mode of
 * its BusOnOff for that bus. The parameters must have been created before the first busChanged,
 * because most are looked up with find, which throws when one is missing.
 */
#include "AssignableChannels.h"

#include <charconv>
#include <set>

#include "BusAssignModel.h"
#include "zelk/Exception.h"

namespace busassign {

namespace {

// Shared by the BusOnOff objects and not owned. The model sets it before it builds the channels
// and clears it once they are gone.
zelk::Attribute* gRecallIndicator = nullptr;

// Row: type of the bus that is assigned; column: type of the bus it goes to.
constexpr bool kBusToBus[6][6] = {
    {false, false, true, false, true, true},   {true, false, true, true, true, true},
    {false, false, false, false, true, true},  {false, false, true, false, true, true},
    {false, false, false, false, false, false}, {false, false, false, false, false, false},
};

void setValid(mixer::Parameters& parameters, const std::string& name, bool valid) {
  parameters.find(name).getAttributes().find("Valid").setValue(static_cast<std::int32_t>(valid ? 1 : 0));
}

struct PairRow {
  const char* suffix;
  const char* attribute;
};
// What an attached bus takes over from the bus before it. The last row links whether the bus is
// isolated, not the on/off value itself.
constexpr PairRow kPairRows[] = {
    {" Aux On/Off", "Value"}, {" Group On/Off", "Value"}, {" Send Level", "Value"},
    {" Position", "AudioValue"}, {" Pan", "AudioValue"}, {" On/Off", "Isolate Bus"},
};

// The channel a bus's "Next Attached Channel" names, or null at the group's end.
mixer::Channel* nextAttached(const mixer::Channel& bus) {
  // A missing attribute, one of another type, a null reference and an item that is not a channel
  // all end the group in the same way.
  const zelk::Attribute* next = bus.getAttributes().lookup("Next Attached Channel");
  if (next == nullptr || next->getType() != zelk::kTypeItemReference) return nullptr;
  const zelk::ItemReference& reference = next->getValueAsItemReference();
  if (reference.isNull()) return nullptr;
  return dynamic_cast<mixer::Channel*>(reference.getItem());
}

}  // namespace

void setRecallIndicator(zelk::Attribute* indicator) { gRecallIndicator = indicator; }
zelk::Attribute* recallIndicator() { return gRecallIndicator; }

// The table is not symmetric: type 1 may go to type 0 (row 1, column 0), but type 0 may not go to
// type 1. The range check comes first because the types are used directly as indexes.
bool busToBusAllowed(std::int32_t own, std::int32_t target) {
  if (own < 0 || own > 5 || target < 0 || target > 5) return false;
  return kBusToBus[own][target];
}

zelk::Attribute& busParameterValue(mixer::Channel& bus, const std::string& name) {
  return bus.functions().find("Bus").parameters().find(name).getAttributes().find("AudioValue");
}

namespace {

// The name of one of a channel's assign parameters for a bus, "<bus><suffix>",
// made in one buffer for the run of them a bus's format sets.
class BusParameterName {
 public:
  explicit BusParameterName(const std::string& bus) : text_(bus), busLength_(bus.size()) {
    // Room for the longest suffix used with it, " Point Position" with 15 characters, so that the
    // run of names needs no further allocation.
    text_.reserve(bus.size() + 16);
  }
  // The reference is to the one shared buffer and the next call overwrites it, so each name has to
  // be used up before another is made.
  const std::string& operator()(const char* suffix) {
    text_.resize(busLength_);
    text_.append(suffix);
    return text_;
  }

 private:
  std::string text_;
  std::size_t busLength_;
};

}  // namespace

// On/Off is required, while the send parameters are touched only when the channel has a Send Level
// for this bus. For an assignable bus of type 0 with width 2 and follow 0 all of them become
// valid; with follow 1, or width 1, Pan does not. Type 1 keeps the two positions valid but not
// Send Level and Pan. Other assignable types set On/Off alone.
void AssignLink::linkToBus(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) {
  mixer::Function* assign = channel_.functions().lookup("Assign");
  if (assign == nullptr) return;
  mixer::Parameters& parameters = assign->parameters();
  BusParameterName named(bus.getName());
  zelk::Attribute& onOffValid = parameters.find(named(" On/Off")).getAttributes().find("Valid");
  mixer::Parameter* const sendLevel = parameters.lookup(named(" Send Level"));
  const bool sends = sendLevel != nullptr;
  auto setSendValid = [&](bool valid) {
    sendLevel->getAttributes().find("Valid").setValue(static_cast<std::int32_t>(valid ? 1 : 0));
  };
  if (canAssignTo(type)) {
    onOffValid.setValue(static_cast<std::int32_t>(1));
    if (sends && (type == 0 || type == 2)) {
      setSendValid(true);
      setValid(parameters, named(" Point Position"), true);
      setValid(parameters, named(" Position"), true);
      setValid(parameters, named(" Pan"), width > 1 && follow == 0);
    } else if (sends && type == 1) {
      setSendValid(false);
      setValid(parameters, named(" Point Position"), true);
      setValid(parameters, named(" Position"), true);
      setValid(parameters, named(" Pan"), false);
    }
  } else {
    onOffValid.setValue(static_cast<std::int32_t>(0));
    if (sends) {
      setSendValid(false);
      for (const char* suffix : {" Point Position", " Position", " Pan"}) {
        setValid(parameters, named(suffix), false);
      }
    }
  }
  if (width > 1) {
    rebuildPairLinks(bus, parameters);
  } else {
    // Erasing the entry destroys its links, so a bus narrowed to width 1 stops driving the buses
    // attached to it.
    pairs_.erase(&bus);
  }
}

// Drops the old links before making new ones, so repeated format changes do not pile them up. The
// links run from neighbour to neighbour: with 1 attached to 2 and 2 to 3, each row gives one link
// from 1 to 2 and one from 2 to 3, at most twelve in all.
void AssignLink::rebuildPairLinks(mixer::Channel& bus, mixer::Parameters& parameters) {
  auto& links = pairs_[&bus];
  links.clear();
  try {
    // A group whose references run in a circle ends where it began.
    std::set<const mixer::Channel*> met{&bus};
    const mixer::Channel* previous = &bus;
    for (mixer::Channel* next = nextAttached(bus); next != nullptr && met.insert(next).second;
         next = nextAttached(*next)) {
      for (const PairRow& row : kPairRows) {
        mixer::Parameter* source = parameters.lookup(previous->getName() + row.suffix);
        mixer::Parameter* target = parameters.lookup(next->getName() + row.suffix);
        // Channels need not have every row's parameter; a row missing on either side is left out
        // and the others are still linked.
        if (source == nullptr || target == nullptr) continue;
        links.push_back(std::make_unique<zelk::UnidirectionalAttributeLink>(
            source->getAttributes().find(row.attribute), target->getAttributes().find(row.attribute), 1));
      }
      previous = next;
    }
  } catch (const zelk::NotFoundException&) {
    // A group that lacks a linked attribute keeps the links made so far.
  }
}

std::size_t AssignLink::pairLinkCount(const mixer::Channel& bus) const {
  const auto found = pairs_.find(&bus);
  return found == pairs_.end() ? 0 : found->second.size();
}

bool BusToBus::canAssignTo(std::int32_t busType) const {
  return busToBusAllowed(busParameterValue(channel(), "Type").getValueAsLong(), busType);
}

namespace {
zelk::Attribute& assignValue(mixer::Parameters& assign, const std::string& name) {
  return assign.find(name).getAttributes().find("Value");
}
}  // namespace

BusOnOff::BusOnOff(mixer::Channel& channel, const mixer::Channel& bus)
    : BusOnOff(channel.functions().find("Assign").parameters(), bus.getName()) {}

BusOnOff::BusOnOff(mixer::Parameters& assign, const std::string& bus)
    : onOff_(assignValue(assign, bus + " On/Off")),
      aux_(assignValue(assign, bus + " Aux On/Off")),
      group_(assignValue(assign, bus + " Group On/Off")) {
  // The three lookups have succeeded by now, so a throwing find leaves no sink behind.
  onOff_.addEventSink(this);
  aux_.addEventSink(this);
  group_.addEventSink(this);
}

BusOnOff::~BusOnOff() {
  onOff_.removeEventSink(this);
  aux_.removeEventSink(this);
  group_.removeEventSink(this);
}

// Treats the on/off that matches the new mode as just changed, so On/Off takes its value: Group
// for mode 1, Aux for 0 and for 3 upwards. In mode 2 the call returns without copying.
void BusOnOff::setMode(std::int32_t mode) {
  mode_ = mode;
  zelk::Attribute& changed = mode == 1 ? group_ : aux_;
  attributeChanged(changed, changed);
}

// On/Off is copied out to the partner of the mode, and the partner is copied back into On/Off.
// During a recall an On/Off change goes to both partners, before the mode is looked at.
void BusOnOff::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == &onOff_) {
    const bool recalling = gRecallIndicator != nullptr && gRecallIndicator->getValueAsLong() == 1;
    if (recalling && passThrough_) {
      group_.assign(onOff_);
      aux_.assign(onOff_);
    } else if (mode_ == 1) {
      group_.assign(onOff_);
    } else if (mode_ != 2) {
      aux_.assign(onOff_);
    }
    return;
  }
  if (mode_ == 2 || &attribute != (mode_ == 1 ? &group_ : &aux_)) return;
  // Writing On/Off re-enters this handler. With the flag down, a recall in mode 0 that brings Aux
  // 1 and Group 0 sets On/Off to 1 without also turning Group to 1.
  passThrough_ = false;
  onOff_.assign(attribute);
  passThrough_ = true;
}

void ChannelImpl::busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) {
  link_.linkToBus(bus, type, width, follow);
  std::unique_ptr<BusOnOff>& onOff = onOffs_[bus.getName()];
  // Made at the first report for a bus and kept under its name; later reports only change the
  // mode.
  if (!onOff) onOff = std::make_unique<BusOnOff>(channel(), bus);
  onOff->setMode(type);
}

VCAChannelImpl::VCAChannelImpl(mixer::Channel& channel) : link_(channel) {
  mixer::Function* assign = channel.functions().lookup("Assign");
  if (assign == nullptr) return;
  mixer::Parameters& parameters = assign->parameters();
  for (std::size_t i = 0; i < parameters.getCount(); ++i) {
    mixer::Parameter& parameter = parameters.getAt(i);
    // Matches "1 Bus On/Off" but not "1 Bus Aux On/Off". The model creates the parameters before
    // this object, or there would be none to switch on.
    if (parameter.getName().find(" Bus On/Off") == std::string::npos) continue;
    if (zelk::Attribute* value = parameter.getAttributes().lookup("Value")) value->setValue(static_cast<std::int32_t>(1));
  }
}

void VCAChannelImpl::busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) {
  link_.linkToBus(bus, type, width, follow);
}

// Each attribute is stored and subscribed as soon as it is found. If a later one is missing, its
// pointer stays null, which the destructor skips and attributeChanged reads as 0.
BusImpl::BusImpl(BusAssignModel& model, mixer::Channel& bus) : model_(model), link_(bus) {
  try {
    type_ = &busParameterValue(bus, "Type");
    type_->addEventSink(this);
    width_ = &bus.getAttributes().find("Width");
    width_->addEventSink(this);
    busToBus_ = bus.getAttributes().find("BusToBusAssign").getValueAsLong() == 1;
    std::int32_t even = 0;
    const std::string& name = bus.getName();
    const std::size_t at = name.find(" Bus");
    if (at != std::string::npos) {
      std::int32_t number = 0;
      // Parses the digits before " Bus": "12 Bus" gives 12 and Even 1, "7 Bus" gives Even 0. A
      // name without " Bus" keeps 0.
      std::from_chars(name.data(), name.data() + at, number);
      even = number % 2 == 0 ? 1 : 0;
    }
    bus.getAttributes().find("Even").setValue(even);
    follow_ = &busParameterValue(bus, "Follow Channel Pan");
    follow_->addEventSink(this);
  } catch (const zelk::NotFoundException&) {
    // A bus that lacks one of them keeps what was set up before it.
  }
}

BusImpl::~BusImpl() {
  for (zelk::Attribute* observed : {type_, width_, follow_}) {
    if (observed != nullptr) observed->removeEventSink(this);
  }
}

void BusImpl::busChanged(mixer::Channel& bus, std::int32_t type, std::int32_t width, std::int32_t follow) {
  // Without BusToBusAssign only buses of type 3 are followed; for those linkToBus still asks the
  // type table whether the assignment is allowed.
  if (busToBus_ || type == 3) link_.linkToBus(bus, type, width, follow);
}

// Whichever of the three changed, the whole format is read again and reported, since validity
// depends on type, width and follow together.
void BusImpl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  auto read = [](const zelk::Attribute* attribute) { return attribute != nullptr ? attribute->getValueAsLong() : 0; };
  model_.busFormatChanged(channel(), read(type_), read(width_), read(follow_));
}

}  // namespace busassign
