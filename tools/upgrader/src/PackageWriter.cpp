#include "upgrader/PackageWriter.h"

#include <archive.h>
#include <archive_entry.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <zlib.h>

#include <ctime>
#include <random>

#include "ZipCrypto.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace {

class SevenZipWriter : public PackageWriter {
 public:
  SevenZipWriter(const std::string& path, const PackageOptions& packageOptions) : archive_(archive_write_new()) {
    const std::string options = packageOptions.store ? std::string("7zip:compression=store")
                                                     : "7zip:compression=lzma2,7zip:compression-level=" +
                                                           std::to_string(packageOptions.compressionLevel);
    if (archive_write_set_format_7zip(archive_) != ARCHIVE_OK ||
        archive_write_set_options(archive_, options.c_str()) != ARCHIVE_OK ||
        archive_write_open_filename(archive_, path.c_str()) != ARCHIVE_OK) {
      const std::string reason = archive_error_string(archive_) != nullptr ? archive_error_string(archive_) : path;
      archive_write_free(archive_);
      throw PackageWriteError("Cannot make " + path + ": " + reason);
    }
  }
  ~SevenZipWriter() override { archive_write_free(archive_); }

  void addFile(const std::string& name, const std::string& bytes, unsigned mode,
               std::chrono::system_clock::time_point modified) override {
    Entry entry(name, AE_IFREG, mode);
    archive_entry_set_size(entry.get(), static_cast<la_int64_t>(bytes.size()));
    archive_entry_set_mtime(entry.get(), std::chrono::system_clock::to_time_t(modified), 0);
    write(entry, bytes);
  }
  void addFolder(const std::string& name) override { write(Entry(name, AE_IFDIR, 0755), {}); }
  void addSymbolicLink(const std::string& name, const std::string& target) override {
    Entry entry(name, AE_IFLNK, 0777);
    archive_entry_set_symlink(entry.get(), target.c_str());
    write(entry, {});
  }
  void addDevice(const std::string& name) override {
    Entry entry(name, AE_IFCHR, 0666);
    archive_entry_set_rdev(entry.get(), makedev(1, 3));
    write(entry, {});
  }
  void finish() override {
    if (archive_write_close(archive_) != ARCHIVE_OK) {
      throw PackageWriteError(std::string("Cannot finish the package: ") + archive_error_string(archive_));
    }
  }

 private:
  class Entry {
   public:
    Entry(const std::string& name, unsigned type, unsigned mode) : entry_(archive_entry_new()) {
      archive_entry_set_pathname_utf8(entry_, name.c_str());
      archive_entry_set_filetype(entry_, type);
      archive_entry_set_perm(entry_, mode);
    }
    ~Entry() { archive_entry_free(entry_); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    archive_entry* get() const { return entry_; }

   private:
    archive_entry* entry_;
  };

  void write(const Entry& entry, const std::string& bytes) {
    if (archive_write_header(archive_, entry.get()) != ARCHIVE_OK ||
        (!bytes.empty() && archive_write_data(archive_, bytes.data(), bytes.size()) != static_cast<la_ssize_t>(bytes.size()))) {
      const char* reason = archive_error_string(archive_);
      throw PackageWriteError("Cannot add " + std::string(archive_entry_pathname(entry.get())) + ": " +
                              (reason != nullptr ? reason : "unknown"));
    }
  }

  archive* archive_;
};

class ZipWriter : public PackageWriter {
 public:
  ZipWriter(const std::string& path, const PackageOptions& options)
      : zip_(zipOpen64(path.c_str(), APPEND_STATUS_CREATE)),
        password_(plat::toUtf8(options.zipPassword)),
        level_(options.store ? 0 : options.compressionLevel) {
    if (zip_ == nullptr) {
      throw PackageWriteError("Cannot make " + path);
    }
  }
  ~ZipWriter() override {
    if (zip_ != nullptr) {
      zipClose(zip_, nullptr);
    }
  }

  void addFile(const std::string& name, const std::string& bytes, unsigned mode,
               std::chrono::system_clock::time_point modified) override {
    add(name, bytes, S_IFREG | (mode & 0777), modified, true);
  }
  void addFolder(const std::string& name) override {
    add(name.back() == '/' ? name : name + "/", {}, S_IFDIR | 0755, std::chrono::system_clock::now(), false);
  }
  void addSymbolicLink(const std::string& name, const std::string& target) override {
    add(name, target, S_IFLNK | 0777, std::chrono::system_clock::now(), false);
  }
  void addDevice(const std::string& name) override {
    add(name, {}, S_IFCHR | 0666, std::chrono::system_clock::now(), false);
  }
  void finish() override {
    const int result = zipClose(zip_, nullptr);
    zip_ = nullptr;
    if (result != ZIP_OK) {
      throw PackageWriteError("Cannot finish the package: error " + std::to_string(result));
    }
  }

 private:
  void add(const std::string& name, const std::string& bytes, unsigned mode, std::chrono::system_clock::time_point modified,
           bool encrypt) {
    zip_fileinfo info{};
    const std::time_t seconds = std::chrono::system_clock::to_time_t(modified);
    std::tm local{};
    localtime_r(&seconds, &local);
    info.tmz_date = {static_cast<uInt>(local.tm_sec), static_cast<uInt>(local.tm_min), static_cast<uInt>(local.tm_hour),
                     static_cast<uInt>(local.tm_mday), static_cast<uInt>(local.tm_mon),
                     static_cast<uInt>(local.tm_year + 1900)};
    info.external_fa = (static_cast<uLong>(mode) << 16) | (S_ISDIR(mode) ? 0x10 : 0);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    // Written raw: the zip library here cannot encrypt, so the entry is
    // deflated and encrypted here and the library only frames it.
    const bool encrypting = encrypt && !password_.empty();
    std::string data = deflated(bytes);
    if (encrypting) {
      data = encrypted(data, crc);
    }
    constexpr uLong madeOnUnix = (3 << 8) | 20;
    constexpr uLong utf8Names = 1 << 11;
    const uLong flags = utf8Names | (encrypting ? 1 : 0);
    int result = zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, level_, 1,
                                         -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, madeOnUnix, flags,
                                         bytes.size() >= 0xffffffffULL ? 1 : 0);
    if (result == ZIP_OK && !data.empty()) {
      result = zipWriteInFileInZip(zip_, data.data(), static_cast<unsigned>(data.size()));
    }
    if (result == ZIP_OK) {
      result = zipCloseFileInZipRaw64(zip_, bytes.size(), crc);
    }
    if (result != ZIP_OK) {
      throw PackageWriteError("Cannot add " + name + ": error " + std::to_string(result));
    }
  }

  std::string deflated(const std::string& bytes) const {
    z_stream stream{};
    if (deflateInit2(&stream, level_, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
      throw PackageWriteError("Cannot compress");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
      throw PackageWriteError("Cannot compress");
    }
    return out;
  }

  std::string encrypted(const std::string& data, uLong crc) const {
    ZipCrypto crypto(password_);
    std::random_device random;
    std::string out;
    out.reserve(ZipCrypto::headerSize + data.size());
    for (std::size_t i = 0; i + 2 < ZipCrypto::headerSize; ++i) {
      out += static_cast<char>(crypto.encrypt(static_cast<unsigned char>(random())));
    }
    // The last two header bytes let a reader check the password.
    out += static_cast<char>(crypto.encrypt(static_cast<unsigned char>((crc >> 16) & 0xff)));
    out += static_cast<char>(crypto.encrypt(static_cast<unsigned char>((crc >> 24) & 0xff)));
    for (const char c : data) {
      out += static_cast<char>(crypto.encrypt(static_cast<unsigned char>(c)));
    }
    return out;
  }

  zipFile zip_;
  std::string password_;
  int level_;
};

void addTree(PackageWriter& writer, const std::wstring& folder, const std::string& prefix) {
  const auto entries = plat::fs::listDirectory(folder);
  if (!entries) {
    throw PackageWriteError("Cannot list " + plat::toUtf8(folder) + ": " + plat::toUtf8(entries.status().message()));
  }
  for (const plat::fs::DirectoryEntry& entry : *entries) {
    const std::wstring path = folder + L"/" + entry.name;
    const std::string name = prefix + plat::toUtf8(entry.name);
    if (entry.isFolder) {
      if (!entry.isLink) {
        writer.addFolder(name);
        addTree(writer, path, name + "/");
      }
      continue;
    }
    const auto bytes = plat::fs::readFile(path);
    const auto info = plat::fs::fileInfo(path);
    if (!bytes || !info) {
      throw PackageWriteError("Cannot read " + plat::toUtf8(path));
    }
    struct stat status {};
    const unsigned mode = ::stat(plat::toUtf8(plat::fs::mapPath(path)).c_str(), &status) == 0 ? status.st_mode & 0777 : 0644;
    writer.addFile(name, *bytes, mode, info->modified);
  }
}

}  // namespace

std::unique_ptr<PackageWriter> createPackageWriter(const std::wstring& path, const PackageOptions& options) {
  const std::wstring lower = plat::asciiLower(path);
  const std::string target = plat::toUtf8(plat::fs::pathToCreate(path));
  if (lower.size() > 3 && lower.compare(lower.size() - 3, 3, L".7z") == 0) {
    return std::make_unique<SevenZipWriter>(target, options);
  }
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, L".zip") == 0) {
    return std::make_unique<ZipWriter>(target, options);
  }
  throw PackageWriteError("A package name ends in .7z or .zip: " + plat::toUtf8(path));
}

void makePackage(const std::wstring& descriptionFile, const std::wstring& folder, const std::wstring& packagePath,
                 const PackageOptions& options) {
  const auto description = plat::fs::readFile(descriptionFile);
  if (!description) {
    throw PackageWriteError("Cannot read " + plat::toUtf8(descriptionFile));
  }
  const auto writer = createPackageWriter(packagePath, options);
  writer->addFile("UpdateDescription5.xml", *description);
  addTree(*writer, folder, "");
  writer->finish();
}
