#pragma once

// The listing of a configuration folder whose every "*.xml" file is read
// (the touch screens' screen files, the control definitions), so that all
// such readers take the same files in the same order.

#include <functional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace xml {

// The "*.xml" files of a configuration folder, by name in ascending order,
// as full paths (folder + "\" + name). Only regular files count: a folder
// named like one is passed to skipped (with its name) and left out. A
// missing folder gives no files.
inline std::vector<std::wstring> listConfigurationFiles(const std::wstring& folder,
                                                        const std::function<void(const std::wstring&)>& skipped) {
  std::vector<std::wstring> files;
  const auto listing = plat::fs::listDirectory(folder, L"*.xml");
  if (!listing) return files;
  for (const plat::fs::DirectoryEntry& entry : *listing) {
    if (entry.isFolder) {
      if (skipped) skipped(entry.name);
      continue;
    }
    files.push_back(folder + L"\\" + entry.name);
  }
  return files;
}

}  // namespace xml
