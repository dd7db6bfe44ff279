#include "upgrader/CompressedFile.h"

#include "SevenZipFile.h"
#include "ZipFile.h"
#include "platform/text.h"

std::unique_ptr<CompressedFile> createCompressedFile(int archiveKind, const std::wstring& zipPassword) {
  if (archiveKind == sevenZipArchive) {
    return std::make_unique<SevenZipFile>();
  }
  return std::make_unique<ZipFile>(zipPassword);
}

ArchiveKind archiveKindOf(const std::wstring& packagePath) {
  const std::wstring lower = plat::asciiLower(packagePath);
  return lower.size() > 3 && lower.compare(lower.size() - 3, 3, L".7z") == 0 ? sevenZipArchive : zipArchive;
}
