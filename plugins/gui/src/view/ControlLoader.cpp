/*
 * Loads control libraries on demand, creates controls from them and hosts each one with its place,
 * clipping and repaint state. init picks the folder and loads the shared controls library, which
 * has to happen before controls are created, since each receives a pointer to that library. host
 * goes through create and entryOf, which remember both loaded and failed libraries, so each is
 * tried once until unload. A control that cannot be made still gets a host, which paints a blank
 * area in its place.
 */
#include "guiview/ControlLoader.h"

#include <algorithm>
#include <utility>

#include "GuiTrace.h"
#include "platform/draw/text_recording.h"
#include "platform/fs.h"

namespace guiview {

namespace draw = plat::draw;

namespace {

// Falls back to the trace when no poster was given, so a failure is not lost.
void report(const messagelog::MessagePoster& post, const std::wstring& text) {
  if (post) {
    post(messagelog::kSysError, L"Gui", text);
  } else {
    guimodel::traceGui(text);
  }
}

// A library name names a file of the folder: no separator, no drive, not a
// folder of its own.
bool isBareFileName(const std::wstring& name) {
  // The name is joined to the folder to form a path, so a separator, a drive colon or a dot name
  // could lead out of it, and an embedded null could cut the path short. An empty name passes;
  // create turns that away earlier.
  return name != L"." && name != L".." && name.find_first_of(L"/\\:") == std::wstring::npos &&
         name.find(L'\0') == std::wstring::npos;
}

}  // namespace

// --- ControlsLibraryImpl ---

bool ControlsLibraryImpl::load(const std::wstring& configurationPath, const std::wstring& folder,
                               const std::wstring& extension, const std::wstring& productName,
                               const messagelog::MessagePoster& post) {
  unload();
  const std::wstring file = folder + L"\\" + libraryName + extension;
  // A missing file is kept apart from a failed load: it is not reported here, and init asks
  // notBuilt to report it in its own way.
  notBuilt_ = !plat::fs::exists(file);
  if (notBuilt_) return false;
  library_ = plat::Library::load(file);
  if (!library_) {
    report(post, L"Loading '" + plat::fs::mapPath(file) + L"' failed.");
    return false;
  }
  auto* create = library_.function<ControlsLibraryCreateFunction>("Create");
  auto* getImageList = library_.function<ControlsLibraryGetImageListFunction>("GetImageList");
  auto* getColor = library_.function<ControlsLibraryGetColorFunction>("GetColor");
  auto* getFont = library_.function<ControlsLibraryGetFontFunction>("GetFont");
  // A library without all four exports is one whose Create failed.
  if (create == nullptr || getImageList == nullptr || getColor == nullptr || getFont == nullptr ||
      !create(configurationPath, productName)) {
    report(post, L"Creating ControlsLibrary failed. Config path: " + configurationPath);
    return false;
  }
  // The pointers are stored only once Create has succeeded. After any failure they stay null and
  // the getters answer with defaults.
  getImageList_ = getImageList;
  getColor_ = getColor;
  getFont_ = getFont;
  return true;
}

// The pointers lead into the library's code, so they are cleared before it is unloaded; a later
// look-up then gets a default instead of a call into code that is gone.
void ControlsLibraryImpl::unload() {
  getImageList_ = nullptr;
  getColor_ = nullptr;
  getFont_ = nullptr;
  library_.unload();
}

zelk::ImageList* ControlsLibraryImpl::GetImageList(const std::wstring& name) {
  return getImageList_ != nullptr ? getImageList_(name) : nullptr;
}

// Black stands in when no library is loaded, as a colour has no null value to return.
draw::Colour ControlsLibraryImpl::GetColor(const std::wstring& name) {
  return getColor_ != nullptr ? getColor_(name) : draw::rgb(0, 0, 0);
}

const draw::Font* ControlsLibraryImpl::GetFont(const std::wstring& name) {
  return getFont_ != nullptr ? getFont_(name) : nullptr;
}

// --- ControlLoader ---

ControlLoader::ControlLoader(messagelog::MessagePoster post) : post_(std::move(post)) {}

ControlLoader::~ControlLoader() { unload(); }

// Chooses folder and extension together, and entryOf builds every later path from the two. A
// controls library that fails to load does not stop the start: controls can still be created and
// get the default answers.
void ControlLoader::init(const std::wstring& mainDirectory, const std::wstring& productName) {
  owner_.check("the control loader initialised off the main thread");
  const std::wstring candidate = mainDirectory + L"\\controls\\bin_release";
  if (plat::fs::isFolder(candidate)) {
    folder_ = candidate;
    extension_ = L".so";
  } else {
    folder_ = mainDirectory;
    extension_ = L".control";
  }
  if (!controlsLibrary_.load(mainDirectory + L"\\system\\controls\\ControlsLibrary", folder_, extension_, productName,
                             post_) &&
      controlsLibrary_.notBuilt())
    refuseNotBuilt(ControlsLibraryImpl::libraryName, folder_ + L"\\" + ControlsLibraryImpl::libraryName + extension_);
  // Stays null unless checking is switched on, and create and host hand it on in either case.
  check_ = ControlCheck::fromEnvironment();
}

// Controls must be gone before this runs, because their code lives in the libraries released here.
// The control libraries go first and the shared controls library last, since the controls were
// given a pointer to it. Clearing failed_ allows every name to be tried again after a new init.
void ControlLoader::unload() {
  owner_.check("the control loader unloaded off the main thread");
  // A single missing library was already reported in full by refuseNotBuilt, so the total is
  // traced only from two upwards.
  if (notBuilt_.size() > 1)
    guimodel::traceGui(std::to_wstring(notBuilt_.size()) + L" control libraries were not built");
  notBuilt_.clear();
  for (auto& [name, loaded] : libraries_)
    loaded.library.unload();
  libraries_.clear();
  failed_.clear();
  controlsLibrary_.unload();
}

// Entering the name in failed_ makes entryOf return early next time, so the same failure is
// reported once and the disk is not asked again.
void ControlLoader::refuse(const std::wstring& libraryName, const std::wstring& text) {
  failed_.insert(libraryName);
  report(post_, text);
}

// Only the first missing library is posted. The shared controls library counts too: if init found
// it missing, a control library missing later adds to the total silently.
void ControlLoader::refuseNotBuilt(const std::wstring& libraryName, const std::wstring& path) {
  failed_.insert(libraryName);
  notBuilt_.insert(libraryName);
  if (notBuilt_.size() == 1)
    report(post_, L"Loading '" + plat::fs::mapPath(path) +
                      L"' failed: the control library is not built. The controls of a library that is not built "
                      L"stay blank; the others not built are not told one by one.");
}

std::wstring ControlLoader::shownPath(const std::wstring& libraryName) const {
  return plat::fs::mapPath(folder_) + L"/" + libraryName + extension_;
}

// Finds the library's factory, loading the library on first use. Known successes and known
// failures are answered from memory first; then the name is checked before the file system is
// touched.
CreateControlFunction* ControlLoader::entryOf(const std::wstring& libraryName) {
  const auto found = libraries_.find(libraryName);
  if (found != libraries_.end()) return found->second.createControl;
  if (failed_.contains(libraryName)) return nullptr;
  const std::wstring path = folder_ + L"\\" + libraryName + extension_;
  if (!isBareFileName(libraryName)) {
    refuse(libraryName, L"Loading '" + shownPath(libraryName) + L"' failed.");
    return nullptr;
  }
  if (!plat::fs::exists(path)) {
    refuseNotBuilt(libraryName, path);
    return nullptr;
  }
  plat::Library library = plat::Library::load(path);
  if (!library) {
    refuse(libraryName, L"Loading '" + shownPath(libraryName) + L"' failed.");
    return nullptr;
  }
  auto* entry = library.function<CreateControlFunction>("CreateControl");
  if (entry == nullptr) {
    refuse(libraryName, L"Loading '" + shownPath(libraryName) + L"' failed: it has no CreateControl.");
    return nullptr;
  }
  // The library moves into the map together with its entry point, because the function pointer is
  // valid only while the library stays loaded.
  libraries_.emplace(libraryName, Loaded{std::move(library), entry});
  return entry;
}

// Returns null for an empty name, a refused library or a factory that made nothing. An empty name
// is not reported, as it asks for no library at all.
std::unique_ptr<ZelkControl> ControlLoader::create(const std::wstring& libraryName, const std::string& label) {
  owner_.check("a control made off the GUI thread");
  if (libraryName.empty()) return nullptr;
  CreateControlFunction* entry = entryOf(libraryName);
  if (entry == nullptr) return nullptr;
  // With checking on, the control gets the recorder for its label in place of the real library,
  // and sees the same interface either way.
  zelk::Control* control = entry(check_ ? &check_->libraryFor(label, controlsLibrary_)
                                        : static_cast<zelk::ControlsLibrary*>(&controlsLibrary_));
  if (control == nullptr) return nullptr;
  return std::make_unique<ZelkControl>(*control);
}

// Always yields a host, even when create returned null. The host borrows the check object, so this
// loader has to outlive it.
std::unique_ptr<HostedControl> ControlLoader::host(const guimessage::ControlPlacement& placement) {
  return std::make_unique<HostedControlImpl>(placement, create(guimodel::wideText(placement.typeName), placement.label),
                                             check_.get());
}

// --- HostedControlImpl ---

HostedControlImpl::HostedControlImpl(const guimessage::ControlPlacement& placement,
                                     std::unique_ptr<ZelkControl> control, ControlCheck* check)
    : overlay_(placement.overlay),
      topOffset_(placement.topOffset),
      rect_{placement.left, placement.top, placement.left + placement.width, placement.top + placement.height},
      region_(placement.ellipticRegion
                  ? draw::Region::ellipse({rect_.left, rect_.top, rect_.right - 1, rect_.bottom - 1})
                  : draw::Region::rect(rect_)),
      control_(std::move(control)),
      check_(check),
      label_(placement.label) {}

void HostedControlImpl::initialize() {
  if (control_) (*control_)->Initialize(rect_.width(), rect_.height());
  // Set even without a control, so that paint can fill the blank area.
  initialised_ = true;
}

// Paints when the control is dirty or the caller forces it. In the result, due says that a change
// was pending and drawn gives the area painted, empty if none was. A forced paint of an unchanged
// control therefore returns an area with due false.
Painted HostedControlImpl::paint(draw::DrawContext& dc, bool force, bool showDebugInfo, bool faderEmulationVisible) {
  if (!initialised_) return {};
  // Spreads repaints over several calls. With a factor of 3 the counter is 1 after a paint, so the
  // next two calls on a dirty control raise it to 2 and 3 and the third one paints. A forced paint
  // skips the wait.
  if (dirty_ && !force && refreshCounter_ < refreshFactor_) {
    ++refreshCounter_;
    return {.due = true, .drawn = {}};
  }
  if (!dirty_ && !force) return {};
  // Shown only while the fader emulation is: it stays dirty until then.
  if (topOffset_ == -1 && !faderEmulationVisible) return {.due = true, .drawn = {}};

  const bool wasDirty = dirty_;
  const int saved = dc.save();
  const int shift = topOffset_ >= 1 && faderEmulationVisible ? topOffset_ : 0;
  const draw::Point base = dc.origin();
  // The control draws from 0,0 while the region is in the parent's coordinates, so the region is
  // moved by the base and the shift only. With base 0,0, a control at 100,50 and a shift of 20,
  // both the origin and the region's corner land at 100,70.
  dc.setOrigin({base.x + rect_.left, base.y + rect_.top + shift});
  dc.intersectClip({0, 0, rect_.width(), rect_.height()});
  dc.intersectClipRegion(region_.offset(base.x, base.y + shift));
  if (control_ && visible_ && check_ != nullptr) {
    const draw::TextRecording recording;
    (*control_)->Paint(dc, rect_.width(), rect_.height(), showDebugInfo);
    // The recorded rectangles are relative to the control, which is why they are compared with its
    // size and not its position.
    for (const draw::DrawnText& text : recording.texts())
      check_->textDrawn(label_, text.text, text.rect, text.format, text.font, {rect_.width(), rect_.height()});
  } else if (control_ && visible_) {
    (*control_)->Paint(dc, rect_.width(), rect_.height(), showDebugInfo);
  } else {
    // Only a missing control is noted as blank; one that is merely hidden looks the same but is
    // not written down.
    if (!control_ && check_ != nullptr) check_->paintedBlank(label_);
    draw::MemoryDC blank(dc, {0, 0, rect_.width(), rect_.height()});
    blank.dc().fillRect({0, 0, rect_.width(), rect_.height()}, kBlankControlColour);
  }
  dc.restore(saved);
  dirty_ = false;
  // Restarts the count at 1, as this call is the first of the next interval.
  refreshCounter_ = 1;
  return {.due = wasDirty, .drawn = rect_.offset(base.x, base.y + shift)};
}

template <class T>
void HostedControlImpl::set(std::int16_t id, const T& value) {
  // Without a control the value is dropped and the host is not marked dirty, since the blank area
  // would look the same.
  if (!control_) return;
  (*control_)->SetAttribute(id, value);
  dirty_ = true;
}

void HostedControlImpl::setAttribute(std::int16_t id, std::int32_t value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const double& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const std::wstring& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::LongArray& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::DoubleArray& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::StringArray& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::LongList& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::DoubleList& value) { set(id, value); }
void HostedControlImpl::setAttribute(std::int16_t id, const zelk::StringList& value) { set(id, value); }

// Handles the one attribute that belongs to the host itself. Values below 1 become 1, which paints
// on every dirty call, and the counter starts at the factor so that the next change is shown
// without delay.
void HostedControlImpl::setEntryAttribute(const std::string& name, std::int32_t value) {
  if (name != "RefreshFactor") return;
  refreshFactor_ = static_cast<std::uint32_t>(std::max<std::int32_t>(value, 1));
  refreshCounter_ = refreshFactor_;
}

void HostedControlImpl::setVisible(bool visible) {
  visible_ = visible;
  // Marked dirty both ways: hiding has to paint the blank over the control, and showing has to
  // bring it back.
  dirty_ = true;
}

}  // namespace guiview
