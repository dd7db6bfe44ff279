#include "upgrader/CompressedFile.h"

#include "SevenZipFile.h"
#include "ZipFile.h"

std::unique_ptr<CompressedFile> createCompressedFile(int archiveKind, const std::wstring& zipPassword) {
  if (archiveKind == sevenZipArchive) {
    return std::make_unique<SevenZipFile>();
  }
  return std::make_unique<ZipFile>(zipPassword);
}
