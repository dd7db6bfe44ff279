#pragma once

// Preview mode: the operator steps through cues and looks at their
// snapshots, then comes back to the desk as it was. The status
// "Desk"\"Preview Mode"\"State" becoming "On" stores the desk (level "Snapshot") into
// <show>\Snapshots\PreviewMode.tmp and puts the cue list control into
// preview (its recalls recall the desk snapshot alone); any other value
// recalls that file with "Protection Enabled" off, puts the selected cue
// back, and once the engine reports the file read (or unreadable) deletes
// it, ends preview, clears "Prevent Update" and restores the protection.
// Without the file, preview ends at once. A read of a preview file this
// object did not recall ends preview and deletes the file, the protection
// untouched. Main thread only.

#include <string>

#include "snapshots/Snapshots.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}

namespace staticautomation {

class CueListControl;

class PreviewMode final : public snapshots::SnapshotsEventSink, public zelk::AttributeEventSink {
 public:
  static constexpr wchar_t kPreviewFileName[] = L"PreviewMode.tmp";

  // zelk::NotFoundException for a missing status attribute.
  PreviewMode(zelk::Plugins& host, CueListControl& control, snapshots::Snapshots& engine);
  ~PreviewMode();
  PreviewMode(const PreviewMode&) = delete;
  PreviewMode& operator=(const PreviewMode&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void read(const std::string& level, const std::wstring& path, bool isUA) override;
  void written(const std::string&, const std::wstring&, bool) override {}
  void readFailed(const std::string& level, const std::wstring& path, bool isUA) override;
  void writeFailed(const std::string&, const std::wstring&, bool) override {}

  const std::wstring& previewFile() const { return previewFile_; }
  double savedCueNumber() const { return savedCueNumber_; }
  // The preview file's recall was asked for and not yet reported.
  bool restoring() const { return restoring_; }

 private:
  void enter();
  void leave();
  void recallReported(const std::string& level, const std::wstring& path, bool isUA);

  CueListControl& control_;
  snapshots::Snapshots& engine_;
  zelk::Attribute& currentIndex_;
  zelk::Attribute& cueNumbers_;
  zelk::Attribute& lastRecalledCue_;
  zelk::Attribute& state_;
  zelk::Attribute& preventUpdate_;
  zelk::Attribute& currentShow_;
  zelk::Attribute& protection_;
  std::wstring previewFile_;
  double savedCueNumber_ = 0.0;
  std::int32_t savedProtection_ = 0;
  bool restoring_ = false;
};

// The path's file name is the preview file's, whole.
bool isPreviewFile(const std::wstring& path);

}  // namespace staticautomation
