#pragma once

// The package description "UpdateDescription5.xml" at the top of every
// update package, read into one entry per kind of content with its current
// and new version. Built once per run on the entry's thread.
//
// A package that cannot be opened gives a description without entries. A
// missing or ill-formed description file, a missing required element or a
// desk-software main file that cannot be taken out throws the
// deskupdater::Exception that says why; the caller refuses the package.

#include <memory>
#include <string>

#include "PackageInformation.h"
#include "upgrader/UpgraderSettings.h"

class CompressedFile;
namespace plat {
class XmlNode;
}

class UpdateDescription {
 public:
  // A description file larger than this refuses the package before it is
  // taken out ("UpdateDescription5.xml is larger than 4 MB").
  static constexpr std::uint64_t maxDescriptionBytes = 4 * 1024 * 1024;

  UpdateDescription(const std::wstring& packagePath, int archiveKind, const std::wstring& unpackFolder,
                    std::int32_t lowestBayFirmwareVersion, const std::wstring& consoleModel,
                    const std::wstring& ewfVolumeName, bool onlyUpgrader, const UpgraderSettings& settings);
  ~UpdateDescription();
  UpdateDescription(const UpdateDescription&) = delete;
  UpdateDescription& operator=(const UpdateDescription&) = delete;

  // Whether one of the comma-separated target products equals the console
  // model exactly (pieces are not trimmed).
  bool isTargetProduct() const;

  DeskSoftwareInformation* deskSoftware() const { return deskSoftware_.get(); }
  DefaultShowsInformation* defaultShows() const { return defaultShows_.get(); }
  CoreSoftwareInformation* coreSoftware() const { return coreSoftware_.get(); }
  DeskFirmwareInformation* deskFirmware() const { return deskFirmware_.get(); }
  DefaultClipboardLibrariesInformation* defaultClipboardLibraries() const { return clipboardLibraries_.get(); }
  DBInformation* database() const { return database_.get(); }
  bool hasDeskSoftware() const { return deskSoftware_ != nullptr; }
  bool hasDefaultShows() const { return defaultShows_ != nullptr; }
  bool hasCoreSoftware() const { return coreSoftware_ != nullptr; }
  bool hasDeskFirmware() const { return deskFirmware_ != nullptr; }
  bool hasDefaultClipboardLibraries() const { return clipboardLibraries_ != nullptr; }
  bool hasDatabase() const { return database_ != nullptr; }

  const std::wstring& coreAddress() const { return coreAddress_; }
  const std::wstring& targetProducts() const { return targetProducts_; }
  const std::wstring& packagePath() const { return packagePath_; }
  int archiveKind() const { return archiveKind_; }
  const std::wstring& unpackFolder() const { return unpackFolder_; }
  const std::wstring& consoleModel() const { return consoleModel_; }
  const std::wstring& ewfVolumeName() const { return ewfVolumeName_; }
  bool onlyUpgrader() const { return onlyUpgrader_; }
  const UpgraderSettings& settings() const { return settings_; }
  bool changesCommitted() const { return changesCommitted_; }
  void setChangesCommitted(bool committed) { changesCommitted_ = committed; }

 private:
  void read(const plat::XmlNode& document, CompressedFile& archive, std::int32_t lowestBayFirmwareVersion);
  void readDeskSoftware(const plat::XmlNode& section, CompressedFile& archive);
  template <typename Entry>
  std::unique_ptr<Entry> readFolderEntry(const plat::XmlNode& section);
  void readCoreSoftware(const plat::XmlNode& section);
  void readDeskFirmware(const plat::XmlNode& section, std::int32_t lowestBayFirmwareVersion);
  std::wstring withPlaceholders(std::wstring target) const;

  std::unique_ptr<DeskSoftwareInformation> deskSoftware_;
  std::unique_ptr<DefaultShowsInformation> defaultShows_;
  std::unique_ptr<CoreSoftwareInformation> coreSoftware_;
  std::unique_ptr<DeskFirmwareInformation> deskFirmware_;
  std::unique_ptr<DefaultClipboardLibrariesInformation> clipboardLibraries_;
  std::unique_ptr<DBInformation> database_;
  std::wstring coreAddress_;
  std::wstring targetProducts_;
  std::wstring packagePath_;
  int archiveKind_;
  std::wstring unpackFolder_;
  std::wstring consoleModel_;
  std::wstring ewfVolumeName_;
  bool onlyUpgrader_;
  bool changesCommitted_ = false;
  UpgraderSettings settings_;
};

// The file version of a program or library file: the four numbers of its
// version block joined by "."; "0.0.0.0" for a file without a block.
std::wstring fileVersionText(const std::wstring& path);
