#pragma once

// A simulated DSP core as the upgrader meets it: the core link on TCP (frames
// of 0, 8, a 16-bit number, a 32-bit length and a zero-ended text) and an FTP
// server of its own over a folder, both on one IPv4 address. Every request
// and every FTP command is recorded. Request 1 gets 2 with "version: " and the
// version; every other request gets its done number (request + 1) unless a
// behaviour is set for it.
//
// Threads: the link and the FTP server each run on a thread of their own;
// the recordings and behaviours are guarded, any thread may read them.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace coreupdatesim {

struct Request {
  int number = 0;
  std::string text;
};

struct Behaviour {
  enum class Kind {
    done,       // request + 1
    failure,    // request + 2
    number,     // the given number
    silent,     // no answer at all
    badHeader,  // a header whose second byte is not 8
    oversized,  // a header announcing 1 MiB
  } kind = Kind::done;
  int number = 0;
};

// "done", "fail", "silent", "bad-header", "oversized" or a number.
bool parseBehaviour(const std::string& text, Behaviour& behaviour);

struct Options {
  std::string address = "127.0.0.2";
  std::uint16_t linkPort = 50007;
  std::uint16_t ftpPort = 21;
  std::string root = ".";  // the core's file system: remote "/x" is root + "/x"
  std::string user = "root";
  std::string password = "Tandru";
  std::string version = "6.4.8";
};

class CoreUpdateSim {
 public:
  explicit CoreUpdateSim(Options options);
  ~CoreUpdateSim();
  CoreUpdateSim(const CoreUpdateSim&) = delete;
  CoreUpdateSim& operator=(const CoreUpdateSim&) = delete;

  // Binds both ports and starts serving; false (with the reason on stderr)
  // when a port cannot be had.
  bool start();
  void stop();

  void setBehaviour(int request, Behaviour behaviour);
  std::vector<Request> requests() const;
  // Every FTP command line as received, "PASS" lines with the password hidden.
  std::vector<std::string> ftpCommands() const;
  // Mode bits set by "SITE CHMOD", by remote path.
  std::map<std::string, unsigned> modes() const;

 private:
  // Takes the listener's clients one at a time until the listener shuts
  // down or the simulator stops.
  void serve(int listener, void (CoreUpdateSim::*client)(int));
  void serveLinkClient(int fd);
  void serveFtpClient(int fd);
  std::string localPath(const std::string& remote) const;

  Options options_;
  int linkListener_ = -1;
  int ftpListener_ = -1;
  std::thread linkThread_;
  std::thread ftpThread_;
  mutable std::mutex lock_;
  std::map<int, Behaviour> behaviours_;
  std::vector<Request> requests_;
  std::vector<std::string> ftpCommands_;
  std::map<std::string, unsigned> modes_;
  std::vector<int> clients_;
  bool stopping_ = false;
};

}  // namespace coreupdatesim
