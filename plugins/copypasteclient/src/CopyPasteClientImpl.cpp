/*
 * Drives copy, paste and undo of mixer channels and effects through named clipboard entries,
 * handing each decision to a replaceable state object. Status changes, selection callbacks and
 * clipboard events arrive here and are passed through inState to the current state, which answers
 * by calling the operations in the second half. Those operations share the copy sources, the
 * single source channel or effect, the paste destinations and the undo sets. Copying fills entries
 * named "Copy Buffer 0", "Copy Buffer 0a" and so on. Pasting first saves each target under its own
 * name, and undo swaps with that saved entry.
 */
#include "copypasteclient/CopyPasteClientImpl.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "copypasteclient/Undo.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "events/ZelkEvents.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugin.h"

namespace copypasteclient {
namespace {

constexpr wchar_t kCopySource[] = L"CopySource";
constexpr wchar_t kPasteDestination[] = L"PasteDestination";
// The trailing space belongs to the prefix, because numbers are appended to it directly: "Copy
// Buffer " plus "0" gives "Copy Buffer 0".
constexpr char kCopyBuffer[] = "Copy Buffer ";

// Turns a plug-in pointer that may be null into a reference, or throws with the plug-in's name in
// the message. The constructor can then keep the address without testing it again.
template <class T>
T& required(T* found, const char* plugin) {
  if (found == nullptr) throw NotFoundExceptionImpl(std::string("the copy/paste client needs the plug-in ") + plugin);
  return *found;
}

zelk::Attributes& statusParameter(status::Status& status, const char* category, const char* parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes();
}

// Follows an item reference held in an attribute. A missing attribute, one of another type, or an
// item that is not a channel gives null, which the chain walks below take as the end of the chain.
mixer::Channel* referenced(mixer::Channel& channel, const char* attribute) {
  const zelk::Attribute* reference = channel.getAttributes().lookup(attribute);
  if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
}

}  // namespace

// Looks everything up before registering anywhere. A lookup that throws therefore leaves no
// listener pointing at a half-built object, whose destructor would not run.
CopyPasteClientImpl::CopyPasteClientImpl(zelk::Plugins& host, CopyPasteState& initial) : state_(&initial) {
  status::Status& status = required(status::findStatus(host), "Status");
  selection_ = &required(selection::findSelection(host), "Selection");
  clipboard_ = &required(clipboard::findClipboard(host), "Clipboard");
  mixer_ = &required(mixer::findMixer(host), "Mixer");
  virtualdesk::VirtualDesk& desk = required(virtualdesk::findVirtualDesk(host), "VirtualDesk");
  // Held as a plain pointer for now; the null check follows where the entry selection is fetched,
  // still ahead of the first registration.
  auto* management = zelk::findPlugin<clipboardlibrarymanagement::ZelkClipboardLibraryManagement>(host);
  events::Events& events = required(events::findEvents(host), "Events");

  undo_ = std::make_unique<Undo>(desk.bays().find("Rovudivado 1"), *this);

  zelk::Attributes& copyPaste = statusParameter(status, "Desk", "CopyPaste");
  stateAttribute_ = &copyPaste.find("State");
  clientState_ = &copyPaste.find("CopyPasteClientState");
  clientState_->setValue(state_->name());
  selectedLibraryType_ = &copyPaste.find("SelectedClipboardLibraryType");
  includeContributions_ = &copyPaste.find("IncludeContributions");

  configuration_ = std::make_unique<CopyConfiguration>(host);
  // The mode is set from the current status value before Channels and Effects are built on this
  // configuration, so they start with the right one. Later changes come through dispatchState.
  configuration_->setMode(stateAttribute_->getValueAsString());
  channels_ = std::make_unique<Channels>(host, *this, *configuration_);
  effects_ = std::make_unique<Effects>(host, *this, *configuration_);

  zelk::Attributes& directory = statusParameter(status, "Clipboard Library", "CurrentWorkingDirectory");
  libraryType_ = &directory.find("CurrentClipboardLibraryType");
  libraryEntry_ = &directory.find("CurrentClipboardLibraryTypeEntry");
  zelk::Attributes& libraryState = statusParameter(status, "Clipboard Library", "ClipboardLibraryState");
  libraryState_ = &libraryState.find("Value");
  libraryOpen_ = &libraryState.find("ClipboardLibraryOpen");
  entrySelection_ = required(management, "ClipboardLibraryManagement").clipboardLibraryTypeEntrySelection();
  itemsAdded_ = &events.standardEvents().find("ClipboardItemsAdded");

  // Nothing below throws: from here on the client is registered wherever it listens.
  stateAttribute_->addEventSink(this);
  selection_->registerMediator(kCopySource, *this);
  selection_->registerMediator(kPasteDestination, *this);
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  // The client listens to this collection in two roles. The casts choose which base class is
  // registered, and the destructor has to use the same two casts to take both out again.
  entries.addEventSink(static_cast<clipboard::ClipboardEventSink*>(this));
  entries.addEventSink(static_cast<zelk::DynamicCollectionEventSink<clipboard::ClipboardEntry>*>(this));
  libraryType_->addEventSink(this);
  libraryOpen_->addEventSink(this);
}

CopyPasteClientImpl::~CopyPasteClientImpl() {
  undo_.reset();
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  entries.removeEventSink(static_cast<clipboard::ClipboardEventSink*>(this));
  entries.removeEventSink(static_cast<zelk::DynamicCollectionEventSink<clipboard::ClipboardEntry>*>(this));
  // Effects and Channels were built with references to this client and to the configuration, so
  // they are destroyed while both still exist.
  effects_.reset();
  channels_.reset();
  stateAttribute_->removeEventSink(this);
  libraryOpen_->removeEventSink(this);
  libraryType_->removeEventSink(this);
  // The selection service must never call a client that is gone.
  selection_->unregisterMediator(kPasteDestination, *this);
  selection_->unregisterMediator(kCopySource, *this);
}

// --- Notifications ----------------------------------------------------------------------------------------------

template <class Call>
void CopyPasteClientImpl::inState(const wchar_t* operation, Call&& call) {
  // Remembered before the call, because the operation may switch state_ through setState. The
  // trace then names the state in which the failed operation began.
  CopyPasteState* state = state_;
  try {
    // An exception ends here and does not reach the service that sent the notification. Callers
    // that need an answer set a default beforehand, and that default stands when the state throws.
    call();
  } catch (...) {
    // Building the message allocates strings and can itself throw, so it gets a handler of its
    // own.
    try {
      zelk::traceEscapedFailure(kModule, state->name() + L"." + operation + L" stopped");
    } catch (...) {
    }
  }
}

// Translates the desk's "State" text into a state operation: empty means cleared, "Copy" and
// "Paste" are requests. Other text still reaches the configuration but calls no state operation.
void CopyPasteClientImpl::dispatchState() {
  const std::wstring& value = stateAttribute_->getValueAsString();
  // The configuration changes first, so that the state already works with the exclusions and
  // library types of the new mode.
  configuration_->setMode(value);
  if (value.empty())
    inState(L"modeCleared", [&] { state_->modeCleared(*this); });
  else if (value == L"Copy")
    inState(L"copyRequested", [&] { state_->copyRequested(*this); });
  else if (value == L"Paste")
    inState(L"pasteRequested", [&] { state_->pasteRequested(*this); });
}

void CopyPasteClientImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // One sink serves three attributes, told apart by address. The outer guard covers what runs
  // outside inState, such as setting the mode and reading the attribute values.
  zelk::runGuarded(kModule, L"a copy/paste status change was not followed", [&] {
    if (&attribute == stateAttribute_) {
      dispatchState();
    } else if (&attribute == libraryType_) {
      if (!attribute.getValueAsString().empty())
        inState(L"libraryTypeChosen", [&] { state_->libraryTypeChosen(*this); });
      else
        inState(L"libraryTypeCleared", [&] { state_->libraryTypeCleared(*this); });
    } else if (&attribute == libraryOpen_) {
      // The library's "Value" is read at the moment the open flag changes, and no sink is
      // registered for it. Whoever opens the library must therefore write "COPY TO" or "PASTE
      // FROM" before raising the flag; with any other text the opening is ignored.
      if (attribute.getValueAsLong() == 0) {
        inState(L"libraryClosed", [&] { state_->libraryClosed(*this); });
      } else if (libraryState_->getValueAsString() == L"COPY TO") {
        inState(L"libraryCopyToOpened", [&] { state_->libraryCopyToOpened(*this); });
      } else if (libraryState_->getValueAsString() == L"PASTE FROM") {
        inState(L"libraryPasteFromOpened", [&] { state_->libraryPasteFromOpened(*this); });
      }
    }
  });
}

// Goes straight to the state without inState, since a reference has to be returned and there is no
// default to fall back on. An exception from the state reaches the caller.
const selection::SelectedChannels& CopyPasteClientImpl::selectedItems() const { return state_->selectedItems(*this); }

void CopyPasteClientImpl::clear(mixer::Channel*) {
  inState(L"clear", [&] { state_->clear(*this); });
}

// VCA channels are refused before the state hears of them. For others the result is true even if
// the state's operation failed, because inState absorbs the exception.
bool CopyPasteClientImpl::select(mixer::Channel& channel) {
  if (textOf(channel.getAttributes(), "Type") == "VCA") return false;
  inState(L"select", [&] { state_->select(*this, channel); });
  return true;
}

bool CopyPasteClientImpl::deselect(mixer::Channel& channel) {
  inState(L"deselect", [&] { state_->deselect(*this, channel); });
  return true;
}

void CopyPasteClientImpl::modeSwitched(const std::wstring& mode) {
  inState(L"modeSwitched", [&] { state_->modeSwitched(*this, mode); });
}

bool CopyPasteClientImpl::allowRange(mixer::Channel& pressed, mixer::Channel& held) {
  // Stays false if the state throws, so a failed check refuses the range.
  bool allowed = false;
  inState(L"maySelectRange", [&] { allowed = state_->maySelectRange(*this, pressed, held); });
  return allowed;
}

void CopyPasteClientImpl::allReleased() {
  inState(L"selectionDone", [&] { state_->selectionDone(*this); });
}

void CopyPasteClientImpl::cancel() {}

bool CopyPasteClientImpl::acceptsKeyState(std::int32_t value) const { return value != 2; }

void CopyPasteClientImpl::partialSelected(mixer::Channel& channel, const std::string& label) {
  inState(L"partialSelected", [&] { state_->partialSelected(*this, channel, label); });
}

void CopyPasteClientImpl::partialCleared(mixer::Channel& channel) {
  inState(L"partialCleared", [&] { state_->partialCleared(*this, channel); });
  // Tested after the state has dealt with the cleared part. If a source effect is still held then,
  // it is announced again, so that the state can carry on with the effect alone.
  if (sourceEffect_ != nullptr) {
    // A copy is needed: the state may call releaseSourceEffect or setSourceEffect, which change
    // sourceEffectLabel_ while the argument is still in use.
    const std::string label = sourceEffectLabel_;
    inState(L"effectSelected", [&] { state_->effectSelected(*this, *sourceEffect_, label); });
  }
}

void CopyPasteClientImpl::channelToggledOn(mixer::Channel& channel, const std::string&) {
  // Starts over from nothing: old buffers, sources and the selected library type go before the
  // state receives the channel, so nothing from the previous copy mixes with the new one. If one
  // of these steps throws, the rest are skipped, but allReleased below still runs.
  inState(L"channelToggledOn", [&] {
    clearCopyBuffers();
    releaseSourceChannel();
    releaseSourceEffect();
    clearCopySources();
    refreshSelection();
    selectLibraryType({});
    state_->channelToggledOn(*this, channel);
  });
  allReleased();
}

void CopyPasteClientImpl::channelToggledOff(mixer::Channel& channel) {
  inState(L"deselect", [&] { state_->deselect(*this, channel); });
}

void CopyPasteClientImpl::channelChosen(mixer::Channel& channel, const std::string& libraryType) {
  inState(L"channelChosen", [&] { state_->channelChosen(*this, channel, libraryType); });
}

void CopyPasteClientImpl::effectSelected(mixer::Effect& effect, const std::string& label) {
  inState(L"effectSelected", [&] { state_->effectSelected(*this, effect, label); });
}

void CopyPasteClientImpl::effectCleared(mixer::Effect& effect) {
  inState(L"effectCleared", [&] { state_->effectCleared(*this, effect); });
  // The mirror of partialCleared: a source channel that outlives its effect is announced again,
  // with a copied label for the same reason.
  if (sourceChannel_ != nullptr) {
    const std::string label = sourceChannelLabel_;
    inState(L"partialSelected", [&] { state_->partialSelected(*this, *sourceChannel_, label); });
  }
}

void CopyPasteClientImpl::added(clipboard::ClipboardEntry* entry) {
  const std::string& name = entry->getName();
  // Tracks buffer names as they appear, so that removing() can tell when the last one goes without
  // walking the clipboard.
  if (name.starts_with(kCopyBuffer)) copyBufferNames_.insert(name);
}

void CopyPasteClientImpl::removing(clipboard::ClipboardEntry* entry) {
  const std::string& name = entry->getName();
  if (name.find(kCopyBuffer) == std::string::npos) return;
  copyBufferNames_.erase(name);
  // With three buffers tracked, the first two removals just shrink the set and the third one tells
  // the state. The name is erased before the test so that the entry now going away does not count.
  if (copyBufferNames_.empty()) inState(L"copyBuffersGone", [&] { state_->copyBuffersGone(*this); });
}

void CopyPasteClientImpl::renamed(clipboard::ClipboardEntry*) {}

void CopyPasteClientImpl::clipboardChanged() {
  inState(L"clipboardLoaded", [&] { state_->clipboardLoaded(*this); });
}

bool CopyPasteClientImpl::undoRequested() {
  bool undone = false;
  inState(L"undoRequested", [&] { undone = state_->undoRequested(*this); });
  return undone;
}

void CopyPasteClientImpl::onEvent(events::EventSink*) {}

// --- The operations the states call -----------------------------------------------------------------------------

void CopyPasteClientImpl::setState(CopyPasteState& state) {
  // The pointer is switched before the name is published, so code that reacts to the status change
  // already meets the new state. The state object is not owned here and must outlive its use.
  state_ = &state;
  clientState_->setValue(state.name());
}

// --- Copy buffers, paste and undo -------------------------------------------------------------------------------

namespace {

// Masters first (in this order), then every other channel.
int masterPosition(const std::string& name) {
  if (name == "Mix L") return 0;
  if (name == "Mix R") return 1;
  if (name == "Mix C") return 2;
  return 3;
}

// The unsigned decimal number the name starts with; 0 without one.
std::uint64_t leadingNumber(const std::string& name) {
  // For "12 Bus" the number goes 0, 1, 12 and stops at the space; "Mix L" gives 0. A number too
  // long for 64 bits wraps around, which is defined for unsigned arithmetic and affects just the
  // sort order.
  std::uint64_t number = 0;
  for (char c : name) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return number;
}

// Sets "Unlink" of an item to 1 for the length of a paste, so that the paste
// does not spread to linked partners on its own, and back to 0 after.
class Unlinked {
 public:
  // Accepts null for a channel without a related effect. With no attributes or no "Unlink" among
  // them, both the constructor and the destructor do nothing.
  explicit Unlinked(zelk::Attributes* attributes)
      : unlink_(attributes != nullptr ? attributes->lookup("Unlink") : nullptr) {
    if (unlink_ != nullptr) unlink_->setValue(std::int32_t{1});
  }
  ~Unlinked() {
    // Runs on a failed paste too. The guard keeps an exception inside, since one leaving a
    // destructor would end the program.
    if (unlink_ != nullptr) zelk::runGuarded(kModule, L"an item was left unlinked", [&] { unlink_->setValue(0); });
  }
  // A copy would reset the attribute when it died, while the paste of the first object might still
  // be running.
  Unlinked(const Unlinked&) = delete;
  Unlinked& operator=(const Unlinked&) = delete;

 private:
  zelk::Attribute* unlink_;
};

// An effect marked whole for one copy or paste, unmarked after it.
class MarkedEffect {
 public:
  explicit MarkedEffect(mixer::Effect* effect) : effect_(effect) {
    if (effect_ != nullptr) markEffect(*effect_, 2, nullptr);
  }
  ~MarkedEffect() {
    if (effect_ != nullptr)
      zelk::runGuarded(kModule, L"an effect kept its mark", [&] { markEffect(*effect_, 0, nullptr); });
  }
  MarkedEffect(const MarkedEffect&) = delete;
  MarkedEffect& operator=(const MarkedEffect&) = delete;

 private:
  mixer::Effect* effect_;
};

constexpr char kTemp[] = "Temp";

}  // namespace

namespace {

std::int32_t widthOf(const mixer::Channel& channel) {
  const zelk::Attribute* width = channel.getAttributes().lookup("Width");
  // A missing width, or one of another type, counts as 1, so such a channel is treated as standing
  // alone.
  return width != nullptr && width->getType() == zelk::kTypeLong ? width->getValueAsLong() : 1;
}

}  // namespace

// Being attached behind another channel is not enough; one of the two widths must exceed 1. In a
// stereo link with widths 2 and 0, the second channel is secondary because its first has width 2.
// Two attached channels of width 1 both count as primary.
bool CopyPasteClientImpl::isSecondary(mixer::Channel& channel) const {
  mixer::Channel& first = firstOfChain(channel);
  // Channel grouping gives a link's width to its first channel and 0 to the others.
  return &first != &channel && (widthOf(channel) > 1 || widthOf(first) > 1);
}

// Gives copy and paste the same walking order, so that buffers and destinations pair up by
// position. Say "3" and "7" form a link and "5" stands alone: the keys begin (3, 3, 0, 0), (3, 3,
// 1, 7) and (3, 5, 0, 0), so the order is 3, 7, 5. The link stays together although 5 lies between
// its numbers.
std::vector<CopyPasteClientImpl::Ordered> CopyPasteClientImpl::inCopyOrder(const ChannelSet& channels) const {
  std::vector<Ordered> ordered;
  ordered.reserve(channels.size());
  for (mixer::Channel* channel : channels) {
    Ordered item{channel, isSecondary(*channel), {}};
    const std::string& name = channel->getName();
    const std::uint64_t own = leadingNumber(name);
    // A secondary channel sorts under the number of its link's first channel, which is what keeps
    // it directly behind that one.
    const std::uint64_t chain = item.secondary ? leadingNumber(firstOfChain(*channel).getName()) : own;
    // Equal names and numbers fall back to the mixer's order, so an input "1" and a bus "1 Bus" are both walked.
    item.key = {masterPosition(name), chain, item.secondary ? 1 : 0, item.secondary ? own : 0, mixerIndex(*channel)};
    ordered.push_back(item);
  }
  std::sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) { return a.key < b.key; });
  return ordered;
}

std::size_t CopyPasteClientImpl::mixerIndex(const mixer::Channel& channel) const {
  // The map is filled on first use and read from then on, so positions are those the mixer had at
  // that first call. A channel not in it gets the map's size and sorts behind the known ones.
  if (channelIndex_.empty()) {
    const mixer::Channels& channels = mixer_->channels();
    for (std::size_t index = 0; index < channels.getCount(); ++index)
      channelIndex_.emplace(&channels.getAt(index), index);
  }
  const auto found = channelIndex_.find(&channel);
  return found != channelIndex_.end() ? found->second : channelIndex_.size();
}

CopyPasteClientImpl::BufferNames::BufferNames() = default;

// Names one buffer per call, in walking order. A link of three followed by a single channel gives
// "Copy Buffer 0", "Copy Buffer 0a", "Copy Buffer 0b" and "Copy Buffer 1". The calls must follow
// inCopyOrder, since a letter refers to the number handed out before it.
std::string CopyPasteClientImpl::BufferNames::next(bool secondary) {
  std::string name;
  // A secondary channel walked first has no buffer before it to follow: it takes "Copy Buffer 0".
  if (secondary && number_ > 0) {
    // number_ already points at the next free number, so the link being followed has the one
    // before it.
    name = kCopyBuffer + std::to_string(number_ - 1) + letter_;
    if (letter_ < 'z')
      ++letter_;
    else
      plat::debugOutput(L"CopyPasteClient: a link wider than the copy-buffer letters keeps \"z\"\n");
    lastSecondary_ = true;
  } else {
    name = kCopyBuffer + std::to_string(number_);
    letter_ = 'a';
    lastSecondary_ = false;
    // Only a link's first channel (or a channel of its own) takes the next number.
    ++number_;
  }
  return name;
}

mixer::Effect* CopyPasteClientImpl::relatedEffect(const mixer::Channel& channel) const {
  const std::string related = channels_->relatedEffectOf(channel);
  // A related effect the mixer lacks throws zelk::NotFoundException out of the copy or paste.
  return related.empty() ? nullptr : &mixer_->effects().find(related);
}

void CopyPasteClientImpl::copyInto(const std::string& name, mixer::Channel& channel, mixer::Effect* effect) {
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  // Contributions are the channel's sources. Whether they are defined for this channel and whether
  // an effect is given select one of four clipboard calls, all writing to the same entry name.
  const ContributionDefinition* contributions = channels_->contributionsOf(channel);
  if (contributions != nullptr) {
    if (effect != nullptr)
      entries.copyAll(name, channel, *effect, mixer_->channels(), contributions->type, contributions->parameters);
    else
      entries.copyChannelAndSources(name, channel, mixer_->channels(), contributions->type, contributions->parameters);
  } else if (effect != nullptr) {
    entries.copyChannelAndEffect(name, channel, *effect);
  } else {
    entries.copyChannel(name, channel);
  }
}

void CopyPasteClientImpl::copyChannel(const std::string& name, mixer::Channel& channel) {
  mixer::Effect* effect = relatedEffect(channel);
  // The mark lasts until the function returns and is removed even if the copy throws. copy() calls
  // copyInto directly for a single source and so leaves the existing mark of its effect as it is.
  const MarkedEffect marked(effect);
  copyInto(name, channel, effect);
}

void CopyPasteClientImpl::pasteChannel(const std::string& name, mixer::Channel& channel) {
  // Channel and effect stay unlinked until this function is left by any path, including the early
  // return and an exception. For a link, pasteToChannels reaches each member by itself.
  const Unlinked unlinkedChannel(&channel.getAttributes());
  mixer::Effect* effect = relatedEffect(channel);
  const Unlinked unlinkedEffect(effect != nullptr ? &effect->getAttributes() : nullptr);
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  // The desk's setting, not the contents of the buffer, decides whether the sources are pasted as
  // well.
  if (includeContributions_->getValueAsLong() == 1) {
    if (effect != nullptr)
      entries.pasteAll(channel, *effect, mixer_->channels(), name);
    else
      entries.pasteChannelAndSources(channel, mixer_->channels(), name);
    return;
  }
  if (effect != nullptr) {
    const MarkedEffect marked(effect);
    entries.pasteChannelAndEffect(channel, *effect, name);
  } else {
    entries.pasteChannel(channel, name);
  }
}

bool CopyPasteClientImpl::holds(const std::string& name) const {
  return static_cast<const clipboard::ClipboardEntries&>(clipboard_->entries()).contains(name);
}

void CopyPasteClientImpl::copy() {
  const std::string first = std::string(kCopyBuffer) + "0";
  // A single source channel goes first and takes the source effect along if there is one. An
  // effect alone comes next, and the set of copy sources is used when neither is held. The single
  // cases fill "Copy Buffer 0", the entry whose presence both paste methods test.
  if (sourceChannel_ != nullptr) {
    copyInto(first, *sourceChannel_, sourceEffect_);
  } else if (sourceEffect_ != nullptr) {
    clipboard_->entries().copyEffect(first, *sourceEffect_);
  } else {
    BufferNames names;
    for (const Ordered& source : inCopyOrder(copySources_))
      copyChannel(names.next(source.secondary), *source.channel);
  }
}

void CopyPasteClientImpl::pasteToChannels() {
  // Leaves before forgetUndo, so a paste with nothing to paste keeps the previous undo. It also
  // ensures that the first destination finds its buffer, which means "last" is filled before any
  // fallback reads it.
  if (!holds(std::string(kCopyBuffer) + "0")) return;
  forgetUndo();
  BufferNames names;
  std::string last;
  for (const Ordered& destination : inCopyOrder(pasteDestinations_)) {
    mixer::Channel& channel = *destination.channel;
    // Saves the destination under its own name before it is overwritten. It joins the undo set
    // after that, so a failed copy leaves no channel there without an entry.
    copyChannel(channel.getName(), channel);
    undoChannels_.insert(&channel);
    // Read before next(), which moves the letter on. It is the letter this destination gets if it
    // turns out to be secondary.
    const char letter = names.letter();
    const std::string buffer = names.next(destination.secondary);
    std::string entry;
    if (names.lastWasSecondary()) {
      // A secondary channel prefers its own buffer, then the same letter of the last primary
      // buffer, then that primary buffer itself. With "0" and "0a" copied and two stereo links as
      // destinations, the second link asks for "1" and "1a", finds neither, and gets "0" and "0a"
      // again. "last" is not changed here, so it keeps naming a primary buffer.
      if (holds(buffer))
        entry = buffer;
      else if (holds(last + letter))
        entry = last + letter;
      else
        entry = last;
    } else if (holds(buffer)) {
      entry = last = buffer;
    } else {
      // More destinations than buffers repeat the last one used: buffers 0 and 1 over four single
      // channels give 0, 1, 1, 1.
      entry = last;
    }
    pasteChannel(entry, channel);
  }
}

void CopyPasteClientImpl::pasteToEffect() {
  if (sourceEffect_ == nullptr) return;
  const auto effectType = [](const std::string& type) { return type == "FX" || type == "DEQ"; };
  // When neither the selected nor the current library type is an effect type, the buffer is taken
  // to hold a channel. The paste then goes to the channel that owns the effect, together with its
  // link. An effect without a channel falls through to the effect paste.
  if (!effectType(plat::narrowLow8(selectedLibraryType_->getValueAsString())) && !effectType(currentLibraryType())) {
    if (mixer::Channel* channel = channels_->channelOfEffect(*sourceEffect_)) {
      // The destination set is borrowed for this one paste, so earlier destinations are dropped
      // first and the set ends up empty.
      clearPasteDestinations();
      addPasteDestinations(*channel, true);
      pasteToChannels();
      clearPasteDestinations();
      return;
    }
  }
  forgetUndo();
  const std::string first = std::string(kCopyBuffer) + "0";
  if (!holds(first)) return;
  mixer::Effect& effect = *sourceEffect_;
  // As with channels, the old settings are stored under the effect's name before the paste, ready
  // for undo().
  clipboard_->entries().copyEffect(effect.getName(), effect);
  undoEffects_.insert(&effect);
  clipboard_->entries().pasteEffect(effect, first);
}

bool CopyPasteClientImpl::undo() {
  // Taken as the return value: false means there was nothing to undo. The sets are not emptied
  // here, so the same items can be swapped again.
  const bool any = !undoChannels_.empty() || !undoEffects_.empty();
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  // Swaps each item with its undo entry through "Temp"; a "Temp" left by a swap that did not finish goes first.
  const auto swapThroughTemp = [&](const std::string& name, auto&& copyToTemp, auto&& pasteUndo) {
    while (holds(kTemp))
      entries.removeEntry(kTemp);
    // The order matters: the present settings are saved before the undo entry overwrites them,
    // then take over its name. If a paste replaced A with B, undo leaves the channel at A and the
    // entry at B, so a second undo brings B back.
    copyToTemp();
    pasteUndo();
    entries.removeEntry(name);
    entries.renameEntry(kTemp, name);
  };
  std::vector<mixer::Channel*> channels(undoChannels_.begin(), undoChannels_.end());
  // Sorted by mixer position, so the swaps run in the same order whatever order the set keeps.
  std::sort(channels.begin(), channels.end(),
            [&](const mixer::Channel* a, const mixer::Channel* b) { return mixerIndex(*a) < mixerIndex(*b); });
  for (mixer::Channel* channel : channels) {
    const std::string& name = channel->getName();
    markChannel(*channel, 2, nullptr);
    swapThroughTemp(
        name, [&] { copyChannel(kTemp, *channel); }, [&] { pasteChannel(name, *channel); });
    unmark(*channel);
  }
  std::vector<mixer::Effect*> effects(undoEffects_.begin(), undoEffects_.end());
  std::sort(effects.begin(), effects.end(),
            [&](const mixer::Effect* a, const mixer::Effect* b) { return effectIndex(*a) < effectIndex(*b); });
  for (mixer::Effect* effect : effects) {
    const std::string& name = effect->getName();
    markEffect(*effect, 2, nullptr);
    swapThroughTemp(
        name, [&] { entries.copyEffect(kTemp, *effect); }, [&] { entries.pasteEffect(*effect, name); });
    unmark(*effect);
  }
  return any;
}

std::size_t CopyPasteClientImpl::effectIndex(const mixer::Effect& effect) const {
  const mixer::Effects& effects = mixer_->effects();
  // Searched anew on each call, without a cache. An effect the mixer does not hold gets the count
  // and sorts last.
  for (std::size_t index = 0; index < effects.getCount(); ++index) {
    if (&effects.getAt(index) == &effect) return index;
  }
  return effects.getCount();
}

void CopyPasteClientImpl::clearCopyBuffers() {
  // Works on a copy of the names, because removeEntry leads to removing(), which erases from
  // copyBufferNames_ and would invalidate an iterator over it.
  const std::vector<std::string> names(copyBufferNames_.begin(), copyBufferNames_.end());
  for (const std::string& name : names)
    clipboard_->entries().removeEntry(name);
}

// The names are those the constructor registered this client under as mediator. The begin and end
// calls address one of the two selections, whereas endSelection names none.
void CopyPasteClientImpl::beginCopySourceSelection() { selection_->activate(kCopySource, true); }
void CopyPasteClientImpl::endCopySourceSelection() { selection_->deactivate(std::wstring(kCopySource)); }
void CopyPasteClientImpl::beginPasteDestinationSelection() { selection_->activate(kPasteDestination, true); }
void CopyPasteClientImpl::endPasteDestinationSelection() { selection_->deactivate(std::wstring(kPasteDestination)); }
void CopyPasteClientImpl::refreshSelection() { selection_->reactivate(); }
void CopyPasteClientImpl::endSelection() { selection_->deactivate(); }

// Walks back along "Last Attached Channel"; with 1, 2 and 3 attached in that order, starting at 3
// passes 2 and returns 1. An unattached channel is its own first. Coming back to the starting
// channel also ends the walk.
mixer::Channel& CopyPasteClientImpl::firstOfChain(mixer::Channel& channel) const {
  mixer::Channel* first = &channel;
  // A chain is never longer than the mixer; a broken one that loops ends there.
  for (std::size_t step = 0; step < mixer_->channels().getCount(); ++step) {
    mixer::Channel* last = referenced(*first, "Last Attached Channel");
    if (last == nullptr || last == &channel) break;
    first = last;
  }
  return *first;
}

// Adds this one channel and not its link, and makes its library type the selected one.
// addLinkedCopySources does neither of these: it takes in the whole chain and leaves the type
// alone.
void CopyPasteClientImpl::addCopySource(mixer::Channel& channel) {
  markChannel(channel, 2, &configuration_->exclusions());
  selectLibraryTypeOf(channel);
  copySources_.insert(&channel);
}

void CopyPasteClientImpl::addLinkedCopySources(mixer::Channel& channel) {
  mixer::Channel* member = &firstOfChain(channel);
  for (std::size_t step = 0; member != nullptr && step < mixer_->channels().getCount(); ++step) {
    // The first member may already be a source, and the walk must still reach the others, hence
    // the step test. Later on, a member already in the set ends it: in a chain that runs 1, 2, 1
    // the third step finds 1 again and stops.
    if (!copySources_.insert(member).second && step > 0) break;
    markChannel(*member, 2, &configuration_->exclusions());
    member = referenced(*member, "Next Attached Channel");
  }
}

// Returns how many sources remain, so the caller can tell when the last one has gone.
std::size_t CopyPasteClientImpl::removeCopySource(mixer::Channel& channel) {
  unmark(channel);
  copySources_.erase(&channel);
  return copySources_.size();
}

// Keeps the source effect if the caller asks for it and the effect belongs to this channel;
// otherwise the effect is unmarked and dropped. The new channel is not marked here, which is left
// to the caller.
void CopyPasteClientImpl::setSourceChannel(mixer::Channel& channel, bool keep, const std::string& label) {
  if (sourceEffect_ != nullptr && (!keep || channels_->channelOfEffect(*sourceEffect_) != &channel))
    releaseSourceEffect();
  if (sourceChannel_ != nullptr && sourceChannel_ != &channel) unmark(*sourceChannel_);
  sourceChannel_ = &channel;
  sourceChannelLabel_ = label;
}

// The same rule from the other side: the source channel survives if keep is set and it owns this
// effect. Together the two setters let a channel and its own effect be sources at once.
void CopyPasteClientImpl::setSourceEffect(mixer::Effect& effect, bool keep, const std::string& label) {
  if (!keep || sourceChannel_ == nullptr || channels_->channelOfEffect(effect) != sourceChannel_)
    releaseSourceChannel();
  if (sourceEffect_ != nullptr && sourceEffect_ != &effect) unmark(*sourceEffect_);
  sourceEffect_ = &effect;
  sourceEffectLabel_ = label;
}

void CopyPasteClientImpl::selectLibraryTypeOf(mixer::Channel& channel) {
  selectLibraryType(channels_->libraryTypeOf(channel));
}

// Empty text clears the selected type, as channelToggledOn does when it starts over.
void CopyPasteClientImpl::selectLibraryType(const std::string& text) {
  selectedLibraryType_->setValue(plat::widenBytes(text));
}

// Forgets the source channel without comparing it to the argument, so the caller has to know that
// they match; isSourceChannel gives that test. releaseSourceChannel works from the stored pointer
// and accepts having none.
void CopyPasteClientImpl::clearSourceChannel(mixer::Channel& channel) {
  unmark(channel);
  sourceChannel_ = nullptr;
  sourceChannelLabel_.clear();
}

void CopyPasteClientImpl::clearSourceEffect(mixer::Effect& effect) {
  unmark(effect);
  sourceEffect_ = nullptr;
  sourceEffectLabel_.clear();
}

// Narrows a multiple selection to one channel: the others lose their marks, this one keeps its
// own, and the set is emptied. It does not set sourceChannel_; that is up to the caller.
void CopyPasteClientImpl::keepSingleSource(mixer::Channel& channel) {
  for (mixer::Channel* source : copySources_) {
    if (source != &channel) unmark(*source);
  }
  const std::string related = channels_->relatedEffectOf(channel);
  if (!related.empty()) {
    // Here lookup gives null for an effect the mixer lacks, and the channel goes on without one,
    // whereas relatedEffect throws in that case.
    if (mixer::Effect* effect = mixer_->effects().lookup(related)) {
      // Because keep is true, a source channel that owns this effect stays in place. The mark
      // follows afterwards, since setSourceEffect removes old marks but sets none.
      setSourceEffect(*effect, true, effects_->libraryTypeOf(*effect));
      markEffect(*effect, 2, nullptr);
    }
  }
  copySources_.clear();
}

void CopyPasteClientImpl::clearCopySources() {
  for (mixer::Channel* source : copySources_)
    unmark(*source);
  copySources_.clear();
}

void CopyPasteClientImpl::releaseSourceChannel() {
  if (sourceChannel_ == nullptr) return;
  unmark(*sourceChannel_);
  sourceChannel_ = nullptr;
  sourceChannelLabel_.clear();
}

void CopyPasteClientImpl::releaseSourceEffect() {
  if (sourceEffect_ == nullptr) return;
  unmark(*sourceEffect_);
  sourceEffect_ = nullptr;
  sourceEffectLabel_.clear();
}

// Runs the current mode through the state again although the status value has not changed.
void CopyPasteClientImpl::reapplyState() { dispatchState(); }

// Adds the whole link, whichever member is given, starting from its first channel. With mark false
// the channels become destinations without being shown as such.
void CopyPasteClientImpl::addPasteDestinations(mixer::Channel& channel, bool mark) {
  mixer::Channel* member = &firstOfChain(channel);
  for (std::size_t step = 0; member != nullptr && step < mixer_->channels().getCount(); ++step) {
    if (mark) markChannel(*member, 2, nullptr);
    // As in addLinkedCopySources, a first member that is already present does not stop the walk,
    // but a later one does.
    if (!pasteDestinations_.insert(member).second && step > 0) break;
    member = referenced(*member, "Next Attached Channel");
  }
}

// Takes out this channel alone; other members of its link stay destinations. The count returned
// tells the caller whether any are left.
std::size_t CopyPasteClientImpl::removePasteDestination(mixer::Channel& channel) {
  unmark(channel);
  pasteDestinations_.erase(&channel);
  return pasteDestinations_.size();
}

void CopyPasteClientImpl::clearPasteDestinations() {
  for (mixer::Channel* destination : pasteDestinations_)
    unmark(*destination);
  pasteDestinations_.clear();
}

bool CopyPasteClientImpl::isCurrentLibraryType(const std::string& text) const {
  return libraryType_->getValueAsString() == plat::widenBytes(text);
}

bool CopyPasteClientImpl::matchesCurrentLibraryType(mixer::Channel& channel) const {
  return channels_->libraryTypeOf(channel) == currentLibraryType();
}

bool CopyPasteClientImpl::currentTypeIsPartType() const { return isPartType(currentLibraryType()); }

bool CopyPasteClientImpl::isPartType(const std::string& text) const {
  return configuration_->libraryTypes().partTypes.contains(text);
}

bool CopyPasteClientImpl::isPasteDestination(mixer::Channel& channel) const {
  return pasteDestinations_.contains(&channel);
}

bool CopyPasteClientImpl::currentTypeIsEffectType() const {
  return configuration_->libraryTypes().effectTypes.contains(currentLibraryType());
}

bool CopyPasteClientImpl::currentTypeIsRelatedEffectType(mixer::Channel& channel) const {
  const auto& related = configuration_->libraryTypes().relatedEffectTypes;
  // Maps the channel's library type to the type of its related effect. A channel type without an
  // entry has no such effect type, and the answer is false.
  const auto found = related.find(channels_->libraryTypeOf(channel));
  return found != related.end() && found->second == currentLibraryType();
}

std::string CopyPasteClientImpl::currentLibraryType() const {
  return plat::narrowLow8(libraryType_->getValueAsString());
}

bool CopyPasteClientImpl::isSourceChannel(mixer::Channel& channel) const { return sourceChannel_ == &channel; }

bool CopyPasteClientImpl::isSourceEffect(mixer::Effect& effect) const { return sourceEffect_ == &effect; }

bool CopyPasteClientImpl::isCopySource(mixer::Channel& channel) const { return copySources_.contains(&channel); }

mixer::Channel* CopyPasteClientImpl::channelOfEffect(mixer::Effect& effect) const {
  return channels_->channelOfEffect(effect);
}

bool CopyPasteClientImpl::openSelectedLibraryEntry() {
  // The entry selection may be null, as the constructor stores it unchecked, so it is tested here.
  // False tells the state that nothing was loaded.
  if (libraryEntry_->getValueAsString().empty() || entrySelection_ == nullptr) return false;
  entrySelection_->loadSelectedEntry();
  return true;
}

void CopyPasteClientImpl::selectTypeGroups(mixer::Channel& channel, std::int32_t value) {
  // A channel without an element is passed over silently.
  if (ChannelElement* element = channels_->elementOf(channel))
    element->selectLibraryTypeGroups(currentLibraryType(), value);
}

void CopyPasteClientImpl::forgetUndo() {
  // Undo entries carry the names of channels and effects, so the old ones are removed before a new
  // paste writes its own. The sets are cleared last because the names are read from their members.
  // From then on undo() reports false until something is pasted.
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  for (mixer::Channel* channel : undoChannels_)
    entries.removeEntry(channel->getName());
  for (mixer::Effect* effect : undoEffects_)
    entries.removeEntry(effect->getName());
  undoChannels_.clear();
  undoEffects_.clear();
}

void CopyPasteClientImpl::announceClipboardItems() { itemsAdded_->fire(this); }

// Walks the clipboard itself instead of asking copyBufferNames_, which holds just the names that
// added() was told about.
bool CopyPasteClientImpl::noCopyBuffers() const {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> entry(
      static_cast<const clipboard::ClipboardEntries&>(clipboard_->entries()).iterator());
  for (; !entry->atEnd(); entry->next()) {
    if (entry->current()->getName().find(kCopyBuffer) != std::string::npos) return false;
  }
  return true;
}

}  // namespace copypasteclient
