#include "ZipFile.h"

#include <minizip/unzip.h>
#include <zlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "OutputTree.h"
#include "ZipCrypto.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

constexpr unsigned kMadeOnUnix = 3;
constexpr unsigned long kDosFolder = 0x10;
constexpr unsigned long kUtf8Names = 1U << 11;

unzFile handle(void* zip) { return static_cast<unzFile>(zip); }

constexpr unsigned long kEncrypted = 1U << 0;
constexpr unsigned long kDataDescriptor = 1U << 3;

// Turns the raw bytes of one entry into its content: decrypts, inflates,
// writes and checks the CRC. Results are zip library codes.
class EntryDecoder {
 public:
  EntryDecoder(const unz_file_info64& info, const std::string& password, OutputFile& out)
      : info_(info), out_(out), crypto_(password), headerLeft_((info.flag & kEncrypted) != 0 ? ZipCrypto::headerSize : 0) {
    if (info.compression_method == Z_DEFLATED) {
      inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    }
  }
  ~EntryDecoder() {
    if (inflating_) {
      inflateEnd(&stream_);
    }
  }
  EntryDecoder(const EntryDecoder&) = delete;
  EntryDecoder& operator=(const EntryDecoder&) = delete;

  int feed(unsigned char* bytes, std::size_t size) {
    if (info_.compression_method != 0 && !inflating_) {
      return UNZ_BADZIPFILE;  // a method this reader does not know
    }
    if ((info_.flag & kEncrypted) != 0) {
      for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = crypto_.decrypt(bytes[i]);
      }
    }
    while (headerLeft_ > 0 && size > 0) {
      // The last header byte repeats the top of the CRC (or of the time when
      // the sizes follow the data): a wrong password shows here.
      if (--headerLeft_ == 0) {
        const auto check = (info_.flag & kDataDescriptor) != 0 ? (info_.dosDate >> 8) & 0xff : (info_.crc >> 24) & 0xff;
        if (bytes[0] != check) {
          return Z_DATA_ERROR;
        }
      }
      ++bytes;
      --size;
    }
    if (!inflating_) {
      return write(bytes, size);
    }
    stream_.next_in = bytes;
    stream_.avail_in = static_cast<uInt>(size);
    unsigned char out[1 << 15];
    while (stream_.avail_in > 0 && !ended_) {
      stream_.next_out = out;
      stream_.avail_out = sizeof out;
      const int result = inflate(&stream_, Z_NO_FLUSH);
      if (result != Z_OK && result != Z_STREAM_END) {
        return result == Z_NEED_DICT ? Z_DATA_ERROR : result;
      }
      ended_ = result == Z_STREAM_END;
      const int written = write(out, sizeof out - stream_.avail_out);
      if (written != UNZ_OK) {
        return written;
      }
    }
    return UNZ_OK;
  }
  int finish() const {
    if (headerLeft_ > 0 || (inflating_ && !ended_)) {
      return UNZ_BADZIPFILE;
    }
    return crc_ == info_.crc ? UNZ_OK : UNZ_CRCERROR;
  }

 private:
  int write(const unsigned char* bytes, std::size_t size) {
    crc_ = crc32(crc_, bytes, static_cast<uInt>(size));
    return out_.write(bytes, size) ? UNZ_OK : UNZ_ERRNO;
  }

  const unz_file_info64& info_;
  OutputFile& out_;
  ZipCrypto crypto_;
  std::size_t headerLeft_;
  z_stream stream_{};
  bool inflating_ = false;
  bool ended_ = false;
  uLong crc_ = crc32(0, nullptr, 0);
};

std::chrono::system_clock::time_point entryTime(const tm_unz& date) {
  std::tm parts{};
  parts.tm_year = static_cast<int>(date.tm_year) - 1900;
  parts.tm_mon = static_cast<int>(date.tm_mon);
  parts.tm_mday = static_cast<int>(date.tm_mday);
  parts.tm_hour = static_cast<int>(date.tm_hour);
  parts.tm_min = static_cast<int>(date.tm_min);
  parts.tm_sec = static_cast<int>(date.tm_sec);
  parts.tm_isdst = -1;
  // Zip times have no zone: they are the local time of the machine that made the package.
  return std::chrono::system_clock::from_time_t(std::mktime(&parts));
}

}  // namespace

ZipFile::~ZipFile() { close(); }

void ZipFile::close() {
  if (zip_ != nullptr) {
    unzClose(handle(zip_));
    zip_ = nullptr;
  }
  entries_.clear();
}

bool ZipFile::open(const std::wstring& archivePath, CompressedFileEventSink* sink) {
  close();
  sink_ = sink;
  const auto real = plat::fs::realPath(archivePath);
  if (!real || plat::fs::isFolder(*real)) {
    return false;
  }
  zip_ = unzOpen64(plat::toUtf8(*real).c_str());
  if (zip_ == nullptr) {
    return false;
  }
  int result = unzGoToFirstFile(handle(zip_));
  while (result == UNZ_OK) {
    unz_file_info64 info{};
    char name[4096];
    if (unzGetCurrentFileInfo64(handle(zip_), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
      break;
    }
    Entry entry;
    entry.name = (info.flag & kUtf8Names) != 0 ? plat::fromUtf8(name) : plat::widenBytes(name);
    entry.isFolder = !entry.name.empty() && entry.name.back() == L'/';
    if ((info.version >> 8) == kMadeOnUnix) {
      const auto mode = static_cast<unsigned>(info.external_fa >> 16);
      const unsigned type = mode & S_IFMT;
      entry.isPlain = type == 0 || type == S_IFREG || type == S_IFDIR;
      entry.isFolder = entry.isFolder || type == S_IFDIR;
      if (type != 0) {
        entry.mode = mode & 0777;
      }
    } else {
      entry.isFolder = entry.isFolder || (info.external_fa & kDosFolder) != 0;
    }
    unz64_file_pos position{};
    unzGetFilePos64(handle(zip_), &position);
    entry.position = position.pos_in_zip_directory;
    entry.number = position.num_of_file;
    entries_.push_back(std::move(entry));
    result = unzGoToNextFile(handle(zip_));
  }
  if (result != UNZ_END_OF_LIST_OF_FILE) {
    close();
    return false;
  }
  return true;
}

bool ZipFile::contains(const std::wstring& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& entry) { return plat::equalsIgnoreAsciiCase(entry.name, name); });
}

void ZipFile::extractFile(const std::wstring& name, const std::wstring& targetFolder) {
  const auto match = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& entry) { return plat::equalsIgnoreAsciiCase(entry.name, name); });
  const auto parts = match != entries_.end() ? safeEntryParts(match->name) : std::nullopt;
  OutputTree tree(targetFolder);
  if (!parts || !match->isPlain || extractEntry(*match, *parts, tree) != UNZ_OK) {
    throw deskupdater::CompressedFileExceptionImpl(L"Failed to unzip " + name + L" to " + targetFolder);
  }
}

void ZipFile::extractDirectory(const std::wstring& folderName, const std::wstring& targetFolder, bool reportProgress) {
  const std::wstring prefix = folderName + L"/";
  std::vector<const Entry*> selected;
  for (const Entry& entry : entries_) {
    if (entry.name.compare(0, prefix.size(), prefix) == 0) {
      selected.push_back(&entry);
    }
  }
  auto failure = [&](const Entry& entry, int error) {
    return deskupdater::CompressedFileExceptionImpl(L"Error while unzipping " + targetFolder + L"\\" +
                                                   entry.name.substr(prefix.size()) + L":" + L"Error Code " +
                                                   std::to_wstring(error));
  };
  // Every selected entry is checked before anything is written.
  std::vector<std::vector<std::string>> parts;
  for (const Entry* entry : selected) {
    auto safe = safeEntryParts(entry->name.substr(prefix.size()));
    if (!safe && entry->isFolder && entry->name == prefix) {
      safe.emplace();  // the folder's own entry: the target itself
    }
    if (!safe || !entry->isPlain) {
      throw failure(*entry, UNZ_BADZIPFILE);
    }
    parts.push_back(std::move(*safe));
  }
  OutputTree tree(targetFolder);
  for (std::size_t k = 0; k < selected.size(); ++k) {
    const int error = extractEntry(*selected[k], parts[k], tree);
    if (error != UNZ_OK) {
      throw failure(*selected[k], error);
    }
    if (reportProgress && sink_ != nullptr) {
      sink_->progress(static_cast<double>(k + 1) / static_cast<double>(selected.size()));
    }
  }
}

int ZipFile::extractEntry(const Entry& entry, const std::vector<std::string>& parts, OutputTree& tree) {
  if (zip_ == nullptr) {
    return UNZ_PARAMERROR;
  }
  if (entry.isFolder) {
    return tree.createFolder(parts) ? UNZ_OK : UNZ_ERRNO;
  }
  unz64_file_pos position{entry.position, entry.number};
  int result = unzGoToFilePos64(handle(zip_), &position);
  unz_file_info64 info{};
  if (result == UNZ_OK) {
    result = unzGetCurrentFileInfo64(handle(zip_), &info, nullptr, 0, nullptr, 0, nullptr, 0);
  }
  if (result != UNZ_OK) {
    return result;
  }
  // The zip library here is built without decryption, so entries are read
  // raw and decrypted (traditional zip encryption) and inflated here.
  int method = 0;
  int level = 0;
  result = unzOpenCurrentFile2(handle(zip_), &method, &level, 1);
  if (result != UNZ_OK) {
    return result;
  }
  const auto file = tree.createFile(parts);
  if (!file) {
    unzCloseCurrentFile(handle(zip_));
    return UNZ_ERRNO;
  }
  EntryDecoder decoder(info, plat::toUtf8(password_), *file);
  std::vector<char> buffer(1 << 16);
  for (result = UNZ_OK; result == UNZ_OK;) {
    const int read = unzReadCurrentFile(handle(zip_), buffer.data(), static_cast<unsigned>(buffer.size()));
    if (read < 0) {
      result = read;
    } else if (read == 0) {
      break;
    } else {
      result = decoder.feed(reinterpret_cast<unsigned char*>(buffer.data()), static_cast<std::size_t>(read));
    }
  }
  const int closed = unzCloseCurrentFile(handle(zip_));
  if (result == UNZ_OK) {
    result = closed != UNZ_OK ? closed : decoder.finish();
  }
  if (result != UNZ_OK) {
    return result;
  }
  return file->finish(entry.mode, entryTime(info.tmu_date)) ? UNZ_OK : UNZ_ERRNO;
}

std::vector<std::wstring> ZipFile::entryNames() const {
  std::vector<std::wstring> names;
  for (const Entry& entry : entries_) {
    names.push_back(entry.name);
  }
  return names;
}
