// The copy/paste states: what each notification does in each mode of the
// surface and the library screen. A step list is run in the order written; a
// return in the middle of one ends the notification there.

#include "copypasteclient/CopyPasteStates.h"

#include "copypasteclient/CopyConfiguration.h"

namespace copypasteclient {
namespace {

// Runs copy and paste as a state machine: each notification makes a series of calls on the shared
// client and may end by switching to another state held in states_. Chosen sources, paste targets,
// copy buffers and the library type are all reached through the client, so a state must leave them
// fit for its successor. Copying fills the buffers, and Paste or DataPresent takes them over once
// the sources are released. With the library open, either the type or the target may come first,
// and separate states handle the two orders.
constexpr bool kKeep = true;
// Second argument of setSourceChannel and setSourceEffect: the states with the library open pass
// kDrop, all others kKeep.
constexpr bool kDrop = false;
constexpr bool kMark = true;
// Passed to addPasteDestinations where a part, not a whole channel, is chosen as target before any
// library type.
constexpr bool kNoMark = false;

// Given to selectLibraryType to drop the current type. It lives as long as the program, so passing
// it by reference is sound.
const std::string kNone;

// Clears the marks a choice made that the state does not take.
void unmark(mixer::Channel& channel) { markChannel(channel, 0, nullptr); }
// The argument picks the overload: PasteFromLibraryTypeSelected::effectSelected uses both, one for
// the effect and one for the channel it belongs to.
void unmark(mixer::Effect& effect) { markEffect(effect, 0, nullptr); }

// Leaving the library screen from a paste-from-library state: back to the
// paste mode while copy buffers remain, else out of the paste selection.
void leavePasteFromLibrary(CopyPaste& client, CopyPasteStates& states) {
  // Neither branch touches the chosen targets, so callers release them first. With buffers left,
  // the destination selection stays open for Paste; without them it must be ended, because Empty
  // has no selection running.
  if (client.noCopyBuffers()) {
    client.endPasteDestinationSelection();
    client.setState(states.empty);
  } else {
    client.setState(states.paste);
  }
}

}  // namespace

// --- Empty: nothing copied -------------------------------------------------------------------------------------

void Empty::partialSelected(CopyPaste&, mixer::Channel& channel, const std::string&) { unmark(channel); }

// The effect is set and released within one call, so the client is not left holding a source while
// nothing is being copied. The state stays Empty.
void Empty::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.setSourceEffect(effect, kKeep, label);
  client.releaseSourceEffect();
}

// Overrides the default, which would return the copy sources.
const selection::SelectedChannels& Empty::selectedItems(const CopyPaste& client) { return client.pasteDestinations(); }

// The state changes before the selection begins, so anything the client reports while starting it
// is answered by PasteFromLibrary and not by Empty.
void Empty::libraryPasteFromOpened(CopyPaste& client) {
  client.setState(states_.pasteFromLibrary);
  client.beginPasteDestinationSelection();
}

void Empty::copyRequested(CopyPaste& client) {
  client.setState(states_.copy);
  client.beginCopySourceSelection();
}

// With nothing copied there is nothing to paste, so the request just ends the selection and no
// paste state is entered.
void Empty::pasteRequested(CopyPaste& client) { client.endSelection(); }

// --- Copy: copy mode, nothing chosen ---------------------------------------------------------------------------

void Copy::select(CopyPaste& client, mixer::Channel& channel) {
  // Nothing is copied yet: more channels may follow, and CopyChannelSelected::selectionDone copies
  // them together.
  client.addCopySource(channel);
  client.setState(states_.copyChannelSelected);
}

// A part is copied at once, unlike a whole channel, which waits for selectionDone. The source has
// to be set first because copy() takes no argument and works from what the client holds.
void Copy::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  client.setSourceChannel(channel, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyPartialChannelSelected);
}

void Copy::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.setSourceEffect(effect, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyPartialChannelSelected);
}

void Copy::clear(CopyPaste& client) { client.clearCopySources(); }

void Copy::libraryCopyToOpened(CopyPaste& client) { client.setState(states_.copyToLibrary); }

// No source was chosen in this state, so a paste request leads to Empty and not to Paste.
void Copy::pasteRequested(CopyPaste& client) {
  client.endCopySourceSelection();
  client.setState(states_.empty);
}

void Copy::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.setState(states_.empty);
}

// --- CopyChannelSelected: whole channels chosen ----------------------------------------------------------------

void CopyChannelSelected::select(CopyPaste& client, mixer::Channel& channel) { client.addCopySource(channel); }

// The buffers still hold the deselected channel, so they are dropped before anything else. A
// result above 0 is taken as sources remaining: with A and B chosen, deselecting A copies B again
// and stays here; deselecting B then clears the type and returns to Copy.
void CopyChannelSelected::deselect(CopyPaste& client, mixer::Channel& channel) {
  client.clearCopyBuffers();
  if (client.removeCopySource(channel) > 0) {
    client.copy();
    return;
  }
  client.selectLibraryType(kNone);
  client.setState(states_.copy);
}

// Moves from whole channels to parts of one. The sources are narrowed to this channel and the
// display refreshed before the part is set and copied, so the buffers hold just the new choice.
void CopyChannelSelected::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  client.clearCopyBuffers();
  client.releaseSourceEffect();
  client.keepSingleSource(channel);
  client.refreshSelection();
  client.setSourceChannel(channel, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyPartialChannelSelected);
}

// An effect replaces the channels altogether, so all copy sources go; partialSelected, by
// contrast, keeps the one channel concerned.
void CopyChannelSelected::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.clearCopyBuffers();
  client.clearCopySources();
  client.releaseSourceEffect();
  client.refreshSelection();
  client.setSourceEffect(effect, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyPartialChannelSelected);
}

void CopyChannelSelected::clear(CopyPaste& client) {
  client.clearCopySources();
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

// The sources stay chosen and the state stays the same, so a channel added later is copied along
// with the earlier ones at the next selectionDone.
void CopyChannelSelected::selectionDone(CopyPaste& client) { client.copy(); }

// A choice already exists, so CopyToLibrary is skipped. The items are announced after the switch,
// when the new state is in place to answer any reaction.
void CopyChannelSelected::libraryCopyToOpened(CopyPaste& client) {
  client.setState(states_.copyToLibraryTargetSelected);
  client.announceClipboardItems();
}

// The sources are released but the buffers are not, since Paste needs them. The copy selection is
// ended before the paste selection begins, so the two do not overlap.
void CopyChannelSelected::pasteRequested(CopyPaste& client) {
  client.endCopySourceSelection();
  client.clearCopySources();
  client.setState(states_.paste);
  client.beginPasteDestinationSelection();
}

// Leaves copy mode but keeps the buffers, which is what DataPresent stands for; a later paste
// request can still use them.
void CopyChannelSelected::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.clearCopySources();
  client.selectLibraryType(kNone);
  client.setState(states_.dataPresent);
}

// --- CopyPartialChannelSelected: one channel's parts, or one effect, chosen ------------------------------------

void CopyPartialChannelSelected::select(CopyPaste& client, mixer::Channel& channel) {
  // Going from a part to a whole channel drops the copied part and both kinds of single source
  // first. The channel itself is copied later, at selectionDone.
  client.clearCopyBuffers();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.addCopySource(channel);
  client.setState(states_.copyChannelSelected);
}

// The new part replaces the buffer contents. Clearing comes before copy(), or the fresh copy would
// be thrown away.
void CopyPartialChannelSelected::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  client.clearCopyBuffers();
  client.setSourceChannel(channel, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
}

// With its part withdrawn nothing remains chosen, so the buffers are emptied too and the state
// falls back to Copy, where a paste request leads to Empty.
void CopyPartialChannelSelected::partialCleared(CopyPaste& client, mixer::Channel& channel) {
  client.clearSourceChannel(channel);
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

void CopyPartialChannelSelected::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.clearCopyBuffers();
  client.setSourceEffect(effect, kKeep, label);
  client.copy();
  client.selectLibraryType(label);
}

void CopyPartialChannelSelected::effectCleared(CopyPaste& client, mixer::Effect& effect) {
  client.clearSourceEffect(effect);
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

void CopyPartialChannelSelected::libraryCopyToOpened(CopyPaste& client) {
  // A part type can go to the library as it stands, so the copy is kept and announced. Any other
  // choice is dropped completely, and the user starts again in CopyToLibrary with nothing chosen.
  if (client.currentTypeIsPartType()) {
    client.setState(states_.copyToLibraryTargetSelected);
    client.announceClipboardItems();
    return;
  }
  client.clearCopyBuffers();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.refreshSelection();
  client.setState(states_.copyToLibrary);
}

// Releases the channel or effect but leaves the buffers for Paste. Both releases are made because
// this state serves either kind of source.
void CopyPartialChannelSelected::pasteRequested(CopyPaste& client) {
  client.endCopySourceSelection();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.setState(states_.paste);
  client.beginPasteDestinationSelection();
}

// Same release as for a paste request, but the library type goes as well and no new selection is
// begun.
void CopyPartialChannelSelected::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.selectLibraryType(kNone);
  client.setState(states_.dataPresent);
}

// --- DataPresent: copy buffers kept, no mode -------------------------------------------------------------------

void DataPresent::copyBuffersGone(CopyPaste& client) { client.setState(states_.empty); }

// A new copy replaces the old one, so the buffers are emptied on entry to copy mode, before any
// source is chosen.
void DataPresent::copyRequested(CopyPaste& client) {
  client.clearCopyBuffers();
  client.setState(states_.copy);
  client.beginCopySourceSelection();
}

// The buffers are left alone: they are what Paste will write to the destinations.
void DataPresent::pasteRequested(CopyPaste& client) {
  client.setState(states_.paste);
  client.beginPasteDestinationSelection();
}

// --- Paste: paste mode -----------------------------------------------------------------------------------------

void Paste::select(CopyPaste& client, mixer::Channel& channel) {
  // Destinations add up here, and the paste waits for selectionDone. The library type follows the
  // channel chosen last.
  client.addPasteDestinations(channel, kMark);
  client.selectLibraryTypeOf(channel);
}

// Pastes at once to this channel alone, so destinations gathered earlier are dropped first. The
// type is set before pasteToChannels, which takes no argument and depends on the client's data.
// The buffers stay, so the same part can be pasted again elsewhere.
void Paste::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  client.clearPasteDestinations();
  client.addPasteDestinations(channel, kMark);
  client.selectLibraryType(label);
  client.pasteToChannels();
  client.clearPasteDestinations();
  client.refreshSelection();
}

// The source effect serves as the paste target here: it is set, pasted to and released in one go.
// Channel destinations are cleared beforehand so that they do not linger beside it.
void Paste::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.clearPasteDestinations();
  client.setSourceEffect(effect, kKeep, label);
  client.selectLibraryType(label);
  client.pasteToEffect();
  client.releaseSourceEffect();
  client.refreshSelection();
}

// Same steps as partialSelected, with the library type given for the channel taking the place of
// the part's label.
void Paste::channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) {
  client.clearPasteDestinations();
  client.addPasteDestinations(channel, kMark);
  client.selectLibraryType(libraryType);
  client.pasteToChannels();
  client.clearPasteDestinations();
  client.refreshSelection();
}

const selection::SelectedChannels& Paste::selectedItems(const CopyPaste& client) { return client.pasteDestinations(); }

void Paste::clear(CopyPaste& client) { client.clearPasteDestinations(); }

// Pastes to all gathered destinations and then forgets them. The state and the buffers stay, so
// another round of destinations can follow.
void Paste::selectionDone(CopyPaste& client) {
  client.pasteToChannels();
  client.clearPasteDestinations();
  client.refreshSelection();
}

// The library entry is to replace the copied data, so the buffers go. The destination selection is
// already running from paste mode, which is why it is not begun again as it is in Empty.
void Paste::libraryPasteFromOpened(CopyPaste& client) {
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.pasteFromLibrary);
}

// The paste selection is closed and its targets dropped before the copy selection opens. The old
// buffers go too, as the coming copy replaces them.
void Paste::copyRequested(CopyPaste& client) {
  client.clearPasteDestinations();
  client.clearCopyBuffers();
  client.endPasteDestinationSelection();
  client.selectLibraryType(kNone);
  client.setState(states_.copy);
  client.beginCopySourceSelection();
}

// Leaves the buffers in place for DataPresent, from which paste mode can be entered again.
void Paste::modeCleared(CopyPaste& client) {
  client.clearPasteDestinations();
  client.endPasteDestinationSelection();
  client.selectLibraryType(kNone);
  client.setState(states_.dataPresent);
}

// Passes the client's own answer back, so the caller learns whether anything was undone.
bool Paste::undoRequested(CopyPaste& client) { return client.undo(); }

// --- CopyToLibrary: the library open for "COPY TO", no type chosen ---------------------------------------------

void CopyToLibrary::select(CopyPaste& client, mixer::Channel& channel) {
  // Old buffers are dropped before the new target counts as chosen. The copy itself is made by
  // selectionDone in CopyToLibraryTargetSelected, which is already the current state by then.
  client.clearCopyBuffers();
  client.setState(states_.copyToLibraryTargetSelected);
  client.addCopySource(channel);
}

void CopyToLibrary::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  // Parts whose label is not a part type cannot be stored from here. The choice has already left
  // its marks, so they are removed, and the buffers and state stay untouched.
  if (!client.isPartType(label)) {
    unmark(channel);
    return;
  }
  client.clearCopyBuffers();
  client.setSourceChannel(channel, kDrop, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyToLibraryTargetSelected);
  client.announceClipboardItems();
}

// Follows partialSelected for an effect: check the type, replace the buffers, switch state, then
// announce the items.
void CopyToLibrary::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  if (!client.isPartType(label)) {
    unmark(effect);
    return;
  }
  client.clearCopyBuffers();
  client.setSourceEffect(effect, kDrop, label);
  client.copy();
  client.selectLibraryType(label);
  client.setState(states_.copyToLibraryTargetSelected);
  client.announceClipboardItems();
}

void CopyToLibrary::clear(CopyPaste& client) { client.clearCopySources(); }

// Copies nothing, because a whole-channel choice has already moved the client on to
// CopyToLibraryTargetSelected.
void CopyToLibrary::selectionDone(CopyPaste& client) { client.refreshSelection(); }

// select() has already switched the client's state when the linked sources are added; this method
// still runs to its end.
void CopyToLibrary::channelToggledOn(CopyPaste& client, mixer::Channel& channel) {
  select(client, channel);
  client.addLinkedCopySources(channel);
}

// Closing the library does not end copy mode, so the state returns to Copy with nothing chosen or
// buffered.
void CopyToLibrary::libraryClosed(CopyPaste& client) {
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

void CopyToLibrary::libraryTypeChosen(CopyPaste& client) { client.setState(states_.copyToLibraryTypeSelected); }

// Goes to Empty, not DataPresent, since nothing has been copied for the library in this state.
void CopyToLibrary::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.setState(states_.empty);
}

// --- CopyToLibraryTypeSelected: "COPY TO" with a type: the type decides what is copied -------------------------

void CopyToLibraryTypeSelected::select(CopyPaste& client, mixer::Channel& channel) {
  // Three cases. A whole-channel type takes a channel that matches it, with its linked channels,
  // and unmarks any other. A part type that is not an effect type takes the channel as single
  // source. An effect type takes nothing, since a channel is not an effect.
  if (!client.currentTypeIsPartType()) {
    if (client.matchesCurrentLibraryType(channel))
      client.addLinkedCopySources(channel);
    else
      unmark(channel);
  } else if (!client.currentTypeIsEffectType()) {
    client.selectTypeGroups(channel, 2);
    client.setSourceChannel(channel, kDrop, kNone);
  }
}

void CopyToLibraryTypeSelected::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string&) {
  client.clearCopyBuffers();
  // Each accepted choice is a complete copy of its own: set the source, copy, announce, release.
  // Releasing at the end lets the next choice start without the previous one.
  if (!client.currentTypeIsPartType()) {
    if (client.matchesCurrentLibraryType(channel)) {
      if (client.isSourceChannel(channel)) return;
      unmark(channel);
      client.addLinkedCopySources(channel);
      client.copy();
      client.announceClipboardItems();
      client.clearCopySources();
    }
    // Reached by a matching channel after its copy and by one that does not match; neither keeps
    // its marks.
    unmark(channel);
  } else if (client.currentTypeIsEffectType()) {
    unmark(channel);
    client.releaseSourceChannel();
    client.releaseSourceEffect();
  } else if (!client.isSourceChannel(channel)) {
    // Taken into a local first, so that the source gets the type current on entry, whatever
    // selecting the groups does to the client.
    const std::string type = client.currentLibraryType();
    unmark(channel);
    client.selectTypeGroups(channel, 2);
    client.setSourceChannel(channel, kDrop, type);
    client.copy();
    client.announceClipboardItems();
    client.releaseSourceChannel();
  }
}

void CopyToLibraryTypeSelected::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  client.clearCopyBuffers();
  // The effect's type must be the chosen one exactly. A mismatch loses its marks, and the type
  // stays selected for another try.
  if (!client.isCurrentLibraryType(label)) {
    unmark(effect);
    return;
  }
  client.setSourceEffect(effect, kDrop, label);
  client.copy();
  client.announceClipboardItems();
  client.releaseSourceEffect();
}

void CopyToLibraryTypeSelected::clear(CopyPaste& client) {
  client.clearCopyBuffers();
  client.clearCopySources();
  client.refreshSelection();
}

// The sources are cleared after copy(), which reads them. Unlike CopyToLibraryTargetSelected, this
// state keeps its type but not its sources, so every finished selection is a separate copy.
void CopyToLibraryTypeSelected::selectionDone(CopyPaste& client) {
  client.copy();
  client.announceClipboardItems();
  client.clearCopySources();
  client.releaseSourceChannel();
  client.refreshSelection();
}

// Adds no linked channels itself, as select() does so for whole-channel types.
void CopyToLibraryTypeSelected::channelToggledOn(CopyPaste& client, mixer::Channel& channel) {
  select(client, channel);
}

// Drops sources and buffers alike, because Copy starts with nothing chosen.
void CopyToLibraryTypeSelected::libraryClosed(CopyPaste& client) {
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.clearCopySources();
  client.refreshSelection();
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

// The library is still open, so the state goes back to CopyToLibrary. Buffers may remain; each
// accepted choice there clears them before copying.
void CopyToLibraryTypeSelected::libraryTypeCleared(CopyPaste& client) {
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.clearCopySources();
  client.setState(states_.copyToLibrary);
}

// Ends in Empty, so neither a type nor a copy selection may be left behind.
void CopyToLibraryTypeSelected::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.selectLibraryType(kNone);
  client.setState(states_.empty);
}

// --- CopyToLibraryTargetSelected: "COPY TO" with something copied for it ---------------------------------------

void CopyToLibraryTargetSelected::select(CopyPaste& client, mixer::Channel& channel) { client.addCopySource(channel); }

void CopyToLibraryTargetSelected::deselect(CopyPaste& client, mixer::Channel&) { client.selectLibraryType(kNone); }

void CopyToLibraryTargetSelected::partialSelected(CopyPaste& client, mixer::Channel& channel,
                                                  const std::string& label) {
  // Here the type is still changed to the label, although the part is refused and unmarked;
  // CopyToLibrary refuses it without changing the type.
  if (!client.isPartType(label)) {
    client.selectLibraryType(label);
    unmark(channel);
    return;
  }
  // Say channel A is the source with type X. Choosing X on A again returns with the copy intact; Y
  // on A keeps the source and copies it anew as Y; Y on channel B drops A first and makes B the
  // source.
  if (client.isSourceChannel(channel)) {
    if (client.isCurrentLibraryType(label)) return;
    client.clearCopyBuffers();
    client.refreshSelection();
    client.selectLibraryType(label);
  } else {
    client.clearCopyBuffers();
    client.clearCopySources();
    client.refreshSelection();
    client.releaseSourceChannel();
    if (!client.isCurrentLibraryType(label)) client.selectLibraryType(label);
    client.setSourceChannel(channel, kDrop, label);
  }
  client.copy();
  client.announceClipboardItems();
}

// An effect replaces any chosen channels, so they are cleared and the display refreshed before the
// effect is set. The type is reselected only if it differs.
void CopyToLibraryTargetSelected::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  if (!client.isPartType(label)) {
    unmark(effect);
    return;
  }
  client.clearCopyBuffers();
  client.clearCopySources();
  client.refreshSelection();
  if (!client.isCurrentLibraryType(label)) client.selectLibraryType(label);
  client.setSourceEffect(effect, kDrop, label);
  client.copy();
  client.announceClipboardItems();
}

void CopyToLibraryTargetSelected::clear(CopyPaste& client) { client.selectLibraryType(kNone); }

// The sources are kept after the copy, so further channels extend the set and the next
// selectionDone copies all of it.
void CopyToLibraryTargetSelected::selectionDone(CopyPaste& client) {
  client.copy();
  client.announceClipboardItems();
}

void CopyToLibraryTargetSelected::channelToggledOn(CopyPaste& client, mixer::Channel& channel) {
  client.addLinkedCopySources(channel);
}

// Withdraws the whole choice, type and buffers included, and returns to plain Copy because the
// library is gone.
void CopyToLibraryTargetSelected::libraryClosed(CopyPaste& client) {
  client.clearCopySources();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.copy);
}

// Same withdrawal as on closing, but the library is still open, so it ends in CopyToLibrary and
// refreshes the display.
void CopyToLibraryTargetSelected::libraryTypeCleared(CopyPaste& client) {
  client.clearCopySources();
  client.refreshSelection();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.copyToLibrary);
}

// Something has been chosen for copying here, so the buffers are kept and the state becomes
// DataPresent, where CopyToLibrary would go to Empty.
void CopyToLibraryTargetSelected::modeCleared(CopyPaste& client) {
  client.endCopySourceSelection();
  client.clearCopySources();
  client.releaseSourceChannel();
  client.releaseSourceEffect();
  client.setState(states_.dataPresent);
}

// --- PasteFromLibrary: the library open for "PASTE FROM", no type chosen ---------------------------------------

void PasteFromLibrary::select(CopyPaste& client, mixer::Channel& channel) {
  // The target comes first and the entry later: nothing is pasted until clipboardLoaded arrives in
  // PasteFromLibraryTargetSelected.
  client.addPasteDestinations(channel, kMark);
  client.selectLibraryTypeOf(channel);
  client.setState(states_.pasteFromLibraryTargetSelected);
}

void PasteFromLibrary::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string& label) {
  if (!client.isPartType(label)) {
    unmark(channel);
    return;
  }
  // The part's channel becomes the destination without being marked as a whole.
  client.addPasteDestinations(channel, kNoMark);
  client.selectLibraryType(label);
  client.setState(states_.pasteFromLibraryTargetSelected);
}

void PasteFromLibrary::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  if (!client.isPartType(label)) {
    unmark(effect);
    return;
  }
  // The source effect holds the paste target; pasteToEffect uses it once an entry has loaded.
  client.setSourceEffect(effect, kDrop, label);
  client.selectLibraryType(label);
  client.setState(states_.pasteFromLibraryTargetSelected);
}

void PasteFromLibrary::channelChosen(CopyPaste& client, mixer::Channel& channel, const std::string& libraryType) {
  // Whole-channel types are refused here without a change of state or marks.
  if (!client.isPartType(libraryType)) return;
  client.addPasteDestinations(channel, kMark);
  client.selectLibraryType(libraryType);
  client.setState(states_.pasteFromLibraryTargetSelected);
}

const selection::SelectedChannels& PasteFromLibrary::selectedItems(const CopyPaste& client) {
  return client.pasteDestinations();
}

void PasteFromLibrary::clear(CopyPaste& client) { client.clearPasteDestinations(); }

void PasteFromLibrary::selectionDone(CopyPaste& client) { client.refreshSelection(); }

void PasteFromLibrary::channelToggledOn(CopyPaste& client, mixer::Channel& channel) { select(client, channel); }

// The targets are released first because leavePasteFromLibrary just picks the next state, Paste or
// Empty, by whether buffers remain.
void PasteFromLibrary::libraryClosed(CopyPaste& client) {
  client.clearPasteDestinations();
  client.releaseSourceEffect();
  leavePasteFromLibrary(client, states_);
}

void PasteFromLibrary::libraryTypeChosen(CopyPaste& client) { client.setState(states_.pasteFromLibraryTypeSelected); }

// Closes the destination selection itself, as DataPresent runs none.
void PasteFromLibrary::modeCleared(CopyPaste& client) {
  client.clearPasteDestinations();
  client.endPasteDestinationSelection();
  client.selectLibraryType(kNone);
  client.setState(states_.dataPresent);
}

bool PasteFromLibrary::undoRequested(CopyPaste& client) { return client.undo(); }

// --- PasteFromLibraryTypeSelected: "PASTE FROM" with a type: a chosen target loads the entry at once -----------

void PasteFromLibraryTypeSelected::select(CopyPaste& client, mixer::Channel& channel) {
  // A part type takes any channel unless it is an effect type, which needs a related effect in the
  // channel. A whole-channel type needs a matching channel. Accepted channels add up until
  // selectionDone opens the entry for them.
  if (client.currentTypeIsPartType()) {
    if (!client.currentTypeIsEffectType() || client.currentTypeIsRelatedEffectType(channel))
      client.addPasteDestinations(channel, kMark);
  } else if (client.matchesCurrentLibraryType(channel)) {
    client.addPasteDestinations(channel, kMark);
  }
}

void PasteFromLibraryTypeSelected::partialSelected(CopyPaste& client, mixer::Channel& channel, const std::string&) {
  const bool partType = client.currentTypeIsPartType();
  // An effect type needs an effect as its target, so a channel part is refused.
  if (partType && client.currentTypeIsEffectType()) {
    unmark(channel);
    return;
  }
  if (!partType && !client.matchesCurrentLibraryType(channel)) {
    unmark(channel);
    return;
  }
  // The part's channel replaces earlier destinations and must be in place before the entry is
  // opened, because clipboardLoaded pastes to whatever is set at that moment. If opening reports
  // false, target and type both stay.
  client.clearPasteDestinations();
  client.addPasteDestinations(channel, kMark);
  if (client.openSelectedLibraryEntry()) {
    client.clearPasteDestinations();
    client.selectLibraryType(kNone);
  }
}

void PasteFromLibraryTypeSelected::effectSelected(CopyPaste& client, mixer::Effect& effect, const std::string& label) {
  // With a part type the effect itself is the target and must carry that type. With a
  // whole-channel type the effect merely points to its channel, which becomes the target instead.
  if (client.currentTypeIsPartType()) {
    if (!client.isCurrentLibraryType(label)) {
      unmark(effect);
      return;
    }
    client.setSourceEffect(effect, kDrop, label);
    if (client.openSelectedLibraryEntry()) {
      client.releaseSourceEffect();
      client.selectLibraryType(kNone);
    }
    return;
  }
  mixer::Channel* channel = client.channelOfEffect(effect);
  // An effect may have no channel. The test has to come before the pointer is dereferenced below.
  if (channel == nullptr) return;
  if (!client.matchesCurrentLibraryType(*channel)) {
    unmark(*channel);
    return;
  }
  client.clearPasteDestinations();
  client.addPasteDestinations(*channel, kMark);
  if (client.openSelectedLibraryEntry()) {
    client.clearPasteDestinations();
    client.selectLibraryType(kNone);
    unmark(effect);
  }
}

// The type passed in has no influence: partialSelected leaves that parameter unnamed and goes by
// the type chosen in the library.
void PasteFromLibraryTypeSelected::channelChosen(CopyPaste& client, mixer::Channel& channel,
                                                 const std::string& libraryType) {
  partialSelected(client, channel, libraryType);
}

const selection::SelectedChannels& PasteFromLibraryTypeSelected::selectedItems(const CopyPaste& client) {
  return client.pasteDestinations();
}

void PasteFromLibraryTypeSelected::selectionDone(CopyPaste& client) {
  // Without a destination the entry is not opened. With one, the destinations are cleared whether
  // or not opening succeeds, while the type is dropped on success alone.
  if (!client.pasteDestinations().empty()) {
    if (client.openSelectedLibraryEntry()) client.selectLibraryType(kNone);
    client.clearPasteDestinations();
  }
  client.refreshSelection();
}

// Both kinds of target are served, whichever is set. Nothing is released here; the methods that
// open the entry clean up after it.
void PasteFromLibraryTypeSelected::clipboardLoaded(CopyPaste& client) {
  client.pasteToChannels();
  client.pasteToEffect();
}

void PasteFromLibraryTypeSelected::channelToggledOn(CopyPaste& client, mixer::Channel& channel) {
  select(client, channel);
}

void PasteFromLibraryTypeSelected::libraryClosed(CopyPaste& client) {
  client.releaseSourceEffect();
  client.clearPasteDestinations();
  leavePasteFromLibrary(client, states_);
}

// The library stays open, so the state steps back to PasteFromLibrary and not out of paste mode.
void PasteFromLibraryTypeSelected::libraryTypeCleared(CopyPaste& client) {
  client.releaseSourceEffect();
  client.clearPasteDestinations();
  client.refreshSelection();
  client.setState(states_.pasteFromLibrary);
}

// --- PasteFromLibraryTargetSelected: "PASTE FROM" with targets chosen first ------------------------------------

void PasteFromLibraryTargetSelected::select(CopyPaste& client, mixer::Channel& channel) {
  client.addPasteDestinations(channel, kMark);
}

void PasteFromLibraryTargetSelected::deselect(CopyPaste& client, mixer::Channel&) { client.selectLibraryType(kNone); }

namespace {

// A part chosen (or a channel chosen whole) as the target of the entry to come.
void choosePasteTarget(CopyPaste& client, mixer::Channel& channel, const std::string& label, bool mark) {
  // An effect type means the earlier target may be an effect, which has to go before a channel
  // takes its place.
  if (client.currentTypeIsEffectType()) {
    client.releaseSourceEffect();
    client.refreshSelection();
  }
  if (!client.isCurrentLibraryType(label)) client.selectLibraryType(label);
  // Comes after the type update on purpose: choosing type Y on destination A, held with type X,
  // changes the type and leaves A alone, while choosing channel B replaces A.
  if (client.isPasteDestination(channel)) return;
  client.clearPasteDestinations();
  client.refreshSelection();
  client.addPasteDestinations(channel, mark);
}

}  // namespace

void PasteFromLibraryTargetSelected::partialSelected(CopyPaste& client, mixer::Channel& channel,
                                                     const std::string& label) {
  choosePasteTarget(client, channel, label, kNoMark);
}

void PasteFromLibraryTargetSelected::effectSelected(CopyPaste& client, mixer::Effect& effect,
                                                    const std::string& label) {
  // An effect can take over as target only while the current type is a part type; after a
  // whole-channel choice it is unmarked and the channels stay.
  if (!client.currentTypeIsPartType()) {
    unmark(effect);
    return;
  }
  client.clearPasteDestinations();
  client.refreshSelection();
  if (!client.isCurrentLibraryType(label)) client.selectLibraryType(label);
  client.setSourceEffect(effect, kDrop, label);
}

void PasteFromLibraryTargetSelected::channelChosen(CopyPaste& client, mixer::Channel& channel,
                                                   const std::string& libraryType) {
  choosePasteTarget(client, channel, libraryType, kMark);
}

const selection::SelectedChannels& PasteFromLibraryTargetSelected::selectedItems(const CopyPaste& client) {
  return client.pasteDestinations();
}

// Giving up the targets also drops type and buffers, so PasteFromLibrary starts afresh.
void PasteFromLibraryTargetSelected::clear(CopyPaste& client) {
  client.releaseSourceEffect();
  client.clearPasteDestinations();
  client.selectLibraryType(kNone);
  client.clearCopyBuffers();
  client.setState(states_.pasteFromLibrary);
}

// Completes the target-first order: the loaded data is pasted while the targets are still set,
// then targets and type are released. The library remains open, so the next target can be chosen
// in PasteFromLibrary.
void PasteFromLibraryTargetSelected::clipboardLoaded(CopyPaste& client) {
  client.pasteToChannels();
  client.pasteToEffect();
  client.clearPasteDestinations();
  client.releaseSourceEffect();
  client.selectLibraryType(kNone);
  client.refreshSelection();
  client.setState(states_.pasteFromLibrary);
}

void PasteFromLibraryTargetSelected::channelToggledOn(CopyPaste& client, mixer::Channel& channel) {
  client.addPasteDestinations(channel, kMark);
}

// Clears the type here as well, because leavePasteFromLibrary does not.
void PasteFromLibraryTargetSelected::libraryClosed(CopyPaste& client) {
  client.releaseSourceEffect();
  client.clearPasteDestinations();
  client.selectLibraryType(kNone);
  leavePasteFromLibrary(client, states_);
}

// Without a type the chosen targets have no meaning, so they go too; unlike clear(), this leaves
// the buffers as they are.
void PasteFromLibraryTargetSelected::libraryTypeCleared(CopyPaste& client) {
  client.releaseSourceEffect();
  client.clearPasteDestinations();
  client.selectLibraryType(kNone);
  client.refreshSelection();
  client.setState(states_.pasteFromLibrary);
}

}  // namespace copypasteclient
