/*
 * Builds the paths of shows, snapshots and product files, and keeps a show's folders in step on
 * disk and in the snapshot engine's cache. Both XML tables are read through readPairs, and the
 * first entry of a repeated name wins. The pool fills its folder map in the constructor and throws
 * at lookup for a level it lacks. The pickers of file names test the disk at the moment of the
 * call, so their answer holds only until a file comes or goes.
 */
#include "staticautomation/ShowFolders.h"

#include <memory>

#include "platform/fs.h"
#include "snapshots/Snapshots.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

std::wstring systemFile(zelk::Plugins& host, const wchar_t* name) {
  return appendPath(host.getValue(L"MainDirectory"), std::wstring(L"system\\staticautomation\\") + name);
}

// The text of each entry's two children, in document order.
template <typename Take>
void readPairs(xml::Xml& xml, const std::wstring& path, const wchar_t* entries, const wchar_t* key,
               const wchar_t* value, Take take) {
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  document->load(path);
  const std::unique_ptr<xml::Nodes> nodes = document->findNodes(entries);
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    // The locals are released in reverse order, each node first, then the list, then the document
    // they were found in.
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    take(node->findNode(key)->getText(), node->findNode(value)->getText());
  }
}

// The level whose cached files belong to a show folder.
constexpr char kSnapshotLevel[] = "Snapshot";

// The asterisk stands for every cue snapshot of the folder, so one call to the engine covers them
// all.
std::wstring cueSnapshots(const std::wstring& folder) { return appendPath(folder, L"Snapshots\\*"); }
std::wstring startSnapshot(const std::wstring& folder) { return appendPath(folder, L"StartSnapshot.snp_v3"); }

}  // namespace

// Joins with exactly one backslash, whatever the two sides bring: "D:\Data\" and "\Shows" give
// "D:\Data\Shows". Forward slashes are not trimmed, and an empty folder gives a path that begins
// with a backslash.
std::wstring appendPath(const std::wstring& folder, const std::wstring& name) {
  std::size_t end = folder.size();
  while (end > 0 && folder[end - 1] == L'\\')
    --end;
  std::size_t begin = 0;
  while (begin < name.size() && name[begin] == L'\\')
    ++begin;
  return folder.substr(0, end) + L'\\' + name.substr(begin);
}

bool createDirectories(const std::wstring& path) {
  if (path.empty()) return false;
  return plat::fs::createFolders(path).ok();
}

// Prefers the long layout. When neither file exists the ".snp" name still comes back, so a caller
// has to test for existence itself.
std::wstring snapshotFileName(const std::wstring& base) {
  const std::wstring full = base + L".snp_v3";
  return plat::fs::exists(full) ? full : base + L".snp";
}

std::wstring uaFileName(const std::wstring& base) {
  const std::wstring full = base + L".ua_v3";
  return plat::fs::exists(full) ? full : base + L".ua";
}

SnapshotPool::SnapshotPool(zelk::Plugins& host, xml::Xml& xml)
    : SnapshotPool(host.getValue(L"MainDirectory"), host.getValue(L"DataDirectory"), xml) {}

SnapshotPool::SnapshotPool(const std::wstring& mainDirectory, const std::wstring& data, xml::Xml& xml) {
  // The folder is spelled "staticAutomation" here and "staticautomation" for
  // the product map: plat::fs finds the one folder under both.
  readPairs(xml, appendPath(mainDirectory, L"system\\staticAutomation\\Directories.xml"), L"FileStructure/Levels/Level",
            L"Name", L"Directory", [&](std::wstring level, const std::wstring& directory) {
              // try_emplace leaves an entry that is already there, so a level listed twice keeps
              // its first folder.
              directories_.try_emplace(std::move(level), appendPath(data, directory));
            });
  const auto config = directories_.find(L"Config");
  // Config is the one level required at construction, because its folder is created right here.
  if (config == directories_.end()) {
    throw NotFoundExceptionImpl("Directories.xml names no folder of the level Config");
  }
  createDirectories(config->second);
}

// The reference points into the pool's map, so it must not be kept longer than the pool.
const std::wstring& SnapshotPool::directory(const std::wstring& level) const {
  const auto found = directories_.find(level);
  if (found == directories_.end()) throw NotFoundExceptionImpl("");
  return found->second;
}

std::map<std::wstring, std::wstring> readProductNames(zelk::Plugins& host, xml::Xml& xml) {
  std::map<std::wstring, std::wstring> names;
  readPairs(xml, systemFile(host, L"ProductNameMap.xml"), L"Products/Product", L"Name", L"MapTo",
            [&](std::wstring name, std::wstring mapTo) { names.try_emplace(std::move(name), std::move(mapTo)); });
  return names;
}

// A product without an entry in the map goes by its own name.
std::wstring productFileName(const std::map<std::wstring, std::wstring>& names, zelk::Plugins& host) {
  const std::wstring product = host.getSystemInformation().productName;
  const auto found = names.find(product);
  return found == names.end() ? product : found->second;
}

// An empty folder ends the call before save is run. Otherwise both subfolders are asked for first,
// so that save finds places to write to.
void saveShowAs(const std::wstring& folder, const std::function<void(const std::wstring& folder)>& save) {
  if (folder.empty()) return;
  createDirectories(appendPath(folder, L"Snapshots"));
  const std::wstring devices = appendPath(folder, L"UA_Snapshots");
  if (!plat::fs::isFolder(devices)) (void)plat::fs::createFolder(devices);
  save(folder);
}

// Returns the folder the caller has to hold as current from now on: the new one when the loaded,
// writable show was renamed, otherwise the current one, with the cache untouched.
std::wstring renameShow(snapshots::Snapshots& engine, const std::wstring& currentFolder, bool readOnly,
                        const std::wstring& oldFolder, const std::wstring& newFolder) {
  if (readOnly || oldFolder != currentFolder) return currentFolder;
  engine.renameCached(kSnapshotLevel, cueSnapshots(oldFolder), cueSnapshots(newFolder));
  engine.renameCached(kSnapshotLevel, startSnapshot(oldFolder), startSnapshot(newFolder));
  return newFolder;
}

void forgetShow(snapshots::Snapshots& engine, const std::wstring& folder) {
  engine.removeCached(kSnapshotLevel, cueSnapshots(folder));
  engine.removeCached(kSnapshotLevel, startSnapshot(folder));
}

}  // namespace staticautomation
