/*
 * Turns button presses into a bit selection, the selection into a source name, and the name into
 * targets set through the mediator. A press only writes the selection attribute; the targets
 * follow from that attribute's event, so a selection written elsewhere takes the same path. Names
 * applied or cleared are also reported to the mediator, which lets the rules of other studios
 * react. While a rule of this studio is switched on, the rule calls applySourceName or
 * clearTargets, and a change of the studio's own selection is stored without being applied.
 */
#include "Studio.h"

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"
#include "zelk/ItemReference.h"

namespace monitoring {

namespace {

std::string textOf(const xml::Node& node, const char* path) {
  return plat::toUtf8(node.findNode(std::string(path))->getText());
}

}  // namespace

// The studio is still being constructed when it builds its rules, so the reference is only stored
// here and not called. A switch that is already on therefore has no effect until an event arrives.
FollowStudio::FollowStudio(const xml::Node& rule, zelk::Plugins& host, FollowStudioMediator& studio) : studio_(studio) {
  switch_ = host.getAttribute(textOf(rule, "Attribute"));
  if (switch_ != nullptr) switch_->addEventSink(this);
  followed_ = textOf(rule, "StudioName");
  const std::unique_ptr<xml::Nodes> mappings =
      rule.findNode(std::string("Mappings"))->findNodes(std::string("Mapping"));
  for (std::int32_t i = 0; i < mappings->getCount(); ++i) {
    const std::unique_ptr<xml::Node> mapping = mappings->getAt(i);
    mappings_[textOf(*mapping, "From")] = textOf(*mapping, "To");
  }
}

FollowStudio::~FollowStudio() {
  if (switch_ != nullptr) switch_->removeEventSink(this);
}

void FollowStudio::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != switch_) return;
  zelk::runGuarded(L"Monitoring", L"a follow switch was not applied", [&] { switched(); });
}

void FollowStudio::switched() {
  // Switching off brings back the studio's own selection, which may have changed while the rule
  // was on; with nothing selected, the empty name clears the targets.
  if (!isFollowing()) {
    studio_.applySourceName(studio_.selectionName());
    return;
  }
  if (!studio_.hasStudio(followed_)) {
    plat::debugOutput(L"Monitoring: a follow rule names the studio '" + plat::fromUtf8(followed_) +
                      L"', which is not configured\n");
    studio_.clearTargets();
    return;
  }
  const auto mapped = mappings_.find(studio_.selectionNameOf(followed_));
  if (mapped != mappings_.end()) studio_.applySourceName(mapped->second);
}

void FollowStudio::followedStudioChanged(const std::string& studio, const std::string& source) {
  if (studio != followed_ || !isFollowing()) return;
  // The source is empty when the followed studio was cleared; unless a mapping has an empty
  // "From", that clears the targets here too.
  const auto mapped = mappings_.find(source);
  if (mapped != mappings_.end())
    studio_.applySourceName(mapped->second);
  else
    studio_.clearTargets();
}

Studio::Studio(const xml::Node& studio, zelk::Plugins& host, virtualdesk::Buttons& buttons, StudioMediator& mediator)
    : name_(textOf(studio, "Name")), mediator_(mediator), soloGroup_(name_, host) {
  const std::unique_ptr<xml::Nodes> selectors =
      studio.findNode(std::string("SourceSelectors"))->findNodes(std::string("SourceSelector"));
  const std::size_t count = static_cast<std::size_t>(selectors->getCount());
  if (count > kMaxSelectors)
    plat::debugOutput(L"Monitoring: the studio '" + plat::fromUtf8(name_) + L"' has more than 32 selectors; " +
                      L"the selection holds the first 32\n");
  for (std::size_t i = 0; i < count && i < kMaxSelectors; ++i) {
    const std::unique_ptr<xml::Node> selector = selectors->getAt(static_cast<std::int32_t>(i));
    const std::string selectorName = textOf(*selector, "Name");
    // Stored before the button is looked up, so that selectionName can name the bit even when no
    // button exists for it.
    names_[i] = selectorName;
    if (virtualdesk::Button* button = buttons.lookup(name_ + " " + selectorName))
      if (zelk::Attribute* value = button->getAttributes().lookup("Value")) {
        buttons_.emplace(value, i);
        value->addEventSink(this);
      }
    if (selector->findNode(std::string("Interlock"))->getValueAsLong() != 0) interlock_.set(i);
  }
  selection_ = host.getAttribute(textOf(studio, "Selection/Path"));
  if (selection_ != nullptr) selection_->addEventSink(this);
  const std::unique_ptr<xml::Nodes> targets = studio.findNode(std::string("Targets"))->findNodes(std::string("Target"));
  for (std::int32_t i = 0; i < targets->getCount(); ++i) {
    const std::unique_ptr<xml::Node> target = targets->getAt(i);
    if (zelk::Attribute* attribute = host.getAttribute(textOf(*target, "Path")))
      targets_[textOf(*target, "Name")] = attribute;
  }
  if (studio.hasNode(std::string("FollowStudios"))) {
    const std::unique_ptr<xml::Nodes> rules =
        studio.findNode(std::string("FollowStudios"))->findNodes(std::string("FollowStudio"));
    for (std::int32_t i = 0; i < rules->getCount(); ++i)
      followers_.push_back(std::make_unique<FollowStudio>(*rules->getAt(i), host, *this));
  }
}

Studio::~Studio() {
  for (const auto& [button, index] : buttons_)
    button->removeEventSink(this);
  if (selection_ != nullptr) selection_->removeEventSink(this);
}

void Studio::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Monitoring", L"a monitor source selection was not applied", [&] {
    if (&attribute == selection_) {
      selectionChanged();
    } else if (auto button = buttons_.find(&attribute); button != buttons_.end()) {
      // Only the 1 of a press counts; the return to 0 must not toggle the bit a second time.
      if (attribute.getValueAsLong() == 1) selectorPressed(button->second);
    }
  });
}

void Studio::selectorPressed(std::size_t index) {
  if (selection_ == nullptr) return;
  // Selector 31 uses the sign bit of the 32-bit long, so the value passes through an unsigned type
  // both here and when it is written back.
  std::bitset<kMaxSelectors> selected(static_cast<std::uint32_t>(selection_->getValueAsLong()));
  if (selected.test(index)) {
    selected.reset(index);
  } else {
    // The old selection survives only if the new selector and all selected ones are interlocked.
    // With LCR (bit 0) and C (bit 1) interlocked and USER A (bit 2) not: C on top of 1 gives 3,
    // USER A then gives 4, and C after that gives 2.
    if ((selected & ~interlock_).any() || !interlock_.test(index)) selected.reset();
    selected.set(index);
  }
  selection_->setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(selected.to_ulong())));
}

void Studio::selectionChanged() {
  for (const auto& follower : followers_)
    if (follower->isFollowing()) return;
  if (selection_->getValueAsLong() == 0) {
    clearTargets();
    return;
  }
  const std::string name = selectionName();
  mediator_.applySource(name, targets_);
  mediator_.studioSelectionChanged(name_, name);
}

std::string Studio::selectionName() const {
  if (selection_ == nullptr) return {};
  const std::bitset<kMaxSelectors> selected(static_cast<std::uint32_t>(selection_->getValueAsLong()));
  std::string name;
  // Bits are read from the lowest up, so the order of the presses does not matter: C and then LCR
  // also give "LCR+C". A bit without a selector adds nothing.
  for (std::size_t i = 0; i < kMaxSelectors; ++i) {
    if (!selected.test(i)) continue;
    const auto found = names_.find(i);
    if (found == names_.end()) continue;
    if (!name.empty()) name += '+';
    name += found->second;
  }
  return name;
}

void Studio::applySourceName(const std::string& source) {
  if (source.empty())
    clearTargets();
  else {
    mediator_.applySource(source, targets_);
    mediator_.studioSelectionChanged(name_, source);
  }
}

void Studio::clearTargets() {
  for (const auto& [name, target] : targets_)
    target->setValue(zelk::ItemReference());
  mediator_.studioSelectionChanged(name_, std::string());
}

}  // namespace monitoring
