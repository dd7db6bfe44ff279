// What a state does where it does nothing of its own.

#include "copypasteclient/CopyPaste.h"

namespace copypasteclient {

// Gives each notification a default answer, so that a state overrides just those it treats
// differently. Defaults either do nothing, keep the client's library type in step with what was
// chosen or cleared, or answer a query. They hold no data and do not change the state: whatever
// they alter is altered through the client passed in.
void CopyPasteState::select(CopyPaste&, mixer::Channel&) {}
void CopyPasteState::deselect(CopyPaste&, mixer::Channel&) {}
void CopyPasteState::partialSelected(CopyPaste& client, mixer::Channel&, const std::string& label) {
  client.selectLibraryType(label);
}
void CopyPasteState::partialCleared(CopyPaste& client, mixer::Channel&) { client.selectLibraryType({}); }
void CopyPasteState::effectSelected(CopyPaste&, mixer::Effect&, const std::string&) {}
void CopyPasteState::effectCleared(CopyPaste& client, mixer::Effect&) { client.selectLibraryType({}); }
void CopyPasteState::channelChosen(CopyPaste& client, mixer::Channel&, const std::string& libraryType) {
  client.selectLibraryType(libraryType);
}
// Copy sources are the default answer; the paste states override this to return the paste
// destinations.
const selection::SelectedChannels& CopyPasteState::selectedItems(const CopyPaste& client) {
  return client.copySources();
}
void CopyPasteState::clear(CopyPaste&) {}
void CopyPasteState::modeSwitched(CopyPaste&, const std::wstring&) {}
// Permits the range, so a state that has to restrict ranges must override this.
bool CopyPasteState::maySelectRange(CopyPaste&, mixer::Channel&, mixer::Channel&) { return true; }
void CopyPasteState::selectionDone(CopyPaste&) {}
void CopyPasteState::clipboardLoaded(CopyPaste&) {}
void CopyPasteState::copyBuffersGone(CopyPaste&) {}
void CopyPasteState::channelToggledOn(CopyPaste&, mixer::Channel&) {}
void CopyPasteState::libraryCopyToOpened(CopyPaste&) {}
void CopyPasteState::libraryPasteFromOpened(CopyPaste&) {}
void CopyPasteState::libraryClosed(CopyPaste&) {}
void CopyPasteState::libraryTypeChosen(CopyPaste&) {}
void CopyPasteState::libraryTypeCleared(CopyPaste&) {}
void CopyPasteState::copyRequested(CopyPaste&) {}
void CopyPasteState::pasteRequested(CopyPaste&) {}
void CopyPasteState::modeCleared(CopyPaste&) {}
// False tells the caller that this state undid nothing.
bool CopyPasteState::undoRequested(CopyPaste&) { return false; }

}  // namespace copypasteclient
