#include "CoreFtp.h"

#include <Poco/Exception.h>
#include <Poco/Net/FTPClientSession.h>
#include <Poco/StreamCopier.h>

#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"

namespace {

using Poco::Net::FTPClientSession;

// Control replies and transfers end after this long without progress.
const Poco::Timespan kTimeout(10, 0);

class PocoCoreFtp : public CoreFileTransfer {
 public:
  PocoCoreFtp(std::wstring host, CoreFtpSettings settings) : host_(std::move(host)), settings_(std::move(settings)) {}

  bool put(const std::wstring& localFile, const std::wstring& remoteFile) override {
    const auto bytes = plat::fs::readFile(localFile);
    if (!bytes) {
      return false;
    }
    std::istringstream in(bytes.value());
    return session([&](FTPClientSession& ftp) {
      std::ostream& out = ftp.beginUpload(plat::narrowLow8(remoteFile));
      Poco::StreamCopier::copyStream(in, out);
      ftp.endUpload();
    });
  }

  bool get(const std::wstring& remoteFile, const std::wstring& localFile) override {
    std::ostringstream data;
    const bool done = session([&](FTPClientSession& ftp) {
      std::istream& in = ftp.beginDownload(plat::narrowLow8(remoteFile));
      Poco::StreamCopier::copyStream(in, data);
      ftp.endDownload();
    });
    if (!done) {
      return false;
    }
    if (plat::fs::exists(localFile)) {
      (void)plat::fs::setReadOnly(localFile, false);
    }
    return plat::fs::writeFileAtomically(localFile, data.str()).ok();
  }

  bool site(const std::wstring& text) override {
    bool positive = false;
    const bool done = session([&](FTPClientSession& ftp) {
      std::string response;
      const int status = ftp.sendCommand("SITE " + plat::narrowLow8(text), response);
      positive = status >= 200 && status < 300;
    });
    return done && positive;
  }

  std::optional<std::vector<Entry>> list(const std::wstring& folder) override {
    std::vector<Entry> entries;
    const bool done = session([&](FTPClientSession& ftp) {
      std::istream& in = ftp.beginList(plat::narrowLow8(folder), true);
      std::string line;
      while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
          line.pop_back();
        }
        if (auto entry = readListLine(line)) {
          entries.push_back(std::move(*entry));
        }
      }
      ftp.endList();
    });
    if (!done) {
      return std::nullopt;
    }
    return entries;
  }

  bool makeDirectory(const std::wstring& folder) override {
    return session([&](FTPClientSession& ftp) { ftp.createDirectory(plat::narrowLow8(folder)); });
  }
  bool removeDirectory(const std::wstring& folder) override {
    return session([&](FTPClientSession& ftp) { ftp.removeDirectory(plat::narrowLow8(folder)); });
  }
  bool removeFile(const std::wstring& file) override {
    return session([&](FTPClientSession& ftp) { ftp.remove(plat::narrowLow8(file)); });
  }

 private:
  template <typename Work>
  bool session(Work&& work) {
    try {
      FTPClientSession ftp(plat::narrowLow8(host_), settings_.port, plat::toUtf8(settings_.user),
                           plat::toUtf8(settings_.password));
      ftp.setTimeout(kTimeout);
      ftp.setPassive(true);
      ftp.setFileType(FTPClientSession::TYPE_BINARY);
      work(ftp);
      ftp.close();
      return true;
    } catch (const Poco::Exception&) {
      return false;
    } catch (const std::exception&) {
      return false;
    }
  }

  std::wstring host_;
  CoreFtpSettings settings_;
};

}  // namespace

std::unique_ptr<CoreFileTransfer> createCoreFtp(const std::wstring& host, const CoreFtpSettings& settings) {
  return std::make_unique<PocoCoreFtp>(host, settings);
}

std::optional<CoreFileTransfer::Entry> readListLine(const std::string& line) {
  // "drwxr-xr-x 1 owner group size month day time name": the name is what
  // follows the eighth field, blanks in it kept.
  std::istringstream fields(line);
  std::string mode;
  std::string skipped;
  if (!(fields >> mode) || mode.size() < 10 || (mode[0] != 'd' && mode[0] != '-' && mode[0] != 'l')) {
    return std::nullopt;
  }
  for (int i = 0; i < 7; ++i) {
    if (!(fields >> skipped)) {
      return std::nullopt;
    }
  }
  std::string name;
  std::getline(fields >> std::ws, name);
  if (name.empty()) {
    return std::nullopt;
  }
  return CoreFileTransfer::Entry{plat::widenBytes(name), mode[0] == 'd'};
}
