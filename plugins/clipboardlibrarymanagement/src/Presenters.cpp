#include "Presenters.h"

#include "virtualdesk/VirtualDesk.h"

namespace clipboardlibrarymanagement {

namespace {

// The presenter whose request the screen shows now; null when none is open.
ClientsBase*& answerOwner() {
  static ClientsBase* owner = nullptr;
  return owner;
}

}  // namespace

LibraryScreenStatus::LibraryScreenStatus(bool isExternal)
    : menuLevel(
          libraryStatus(side(isExternal, "ClipboardLibraryMenuLevel", "ClipboardLibraryMenuLevel External"), "Value")),
      currentLibrary(libraryStatus(side(isExternal, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                   "CurrentClipboardLibrary")),
      currentType(libraryStatus(side(isExternal, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                "CurrentClipboardLibraryType")),
      currentEntry(libraryStatus(side(isExternal, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                 "CurrentClipboardLibraryTypeEntry")),
      removingLibrary(libraryStatus(side(isExternal, "CurrentWorkingDirectory", "CurrentWorkingDirectory External"),
                                    "RemovingLibrary")),
      list(libraryStatus(side(isExternal, "ClipboardLibraries Local", "ClipboardLibraries External"), "Value")),
      index(libraryStatus(side(isExternal, "ClipboardLibraryIndex Local", "ClipboardLibraryIndex External"), "Value")),
      selectButton(libraryStatus(side(isExternal, "ShowSelectButtonLocal", "ShowSelectButtonExternal"), "Value")),
      freeSpace(libraryStatus(side(isExternal, "FreeSpace Local", "FreeSpace External"), "Value")),
      instruction(libraryStatus("ClipboardLibraryUserInstruction", "Value")),
      renameString(libraryStatus("RenameString", "Value")),
      saveAsString(libraryStatus("SaveAsString", "Value")),
      itemInCopyBuffer(libraryStatus("CopyItemStrings", "ItemInCopyBuffer")),
      expertMode(libraryStatus("ImportExport", "ExpertMode")),
      libraryOpen(libraryStatus("ClipboardLibraryState", "ClipboardLibraryOpen")),
      selectedType(statusAttribute("Desk", "CopyPaste", "SelectedClipboardLibraryType")),
      clientState(statusAttribute("Desk", "CopyPaste", "CopyPasteClientState")),
      copyPasteState(statusAttribute("Desk", "CopyPaste", "State")),
      request(controlBay().getAttributes().find("ConfirmationRequest")),
      confirmed(controlBay().getAttributes().find("ConfirmedAction")) {}

std::wstring listRow(const std::wstring& name, const std::wstring& time) {
  return L"%nam%" + name + L"%tim%" + time + L"%";
}

// ---- The presenters' base ------------------------------------------------------------

ClientsBase::~ClientsBase() {
  if (answerOwner() == this) {
    answerOwner() = nullptr;
  }
}

void ClientsBase::importLib(const std::wstring&, const std::wstring&, const std::wstring&, const std::wstring&) {}

void ClientsBase::getHighlightedItemPath(std::wstring&, std::wstring&, std::wstring&, std::wstring&) {}

bool ClientsBase::attached(const wchar_t* what) {
  if (presents()) {
    return true;
  }
  if (!detachTraced_) {
    detachTraced_ = true;
    trace(std::wstring(L"a presenter without a collection ignored ") + what);
  }
  return false;
}

void ClientsBase::claimAnswer() {
  answerOwner() = this;
  forgetTypedNames();
  pendingAnswer_.clear();
  pendingItem_.clear();
}

bool ClientsBase::ownsAnswer() const { return answerOwner() == this; }

void ClientsBase::scroll(const LibraryScreenStatus& status, std::int32_t step, std::size_t count) {
  const std::int32_t to = status.index.getValueAsLong() + step;
  if (attached(L"a scroll") && to >= 0 && (step < 0 || to < static_cast<std::int32_t>(count))) {
    status.index.setValue(to);
  }
}

void ClientsBase::requestNotice(const LibraryScreenStatus& status, const wchar_t* key) {
  claimAnswer();
  status.request.setValue(std::wstring(key));
}

void ClientsBase::requestConfirmation(const LibraryScreenStatus& status, const wchar_t* key, const wchar_t* answer,
                                      const std::wstring& item) {
  claimAnswer();
  pendingAnswer_ = answer;
  pendingItem_ = item;
  status.request.setValue(std::wstring(key));
}

std::optional<std::wstring> ClientsBase::confirmedItem(const std::wstring& word) {
  if (!ownsAnswer() || pendingAnswer_.empty() || word != pendingAnswer_) {
    return std::nullopt;
  }
  std::optional<std::wstring> item = std::move(pendingItem_);
  pendingAnswer_.clear();
  pendingItem_.clear();
  return item;
}

}  // namespace clipboardlibrarymanagement
