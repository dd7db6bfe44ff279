#pragma once

// The GUI's side of the control libraries: the loader that finds their
// folder, loads the controls library and, on demand, each control library,
// and makes control objects through their CreateControl; the GUI's
// zelk::ControlsLibrary that forwards to the controls library's exports; and
// the hosted control of a bay window, which owns one control object, keeps
// its rectangle, clip region and repaint state and paints it.
//
// Threads: the loader's init and unload run on the main thread, before the
// GUI thread starts and after it has ended; making and hosting controls, and
// everything of a hosted control, run only on the GUI thread. The loader's
// zelk::ThreadOwner checks it: the GUI thread takes the loader over when it
// starts, the main thread once it has ended (takeOver). Control libraries
// stay loaded until unload.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "guiview/ControlCheck.h"
#include "guiview/Hosting.h"
#include "messagelog/MessagePoster.h"
#include "platform/draw/region.h"
#include "platform/library.h"
#include "zelk/Control.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/ThreadOwnership.h"

namespace guiview {

// The colour a hosted control without a control object paints.
inline constexpr plat::draw::Colour kBlankControlColour = 0x1E1E1E;

// The controls library as every control sees it. Until the library is loaded
// and created (or when it failed) it holds nothing: no image list, black, no
// font.
class ControlsLibraryImpl final : public zelk::ControlsLibrary {
 public:
  ControlsLibraryImpl() = default;
  ControlsLibraryImpl(const ControlsLibraryImpl&) = delete;
  ControlsLibraryImpl& operator=(const ControlsLibraryImpl&) = delete;

  // Loads folder\ZelkControlsLibrary<extension> and creates it from the
  // configuration folder for the product; each failure is posted (SYSERROR,
  // "Gui") but that of a file that is not there, which is the caller's to
  // tell (notBuilt()). A library whose Create failed stays loaded and
  // answers nothing.
  bool load(const std::wstring& configurationPath, const std::wstring& folder, const std::wstring& extension,
            const std::wstring& productName, const messagelog::MessagePoster& post);
  bool notBuilt() const { return notBuilt_; }
  // Forgets the exports and frees the library.
  void unload();
  bool created() const { return getColor_ != nullptr; }

  zelk::ImageList* GetImageList(const std::wstring& name) override;
  plat::draw::Colour GetColor(const std::wstring& name) override;
  const plat::draw::Font* GetFont(const std::wstring& name) override;

  static constexpr const wchar_t* libraryName = L"ZelkControlsLibrary";

 private:
  plat::Library library_;
  ControlsLibraryGetImageListFunction* getImageList_ = nullptr;
  ControlsLibraryGetColorFunction* getColor_ = nullptr;
  ControlsLibraryGetFontFunction* getFont_ = nullptr;
  bool notBuilt_ = false;
};

// One control object, ended with its Release when the owner goes.
class ZelkControl final {
 public:
  explicit ZelkControl(zelk::Control& control) : control_(control) {}
  ~ZelkControl() { control_.Release(); }
  ZelkControl(const ZelkControl&) = delete;
  ZelkControl& operator=(const ZelkControl&) = delete;
  zelk::Control& operator*() const { return control_; }
  zelk::Control* operator->() const { return &control_; }

 private:
  zelk::Control& control_;
};

class ControlLoader final : public ControlHosting {
 public:
  // Failures are posted through post (SYSERROR, category "Gui").
  explicit ControlLoader(messagelog::MessagePoster post);
  ~ControlLoader();
  ControlLoader(const ControlLoader&) = delete;
  ControlLoader& operator=(const ControlLoader&) = delete;

  // Main thread, at start: the folder "\controls\bin_release" below the main
  // directory with ".so" when it exists, else the main directory with
  // ".control"; then the controls library from "\system\controls\ControlsLibrary".
  // With ZELK_CONTROLS_CHECK set the controls are made in the checking mode
  // (guiview/ControlCheck.h).
  void init(const std::wstring& mainDirectory, const std::wstring& productName);
  // Main thread, after the GUI thread ended (every control released): frees
  // every control library in name order, then the controls library; traces
  // how many libraries were not built.
  void unload();

  // A new control of the library (a bare file name without extension);
  // null for an empty name, a name with a path in it, a library that cannot
  // be loaded or lacks CreateControl, or a null CreateControl answer. A
  // library that failed is reported once and never tried again; of the
  // libraries that are not built (no file) only the first is reported, the
  // others are counted. In the checking mode the control asks the library
  // through the check, under the label.
  std::unique_ptr<ZelkControl> create(const std::wstring& libraryName, const std::string& label = {});
  // The hosted control of an add message: its control made by create (none
  // when that failed: it paints blank), dirty and not initialised.
  std::unique_ptr<HostedControl> host(const guimessage::ControlPlacement& placement) override;

  // The calling thread takes the loader over: the GUI thread when it starts,
  // the main thread once the GUI thread has ended.
  void takeOver() { owner_.adopt(); }

  const std::wstring& folder() const { return folder_; }
  const std::wstring& extension() const { return extension_; }
  ControlsLibraryImpl& controlsLibrary() { return controlsLibrary_; }
  // The checking mode's record; null outside it.
  ControlCheck* check() const { return check_.get(); }
  std::size_t loadedCount() const { return libraries_.size(); }
  std::size_t notBuiltCount() const { return notBuilt_.size(); }

 private:
  struct Loaded {
    plat::Library library;
    CreateControlFunction* createControl = nullptr;
  };
  // The library's entry, loading it the first time; null when it failed.
  CreateControlFunction* entryOf(const std::wstring& libraryName);
  void refuse(const std::wstring& libraryName, const std::wstring& text);
  // A library file that is not there: told for the first one only.
  void refuseNotBuilt(const std::wstring& libraryName, const std::wstring& path);
  // The path of a library as a user reads it (the platform's form).
  std::wstring shownPath(const std::wstring& libraryName) const;

  zelk::ThreadOwner owner_;
  messagelog::MessagePoster post_;
  std::map<std::wstring, Loaded> libraries_;
  std::set<std::wstring> failed_;
  std::set<std::wstring> notBuilt_;
  std::wstring folder_;
  std::wstring extension_ = L".control";
  ControlsLibraryImpl controlsLibrary_;
  std::unique_ptr<ControlCheck> check_;
};

// A control placed in a bay window. Painting follows the refresh factor
// (a dirty control paints at most every factor-th pass; the entry attribute
// "RefreshFactor" sets it) and the top offset (moved down by it while the
// fader emulation shows; with -1 shown only then).
class HostedControlImpl final : public HostedControl {
 public:
  // control may be null: the rectangle then paints in kBlankControlColour.
  // With a check its paints write what it records of them.
  HostedControlImpl(const guimessage::ControlPlacement& placement, std::unique_ptr<ZelkControl> control,
                    ControlCheck* check = nullptr);

  bool overlay() const override { return overlay_; }
  const plat::draw::Region& region() const override { return region_; }
  void initialize() override;
  Painted paint(plat::draw::DrawContext& dc, bool force, bool showDebugInfo, bool faderEmulationVisible) override;

  void setAttribute(std::int16_t id, std::int32_t value) override;
  void setAttribute(std::int16_t id, const double& value) override;
  void setAttribute(std::int16_t id, const std::wstring& value) override;
  void setAttribute(std::int16_t id, const zelk::LongArray& value) override;
  void setAttribute(std::int16_t id, const zelk::DoubleArray& value) override;
  void setAttribute(std::int16_t id, const zelk::StringArray& value) override;
  void setAttribute(std::int16_t id, const zelk::LongList& value) override;
  void setAttribute(std::int16_t id, const zelk::DoubleList& value) override;
  void setAttribute(std::int16_t id, const zelk::StringList& value) override;
  // Only the long "RefreshFactor" counts (values below 1 count as 1): the
  // next dirty pass paints, then every factor-th.
  void setEntryAttribute(const std::string& name, std::int32_t value) override;
  using HostedControl::setEntryAttribute;
  void markDirty() override { dirty_ = true; }
  void setVisible(bool visible) override;

  bool dirty() const { return dirty_; }
  bool hasControl() const { return control_ != nullptr; }
  std::uint32_t refreshFactor() const { return refreshFactor_; }

 private:
  template <class T>
  void set(std::int16_t id, const T& value);

  bool dirty_ = true;
  bool overlay_;
  bool visible_ = true;
  bool initialised_ = false;
  std::uint32_t refreshCounter_ = 1;
  std::uint32_t refreshFactor_ = 1;
  std::int32_t topOffset_;
  plat::draw::Rect rect_;
  plat::draw::Region region_;
  std::unique_ptr<ZelkControl> control_;
  ControlCheck* check_;
  std::string label_;
};

}  // namespace guiview
