#pragma once

// Where a show's files lie: the folder of each snapshot level below the data
// folder (system\staticautomation\Directories.xml), the product file name of
// the running model (system\staticautomation\ProductNameMap.xml), and the
// file-name rules of the snapshot files. Paths keep the system's backslash
// form; every file operation goes through plat::fs. Main thread only.

#include <functional>
#include <map>
#include <string>

namespace snapshots {
class Snapshots;
}
namespace xml {
class Xml;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

// The folder with name appended: exactly one backslash between the two.
std::wstring appendPath(const std::wstring& folder, const std::wstring& name);

// Creates the folder with every missing parent. A level that is a file fails
// the creation; nothing is reported (the caller's later write fails).
// Whether the folder exists afterwards.
bool createDirectories(const std::wstring& path);

// <base>.snp_v3 when that file exists, else <base>.snp (the short layout).
std::wstring snapshotFileName(const std::wstring& base);
// <base>.ua_v3 when that file exists, else <base>.ua.
std::wstring uaFileName(const std::wstring& base);

// The folder of each snapshot level, the data folder joined with the level's
// "Directory" of Directories.xml, read once.
class SnapshotPool {
 public:
  // The host's "MainDirectory" and "DataDirectory".
  SnapshotPool(zelk::Plugins& host, xml::Xml& xml);
  // Reads <mainDirectory>\system\staticautomation\Directories.xml through
  // the XML service (its load and node failures leave as the service raises
  // them; a level named twice keeps its first folder), then creates the
  // Config folder. A file without a Config level throws
  // zelk::NotFoundException.
  SnapshotPool(const std::wstring& mainDirectory, const std::wstring& dataDirectory, xml::Xml& xml);

  // An unknown level throws zelk::NotFoundException with an empty message.
  const std::wstring& directory(const std::wstring& level) const;

 private:
  std::map<std::wstring, std::wstring> directories_;
};

// ProductNameMap.xml: from a model's name to the model whose product file
// its shows hold. The load's and the nodes' failures leave as the XML
// service raises them.
std::map<std::wstring, std::wstring> readProductNames(zelk::Plugins& host, xml::Xml& xml);

// The product file name of the running model (the host's product name):
// its entry in names, or its own name when it has none.
std::wstring productFileName(const std::map<std::wstring, std::wstring>& names, zelk::Plugins& host);

// The show-level operations on a show folder, as the snapshot control
// carries them out. saveShowAs: nothing for an empty folder; else the
// folder's "Snapshots" (with every missing parent) and "UA_Snapshots" are
// made, then save writes the show into the folder. A folder that cannot be
// made is not reported here: the save's writes into it fail.
void saveShowAs(const std::wstring& folder, const std::function<void(const std::wstring& folder)>& save);
// renameShow: when oldFolder is the current show folder and
// the show is not read-only, the engine's cached snapshots of the level
// Snapshot (<old>\Snapshots\* and <old>\StartSnapshot.snp_v3) follow it to
// newFolder, which becomes the current show folder; a rename of any other show
// does nothing here. Returns the current show folder afterwards.
std::wstring renameShow(snapshots::Snapshots& engine, const std::wstring& currentFolder, bool readOnly,
                        const std::wstring& oldFolder, const std::wstring& newFolder);
// Drops the engine's cached snapshots of the level Snapshot of the folder.
void forgetShow(snapshots::Snapshots& engine, const std::wstring& folder);

}  // namespace staticautomation
