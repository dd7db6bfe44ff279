/*
 * Keeps the list of shows in the console's local folder and decides which of them is current. A
 * request goes through selectShow(), which turns to loadDefaultShow() if the show's folder is not
 * there; both lead to makeCurrent(), which writes "Current Show" and moves the selection. "Save
 * as" has two halves: saveCurrentShowAs() starts a copy and notes its target, and showCopied()
 * finishes the job once the copy is there. The list is read again when a save ends, when the
 * default shows are switched on or off, and after a wait for a file that another writer held.
 */
#include "showmanagement/LocalShowListMaintainer.h"

#include <memory>

#include "events/Events.h"
#include "events/StandardEvent.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ShowList.h"
#include "staticautomation/StaticAutomation.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace showmanagement {

namespace {

// Both are placeholders that can stand in "Current Show" instead of a real show; selectShow()
// ignores them, so they do not make it fall back to the default show.
constexpr wchar_t kUninitialized[] = L"__Uninitialized";
constexpr wchar_t kResumeFromHibernate[] = L"__ResumeFromHibernate";

// The data folder joined with the Config level's "Directory".
std::wstring localRoot(const ShowListNeighbours& neighbours, xml::Xml& xml) {
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  document->load(appendPath(neighbours.mainDirectory, L"system\\staticAutomation\\Directories.xml"));
  const std::unique_ptr<xml::Nodes> levels = document->findNodes(L"FileStructure/Levels/Level");
  for (std::int32_t i = 0; i < levels->getCount(); ++i) {
    const std::unique_ptr<xml::Node> level = levels->getAt(i);
    if (level->findNode(L"Name")->getText() == L"Config") {
      return appendPath(neighbours.dataDirectory, level->findNode(L"Directory")->getText());
    }
  }
  // Without this folder there is no root to list, so the exception leaves the constructor and no
  // maintainer comes into being.
  throw NotFoundExceptionImpl("Directories.xml names no folder of the level Config");
}

ShowListMaintainer::Bindings localBindings(const ShowListNeighbours& n) {
  return {&n.statusAttribute("Show", "Shows"),
          &n.statusAttribute("Show", "ShowIndex"),
          &n.showOverview("LocalFreeSpace"),
          &n.statusAttribute("Show", "Local Show List Sorting Mode"),
          &n.button("Menu - Show - Scroll Local Show List"),
          &n.knob("Menu - Show - Scroll Local Show List"),
          &n.statusAttribute("System Information", "Date Time", "Date Format"),
          &n.statusAttribute("System Information", "Date Time", "Time Format")};
}

// The v3 file wins when both exist. With neither, the result is the path of Show.snp, which then
// does not exist.
std::wstring showFileOf(const std::wstring& folder) {
  const std::wstring full = appendPath(folder, L"Show.snp_v3");
  return plat::fs::exists(full) ? full : appendPath(folder, L"Show.snp");
}

}  // namespace

LocalShowListMaintainer::LocalShowListMaintainer(ShowListNeighbours& neighbours, xml::Xml& xml,
                                                 staticautomation::StaticAutomation& shows)
    : ShowListMaintainer(neighbours, localBindings(neighbours)),
      currentShow_(neighbours.statusAttribute("Show", "Current Show")),
      readOnly_(neighbours.statusAttribute("Show", "Current Show", "IsReadOnly")),
      loadFromDefault_(neighbours.statusAttribute("Show", "Current Show", "LoadFromDefault")),
      saveAsClicked_(neighbours.statusAttribute("Show", "Current Show", "SaveAsClicked")),
      defaultShow_(neighbours.statusAttribute("Show", "Default Show")),
      numberOfDefaultShows_(neighbours.statusAttribute("Show", "Number of DefaultShows")),
      displayDefaults_(neighbours.showOverview("Display Defaults")),
      copyShow_(neighbours.statusAttribute("Show", "Copy Show")),
      saveInProgress_(neighbours.statusAttribute("Show", "Show Save In Progress")),
      shows_(shows) {
  // The root comes first, as selectShow() looks for shows in it. Subscribing comes before the
  // selection because that may start a save, whose end is to refresh the list.
  root_ = localRoot(neighbours, xml);
  subscribe(saveInProgress_);
  if (currentShowPath() != kUninitialized) selectShow(currentShowPath());
}

LocalShowListMaintainer::~LocalShowListMaintainer() {
  // Set only while a retry is pending; the event outlives this object, so its sink must be taken
  // off.
  if (waitForAccess_ != nullptr) waitForAccess_->removeEventSink(&accessRetry_);
}

void LocalShowListMaintainer::refreshList() {
  // The read-only (default) shows first, when they are displayed, then the
  // others: one pass over the folder.
  std::vector<std::wstring> list;
  std::vector<std::wstring> defaults;
  const bool withDefaults = displayDefaults_.getValueAsLong() == 1;
  scanRoot(root_, list, withDefaults ? &defaults : nullptr, true);
  // While the defaults are hidden their vector stays empty and the count becomes 0.
  // toggleDefaults() and hideDefaults() therefore use the old count before they refresh.
  numberOfDefaultShows_.setValue(static_cast<std::int32_t>(defaults.size()));
  // With defaults D1 and D2 and shows A and B the result is D1, D2, A, B. The strings are moved,
  // so list must not be used afterwards.
  defaults.insert(defaults.end(), std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()));
  publish(std::move(defaults));
}

bool LocalShowListMaintainer::isReadOnlyShow(const std::wstring& folder) const {
  return files_.isReadOnly(showFileOf(folder));
}

bool LocalShowListMaintainer::isCurrentShowReadOnly() const { return isReadOnlyShow(currentShowPath()); }

bool LocalShowListMaintainer::isSelectedShowReadOnly() const { return isReadOnlyShow(selectedShowPath()); }

bool LocalShowListMaintainer::isShowReadOnly(const std::wstring& name) const {
  return isReadOnlyShow(appendPath(root_, name));
}

// Only the last component is looked up in the local root, yet makeCurrent() gets the path as
// given.
void LocalShowListMaintainer::selectShow(const std::wstring& path) {
  const std::wstring name(lastComponent(path));
  // The markers of a configuration's recall still to come load nothing.
  if (name == kResumeFromHibernate || name == kUninitialized) return;
  if (showExists(name)) {
    makeCurrent(path);
  } else {
    loadDefaultShow();
  }
}

void LocalShowListMaintainer::makeCurrent(const std::wstring& path) {
  // Every set of "Current Show" loads the show: the current one is not loaded again.
  if (path != currentShowPath()) currentShow_.setValue(path);
  // Written even if the path is unchanged, because the file's read-only state may have changed;
  // saveCurrentShowAs() relies on this value.
  readOnly_.setValue(std::int32_t{isCurrentShowReadOnly() ? 1 : 0});
  // A list not yet scanned (the start) is scanned first, so the show can be selected.
  if (list_.getValueAsStringArray().empty()) refreshList();
  // The current show is the selected one also for the next re-sort or copy.
  selectIndex(indexOfShow(path));
}

void LocalShowListMaintainer::loadDefaultShow() {
  const std::wstring& name = defaultShow_.getValueAsString();
  if (showExists(name)) {
    const std::wstring path = appendPath(root_, name);
    // The default show is already in force, so neither the flag is raised nor the show loaded
    // again.
    if (path == currentShowPath()) return;
    // Raised and dropped before makeCurrent(), so a listener of the flag hears of the default
    // before "Current Show" changes.
    loadFromDefault_.setValue(std::int32_t{1});
    loadFromDefault_.setValue(std::int32_t{0});
    makeCurrent(path);
    return;
  }
  // No default show on this console: the state in force becomes one.
  const std::wstring empty = appendPath(root_, kEmptyShow);
  // Its files are still being written when "Current Show" tells of it.
  if (empty == currentShowPath()) return;
  shows_.saveShowAs(empty);
  // The state in force is the show: made current while its save is under way, nothing of it is recalled.
  makeCurrent(empty);
}

void LocalShowListMaintainer::renameSelectedShow(const std::wstring& newName) {
  std::wstring oldPath, newPath;
  // A rename that did not take place must not reach the show service or "Current Show".
  if (!renameInRoot(newName, oldPath, newPath)) return;
  shows_.renameShow(oldPath, newPath);
  // The current show's folder now has another name; keeping the old path would leave "Current
  // Show" pointing at a folder that is gone.
  if (oldPath == currentShowPath()) currentShow_.setValue(newPath);
}

// Only the first half of "Save as": it copies the current show's folder to the new name. The state
// in force is saved over that copy in showCopied().
void LocalShowListMaintainer::saveCurrentShowAs(const std::wstring& name) {
  std::wstring valid = name;
  plat::makeValidFileName(valid);
  if (!isListableName(valid)) return;
  const std::wstring target = appendPath(root_, valid);
  // If cleaning the name turned it into that of an existing show, the operator did not ask to
  // replace that show, so nothing is done. A name typed exactly may replace one.
  if (valid != name && plat::fs::exists(target)) return;
  // Noted before the copy starts, so showCopied() can tell this copy from others.
  saveAsTarget_ = target;
  saveAsClicked_.setValue(std::int32_t{1});
  // A read-only (default) show gives its settings but not its snapshots.
  const bool readOnly = readOnly_.getValueAsLong() == 1;
  copyReplacing(currentShowPath(), target, readOnly ? L"!Snapshots" : L"", true,
                readOnly ? std::vector<std::wstring>{L"Snapshots"} : std::vector<std::wstring>{});
  // The bare name, not the path: showCopied() joins it with the root to see whether the finished
  // copy is to become the current show.
  copyShow_.setValue(valid);
}

void LocalShowListMaintainer::showCopied(const std::wstring& destination) {
  // The test for an empty target keeps a copy that did not come from "Save as" from being saved
  // over with the state in force.
  const bool savedAs = !saveAsTarget_.empty() && destination == saveAsTarget_;
  // The save is started before the show is made current, the same order as for the empty show in
  // loadDefaultShow().
  if (savedAs) shows_.saveShow(destination);
  const std::wstring& copied = copyShow_.getValueAsString();
  if (!copied.empty() && appendPath(root_, copied) == destination) {
    selectShow(destination);
    // Cleared once used, so a later copy to the same folder does not select the show again.
    copyShow_.setValue(std::wstring());
  }
  if (savedAs) saveAsTarget_.clear();
}

void LocalShowListMaintainer::showDeleted(const std::wstring& path) { shows_.forgetShow(path); }

void LocalShowListMaintainer::toggleDefaults() {
  const std::int32_t defaults = numberOfDefaultShows_.getValueAsLong();
  if (displayDefaults_.getValueAsLong() == 1) {
    displayDefaults_.setValue(std::int32_t{0});
    // With 3 defaults at the top, the selection moves by -3 so that it stays on the same show once
    // they are gone.
    moveSelection(-defaults);
    refreshList();
  } else {
    displayDefaults_.setValue(std::int32_t{1});
    refreshList();
    // In this direction the count is known only after the refresh, so the selection moves last.
    moveSelection(numberOfDefaultShows_.getValueAsLong());
  }
}

void LocalShowListMaintainer::hideDefaults() {
  displayDefaults_.setValue(std::int32_t{0});
  // Uses the count of the list still shown; after refreshList() it would be 0 and the selection
  // would not move.
  moveSelection(-numberOfDefaultShows_.getValueAsLong());
  refreshList();
}

void LocalShowListMaintainer::prepareHibernate(std::int32_t phase) {
  if (phase != 1) return;
  // Emptied first, as loadDefaultShow() returns early when the default show is already current.
  // With "Current Show" empty it is set, and so loaded, in any case.
  currentShow_.setValue(std::wstring());
  loadDefaultShow();
}

void LocalShowListMaintainer::otherAttributeChanged(zelk::Attribute& attribute) {
  // The value 0 marks the end of a save; only then are the show's files complete enough to list.
  if (&attribute == &saveInProgress_ && attribute.getValueAsLong() == 0) refreshList();
}

// ---- A show file held by a writer -------------------------------------------------

void LocalShowListMaintainer::showFileUnreadable(std::wstring& entry, int error) {
  ShowListMaintainer::showFileUnreadable(entry, error);
  // Other errors would not pass by waiting. One pending retry is enough for several held files,
  // since it lists the whole folder again.
  if (error != kSharingViolation || waitForAccess_ != nullptr) return;
  events::StandardEvents& standard = neighbours_.events.standardEvents();
  events::StandardEvent* event = standard.lookup(kWaitForFileAccess);
  // The event is found by name and may already exist, so it is created only when the lookup finds
  // none.
  if (event == nullptr) event = standard.create(kWaitForFileAccess);
  waitForAccess_ = event;
  event->addEventSink(&accessRetry_);
  event->fireDelayed(&accessRetry_, kAccessRetryMs);
}

void LocalShowListMaintainer::AccessRetry::onEvent(events::EventSink*) {
  // An exception from listing again is kept from running into the event code that called.
  zelk::runGuarded(kModule, L"the show list was not listed again", [this] { keeper.accessFree(); });
}

void LocalShowListMaintainer::accessFree() {
  if (waitForAccess_ == nullptr) return;
  waitForAccess_->removeEventSink(&accessRetry_);
  // Cleared before the refresh: if the file is still held, showFileUnreadable() finds no retry
  // pending and arms the next one. In the other order the waiting would end after one attempt.
  waitForAccess_ = nullptr;
  refreshList();
}

}  // namespace showmanagement
