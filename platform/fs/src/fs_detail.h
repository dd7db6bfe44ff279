#pragma once

// Helpers shared by the files of platform/fs; not part of its interface.

#include <string>
#include <string_view>

#include "platform/status.h"

namespace plat::fs::detail {

// A failure with the given errno value, which is also left in errno.
Status fail(int error);
// The current errno as a failure.
Status failFromErrno();

// The Linux path (UTF-8) of an existing item, or the failure.
Result<std::string> existingPath(std::wstring_view path);
// The Linux path (UTF-8) at which to create an item.
std::string creationPath(std::wstring_view path);

// "/a/b" gives "/a", "b" gives ".", "/b" gives "/".
std::string parentOf(const std::string& path);
// The part after the last "/".
std::string lastComponentOf(const std::string& path);
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace plat::fs::detail
