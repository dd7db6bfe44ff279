/*
 * Loads, saves and recalls shows by turning changes of status attributes into requests to the
 * snapshot engine, and the engine's reports back into attribute values. A start recalls the
 * configuration, which brings the last show's folder into Current Show, and that change starts
 * loadShow. The paths it asks for wait in a list that read and readFailed empty until loading
 * ends. A save likewise lasts until its last file is reported written or failed. A report can come
 * inside the request itself, so these paths are noted before the engine is asked.
 */
#include "staticautomation/SnapshotControlImpl.h"

#include <algorithm>

#include "files/Files.h"
#include "hashlookup/HashLookup.h"
#include "isolation/Isolation.h"
#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "q47simulation/Q47Simulation.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr char kConfigLevel[] = "Config";
constexpr char kShow[] = "Show";
constexpr char kProduct[] = "Product";
constexpr char kSnapshot[] = "Snapshot";
constexpr char kCueList[] = "CueList";
constexpr char kGlobalFilter[] = "GlobalFilter";
// Stands in for a snapshot's name: copySnapshot returns it when no copy was made, and
// storeCueSnapshot gives it to a cue stored without a desk snapshot.
constexpr wchar_t kNotAvailable[] = L"notAvailable";
constexpr wchar_t kCategory[] = L"StaticAutomation";
// The two markers fill Current Show while the configuration's recall is pending. Both loadShow and
// saveConfiguration test for them, so a further marker has to be added in both places.
constexpr wchar_t kUninitialized[] = L"__Uninitialized";
constexpr wchar_t kResumeFromHibernate[] = L"__ResumeFromHibernate";
constexpr wchar_t kStartSnapshot[] = L"StartSnapshot";
// The configuration's last store before the backups go.
constexpr std::uint32_t kFinalStoreWaitMs = 5000;

void traceControl(const std::wstring& text) { plat::debugOutput(text + L"\n"); }

// The reference points into the status tree and must not outlive it.
zelk::Attribute& statusAttribute(status::Status& status, const char* category, const char* parameter,
                                 const char* attribute) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find(attribute);
}

std::int32_t longOf(const zelk::Attribute& attribute) { return attribute.getValueAsLong(); }

// ASCII digits only, so subtracting L'0' gives the digit's value in the two name functions below.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The part after the last backslash, and the part before it.
std::wstring fileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}
std::wstring folderOf(const std::wstring& path) {
  // Without a separator the folder is empty. isStartSnapshot refuses an empty show folder
  // beforehand, so such a path never matches there.
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The size test comes first, because the subtraction would wrap around for a text shorter than the
// ending.
bool endsWith(const std::wstring& text, const std::wstring& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// The next name is one above the largest number found, so gaps are not filled: "Snapshot     3"
// and "Snapshot    12" lead to "Snapshot    13". Names without a countable number are passed over,
// and an empty list gives number 1.
std::wstring nextSnapshotName(const std::vector<std::wstring>& names) {
  static const std::wstring kLetters = L"Snapshot";
  long long largest = 0;
  for (const std::wstring& name : names) {
    std::size_t i = 0;
    // This is a set of characters, not the word: "Shot 7" counts as 7 as well, while "Intro 9"
    // stops at its first letter and does not count.
    while (i < name.size() && kLetters.find(name[i]) != std::wstring::npos)
      ++i;
    while (i < name.size() && name[i] == L' ')
      ++i;
    long long number = 0;
    bool any = false;
    // The limit is tested before each digit is taken, so the largest value reached is
    // 999999999999, and neither the multiplication nor the later plus one can overflow.
    while (i < name.size() && isDigit(name[i]) && number < 100000000000LL) {
      number = number * 10 + (name[i] - L'0');
      any = true;
      ++i;
    }
    if (any) largest = std::max(largest, number);
  }
  std::wstring digits = std::to_wstring(largest + 1);
  // Aligns the number to the right in six places: 13 gets four spaces in front, and a number of
  // six or more digits gets none.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), L' ');
  return L"Snapshot" + digits;
}

// Changes the name until the list does not hold it; a free name comes back as it was. A last digit
// equal to the round's number is counted up in place: with "Cue1" and "Cue2" taken, "Cue1" turns
// into "Cue2" in round one and "Cue3" in round two. Any other ending gets the round's number
// appended, so a taken "Cue5" becomes "Cue51".
std::wstring makeUniqueName(std::wstring name, const std::vector<std::wstring>& names) {
  for (std::int32_t n = 1; std::find(names.begin(), names.end(), name) != names.end(); ++n) {
    // back() is undefined on an empty string. The zero character is no digit, so an empty name
    // takes the appending branch.
    const wchar_t last = name.empty() ? L'\0' : name.back();
    if (isDigit(last) && last - L'0' == n) {
      name.pop_back();
      name += std::to_wstring(n + 1);
    } else {
      name += std::to_wstring(n);
    }
  }
  return name;
}

// Resolves the path as text, without asking the disk: "D:/Data/./Shows/A/../B" becomes
// "D:\Data\Shows\B". Empty parts are dropped, so doubled, leading and trailing separators vanish.
// On false, normal keeps its former value.
bool normalFolder(const std::wstring& folder, std::wstring& normal) {
  std::vector<std::wstring> parts;
  std::size_t start = 0;
  // The bound includes the size, so the last part is read although no separator follows it; start
  // then lies beyond the size and the loop ends.
  while (start <= folder.size()) {
    std::size_t end = folder.find_first_of(L"\\/", start);
    if (end == std::wstring::npos) end = folder.size();
    const std::wstring part = folder.substr(start, end - start);
    if (part == L"..") {
      // The first part, such as the drive, cannot be climbed out of: "D:\.." fails.
      if (parts.size() <= 1) return false;
      parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  normal.clear();
  for (const std::wstring& part : parts)
    normal = normal.empty() ? part : normal + L"\\" + part;
  return true;
}

// Each attribute is looked up by name once, at construction, and then used by reference. The
// status and isolation trees therefore have to outlive this object. attributeChanged also relies
// on these references, since it tells the attributes apart by address.
struct SnapshotControlImpl::Handles {
  Handles(status::Status& status, isolation::Isolation& isolation)
      : currentCueIndex(statusAttribute(status, "Snapshot", "Cue List", "Current Index")),
        cueSnapshotNames(statusAttribute(status, "Snapshot", "Cue List", "Cue Snapshot Names")),
        uaSnapshotsCompleted(statusAttribute(status, "Snapshot", "Cue List", "UA Snapshot Completed OK")),
        selectedSnapshotName(statusAttribute(status, "Snapshot", "Snapshot List", "Selected Snapshot Name")),
        protectionEnabled(statusAttribute(status, "Snapshot", "Protection Enabled", "Value")),
        snapshotBeingRecalled(statusAttribute(status, "Snapshot", "Snapshot Being Recalled", "Value")),
        firstSnapshotApplied(statusAttribute(status, "Snapshot", "First Snapshot Applied", "Value")),
        deskSnapGlobal(statusAttribute(status, "Snapshot", "Cue Global Controls", "Desk Snap Global")),
        startApplyChanges(statusAttribute(status, "Snapshot", "Cue Global Controls", "Start Apply Changes")),
        globalFilterLoad(statusAttribute(status, "Snapshot", "Cue Global Controls", "Global Filter Load")),
        currentShow(statusAttribute(status, "Show", "Current Show", "Value")),
        isLoading(statusAttribute(status, "Show", "Current Show", "IsLoading")),
        isReadOnly(statusAttribute(status, "Show", "Current Show", "IsReadOnly")),
        saveAsClicked(statusAttribute(status, "Show", "Current Show", "SaveAsClicked")),
        saveInReadableFormat(statusAttribute(status, "Show", "Current Show", "SaveInReadableFormat")),
        copyShow(statusAttribute(status, "Show", "Copy Show", "Value")),
        defaultShow(statusAttribute(status, "Show", "Default Show", "Value")),
        showSaveInProgress(statusAttribute(status, "Show", "Show Save In Progress", "Value")),
        loadProgress(statusAttribute(status, "Files", "Progress", "Value")),
        coreStatus(statusAttribute(status, "System Information", "Core", "Status")),
        dspCapacityLevel(statusAttribute(status, "System Information", "Core", "DSP Capacity Level")),
        dspCapacityLevelSet(statusAttribute(status, "System Information", "Core", "DSP Capacity Level Set")),
        lockDesk(statusAttribute(status, "Desk", "Lock Desk", "Value")),
        scope(isolation.trees().find(kSnapshot).getAttributes()),
        useScope(scope.find("Use Scope")),
        useAutoModeFromScope(scope.find("Use AutoMode from Scope")),
        crossfade(scope.find("Crossfade")),
        switchPosition(scope.find("SwitchPosition")) {}

  zelk::Attribute& currentCueIndex;
  zelk::Attribute& cueSnapshotNames;
  zelk::Attribute& uaSnapshotsCompleted;
  zelk::Attribute& selectedSnapshotName;
  zelk::Attribute& protectionEnabled;
  zelk::Attribute& snapshotBeingRecalled;
  zelk::Attribute& firstSnapshotApplied;
  zelk::Attribute& deskSnapGlobal;
  zelk::Attribute& startApplyChanges;
  zelk::Attribute& globalFilterLoad;
  zelk::Attribute& currentShow;
  zelk::Attribute& isLoading;
  zelk::Attribute& isReadOnly;
  zelk::Attribute& saveAsClicked;
  zelk::Attribute& saveInReadableFormat;
  zelk::Attribute& copyShow;
  zelk::Attribute& defaultShow;
  zelk::Attribute& showSaveInProgress;
  zelk::Attribute& loadProgress;
  zelk::Attribute& coreStatus;
  zelk::Attribute& dspCapacityLevel;
  zelk::Attribute& dspCapacityLevelSet;
  zelk::Attribute& lockDesk;
  // Has to stay declared before the four references below: members are initialized in the order of
  // declaration, and those four are looked up in this one.
  zelk::Attributes& scope;
  zelk::Attribute& useScope;
  zelk::Attribute& useAutoModeFromScope;
  zelk::Attribute& crossfade;
  zelk::Attribute& switchPosition;
};

// Builds the parts in the order of their needs and ends by recalling the configuration. The status
// sinks are added before that recall, so changes it causes are heard.
SnapshotControlImpl::SnapshotControlImpl(zelk::Plugins& host, const SnapshotControlParts& parts)
    : host_(host), pool_(*parts.pool), engine_(*parts.engine), simulation_(*parts.simulation), post_(parts.post) {
  defaults_ = std::make_unique<DefaultValueSets>(host, *parts.xml);
  const zelk::HostSystemInformation system = host.getSystemInformation();
  productName_ = system.productName;
  productFile_ = productFileName(readProductNames(host, *parts.xml), host);
  // Takes the mapped product file name, so the product map has to be read before this.
  backups_ = std::make_unique<AutoBackups>(engine_, *parts.events, host, productFile_);
  files_ = files::findFiles(host);
  // The desk is optional. The search stops at the first bay of the wanted type, so at most one bay
  // gets the buttons; their numbers 0 and 1 are the ids that pressed tells apart.
  if (virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host)) {
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
      virtualdesk::Bay& bay = desk->bays().getAt(i);
      const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
      if (type == nullptr || type->getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
      buttons_.push_back(std::make_unique<ButtonWithLed>(*this, bay, "Store Snapshot", 0));
      buttons_.push_back(std::make_unique<ButtonWithLed>(*this, bay, "Undo Snapshot", 1));
      break;
    }
  }
  // Both trees are required, and they are tested before Handles takes references into them.
  status::Status* status = status::findStatus(host);
  isolation::Isolation* isolation = isolation::findIsolation(host);
  if (status == nullptr) throw NotFoundExceptionImpl("the snapshot control needs the status tree");
  if (isolation == nullptr) throw NotFoundExceptionImpl("the snapshot control needs the isolation trees");
  handles_ = std::make_unique<Handles>(*status, *isolation);
  showsFolder_ = appendPath(host.getValue(L"DataDirectory"), L"Shows");
  if (productName_ == L"Ke5k" || productName_ == L"Ke7k") {
    handles_->defaultShow.setValue(handles_->defaultShow.getValueAsString() + L" " + system.dspConfiguration);
  }
  // saveShow writes readable copies in this start mode only.
  normalStartMode_ = system.startMode == 2;
  handles_->selectedSnapshotName.addEventSink(this);
  handles_->isLoading.addEventSink(this);
  handles_->dspCapacityLevelSet.addEventSink(this);
  handles_->lockDesk.addEventSink(this);
  // An object whose constructor throws gets no destructor call, so the status sinks are taken back
  // here. The engine has not been subscribed to yet and needs no undoing.
  try {
    loadConfiguration(false);
  } catch (...) {
    unsubscribe();
    throw;
  }
  engine_.addEventSink(this);
  engineSubscribed_ = true;
}

SnapshotControlImpl::~SnapshotControlImpl() {
  // The status sinks go first, so that no attribute change starts a show load during the teardown.
  // The engine's sink stays until the wait is over, because writeFailed sets the flag that
  // storeConfigurationAndWait tests.
  unsubscribe();
  // The engine's reports of the last store are still heard.
  zelk::runGuarded(L"StaticAutomation", L"the configuration was not stored at the end",
                   [&] { storeConfigurationAndWait(); });
  if (engineSubscribed_) engine_.removeEventSink(this);
  // The buttons were built with a reference to this object, so they go while its other members
  // still exist.
  buttons_.clear();
  backups_.reset();
  defaults_.reset();
}

void SnapshotControlImpl::unsubscribe() {
  // This subscription has a flag of its own because loadConfiguration drops and renews it, so it
  // can be absent here. The other four are made together in the constructor.
  if (subscribedToCurrentShow_) handles_->currentShow.removeEventSink(this);
  subscribedToCurrentShow_ = false;
  handles_->selectedSnapshotName.removeEventSink(this);
  handles_->isLoading.removeEventSink(this);
  handles_->dspCapacityLevelSet.removeEventSink(this);
  handles_->lockDesk.removeEventSink(this);
}

// --- helpers ---------------------------------------------------------------

template <class Call>
void SnapshotControlImpl::tellCueList(const char* kind, Call&& call) {
  // Without a cue list control the call is dropped and traced once for each kind, so that repeated
  // reports such as snapshotRead do not fill the output. The kind is widened character by
  // character and has to be plain ASCII.
  if (cueList_ != nullptr) {
    call(*cueList_);
    return;
  }
  if (std::find(toldMissing_.begin(), toldMissing_.end(), kind) != toldMissing_.end()) return;
  toldMissing_.emplace_back(kind);
  traceControl(L"STATICAUTOMATION: no cue list control, " +
               std::wstring(kind, kind + std::char_traits<char>::length(kind)) + L" skipped");
}

void SnapshotControlImpl::postError(const std::wstring& text) {
  if (post_) post_(messagelog::kError, kCategory, text);
}

// Default values that are not found are posted as an error and do not stop the caller, so a show
// load goes on. Other exceptions pass through.
void SnapshotControlImpl::applyDefaults(const std::string& level) {
  try {
    defaults_->applyLevel(level);
  } catch (const zelk::NotFoundException&) {
    postError(L"Default values of the level " + std::wstring(level.begin(), level.end()) + L" not applied: " +
              zelk::currentExceptionText());
  }
}

// The path is awaited before the engine is asked: a cached snapshot is
// recalled, and its read told, inside the apply.
void SnapshotControlImpl::applyLevel(const std::string& level, const std::wstring& path) {
  // awaited_ shrinks as the reports come in, while requested_ keeps the full count, from which
  // loadShow works out the progress.
  awaited_.push_back(path);
  requested_.push_back(path);
  engine_.apply(level, path, false);
}

bool SnapshotControlImpl::readOnly() const { return longOf(handles_->isReadOnly) != 0; }

std::vector<std::wstring> SnapshotControlImpl::cueSnapshotNames() const {
  return handles_->cueSnapshotNames.getValueAsStringArray();
}

// The result has no extension; callers append the one of the layout they need.
std::wstring SnapshotControlImpl::snapshotBase(const std::wstring& name) const {
  return appendPath(appendPath(showFolder_, L"Snapshots"), name);
}

// The start snapshot of the loaded show, or one of its backups: a file
// "StartSnapshot" with a level's extension in the show folder, by whole name.
bool SnapshotControlImpl::isStartSnapshot(const std::wstring& path) const {
  // With "D:\Shows\A\" loaded, "D:\Shows\A\StartSnapshot.bk1" matches, but
  // "D:\Shows\A\StartSnapshot2.snp" and files in the Snapshots subfolder do not. Trailing
  // backslashes are cut because folderOf returns none, and upper and lower case count as
  // different.
  std::wstring folder = showFolder_;
  while (!folder.empty() && folder.back() == L'\\')
    folder.pop_back();
  if (folder.empty() || folderOf(path) != folder) return false;
  const std::wstring name = fileNameOf(path);
  for (const wchar_t* extension : {L".snp_v3", L".snp", L".bk1", L".bk2"})
    if (name == std::wstring(kStartSnapshot) + extension) return true;
  return false;
}

// Only folders below the Shows folder pass, not that folder itself. Both paths are normalized
// first, so "Shows\A\..\..\Config" is compared as "Config" and refused. The character after the
// common part has to be a backslash, or "ShowsReadable\A" would pass too. A refusal also posts an
// error, so callers just return.
bool SnapshotControlImpl::insideShows(const std::wstring& folder) {
  std::wstring normal;
  std::wstring shows;
  // The file system's case rule: a name missing in its case matches in another.
  if (normalFolder(folder, normal) && normalFolder(showsFolder_, shows) && normal.size() > shows.size() &&
      plat::equalsIgnoreAsciiCase(std::wstring_view(normal).substr(0, shows.size()), shows) &&
      normal[shows.size()] == L'\\') {
    return true;
  }
  postError(L"Show folder outside the show folders: " + folder);
  return false;
}

// --- snapshots of the show --------------------------------------------------

void SnapshotControlImpl::recallSnapshot(const std::wstring& name, bool useAutoModeScope, std::int32_t switchPosition,
                                         std::int32_t crossfadeTime, bool recallDesk, bool /*recallUA*/) {
  // One of the two global controls standing at 1 is enough to let the recall through.
  if (longOf(handles_->deskSnapGlobal) != 1 && longOf(handles_->startApplyChanges) != 1) return;
  // The plug-in rack's device snapshot comes with its link.
  if (!recallDesk) return;
  (useAutoModeScope ? handles_->useAutoModeFromScope : handles_->useScope).setValue(std::int32_t{1});
  std::int32_t crossfade = crossfadeTime;
  // A time equal to the one held is raised by one, so the attribute receives a differing value:
  // 500 over 500 is set as 501. Zero stays zero.
  if (crossfade != 0 && crossfade == longOf(handles_->crossfade)) crossfade += 1;
  // Everything the recall depends on is set before the apply, since a cached snapshot is recalled
  // inside it. The scope attribute switched on above goes back to 0 in read.
  handles_->switchPosition.setValue(switchPosition);
  handles_->crossfade.setValue(crossfade);
  // The defaults come first, so that the snapshot's own values then replace them.
  applyDefaults(kSnapshot);
  engine_.apply(kSnapshot, snapshotFileName(snapshotBase(name)), false);
}

// Does nothing for a read-only show or an empty cue list. A name in the list loses both layouts,
// and its device file goes along if the long layout was there; a name outside the list loses the
// long layout alone.
void SnapshotControlImpl::deleteSnapshot(const std::wstring& name) {
  const std::vector<std::wstring> names = cueSnapshotNames();
  if (names.empty() || readOnly()) return;
  const std::wstring base = snapshotBase(name);
  // The result says whether the file was there, not whether it could be deleted. The cache entry
  // is dropped only after the file has gone, so a failed delete leaves both in place.
  auto remove = [&](const std::wstring& path) {
    if (!engine_.exists(path)) return false;
    if (plat::fs::deleteFile(path).ok()) engine_.removeCached(kSnapshot, path);
    return true;
  };
  if (std::find(names.begin(), names.end(), name) == names.end()) {
    remove(base + L".snp_v3");
    return;
  }
  if (remove(base + L".snp_v3")) {
    (void)plat::fs::deleteFile(appendPath(appendPath(showFolder_, L"UA_Snapshots"), name + L".ua"));
  }
  remove(base + L".snp");
}

// The layouts are updated independently: a snapshot that has just a ".snp" gets the short update
// alone, and one without files gets none.
void SnapshotControlImpl::updateSnapshot(const std::wstring& name) {
  const std::vector<std::wstring> names = cueSnapshotNames();
  if (std::find(names.begin(), names.end(), name) == names.end() || readOnly()) return;
  const std::wstring base = snapshotBase(name);
  if (engine_.exists(base + L".snp_v3")) {
    updateUaSnapshot(name);
    engine_.update(kSnapshot, base + L".snp_v3", false);
  }
  if (engine_.exists(base + L".snp")) engine_.updateShort(kSnapshot, base + L".snp");
}

// Renames the files of the cue at the current index. newName is changed to the unique form, so the
// caller has to go on with the value it gets back. An index outside the list returns false and
// leaves newName as it was.
bool SnapshotControlImpl::renameSnapshot(std::wstring& newName) {
  const std::vector<std::wstring> names = cueSnapshotNames();
  const std::int32_t index = longOf(handles_->currentCueIndex);
  if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return false;
  newName = makeUniqueName(newName, names);
  const std::wstring& unique = newName;
  bool renamed = true;
  const std::wstring oldBase = snapshotBase(names[static_cast<std::size_t>(index)]);
  const std::wstring newBase = snapshotBase(unique);
  for (const wchar_t* extension : {L".snp_v3", L".snp"}) {
    const std::wstring oldPath = oldBase + extension;
    const std::wstring newPath = newBase + extension;
    // A missing layout is no failure, and the result stays true. After a failed rename the loop
    // still tries the other layout.
    if (!engine_.exists(oldPath)) continue;
    if (!plat::fs::rename(oldPath, newPath).ok()) {
      postError(L"Change filename failed, snashot name may not exist.");
      renamed = false;
      continue;
    }
    // The device snapshot of the pair follows with the plug-in rack's link.
    engine_.renameCached(kSnapshot, oldPath, newPath);
  }
  return renamed;
}

bool SnapshotControlImpl::uaSnapshotExists(const std::wstring&) { return false; }

void SnapshotControlImpl::updateUaSnapshot(const std::wstring&) {}

// Copies the files under the next free number and returns that name, without adding a cue. A
// read-only show, a missing show folder, a missing file service or a failed copy gives the
// placeholder name instead.
std::wstring SnapshotControlImpl::copySnapshot(const std::wstring& source) {
  if (readOnly() || showFolder_.empty()) return kNotAvailable;
  const std::wstring name = nextSnapshotName(cueSnapshotNames());
  if (files_ == nullptr) {
    postError(L"Copy of the snapshot " + source + L" failed: no file service");
    return kNotAvailable;
  }
  const std::wstring from = snapshotBase(source);
  const std::wstring to = snapshotBase(name);
  const std::wstring uaFolder = appendPath(showFolder_, L"UA_Snapshots");
  try {
    if (engine_.exists(from + L".snp_v3")) {
      files_->copyFile(from + L".snp_v3", to + L".snp_v3", true);
      // The device file is looked for only when the long layout exists, the same pairing that
      // deleteSnapshot uses.
      const std::wstring ua = appendPath(uaFolder, source + L".ua");
      if (engine_.exists(ua)) files_->copyFile(ua, appendPath(uaFolder, name + L".ua"), true);
    }
    if (engine_.exists(from + L".snp")) files_->copyFile(from + L".snp", to + L".snp", true);
  } catch (const files::FileException&) {
    postError(L"Copy of the snapshot " + source + L" failed: " + zelk::currentExceptionText());
    return kNotAvailable;
  }
  return name;
}

// Stores the long layout alone and adds no cue. The number comes from the cue list, so the same
// name is given again until the caller has entered it there. An empty result means that nothing
// was stored.
std::wstring SnapshotControlImpl::storeSnapshot() {
  if (readOnly() || showFolder_.empty()) return {};
  const std::wstring name = nextSnapshotName(cueSnapshotNames());
  engine_.make(kSnapshot, snapshotBase(name) + L".snp_v3", false, false);
  return name;
}

void SnapshotControlImpl::storeCueSnapshot() {
  if (readOnly() || showFolder_.empty()) return;
  // With the desk snapshot switched off a cue is still inserted; it carries the placeholder name,
  // and no file is made.
  if (longOf(handles_->deskSnapGlobal) == 0) {
    tellCueList("insertCue", [&](CueListControl& control) { control.insertCue(kNotAvailable, false); });
    return;
  }
  // The name is taken once for both layouts and the cue. Asked for again after insertCue, the
  // function could already answer with the next number.
  const std::wstring name = nextSnapshotName(cueSnapshotNames());
  // The device snapshot of the same name comes with the plug-in rack's link.
  engine_.make(kSnapshot, snapshotBase(name) + L".snp_v3", false, false);
  tellCueList("insertCue", [&](CueListControl& control) { control.insertCue(name, false); });
  engine_.makeShort(kSnapshot, snapshotBase(name) + L".snp");
}

void SnapshotControlImpl::storeCueList() {
  // No cue list is stored while a snapshot is being recalled, nor for a read-only show or without
  // a show folder.
  if (showFolder_.empty() || readOnly() || longOf(handles_->snapshotBeingRecalled) != 0) return;
  engine_.make(kCueList, appendPath(showFolder_, L"CueList.snp_v4_8"), false, false);
  engine_.make(kCueList, appendPath(showFolder_, L"CueList.snp_v3"), false, false);
  engine_.makeShort(kCueList, appendPath(showFolder_, L"CueList.snp"));
}

// Writes the snapshots named in the cue list, not those found on disk, with the same flag that
// saveShow sets for its readable copies.
void SnapshotControlImpl::storeAllSnapshots(const std::wstring& folder) {
  const std::wstring snapshots = appendPath(folder, L"Snapshots");
  createDirectories(snapshots);
  for (const std::wstring& name : cueSnapshotNames())
    engine_.make(kSnapshot, appendPath(snapshots, name + L".snp_v3"), true, false);
}

void SnapshotControlImpl::pressed(int id, std::int32_t value) {
  // Reacts to the value 1 alone, so other values such as a release do nothing. The ids are those
  // given to the buttons in the constructor.
  if (value != 1) return;
  if (id == 0 && !uaStorePending_) storeCueSnapshot();
  if (id == 1) engine_.undo(kSnapshot);
}

// --- the show side ----------------------------------------------------------

void SnapshotControlImpl::loadConfiguration(bool resuming) {
  // Used at the start and again after hibernation. The backups stop here and start again in read,
  // once the configuration's recall is reported.
  resuming_ = resuming;
  backups_->stop();
  // The sink goes before Current Show is rewritten below, so neither the empty text nor the marker
  // is taken for a show to load.
  if (subscribedToCurrentShow_) {
    handles_->currentShow.removeEventSink(this);
    subscribedToCurrentShow_ = false;
  }
  applyDefaults(kConfigLevel);
  const std::wstring configFolder = pool_.directory(L"Config");
  std::wstring file = backups_->backupFor(snapshotFileName(appendPath(configFolder, L"Config")));
  backups_->setConfigDirectory(configFolder);
  if (!engine_.exists(file)) {
    traceControl(L"STATICAUTOMATION: snapshots doesn't exist " + file);
    handles_->currentShow.setValue(std::wstring());
    // Neither file exists: the long layout goes to ".snp_v3" (the name
    // asked for would be the short companion's) and is recalled from there.
    file = appendPath(configFolder, L"Config.snp_v3");
    engine_.make(kConfigLevel, file, false, false);
    engine_.makeShort(kConfigLevel, backups_->backupFor(appendPath(configFolder, L"Config.snp")));
    // No show is named yet, so loadShow has no start snapshot whose read could set this.
    handles_->firstSnapshotApplied.setValue(std::int32_t{1});
  }
  // The marker is in place before the sink returns. The recall then replaces it with the last
  // show's folder, and attributeChanged hands that to loadShow.
  handles_->currentShow.setValue(std::wstring(resuming ? kResumeFromHibernate : kUninitialized));
  handles_->currentShow.addEventSink(this);
  subscribedToCurrentShow_ = true;
  engine_.apply(kConfigLevel, file, false);
}

void SnapshotControlImpl::loadShow(const std::wstring& folder) {
  const std::wstring show = backups_->backupFor(snapshotFileName(appendPath(folder, L"Show")));
  if (resuming_) {
    traceControl(L"STATICAUTOMATION: Load show: " + show);
    resuming_ = false;
  }
  // The markers are no folders. They are turned away before insideShows, which would post an error
  // for them.
  if (folder == kUninitialized || folder == kResumeFromHibernate) return;
  if (!insideShows(folder)) return;
  if (!engine_.exists(show)) return;
  if (post_) post_(messagelog::kSysInfo, kCategory, L"Loading show " + folder);
  // Set after the early returns, so a refused or missing show does not leave the loading state
  // switched on.
  handles_->isLoading.setValue(std::int32_t{1});
  awaited_.clear();
  requested_.clear();
  // While this is true awaitedDone only strikes paths off the list. Otherwise the first cached
  // file, read inside its own request, would empty the list and end the load before the next file
  // was asked for.
  requesting_ = true;
  // Has to be set before the start snapshot is applied, since isStartSnapshot compares with it and
  // the report can come inside the apply.
  showFolder_ = folder;
  simulation_.loadFrames(appendPath(folder, L"IOCards.xml"));
  // With Copy Show filled no level is applied. Nothing is awaited then, and the load ends at once
  // below.
  if (!handles_->copyShow.getValueAsString().empty()) {
    backups_->setShowDirectory(folder, false);
  } else {
    backups_->setShowDirectory(folder, true);
    applyDefaults(kShow);
    const bool globalFilter = longOf(handles_->globalFilterLoad) == 1;
    // The ending has to match exactly: a show in ".snp_v3" or from a backup with another extension
    // leaves the protection as it is.
    if (endsWith(show, L".snp") && globalFilter) handles_->protectionEnabled.setValue(std::int32_t{0});
    applyLevel(kShow, show);
    const std::wstring product = backups_->backupFor(snapshotFileName(appendPath(folder, productFile_)));
    if (engine_.exists(product)) applyLevel(kProduct, product);
    // The ".snp_v4_8" file wins; the other two layouts are tried only when it is missing, and a
    // show without a cue list file is loaded without one.
    const std::wstring cues48 = backups_->backupFor(appendPath(folder, L"CueList.snp_v4_8"));
    const std::wstring cues = backups_->backupFor(snapshotFileName(appendPath(folder, L"CueList")));
    if (engine_.exists(cues48)) {
      applyLevel(kCueList, cues48);
    } else if (engine_.exists(cues)) {
      applyLevel(kCueList, cues);
    }
    applyDefaults(kSnapshot);
    const std::wstring start = backups_->backupFor(snapshotFileName(appendPath(folder, kStartSnapshot)));
    if (!engine_.exists(start)) {
      // Without a start snapshot no report will set this, so it is set here.
      handles_->firstSnapshotApplied.setValue(std::int32_t{1});
    } else {
      applyLevel(kSnapshot, start);
    }
    if (globalFilter) {
      const std::wstring filter = backups_->backupFor(snapshotFileName(appendPath(folder, L"GlobalFilter")));
      if (engine_.exists(filter)) applyLevel(kGlobalFilter, filter);
    }
  }
  // Cached files were read while they were asked for: they count as done.
  requesting_ = false;
  // Either all files were cached or none was asked for, so no later report would end the load.
  if (awaited_.empty()) {
    handles_->isLoading.setValue(std::int32_t{0});
    handles_->loadProgress.setValue(1.0);
  } else {
    // Each file counts the same. With five requested and two already read, the step is 0.2 and
    // progress starts at 0.4; awaitedDone adds 0.2 for each further file. The list is not empty
    // here, so the division has a divisor of at least one.
    progressStep_ = 1.0 / static_cast<double>(requested_.size());
    handles_->loadProgress.setValue(progressStep_ * static_cast<double>(requested_.size() - awaited_.size()));
  }
  if (post_) post_(messagelog::kSysInfo, kCategory, L"Loading show done.");
}

// Asks the engine for the long layouts first and the short ones after them. The state "in
// progress" set here lasts until saveFileDone hears of the last short file.
void SnapshotControlImpl::saveShow(const std::wstring& folder) {
  if (folder.empty() || !insideShows(folder)) return;
  const bool readable = normalStartMode_ && longOf(handles_->saveInReadableFormat) == 1;
  handles_->showSaveInProgress.setValue(std::int32_t{1});
  engine_.make(kShow, appendPath(folder, L"Show.snp_v3"), false, false);
  engine_.make(kProduct, appendPath(folder, productFile_ + L".snp_v3"), false, false);
  // The cues are cleared before the cue list is asked for, so the save of a read-only show does
  // not take them along.
  if (longOf(handles_->isReadOnly) == 1) tellCueList("clearCues", [](CueListControl& control) { control.clearCues(); });
  engine_.make(kCueList, appendPath(folder, L"CueList.snp_v4_8"), false, false);
  engine_.make(kCueList, appendPath(folder, L"CueList.snp_v3"), false, false);
  engine_.make(kSnapshot, appendPath(folder, L"StartSnapshot.snp_v3"), false, false);
  engine_.make(kGlobalFilter, appendPath(folder, L"GlobalFilter.snp_v3"), false, false);
  simulation_.saveFrames(appendPath(folder, L"IOCards.xml"));
  engine_.makeShort(kShow, appendPath(folder, L"Show.snp"));
  engine_.makeShort(kProduct, appendPath(folder, productFile_ + L".snp"));
  const std::wstring end = appendPath(folder, L"StartSnapshot.snp");
  // Noted before the request, so a report that comes at once finds it. Two saves that overlap
  // leave two entries, and the progress state ends only with the second.
  saveEnds_.push_back(end);
  engine_.makeShort(kSnapshot, end);
  if (!readable) return;
  // The lookups are loaded once, at the first readable save. The flag is set after both loads, so
  // a load that throws is tried again next time; a missing service is traced once but looked for
  // at each save.
  if (!lookupsLoaded_) {
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host_);
    if (lookups == nullptr) {
      if (!lookupsMissingTold_) traceControl(L"STATICAUTOMATION: no hash lookup, no readable copies");
      lookupsMissingTold_ = true;
      return;
    }
    lookups->shortLookup().load();
    lookups->longLookup().load();
    lookupsLoaded_ = true;
  }
  std::wstring readableFolder = folder;
  // Takes the last match and replaces its seven characters, both backslashes included:
  // "D:\Data\Shows\Tour" becomes "D:\Data\ShowsReadable\Tour".
  const std::size_t shows = readableFolder.rfind(L"\\Shows\\");
  if (shows != std::wstring::npos) readableFolder.replace(shows, 7, L"\\ShowsReadable\\");
  createDirectories(readableFolder);
  engine_.make(kShow, appendPath(readableFolder, L"Show.snp_v3"), true, false);
  engine_.make(kProduct, appendPath(readableFolder, productFile_ + L".snp_v3"), true, false);
  engine_.make(kCueList, appendPath(readableFolder, L"CueList.snp_v4_8"), true, false);
  engine_.make(kSnapshot, appendPath(readableFolder, L"StartSnapshot.snp_v3"), true, false);
  engine_.make(kGlobalFilter, appendPath(readableFolder, L"GlobalFilter.snp_v3"), true, false);
  storeAllSnapshots(readableFolder);
}

void SnapshotControlImpl::saveShowAs(const std::wstring& folder) {
  // The qualified name reaches the free function that this member hides. It makes the subfolders
  // and then calls back into saveShow.
  staticautomation::saveShowAs(folder, [this](const std::wstring& show) { saveShow(show); });
}

void SnapshotControlImpl::renameShow(const std::wstring& oldFolder, const std::wstring& newFolder) {
  // The result is the folder to go on with, so showFolder_ changes only when the loaded show
  // itself was renamed.
  showFolder_ = staticautomation::renameShow(engine_, showFolder_, readOnly(), oldFolder, newFolder);
}

void SnapshotControlImpl::forgetShow(const std::wstring& folder) { staticautomation::forgetShow(engine_, folder); }

void SnapshotControlImpl::saveConfiguration() {
  // Until the configuration's recall has come, "Current Show" holds its
  // marker in place of the last show: the file still holds both.
  const std::wstring& current = handles_->currentShow.getValueAsString();
  if (current == kUninitialized || current == kResumeFromHibernate) {
    traceControl(L"STATICAUTOMATION: the configuration is not stored before its recall has come");
    return;
  }
  const std::wstring configFolder = pool_.directory(L"Config");
  engine_.make(kConfigLevel, appendPath(configFolder, L"Config.snp_v3"), false, false);
  engine_.makeShort(kConfigLevel, appendPath(configFolder, L"Config.snp"));
}

// The configuration's last store, seen written before its backups may go:
// a store still queued or failed keeps them for the next start.
void SnapshotControlImpl::storeConfigurationAndWait() {
  // Cleared before the store, so a failure of an earlier one does not count. writeFailed sets it
  // again during the wait, which requires the engine's sink to be still subscribed.
  configurationWriteFailed_ = false;
  saveConfiguration();
  if (engine_.waitForWrites(kFinalStoreWaitMs) && !configurationWriteFailed_) {
    backups_->configurationStored();
  } else {
    traceControl(L"STATICAUTOMATION: the configuration's last store was not seen written, its backups stay");
  }
}

void SnapshotControlImpl::prepareHibernate(std::int32_t phase) {
  if (phase != 1) return;
  traceControl(L"STATICAUTOMATION: Prepare before Hibernating...");
  // The backups stop before the last store, so they do not run alongside it.
  backups_->stop();
  storeConfigurationAndWait();
  backups_->deleteAllBackups();
}

void SnapshotControlImpl::resumeHibernate() {
  // Three products wait for their core before the configuration and the show are loaded, unless
  // the core status is -1. The others go on at once.
  const bool deferring = productName_ == L"Ru2r" || productName_ == L"Ze4v" || productName_ == L"Ta6r";
  if (!deferring || longOf(handles_->coreStatus) == -1) {
    continueDeferredStart();
    return;
  }
  traceControl(L"SnapshotControlImpl::resumeHibernate() - lock desk for deferred config and last active show load");
  // The locked desk marks the waiting time. attributeChanged ends it when the capacity level is
  // reported set, or when someone unlocks the desk by hand.
  handles_->lockDesk.setValue(std::int32_t{1});
  deferredStart_ = true;
  backups_->stop();
}

void SnapshotControlImpl::continueDeferredStart() {
  // Cleared first, so that the unlocking which follows in attributeChanged does not begin the
  // start a second time.
  deferredStart_ = false;
  backups_->deleteShowBackups();
  loadConfiguration(true);
  handles_->protectionEnabled.setValue(std::int32_t{0});
}

// --- reactions --------------------------------------------------------------

void SnapshotControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // The sender is recognized by address, which works because Handles refers to the very attributes
  // subscribed to.
  zelk::runGuarded(L"StaticAutomation", L"a status change was not followed", [&] {
    if (&attribute == &handles_->currentShow) {
      const std::wstring& folder = attribute.getValueAsString();
      if (!folder.empty()) loadShow(folder);
      // The plug-in rack's link is offered again here once it exists.
    } else if (&attribute == &handles_->isLoading) {
      // The end of a load also takes back a pending "save as" click.
      if (longOf(attribute) == 0) handles_->saveAsClicked.setValue(std::int32_t{0});
    } else if (&attribute == &handles_->dspCapacityLevelSet) {
      if (deferredStart_ && longOf(attribute) == 1) {
        traceControl(
            L"SnapshotControlImpl::attributeChanged() - initiate deferred config and last active show load and "
            L"unlock desk - DSPCL=" +
            std::to_wstring(longOf(handles_->dspCapacityLevel)));
        continueDeferredStart();
        // Comes after continueDeferredStart has cleared deferredStart_; in the other order this
        // change would reach the lockDesk branch below and start the load from there.
        handles_->lockDesk.setValue(std::int32_t{0});
      }
    } else if (&attribute == &handles_->lockDesk) {
      if (deferredStart_ && longOf(attribute) == 0) {
        traceControl(
            L"SnapshotControlImpl::attributeChanged() - initiate deferred config and last active show load with "
            L"manual desk unlock");
        continueDeferredStart();
      }
    }
  });
}

void SnapshotControlImpl::awaitedDone(const std::wstring& path) {
  // A path that is not awaited is ignored. Of equal paths one is struck off for each report.
  const auto found = std::find(awaited_.begin(), awaited_.end(), path);
  if (found == awaited_.end()) return;
  awaited_.erase(found);
  // loadShow works out the progress itself once it has asked for everything.
  if (requesting_) return;
  if (!awaited_.empty()) {
    handles_->loadProgress.setValue(handles_->loadProgress.getValueAsDouble() + progressStep_);
  } else {
    // Set to exactly 1.0 instead of adding the last step, since sums of fractions such as 1/3 can
    // miss it.
    handles_->loadProgress.setValue(1.0);
    handles_->isLoading.setValue(std::int32_t{0});
  }
}

void SnapshotControlImpl::read(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA) return;
  zelk::runGuarded(L"StaticAutomation", L"a recalled snapshot was not followed", [&] {
    if (level == kConfigLevel) {
      // The counterpart of the stop in loadConfiguration: backups run only after the configuration
      // has been recalled.
      backups_->start();
    } else if (level == kSnapshot) {
      if (isStartSnapshot(path)) {
        // The protection returns with the show's start snapshot; recalls of other snapshots leave
        // it alone.
        if (longOf(handles_->protectionEnabled) == 0) handles_->protectionEnabled.setValue(std::int32_t{1});
        handles_->firstSnapshotApplied.setValue(std::int32_t{1});
      }
      // Takes back what recallSnapshot switched on, so the scope holds for one recall.
      handles_->useScope.setValue(std::int32_t{0});
      handles_->useAutoModeFromScope.setValue(std::int32_t{0});
      tellCueList("snapshotRead", [&](CueListControl& control) { control.snapshotRead(level, path); });
    } else if (level == kShow) {
      tellCueList("snapshotRead", [&](CueListControl& control) { control.snapshotRead(level, path); });
    } else if (level == kCueList) {
      tellCueList("scopeChanged", [&](CueListControl& control) {
        control.scopeChanged("notPerChannel");
        control.refreshCueScopes();
      });
    }
  });
  // Kept outside the guarded part, so a failure in the reactions above does not keep the load from
  // ending. A report with nothing awaited, such as a single recalled snapshot, also leaves the
  // attributes in the finished state.
  if (requesting_) {
    awaitedDone(path);
  } else if (awaited_.empty()) {
    handles_->loadProgress.setValue(1.0);
    handles_->isLoading.setValue(std::int32_t{0});
  } else {
    awaitedDone(path);
  }
}

void SnapshotControlImpl::readFailed(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA) return;
  zelk::runGuarded(L"StaticAutomation", L"a failed recall was not followed", [&] {
    // A start snapshot that cannot be read has the same effect on these two attributes as one that
    // was read; otherwise they would stay as they were before the load.
    if (level == kSnapshot && isStartSnapshot(path)) {
      if (longOf(handles_->protectionEnabled) == 0) handles_->protectionEnabled.setValue(std::int32_t{1});
      handles_->firstSnapshotApplied.setValue(std::int32_t{1});
    }
    tellCueList("snapshotReadFailed", [&](CueListControl& control) { control.snapshotReadFailed(level, path, isUA); });
  });
  // A failed file counts as done, or the load would never end.
  awaitedDone(path);
}

void SnapshotControlImpl::written(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA) return;
  zelk::runGuarded(L"StaticAutomation", L"a stored snapshot was not followed", [&] {
    tellCueList("snapshotWritten", [&](CueListControl& control) { control.snapshotWritten(level, path); });
  });
  saveFileDone(level, path);
}

// The last file of a save, written or failed, ends it.
void SnapshotControlImpl::saveFileDone(const std::string& level, const std::wstring& path) {
  // Only the short start snapshot that saveShow noted can match. Cue snapshots have the same level
  // but other paths, and are passed over.
  if (level != kSnapshot) return;
  const auto end = std::find(saveEnds_.begin(), saveEnds_.end(), path);
  if (end == saveEnds_.end()) return;
  // One entry goes for each report, so a folder saved twice in a row needs both reports before the
  // state is taken back.
  saveEnds_.erase(end);
  if (saveEnds_.empty()) handles_->showSaveInProgress.setValue(std::int32_t{0});
}

void SnapshotControlImpl::writeFailed(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA) return;
  // Read by storeConfigurationAndWait, which then does not report the configuration as stored to
  // the backups.
  if (level == kConfigLevel) configurationWriteFailed_ = true;
  saveFileDone(level, path);
}

}  // namespace staticautomation
