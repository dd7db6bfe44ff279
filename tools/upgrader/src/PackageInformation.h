#pragma once

// One kind of content of an update package: its name, the installed
// (current) and the package's (new) version, the version the window shows,
// and its state. The update thread changes versions and state while the
// window thread paints them, so every access takes the entry's own lock and
// the getters hand out copies.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Action.h"

// The text of a version nobody knows.
inline const std::wstring unknownVersion = L"-.-";

class PackageInformation {
 public:
  enum State { notRun = 0, running = 1, failed = 2, installed = 3, restored = 4 };

  explicit PackageInformation(std::wstring name) : name_(std::move(name)) {}
  virtual ~PackageInformation() = default;
  virtual std::wstring getName() const;
  virtual std::wstring getDisplayedVersion() const;
  virtual std::wstring getNewVersion() const;
  virtual std::wstring getCurrentVersion() const;

  // Current and displayed version := the text.
  void setCurrentVersion(const std::wstring& version);
  void showCurrent();
  void showNew();
  // Both versions; the current one is displayed.
  void setVersions(const std::wstring& current, const std::wstring& next);
  int getState() const;
  void setState(int state);

 private:
  mutable std::mutex lock_;
  std::wstring name_;
  std::wstring current_;
  std::wstring new_;
  std::wstring displayed_;
  int state_ = notRun;
};

struct DeskSoftwareInformation : PackageInformation {
  using PackageInformation::PackageInformation;
  std::wstring sourcePath;
  std::wstring mainFileName;
  std::wstring targetPath;
  std::wstring currentNote;  // the installed main file's time text, empty when unknown
  std::wstring newNote;      // the new main file's time text
  bool force = false;        // "~" in the new main file's special build
};

// An entry installed into one folder per console model, whose installed
// version is the name of the marker file "<version>.version" in that folder.
struct FolderPackageInformation : PackageInformation {
  using PackageInformation::PackageInformation;
  // The installed version for a model that has a target folder in the entry.
  virtual std::wstring getInstalledVersion(const std::wstring& model) const;
  std::wstring sourcePath;
  std::map<std::wstring, std::wstring> targetFolders;      // model -> folder
  std::map<std::wstring, std::wstring> installedVersions;  // model -> version
};

struct DefaultShowsInformation : FolderPackageInformation {
  using FolderPackageInformation::FolderPackageInformation;
  bool replaceMnoWithMono = false;
};
struct DefaultClipboardLibrariesInformation : FolderPackageInformation {
  using FolderPackageInformation::FolderPackageInformation;
};
struct DBInformation : FolderPackageInformation {
  using FolderPackageInformation::FolderPackageInformation;
};

struct CoreSoftwareInformation : PackageInformation {
  using PackageInformation::PackageInformation;
  std::wstring sourcePath;
  std::wstring mainFileName;
  std::wstring type;
  std::wstring path;  // the folder on the core
  std::wstring permissions;
  std::vector<std::unique_ptr<Action>> actions;
};

struct DeskFirmwareInformation : PackageInformation {
  using PackageInformation::PackageInformation;
  std::wstring mainFileName;
  std::wstring sourcePath;
  std::wstring targetPath;
};
