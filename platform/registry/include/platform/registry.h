#pragma once

// The machine's small key store: the few settings the system reads from and
// writes to what its platform called the registry. It lives in files:
//   - the root is $ZELK_REGISTRY_ROOT, else <data root>/registry;
//   - a key is a folder, named by a path of names separated by "\"
//     ("SOFTWARE\\Tallowmere\\Ke"); empty names in the path are skipped, so
//     the empty path is the root itself;
//   - a value is a file in its key's folder: a string as its UTF-8 bytes, a
//     number as decimal text.
// Key and value names are matched without regard to ASCII case; a key or value
// written with another case than an existing one reuses the existing name.
// A name that is empty (for a value), "." or "..", or that holds "/", "\" (in
// a value name) or a NUL character is refused with EINVAL, so no name reaches
// outside the root. Every write goes to a temporary file that is flushed and
// renamed into place, so a crash leaves the old value or the new one.
// A key and a value of the same name cannot live side by side in one key (a
// folder and a file would share the name): a key over a value fails with
// ENOTDIR, a value over a key with EISDIR.
// All functions may be called from any thread; concurrent writers of one value
// leave one of their values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/status.h"

namespace plat::registry {

// The folder of the store, as a Linux path.
ZELK_EXPORT std::wstring root();

ZELK_EXPORT bool keyExists(std::wstring_view key);

// The key whose presence makes this machine a console (the embedded system's
// key); everything that asks "console or PC" asks isConsoleMachine().
inline constexpr wchar_t kConsoleKey[] = L"SYSTEM\\CurrentControlSet\\Control\\WindowsEmbedded";
ZELK_EXPORT bool isConsoleMachine();
// Creates the key and every missing key above it; an existing key is success.
ZELK_EXPORT Status createKey(std::wstring_view key);
// Deletes the key with its values and sub-keys (a symbolic link inside is
// removed, never followed). The root cannot be deleted (EINVAL); a missing
// key fails with ENOENT.
ZELK_EXPORT Status deleteKey(std::wstring_view key);

// The key must exist (ENOENT otherwise); the value is created or replaced.
ZELK_EXPORT Status writeString(std::wstring_view key, std::wstring_view name, std::wstring_view value);
// ENOENT for a missing key or value; a value that is not UTF-8 reads with
// U+FFFD in place of the bad bytes.
ZELK_EXPORT Result<std::wstring> readString(std::wstring_view key, std::wstring_view name);

// A 32-bit number, stored as unsigned decimal text.
ZELK_EXPORT Status writeNumber(std::wstring_view key, std::wstring_view name, std::uint32_t value);
// Reads decimal text, also a negative number down to -2147483648 (taken as its
// 32-bit two's complement); blanks and line ends around it are allowed, so a
// hand-edited file reads. Anything else, or a number beyond 32 bits, fails with EINVAL.
ZELK_EXPORT Result<std::uint32_t> readNumber(std::wstring_view key, std::wstring_view name);

// ENOENT when the value does not exist.
ZELK_EXPORT Status deleteValue(std::wstring_view key, std::wstring_view name);

// Names of the sub-keys and of the values of a key, each sorted by UTF-8 byte
// order. A missing key fails with ENOENT.
ZELK_EXPORT Result<std::vector<std::wstring>> subKeys(std::wstring_view key);
ZELK_EXPORT Result<std::vector<std::wstring>> valueNames(std::wstring_view key);

}  // namespace plat::registry
