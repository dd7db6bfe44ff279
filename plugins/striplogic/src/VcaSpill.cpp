/*
 * Spreads the input channels of the selected VCAs over the fader strips and takes them away again
 * when the spill ends. Once resolve has collected the attributes and subscribe has registered this
 * object on them, all control enters through attributeChanged, and dispatch picks one reaction.
 * The methods steer each other by writing watched attributes: press writes 1 to spillSolo_, and
 * the handler, entered again, runs startSpill; 0 leads to endSpill. The spilled VCAs live in
 * spilled_ and the page shown in page_, and layout turns both into strip assignments. The suspend
 * and resume flags carry a spill across matrix solo and GEQ mode.
 */
#include "VcaSpill.h"

#include <algorithm>
#include <sstream>

#include "StripLogicItems.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace striplogic {

namespace vcaspill {

// Serves both as the value written to the bank attributes and, narrowed, as the name under which
// resolve looks up the bank in the strip-logic tree, so the two must stay the same.
const wchar_t* const kSpillBank = L"Dazedazo VCA Spill";
const wchar_t* const kNone = L"(none)";
// The order matters: bankLeds_ uses the same indexes, startSpill lights index 0, and bankLedRule
// tests indexes 1, 2, 4 and 6 to 9 by number.
const char* const kBankLedNames[] = {"Dazedazo A",          "Dazedazo B",      "Dazedazo C",      "Dazedazo D",
                                     "Dazedazo ALL BUSSES", "Dazedazo USER 1", "Dazedazo USER 2", "Dazedazo USER 3",
                                     "Dazedazo USER 4",     "Dazedazo USER 5"};

// Walks from category to parameter to attribute, taking the first collection at both levels. The
// result is a reference into the status tree, whose address resolve keeps for the life of this
// object.
zelk::Attribute& statusValue(zelk::GenericItem& status, const char* category, const char* parameter,
                             const char* attribute = "Value") {
  zelk::GenericItem& c = status.getCollection(0).find(category);
  return c.getCollection(0).find(parameter).getAttributes().find(attribute);
}

// The leading decimal number of a channel name as a stream reads it; 0 when
// there is none.
std::int32_t leadingNumber(const std::string& name) {
  // "12 Drums" gives 12 and "Drums" gives 0. The 0 doubles as the mark for "not a VCA" in
  // vcaNumbers_.
  std::istringstream in(name);
  std::int32_t value = 0;
  return in >> value ? value : 0;
}

// Counts the nested calls of the handler while it runs.
struct Nesting {
  explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
  ~Nesting() { --depth_; }
  int& depth_;
};

}  // namespace vcaspill

// The watched attributes hold a pointer to this object, so it must be removed from them before it
// goes. Without a completed initialise nothing was registered.
VcaSpill::~VcaSpill() {
  if (active_) subscribe(false);
}

// The order is fixed: resolve reads table_ and ze4v_, and subscribe uses the pointers resolve has
// filled in. A model without pages leaves those pointers unresolved, which does no harm because no
// handler is registered.
void VcaSpill::initialise(const Trees& trees, const std::wstring& model) {
  table_ = VcaSpillModel::of(model);
  if (table_.pageSize <= 0) {
    traceStripLogic(L"the VCA spill has no pages on the model '" + model + L"'; F presses change nothing");
    return;
  }
  ze4v_ = model == L"Ze4v";
  ke1k_ = model == L"Ke1k";
  ru2r_ = model == L"Ru2r";
  resolve(trees);
  subscribe(true);
  active_ = true;
}

void VcaSpill::resolve(const Trees& trees) {
  using vcaspill::statusValue;
  zelk::GenericItem& status = trees.status;
  enable_ = &statusValue(status, "Setup", "Enable VCA Spill");
  spillSolo_ = &statusValue(status, "Solo", "VCA Spill Solo");
  spillOn_ = &statusValue(status, "Desk", "VCA Spill On");
  executed_ = &statusValue(status, "Desk", "VCA Spill Executed");
  dazedazoBank_ = &statusValue(status, "Desk", "Current Dazedazo Bank");
  // Stays null on other models, so each use has to test it first.
  if (ze4v_) dazedazoBankForStripLogic_ = &statusValue(status, "Desk", "Current Dazedazo Bank For StripLogic");
  rovudivadoBank_ = &statusValue(status, "Desk", "Current Rovudivado Bank");
  backup_ = &statusValue(status, "Desk", "VCA Spill Current Dazedazo Bank Backup");
  stripLocking_ = &statusValue(status, "Desk", "Strip Locking");
  temporaryBankActive_ = &statusValue(status, "Desk", "Temporary Bank Active");
  activeTemporaryLayer_ = &statusValue(status, "Desk", "Active Temporary Layer");
  for (std::size_t i = 0; i < kIndexes; ++i) {
    const std::string n = std::to_string(i + 1);
    selectionIndexes_[i] =
        &statusValue(status, "Desk", "Mode Selection Link", ("Trigger Button Current Selection Index " + n).c_str());
    setButtonValid_[i] = &statusValue(status, "Desk", "Mode Selection Link", ("Set Button Valid Index " + n).c_str());
  }
  perEncoder_ = &statusValue(status, "Desk", "Mode Selection Link", "Assigned Trigger Button Per Encoder");
  vcaEncoder_ = &statusValue(status, "Desk", "Mode Selection Link", "Assigned Trigger Button VCA Encoder");
  matrixSolo_ = &statusValue(status, "Solo", "Active Matrix Solo");
  geqMode_ = &statusValue(status, "Settings", "GEQ", "InGEQMode");
  snapshotRecalled_ = &statusValue(status, "Snapshot", "Snapshot Being Recalled");
  isLoading_ = &statusValue(status, "Show", "Current Show", "IsLoading");
  saveAsClicked_ = &statusValue(status, "Show", "Current Show", "SaveAsClicked");
  // Gives endSpill the present values to write back in case it runs before any startSpill, since
  // several cases write 0 to spillSolo_ without checking that a spill is active.
  for (std::size_t i = 0; i < kIndexes; ++i)
    savedIndexes_[i] = selectionIndexes_[i]->getValueAsLong();
  savedPerEncoder_ = perEncoder_->getValueAsStringArray();
  savedVcaEncoder_ = vcaEncoder_->getValueAsString();

  virtualdesk::Bay& control = trees.virtualDesk.bays().find("Rovudivado 1");
  for (std::size_t i = 0; i < kBankLeds; ++i)
    bankLeds_[i] = &control.leds().find(vcaspill::kBankLedNames[i]).getAttributes().find("Value");
  rovudivadoLedB_ = &control.leds().find("Rovudivado B").getAttributes().find("Value");
  const char* cToE[] = {"Rovudivado C", "Rovudivado D", "Rovudivado E"};
  for (std::size_t i = 0; i < 3; ++i)
    rovudivadoLedsCToE_[i] = &control.leds().find(cToE[i]).getAttributes().find("Value");
  rovudivadoVcaButton_ = &control.buttons().find("Rovudivado VCA").getAttributes().find("Value");
  rovudivadoAButton_ = &control.buttons().find("Rovudivado A").getAttributes().find("Value");
  setupScreen_ = &control.getAttributes().find("CurrentSetupScreen");

  // The strip-lock bays: "Dazedazo 2" to "Dazedazo 4" only when the desk has
  // more bays than their number.
  physicaldesk::Bays& bays = trees.physical.bays();
  const std::size_t count = std::min(bays.getCount(), VcaSpillModel::kPhysicalBays);
  // Returns null for a strip-lock bay that does not apply. The digits start at position 9, so
  // "Dazedazo 3" gives 3 and needs at least 4 physical bays; "Dazedazo 1" is exempt from this
  // test.
  auto lockBay = [&](const std::string& name) -> StripLockBayImpl* {
    if (name.empty()) return nullptr;
    if (name.rfind("Dazedazo ", 0) == 0 && name != "Dazedazo 1" &&
        bays.getCount() <= static_cast<std::size_t>(std::stoi(name.substr(9))))
      return nullptr;
    return trees.lockBays.named(name);
  };
  bays_.assign(count, {});
  for (std::size_t b = 0; b < count; ++b) {
    physicaldesk::Bay& bay = bays.getAt(b);
    StripLockBayImpl* locks = lockBay(table_.lockBays[b]);
    for (std::size_t s = 0; s < 8 && s < bay.strips().getCount(); ++s) {
      physicaldesk::Strip& strip = bay.strips().getAt(s);
      PhysicalStrip links;
      links.button = &strip.buttons().find("F").getAttributes().find("Value");
      links.led = &strip.leds().find("F").getAttributes().find("Value");
      links.assigned = &strip.getAttributes().find("AssignedVirtualStrip");
      // The lock pointer stays null where no lock strip exists; unlockVcaStrips tests for that.
      if (locks != nullptr)
        if (StripLockStripImpl* lock = locks->strips().named("Strip " + std::to_string(s + 1)))
          links.lock = &lock->getAttributes().find("Lock");
      bays_[b].push_back(links);
    }
  }

  // The strip-logic tree: what the configuration lacks is left out.
  if (ModeImpl* mode = trees.modes.named("Default")) {
    if (GroupImpl* group = mode->groups().named("Rovudivado")) rovudivadoGroupBank_ = &group->currentBank();
    GroupImpl* faders = mode->groups().named("Dazedazo");
    BankImpl* bank = faders != nullptr ? faders->banks().named(plat::narrowLow8(vcaspill::kSpillBank)) : nullptr;
    // Each name in table_.fill adds an entry, even when its mapping is absent or retained. Such an
    // entry holds null pointers, which layout skips without using up a channel.
    for (const std::string& name : table_.fill) {
      std::array<zelk::Attribute*, 8> strips{};
      BayMappingImpl* mapping = bank != nullptr ? bank->bayMappings().named(name) : nullptr;
      if (mapping != nullptr && !mapping->isRetained())
        for (std::size_t s = 0; s < 8; ++s)
          if (StripMappingImpl* strip = mapping->stripMappings().named(std::to_string(s + 1)))
            strips[s] = &strip->virtualStripAttribute();
      spillStrips_.push_back(strips);
    }
    if (bank == nullptr) traceStripLogic(L"the mode \"Default\" holds no spill bank: the VCA spill lays out nothing");
  }

  zelk::GenericCollection& channels = trees.mixer.channels();
  zelk::GenericCollection& strips = trees.virtualDesk.strips();
  // One pass builds lists that share the channel index: virtualStrips_ and vcaNumbers_ get an
  // entry for each channel, with an empty reference or 0 where nothing fits. A strip enters
  // channelOfStrip_ only if its name equals that of the channel at the same index.
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    zelk::GenericItem& channel = channels.getAt(i);
    zelk::GenericItem* strip = i < strips.getCount() ? &strips.getAt(i) : nullptr;
    virtualStrips_.push_back(strip != nullptr ? zelk::ItemReference(strip) : zelk::ItemReference());
    if (strip != nullptr && strip->getName() == channel.getName()) channelOfStrip_.emplace(strip, i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    const std::wstring kind = type != nullptr ? type->getValueAsString() : std::wstring();
    vcaNumbers_.push_back(kind == L"VCA" ? vcaspill::leadingNumber(channel.getName()) : 0);
    if (kind == L"Input") {
      // inputs_ and vcaAssign_ grow together, so entry i of one belongs to entry i of the other;
      // collect relies on this.
      inputs_.push_back(i);
      vcaAssign_.push_back(&channel.getAttributes().find("VCA Assign"));
    }
  }
}

// The list is built when switching on and kept, so switching off removes exactly the sinks that
// were added. Strip LEDs, spillOn_, executed_ and backup_ are left out, so writing them does not
// itself call this handler; writing a strip button or spillSolo_ can.
void VcaSpill::subscribe(bool on) {
  if (on) {
    watched_ = {enable_,
                spillSolo_,
                dazedazoBank_,
                rovudivadoBank_,
                stripLocking_,
                temporaryBankActive_,
                activeTemporaryLayer_,
                matrixSolo_,
                geqMode_,
                snapshotRecalled_,
                isLoading_,
                saveAsClicked_,
                rovudivadoLedB_,
                rovudivadoVcaButton_,
                rovudivadoAButton_,
                setupScreen_};
    if (dazedazoBankForStripLogic_ != nullptr) watched_.push_back(dazedazoBankForStripLogic_);
    if (rovudivadoGroupBank_ != nullptr) watched_.push_back(rovudivadoGroupBank_);
    for (zelk::Attribute* led : bankLeds_)
      watched_.push_back(led);
    for (zelk::Attribute* led : rovudivadoLedsCToE_)
      watched_.push_back(led);
    for (auto& bay : bays_)
      for (PhysicalStrip& strip : bay)
        watched_.push_back(strip.button);
  }
  for (zelk::Attribute* attribute : watched_)
    on ? attribute->addEventSink(this) : attribute->removeEventSink(this);
}

void VcaSpill::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  vcaspill::Nesting nesting(nesting_);
  // Only the outermost call resets the counters. Once a limit is hit, stopped_ makes the remaining
  // nested calls return at once until the whole chain has unwound.
  if (nesting_ == 1) {
    changes_ = 0;
    stopped_ = false;
  }
  if (stopped_) return;
  if (nesting_ > kMaxNesting || ++changes_ > kMaxChanges) {
    stopped_ = true;
    plat::debugOutput(std::wstring(kLoopTrace) + L" at '" + plat::widenBytes(attribute.getName()) + L"', " +
                      std::to_wstring(nesting_) + L" deep after " + std::to_wstring(changes_) + L" changes\n");
    return;
  }
  // Each nesting level catches its own failure, so an exception in a reaction to a write does not
  // abort the outer method that made the write.
  try {
    dispatch(attribute, context);
  } catch (...) {
    traceStripLogic(L"the VCA spill failed on '" + plat::widenBytes(attribute.getName()) + L"': " +
                    stripLogicFailureText());
  }
}

// The first matching case wins; what none takes is the `F` key's.
void VcaSpill::dispatch(zelk::Attribute& attribute, const zelk::Attribute& context) {
  const zelk::Attribute* const a = &attribute;
  if (a == enable_) {
    if (attribute.getValueAsLong() == 0)
      disable();
    else
      unlockVcaStrips();
    return;
  }
  // Any value other than 0 and 1 goes on to the later cases.
  if (a == spillSolo_) {
    const std::int32_t value = attribute.getValueAsLong();
    if (value == 1) return startSpill();
    if (value == 0) return endSpill();
  }
  if (a == setupScreen_ && attribute.getValueAsString() == L"StripAssignment" && spillSolo() == 1) {
    spillSolo_->setValue(std::int32_t{0});
    return vcaLedsOff();
  }
  if ((a == rovudivadoAButton_ || a == rovudivadoLedB_) && attribute.getValueAsLong() == 1) {
    bankChanged_ = true;
    return;
  }
  if (a == rovudivadoBank_) {
    bankChanged_ = true;
    if (spillSolo() == 1 || suspended()) refreshControlBay();
    resumeByMatrixSolo_ = resumeByGeq_ = false;
    return;
  }
  if (a == rovudivadoGroupBank_) {
    bankChanged_ = true;
    return;
  }
  // Any change of strip locking ends the spill, whatever the new value is.
  if (a == stripLocking_) {
    spillSolo_->setValue(std::int32_t{0});
    return;
  }
  if (a == temporaryBankActive_ && attribute.getValueAsLong() == 1 && spillSolo() == 1) {
    spillSolo_->setValue(std::int32_t{0});
    return vcaLedsOff();
  }
  // Writing 0 runs endSpill, which keeps spilled_ because the matrix solo text is not empty. When
  // the text becomes empty again, writing 1 starts a spill from those same VCAs.
  if (a == matrixSolo_) {
    const bool empty = attribute.getValueAsString().empty();
    if (!empty && spillSolo() == 1) {
      spillSolo_->setValue(std::int32_t{0});
      suspendedByMatrixSolo_ = true;
      resumeByMatrixSolo_ = false;
      return;
    }
    if (empty && suspendedByMatrixSolo_) {
      suspendedByMatrixSolo_ = false;
      recomputeSpillOn();
      // With spillOn_ at 0, fallThrough would end the spill as soon as one of startSpill's own
      // writes reached it. This flag holds that off.
      resumeByMatrixSolo_ = spillOn_->getValueAsLong() == 0;
      spillSolo_->setValue(std::int32_t{1});
      return;
    }
  }
  // While spilled, a change of this flag goes no further than this case; the strips are laid out
  // again only when it returns to 0 and the context is not of type long.
  if (a == snapshotRecalled_ && spillSolo() == 1) {
    if (attribute.getValueAsLong() == 0 && context.getType() != zelk::kTypeLong) layout();
    return;
  }
  // The comparison lets the spill bank's own name pass, so the write at the end of bankButton does
  // not lead back into it.
  if ((a == dazedazoBank_ || a == dazedazoBankForStripLogic_) && spillSolo() == 1 &&
      attribute.getValueAsString() != vcaspill::kSpillBank)
    return bankButton(attribute);
  if (a == dazedazoBank_ && spillSolo() == 0 && userBankWasActive_) return rewriteUserBank();
  if (a == dazedazoBank_ && spillSolo() == 0 && !savedLayer_.empty()) return restoreTemporaryLayer();
  // Loading a show switches the whole function off through enable_, except when the load flag
  // comes from a save-as.
  if (a == isLoading_ && attribute.getValueAsLong() == 1 && saveAsClicked_->getValueAsLong() != 1) {
    enable_->setValue(std::int32_t{0});
    return;
  }
  if (a == geqMode_) {
    const std::int32_t value = attribute.getValueAsLong();
    if (value == 1 && spillSolo() == 1) return suspendByGeq();
    if (value == 0 && suspendedByGeq_) return resumeFromGeq();
  }
  if (bankLedRule(attribute)) return;
  fallThrough(attribute);
}

// A bank LED of the current page that goes dark while the spill bank is
// shown is lit again.
bool VcaSpill::bankLedRule(zelk::Attribute& attribute) {
  const auto found = std::find(bankLeds_.begin(), bankLeds_.end(), &attribute);
  if (found == bankLeds_.end()) return false;
  if (attribute.getValueAsLong() != 0 || spillSolo() != 1 || dazedazoBank_->getValueAsString() != vcaspill::kSpillBank)
    return false;
  // Indexes 6 and 7 are USER 2 and USER 3, and 8 and 9 are USER 4 and USER 5; these are relit only
  // on the models named here.
  const std::size_t index = static_cast<std::size_t>(found - bankLeds_.begin());
  if ((index == 6 || index == 7) && !ke1k_ && !ru2r_) return false;
  if ((index == 8 || index == 9) && !ke1k_) return false;
  const std::wstring own = plat::widenBytes(vcaspill::kBankLedNames[index]);
  // Some pages have names that differ from their LED: page "Dazedazo E", for instance, is shown on
  // the "Dazedazo ALL BUSSES" LED at index 4.
  const bool page = page_ == own || (index == 1 && page_ == L"Dazedazo B Ta2") ||
                    (index == 2 && page_ == L"Dazedazo C Ta2") || (index == 4 && page_ == L"Dazedazo E");
  if (!page) return false;
  attribute.setValue(std::int32_t{1});
  return true;
}

// A fader-bank button while spilled: an available page is shown on the spill
// bank, any other bank is turned back to the page shown.
void VcaSpill::bankButton(zelk::Attribute& changed) {
  bankChanged_ = true;
  const std::wstring name = dazedazoBank_->getValueAsString();
  const int page = pageOf(name);
  collect(scratch_);
  // Page 0 is available even with no channels. A later page needs at least one channel of its own:
  // with a page size of 16, page 1 needs 17 channels. A bank that is no page gives -1 and is
  // refused.
  const bool available = page == 0 || (page > 0 && scratch_.size() > static_cast<std::size_t>(page) *
                                                                         static_cast<std::size_t>(table_.pageSize));
  if (!available) {
    // This write enters the handler again, now with the name of the page shown; if that page still
    // has channels, the nested call lays it out and puts the spill bank back.
    dazedazoBank_->setValue(page_);
    return;
  }
  // Must be set before layout, which takes its page from here.
  page_ = name;
  layout();
  changed.setValue(std::wstring(vcaspill::kSpillBank));
  if (&changed == dazedazoBank_ && dazedazoBankForStripLogic_ != nullptr)
    dazedazoBankForStripLogic_->setValue(std::wstring(vcaspill::kSpillBank));
}

// The `F` key, and every change no other case takes.
void VcaSpill::fallThrough(zelk::Attribute& attribute) {
  if (enable_->getValueAsLong() != 1) return;
  if (setupScreen_->getValueAsString() == L"StripAssignment") return;
  // A new spill cannot start from this bank, but a running one still reacts.
  if (spillSolo() != 1 && dazedazoBank_->getValueAsString() == L"Dazedazo ALL BUSSES") return;
  for (const std::size_t bay : {0u, 3u, 1u, 2u, 4u}) {
    if (bay >= bays_.size()) continue;
    for (PhysicalStrip& strip : bays_[bay]) {
      if (strip.button != &attribute) continue;
      // A release, value 0, presses nothing but still runs the check below.
      const std::int32_t value = attribute.getValueAsLong();
      if (value == 1 || value == -1) press(bay, strip);
    }
  }
  // This is where a spill ends by itself. When press has darkened the last VCA LED and cleared
  // bankChanged_, recomputeSpillOn normally gives 0, and the write to spillSolo_ leads to
  // endSpill.
  if (matrixSolo_->getValueAsString().empty() && !suspended()) {
    recomputeSpillOn();
    if (spillOn_->getValueAsLong() == 0 && spillSolo() == 1 && !resumeByMatrixSolo_ && !resumeByGeq_)
      spillSolo_->setValue(std::int32_t{0});
    refreshControlBay();
  }
}

// Toggles one VCA. executed_ ends at 1 only if the strip shows a VCA and the press either took
// effect or came during a suspension; otherwise it stays 0.
void VcaSpill::press(std::size_t bay, PhysicalStrip& strip) {
  executed_->setValue(std::int32_t{0});
  const std::ptrdiff_t vca = vcaShownBy(strip);
  if (vca < 0) return;
  if (bay == table_.vcaBay) vcaBayPress_ = true;
  if (suspended()) executed_->setValue(std::int32_t{1});
  if (!matrixSolo_->getValueAsString().empty() || geqMode_->getValueAsLong() != 0 || suspended()) return;
  executed_->setValue(std::int32_t{1});
  const std::size_t channel = static_cast<std::size_t>(vca);
  if (strip.led->getValueAsLong() != 0) {
    strip.led->setValue(std::int32_t{0});
    spilled_.erase(std::remove(spilled_.begin(), spilled_.end(), channel), spilled_.end());
    if (!spilled_.empty())
      layout();
    else
      bankChanged_ = false;
  } else {
    // The LED and spilled_ must be set before spillSolo_: startSpill runs inside that write, its
    // layout reads spilled_, and its other writes can reach fallThrough, which ends the spill if
    // no VCA LED is lit.
    strip.led->setValue(std::int32_t{1});
    if (std::find(spilled_.begin(), spilled_.end(), channel) == spilled_.end()) spilled_.push_back(channel);
    if (spillSolo() == 1)
      layout();
    else
      spillSolo_->setValue(std::int32_t{1});
  }
}

// Saves the selection state before blanking it, so that endSpill can put it back. Likewise the
// temporary layer is remembered in savedLayer_ before it is cleared.
void VcaSpill::startSpill() {
  for (std::size_t i = 0; i < kIndexes; ++i)
    savedIndexes_[i] = selectionIndexes_[i]->getValueAsLong();
  savedVcaEncoder_ = vcaEncoder_->getValueAsString();
  savedPerEncoder_ = perEncoder_->getValueAsStringArray();
  for (zelk::Attribute* index : selectionIndexes_)
    index->setValue(std::int32_t{0});
  vcaEncoder_->setValue(std::wstring(vcaspill::kNone));
  perEncoder_->setValue(zelk::StringArray(5, vcaspill::kNone));

  savedLayer_ = activeTemporaryLayer_->getValueAsString();
  temporaryBankActive_->setValue(std::int32_t{0});
  activeTemporaryLayer_->setValue(std::wstring());

  page_ = table_.pages.front();
  for (zelk::Attribute* led : bankLeds_)
    if (led->getValueAsLong() != 0) led->setValue(std::int32_t{0});
  bankLeds_[0]->setValue(std::int32_t{1});

  layout();
  // Keeps spillOn_ at 1 while the spill lasts, until the last VCA is deselected or the spill ends.
  bankChanged_ = true;
}

void VcaSpill::endSpill() {
  // During matrix solo or GEQ mode the selection survives, because the spill is only suspended and
  // will be resumed from it.
  if (matrixSolo_->getValueAsString().empty() && geqMode_->getValueAsLong() != 1) spilled_.clear();
  page_.clear();
  bankChanged_ = false;
  resumeByMatrixSolo_ = resumeByGeq_ = false;
  for (std::size_t i = 0; i < kIndexes; ++i)
    selectionIndexes_[i]->setValue(savedIndexes_[i]);
  vcaEncoder_->setValue(savedVcaEncoder_);
  perEncoder_->setValue(savedPerEncoder_);
  for (zelk::Attribute* valid : setButtonValid_)
    valid->setValue(std::int32_t{0});
  // Both this flag and savedLayer_ wait for the next change of dazedazoBank_ with no spill active,
  // when dispatch restores the user bank or the layer.
  if (backupIsUserBank()) userBankWasActive_ = true;
  const std::wstring layer = activeTemporaryLayer_->getValueAsString();
  if (!layer.empty()) savedLayer_ = layer;
}

void VcaSpill::disable() {
  executed_->setValue(std::int32_t{0});
  spillSolo_->setValue(std::int32_t{0});
  vcaLedsOff();
  suspendedByMatrixSolo_ = suspendedByGeq_ = false;
  resumeByMatrixSolo_ = resumeByGeq_ = false;
  // Needed besides endSpill, which keeps the list while matrix solo or GEQ mode is on.
  spilled_.clear();
}

void VcaSpill::unlockVcaStrips() {
  for (auto& bay : bays_)
    for (PhysicalStrip& strip : bay)
      if (strip.lock != nullptr && strip.lock->getValueAsLong() == 1 && vcaShownBy(strip) >= 0)
        strip.lock->setValue(std::int32_t{0});
}

// After a spill that began on a user bank: that bank is written again after
// "Dazedazo A", so it is applied anew.
void VcaSpill::rewriteUserBank() {
  // Cleared first, since the writes below change dazedazoBank_ and would otherwise lead back here.
  // The bank is also read before the loop, as the first write replaces it.
  userBankWasActive_ = false;
  const std::wstring bank = dazedazoBank_->getValueAsString();
  for (const std::wstring& value : {std::wstring(L"Dazedazo A"), bank}) {
    dazedazoBank_->setValue(value);
    if (dazedazoBankForStripLogic_ != nullptr) dazedazoBankForStripLogic_->setValue(value);
  }
}

void VcaSpill::restoreTemporaryLayer() {
  for (zelk::Attribute* led : bankLeds_)
    if (led->getValueAsLong() != 0) led->setValue(std::int32_t{0});
  const std::wstring bank = dazedazoBank_->getValueAsString();
  if (!bank.empty()) backup_->setValue(bank);
  // Copied and cleared before the write, so the pending layer is restored once and a further bank
  // change does not repeat it.
  const std::wstring layer = savedLayer_;
  savedLayer_.clear();
  activeTemporaryLayer_->setValue(layer);
}

void VcaSpill::suspendByGeq() {
  spillSolo_->setValue(std::int32_t{0});
  suspendedByGeq_ = true;
  vcaLedsOff();
  resumeByGeq_ = false;
}

// The selected VCAs' LEDs went dark at suspension, so the first recomputation usually gives 0 and
// resumeByGeq_ protects the restart. After startSpill has set bankChanged_, the second gives 1 and
// the protection is dropped.
void VcaSpill::resumeFromGeq() {
  suspendedByGeq_ = false;
  recomputeSpillOn();
  resumeByGeq_ = spillOn_->getValueAsLong() == 0;
  spillSolo_->setValue(std::int32_t{1});
  layout();
  recomputeSpillOn();
  resumeByGeq_ = spillOn_->getValueAsLong() == 0;
}

// Does nothing unless a spill is active. Strips left over after the last channel get an empty
// reference, so no channel of an earlier layout stays behind.
void VcaSpill::layout() {
  if (spillSolo() != 1) return;
  collect(scratch_);
  const std::size_t size = static_cast<std::size_t>(table_.pageSize);
  const int found = pageOf(page_);
  const std::size_t page = found < 0 ? 0 : static_cast<std::size_t>(found);
  const std::size_t first = page * size;
  // The page has lost its channels: with a page size of 16 and 16 channels left, page 1 would
  // start at 16. Writing the first page's name makes bankButton lay that page out instead.
  if (page > 0 && scratch_.size() <= first) {
    dazedazoBank_->setValue(table_.pages.front());
    return;
  }
  const std::size_t end = std::min(scratch_.size(), first + size);
  std::size_t next = first;
  for (const auto& strips : spillStrips_) {
    // Each mapping is filled from its eighth strip down to its first, so the first channel of the
    // page lands on strip 8 of the first mapping.
    for (std::size_t s = 8; s-- > 0;) {
      zelk::Attribute* target = strips[s];
      if (target == nullptr) continue;
      if (next < end)
        target->setValue(virtualStrips_[scratch_[next++]]);
      else
        target->setValue(zelk::ItemReference());
    }
  }
}

// Gathers the inputs assigned to at least one spilled VCA, in channel order rather than press
// order, and each once even if several VCAs match. VCA n is bit n - 1, so VCAs 1 and 3 give mask
// 5. Numbers above 32 have no bit and are skipped.
void VcaSpill::collect(std::vector<std::size_t>& channels) const {
  channels.clear();
  std::int32_t mask = 0;
  for (std::size_t vca : spilled_) {
    const std::int32_t n = vcaNumbers_[vca];
    if (n >= 1 && n <= 32) mask |= static_cast<std::int32_t>(1u << (n - 1));
  }
  if (mask == 0) return;
  for (std::size_t i = 0; i < inputs_.size(); ++i)
    if ((vcaAssign_[i]->getValueAsLong() & mask) != 0) channels.push_back(inputs_[i]);
}

int VcaSpill::pageOf(const std::wstring& name) const {
  const auto found = std::find(table_.pages.begin(), table_.pages.end(), name);
  return found == table_.pages.end() ? -1 : static_cast<int>(found - table_.pages.begin());
}

void VcaSpill::recomputeSpillOn() {
  std::int32_t on = 0;
  for (const auto& bay : bays_)
    for (const PhysicalStrip& strip : bay)
      if (on == 0 && strip.led->getValueAsLong() != 0 && vcaShownBy(strip) >= 0) on = 1;
  const bool solo = spillSolo() == 1;
  // With a user bank in the backup, the spill stays on even when no LED is lit, unless the press
  // came from the VCA bay.
  if (backupIsUserBank() && solo && on == 0 && !vcaBayPress_) on = 1;
  if (bankChanged_ && solo) on = 1;
  if (suspendedByGeq_) on = 1;
  spillOn_->setValue(on);
  // The mark counts for one recomputation only.
  vcaBayPress_ = false;
}

void VcaSpill::refreshControlBay() {
  if (table_.controlBay >= bays_.size()) return;
  std::vector<PhysicalStrip>& strips = bays_[table_.controlBay];
  if (!spilled_.empty()) {
    // A copy, because the button write below can run press, which changes spilled_.
    const std::vector<std::size_t> vcas = spilled_;
    for (std::size_t vca : vcas) {
      for (PhysicalStrip& strip : strips) {
        if (strip.led->getValueAsLong() != 0 || vcaShownBy(strip) != static_cast<std::ptrdiff_t>(vca)) continue;
        // During matrix solo press returns before it reaches the LED, so the LED is written
        // directly.
        if (suspendedByMatrixSolo_) {
          strip.led->setValue(std::int32_t{1});
        } else if (geqMode_->getValueAsLong() == 0) {
          // The press selects the VCA again through the `F` key and lights the LED.
          strip.button->setValue(std::int32_t{1});
          strip.button->setValue(std::int32_t{0});
          if (strip.led->getValueAsLong() == 0) strip.led->setValue(std::int32_t{1});
        }
      }
    }
  } else if (spillSolo() == 0) {
    // With nothing selected and no spill, VCA strips must not stay lit; strips showing other
    // channels are left alone.
    for (PhysicalStrip& strip : strips)
      if (vcaShownBy(strip) >= 0) strip.led->setValue(std::int32_t{0});
  }
}

void VcaSpill::vcaLedsOff() {
  for (auto& bay : bays_)
    for (PhysicalStrip& strip : bay)
      if (vcaShownBy(strip) >= 0) strip.led->setValue(std::int32_t{0});
}

// Returns the channel index, not the VCA number, or -1 if the strip is empty, shows an unknown
// strip or shows a channel without a VCA number. Index 0 is valid, so callers compare with >= 0.
std::ptrdiff_t VcaSpill::vcaShownBy(const PhysicalStrip& strip) const {
  const zelk::GenericItem* shown = strip.assigned->getValueAsItemReference().getItem();
  if (shown == nullptr) return -1;
  const auto found = channelOfStrip_.find(shown);
  if (found == channelOfStrip_.end() || vcaNumbers_[found->second] == 0) return -1;
  return static_cast<std::ptrdiff_t>(found->second);
}

bool VcaSpill::backupIsUserBank() const {
  const std::wstring& backup = backup_->getValueAsString();
  for (int n = 1; n <= 5; ++n)
    if (backup == L"Dazedazo USER " + std::to_wstring(n)) return true;
  return false;
}

}  // namespace striplogic
