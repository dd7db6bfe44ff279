/*
 * Turns changes of bus formats, of the expanded mode, of loading and of snapshot recall into links
 * between the two buses of a pair and their equalisers. Watched changes enter through
 * attributeChanged(); format changes, the end of a load and a mode change then meet in
 * updatePair(), which finds the pair from the entry's number and chooses by value, mode and load
 * state. updatePair() writes formats that are watched themselves, so one change can run further
 * updates for the same pair, and reentry_ holds that back for a single write. loadingFlag_ marks a
 * load in progress.
 */
#include "BusFormat.h"

#include "LinkChain.h"
#include "Lookups.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

namespace busformat {

bool hasType(const zelk::Attributes& attributes, const wchar_t* type) {
  const zelk::Attribute* found = attributes.lookup("Type");
  return found != nullptr && found->getType() == zelk::kTypeString && found->getValueAsString() == type;
}

// Gives null at the first missing step, so a bus without the parameter is passed over;
// audioValue() below throws instead, which ends the update of the pair.
zelk::Attribute* formatOf(mixer::Channel& bus, const char* parameter) {
  mixer::Function* function = bus.functions().lookup("Bus");
  mixer::Parameter* found = function != nullptr ? function->parameters().lookup(parameter) : nullptr;
  return found != nullptr ? found->getAttributes().lookup("AudioValue") : nullptr;
}

zelk::Attribute& audioValue(mixer::Channel& channel, const char* function, const char* parameter) {
  return channel.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
}

// A format value still to be settled after a load (-2, -1) becomes 0 or 1.
std::int32_t settled(std::int32_t value) { return value < 0 ? value + 2 : value; }

}  // namespace busformat

BusFormat::BusFormat(zelk::Plugins& host, ChannelGrouping& channels, EffectGrouping& effects)
    : mixer_(mixer::findMixer(host)), channels_(channels), effects_(effects) {
  status::Status* status = status::findStatus(host);
  expanded_ = statusAttribute(status, "System Information", "Core", "Expanded Stereo Busses Mode");
  recalled_ = statusAttribute(status, "Snapshot", "Snapshot Being Recalled", "Value");
  loading_ = statusAttribute(status, "Show", "Current Show", "IsLoading");
  busFormat_ = statusAttribute(status, "Show", "Current Show", "BusFormat");
  originalBusFormat_ = statusAttribute(status, "Show", "Current Show", "OriginalBusFormat");
  copyShow_ = statusAttribute(status, "Show", "Copy Show", "Value");
  // The other status attributes are read or written on demand and are not watched, so a change of
  // theirs starts nothing here.
  for (zelk::Attribute* watched : {expanded_, recalled_, loading_}) {
    if (watched != nullptr) watched->addEventSink(this);
  }
  // Without a mixer formats_ stays empty, so no format update runs and updatePair() can use mixer_
  // unchecked.
  if (mixer_ == nullptr) return;
  mixer::Channels& all = mixer_->channels();
  for (std::size_t i = 0; i < all.getCount(); ++i) {
    mixer::Channel& channel = all.getAt(i);
    if (!busformat::hasType(channel.getAttributes(), L"Bus")) continue;
    // A null is stored as well, because the position alone identifies the entry: number 5 has to
    // stay bus index 2, "Format48".
    formats_.push_back(busformat::formatOf(channel, "Format"));
    formats_.push_back(busformat::formatOf(channel, "Format48"));
  }
  for (std::size_t m = 0; m < formats_.size(); ++m) {
    if (formats_[m] == nullptr) continue;
    numbers_[formats_[m]] = m;
    formats_[m]->addEventSink(this);
  }
}

BusFormat::~BusFormat() {
  for (zelk::Attribute* watched : {expanded_, recalled_, loading_}) {
    if (watched != nullptr) watched->removeEventSink(this);
  }
  for (zelk::Attribute* format : formats_) {
    if (format != nullptr) format->removeEventSink(this);
  }
}

bool BusFormat::expanded() const { return value(expanded_) == 1; }

// A missing attribute, or one of another type, counts as 0; without the mode attribute the buses
// therefore pair as neighbours.
std::int32_t BusFormat::value(const zelk::Attribute* attribute) const {
  return attribute != nullptr && attribute->getType() == zelk::kTypeLong ? attribute->getValueAsLong() : 0;
}

void BusFormat::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    if (&attribute == loading_) {
      loadingChanged(attribute.getValueAsLong());
    } else if (&attribute == recalled_) {
      recallChanged(attribute.getValueAsLong(), context);
    } else if (&attribute == expanded_) {
      expandedChanged(attribute.getValueAsLong());
    } else if (!reentry_) {
      const auto found = numbers_.find(&attribute);
      if (found != numbers_.end()) update(found->second, Kind::Change);
    }
  } catch (...) {
    traceHandledError(L"the bus pairs were not all updated");
  }
}

void BusFormat::loadingChanged(std::int32_t loading) {
  if (loading == 1) {
    // With a non-empty copy value the formats are not lowered and loadingFlag_ is not set, but the
    // end of the load below still runs.
    if (copyShow_ != nullptr && copyShow_->getType() == zelk::kTypeString && !copyShow_->getValueAsString().empty()) {
      return;
    }
    if (busFormat_ != nullptr) busFormat_->setValue(std::int32_t{0});
    if (originalBusFormat_ != nullptr) originalBusFormat_->setValue(std::int32_t{0});
    // Set before the formats are lowered, since those writes come back through attributeChanged().
    // A negative value matches no branch of updatePair() for Kind::Change, so the links stay as
    // they are.
    loadingFlag_ = true;
    for (zelk::Attribute* format : formats_) {
      // Negative values are left alone, so a second start cannot lower them again: 1 becomes -1,
      // not -3.
      if (format != nullptr && format->getValueAsLong() >= 0) format->setValue(format->getValueAsLong() - 2);
    }
    return;
  }
  loadingFlag_ = false;
  // The order matters: the layout value held at the end of the load is kept first, then replaced
  // by that of the running mode (2 expanded, 1 not), which updatePair() reads while settling.
  if (originalBusFormat_ != nullptr) originalBusFormat_->setValue(value(busFormat_));
  const bool wide = expanded();
  if (busFormat_ != nullptr) busFormat_->setValue(std::int32_t{wide ? 2 : 1});
  for (std::size_t m = 0; m < formats_.size(); ++m) {
    if (formats_[m] == nullptr) continue;
    const bool negative = formats_[m]->getValueAsLong() < 0;
    // In the expanded mode all "Format48" entries are settled, even non-negative ones, since their
    // link may still have to be made. Otherwise just the "Format" entries still negative are, and
    // their update settles "Format48" too.
    if (wide ? (m % 2 == 1 || negative) : (m % 2 == 0 && negative)) update(m, Kind::Settle);
  }
}

void BusFormat::recallChanged(std::int32_t recalling, const zelk::Attribute& context) {
  // Acts when the recall value returns to 0 with an empty context, and not during a load or
  // outside the expanded mode.
  if (loadingFlag_ || !expanded() || recalling != 0 || context.getType() != zelk::kTypeNone || mixer_ == nullptr) {
    return;
  }
  mixer::Channels& all = mixer_->channels();
  for (std::size_t i = 0; i < all.getCount(); ++i) {
    mixer::Channel& channel = all.getAt(i);
    if (!busformat::hasType(channel.getAttributes(), L"Bus")) continue;
    // An existing link is made again with the earlier bus of the chain as the source; a bus
    // without a next partner is left alone.
    if (mixer::Channel* next = LinkChain<LinkedChannels>(1).next(channel)) channels_.linkPair(channel, *next, false);
  }
  mixer::Effects& effects = mixer_->effects();
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    mixer::Effect& effect = effects.getAt(i);
    if (!busformat::hasType(effect.getAttributes(), L"Graphic EQ")) continue;
    if (effect.getName().find(" Bus Graphic Equalizer") == std::string::npos) continue;
    if (mixer::Effect* next = LinkChain<LinkedEffects>(1).next(effect)) effects_.linkPair(effect, *next, false);
  }
}

void BusFormat::expandedChanged(std::int32_t mode) {
  plat::debugOutput(L"BusFormat::attributeChanged() _expandedStereoBussesMode changed\n");
  if (mode != 1 || loadingFlag_) return;
  plat::debugOutput(L"BusFormat::attributeChanged() re-arrange stereo busses\n");
  // Walks the "Format48" entries. m = 3 is bus index 1, the second of a neighbour pair, so a 1
  // there is cleared; m = 5 is bus index 2 and goes on to be paired for the new mode.
  for (std::size_t m = 1; m < formats_.size(); m += 2) {
    if (formats_[m] == nullptr) continue;
    if ((m / 2) % 2 == 1 && formats_[m]->getValueAsLong() == 1) {
      formats_[m]->setValue(std::int32_t{0});
    } else {
      update(m, Kind::ModeChange);
    }
  }
}

// Caught per entry, so one incomplete pair does not keep the loops over formats_ from reaching the
// later ones.
void BusFormat::update(std::size_t number, Kind kind) {
  try {
    updatePair(number, kind);
  } catch (const zelk::NotFoundException&) {
    // A bus, function, parameter or attribute the pair lacks ends the update.
  }
}

struct BusFormat::Pair {
  mixer::Channel* first = nullptr;
  mixer::Channel* second = nullptr;
  mixer::Effect* firstEqualiser = nullptr;
  mixer::Effect* secondEqualiser = nullptr;
};

void BusFormat::updatePair(std::size_t number, Kind kind) {
  zelk::Attribute& attribute = *formats_[number];
  const std::int32_t v = attribute.getValueAsLong();
  const std::size_t h = half();
  // Fewer than two buses give 0, which must not reach the modulo below.
  if (h == 0) return;
  const std::size_t n = number / 2;
  const bool is48 = number % 2 == 1;
  const bool x = expanded();
  const std::int32_t busFormat = value(busFormat_);
  // With 16 buses h is 8. Entry 21 is bus index 10: expanded, b is 2 and the pair is "3 Bus" and
  // "11 Bus"; otherwise b is 10 and the pair is "11 Bus" and "12 Bus".
  const std::size_t b = x ? n % h : n - n % 2;
  const std::string firstName = std::to_string(b + 1) + " Bus";
  const std::string secondName = std::to_string(x ? h + b + 1 : b + 2) + " Bus";
  Pair pair;
  // All four lookups come before the first write, so a pair lacking a bus or an equaliser is left
  // untouched.
  pair.first = &mixer_->channels().find(firstName);
  pair.second = &mixer_->channels().find(secondName);
  pair.firstEqualiser = &mixer_->effects().find(firstName + " Graphic Equalizer");
  pair.secondEqualiser = &mixer_->effects().find(secondName + " Graphic Equalizer");
  mixer::Channel& f = *pair.first;
  mixer::Channel& s = *pair.second;

  // Both solos go off on every update that gets this far, even when no branch below changes a
  // link.
  busformat::audioValue(f, "Solo", "On/Off").setValue(std::int32_t{0});
  busformat::audioValue(s, "Solo", "On/Off").setValue(std::int32_t{0});

  const LinkChain<LinkedChannels> chains(mixer_->channels().getCount());
  // True when f heads the chain that s is in; the same two buses linked the other way round do not
  // count.
  const auto linked = [&] { return chains.first(s) == &f; };
  const auto link = [&](bool fromSecond) {
    channels_.linkPair(f, s, fromSecond);
    effects_.linkPair(*pair.firstEqualiser, *pair.secondEqualiser, fromSecond);
  };
  const auto unlinkPair = [&] {
    channels_.unlink(f, s);
    effects_.unlink(*pair.firstEqualiser, *pair.secondEqualiser);
  };
  const auto set = [](mixer::Channel& bus, const char* parameter, std::int32_t to) {
    busformat::audioValue(bus, "Bus", parameter).setValue(to);
  };
  const bool even = n % 2 == 0;

  if (v == 1) {
    // While loading a layout of 0 or 1 in the expanded mode, "Format" is carried over to
    // "Format48". With 16 buses, index 2 marks "3 Bus" and "11 Bus", while index 3 clears "4 Bus".
    if (!is48 && x && loadingFlag_ && (busFormat == 0 || busFormat == 1)) {
      if (even) {
        set(f, "Format48", 1);
        set(s, "Format48", 1);
      } else {
        set(f, "Format48", 0);
      }
      // Without the flag this reset would run the update again with v == 0, which at busFormat 0
      // clears the "Format48" just set for a bus of the lower half.
      reentry_ = true;
      attribute.setValue(std::int32_t{0});
      reentry_ = false;
    } else if (is48 && x && loadingFlag_ && busFormat == 1 && n < h) {
      if (!even) set(f, "Format48", 0);
    } else if (is48 && x && linked()) {
      // An existing link is renewed just when settling, and from the lower half alone, so that
      // entry n + h does not link the pair a second time.
      if (kind == Kind::Settle && n < h) {
        link(false);
        set(s, "Format48", 1);
      }
    } else if (is48 && x) {
      // After a mode change the lower bus is the source and s takes over its 1. In the other case
      // the changed bus is the source: n >= h means that it is the second of the pair.
      if (chains.first(s) == &s && kind == Kind::ModeChange && n < h) {
        unlinkPair();
        link(false);
        set(s, "Format48", 1);
      } else {
        link(n >= h);
      }
    } else if (!is48 && !x && busFormat == 0 && even) {
      set(f, "Format48", 1);
      set(s, "Format48", 1);
    } else if (is48 && !x && loadingFlag_ && busFormat == 2) {
      attribute.setValue(std::int32_t{0});
    } else if (is48 && !x) {
      if (even) {
        set(f, "Format", 1);
        set(s, "Format", 1);
      }
      // The odd bus is the second of its pair, so it becomes the source when it was the one
      // changed: index 5 links "5 Bus" and "6 Bus" with fromSecond true.
      if (!linked()) link(!even);
    }
  } else if (v == 0) {
    if (!is48 && loadingFlag_ && busFormat == 0 && n < h) {
      set(f, "Format48", 0);
    } else if (is48 && n == b) {
      // Reached for the first bus of the pair alone. Clearing s below starts an update with n !=
      // b, which ends at this test.
      unlinkPair();
      set(s, "Format48", 0);
      if (!x && even) {
        set(f, "Format", 0);
        set(s, "Format", 0);
      }
    }
  } else if ((v == -1 || v == -2) && kind == Kind::Settle && (x || even)) {
    // Settles both buses from the first one's "Format48": -1 gives 1 and -2 gives 0, while a value
    // the load has already written passes unchanged.
    if (x) attribute.setValue(std::int32_t{0});
    zelk::Attribute& own = busformat::audioValue(f, "Bus", "Format48");
    const std::int32_t w = busformat::settled(own.getValueAsLong());
    own.setValue(w);
    set(s, "Format48", w);
  }
}

}  // namespace channelgrouping
