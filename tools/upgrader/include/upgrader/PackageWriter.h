#pragma once

// Writing update packages: the package tool builds them from a description
// and a folder, and the installer and the tests build theirs with it. A 7z
// package is one solid LZMA2 stream; a zip package is encrypted with the
// package password. Names use "/" between folders.

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>

class PackageWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PackageWriter {
 public:
  virtual ~PackageWriter() = default;
  virtual void addFile(const std::string& name, const std::string& bytes, unsigned mode = 0644,
                       std::chrono::system_clock::time_point modified = std::chrono::system_clock::now()) = 0;
  virtual void addFolder(const std::string& name) = 0;
  // Entries the reader must refuse; the package tool never writes them.
  virtual void addSymbolicLink(const std::string& name, const std::string& target) = 0;
  virtual void addDevice(const std::string& name) = 0;
  // Writes the end of the archive; PackageWriteError when that fails.
  virtual void finish() = 0;
};

struct PackageOptions {
  std::wstring zipPassword = L"Plomek";
  int compressionLevel = 6;  // 0 to 9
  // 7z entries copied as they are, for a package made only to be unpacked
  // at once (a test build's payload); a zip then takes level 0.
  bool store = false;
};

// A writer for the path (Linux or the system's form); the kind follows the
// extension: ".7z" or ".zip" (any case). PackageWriteError for another
// extension or a file that cannot be made.
std::unique_ptr<PackageWriter> createPackageWriter(const std::wstring& path, const PackageOptions& options);

// The package tool's "make": the description as "UpdateDescription5.xml" at
// the top, then every file and folder below the folder (sorted; links to
// folders are left out, links to files are taken as their files).
void makePackage(const std::wstring& descriptionFile, const std::wstring& folder, const std::wstring& packagePath,
                 const PackageOptions& options);
