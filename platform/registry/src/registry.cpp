#include "platform/registry.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/fs.h"
#include "platform/text.h"

namespace plat::registry {
namespace {

Status fail(int error) {
  errno = error;
  return Status::failure(error);
}

Status invalid() { return fail(EINVAL); }

bool validName(std::wstring_view name, bool isValue) {
  if (name.empty() || name == L"." || name == L"..") return false;
  // A key so named would be made but never listed, a value never read back.
  if (fs::isTemporaryName(name)) return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\0' || (isValue && c == L'\\')) return false;
  }
  return true;
}

// The Linux path of a key's folder; the names are checked one by one, so the
// path never leaves the root.
Result<std::wstring> keyPath(std::wstring_view key) {
  std::wstring path = root();
  std::size_t start = 0;
  while (start <= key.size()) {
    std::size_t end = key.find(L'\\', start);
    if (end == std::wstring_view::npos) end = key.size();
    const std::wstring_view name = key.substr(start, end - start);
    if (!name.empty()) {
      if (!validName(name, false)) return invalid();
      path += L'/';
      path += name;
    }
    start = end + 1;
  }
  return path;
}

Result<std::wstring> valuePath(std::wstring_view key, std::wstring_view name) {
  if (!validName(name, true)) return invalid();
  auto folder = keyPath(key);
  if (!folder) return folder;
  return *folder + L'/' + std::wstring(name);
}

Status writeValue(std::wstring_view key, std::wstring_view name, std::string_view bytes) {
  auto path = valuePath(key, name);
  if (!path) return path.status();
  if (!fs::isFolder(*keyPath(key))) return fail(ENOENT);
  return fs::writeFileAtomically(*path, bytes);
}

Result<std::string> readValue(std::wstring_view key, std::wstring_view name) {
  auto path = valuePath(key, name);
  if (!path) return path.status();
  return fs::readFile(*path);
}

// Removes a folder with everything in it; a link is removed as itself.
Status removeTree(const std::wstring& folder) {
  auto entries = fs::listDirectory(folder);
  if (!entries) return entries.status();
  for (const auto& entry : *entries) {
    const std::wstring child = folder + L'/' + entry.name;
    const Status removed = entry.isFolder && !entry.isLink ? removeTree(child) : fs::deleteFile(child);
    if (!removed) return removed;
  }
  return fs::deleteFolder(folder);
}

Result<std::uint32_t> parseNumber(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return invalid();
  const std::uint64_t limit = negative ? 0x80000000ull : std::numeric_limits<std::uint32_t>::max();
  if (magnitude > limit) return invalid();
  return static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
}

Result<std::vector<std::wstring>> names(std::wstring_view key, fs::EntryKinds kinds) {
  auto folder = keyPath(key);
  if (!folder) return folder.status();
  auto entries = fs::listDirectory(*folder, L"*", kinds);
  if (!entries) return entries.status();
  std::vector<std::wstring> out;
  for (auto& entry : *entries) {
    // Left-overs of writes cut short by a crash are no values.
    if (!fs::isTemporaryName(entry.name)) out.push_back(std::move(entry.name));
  }
  return out;
}

}  // namespace

std::wstring root() {
  const char* configured = std::getenv("ZELK_REGISTRY_ROOT");
  if (configured != nullptr && *configured != '\0') return fs::mapPath(fromUtf8(configured));
  return fs::dataRoot() + L"/registry";
}

bool keyExists(std::wstring_view key) {
  const auto path = keyPath(key);
  return path && fs::isFolder(*path);
}

bool isConsoleMachine() {
    return keyExists(kConsoleKey);
}

Status createKey(std::wstring_view key) {
  auto path = keyPath(key);
  if (!path) return path.status();
  return fs::createFolders(*path);
}

Status deleteKey(std::wstring_view key) {
  auto path = keyPath(key);
  if (!path) return path.status();
  if (*path == root()) return invalid();
  auto real = fs::realPath(*path);
  if (!real) return real.status();
  if (!fs::isFolder(*real) || fs::isSymbolicLink(*real)) return fail(ENOTDIR);
  return removeTree(*real);
}

Status writeString(std::wstring_view key, std::wstring_view name, std::wstring_view value) {
  return writeValue(key, name, toUtf8(value));
}

Result<std::wstring> readString(std::wstring_view key, std::wstring_view name) {
  auto bytes = readValue(key, name);
  if (!bytes) return bytes.status();
  return fromUtf8(*bytes);
}

Status writeNumber(std::wstring_view key, std::wstring_view name, std::uint32_t value) {
  return writeValue(key, name, std::to_string(value));
}

Result<std::uint32_t> readNumber(std::wstring_view key, std::wstring_view name) {
  auto bytes = readValue(key, name);
  if (!bytes) return bytes.status();
  return parseNumber(*bytes);
}

Status deleteValue(std::wstring_view key, std::wstring_view name) {
  auto path = valuePath(key, name);
  if (!path) return path.status();
  return fs::deleteFile(*path);
}

Result<std::vector<std::wstring>> subKeys(std::wstring_view key) {
  return names(key, fs::EntryKinds::folders);
}

Result<std::vector<std::wstring>> valueNames(std::wstring_view key) {
  return names(key, fs::EntryKinds::files);
}

}  // namespace plat::registry
