/*
 * Turns key presses, touches and attribute changes on the surface into "Copy" marks on mixer items
 * and reports the resulting selection. A press reaches a CopyGroup, directly or through a watched
 * parameter; its CopyFunction sets the marks, works out its own state and passes the change to the
 * MixerElement, which sums up its functions for Channels or Effects, and these call the client's
 * event interface. A press on an item's own key skips the groups and marks the whole item. In
 * marks and states 0 means not chosen, 1 partly and 2 fully. The objects keep references into the
 * mixer and desk trees and subscribe to their attributes, so those trees must outlive them.
 */
#include "copypasteclient/CopyModel.h"

#include <utility>

#include "channelgrouping/ChannelGrouping.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugin.h"

namespace copypasteclient {
namespace {

zelk::Attribute& valueOf(zelk::GenericItem& control) { return control.getAttributes().find("Value"); }

// The two overloads let the MixerElement template mark either kind of item with one call.
void mark(mixer::Channel& channel, std::int32_t value, const CopyExclusions* exclusions) {
  markChannel(channel, value, exclusions);
}
void mark(mixer::Effect& effect, std::int32_t value, const CopyExclusions* exclusions) {
  markEffect(effect, value, exclusions);
}

}  // namespace

// A missing attribute or one of another type gives an empty string, so an item without a usable
// "Type" is treated as having the empty type.
std::string textOf(const zelk::Attributes& attributes, const char* name) {
  const zelk::Attribute* attribute = attributes.lookup(name);
  if (attribute == nullptr || attribute->getType() != zelk::kTypeString) return {};
  return plat::narrowLow8(attribute->getValueAsString());
}

// --- CopyParameter --------------------------------------------------------------------------------------------

CopyParameter::CopyParameter(mixer::Parameter& parameter, const ParameterDefinition& definition, CopyGroup& group,
                             CopyGroupEvent& function)
    : copy_(parameter.getAttributes().find("Copy")),
      valid_(parameter.getAttributes().lookup("Valid")),
      watched_(definition.watched.empty() ? nullptr : &parameter.getAttributes().find(definition.watched)),
      group_(group),
      function_(function) {
  // The attribute now holds the address of this object, so it must stay in place until the
  // destructor unsubscribes it. That is why groups hold their parameters through unique_ptr.
  if (watched_ != nullptr) watched_->addEventSink(this);
}

CopyParameter::~CopyParameter() {
  if (watched_ != nullptr) watched_->removeEventSink(this);
}

void CopyParameter::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a parameter's copy switch was not followed", [&] {
    // Only a change to 1 counts; the way back to 0 is ignored, so one press toggles once. It
    // toggles the whole group, not just this parameter.
    if (attribute.getValueAsLong() == 1) function_.groupToggled(group_);
  });
}

// --- CopyGroup --------------------------------------------------------------------------------------------------

CopyGroup::CopyGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner)
    : functionCopy_(function.getAttributes().find("Copy")),
      function_(function),
      libraryType_(definition.libraryType),
      owner_(owner) {
  mixer::Parameters& parameters = function.parameters();
  parameters_.reserve(definition.parameters.size());
  for (const ParameterDefinition& parameter : definition.parameters)
    parameters_.push_back(std::make_unique<CopyParameter>(parameters.find(parameter.name), parameter, *this, owner));
  for (const ParameterDefinition& parameter : definition.hidden)
    hidden_.push_back(std::make_unique<CopyParameter>(parameters.find(parameter.name), parameter, *this, owner));
}

// The subclasses subscribe through watch, but unsubscribing happens here for all of them. A group
// that never called watch has nothing to undo.
CopyGroup::~CopyGroup() {
  if (watched_ != nullptr) watched_->removeEventSink(this);
}

// There is room for one attribute, so a group can watch only one control; each subclass
// constructor makes the one call.
void CopyGroup::watch(zelk::Attribute& attribute) {
  watched_ = &attribute;
  attribute.addEventSink(this);
}

void CopyGroup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a copy key was not followed", [&] {
    if (isPressed(attribute)) owner_.groupToggled(*this);
  });
}

bool CopyGroup::isPressed(const zelk::Attribute& attribute) const { return attribute.getValueAsLong() == 1; }

CopyGroup::State CopyGroup::state() const {
  // Without visible parameters the function's own mark stands for the group, so it is either all
  // or none, never partial. CopyFunction::update writes that same attribute.
  if (parameters_.empty()) return functionCopy_.getValueAsLong() == 2 ? all : none;
  std::size_t valid = 0;
  std::size_t marked = 0;
  for (const auto& parameter : parameters_) {
    // Parameters that are not valid at present count on neither side. Of four parameters with one
    // invalid, two marked gives partial (2 of 3) and three marked gives all.
    if (!parameter->isValid()) continue;
    ++valid;
    if (parameter->mark() != 0) ++marked;
  }
  // This has to come first: with nothing valid, marked is 0 as well, and the group would pass for
  // one that is merely switched off.
  if (valid == 0) return notApplicable;
  if (marked == 0) return none;
  return marked == valid ? all : partial;
}

// False exactly when state() would be notApplicable; CopyFunction uses it to leave such groups out
// of its sum.
bool CopyGroup::isRelevant() const {
  if (parameters_.empty()) return true;
  for (const auto& parameter : parameters_) {
    if (parameter->isValid()) return true;
  }
  return false;
}

void CopyGroup::set(std::int32_t value) {
  // A group that lists no parameters, visible or hidden, stands for its whole function, so all
  // parameters of the function are marked.
  if (parameters_.empty() && hidden_.empty()) {
    markFunction(function_, value);
    return;
  }
  // The function is marked together with the listed parameters, hidden ones included; its other
  // parameters are not touched. After a toggle, CopyFunction::update replaces the function's mark
  // with the state summed over all its groups.
  functionCopy_.setValue(value);
  for (const auto& parameter : parameters_)
    parameter->setMark(value);
  for (const auto& parameter : hidden_)
    parameter->setMark(value);
}

void CopyGroup::setWithFollowers(std::int32_t value) {
  set(value);
  // Followers are groups of the same element bound to the same control. They take the leader's new
  // value rather than toggling for themselves, so one press brings them all to the same state,
  // even if they differed before. Each then reports to its own function, which may not be the
  // leader's; the leader's function is updated by groupToggled.
  for (CopyGroup* follower = next_; follower != nullptr; follower = follower->next_) {
    follower->set(value);
    follower->owner_.groupChanged(*follower);
  }
}

std::size_t CopyGroup::subscriptions() const {
  std::size_t count = watched_ != nullptr ? 1 : 0;
  for (const auto& parameter : parameters_)
    count += parameter->watches() ? 1 : 0;
  for (const auto& parameter : hidden_)
    count += parameter->watches() ? 1 : 0;
  return count;
}

void CopyGroup::appendFollower(CopyGroup& follower) {
  CopyGroup* last = this;
  // Appending at the end keeps the followers in the order of the definitions. The chain holds
  // plain pointers; the groups are owned by the functions of the element.
  while (last->next_ != nullptr)
    last = last->next_;
  last->next_ = &follower;
}

CopyAttributeGroup::CopyAttributeGroup(mixer::Function& function, const GroupDefinition& definition,
                                       CopyGroupEvent& owner)
    : CopyGroup(function, definition, owner) {
  watch(function.getAttributes().find(definition.control));
}

CopyButtonGroup::CopyButtonGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner,
                                 zelk::Attribute& button)
    : CopyGroup(function, definition, owner) {
  watch(button);
}

// Reacts when the value becomes 0, where the other groups react to 1, so a button toggles its
// group on that change and not on the one to 1.
bool CopyButtonGroup::isPressed(const zelk::Attribute& attribute) const { return attribute.getValueAsLong() == 0; }

CopyTouchGroup::CopyTouchGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner,
                               zelk::Attribute& touch)
    : CopyGroup(function, definition, owner) {
  watch(touch);
}

// --- CopyFunction -----------------------------------------------------------------------------------------------

CopyFunction::CopyFunction(const FunctionDefinition& definition, mixer::Function& function,
                           virtualdesk::Buttons& buttons, virtualdesk::Touches& touches, CopyFunctionEvent& element,
                           ElementGroups& shared)
    : element_(element),
      function_(function),
      libraryType_(definition.libraryType),
      copy_(function.getAttributes().find("Copy")) {
  using Binding = GroupDefinition::Binding;
  for (const GroupDefinition& group : definition.groups) {
    std::unique_ptr<CopyGroup> made;
    if (group.binding == Binding::touch || group.binding == Binding::button) {
      // Only the first group on a control subscribes to it. Any later one, also in another
      // function of the same element, becomes a plain group in that one's chain. Were it to
      // subscribe too, one press would be handled twice.
      const auto bound = shared.bound.find(group.control);
      if (bound != shared.bound.end()) {
        made = std::make_unique<CopyGroup>(function, group, *this);
        bound->second->appendFollower(*made);
      } else {
        zelk::Attribute& value = group.binding == Binding::touch ? valueOf(touches.find(group.control))
                                                                 : valueOf(buttons.find(group.control));
        if (group.binding == Binding::touch)
          made = std::make_unique<CopyTouchGroup>(function, group, *this, value);
        else
          made = std::make_unique<CopyButtonGroup>(function, group, *this, value);
        shared.bound.emplace(group.control, made.get());
      }
    } else if (group.binding == Binding::attribute) {
      made = std::make_unique<CopyAttributeGroup>(function, group, *this);
    } else {
      made = std::make_unique<CopyGroup>(function, group, *this);
    }
    // The group's own library type comes first, then the function's. If both are empty, the group
    // is not listed and selectLibraryTypeGroups cannot reach it.
    const std::string& type = !group.libraryType.empty() ? group.libraryType : libraryType_;
    if (!type.empty()) shared.byLibraryType.emplace(type, made.get());
    // Moving the pointer does not move the group, so the addresses stored in the shared tables
    // above stay valid.
    groups_.push_back(std::move(made));
  }
}

CopyFunction::~CopyFunction() = default;

std::int32_t CopyFunction::state() const {
  // Tells a first relevant group from a first state of 0. Without a relevant group the result is
  // 0.
  bool found = false;
  std::int32_t state = 0;
  for (const auto& group : groups_) {
    if (!group->isRelevant()) continue;
    const std::int32_t groupState = group->state();
    if (!found) {
      found = true;
      state = groupState;
    } else if (groupState != state) {
      // Two groups that disagree make the function partial, whatever the rest say: states 2 and 2
      // give 2, states 2 and 0 give 1.
      return 1;
    }
  }
  return state;
}

// A full selection is named by the function's type. A partial one gets a name only if all groups
// with something chosen share one type; otherwise it stays empty. A group without a type of its
// own counts as the empty type here, so together with a typed group it also leaves no name.
std::string CopyFunction::label(std::int32_t current) const {
  if (current == 2) return libraryType_;
  if (current != 1) return {};
  std::set<std::string, std::less<>> types;
  for (const auto& group : groups_) {
    if (group->isRelevant() && group->state() != CopyGroup::none) types.insert(group->libraryType());
  }
  return types.size() == 1 ? *types.begin() : std::string();
}

std::size_t CopyFunction::subscriptions() const {
  std::size_t count = 0;
  for (const auto& group : groups_)
    count += group->subscriptions();
  return count;
}

void CopyFunction::update() {
  // The function's mark is brought up to date before the element is told, so whoever reacts to the
  // event finds the new mark.
  copy_.setValue(state());
  element_.functionChanged(*this);
}

void CopyFunction::groupToggled(CopyGroup& group) {
  // A partly chosen group is completed first; only a full one is cleared. So from partial it takes
  // two presses to reach none.
  switch (group.state()) {
    case CopyGroup::none:
    case CopyGroup::partial:
      group.setWithFollowers(2);
      break;
    case CopyGroup::all:
      group.setWithFollowers(0);
      break;
    case CopyGroup::notApplicable:
      element_.functionNotApplicable(*this);
      // Returns without update: no mark has changed, and the element has already been told that
      // the press had nothing to act on.
      return;
  }
  update();
}

void CopyFunction::groupChanged(CopyGroup&) { update(); }

// --- MixerElement -----------------------------------------------------------------------------------------------

template <class T, class U>
MixerElement<T, U>::MixerElement(T& item, U& strip, const std::string& button, const std::string& touch,
                                 const std::vector<FunctionDefinition>& functions, const std::string& libraryType,
                                 CopyStateEvents<T>& model, const CopyConfiguration& configuration)
    : item_(item),
      copy_(item.getAttributes().find("Copy")),
      model_(model),
      libraryType_(libraryType),
      configuration_(configuration) {
  // An empty name in the definition means the item has no such key, and the pointer stays null.
  if (!button.empty()) {
    button_ = &valueOf(strip.buttons().find(button));
    button_->addEventSink(this);
  }
  if (!touch.empty()) {
    touch_ = &valueOf(strip.touches().find(touch));
    touch_->addEventSink(this);
  }
  functions_.reserve(functions.size());
  for (const FunctionDefinition& function : functions) {
    // All functions of the element share groups_, so a control used in several of them is found
    // again and its groups are chained across functions.
    functions_.push_back(std::make_unique<CopyFunction>(function, item.functions().find(function.name), strip.buttons(),
                                                        strip.touches(), *this, groups_));
    groupCount_ += function.groups.size();
  }
}

template <class T, class U>
MixerElement<T, U>::~MixerElement() {
  // Runs before the members are destroyed, so the element no longer receives events while its
  // functions go. The groups unsubscribe themselves.
  for (zelk::Attribute* attribute : watched_)
    attribute->removeEventSink(this);
  if (touch_ != nullptr) touch_->removeEventSink(this);
  if (button_ != nullptr) button_->removeEventSink(this);
}

template <class T, class U>
void MixerElement<T, U>::functionChanged(CopyFunction&) {
  // Sums up all functions afresh whichever one changed, since the label depends on all of them
  // together.
  std::set<std::string, std::less<>> labels;
  std::set<std::string, std::less<>> functionTypes;
  bool any = false;
  for (const auto& function : functions_) {
    const std::int32_t state = function->state();
    if (state == 0) continue;
    any = true;
    labels.insert(function->label(state));
    if (!function->libraryType().empty()) functionTypes.insert(function->libraryType());
  }
  std::string label;
  // One label shared by all chosen functions is used as it is, even if empty. With several, a
  // single function type among them decides, and otherwise it is "Misc". Labels "" and "EQ" from
  // two functions of type "EQ" give "EQ"; full functions of types "EQ" and "Dyn" give "Misc".
  if (labels.size() == 1)
    label = *labels.begin();
  else if (labels.size() > 1)
    label = functionTypes.size() == 1 ? *functionTypes.begin() : std::string("Misc");
  // Choosing by parts never gives the item more than 1, even if every function is at 2. The 2 is
  // left to toggle, which tells a whole item by it.
  copy_.setValue(any ? 1 : 0);
  model_.selectionChanged(item_, any ? 1 : 0, label);
}

template <class T, class U>
void MixerElement<T, U>::functionNotApplicable(CopyFunction&) {
  model_.notApplicable(item_, libraryType_);
}

template <class T, class U>
void MixerElement<T, U>::toggle() {
  std::int32_t flag = 0;
  // Only a mark of 2 counts as on, so a partly chosen item becomes fully chosen at the first
  // press.
  if (copy_.getValueAsLong() == 2) {
    // Clearing passes no exclusions, so marks on excluded parts, which may have been chosen one by
    // one, disappear too.
    mark(item_, 0, nullptr);
  } else {
    mark(item_, 2, &configuration_.exclusions());
    flag = 2;
  }
  model_.itemToggled(item_, flag, libraryType_);
}

template <class T, class U>
void MixerElement<T, U>::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a copy key was not followed", [&] {
    // The sender is told apart by address: the item's own keys on one side, attributes added with
    // watchAttribute on the other. A key counts only at 1 and while a mode is set; in any other
    // case it is dropped here and does not go on as an inserted effect.
    if (&attribute == button_ || &attribute == touch_) {
      if (attribute.getValueAsLong() == 1 && !configuration_.mode().empty()) toggle();
      return;
    }
    model_.insertedEffectChanged(attribute, item_);
  });
}

// For attributes of the strip that are no copy keys; their changes go to insertedEffectChanged.
// The list is what the destructor unsubscribes from.
template <class T, class U>
void MixerElement<T, U>::watchAttribute(U& strip, const std::string& name) {
  zelk::Attribute& attribute = strip.getAttributes().find(name);
  attribute.addEventSink(this);
  watched_.push_back(&attribute);
}

// Marks by library type without reporting: no event is sent and the functions are not updated.
// Followers need no extra step, since each group is listed under its own type. If no group has the
// type, only the item's mark changes.
template <class T, class U>
void MixerElement<T, U>::selectLibraryTypeGroups(const std::string& libraryType, std::int32_t value) {
  copy_.setValue(value);
  const auto [first, last] = groups_.byLibraryType.equal_range(libraryType);
  for (auto group = first; group != last; ++group)
    group->second->set(value);
}

template <class T, class U>
std::size_t MixerElement<T, U>::subscriptions() const {
  std::size_t count = (button_ != nullptr ? 1 : 0) + (touch_ != nullptr ? 1 : 0) + watched_.size();
  for (const auto& function : functions_)
    count += function->subscriptions();
  return count;
}

// The member functions of the template are defined in this file, so other files can link only
// against the pairs instantiated here. A new pair of item and strip needs its own line.
template class MixerElement<mixer::Channel, virtualdesk::Strip>;
template class MixerElement<mixer::Effect, virtualdesk::Effect>;

// --- Channels ---------------------------------------------------------------------------------------------------

Channels::Channels(zelk::Plugins& host, ChannelsEvents& events, CopyConfiguration& configuration) : events_(events) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  channelgrouping::ZelkChannelGrouping* groupingPlugin = channelgrouping::findChannelGrouping(host);
  // The plug-in can be present and still return no grouping, so both pointers are checked before
  // use.
  channelgrouping::ChannelGrouping* grouping = groupingPlugin != nullptr ? groupingPlugin->channelGrouping() : nullptr;
  if (desk == nullptr || mixer == nullptr || grouping == nullptr)
    throw NotFoundExceptionImpl("the copy/paste client needs the plug-ins VirtualDesk, Mixer and ChannelGrouping");
  mixer::Channels& channels = mixer->channels();
  virtualdesk::Strips& strips = desk->strips();
  std::string previous;
  const ChannelDefinition* definition = nullptr;
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    // Channel and strip belong together by position alone, so both lists must have the same order.
    virtualdesk::Strip& strip = strips.getAt(i);
    const std::string type = textOf(channel.getAttributes(), "Type");
    // The definition is fetched again only where the type changes, as channels of one type usually
    // follow each other. The test for i == 0 is needed because a first channel with an empty type
    // would equal the initial previous.
    if (i == 0 || type != previous) {
      previous = type;
      definition = configuration.channel(type);
      // Runs once per type even if the types alternate: with A, B, A the third channel finds its
      // entry and registers nothing again. Types without a definition get an empty entry.
      if (!types_.contains(type)) {
        TypeInfo info;
        if (definition != nullptr) {
          info.libraryType = definition->libraryType;
          info.contribution = definition->contribution;
          info.relatedEffectPattern = definition->relatedEffectPattern;
          for (const FunctionDefinition& function : definition->functions) {
            for (const GroupDefinition& group : function.groups) {
              for (const ParameterDefinition& parameter : group.parameters) {
                // Only visible parameters are registered with the grouping, not hidden ones. This
                // comes before the check of names below, so it happens even if no channel of the
                // type gets an element.
                if (!parameter.unlinked.empty())
                  grouping->registerUnlinkedAttribute(function.name, parameter.name, parameter.unlinked);
              }
            }
          }
        }
        types_.emplace(type, std::move(info));
      }
    }
    // A channel left out by name has no element, but its type is already known, so libraryTypeOf
    // and relatedEffectOf still answer for it.
    if (definition == nullptr || (definition->names && !definition->names->contains(channel.getName()))) continue;
    auto element =
        std::make_unique<ChannelElement>(channel, strip, definition->button, std::string(), definition->functions,
                                         definition->libraryType, *this, configuration);
    element->watchAttribute(strip, "InsertedEffect");
    elements_.emplace(&channel, std::move(element));
    // Stores the effect's resolved name for the way back from effect to channel. If two channels
    // resolve to the same name, the later one takes the entry.
    if (!definition->relatedEffectPattern.empty())
      relatedEffects_[replaceChannelPlaceholder(definition->relatedEffectPattern, channel.getName())] = &channel;
  }
}

Channels::~Channels() = default;

void Channels::selectionChanged(mixer::Channel& channel, std::int32_t flag, const std::string& label) {
  if (flag != 0)
    events_.partialSelected(channel, label);
  else
    events_.partialCleared(channel);
}

void Channels::itemToggled(mixer::Channel& channel, std::int32_t flag, const std::string& libraryType) {
  if (flag != 0)
    events_.channelToggledOn(channel, libraryType);
  else
    events_.channelToggledOff(channel);
}

void Channels::notApplicable(mixer::Channel& channel, const std::string& libraryType) {
  // A press on a group with no valid parameter is reported as a choice of the channel itself,
  // under the channel's library type; no mark has been changed.
  events_.channelChosen(channel, libraryType);
}

void Channels::insertedEffectChanged(zelk::Attribute& attribute, mixer::Channel& channel) {
  const std::string name = plat::narrowLow8(attribute.getValueAsString());
  if (!name.empty()) {
    insertedEffects_.emplace(name, &channel);
    return;
  }
  // An empty name does not say which effect was removed, so the entry is searched for by its
  // channel. The loop must end after erase, because the iterator is no longer valid.
  for (auto entry = insertedEffects_.begin(); entry != insertedEffects_.end(); ++entry) {
    if (entry->second == &channel) {
      insertedEffects_.erase(entry);
      return;
    }
  }
}

// Looks up the type the channel has now, among the types seen at construction; a type that
// appeared later gives null.
const Channels::TypeInfo* Channels::typeOf(const mixer::Channel& channel) const {
  const auto found = types_.find(textOf(channel.getAttributes(), "Type"));
  return found != types_.end() ? &found->second : nullptr;
}

std::string Channels::libraryTypeOf(const mixer::Channel& channel) const {
  const TypeInfo* type = typeOf(channel);
  return type != nullptr ? type->libraryType : std::string();
}

// The result points into types_ and is not the caller's to delete. Null covers both an unknown
// type and one without contributions.
const ContributionDefinition* Channels::contributionsOf(const mixer::Channel& channel) const {
  const TypeInfo* type = typeOf(channel);
  return type != nullptr && type->contribution ? &*type->contribution : nullptr;
}

std::string Channels::relatedEffectOf(const mixer::Channel& channel) const {
  const TypeInfo* type = typeOf(channel);
  if (type == nullptr || type->relatedEffectPattern.empty()) return {};
  return replaceChannelPlaceholder(type->relatedEffectPattern, channel.getName());
}

mixer::Channel* Channels::channelOfEffect(const mixer::Effect& effect) const {
  // The fixed relation from the configuration takes precedence over an effect inserted at run
  // time. Null means that no channel is known for the effect.
  if (const auto related = relatedEffects_.find(effect.getName()); related != relatedEffects_.end())
    return related->second;
  if (const auto inserted = insertedEffects_.find(effect.getName()); inserted != insertedEffects_.end())
    return inserted->second;
  return nullptr;
}

// Null is an ordinary answer here: channels without a definition, or left out by name, have no
// element.
ChannelElement* Channels::elementOf(const mixer::Channel& channel) const {
  const auto found = elements_.find(&channel);
  return found != elements_.end() ? found->second.get() : nullptr;
}

std::size_t Channels::groupCount() const {
  std::size_t count = 0;
  for (const auto& [channel, element] : elements_)
    count += element->groupCount();
  return count;
}

std::size_t Channels::subscriptions() const {
  std::size_t count = 0;
  for (const auto& [channel, element] : elements_)
    count += element->subscriptions();
  return count;
}

// --- Effects ----------------------------------------------------------------------------------------------------

Effects::Effects(zelk::Plugins& host, EffectsEvents& events, CopyConfiguration& configuration) : events_(events) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (desk == nullptr || mixer == nullptr)
    throw NotFoundExceptionImpl("the copy/paste client needs the plug-ins VirtualDesk and Mixer");
  mixer::Effects& effects = mixer->effects();
  virtualdesk::Effects& deskEffects = desk->effects();
  std::string previous;
  const EffectDefinition* definition = nullptr;
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    mixer::Effect& effect = effects.getAt(i);
    // As with channels and strips, the position is the only link between an effect and its
    // counterpart on the desk.
    virtualdesk::Effect& deskEffect = deskEffects.getAt(i);
    const std::string type = textOf(effect.getAttributes(), "Type");
    if (i == 0 || type != previous) {
      previous = type;
      definition = configuration.effect(type);
    }
    if (definition == nullptr) continue;
    std::unique_ptr<EffectElement> element;
    // With functions, the element gets its button and its groups, but no touch of its own. Without
    // them, it needs a button, may also have a touch, and can only be chosen as a whole. A type
    // with neither functions nor a button gets no element.
    if (definition->hasFunctions) {
      element = std::make_unique<EffectElement>(effect, deskEffect, definition->button, std::string(),
                                                definition->functions, definition->libraryType, *this, configuration);
    } else if (!definition->button.empty()) {
      element = std::make_unique<EffectElement>(effect, deskEffect, definition->button, definition->touch,
                                                std::vector<FunctionDefinition>(), definition->libraryType, *this,
                                                configuration);
    } else {
      continue;
    }
    elements_.emplace(&effect, std::move(element));
  }
}

Effects::~Effects() = default;

void Effects::selectionChanged(mixer::Effect& effect, std::int32_t flag, const std::string& label) {
  // Partly chosen functions may have no common label; the effect's own library type then stands
  // in. Whole and partial choices go out through the same event.
  if (flag != 0)
    events_.effectSelected(effect, label.empty() ? libraryTypeOf(effect) : label);
  else
    events_.effectCleared(effect);
}

void Effects::itemToggled(mixer::Effect& effect, std::int32_t flag, const std::string& libraryType) {
  if (flag != 0)
    events_.effectSelected(effect, libraryType);
  else
    events_.effectCleared(effect);
}

// A press on a group without valid parameters has no consequence for an effect, unlike for a
// channel.
void Effects::notApplicable(mixer::Effect&, const std::string&) {}

// The elements built above watch no strip attributes, so there is nothing to follow here.
void Effects::insertedEffectChanged(zelk::Attribute&, mixer::Effect&) {}

// The type comes from the element, not from a table of types as in Channels, so an effect without
// an element gives an empty string.
std::string Effects::libraryTypeOf(const mixer::Effect& effect) const {
  const EffectElement* element = elementOf(effect);
  return element != nullptr ? element->libraryType() : std::string();
}

EffectElement* Effects::elementOf(const mixer::Effect& effect) const {
  const auto found = elements_.find(&effect);
  return found != elements_.end() ? found->second.get() : nullptr;
}

std::size_t Effects::groupCount() const {
  std::size_t count = 0;
  for (const auto& [effect, element] : elements_)
    count += element->groupCount();
  return count;
}

std::size_t Effects::subscriptions() const {
  std::size_t count = 0;
  for (const auto& [effect, element] : elements_)
    count += element->subscriptions();
  return count;
}

}  // namespace copypasteclient
