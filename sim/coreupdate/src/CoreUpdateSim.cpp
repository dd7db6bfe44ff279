#include "coreupdatesim/CoreUpdateSim.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace coreupdatesim {

namespace {

namespace stdfs = std::filesystem;

int listenOn(const std::string& address, std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  const int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_port = htons(port);
  if (::inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 || ::listen(fd, 8) != 0) {
    std::cerr << "ZelkCoreUpdateSim: cannot listen on " << address << ":" << port << ": " << std::strerror(errno)
              << "\n";
    ::close(fd);
    return -1;
  }
  return fd;
}

std::uint16_t boundPort(int fd) {
  sockaddr_in local{};
  socklen_t size = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size);
  return ntohs(local.sin_port);
}

bool readAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<unsigned char*>(data);
  while (size > 0) {
    const ssize_t got = ::recv(fd, bytes, size, 0);
    if (got <= 0) {
      return false;
    }
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent <= 0) {
      return false;
    }
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool writeText(int fd, const std::string& text) { return writeAll(fd, text.data(), text.size()); }

std::vector<unsigned char> frame(int number, std::uint32_t length, const std::string& text, unsigned char second = 8) {
  // The header, then the text and its NUL (already there: the frame is made zeroed).
  std::vector<unsigned char> bytes(8 + text.size() + (text.empty() ? 0 : 1), 0);
  bytes[1] = second;
  bytes[2] = static_cast<unsigned char>(number >> 8);
  bytes[3] = static_cast<unsigned char>(number);
  for (int i = 0; i < 4; ++i)
    bytes[4 + i] = static_cast<unsigned char>(length >> (24 - 8 * i));
  std::copy(text.begin(), text.end(), bytes.begin() + 8);
  return bytes;
}

// Waits for one connection on the listener, at most 5 seconds.
int acceptWithin(int listener) {
  pollfd wait{listener, POLLIN, 0};
  if (::poll(&wait, 1, 5000) <= 0) {
    return -1;
  }
  return ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

}  // namespace

bool parseBehaviour(const std::string& text, Behaviour& behaviour) {
  using Kind = Behaviour::Kind;
  static const std::map<std::string, Kind> words{{"done", Kind::done},
                                                 {"fail", Kind::failure},
                                                 {"silent", Kind::silent},
                                                 {"bad-header", Kind::badHeader},
                                                 {"oversized", Kind::oversized}};
  if (const auto word = words.find(text); word != words.end()) {
    behaviour = Behaviour{word->second, 0};
    return true;
  }
  if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), ::isdigit)) {
    return false;
  }
  behaviour = Behaviour{Kind::number, std::stoi(text)};
  return true;
}

CoreUpdateSim::CoreUpdateSim(Options options) : options_(std::move(options)) {}

CoreUpdateSim::~CoreUpdateSim() { stop(); }

bool CoreUpdateSim::start() {
  linkListener_ = listenOn(options_.address, options_.linkPort);
  ftpListener_ = listenOn(options_.address, options_.ftpPort);
  if (linkListener_ < 0 || ftpListener_ < 0) {
    stop();
    return false;
  }
  linkThread_ = std::thread([this] { serve(linkListener_, &CoreUpdateSim::serveLinkClient); });
  ftpThread_ = std::thread([this] { serve(ftpListener_, &CoreUpdateSim::serveFtpClient); });
  return true;
}

void CoreUpdateSim::stop() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    stopping_ = true;
    for (const int fd : clients_) {
      ::shutdown(fd, SHUT_RDWR);
    }
  }
  for (int* listener : {&linkListener_, &ftpListener_}) {
    if (*listener >= 0) {
      ::shutdown(*listener, SHUT_RDWR);
    }
  }
  if (linkThread_.joinable()) linkThread_.join();
  if (ftpThread_.joinable()) ftpThread_.join();
  for (int* listener : {&linkListener_, &ftpListener_}) {
    if (*listener >= 0) {
      ::close(*listener);
      *listener = -1;
    }
  }
}

void CoreUpdateSim::setBehaviour(int request, Behaviour behaviour) {
  const std::lock_guard<std::mutex> hold(lock_);
  behaviours_[request] = behaviour;
}

std::vector<Request> CoreUpdateSim::requests() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::vector<std::string> CoreUpdateSim::ftpCommands() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return ftpCommands_;
}

std::map<std::string, unsigned> CoreUpdateSim::modes() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return modes_;
}

void CoreUpdateSim::serve(int listener, void (CoreUpdateSim::*client)(int)) {
  for (;;) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      return;
    }
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (stopping_) {
        ::close(fd);
        return;
      }
      clients_.push_back(fd);
    }
    (this->*client)(fd);
    const std::lock_guard<std::mutex> hold(lock_);
    std::erase(clients_, fd);
    ::close(fd);
  }
}

void CoreUpdateSim::serveLinkClient(int fd) {
  for (;;) {
    unsigned char header[8];
    if (!readAll(fd, header, sizeof header) || header[0] != 0 || header[1] != 8) {
      return;
    }
    const int number = (header[2] << 8) | header[3];
    const std::uint32_t length = (std::uint32_t{header[4]} << 24) | (std::uint32_t{header[5]} << 16) |
                                 (std::uint32_t{header[6]} << 8) | header[7];
    if (length > 65536) {
      return;
    }
    std::string payload(length, '\0');
    if (!readAll(fd, payload.data(), length)) {
      return;
    }
    const std::string text = payload.substr(0, payload.find('\0'));
    Behaviour behaviour;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      requests_.push_back(Request{number, text});
      if (const auto found = behaviours_.find(number); found != behaviours_.end()) {
        behaviour = found->second;
      }
    }
    std::vector<unsigned char> answer;
    using Kind = Behaviour::Kind;
    switch (behaviour.kind) {
      case Kind::done:
        if (number == 1) {
          const std::string version = "version: " + options_.version;
          answer = frame(2, static_cast<std::uint32_t>(version.size() + 1), version);
        } else {
          answer = frame(number + 1, 0, {});
        }
        break;
      case Kind::failure: answer = frame(number + 2, 0, {}); break;
      case Kind::number: answer = frame(behaviour.number, 0, {}); break;
      case Kind::silent: continue;
      case Kind::badHeader: answer = frame(number + 1, 0, {}, 9); break;
      case Kind::oversized: answer = frame(number + 1, 1U << 20, {}); break;
    }
    if (!writeAll(fd, answer.data(), answer.size())) {
      return;
    }
  }
}

std::string CoreUpdateSim::localPath(const std::string& remote) const {
  if (remote.empty() || remote.find('\0') != std::string::npos) {
    return {};
  }
  const stdfs::path relative = stdfs::path(remote).relative_path().lexically_normal();
  for (const auto& part : relative) {
    if (part == "..") {
      return {};
    }
  }
  return (stdfs::path(options_.root) / relative).string();
}

void CoreUpdateSim::serveFtpClient(int fd) {
  writeText(fd, "220 core ready\r\n");
  bool userGiven = false;
  bool loggedIn = false;
  int dataListener = -1;
  std::string pending;
  auto closeData = [&] {
    if (dataListener >= 0) {
      ::close(dataListener);
      dataListener = -1;
    }
  };
  // Runs the transfer on the passive data connection.
  auto transfer = [&](auto&& work) {
    if (dataListener < 0) {
      writeText(fd, "425 use PASV first\r\n");
      return;
    }
    const int data = acceptWithin(dataListener);
    closeData();
    if (data < 0) {
      writeText(fd, "425 no data connection\r\n");
      return;
    }
    writeText(fd, "150 data connection open\r\n");
    const bool done = work(data);
    ::close(data);
    writeText(fd, done ? "226 transfer complete\r\n" : "451 transfer failed\r\n");
  };
  for (;;) {
    std::size_t end;
    while ((end = pending.find("\r\n")) == std::string::npos) {
      char buffer[512];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
      if (got <= 0 || pending.size() > 4096) {
        closeData();
        return;
      }
      pending.append(buffer, static_cast<std::size_t>(got));
    }
    const std::string line = pending.substr(0, end);
    pending.erase(0, end + 2);
    const std::size_t blank = line.find(' ');
    std::string verb = line.substr(0, blank);
    const std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    std::transform(verb.begin(), verb.end(), verb.begin(), ::toupper);
    {
      const std::lock_guard<std::mutex> hold(lock_);
      ftpCommands_.push_back(verb == "PASS" ? "PASS ***" : line);
    }
    if (verb == "USER") {
      userGiven = argument == options_.user;
      writeText(fd, "331 password please\r\n");
      continue;
    }
    if (verb == "PASS") {
      loggedIn = userGiven && argument == options_.password;
      writeText(fd, loggedIn ? "230 logged in\r\n" : "530 login incorrect\r\n");
      continue;
    }
    if (verb == "QUIT") {
      writeText(fd, "221 bye\r\n");
      closeData();
      return;
    }
    if (!loggedIn) {
      writeText(fd, "530 not logged in\r\n");
      continue;
    }
    const std::string path = localPath(argument);
    if (verb == "TYPE" || verb == "NOOP") {
      writeText(fd, "200 ok\r\n");
    } else if (verb == "PWD") {
      writeText(fd, "257 \"/\"\r\n");
    } else if (verb == "PASV") {
      closeData();
      dataListener = listenOn(options_.address, 0);
      const std::uint16_t port = dataListener >= 0 ? boundPort(dataListener) : 0;
      std::string address = options_.address;
      std::replace(address.begin(), address.end(), '.', ',');
      writeText(fd, "227 Entering Passive Mode (" + address + "," + std::to_string(port >> 8) + "," +
                        std::to_string(port & 0xFF) + ")\r\n");
    } else if (verb == "STOR" && !path.empty()) {
      transfer([&](int data) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        char buffer[4096];
        ssize_t got;
        while ((got = ::recv(data, buffer, sizeof buffer, 0)) > 0) {
          out.write(buffer, got);
        }
        return got == 0 && static_cast<bool>(out.flush());
      });
    } else if (verb == "RETR" && !path.empty()) {
      std::ifstream in(path, std::ios::binary);
      if (!in || stdfs::is_directory(path)) {
        writeText(fd, "550 no such file\r\n");
        continue;
      }
      std::stringstream content;
      content << in.rdbuf();
      transfer([&](int data) { return writeText(data, content.str()); });
    } else if ((verb == "LIST" || verb == "NLST") && !path.empty()) {
      std::error_code error;
      if (!stdfs::is_directory(path, error)) {
        writeText(fd, "550 no such folder\r\n");
        continue;
      }
      std::vector<std::string> names;
      for (const auto& entry : stdfs::directory_iterator(path, error)) {
        names.push_back((entry.is_directory() ? "d" : "-") + entry.path().filename().string());
      }
      std::sort(names.begin(), names.end());
      std::string listing;
      for (const std::string& name : names) {
        listing += verb == "NLST" ? name.substr(1)
                                  : (name[0] == 'd' ? "drwxr-xr-x" : "-rw-r--r--") +
                                        std::string(" 1 root root 0 Jan 1 00:00 ") + name.substr(1);
        listing += "\r\n";
      }
      transfer([&](int data) { return writeText(data, listing); });
    } else if (verb == "MKD" && !path.empty()) {
      std::error_code error;
      writeText(fd, stdfs::create_directory(path, error) ? "257 created\r\n" : "550 cannot create\r\n");
    } else if (verb == "RMD" && !path.empty()) {
      std::error_code error;
      writeText(fd, stdfs::is_directory(path, error) && stdfs::remove(path, error) ? "250 removed\r\n"
                                                                                    : "550 cannot remove\r\n");
    } else if (verb == "DELE" && !path.empty()) {
      std::error_code error;
      writeText(fd, stdfs::is_regular_file(path, error) && stdfs::remove(path, error) ? "250 deleted\r\n"
                                                                                       : "550 cannot delete\r\n");
    } else if (verb == "SITE") {
      std::istringstream words(argument);
      std::string chmod, mode, remote;
      words >> chmod >> mode;
      std::getline(words >> std::ws, remote);
      const std::string file = localPath(remote);
      std::transform(chmod.begin(), chmod.end(), chmod.begin(), ::toupper);
      std::error_code error;
      if (chmod != "CHMOD" || file.empty() || !stdfs::exists(file, error) || mode.empty() || mode.size() > 4 ||
          mode.find_first_not_of("01234567") != std::string::npos) {
        writeText(fd, "550 SITE CHMOD failed\r\n");
        continue;
      }
      const unsigned bits = static_cast<unsigned>(std::stoul(mode, nullptr, 8));
      ::chmod(file.c_str(), bits & 0777);
      {
        const std::lock_guard<std::mutex> hold(lock_);
        modes_[remote] = bits;
      }
      writeText(fd, "200 SITE CHMOD command ok\r\n");
    } else {
      writeText(fd, "502 command not implemented\r\n");
    }
  }
}

}  // namespace coreupdatesim
