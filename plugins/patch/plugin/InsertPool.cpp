/*
 * Follows the entries of the "Insert Pool" and, separately, shows selected input channels as bank
 * bits on desk strips. Each Insert listens to its entry's label and point references and passes
 * changes to InsertPoolService, which updates other inserts where needed and then informs an
 * optional listener. Writes that an Insert makes to its own label or send are done with its sink
 * removed, so they do not come back as new changes. FaderBankLetterIndication works from a map,
 * built once in its constructor, from a channel's attribute to the strip attributes it drives.
 */
#include "InsertPool.h"

#include <stdexcept>

#include "PatchPointImpl.h"
#include "PatchTrace.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"

namespace patch {

// Remembers the attributes it listens to, so that the destructor removes the sink from exactly
// those. The entry must outlive this object. Points without a "PatchPoint" attribute are skipped.
Insert::Insert(InsertPoolService& service, std::int32_t number, PatchPoolEntry& entry)
    : number_(number), entry_(entry), service_(service) {
  label_ = entry_.getAttributes().lookup("Label");
  if (label_ != nullptr) {
    label_->addEventSink(this);
  }
  std::unique_ptr<zelk::DynamicCollectionIterator<PatchPoint>> walk(entry_.patchPoints().iterator());
  for (; !walk->atEnd(); walk->next()) {
    if (zelk::Attribute* reference = walk->current()->getAttributes().lookup("PatchPoint")) {
      reference->addEventSink(this);
      points_.push_back(reference);
    }
  }
}

Insert::~Insert() {
  if (label_ != nullptr) {
    label_->removeEventSink(this);
  }
  for (zelk::Attribute* reference : points_) {
    reference->removeEventSink(this);
  }
}

std::string Insert::text(const char* name) const {
  const zelk::Attribute* attribute = entry_.getAttributes().lookup(name);
  return attribute != nullptr ? narrowText(attribute->getValueAsString()) : std::string();
}

std::string Insert::label() const { return text("Label"); }

std::string Insert::deviceName() const { return text("DeviceName"); }

bool Insert::isLinked() const {
  const zelk::Attribute* link = entry_.getAttributes().lookup("Link");
  // A "Link" attribute of another type counts as not linked; its value is read only after the type
  // check.
  return link != nullptr && link->getType() == zelk::kTypeLong && link->getValueAsLong() != 0;
}

bool Insert::isUsed() const {
  const zelk::Attribute* used = entry_.getAttributes().lookup("Used");
  return used != nullptr && used->getValueAsLong() > 0;
}

zelk::Attribute* Insert::pointAttribute(const std::string& name) const {
  return entry_.patchPoints().get(name).getAttributes().lookup("PatchPoint");
}

zelk::ItemReference Insert::pointOf(const std::string& name) const {
  const zelk::Attribute* reference = pointAttribute(name);
  return reference != nullptr ? reference->getValueAsItemReference() : zelk::ItemReference();
}

// An effect can be taken several times, so "Used" is a count: 2 becomes 1 on release, and 0 stays
// 0. For other inserts it is a flag, and a single release clears it however often it was set.
void Insert::setUsed(bool used) {
  zelk::Attribute& count = entry_.getAttributes().find("Used");
  if (isEffect()) {
    count.setValue(used ? count.getValueAsLong() + 1 : std::max(0, count.getValueAsLong() - 1));
  } else {
    count.setValue(std::int32_t{used ? 1 : 0});
  }
}

void Insert::setLabel(const std::string& text) {
  if (label_ == nullptr) {
    return;
  }
  // With the sink left on, this write would call labelChanged, which labels the linked partner,
  // whose change would come back here, and so on without end.
  label_->removeEventSink(this);
  label_->setValue(wideText(text));
  label_->addEventSink(this);
}

// Empties the send without triggering patchChanged, so the listener hears nothing of it from this
// insert.
void Insert::clearSend() {
  zelk::Attribute* send = pointAttribute("Send");
  if (send == nullptr) {
    return;
  }
  send->removeEventSink(this);
  send->setValue(zelk::ItemReference());
  send->addEventSink(this);
}

void Insert::disconnectEffectPoints() {
  for (const char* name : {"In Left", "In Right", "Out Left", "Out Right"}) {
    // A reference that is empty or leads to something other than a patch point gives null and is
    // passed over.
    if (auto* point = dynamic_cast<PatchPoint*>(pointOf(name).getItem())) {
      point->disconnect();
    }
  }
}

// Sets the input port behind an external insert's return to fixed values. A port with both
// controls gets Pad 1 and Mic Gain 18.0; one without a pad gets Mic Gain 0.0. Ports of other
// types, such as "Input MADI", are left alone.
void Insert::applyReturnPortDefaults() {
  if (!isExternal() || !entry_.patchPoints().contains("Return")) {
    return;
  }
  auto* point = dynamic_cast<PatchPoint*>(returnPoint().getItem());
  if (point == nullptr) {
    return;
  }
  const std::string type = point->typeName();
  if (type != "Input Local" && type != "Input StageBox") {
    return;
  }
  double gain = 0.0;
  if (zelk::Attribute* pad = point->control("Pad")) {
    pad->setValue(std::int32_t{1});
    gain = 18.0;
  }
  if (zelk::Attribute* micGain = point->control("Mic Gain")) {
    micGain->setValue(gain);
  }
}

void Insert::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (&attribute == label_) {
      service_.labelChanged(*this);
      return;
    }
    // The sink sits only on the label and the point references, so anything that is not the label
    // is a changed reference.
    service_.patchChanged(*this);
    applyReturnPortDefaults();
  } catch (...) {
    tracePatch(L"insert " + std::to_wstring(number_) + L" did not follow a change: " + currentFailureText());
  }
}

InsertPoolService::InsertPoolService(PatchPools& pools) {
  PatchPool* pool = pools.lookup("Insert Pool");
  if (pool == nullptr) {
    return;
  }
  inserts_.reserve(pool->entries().getCount());
  for (std::size_t i = 0; i < pool->entries().getCount(); ++i) {
    PatchPoolEntry& entry = pool->entries().getAt(i);
    const zelk::Attribute* number = entry.getAttributes().lookup("InsertNumber");
    // An entry without a number gets 0, which updateUsage treats as no insert.
    inserts_.push_back(std::make_unique<Insert>(*this, number != nullptr ? number->getValueAsLong() : 0, entry));
  }
}

Insert* InsertPoolService::find(std::int32_t number) {
  for (const auto& insert : inserts_) {
    if (insert->number() == number) {
      return insert.get();
    }
  }
  return nullptr;
}

// Pairs an odd number with the even one after it: 5 gives 6, and 6 gives 5. Null when the pool has
// no insert with that number.
Insert* InsertPoolService::partnerOf(const Insert& insert) {
  const std::int32_t number = insert.number();
  return find(number % 2 != 0 ? number + 1 : number - 1);
}

// Releases before taking, so an effect reselected with the same number goes from 2 to 1 and back
// to 2.
void InsertPoolService::updateUsage(std::int32_t oldNumber, std::int32_t newNumber) {
  if (oldNumber != 0) {
    if (Insert* old = find(oldNumber)) {
      old->setUsed(false);
    }
  }
  if (newNumber != 0) {
    if (Insert* taken = find(newNumber)) {
      taken->setUsed(true);
    }
  }
}

void InsertPoolService::labelChanged(Insert& insert) {
  if (listener_ != nullptr) {
    listener_->insertLabelChanged(insert);
  }
  Insert* partner = partnerOf(insert);
  // Both sides must be linked. The listener is told about the partner here because setLabel keeps
  // the partner's own sink silent.
  if (insert.isLinked() && partner != nullptr && partner->isLinked()) {
    partner->setLabel(insert.label());
    if (listener_ != nullptr) {
      listener_->insertLabelChanged(*partner);
    }
  }
}

void InsertPoolService::patchChanged(Insert& insert) {
  if (insert.isExternal()) {
    // Done before the listener is told, so that it finds the other inserts' sends already
    // released.
    releaseSharedSends(insert);
  }
  if (listener_ != nullptr) {
    listener_->insertPatchChanged(insert);
  }
}

// Keeps a send point with one external insert at a time: the insert that just changed keeps it,
// and others holding an equal reference lose theirs.
void InsertPoolService::releaseSharedSends(Insert& insert) {
  if (!insert.entry().patchPoints().contains("Send")) {
    return;
  }
  const zelk::ItemReference send = insert.sendPoint();
  for (const auto& other : inserts_) {
    if (other.get() != &insert && other->isExternal() && other->entry().patchPoints().contains("Send") &&
        other->sendPoint() == send) {
      other->clearSend();
    }
  }
}

void InsertPoolService::applyAllReturnPortDefaults() {
  for (const auto& insert : inserts_) {
    insert->applyReturnPortDefaults();
  }
}

std::int32_t FaderBankLetterIndication::bankSize(const std::string& model) {
  if (model == "Ke1" || model == "Ke1k" || model == "De2d") {
    return 16;
  }
  if (model == "Ke3k" || model == "Zo4" || model == "Ze4v" || model == "Ke5k") {
    return 24;
  }
  return 32;
}

FaderBankLetterIndication::FaderBankLetterIndication(mixer::Mixer& mixer, virtualdesk::VirtualDesk& desk,
                                                     const std::string& model) {
  const std::int32_t size = bankSize(model);
  mixer::Channels& channels = mixer.channels();
  // Channel and strip are paired by position, so the loop ends with the shorter of the two
  // collections.
  for (std::size_t i = 0; i < channels.getCount() && i < desk.strips().getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    zelk::Attribute* selected = channel.getAttributes().lookup("Input Same as Selected");
    if (type == nullptr || type->getValueAsString() != L"Input" || selected == nullptr) {
      continue;
    }
    zelk::GenericItem& strip = desk.strips().getAt(i);
    BankBit bit;
    const std::string& name = strip.getName();
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
      ++digits;
    }
    // The strip's leading number, counted from 1, gives its bank: with 16 per bank, 16 falls in
    // bank 0 and 17 in bank 1. At most nine digits are accepted, which keeps stoi within the range
    // of int.
    if (digits > 0 && digits < 10) {
      bit.bank = (std::stoi(name.substr(0, digits)) - 1) / size;
    }
    if (zelk::Attribute* own = strip.getAttributes().lookup("Selected Input on Banks")) {
      bit.targets.push_back(own);
    }
    // The alternative strips receive the same bit, so the bank shows on them as well.
    if (const zelk::Attribute* alternatives = strip.getAttributes().lookup("AlternativeStrips")) {
      for (const zelk::ItemReference& other : alternatives->getValueAsItemReferenceArray()) {
        if (zelk::GenericItem* alternative = other.getItem()) {
          if (zelk::Attribute* banks = alternative->getAttributes().lookup("Selected Input on Banks")) {
            bit.targets.push_back(banks);
          }
        }
      }
    }
    // The first strip paired with an attribute wins; the sink is added only on a real insertion,
    // matching the single removal in the destructor.
    if (bits_.emplace(selected, std::move(bit)).second) {
      selected->addEventSink(this);
    }
  }
}

FaderBankLetterIndication::~FaderBankLetterIndication() {
  for (auto& [attribute, bit] : bits_) {
    attribute->removeEventSink(this);
  }
}

void FaderBankLetterIndication::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const auto found = bits_.find(&attribute);
    if (found == bits_.end()) {
      return;
    }
    const BankBit& bit = found->second;
    // Shifting a 32-bit value by a negative amount or by 32 or more is undefined, so such a bank
    // is refused and ends up in the trace.
    if (bit.bank < 0 || bit.bank >= 32) {
      throw std::out_of_range("fader bank " + std::to_string(bit.bank) + " has no bit");
    }
    const auto mask = static_cast<std::uint32_t>(1) << bit.bank;
    const bool on = attribute.getValueAsLong() == 1;
    for (zelk::Attribute* target : bit.targets) {
      auto value = static_cast<std::uint32_t>(target->getValueAsLong());
      // Only this bank's bit changes, since a target also carries the bits of other banks. For
      // bank 1 the mask is 2: a value of 5 becomes 7 when selected, and 7 becomes 5 when not.
      // Unsigned arithmetic lets bank 31 use the top bit.
      value = on ? (value | mask) : (value & ~mask);
      target->setValue(static_cast<std::int32_t>(value));
    }
  } catch (...) {
    tracePatch(L"the fader-bank letter did not follow: " + currentFailureText());
  }
}

}  // namespace patch
