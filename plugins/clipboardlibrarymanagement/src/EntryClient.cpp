#include <algorithm>

#include "Presenters.h"
#include "clipboard/Clipboard.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

namespace {

constexpr wchar_t kCopyToTarget[] = L"CopyToLibraryTargetSelected";
constexpr wchar_t kCopyToType[] = L"CopyToLibraryTypeSelected";
constexpr wchar_t kPasteFromTarget[] = L"PasteFromLibraryTargetSelected";
constexpr wchar_t kPasteFromType[] = L"PasteFromLibraryTypeSelected";

}  // namespace

ClipboardLibraryTypeEntryClient::ClipboardLibraryTypeEntryClient(ClipboardLibraryTypeEntries& entries, bool isExternal)
    : entries_(&entries),
      isExternal_(isExternal),
      status_(isExternal),
      clipboard_(clipboardRoot()),
      clipboardEntries_(clipboard_.entries()),
      files_(filesService()),
      itemsAdded_(eventsRoot().standardEvents().find("ClipboardItemsAdded")) {
  status_.menuLevel.addEventSink(this);
  status_.removingLibrary.addEventSink(this);
  status_.index.addEventSink(this);
  status_.renameString.addEventSink(this);
  if (!isExternal_) {
    status_.selectedType.addEventSink(this);
    status_.clientState.addEventSink(this);
  }
  status_.confirmed.addEventSink(this);
  entries_->refresh();
  entries_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryTypeEntry>*>(this));
  if (!isExternal_) {
    itemsAdded_.addEventSink(this);
  }
}

ClipboardLibraryTypeEntryClient::~ClipboardLibraryTypeEntryClient() {
  if (!isExternal_) {
    itemsAdded_.removeEventSink(this);
    status_.clientState.removeEventSink(this);
    status_.selectedType.removeEventSink(this);
  }
  status_.confirmed.removeEventSink(this);
  status_.renameString.removeEventSink(this);
  status_.removingLibrary.removeEventSink(this);
  status_.index.removeEventSink(this);
  status_.menuLevel.removeEventSink(this);
  if (entries_ != nullptr) {
    entries_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryTypeEntry>*>(this));
  }
}

void ClipboardLibraryTypeEntryClient::setEntries(ClipboardLibraryTypeEntries& entries) {
  if (entries_ != nullptr) {
    entries_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryTypeEntry>*>(this));
  }
  entries_ = &entries;
  detached();
  entries_->refresh();
  entries_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibraryTypeEntry>*>(this));
}

void ClipboardLibraryTypeEntryClient::detachEntries() { entries_ = nullptr; }

void ClipboardLibraryTypeEntryClient::refreshEntries() {
  if (entries_ != nullptr) {
    entries_->refresh();
  }
}

// ---- The list and its highlight -------------------------------------------------------

std::wstring ClipboardLibraryTypeEntryClient::highlightedEntryName() const {
  const std::vector<std::wstring> names = itemNames<ClipboardLibraryTypeEntry>(*entries_);
  const std::int32_t index = std::max<std::int32_t>(status_.index.getValueAsLong(), 0);
  return static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)] : std::wstring();
}

std::int32_t ClipboardLibraryTypeEntryClient::indexOfEntry(const std::wstring& name) const {
  const std::vector<std::wstring> names = itemNames<ClipboardLibraryTypeEntry>(*entries_);
  return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

void ClipboardLibraryTypeEntryClient::highlightIndex(std::int32_t index) {
  if (status_.index.getValueAsLong() != index) {
    // The index's notification makes the entry current.
    status_.index.setValue(index);
    return;
  }
  const std::vector<std::wstring> names = itemNames<ClipboardLibraryTypeEntry>(*entries_);
  if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
    status_.currentEntry.setValue(names[static_cast<std::size_t>(index)]);
  }
}

void ClipboardLibraryTypeEntryClient::highlightCurrentEntry() {
  const std::wstring& name = entries_->currentEntryName();
  if (!name.empty() && entries_->contains(itemName(name))) {
    highlightEntry(name);
    return;
  }
  status_.index.setValue(std::int32_t{0});
  highlightIndex(0);
}

void ClipboardLibraryTypeEntryClient::clampHighlight() {
  std::int32_t count = static_cast<std::int32_t>(entries_->size());
  if (!removingEntry_.empty()) {
    --count;
  }
  const std::int32_t index = status_.index.getValueAsLong();
  if (index < 1) {
    status_.index.setValue(std::int32_t{0});
  } else if (index >= count) {
    status_.index.setValue(count - 1);
  }
}

void ClipboardLibraryTypeEntryClient::updateEntryList() {
  zelk::StringArray rows;
  rows.reserve(entries_->size());
  std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardLibraryTypeEntry>> it(
      std::as_const(*entries_).iterator());
  for (; !it->atEnd(); it->next()) {
    std::wstring name = wideName(it->current()->getName());
    if (!removingEntry_.empty() && name == removingEntry_) {
      continue;
    }
    rows.push_back(listRow(name, it->current()->getAttributes().find("Time").getValueAsString()));
  }
  status_.list.setValue(rows);
}

void ClipboardLibraryTypeEntryClient::updateSelectButton() {
  if (status_.copyPasteState.getValueAsString() == L"Paste") {
    return;
  }
  status_.selectButton.setValue(std::wstring(L"false"));
  const std::wstring highlighted = highlightedEntryName();
  if (inState(kCopyToTarget) && !isExternal_ && !highlighted.empty() &&
      status_.itemInCopyBuffer.getValueAsString() != highlighted && !entries_->isDefaultEntry(highlighted)) {
    status_.selectButton.setValue(std::wstring(L"true"));
  }
}

void ClipboardLibraryTypeEntryClient::prompt(const wchar_t* selectButton, const wchar_t* instruction, bool localOnly) {
  status_.selectButton.setValue(std::wstring(selectButton));
  if (!localOnly || !isExternal_) {
    status_.instruction.setValue(std::wstring(instruction));
  }
}

void ClipboardLibraryTypeEntryClient::updateBrowsePrompt() {
  if (!status_.selectedType.getValueAsString().empty() && !entries_->empty() && !isExternal_) {
    prompt(L"true", L"SELECT ITEM", false);
  } else {
    prompt(L"false", L"SELECT CHANNEL", true);
  }
}

void ClipboardLibraryTypeEntryClient::updateCopyPrompt() {
  if (status_.selectedType.getValueAsString().empty()) {
    prompt(L"false", L"SELECT CHANNEL", false);
  } else {
    prompt(L"false", L"SELECT ITEM", false);
  }
}

void ClipboardLibraryTypeEntryClient::showEntries() {
  const std::wstring& state = status_.copyPasteState.getValueAsString();
  if (state == L"Paste" || isExternal_) {
    updateBrowsePrompt();
    highlightCurrentEntry();
  } else if (state == L"Copy") {
    updateCopyPrompt();
    status_.itemInCopyBuffer.setValue(std::wstring());
    if (inState(kCopyToType)) {
      highlightCurrentEntry();
    }
  }
  updateEntryList();
}

// ---- The clipboard ----------------------------------------------------------------------

std::vector<std::wstring> ClipboardLibraryTypeEntryClient::copyBufferNames() const {
  std::vector<std::wstring> names;
  for (int n = 0;; ++n) {
    const std::wstring buffer = L"Copy Buffer " + std::to_wstring(n);
    if (!clipboardEntries_.contains(itemName(buffer))) {
      break;
    }
    names.push_back(buffer);
    for (wchar_t letter = L'a'; letter <= L'z'; ++letter) {
      const std::wstring partner = buffer + letter;
      if (!clipboardEntries_.contains(itemName(partner))) {
        break;
      }
      names.push_back(partner);
    }
  }
  return names;
}

void ClipboardLibraryTypeEntryClient::storeCopyBuffers(const std::wstring& name) {
  if (!attached(L"a store") || !isPlainName(name)) {
    return;
  }
  const std::vector<std::wstring> names = copyBufferNames();
  if (names.empty()) {
    return;
  }
  const std::wstring path = entryPath(name);
  try {
    clipboard_.entries().storeEntries(names, path);
  } catch (const zelk::Exception& error) {
    postError(L"Could not store the copy in " + path + L": " + error.getMessage());
    return;
  }
  entries_->refresh();
}

void ClipboardLibraryTypeEntryClient::removeCopyBuffers() {
  std::vector<std::string> buffers;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(
      std::as_const(clipboardEntries_).iterator());
  for (; !it->atEnd(); it->next()) {
    if (it->current()->getName().find("Copy Buffer ") != std::string::npos) {
      buffers.push_back(it->current()->getName());
    }
  }
  for (const std::string& buffer : buffers) {
    if (clipboardEntries_.contains(buffer)) {
      clipboardEntries_.removeEntry(buffer);
    }
  }
}

void ClipboardLibraryTypeEntryClient::recallEntry(const std::wstring& entryName, const std::wstring& libraryType) {
  if (!attached(L"a load") || !isPlainName(entryName)) {
    return;
  }
  entries_->setCurrentEntryName(entryName);
  removeCopyBuffers();
  const std::wstring path = entryPath(entryName);
  try {
    clipboardEntries_.loadEntries(path, itemName(libraryType));
  } catch (const zelk::Exception& error) {
    postError(L"Could not load " + path + L": " + error.getMessage());
    return;
  }
  dirUp();
}

std::wstring ClipboardLibraryTypeEntryClient::newItemName() {
  for (int n = 0;; ++n) {
    std::wstring candidate = L"newItem_" + std::to_wstring(n);
    if (!files_.fileExists(entryPath(candidate))) {
      return candidate;
    }
  }
}

// ---- Commands ---------------------------------------------------------------------------

void ClipboardLibraryTypeEntryClient::select() {
  if (!attached(L"a select")) {
    return;
  }
  const std::wstring name = highlightedEntryName();
  const std::wstring& type = status_.selectedType.getValueAsString();
  const std::wstring& state = status_.copyPasteState.getValueAsString();
  if (state == L"Paste") {
    if ((inState(kPasteFromTarget) || inState(kPasteFromType)) && !name.empty() && !type.empty()) {
      recallEntry(name, type);
    }
  } else if (state == L"Copy") {
    if (inState(kCopyToTarget) && !type.empty() && !name.empty() &&
        status_.selectButton.getValueAsString() == L"true") {
      // The highlighted entry's file takes the copy in place of its own.
      storeCopyBuffers(name);
      dirUp();
    }
  }
}

void ClipboardLibraryTypeEntryClient::destroy() {
  if (!attached(L"a delete") || entries_->empty()) {
    return;
  }
  const std::wstring name = highlightedEntryName();
  if (name.empty()) {
    trace(L"delete: the highlight is outside the entry list");
  } else if (entries_->isDefaultEntry(name)) {
    requestNotice(status_, L"ClipboardLibrary Default");
  } else if (isExternal_) {
    requestConfirmation(status_, L"ClipboardLibraryTypeEntry Delete External",
                        L"DeleteClipboardLibraryTypeEntryExternal", name);
  } else {
    requestConfirmation(status_, L"ClipboardLibraryTypeEntry Delete Local", L"DeleteClipboardLibraryTypeEntryLocal",
                        name);
  }
}

void ClipboardLibraryTypeEntryClient::rename() {
  if (!attached(L"a rename") || entries_->empty()) {
    return;
  }
  const std::wstring name = highlightedEntryName();
  if (name.empty()) {
    trace(L"rename: the highlight is outside the entry list");
  } else if (entries_->isDefaultEntry(name)) {
    requestNotice(status_, L"ClipboardLibrary Default");
  } else {
    claimAnswer();
    status_.renameString.setValue(name);
    renamedEntry_ = name;
    renamePending_ = true;
    status_.request.setValue(std::wstring(L"ClipboardLibraryTypeEntry Rename"));
  }
}

void ClipboardLibraryTypeEntryClient::scrollUp() { scroll(status_, -1, presents() ? entries_->size() : 0); }

void ClipboardLibraryTypeEntryClient::scrollDown() { scroll(status_, +1, presents() ? entries_->size() : 0); }

void ClipboardLibraryTypeEntryClient::libLocal() {
  if (attached(L"a level change")) {
    status_.menuLevel.setValue(std::wstring(kLibrariesLevel));
  }
}

void ClipboardLibraryTypeEntryClient::dirUp() {
  if (!attached(L"a level change")) {
    return;
  }
  if (!isExternal_) {
    status_.itemInCopyBuffer.setValue(std::wstring());
  }
  status_.menuLevel.setValue(std::wstring(kTypesLevel));
}

void ClipboardLibraryTypeEntryClient::getHighlightedItemPath(std::wstring& folder, std::wstring& library,
                                                             std::wstring& type, std::wstring& entry) {
  if (!attached(L"a path query")) {
    return;
  }
  folder = entries_->librariesPath();
  library = entries_->libraryName();
  type = entries_->typeName();
  if (!entries_->empty()) {
    const std::wstring name = highlightedEntryName();
    if (!name.empty()) {
      entry = name;
    }
  }
}

void ClipboardLibraryTypeEntryClient::importLib(const std::wstring& folder, const std::wstring& library,
                                                const std::wstring& type, const std::wstring& entry) {
  if (!attached(L"an import") || library.empty()) {
    return;
  }
  std::wstring source = joinPath(folder, library);
  std::wstring destination = joinPath(entries_->librariesPath(), entries_->libraryName());
  bool isFolder = true;
  if (type.empty()) {
    destination = joinPath(entries_->librariesPath(), library);
  } else {
    source = joinPath(source, type);
    destination = joinPath(destination, type);
    if (!entry.empty()) {
      source = joinPath(source, entry) + L".xml";
      destination = joinPath(destination, entry) + L".xml";
      isFolder = false;
    }
  }
  entries_->importItem(source, destination, isFolder, type);
}

// ---- Answers ------------------------------------------------------------------------------

void ClipboardLibraryTypeEntryClient::deleteEntry(const std::wstring& name) {
  if (!entries_->contains(itemName(name))) {
    trace(L"the entry " + name + L" asked about is gone");
    return;
  }
  entries_->deleteTypeEntry(name);
  if (status_.atLevel(kEntriesLevel)) {
    status_.currentEntry.setValue(highlightedEntryName());
  }
}

void ClipboardLibraryTypeEntryClient::renameTo(std::wstring newName) {
  if (!ClipboardLibraryClient::sanitizeName(newName)) {
    return;
  }
  if (entries_->contains(itemName(newName)) || (isPlainName(newName) && files_.fileExists(entryPath(newName)))) {
    if (!entries_->contains(itemName(newName))) {
      entries_->refresh();
      updateEntryList();
    }
    requestNotice(status_, L"ClipboardLibraryTypeEntry Rename Existing");
    return;
  }
  if (!entries_->contains(itemName(renamedEntry_))) {
    trace(L"rename: the entry " + renamedEntry_ + L" is gone");
    return;
  }
  nameBeforeRename_ = renamedEntry_;
  entries_->renameTypeEntry(renamedEntry_, newName);
  if (!entries_->contains(itemName(newName))) {
    return;  // the rename failed and was posted
  }
  highlightEntry(newName);
  if (!isExternal_ && inState(kCopyToTarget)) {
    if (status_.itemInCopyBuffer.getValueAsString() == nameBeforeRename_) {
      // The operator named the entry the copy was just stored as.
      status_.itemInCopyBuffer.setValue(std::wstring());
      nameBeforeRename_.clear();
    } else {
      storeCopyBuffers(newName);
      dirUp();
    }
  }
}

// ---- Notifications ------------------------------------------------------------------------

void ClipboardLibraryTypeEntryClient::onEvent(events::EventSink*) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a copy for the library was not stored", [this] {
    if (!presents() || !status_.atLevel(kEntriesLevel) || status_.libraryOpen.getValueAsLong() != 1 ||
        !(inState(kCopyToTarget) || inState(kCopyToType))) {
      return;
    }
    const std::wstring name = newItemName();
    status_.itemInCopyBuffer.setValue(name);
    storeCopyBuffers(name);
    highlightEntry(name);
  });
}

void ClipboardLibraryTypeEntryClient::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the entry list did not follow the screen", [&] {
    if (!attached(L"a change of the screen")) {
      return;
    }
    const bool atEntries = status_.atLevel(kEntriesLevel);
    if (&attribute == &status_.menuLevel) {
      if (atEntries) {
        showEntries();
      }
    } else if (&attribute == &status_.index) {
      if (atEntries) {
        status_.currentEntry.setValue(highlightedEntryName());
        updateSelectButton();
      }
    } else if (&attribute == &status_.clientState) {
      if (atEntries && attribute.getValueAsString() == L"Copy") {
        dirUp();
      }
    } else if (&attribute == &status_.selectedType) {
      if (atEntries) {
        if (attribute.getValueAsString().empty()) {
          dirUp();
        } else {
          showEntries();
        }
      }
    } else if (&attribute == &status_.confirmed) {
      if (const std::optional<std::wstring> name = confirmedItem(attribute.getValueAsString())) {
        deleteEntry(*name);
      }
    } else if (&attribute == &status_.removingLibrary) {
      if (attribute.getValueAsString() == entries_->libraryName()) {
        // The library goes, and the collection with it.
        detachEntries();
      }
    } else if (&attribute == &status_.renameString) {
      if (renamePending_ && ownsAnswer() && !fromTyping(context)) {
        renamePending_ = false;
        if (atEntries) {
          renameTo(attribute.getValueAsString());
        }
      }
    }
  });
}

void ClipboardLibraryTypeEntryClient::added(ClipboardLibraryTypeEntry*) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a new entry was not shown", [this] {
    if (presents() && status_.atLevel(kEntriesLevel)) {
      updateEntryList();
    }
  });
}

void ClipboardLibraryTypeEntryClient::renamed(ClipboardLibraryTypeEntry*) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a renamed entry was not shown", [this] {
    if (presents() && status_.atLevel(kEntriesLevel)) {
      updateEntryList();
    }
  });
}

void ClipboardLibraryTypeEntryClient::removing(ClipboardLibraryTypeEntry* entry) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a removed entry was not taken off the screen", [&] {
    if (!presents()) {
      return;
    }
    removingEntry_ = wideName(entry->getName());
    if (status_.atLevel(kEntriesLevel)) {
      updateEntryList();
      clampHighlight();
    }
  });
  removingEntry_.clear();
}

}  // namespace clipboardlibrarymanagement
