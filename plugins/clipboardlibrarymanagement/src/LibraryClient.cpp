/*
 * Shows one collection's libraries through status attributes: the list rows, the highlight index,
 * the current library and the menu level. Commands read the highlight, then either act on the
 * collection at once or write a request and wait. The answer returns as an attribute change, which
 * attributeChanged turns into a load, delete, rename or copy. Changes in the collection come back
 * through added, removing and renamed, which rebuild the rows while the libraries level is shown.
 * The collection is borrowed: if it goes first, detachLibraries has to drop the pointer, since the
 * destructor takes its sink off a non-null one.
 */
#include <algorithm>
#include <utility>

#include "Presenters.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

ClipboardLibraryClient::ClipboardLibraryClient(ClipboardLibraries& libraries, bool isExternal)
    : libraries_(&libraries), isExternal_(isExternal), status_(isExternal), files_(filesService()) {
  status_.menuLevel.addEventSink(this);
  status_.renameString.addEventSink(this);
  status_.saveAsString.addEventSink(this);
  // Only a client for local libraries follows the selected type. The destructor tests the same
  // flag, so it takes off just what was added here.
  if (!isExternal_) {
    status_.selectedType.addEventSink(this);
  }
  status_.confirmed.addEventSink(this);
  libraries_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrary>*>(this));
}

ClipboardLibraryClient::~ClipboardLibraryClient() {
  status_.confirmed.removeEventSink(this);
  if (!isExternal_) {
    status_.selectedType.removeEventSink(this);
  }
  status_.saveAsString.removeEventSink(this);
  status_.renameString.removeEventSink(this);
  status_.menuLevel.removeEventSink(this);
  if (libraries_ != nullptr) {
    libraries_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrary>*>(this));
  }
}

// The sink leaves the former collection before the pointer changes, so events of a collection no
// longer shown do not reach this client. Passing the same collection again ends with one
// registration.
void ClipboardLibraryClient::setLibraries(ClipboardLibraries& libraries) {
  if (libraries_ != nullptr) {
    libraries_->removeEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrary>*>(this));
  }
  libraries_ = &libraries;
  detached();
  libraries_->addEventSink(static_cast<zelk::DynamicCollectionEventSink<ClipboardLibrary>*>(this));
}

// Forgets the collection without calling it. From then on the destructor and setLibraries skip
// removing the sink, refreshLibraries does nothing and getLibrary throws.
void ClipboardLibraryClient::detachLibraries() { libraries_ = nullptr; }

void ClipboardLibraryClient::refreshLibraries() {
  if (libraries_ != nullptr) {
    libraries_->refresh();
  }
}

ClipboardLibrary& ClipboardLibraryClient::getLibrary(const std::wstring& name) {
  if (libraries_ == nullptr) {
    throw NotFoundExceptionImpl("no libraries are shown for the library " + itemName(name));
  }
  return libraries_->get(itemName(name));
}

// ---- The list and its highlight -------------------------------------------------------

std::optional<std::wstring> ClipboardLibraryClient::highlightedLibraryName() const {
  // Needs libraries_ to be set, which the commands check with attached() first. An index below 0
  // counts as 0. One at or past the end gives no name: with 3 libraries, 2 is the last name and 3
  // yields nullopt, the state create leaves until its folder is listed.
  const std::vector<std::wstring> names = itemNames<ClipboardLibrary>(*libraries_);
  const std::int32_t index = std::max<std::int32_t>(status_.index.getValueAsLong(), 0);
  if (static_cast<std::size_t>(index) >= names.size()) {
    return std::nullopt;
  }
  return names[static_cast<std::size_t>(index)];
}

// The comparison is exact, including case. A name that is not in the list yields the list's size,
// one past the last row: an unlisted name among 3 libraries gives 3.
std::int32_t ClipboardLibraryClient::indexOfLibrary(const std::wstring& name) const {
  const std::vector<std::wstring> names = itemNames<ClipboardLibrary>(*libraries_);
  std::size_t i = 0;
  while (i < names.size() && names[i] != name) {
    ++i;
  }
  return static_cast<std::int32_t>(i);
}

// A new index is only written to the status. currentLibrary is written here only when the index
// already stands at the value asked for, and then only if that index names a row.
void ClipboardLibraryClient::highlightIndex(std::int32_t index) {
  if (status_.index.getValueAsLong() != index) {
    status_.index.setValue(index);
    return;
  }
  const std::vector<std::wstring> names = itemNames<ClipboardLibrary>(*libraries_);
  if (index >= 0 && static_cast<std::size_t>(index) < names.size()) {
    status_.currentLibrary.setValue(names[static_cast<std::size_t>(index)]);
  }
}

void ClipboardLibraryClient::clampHighlight() {
  std::int32_t count = static_cast<std::int32_t>(libraries_->size());
  // While removing runs, the collection still counts the library that is leaving, so it is taken
  // off here. With 4 libraries and the highlight on 3, the count becomes 3 and the highlight moves
  // to 2.
  if (!removingLibrary_.empty()) {
    --count;
  }
  const std::int32_t index = status_.index.getValueAsLong();
  if (index < 1) {
    status_.index.setValue(std::int32_t{0});
  } else if (index >= count) {
    status_.index.setValue(count - 1);
  }
}

void ClipboardLibraryClient::updateLibraryList() {
  zelk::StringArray rows;
  std::unique_ptr<zelk::DynamicCollectionConstIterator<ClipboardLibrary>> it(std::as_const(*libraries_).iterator());
  for (; !it->atEnd(); it->next()) {
    const std::wstring name = wideName(it->current()->getName());
    // The iterator still delivers a library that is being removed, so its row is left out by name.
    if (!removingLibrary_.empty() && name == removingLibrary_) {
      continue;
    }
    rows.push_back(listRow(name, it->current()->getAttributes().find("ClipboardLibraryTime").getValueAsString()));
  }
  status_.list.setValue(rows);
}

void ClipboardLibraryClient::showLibraries() {
  updateLibraryList();
  clampHighlight();
  if (!libraries_->empty()) {
    status_.selectButton.setValue(std::wstring(L"true"));
  }
  if (!isExternal_) {
    status_.instruction.setValue(std::wstring(L"SELECT LIB"));
  }
}

// The library is set before the level, so whoever reacts to the level change already finds the new
// name in place.
void ClipboardLibraryClient::openLibrary(const std::wstring& name) {
  status_.currentLibrary.setValue(name);
  status_.menuLevel.setValue(std::wstring(kTypesLevel));
}

// An empty default name means that there is no default, and it matches nothing.
bool ClipboardLibraryClient::isDefaultLibrary(const std::wstring& name) const {
  const std::wstring& defaultName = libraries_->defaultLibraryName();
  return !defaultName.empty() && defaultName == name;
}

// Changes the name in place. An empty name is refused, and callers then drop the answer without a
// notice.
bool ClipboardLibraryClient::sanitizeName(std::wstring& name) {
  if (name.empty()) {
    return false;
  }
  plat::makeValidFileName(name);
  return true;
}

// ---- Commands ---------------------------------------------------------------------------

void ClipboardLibraryClient::select() {
  if (!attached(L"a select") || libraries_->empty()) {
    return;
  }
  const std::optional<std::wstring> name = highlightedLibraryName();
  if (!name) {
    trace(L"select: the highlight is outside the library list");
    return;
  }
  // An external library opens at once, and a local one that is already current only needs the
  // level change. For another local one just the question is raised here; the load follows in
  // attributeChanged when the word LoadClipboardLibrary comes back.
  if (isExternal_) {
    openLibrary(*name);
  } else if (*name == status_.currentLibrary.getValueAsString()) {
    status_.menuLevel.setValue(std::wstring(kTypesLevel));
  } else {
    requestConfirmation(status_, L"ClipboardLibrary Load", L"LoadClipboardLibrary", *name);
  }
}

void ClipboardLibraryClient::create() {
  if (!attached(L"a new library")) {
    return;
  }
  std::wstring candidate;
  // Takes the lowest free number: with newLib_0 and newLib_2 present, the new library is newLib_1.
  for (int n = 0;; ++n) {
    candidate = L"newLib_" + std::to_wstring(n);
    if (!libraries_->contains(itemName(candidate))) {
      break;
    }
  }
  libraries_->createLibrary(candidate);
  // The folder is made on the Files worker: until it is listed the
  // highlight stands just past the list.
  highlightLibrary(candidate);
}

void ClipboardLibraryClient::destroy() {
  if (!attached(L"a delete") || libraries_->empty()) {
    return;
  }
  const std::optional<std::wstring> name = highlightedLibraryName();
  if (!name) {
    trace(L"delete: the highlight is outside the library list");
    return;
  }
  // The loaded and the default library are protected only in a local collection, and a library
  // that is both gets the notice for the loaded one. The two confirmations differ in text and
  // word, but both end in the same deleteLibrary call.
  if (!isExternal_ && *name == status_.currentLibrary.getValueAsString()) {
    requestNotice(status_, L"ClipboardLibrary Delete Loaded");
  } else if (!isExternal_ && isDefaultLibrary(*name)) {
    requestNotice(status_, L"ClipboardLibrary Default");
  } else if (isExternal_) {
    requestConfirmation(status_, L"ClipboardLibrary Delete External", L"DeleteClipboardLibraryExternal", *name);
  } else {
    requestConfirmation(status_, L"ClipboardLibrary Delete Local", L"DeleteClipboardLibraryLocal", *name);
  }
}

void ClipboardLibraryClient::rename() {
  if (!attached(L"a rename") || libraries_->empty()) {
    return;
  }
  const std::optional<std::wstring> name = highlightedLibraryName();
  if (!name) {
    trace(L"rename: the highlight is outside the library list");
    return;
  }
  if (!isExternal_ && isDefaultLibrary(*name)) {
    requestNotice(status_, L"ClipboardLibrary Default");
  } else if (!isExternal_ && *name == status_.currentLibrary.getValueAsString()) {
    requestNotice(status_, L"ClipboardLibrary Rename Loaded");
  } else {
    claimAnswer();
    // This client listens to renameString itself, so the old name is filled in before
    // renamePending_ goes up; otherwise its own write could be taken for the answer. The old name
    // is kept in renamedLibrary_ because the answer carries only the new one.
    status_.renameString.setValue(*name);
    renamedLibrary_ = *name;
    renamePending_ = true;
    status_.request.setValue(std::wstring(L"ClipboardLibrary Rename"));
  }
}

void ClipboardLibraryClient::saveAs() {
  if (!attached(L"a save as")) {
    return;
  }
  // An empty collection needs no test of its own here, as the highlight then gives no name.
  const std::optional<std::wstring> name = highlightedLibraryName();
  if (!name) {
    trace(L"save as: the highlight is outside the library list");
    return;
  }
  claimAnswer();
  status_.saveAsString.setValue(*name);
  // For a save as, this is the source of the copy. The flag goes up after the prefill for the same
  // reason as in rename.
  renamedLibrary_ = *name;
  saveAsPending_ = true;
  status_.request.setValue(std::wstring(L"ClipboardLibrary SaveAs"));
}

// The size is read only once presents() holds; otherwise the scroll works with a count of 0.
void ClipboardLibraryClient::scrollUp() { scroll(status_, -1, presents() ? libraries_->size() : 0); }

void ClipboardLibraryClient::scrollDown() { scroll(status_, +1, presents() ? libraries_->size() : 0); }

void ClipboardLibraryClient::libLocal() {
  if (attached(L"a level change")) {
    status_.menuLevel.setValue(std::wstring(kTypesLevel));
  }
}

// Without an attached collection all four strings stay as the caller passed them. Otherwise the
// folder is filled in, the library only if the highlight names one, and type and entry are
// emptied, since this client deals in whole libraries.
void ClipboardLibraryClient::getHighlightedItemPath(std::wstring& folder, std::wstring& library, std::wstring& type,
                                                    std::wstring& entry) {
  if (!attached(L"a path query")) {
    return;
  }
  folder = libraries_->librariesPath();
  if (!libraries_->empty()) {
    if (const std::optional<std::wstring> name = highlightedLibraryName()) {
      library = *name;
    }
  }
  type.clear();
  entry.clear();
}

void ClipboardLibraryClient::importLib(const std::wstring& folder, const std::wstring& library,
                                       const std::wstring& type, const std::wstring& entry) {
  if (!attached(L"an import") || library.empty()) {
    return;
  }
  std::wstring source = joinPath(folder, library);
  std::wstring target;
  if (!libraries_->empty()) {
    target = highlightedLibraryName().value_or(std::wstring());
  }
  std::wstring destination = pathOf(target);
  bool asynchronous = true;
  std::wstring libraryName, typeName;
  // With a type and a highlighted library, the import goes into that library. Importing type T of
  // library A while B is highlighted copies folder\A\T to T below B's path; with entry e it is the
  // single file e.xml in those folders, and the import is not asynchronous.
  if (!type.empty() && !target.empty()) {
    source = joinPath(source, type);
    destination = joinPath(destination, type);
    libraryName = target;
    typeName = type;
    if (!entry.empty()) {
      source = joinPath(source, entry) + L".xml";
      destination = joinPath(destination, entry) + L".xml";
      asynchronous = false;
    }
  } else {
    // Without a type or a highlighted library the whole source library is imported under its own
    // name, and libraryName and typeName stay empty.
    destination = pathOf(library);
  }
  libraries_->importContent(source, destination, asynchronous, libraryName, typeName);
}

// ---- Answers ------------------------------------------------------------------------------

bool ClipboardLibraryClient::nameTaken(const std::wstring& name) {
  // Catches a folder that is on disk but not yet in the collection. The refresh brings it into the
  // list, so the user can see the library the name clashes with.
  if (!isPlainName(name) || !files_.fileExists(pathOf(name))) {
    return false;
  }
  libraries_->refresh();
  if (status_.atLevel(kLibrariesLevel)) {
    updateLibraryList();
  }
  return true;
}

void ClipboardLibraryClient::renameTo(std::wstring newName) {
  if (!sanitizeName(newName)) {
    return;
  }
  // The collection is asked first, so the disk look-up and its refresh happen only for a name it
  // does not know.
  if (libraries_->contains(itemName(newName)) || nameTaken(newName)) {
    requestNotice(status_, L"ClipboardLibrary Rename Existing");
    return;
  }
  // The library may have been deleted between the question and the answer.
  if (!libraries_->contains(itemName(renamedLibrary_))) {
    trace(L"rename: the library " + renamedLibrary_ + L" is gone");
    return;
  }
  libraries_->renameLibrary(renamedLibrary_, newName);
}

void ClipboardLibraryClient::saveAsNamed(std::wstring newName) {
  if (libraries_->contains(itemName(newName))) {
    requestNotice(status_, L"ClipboardLibrary SaveAs Existing");
    return;
  }
  if (!sanitizeName(newName)) {
    return;
  }
  // The cleaned name can differ from the one typed and match an existing library, so the
  // collection is asked a second time.
  if (nameTaken(newName) || libraries_->contains(itemName(newName))) {
    requestNotice(status_, L"ClipboardLibrary SaveAs Existing");
    return;
  }
  if (!libraries_->contains(itemName(renamedLibrary_))) {
    trace(L"save as: the library " + renamedLibrary_ + L" is gone");
    return;
  }
  libraries_->copyLibrary(renamedLibrary_, newName);
}

// ---- Notifications ------------------------------------------------------------------------

void ClipboardLibraryClient::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"the library list did not follow the screen", [&] {
    if (!attached(L"a change of the screen")) {
      return;
    }
    // One sink serves several attributes, which are told apart by address.
    if (&attribute == &status_.menuLevel) {
      if (status_.atLevel(kLibrariesLevel)) {
        showLibraries();
      }
      // Free space is renewed on a change to any level, not only to the libraries level.
      status_.freeSpace.setValue(files_.freeSpace(libraries_->librariesPath()));
    } else if (&attribute == &status_.selectedType) {
      if (status_.atLevel(kLibrariesLevel)) {
        libLocal();
      }
    } else if (&attribute == &status_.confirmed) {
      if (!status_.atLevel(kLibrariesLevel)) {
        return;
      }
      const std::wstring word = attribute.getValueAsString();
      const std::optional<std::wstring> name = confirmedItem(word);
      if (!name) {
        return;
      }
      // The library can vanish while the question is open, so it is looked up again before
      // anything is done to it.
      if (!libraries_->contains(itemName(*name))) {
        trace(L"the library " + *name + L" asked about is gone");
      } else if (word == L"LoadClipboardLibrary") {
        openLibrary(*name);
      } else {
        libraries_->deleteLibrary(*name);
      }
    } else if (&attribute == &status_.renameString) {
      if (renamePending_ && ownsAnswer() && !fromTyping(context)) {
        // The flag is cleared before the rename runs, so a change raised during the rename cannot
        // start it a second time.
        renamePending_ = false;
        renameTo(attribute.getValueAsString());
      }
    } else if (&attribute == &status_.saveAsString) {
      if (saveAsPending_ && ownsAnswer() && !isExternal_ && !fromTyping(context)) {
        saveAsPending_ = false;
        saveAsNamed(attribute.getValueAsString());
      }
    }
  });
}

void ClipboardLibraryClient::added(ClipboardLibrary*) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a new library was not shown", [this] {
    // Only the rows are rebuilt; the highlight stays at its index.
    if (presents() && status_.atLevel(kLibrariesLevel)) {
      updateLibraryList();
    }
  });
}

void ClipboardLibraryClient::removing(ClipboardLibrary* library) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a removed library was not taken off the screen", [&] {
    if (!presents()) {
      return;
    }
    const std::wstring name = wideName(library->getName());
    // Has to be set before the list is rebuilt and the highlight clamped, as both read it to leave
    // this library out.
    removingLibrary_ = name;
    if (status_.atLevel(kLibrariesLevel)) {
      updateLibraryList();
      clampHighlight();
      // A size of 1 still includes the library that is leaving, so the list is now empty and
      // nothing can be current.
      if (libraries_->size() <= 1) {
        status_.currentLibrary.setValue(std::wstring());
      }
    }
    if (status_.currentLibrary.getValueAsString() == name) {
      status_.currentLibrary.setValue(std::wstring());
    } else {
      // The name is written and then emptied, so the attribute acts as a signal and keeps no name
      // of a library that is gone.
      status_.removingLibrary.setValue(name);
      status_.removingLibrary.setValue(std::wstring());
    }
  });
  // Stands outside the guarded block, so the name is also cleared after the early return.
  removingLibrary_.clear();
}

void ClipboardLibraryClient::renamed(ClipboardLibrary* library) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a renamed library was not shown", [&] {
    if (!presents()) {
      return;
    }
    // bindTypes derives the place of the library's types from this attribute, so it has to follow
    // the item's new name.
    library->getAttributes().find("ClipboardLibraryName").setValue(wideName(library->getName()));
    if (status_.atLevel(kLibrariesLevel)) {
      updateLibraryList();
    }
  });
}

}  // namespace clipboardlibrarymanagement
