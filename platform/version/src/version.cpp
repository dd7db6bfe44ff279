/*
 * Finds a file's version texts by walking its ELF section table with plain file reads, and builds
 * such data for the opposite direction. A read goes from the identification bytes to the 32- or
 * 64-bit section search, which hands the section's raw bytes to the parser that pairs names with
 * values. Reader and writer share the mark and section name constants, so they must change
 * together. A failed step ends in an empty optional.
 */
#include "platform/version.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"

namespace plat {

namespace {

constexpr char kSection[] = ".zelk_version";
constexpr char kMark[] = "ZelkVersionBlock";
// A block is a few hundred bytes; anything larger is not ours.
constexpr std::uint64_t kMaxBlock = 64 * 1024;
constexpr std::uint64_t kMaxNames = 1024 * 1024;

class ReadOnlyFile {
 public:
  explicit ReadOnlyFile(const std::wstring& path) : fd_(::open(toUtf8(path).c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // A copy would hold the same descriptor, and the second destructor would close a number that may
  // by then belong to another file.
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Exactly size bytes at offset, or false.
  bool read(std::uint64_t offset, void* into, std::size_t size) const {
    auto* bytes = static_cast<char*>(into);
    while (size > 0) {
      // pread may return fewer bytes than asked, so the loop moves on by what arrived. A result of
      // 0 is the end of the file, so a cut-off file fails instead of giving partial data.
      const ssize_t got = ::pread(fd_, bytes, size, static_cast<off_t>(offset));
      if (got <= 0) {
        return false;
      }
      bytes += got;
      offset += static_cast<std::uint64_t>(got);
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int fd_;
};

struct Section {
  std::uint32_t name = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

template <typename Ehdr, typename Shdr>
std::optional<std::string> findSection(const ReadOnlyFile& file) {
  Ehdr header;
  // The table is read below as an array of Shdr, so the file's entry size must match it exactly,
  // and the name table's index must lie inside the table.
  if (!file.read(0, &header, sizeof header) || header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 ||
      header.e_shstrndx >= header.e_shnum) {
    return std::nullopt;
  }
  std::vector<Shdr> table(header.e_shnum);
  if (!file.read(header.e_shoff, table.data(), table.size() * sizeof(Shdr))) {
    return std::nullopt;
  }
  const Shdr& names = table[header.e_shstrndx];
  if (names.sh_size == 0 || names.sh_size > kMaxNames) {
    return std::nullopt;
  }
  std::string nameBytes(names.sh_size, '\0');
  if (!file.read(names.sh_offset, nameBytes.data(), nameBytes.size())) {
    return std::nullopt;
  }
  for (const Shdr& section : table) {
    // sh_name comes from the file, so it is bounded first; the string's own closing NUL then stops
    // strcmp even when the last name is unterminated. A SHT_NOBITS section has no bytes in the
    // file to read.
    if (section.sh_name >= nameBytes.size() || std::strcmp(nameBytes.c_str() + section.sh_name, kSection) != 0 ||
        section.sh_type == SHT_NOBITS || section.sh_size > kMaxBlock) {
      continue;
    }
    std::string content(section.sh_size, '\0');
    if (!file.read(section.sh_offset, content.data(), content.size())) {
      return std::nullopt;
    }
    return content;
  }
  return std::nullopt;
}

std::optional<FileVersionTexts> parseBlock(const std::string& content) {
  std::vector<std::string> texts;
  std::size_t start = 0;
  while (start < content.size()) {
    const std::size_t end = content.find('\0', start);
    if (end == std::string::npos) {
      break;  // an unterminated tail is not part of the block
    }
    // Empty texts are kept, otherwise an empty value would shift the later names into the place of
    // values.
    texts.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  if (texts.empty() || texts[0] != kMark) {
    return std::nullopt;
  }
  FileVersionTexts block;
  // Index 0 is the mark, so names sit at odd indexes. With four texts (mark, name, value, name)
  // only i = 1 passes, and the last name, which has no value, is dropped.
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) {
    const std::string& name = texts[i];
    std::optional<std::wstring>* field = name == "FileVersion"      ? &block.fileVersion
                                         : name == "ProductVersion" ? &block.productVersion
                                         : name == "SpecialBuild"   ? &block.specialBuild
                                         : name == "PrivateBuild"   ? &block.privateBuild
                                                                    : nullptr;
    // Unknown names are skipped with their value, and the first of a repeated name wins.
    if (field != nullptr && !field->has_value()) {
      *field = fromUtf8(texts[i + 1]);
    }
  }
  return block;
}

void append(std::string& bytes, const void* data, std::size_t size) {
  bytes.append(static_cast<const char*>(data), size);
}

}  // namespace

std::optional<FileVersionTexts> readFileVersionBlock(std::wstring_view path) {
  const auto real = fs::realPath(path);
  if (!real) {
    return std::nullopt;
  }
  const ReadOnlyFile file(*real);
  unsigned char ident[EI_NIDENT];
  // The headers are copied into the structs without swapping bytes, hence the little-endian
  // requirement.
  if (!file.isOpen() || !file.read(0, ident, sizeof ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 ||
      ident[EI_DATA] != ELFDATA2LSB) {
    return std::nullopt;
  }
  std::optional<std::string> content;
  if (ident[EI_CLASS] == ELFCLASS64) {
    content = findSection<Elf64_Ehdr, Elf64_Shdr>(file);
  } else if (ident[EI_CLASS] == ELFCLASS32) {
    content = findSection<Elf32_Ehdr, Elf32_Shdr>(file);
  }
  return content ? parseBlock(*content) : std::nullopt;
}

std::string encodeVersionBlock(const FileVersionTexts& texts) {
  std::string bytes(kMark, sizeof kMark);  // with its NUL
  const std::pair<const char*, const std::optional<std::wstring>*> pairs[] = {
      {"FileVersion", &texts.fileVersion},
      {"ProductVersion", &texts.productVersion},
      {"SpecialBuild", &texts.specialBuild},
      {"PrivateBuild", &texts.privateBuild}};
  for (const auto& [name, value] : pairs) {
    if (value->has_value()) {
      bytes += name;
      bytes += '\0';
      bytes += toUtf8(**value);
      bytes += '\0';
    }
  }
  return bytes;
}

std::string versionedElfImage(const FileVersionTexts& texts) {
  // Layout: header, section names, block, section table (null, names, block).
  const std::string names = std::string("\0.shstrtab\0", 11) + kSection + '\0';
  const std::string block = encodeVersionBlock(texts);
  const std::uint64_t namesOffset = sizeof(Elf64_Ehdr);
  const std::uint64_t blockOffset = namesOffset + names.size();
  // Rounds up to a multiple of 8, for the 8-byte fields of the section headers. With no texts the
  // block is 17 bytes from offset 89, ending at 106, so the table starts at 112.
  const std::uint64_t tableOffset = (blockOffset + block.size() + 7) / 8 * 8;

  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_EXEC;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = tableOffset;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 3;
  header.e_shstrndx = 1;

  Elf64_Shdr table[3]{};
  table[1].sh_name = 1;
  table[1].sh_type = SHT_STRTAB;
  table[1].sh_offset = namesOffset;
  table[1].sh_size = names.size();
  table[1].sh_addralign = 1;
  // An offset into the name string: one NUL, the 9 characters of .shstrtab and its NUL come first,
  // which makes 11. It has to follow any change to that literal.
  table[2].sh_name = 11;
  table[2].sh_type = SHT_PROGBITS;
  table[2].sh_flags = SHF_ALLOC;
  table[2].sh_offset = blockOffset;
  table[2].sh_size = block.size();
  table[2].sh_addralign = 1;

  std::string bytes;
  append(bytes, &header, sizeof header);
  bytes += names;
  bytes += block;
  // Pads up to e_shoff, so the table lands where the header says.
  bytes.resize(tableOffset, '\0');
  append(bytes, table, sizeof table);
  return bytes;
}

}  // namespace plat
