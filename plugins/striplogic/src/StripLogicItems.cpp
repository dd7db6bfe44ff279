/*
 * Carries out the reactions of the tree: modes activate groups, groups arm banks, and an armed
 * bank whose trigger takes its value applies its bay and strip mappings to the physical desk. A
 * mapping writes the assigned strip, makes itself the strip's current mapping and publishes the
 * link type reference. The strip lock works beside this: a press writes a Lock attribute, and the
 * mappings watching it hold or release what their strip shows. Items talk through attributes, so
 * one set can run a chain of reactions before it returns. Several steps write a value twice or in
 * a fixed order for that reason.
 */
#include "StripLogicItems.h"

#include <cwchar>
#include <sstream>
#include <stdexcept>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "util/AttributeValue.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace striplogic {

void traceStripLogic(const std::wstring& text) { plat::debugOutput(L"StripLogic: " + text + L"\n"); }

// Rethrows the exception in flight to read its text, so call it from inside a catch block; with no
// exception being handled, the bare throw would end the program.
std::wstring stripLogicFailureText() {
  try {
    throw;
  } catch (const zelk::Exception& error) {
    return error.getMessage();
  } catch (const zelk::BadType&) {
    return L"an attribute holds another type";
  } catch (const zelk::InvalidSearchString& error) {
    return L"the path element '" + plat::widenBytes(error.element) + L"' finds nothing";
  } catch (const std::exception& error) {
    return plat::widenBytes(error.what());
  } catch (...) {
    return L"an unknown failure";
  }
}

static_assert(sizeof(std::int32_t) == 4);

// The leading decimal number of a strip name as a wide stream reads it;
// std::invalid_argument when there is none.
struct StripNumber {
  // Leading blanks are skipped and what follows the digits is ignored, so "12b" gives 12. A number
  // too large for 32 bits fails like a missing one.
  static std::int32_t of(const std::string& name) {
    std::wistringstream in(plat::widenBytes(name));
    std::int32_t value = 0;
    if (!(in >> value)) throw std::invalid_argument("no number at the start of the strip name '" + name + "'");
    return value;
  }
};

// ---------------------------------------------------------------- strip lock

StripLockStripImpl::StripLockStripImpl(const std::string& name) : GenericItemImpl(name) {
  lock_ = &attributes().add("Lock", std::int32_t{0});
  linkTypeReference_ = &attributes().add("MixerChannelLinkTypeAttributeReference", zelk::ItemReference());
}

// A strip that was created but not initialised has no sinks to take back.
StripLockStripImpl::~StripLockStripImpl() {
  if (!subscribed_) return;
  for (zelk::Attribute* a :
       {links_.button, lock_, linkTypeReference_, links_.temporaryBay, links_.allBusses, links_.showLoading})
    if (a != nullptr) a->removeEventSink(this);
}

// The list is kept by pointer because it is still growing: the setup adds this strip after the
// call and the later strips of the bay after that.
void StripLockStripImpl::initialise(const Links& links, std::vector<StripLockStripImpl*>* strips) {
  links_ = links;
  strips_ = strips;
  for (zelk::Attribute* a :
       {links_.button, lock_, linkTypeReference_, links_.temporaryBay, links_.allBusses, links_.showLoading})
    if (a != nullptr) a->addEventSink(this);
  subscribed_ = true;
}

void StripLockStripImpl::lockOthers(std::int32_t reason, std::int32_t command) {
  for (StripLockStripImpl* other : *strips_)
    if (other != this) other->setLock(reason, command);
}

// Command 0 locks, 1 locks anew, 2 unlocks with the context 103, and 3 unlocks without it. With
// 103 the mapping of the selected bank puts its own strip back at once; with 3 the strip stays as
// it is until something applies a mapping. The reason tells who set the lock: 1 the strip's own
// button, 2 the strip before it, 3 the strip after it, 4 a lock of the whole bay.
void StripLockStripImpl::setLock(std::int32_t reason, std::int32_t command) {
  switch (command) {
    case 0:
      // Going through 0 makes the mappings forget the strip they hold and take the one shown now.
      // Without it a strip already locked would see no change of value.
      if (reason == 4 && lock_->getValueAsLong() == 1) lock_->setValue(std::int32_t{0});
      lock_->setValue(std::int32_t{1});
      links_.led->setValue(std::int32_t{1});
      reason_ = reason;
      break;
    case 1:
      lock_->setValue(std::int32_t{0});
      lock_->setValue(std::int32_t{1});
      reason_ = reason;
      break;
    case 2:
      lock_->setValue(std::int32_t{0}, zelk::Attribute::Value(std::int32_t{103}));
      links_.led->setValue(std::int32_t{0});
      reason_ = 0;
      break;
    case 3:
      lock_->setValue(std::int32_t{0});
      links_.led->setValue(std::int32_t{0});
      reason_ = 0;
      break;
    default:
      return;
  }
  // A strip locked by another one has no partners of its own to release, so a pending value from
  // an earlier press must not survive.
  pending_ = 0;
}

// Toggles the lock of this strip and of whatever belongs to it: the whole bay while a temporary
// layer is shown, otherwise the linked neighbour. pending_ remembers whom this press locked: 4 the
// bay, 3 the next strip, 2 the previous one. During a spill, or while all busses are shown, the
// lock does not change.
void StripLockStripImpl::pressLock() {
  const bool spill = links_.spillSolo->getValueAsLong() == 1 || links_.spillExecuted->getValueAsLong() == 1;
  const bool allBusses = links_.allBusses == nullptr || links_.allBusses->getValueAsLong() != 0;
  if (!spill && !allBusses) {
    const bool temporary = !links_.temporaryBay->getValueAsString().empty();
    if (lock_->getValueAsLong() == 0) {
      lock_->setValue(std::int32_t{1});
      links_.led->setValue(std::int32_t{1});
      reason_ = 1;
      if (temporary) {
        lockOthers(4, 0);
        pending_ = 4;
        // The bay lock goes on after the strips are locked; from then on a change of layer makes
        // the strips lock anew instead of just switching the LED.
        links_.bayLock->setValue(std::int32_t{1});
      } else if (linkType_ == 1 && next_ != nullptr) {
        next_->setLock(2, 0);
        pending_ = 3;
      } else if (linkType_ == 2 && previous_ != nullptr) {
        previous_->setLock(3, 0);
        pending_ = 2;
      }
    } else if (temporary && links_.bayLock->getValueAsLong() == 0) {
      // The strip was locked before the temporary layer came up. The press therefore does not
      // unlock it but takes the strip shown now and extends the lock to the bay.
      lock_->setValue(std::int32_t{0});
      lock_->setValue(std::int32_t{1});
      links_.led->setValue(std::int32_t{1});
      reason_ = 1;
      lockOthers(4, 0);
      pending_ = 4;
      links_.bayLock->setValue(std::int32_t{1});
    } else {
      // Any sign of a bay-wide lock releases all strips of the bay, whichever of them was pressed.
      // No 103 is passed, so the mappings do not reassign their strips here.
      if (reason_ == 4 || pending_ == 4 || temporary) {
        lock_->setValue(std::int32_t{0});
        links_.led->setValue(std::int32_t{0});
        lockOthers(0, 3);
        links_.bayLock->setValue(std::int32_t{0});
      } else {
        // The own lock is released first, then exactly one partner. pending_ is asked before
        // reason_, so the strip that started the pair finds its partner by what it did.
        lock_->setValue(std::int32_t{0}, zelk::Attribute::Value(std::int32_t{103}));
        links_.led->setValue(std::int32_t{0});
        if (pending_ == 3 && next_ != nullptr)
          next_->setLock(2, 2);
        else if (pending_ == 2 && previous_ != nullptr)
          previous_->setLock(3, 2);
        else if (reason_ == 3 && next_ != nullptr)
          next_->setLock(0, 2);
        else if (reason_ == 2 && previous_ != nullptr)
          previous_->setLock(0, 2);
      }
      reason_ = 0;
      pending_ = 0;
    }
  }
  // Runs even when the press changed no lock. With the solo value 0 and the executed value 1, the
  // first press just resets the executed value, and the next one works on the lock again.
  if (links_.spillSolo->getValueAsLong() == 0 && links_.spillExecuted->getValueAsLong() == 1)
    links_.spillExecuted->setValue(std::int32_t{0});
}

// Exceptions end here, because the reaction runs inside somebody else's set and would otherwise
// break off that caller.
void StripLockStripImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    react(attribute);
  } catch (...) {
    traceStripLogic(L"the strip lock of '" + plat::widenBytes(getName()) + L"' failed on '" +
                    plat::widenBytes(attribute.getName()) + L"': " + stripLogicFailureText());
  }
}

void StripLockStripImpl::react(zelk::Attribute& attribute) {
  if (&attribute == links_.button) {
    // Acts on the press; the release, which sets the value to 0, is ignored.
    if (attribute.getValueAsLong() == 1) pressLock();
  } else if (&attribute == links_.showLoading) {
    // A show load removes the locks. Each strip clears the bay lock as well, so their order does
    // not matter.
    if (attribute.getValueAsLong() == 1) {
      links_.bayLock->setValue(std::int32_t{0});
      setLock(0, 2);
    }
  } else if (&attribute == links_.temporaryBay) {
    // With the bay locked, a new layer name makes the strip lock anew with reason 4. With just the
    // strip locked, its LED goes dark when the layer comes up and lights again when the name turns
    // empty, while Lock stays 1 throughout. A repeated name changes nothing, which is why the last
    // one is kept.
    const std::wstring t = attribute.getValueAsString();
    const bool unlockedBay = links_.bayLock->getValueAsLong() == 0;
    const bool plain = unlockedBay && links_.allBusses->getValueAsLong() == 0 && lock_->getValueAsLong() == 1;
    if (!t.empty() && t != lastTemporary_ && !unlockedBay)
      setLock(4, 1);
    else if (!t.empty() && t != lastTemporary_ && plain)
      links_.led->setValue(std::int32_t{0});
    else if (t.empty() && plain)
      links_.led->setValue(std::int32_t{1});
    lastTemporary_ = t;
  } else if (&attribute == links_.allBusses) {
    const bool all = attribute.getValueAsLong() != 0;
    // While all busses are shown the LEDs of the bay are dark; afterwards each LED follows its own
    // Lock value again.
    for (StripLockStripImpl* strip : *strips_)
      strip->links_.led->setValue(all ? std::int32_t{0} : strip->lock_->getValueAsLong());
  } else if (&attribute == lock_) {
    if (attribute.getValueAsLong() == 1) {
      if (links_.allBusses == nullptr || links_.allBusses->getValueAsLong() == 0) links_.led->setValue(std::int32_t{1});
    } else {
      links_.led->setValue(std::int32_t{0});
    }
  } else if (&attribute == linkTypeReference_) {
    // The reference holds the address of the channel's "Link Type" attribute.
    const void* target = attribute.getValueAsItemReference().getItem();
    const auto* linkType = static_cast<const zelk::Attribute*>(target);
    // This is a snapshot, not a live value: it is read when the reference is set. A mapping whose
    // link type changes must therefore write the reference again. The -1 for no channel matches
    // neither pairing, so a press then locks this strip alone.
    linkType_ = linkType == nullptr ? -1 : linkType->getValueAsLong();
  }
}

// The attributes are created here because both the setup and the reader of bay mappings look them
// up by name. TempBayActive holds the name of the temporary bank, or an empty text for none.
StripLockBayImpl::StripLockBayImpl(const std::string& name) : GenericItemImpl(name) {
  attributes().add("TempBayActive", std::wstring());
  attributes().add("AllBussesActive", std::int32_t{0});
  attributes().add("Lock", std::int32_t{0});
}

const zelk::GenericCollection& StripLockBayImpl::getCollection(std::size_t index) const {
  return onlyChild(strips_, index);
}

zelk::GenericCollection& StripLockBayImpl::getCollection(std::size_t index) { return onlyChild(strips_, index); }

// Mirrors the physical desk: a lock bay for each bay and a lock strip for each channel strip of
// the two types. Buttons and LEDs come from the virtual bay and strip of the same names, and a
// missing one ends the start with zelk::NotFoundException.
void StripLockBaysImpl::setup(zelk::GenericItem& status, physicaldesk::PhysicalDesk& physical,
                              virtualdesk::VirtualDesk& virtualDesk) {
  auto statusValue = [&status](const char* category, const char* parameter, const char* attribute) {
    zelk::GenericItem& c = status.getCollection(0).find(category);
    return &c.getCollection(0).find(parameter).getAttributes().find(attribute);
  };
  zelk::Attribute* showLoading = statusValue("Show", "Current Show", "IsLoadingExcludingSaveAs");
  zelk::Attribute* spillSolo = statusValue("Solo", "VCA Spill Solo", "Value");
  zelk::Attribute* spillExecuted = statusValue("Desk", "VCA Spill Executed", "Value");
  physicaldesk::Bays& bays = physical.bays();
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    physicaldesk::Bay& bay = bays.getAt(b);
    virtualdesk::Bay& virtualBay = virtualDesk.bays().find(bay.getName());
    StripLockBayImpl& lockBay = create(bay.getName());
    zelk::Attribute& temporary = lockBay.getAttributes().find("TempBayActive");
    zelk::Attribute& allBusses = lockBay.getAttributes().find("AllBussesActive");
    zelk::Attribute& bayLock = lockBay.getAttributes().find("Lock");
    for (std::size_t s = 0; s < bay.strips().getCount(); ++s) {
      physicaldesk::Strip& strip = bay.strips().getAt(s);
      const zelk::Attribute* type = strip.getAttributes().lookup("Type");
      const std::wstring kind = type != nullptr ? type->getValueAsString() : std::wstring();
      // A strip without a Type attribute has an empty kind and is left out too, so it gets no
      // lock.
      if (kind != L"RovudivadoChannelStrip" && kind != L"DazedazoChannelStrip") continue;
      virtualdesk::Strip& virtualStrip = virtualBay.strips().find(strip.getName());
      StripLockStripImpl& lockStrip = lockBay.strips().create(strip.getName());
      StripLockStripImpl::Links links{&virtualStrip.buttons().find("StripLock").getAttributes().find("Value"),
                                      &virtualStrip.leds().find("StripLock").getAttributes().find("Value"),
                                      &temporary,
                                      &allBusses,
                                      &bayLock,
                                      spillSolo,
                                      spillExecuted,
                                      showLoading};
      lockStrip.initialise(links, &lockBay.chain());
      lockBay.chain().push_back(&lockStrip);
    }
    auto& chain = lockBay.chain();
    // Neighbours can be set once the chain is complete. They are neighbours among lock strips, so
    // a strip of another type in between does not part them. In a chain of three, the first has no
    // previous strip, the middle one has both and the last has no next.
    for (std::size_t i = 0; i < chain.size(); ++i)
      chain[i]->setNeighbours(i > 0 ? chain[i - 1] : nullptr, i + 1 < chain.size() ? chain[i + 1] : nullptr);
  }
}

// ---------------------------------------------------------------- strip mappings

StripMappingImpl::StripMappingImpl(const std::string& name, const StripLogicSettings& settings)
    : GenericItemImpl(name), settings_(settings) {}

// The lock and link type attributes belong to other items, so those items must still exist at this
// point.
StripMappingImpl::~StripMappingImpl() {
  for (zelk::Attribute* a : {virtualStrip_, virtualStrip61_, stripLock_, linkType_})
    if (a != nullptr) a->removeEventSink(this);
}

// Copies the pointers and creates the attributes with their first values before it subscribes, so
// the start values cause no reaction.
void StripMappingImpl::initialise(const StripMappingDefinition& d) {
  assigned_ = d.assigned;
  stripLock_ = d.stripLock;
  linkTypeReference_ = d.linkTypeReference;
  showLoading_ = d.showLoading;
  trigger_ = d.trigger;
  linkType_ = d.linkType;
  currentMapping_ = d.currentMapping;
  retained_ = d.retained;
  ignoreLock_ = d.ignoreLock;
  bankName_ = d.bankName;
  virtualStrip_ = &attributes().add("VirtualStrip", d.virtualStrip);
  // Both attributes begin with the strip from the file. From the first change on, the forward
  // rules in stripChanged decide which of them holds it.
  if (d.forward) {
    forward_ = true;
    virtualStrip61_ = &attributes().add("VirtualStrip61", d.virtualStrip);
  }
  for (const zelk::ItemReference& alternative : d.alternatives)
    if (!alternative.isNull()) alternatives_.push_back(alternative);
  // A virtual strip without AlternativeStrips throws here. The exception leaves through addGroup
  // and ends the groups of the mode being read.
  if (!d.alternatives.empty()) {
    const zelk::Attribute& source = forward_ ? *virtualStrip61_ : *virtualStrip_;
    if (zelk::GenericItem* strip = source.getValueAsItemReference().getItem())
      alternativesAttribute_ = &strip->getAttributes().find("AlternativeStrips");
  }
  for (zelk::Attribute* a : {virtualStrip_, virtualStrip61_, stripLock_, linkType_})
    if (a != nullptr) a->addEventSink(this);
}

// Runs when the bank is armed, not when it is applied. If several armed mappings show the same
// virtual strip, the last one armed determines its list.
void StripMappingImpl::publishAlternatives() {
  if (alternativesAttribute_ != nullptr) alternativesAttribute_->setValue(alternatives_);
}

// Brings the physical strip to this mapping's strip, or, under a lock, back to the strip held.
// Nothing is written when the wanted strip is already shown. A long context is passed on with the
// assignment, so listeners can tell a clearing marked 100 from a plain one; anything else becomes
// 0.
void StripMappingImpl::apply(const zelk::Attribute* context) {
  try {
    const zelk::Attribute& source = forward_ ? *virtualStrip61_ : *virtualStrip_;
    if (assigned_ != nullptr) {
      const zelk::ItemReference& shown = assigned_->getValueAsItemReference();
      if (!(source.getValueAsItemReference() == shown)) {
        const std::int32_t c =
            context != nullptr && context->getType() == zelk::kTypeLong ? context->getValueAsLong() : 0;
        // Example: a strip is locked on 5 and the bank wants 12. While 5 is shown, nothing
        // happens; if something else has put 7 there, 5 is written back. With ignoreLock_ set, 12
        // is written in both cases.
        if (ignoreLock_ || !locked_)
          assigned_->setValue(source.getValueAsItemReference(), zelk::Attribute::Value(c));
        else if (!lockedStrip_.isNull() && !(lockedStrip_ == assigned_->getValueAsItemReference()))
          assigned_->setValue(lockedStrip_, zelk::Attribute::Value(c));
      }
    }
    // Written even for a locked strip, so that later changes of this mapping's VirtualStrip are
    // recognised as concerning the strip in use.
    if (currentMapping_ != nullptr)
      currentMapping_->setValue(zelk::ItemReference(static_cast<const zelk::GenericItem*>(this)));
    // A locked strip still shows the channel it was locked on, so it keeps that channel's link
    // type reference.
    if (locked_) return;
    if (linkTypeReference_ != nullptr)
      linkTypeReference_->setValue(linkType_ != nullptr ? zelk::ItemReference(zelk::AttributeReference(linkType_))
                                                        : zelk::ItemReference());
  } catch (const zelk::NotFoundException&) {
  }
}

void StripMappingImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  try {
    react(attribute, context);
  } catch (...) {
    // The value written stays; this strip is not reassigned.
    traceStripLogic(L"the strip mapping '" + plat::widenBytes(getName()) + L"' of the bank '" + bankName_ +
                    L"' did not follow '" + plat::widenBytes(attribute.getName()) + L"': " + stripLogicFailureText());
  }
}

void StripMappingImpl::react(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // Each bank has its own mapping for a physical strip and all of them watch the same lock. This
  // test picks the one whose bank is selected, by comparing the trigger's text with the bank's
  // name in banks.xml; it cannot hold for a trigger of another type.
  const bool selected =
      trigger_ != nullptr && trigger_->getType() == zelk::kTypeString && trigger_->getValueAsString() == bankName_;
  if (&attribute == stripLock_) {
    locked_ = attribute.getValueAsLong() != 0;
    if (locked_) {
      // Holds what the strip shows at this moment, whichever bank put it there.
      lockedStrip_ = assigned_ != nullptr ? assigned_->getValueAsItemReference() : zelk::ItemReference();
    } else {
      // Just the unlock marked 103 puts the bank's strip back at once. locked_ is already false
      // here, so apply is free to write.
      if (context.getType() == zelk::kTypeLong && context.getValueAsLong() == 103 && selected) apply(nullptr);
      lockedStrip_ = zelk::ItemReference();
    }
  } else if (&attribute == linkType_) {
    // During a show load many link types change; then just the mapping of the selected bank passes
    // its change on.
    const bool loading = showLoading_ != nullptr && showLoading_->getValueAsLong() != 0;
    if ((!loading || selected) && linkTypeReference_ != nullptr) {
      // The reference still points to the same attribute although its value is new. Setting null
      // first makes it change, so the lock strip reads the link type again.
      linkTypeReference_->setValue(zelk::ItemReference());
      linkTypeReference_->setValue(zelk::ItemReference(zelk::AttributeReference(linkType_)));
    }
  } else if (&attribute == virtualStrip_ || &attribute == virtualStrip61_) {
    stripChanged(attribute, context);
  }
}

// Checks a new virtual strip against the limits, keeps the two forward attributes in step and
// updates the physical strip if this mapping is the current one. A strip name without a leading
// number throws in the limit checks; the sink traces that, and the later steps do not run.
void StripMappingImpl::stripChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::GenericItem* strip = attribute.getValueAsItemReference().getItem();
  std::wstring type;
  if (strip != nullptr) {
    if (const zelk::Attribute* t = strip->getAttributes().lookup("Type")) type = t->getValueAsString();
  }
  // With 48 channels enabled, input 48 stays and 49 becomes a null reference. The inner set comes
  // back into this method with the context 100 and already updates the desk, so the outer call
  // then finds nothing left to assign. Retained mappings are exempt from the input limit but not
  // from the bus limit.
  if (type == L"Input" && !retained_ && settings_.enabledChannels != nullptr &&
      StripNumber::of(strip->getName()) > settings_.enabledChannels->getValueAsLong())
    attribute.setValue(zelk::ItemReference(), zelk::Attribute::Value(std::int32_t{100}));
  else if (type == L"Bus" && settings_.busCountLimit > 0 && StripNumber::of(strip->getName()) > settings_.busCountLimit)
    attribute.setValue(zelk::ItemReference(), zelk::Attribute::Value(std::int32_t{100}));
  // Input strips are kept in VirtualStrip61 alone, other strips in both. Writing input 5 to
  // VirtualStrip moves it to VirtualStrip61 and leaves VirtualStrip null; writing a bus leaves it
  // in both. The sink is taken off around each of these writes, because otherwise the two
  // attributes would keep triggering each other.
  if (forward_) {
    if (&attribute == virtualStrip_) {
      virtualStrip61_->removeEventSink(this);
      virtualStrip61_->setValue(virtualStrip_->getValueAsItemReference());
      virtualStrip61_->addEventSink(this);
      if (type == L"Input") {
        virtualStrip_->removeEventSink(this);
        virtualStrip_->setValue(zelk::ItemReference());
        virtualStrip_->addEventSink(this);
      }
    } else {
      virtualStrip_->removeEventSink(this);
      virtualStrip_->setValue(type != L"Input" ? virtualStrip61_->getValueAsItemReference() : zelk::ItemReference());
      virtualStrip_->addEventSink(this);
    }
  }
  // A mapping of a bank that is not shown just keeps the new value; it reaches the desk when that
  // bank is applied.
  if (!retained_ && currentMapping_ != nullptr &&
      currentMapping_->getValueAsItemReference().getItem() == static_cast<zelk::GenericItem*>(this))
    apply(&context);
}

void StripMappingsImpl::applyAll() {
  for (std::size_t i = 0; i < count(); ++i)
    if (!at(i).isRetained()) at(i).apply(nullptr);
}

// ---------------------------------------------------------------- bay mappings

BayMappingImpl::BayMappingImpl(const std::string& name, const StripLogicSettings& settings)
    : GenericItemImpl(name), settings_(settings) {}

BayMappingImpl::~BayMappingImpl() {
  if (virtualBay_ != nullptr) virtualBay_->removeEventSink(this);
}

// Children are named by position from 1, so the first strip mapping is found as StripMappings\1.
void BayMappingImpl::initialise(const BayMappingDefinition& d) {
  bay_ = d.bay;
  assignedBay_ = d.assignedBay;
  retained_ = d.retained;
  virtualBay_ = &attributes().add("VirtualBay", d.virtualBay);
  virtualBay_->addEventSink(this);
  for (std::size_t i = 0; i < d.strips.size(); ++i)
    strips_.create(std::to_string(i + 1), settings_).initialise(d.strips[i]);
  for (std::size_t i = 0; i < d.sections.size(); ++i)
    sections_.create(std::to_string(i + 1)).initialise(d.sections[i]);
  for (std::size_t i = 0; i < d.effects.size(); ++i)
    effects_.create(std::to_string(i + 1)).initialise(d.effects[i]);
  bankName_ = d.bankName;
  temporaryBay_ = d.temporaryBay;
  allBusses_ = d.allBusses;
  bayLock_ = d.bayLock;
}

void BayMappingImpl::arm() {
  for (std::size_t i = 0; i < strips_.count(); ++i)
    if (!strips_.at(i).isRetained()) strips_.at(i).publishAlternatives();
}

// Assigns the bay first, then strips, sections and effects, and last the two flags the strip lock
// reacts to. The lock strips react inside those sets, so they find the strips already assigned.
void BayMappingImpl::apply() {
  if (assignedBay_ != nullptr) assignedBay_->setValue(virtualBay_->getValueAsItemReference());
  strips_.applyAll();
  for (std::size_t i = 0; i < sections_.count(); ++i)
    sections_.at(i).apply();
  for (std::size_t i = 0; i < effects_.count(); ++i)
    effects_.at(i).apply();
  const bool temporary = bankName_.find(L"Temporary Layer") != std::wstring::npos;
  const bool bayLocked = bayLock_ != nullptr && bayLock_->getValueAsLong() != 0;
  if (temporaryBay_ != nullptr) {
    // An unlocked bay follows each bank: the bank's name for a temporary layer, empty otherwise. A
    // locked bay takes over a new temporary name but is not reset by an ordinary bank, so the
    // layer it was locked on stays recorded.
    if (!bayLocked)
      temporaryBay_->setValue(temporary ? bankName_ : std::wstring());
    else if (temporary)
      temporaryBay_->setValue(bankName_);
  }
  if (allBusses_ != nullptr) {
    const bool wasAll = allBusses_->getValueAsLong() == 1;
    const bool nonEmpty = temporaryBay_ != nullptr && !temporaryBay_->getValueAsString().empty();
    // An unlocked bay follows the bank's name. A locked one is changed only under a recorded
    // temporary layer, and even then a further temporary bank leaves a value of 1 alone, while an
    // ordinary bank may reset it to 0.
    if (!bayLocked || (nonEmpty && (!wasAll || !temporary)))
      allBusses_->setValue(std::int32_t{bankName_.find(L"BUSSES") != std::wstring::npos ? 1 : 0});
  }
}

const zelk::GenericCollection& BayMappingImpl::getCollection(std::size_t index) const {
  return const_cast<BayMappingImpl*>(this)->getCollection(index);
}

// The numbers match the order of the searches below; both must change together.
zelk::GenericCollection& BayMappingImpl::getCollection(std::size_t index) {
  switch (index) {
    case 0:
      return strips_;
    case 1:
      return sections_;
    case 2:
      return effects_;
    default:
      zelk::detail::throwInvalidIndex();
  }
}

void BayMappingImpl::searchCollections(zelk::ConstSearch& search) const {
  strips_.searchCollection("StripMappings", search);
  sections_.searchCollection("TactronixMappings", search);
  effects_.searchCollection("TactronixEffectMappings", search);
}

void BayMappingImpl::searchCollections(zelk::Search& search) {
  strips_.searchCollection("StripMappings", search);
  sections_.searchCollection("TactronixMappings", search);
  effects_.searchCollection("TactronixEffectMappings", search);
}

// A new VirtualBay is passed on at once, without asking whether the bank is the one shown.
void BayMappingImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (assignedBay_ != nullptr) assignedBay_->setValue(attribute.getValueAsItemReference());
  } catch (...) {
    traceStripLogic(L"the bay mapping '" + plat::widenBytes(getName()) + L"' of '" + bankName_ +
                    L"' cannot show its bay: " + stripLogicFailureText());
  }
}

// False means there was nothing to apply: no mappings, or retained ones alone.
bool BayMappingsImpl::applyAll() {
  bool applied = false;
  for (std::size_t i = 0; i < count(); ++i) {
    if (at(i).isRetained()) continue;
    at(i).apply();
    applied = true;
  }
  return applied;
}

// ---------------------------------------------------------------- banks

BankImpl::BankImpl(const std::string& name, const StripLogicSettings& settings)
    : GenericItemImpl(name), settings_(settings) {}

BankImpl::~BankImpl() { disarm(); }

// Prepares the bank but does not subscribe it; until it is armed, its trigger has no effect.
void BankImpl::setup(const BankDefinition& d, BankEventSink& group) {
  group_ = &group;
  trigger_ = const_cast<zelk::Attribute*>(d.trigger);
  if (trigger_ != nullptr) {
    const std::wstring text = plat::widenBytes(d.value);
    // For a text attribute "*" stands for any text that is not empty. For other types it goes
    // through the normal conversion, and a value that does not fit leaves value_ null.
    if (trigger_->getType() == zelk::kTypeString && text == L"*")
      value_ = std::make_unique<util::NonEmptyStringValue>();
    else
      value_ = util::createAttributeValue(trigger_->getType(), text);
    if (!value_)
      traceStripLogic(L"the trigger value '" + text + L"' of the bank '" + d.name +
                      L"' does not fit its attribute: the bank never triggers");
  }
  operation_ = d.operation;
  level_ = d.level;
  for (std::size_t i = 0; i < d.bays.size(); ++i)
    bayMappings_.create(std::to_string(i + 1), settings_).initialise(d.bays[i]);
}

// May be called repeatedly; the flag keeps the sink from being added twice. The trigger's present
// value is not tested, so an armed bank waits for the next change.
void BankImpl::arm() {
  if (armed_) return;
  armed_ = true;
  if (trigger_ != nullptr) trigger_->addEventSink(this);
  for (std::size_t i = 0; i < bayMappings_.count(); ++i)
    if (!bayMappings_.at(i).isRetained()) bayMappings_.at(i).arm();
}

void BankImpl::disarm() {
  if (!armed_) return;
  armed_ = false;
  if (trigger_ != nullptr) trigger_->removeEventSink(this);
}

const zelk::GenericCollection& BankImpl::getCollection(std::size_t index) const {
  return onlyChild(bayMappings_, index);
}

zelk::GenericCollection& BankImpl::getCollection(std::size_t index) { return onlyChild(bayMappings_, index); }

// The stack is handled first, while Current Bank still names the old bank. With A current and B
// set to push, B's trigger stores A, shows B and then makes B current. For a pop the stored bank
// is shown and made current; it stays current if this bank's own apply returns false.
void BankImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (!value_ || !value_->equals(attribute)) return;
    switch (operation_) {
      case BankStackOperation::push:
        group_->pushCurrentBank(level_);
        break;
      case BankStackOperation::pop:
        group_->popBank();
        break;
      case BankStackOperation::none:
        group_->clearBankStack();
        break;
    }
    if (apply()) group_->bankTriggered(*this);
  } catch (...) {
    traceStripLogic(L"the bank '" + plat::widenBytes(getName()) + L"' failed on its trigger: " +
                    stripLogicFailureText());
  }
}

// ---------------------------------------------------------------- groups

GroupImpl::GroupImpl(const std::string& name, const StripLogicSettings& settings)
    : GenericItemImpl(name), settings_(settings) {
  currentBank_ = &attributes().add("Current Bank", std::wstring());
}

// A persistent group is not disarmed by its mode, so its banks are still subscribed at this point.
GroupImpl::~GroupImpl() {
  if (persistent_) {
    for (std::size_t i = 0; i < banks_.count(); ++i)
      banks_.at(i).disarm();
    active_ = false;
  }
}

// A bank type missing from the table is skipped. The default is stored unchecked; if the group
// does not hold it, the first activation shows no bank.
void GroupImpl::setup(const GroupDefinition& definition, const BankTable& banks) {
  for (const auto& [name, type] : definition.banks) {
    const auto found = banks.find(type);
    if (found != banks.end()) banks_.create(name, settings_).setup(*found->second, *this);
  }
  persistent_ = definition.persistent;
  currentBank_->setValue(plat::widenBytes(definition.defaultBank));
}

void GroupImpl::applyNamed(const std::string& name) {
  for (std::size_t i = 0; i < banks_.count(); ++i)
    if (banks_.at(i).getName() == name) banks_.at(i).apply();
}

// Shows the bank that was current last, which is the default just the first time. A persistent
// group that is still active returns at once and is not applied again when its mode comes back.
void GroupImpl::activate() {
  if (active_) return;
  for (std::size_t i = 0; i < banks_.count(); ++i)
    banks_.at(i).arm();
  applyNamed(plat::narrowLow8(currentBank_->getValueAsString()));
  active_ = true;
}

// A persistent group goes on reacting to its triggers while another mode is current. Current Bank
// and the stack are kept in either case.
void GroupImpl::deactivate() {
  if (!active_ || persistent_) return;
  for (std::size_t i = 0; i < banks_.count(); ++i)
    banks_.at(i).disarm();
  active_ = false;
}

// With banks "Virtual Bank 1" and "Virtual Bank 2", passing the first name returns the second.
// When none differs, name stays unchanged.
bool GroupImpl::virtualBank(std::string& name) const {
  for (std::size_t i = 0; i < banks_.count(); ++i) {
    const std::string& bank = banks_.at(i).getName();
    if (bank.find("Virtual Bank") != std::string::npos && bank != name) {
      name = bank;
      return true;
    }
  }
  return false;
}

void GroupImpl::bankTriggered(BankImpl& bank) { currentBank_->setValue(plat::widenBytes(bank.getName())); }

void GroupImpl::pushCurrentBank(std::int32_t level) {
  // Level -1 means no limit, and any other level is the greatest depth allowed. With level 1 the
  // first push is stored and a second is ignored; with 0 nothing is stored.
  if (level != -1 && stack_.size() >= static_cast<std::size_t>(level < 0 ? 0 : level)) return;
  stack_.push_back(plat::narrowLow8(currentBank_->getValueAsString()));
}

void GroupImpl::popBank() {
  if (stack_.empty()) return;
  // The name is copied, because applying the bank can set off reactions that change the stack. The
  // second test for an empty stack is there for the same reason.
  const std::string top = stack_.back();
  currentBank_->setValue(plat::widenBytes(top));
  applyNamed(top);
  if (!stack_.empty()) stack_.pop_back();
}

const zelk::GenericCollection& GroupImpl::getCollection(std::size_t index) const { return onlyChild(banks_, index); }

zelk::GenericCollection& GroupImpl::getCollection(std::size_t index) { return onlyChild(banks_, index); }

// ---------------------------------------------------------------- modes

ModeImpl::ModeImpl(const std::string& name, ModesImpl& modes) : GenericItemImpl(name), modes_(modes) {}

ModeImpl::~ModeImpl() {
  if (trigger_ != nullptr) trigger_->removeEventSink(this);
}

// The trigger must not be null. The sink is added even if the value does not fit, in which case
// the mode simply does not match.
void ModeImpl::setTrigger(zelk::Attribute* trigger, const std::wstring& value) {
  trigger_ = trigger;
  if (trigger->getType() == zelk::kTypeString && value == L"*")
    value_ = std::make_unique<util::NonEmptyStringValue>();
  else
    value_ = util::createAttributeValue(trigger->getType(), value);
  if (!value_)
    traceStripLogic(L"the trigger value '" + value + L"' of the mode '" + plat::widenBytes(getName()) +
                    L"' does not fit its attribute: the mode never triggers");
  trigger_->addEventSink(this);
}

GroupImpl& ModeImpl::addGroup(const std::string& name, const GroupDefinition& definition, const BankTable& banks,
                              const StripLogicSettings& settings) {
  GroupImpl& group = groups_.create(name, settings);
  group.setup(definition, banks);
  return group;
}

void ModeImpl::activateGroups() {
  for (std::size_t i = 0; i < groups_.count(); ++i)
    groups_.at(i).activate();
}

void ModeImpl::deactivateGroups() {
  for (std::size_t i = 0; i < groups_.count(); ++i)
    groups_.at(i).deactivate();
}

// A mode without a trigger does not match; it can be entered as the fallback at the start.
bool ModeImpl::matches() const { return trigger_ != nullptr && value_ && value_->equals(*trigger_); }

const zelk::GenericCollection& ModeImpl::getCollection(std::size_t index) const { return onlyChild(groups_, index); }

zelk::GenericCollection& ModeImpl::getCollection(std::size_t index) { return onlyChild(groups_, index); }

// A trigger that leaves its value switches nothing back: the mode stays until another one matches.
void ModeImpl::attributeChanged(zelk::Attribute&, const zelk::Attribute&) {
  try {
    if (matches()) modes_.modeTriggered(*this);
  } catch (...) {
    traceStripLogic(L"the switch to the mode '" + plat::widenBytes(getName()) + L"' failed: " +
                    stripLogicFailureText());
  }
}

// Activates "Default" first even if another mode matches, so its persistent groups are armed from
// the start and stay so. Among the matching modes the first in file order wins. Returns false,
// with nothing activated, if there is no "Default".
bool ModesImpl::start() {
  ModeImpl* fallback = named("Default");
  if (fallback == nullptr) return false;
  if (switchInProgress_ != nullptr) switchInProgress_->setValue(std::int32_t{1});
  fallback->activateGroups();
  ModeImpl* choice = fallback;
  for (std::size_t i = 0; i < count(); ++i) {
    if (at(i).matches()) {
      choice = &at(i);
      break;
    }
  }
  if (choice != fallback) {
    fallback->deactivateGroups();
    choice->activateGroups();
  }
  if (currentMode_ != nullptr) currentMode_->setValue(plat::widenBytes(choice->getName()));
  if (switchInProgress_ != nullptr) switchInProgress_->setValue(std::int32_t{0});
  return true;
}

// The old mode is found through Current Mode, so it must be deactivated before the attribute is
// rewritten. A mode that matches again while current goes through the same steps, which applies
// its groups anew except the persistent ones.
void ModesImpl::modeTriggered(ModeImpl& mode) {
  if (switchInProgress_ != nullptr) switchInProgress_->setValue(std::int32_t{1});
  deactivateCurrentMode();
  mode.activateGroups();
  if (currentMode_ != nullptr) currentMode_->setValue(plat::widenBytes(mode.getName()));
  if (switchInProgress_ != nullptr) switchInProgress_->setValue(std::int32_t{0});
}

void ModesImpl::deactivateCurrentMode() {
  if (ModeImpl* mode = currentMode()) mode->deactivateGroups();
}

// The attribute is the sole record of the current mode. Before the start has written it, or if it
// names no mode, the result is null.
ModeImpl* ModesImpl::currentMode() {
  return currentMode_ != nullptr ? named(plat::narrowLow8(currentMode_->getValueAsString())) : nullptr;
}

const ModeImpl* ModesImpl::currentMode() const { return const_cast<ModesImpl*>(this)->currentMode(); }

}  // namespace striplogic
