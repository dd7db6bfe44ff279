#pragma once

// The file and folder operations of the service, on the calling thread.
// Failures throw files::FileException with the system's messages (each
// ending in a line feed where the log shows it on a line of its own). A
// recursive operation never follows a symbolic link: links inside a tree are
// not counted, not copied, and deleted as links.

#include <cstdint>
#include <string>
#include <vector>

class CopyProgress;
class DeleteProgress;

namespace fileops {

std::uint64_t directorySize(const std::wstring& folder);
void createDirectory(const std::wstring& path);
void copyDirectory(const std::wstring& source, const std::wstring& destination, const std::wstring& extensions,
                   const std::wstring& filter, bool removeReadOnly, CopyProgress& progress);
void clearDirectory(const std::wstring& folder, const std::wstring& filter, DeleteProgress& progress);
// A folder that is a symbolic link is removed as a link; its target stays.
void deleteDirectory(const std::wstring& folder, DeleteProgress& progress);
// With a reporter, the file's size counts as done before it is deleted.
void deleteFile(const std::wstring& path, DeleteProgress* progress);
void copyFile(const std::wstring& source, const std::wstring& destination, bool removeReadOnly);
void createFile(const std::wstring& path);
// Never replaces an existing target.
void renameFile(const std::wstring& oldPath, const std::wstring& newPath);
// Gives the owner write permission back; nothing for a missing path or a link.
void removeReadOnly(const std::wstring& path);

// The non-empty parts between backslashes, appended to parts.
void splitPath(const std::wstring& path, std::vector<std::wstring>& parts);
// The text after the last "." of the path, the whole path when it has none.
std::wstring extensionOf(const std::wstring& path);
// "yy/m/d h:m" of the last write in local time; false for a path that cannot be read.
bool modificationTime(const std::wstring& path, std::wstring& text);

}  // namespace fileops
