#include "copypasteclient/CopyPasteClientImpl.h"

#include <memory>
#include <vector>

#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "copypasteclient/Undo.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "events/ZelkEvents.h"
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
constexpr char kCopyBuffer[] = "Copy Buffer ";

template <class T>
T& required(T* found, const char* plugin) {
  if (found == nullptr) throw NotFoundExceptionImpl(std::string("the copy/paste client needs the plug-in ") + plugin);
  return *found;
}

zelk::Attributes& statusParameter(status::Status& status, const char* category, const char* parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes();
}

mixer::Channel* referenced(mixer::Channel& channel, const char* attribute) {
  const zelk::Attribute* reference = channel.getAttributes().lookup(attribute);
  if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
  return dynamic_cast<mixer::Channel*>(reference->getValueAsItemReference().getItem());
}

}  // namespace

CopyPasteClientImpl::CopyPasteClientImpl(zelk::Plugins& host, CopyPasteState& initial) : state_(&initial) {
  status::Status& status = required(status::findStatus(host), "Status");
  selection_ = &required(selection::findSelection(host), "Selection");
  clipboard_ = &required(clipboard::findClipboard(host), "Clipboard");
  mixer_ = &required(mixer::findMixer(host), "Mixer");
  virtualdesk::VirtualDesk& desk = required(virtualdesk::findVirtualDesk(host), "VirtualDesk");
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

void CopyPasteClientImpl::dispatchState() {
  const std::wstring& value = stateAttribute_->getValueAsString();
  configuration_->setMode(value);
  if (value.empty())
    state_->modeCleared(*this);
  else if (value == L"Copy")
    state_->copyRequested(*this);
  else if (value == L"Paste")
    state_->pasteRequested(*this);
}

void CopyPasteClientImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a copy/paste status change was not followed", [&] {
    if (&attribute == stateAttribute_) {
      dispatchState();
    } else if (&attribute == libraryType_) {
      if (!attribute.getValueAsString().empty())
        state_->libraryTypeChosen(*this);
      else
        state_->libraryTypeCleared(*this);
    } else if (&attribute == libraryOpen_) {
      if (attribute.getValueAsLong() == 0) {
        state_->libraryClosed(*this);
      } else if (libraryState_->getValueAsString() == L"COPY TO") {
        state_->libraryCopyToOpened(*this);
      } else if (libraryState_->getValueAsString() == L"PASTE FROM") {
        state_->libraryPasteFromOpened(*this);
      }
    }
  });
}

const selection::SelectedChannels& CopyPasteClientImpl::selectedItems() const { return state_->selectedItems(*this); }

void CopyPasteClientImpl::clear(mixer::Channel*) { state_->clear(*this); }

bool CopyPasteClientImpl::select(mixer::Channel& channel) {
  if (textOf(channel.getAttributes(), "Type") == "VCA") return false;
  state_->select(*this, channel);
  return true;
}

bool CopyPasteClientImpl::deselect(mixer::Channel& channel) {
  state_->deselect(*this, channel);
  return true;
}

void CopyPasteClientImpl::modeSwitched(const std::wstring& mode) { state_->modeSwitched(*this, mode); }

bool CopyPasteClientImpl::allowRange(mixer::Channel& pressed, mixer::Channel& held) {
  return state_->maySelectRange(*this, pressed, held);
}

void CopyPasteClientImpl::allReleased() { state_->selectionDone(*this); }

void CopyPasteClientImpl::cancel() {}

bool CopyPasteClientImpl::acceptsKeyState(std::int32_t value) const { return value != 2; }

void CopyPasteClientImpl::partialSelected(mixer::Channel& channel, const std::string& label) {
  state_->partialSelected(*this, channel, label);
}

void CopyPasteClientImpl::partialCleared(mixer::Channel& channel) {
  state_->partialCleared(*this, channel);
  if (sourceEffect_ != nullptr) {
    const std::string label = sourceEffectLabel_;
    state_->effectSelected(*this, *sourceEffect_, label);
  }
}

void CopyPasteClientImpl::channelToggledOn(mixer::Channel& channel, const std::string&) {
  clearCopyBuffers();
  releaseSourceChannel();
  releaseSourceEffect();
  clearCopySources();
  refreshSelection();
  selectLibraryType({});
  state_->channelToggledOn(*this, channel);
  allReleased();
}

void CopyPasteClientImpl::channelToggledOff(mixer::Channel& channel) { state_->deselect(*this, channel); }

void CopyPasteClientImpl::channelChosen(mixer::Channel& channel, const std::string& libraryType) {
  state_->channelChosen(*this, channel, libraryType);
}

void CopyPasteClientImpl::effectSelected(mixer::Effect& effect, const std::string& label) {
  state_->effectSelected(*this, effect, label);
}

void CopyPasteClientImpl::effectCleared(mixer::Effect& effect) {
  state_->effectCleared(*this, effect);
  if (sourceChannel_ != nullptr) {
    const std::string label = sourceChannelLabel_;
    state_->partialSelected(*this, *sourceChannel_, label);
  }
}

void CopyPasteClientImpl::added(clipboard::ClipboardEntry* entry) {
  const std::string& name = entry->getName();
  if (name.starts_with(kCopyBuffer)) copyBufferNames_.insert(name);
}

void CopyPasteClientImpl::removing(clipboard::ClipboardEntry* entry) {
  const std::string& name = entry->getName();
  if (name.find(kCopyBuffer) == std::string::npos) return;
  copyBufferNames_.erase(name);
  if (copyBufferNames_.empty()) state_->copyBuffersGone(*this);
}

void CopyPasteClientImpl::renamed(clipboard::ClipboardEntry*) {}

void CopyPasteClientImpl::clipboardChanged() { state_->clipboardLoaded(*this); }

bool CopyPasteClientImpl::undoRequested() { return state_->undoRequested(*this); }

void CopyPasteClientImpl::onEvent(events::EventSink*) {}

// --- The operations the states call -----------------------------------------------------------------------------

void CopyPasteClientImpl::setState(CopyPasteState& state) {
  state_ = &state;
  clientState_->setValue(state.name());
}

void CopyPasteClientImpl::copy() {
  throw ExceptionImpl<zelk::Exception>(L"copy: the copy buffers come with the copy/paste states");
}

void CopyPasteClientImpl::pasteToChannels() {
  throw ExceptionImpl<zelk::Exception>(L"pasteToChannels: the paste comes with the copy/paste states");
}

void CopyPasteClientImpl::pasteToEffect() {
  throw ExceptionImpl<zelk::Exception>(L"pasteToEffect: the paste comes with the copy/paste states");
}

bool CopyPasteClientImpl::undo() {
  throw ExceptionImpl<zelk::Exception>(L"undo: the undo comes with the copy/paste states");
}

void CopyPasteClientImpl::clearCopyBuffers() {
  const std::vector<std::string> names(copyBufferNames_.begin(), copyBufferNames_.end());
  for (const std::string& name : names)
    clipboard_->entries().removeEntry(name);
}

void CopyPasteClientImpl::beginCopySourceSelection() { selection_->activate(kCopySource, true); }
void CopyPasteClientImpl::endCopySourceSelection() { selection_->deactivate(std::wstring(kCopySource)); }
void CopyPasteClientImpl::beginPasteDestinationSelection() { selection_->activate(kPasteDestination, true); }
void CopyPasteClientImpl::endPasteDestinationSelection() { selection_->deactivate(std::wstring(kPasteDestination)); }
void CopyPasteClientImpl::refreshSelection() { selection_->reactivate(); }
void CopyPasteClientImpl::endSelection() { selection_->deactivate(); }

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

void CopyPasteClientImpl::addCopySource(mixer::Channel& channel) {
  markChannel(channel, 2, &configuration_->exclusions());
  selectLibraryTypeOf(channel);
  copySources_.insert(&channel);
}

void CopyPasteClientImpl::addLinkedCopySources(mixer::Channel& channel) {
  mixer::Channel* member = &firstOfChain(channel);
  for (std::size_t step = 0; member != nullptr && step < mixer_->channels().getCount(); ++step) {
    if (!copySources_.insert(member).second && step > 0) break;
    markChannel(*member, 2, &configuration_->exclusions());
    member = referenced(*member, "Next Attached Channel");
  }
}

std::size_t CopyPasteClientImpl::removeCopySource(mixer::Channel& channel) {
  unmark(channel);
  copySources_.erase(&channel);
  return copySources_.size();
}

void CopyPasteClientImpl::setSourceChannel(mixer::Channel& channel, bool keep, const std::string& label) {
  if (sourceEffect_ != nullptr && (!keep || channels_->channelOfEffect(*sourceEffect_) != &channel))
    releaseSourceEffect();
  if (sourceChannel_ != nullptr && sourceChannel_ != &channel) unmark(*sourceChannel_);
  sourceChannel_ = &channel;
  sourceChannelLabel_ = label;
}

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

void CopyPasteClientImpl::selectLibraryType(const std::string& text) {
  selectedLibraryType_->setValue(plat::widenBytes(text));
}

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

void CopyPasteClientImpl::keepSingleSource(mixer::Channel& channel) {
  for (mixer::Channel* source : copySources_) {
    if (source != &channel) unmark(*source);
  }
  const std::string related = channels_->relatedEffectOf(channel);
  if (!related.empty()) {
    if (mixer::Effect* effect = mixer_->effects().lookup(related)) {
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

void CopyPasteClientImpl::reapplyState() { dispatchState(); }

void CopyPasteClientImpl::addPasteDestinations(mixer::Channel& channel, bool mark) {
  mixer::Channel* member = &firstOfChain(channel);
  for (std::size_t step = 0; member != nullptr && step < mixer_->channels().getCount(); ++step) {
    if (mark) markChannel(*member, 2, nullptr);
    if (!pasteDestinations_.insert(member).second && step > 0) break;
    member = referenced(*member, "Next Attached Channel");
  }
}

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
  if (libraryEntry_->getValueAsString().empty() || entrySelection_ == nullptr) return false;
  entrySelection_->loadSelectedEntry();
  return true;
}

void CopyPasteClientImpl::selectTypeGroups(mixer::Channel& channel, std::int32_t value) {
  if (ChannelElement* element = channels_->elementOf(channel))
    element->selectLibraryTypeGroups(currentLibraryType(), value);
}

void CopyPasteClientImpl::forgetUndo() {
  clipboard::ClipboardEntries& entries = clipboard_->entries();
  for (mixer::Channel* channel : undoChannels_)
    entries.removeEntry(channel->getName());
  for (mixer::Effect* effect : undoEffects_)
    entries.removeEntry(effect->getName());
  undoChannels_.clear();
  undoEffects_.clear();
}

void CopyPasteClientImpl::announceClipboardItems() { itemsAdded_->fire(this); }

bool CopyPasteClientImpl::noCopyBuffers() const {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> entry(
      static_cast<const clipboard::ClipboardEntries&>(clipboard_->entries()).iterator());
  for (; !entry->atEnd(); entry->next()) {
    if (entry->current()->getName().find(kCopyBuffer) != std::string::npos) return false;
  }
  return true;
}

}  // namespace copypasteclient
