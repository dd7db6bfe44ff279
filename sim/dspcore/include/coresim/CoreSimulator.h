#pragma once

// A simulated DSP core for the TCP core link: it listens on the six TCP
// ports and the UDP port of the core, speaks every service by its wire
// format (8-byte header, payload), keeps the parameter word image it
// receives, answers address announcements, code-version and status
// requests, pings, meter requests and code downloads, and relays the
// I/O-system wellness requests to emulated racks. Each service can be told to
// misbehave, so tests can reach every path of the link.
//
// It runs on its own thread from start() to stop(); every setter and
// observer may be called from any thread.

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace coresim {

// Service identifiers as on the wire.
enum ServiceId : std::uint8_t {
  systemStatus = 2,
  parameter = 3,
  meter = 4,
  q47 = 5,
  download = 6,
  q47Back = 9,
  udpSystemStatus = 10,
};

enum class Behaviour {
  normal,
  silent,          // reads everything, answers nothing
  refuseAnswer,    // answers with the service's failure message (type 3, or 7 for a download record)
  stall,           // stops reading the connection and answers nothing
  closeOnMessage,  // closes the connection when the next message arrives
  badHeader,       // answers with a header whose leading byte is not 0
  split,           // sends each answer in pieces: 3 bytes, 5 bytes, then the payload
  join,            // sends each answer three times in one write
};

struct MeterBlock {
  std::uint32_t id = 0;
  std::vector<float> values;
};

// Blocks 0 to 15 of 512 elements, every element one reading `db` below the
// full scale 2^31 the core's level meters refer to: every meter of the
// console's channels, wherever the core laid it out, reads that level.
std::vector<MeterBlock> uniformMeterBlocks(double db);

// The status answer: N card records after the local I/O and clock blocks.
struct StatusRecord {
  std::array<std::uint32_t, 20> local{};
  std::array<std::uint32_t, 13> clock{};
  std::vector<std::array<std::uint32_t, 28>> cards;
  static StatusRecord typical();  // local I/O and both fans fine, 48 kHz, three DSP cards "ok"
  std::vector<std::uint8_t> encode() const;
};

// One parameter image as it arrived: its number (from 1), when it arrived
// (nanoseconds of the machine's monotonic clock, CLOCK_MONOTONIC, so another
// program on the machine can compare) and the words that differ from the
// image before (the first image against all zeros).
struct ImageReceipt {
  struct Change {
    std::size_t index;
    std::uint32_t before;
    std::uint32_t after;
  };
  std::uint64_t number = 0;
  std::int64_t receivedNs = 0;
  std::vector<Change> changes;
};

class CoreSimulator {
 public:
  struct Options {
    std::uint32_t address = 0x7F000002;  // 127.0.0.2
    // Port per service (UDP under udpSystemStatus); 0 lets the system choose.
    std::map<std::uint8_t, std::uint16_t> ports = {{systemStatus, 50001}, {parameter, 50002}, {meter, 50003},
                                                   {q47, 50004},          {download, 50005},  {q47Back, 50008},
                                                   {udpSystemStatus, 50001}};
    std::int32_t codeVersion = 1;
    // Each line of what happens, for a person watching (may be empty).
    std::function<void(const std::string&)> log;
    // Told every parameter image on the simulator's thread (may be empty).
    std::function<void(const ImageReceipt&)> images;
  };

  // Every port on the system's choice, on 127.0.0.1: for tests.
  static Options ephemeral();

  explicit CoreSimulator(Options options);
  ~CoreSimulator();
  CoreSimulator(const CoreSimulator&) = delete;
  CoreSimulator& operator=(const CoreSimulator&) = delete;

  // Binds every port and starts the thread; false (and a reason) when a port
  // cannot be bound.
  bool start(std::string* why = nullptr);
  void stop();
  std::uint16_t port(std::uint8_t service) const;

  // Knobs.
  void setBehaviour(std::uint8_t service, Behaviour behaviour);
  // A service that does not listen refuses connections; returns once that holds.
  void setListening(std::uint8_t service, bool listening);
  void setCodeVersion(std::int32_t version);
  // A core that keeps its connections but no longer answers pings (type 8).
  void setAnswersPings(bool answers);
  // A core that answers every ping that many times (0: not at all).
  void setPingAnswers(int count);
  void setStatusRecord(StatusRecord record);
  void setMeterBlocks(std::vector<MeterBlock> blocks);
  // I/O-system addresses (0..6) whose racks answer wellness requests.
  void setRacks(std::set<std::uint8_t> addresses);
  // Racks that answer every request instead: the responder takes the bytes
  // of each message of the I/O-system service and gives the answer bytes,
  // sent back on the back channel. Called on the simulator's thread only.
  using RackResponder = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;
  void setRackResponder(RackResponder responder);
  // Closes every connection of the service (the core restarting it).
  void dropConnections(std::uint8_t service);

  // Observations.
  std::int32_t codeVersion() const;
  std::vector<std::uint32_t> image() const;  // the last parameter words received
  std::size_t imagesReceived() const;
  // When the last parameter image arrived (CLOCK_MONOTONIC nanoseconds; 0 before the first).
  std::int64_t lastImageReceivedNs() const;
  std::size_t messagesReceived(std::uint8_t service) const;
  std::size_t connectionsAccepted(std::uint8_t service) const;
  std::size_t openConnections(std::uint8_t service) const;
  std::vector<std::uint32_t> announcedAddresses() const;
  std::vector<std::uint8_t> downloadedCode() const;
  std::vector<std::uint8_t> downloadedSetup() const;
  std::vector<std::uint8_t> q47Bytes() const;  // everything received on the Q47 service
  // Waits until the condition holds (checked after every event) or the time
  // passes; tells whether it holds.
  bool waitUntil(const std::function<bool(const CoreSimulator&)>& condition, int timeoutMs) const;

  // The wellness answer of a rack with nothing to report: address, command
  // 0x78 (120), an unused byte, the flag byte 0x00, checksum.
  static std::vector<std::uint8_t> wellnessAnswer(std::uint8_t address);

  struct State;

 private:
  void run();

  std::unique_ptr<State> state_;
  std::thread thread_;
};

}  // namespace coresim
