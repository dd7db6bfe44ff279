/*
 * Plays a DSP core on the network for a program that connects to it: TCP listeners and one UDP
 * socket, served by a single background thread. The public methods change knobs or copy
 * observations under State's mutex. The thread repeats one round: apply the knobs, wait briefly
 * for a descriptor, accept, answer datagrams, then read, handle and flush each connection. Replies
 * are queued as chunks on a connection and sent later, which lets a Behaviour split, join or hold
 * them back. start() must succeed before there is any traffic, and stop() joins the thread before
 * it touches the sockets that thread owned.
 */
#include "coresim/CoreSimulator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <list>

#include "platform/handle.h"
#include "platform/socket.h"

namespace coresim {

namespace {

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Longest message the simulator takes (a download record carries the code).
constexpr std::uint32_t kLongestPayload = 64U << 20;

void putBE(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value >> 24);
  at[1] = static_cast<std::uint8_t>(value >> 16);
  at[2] = static_cast<std::uint8_t>(value >> 8);
  at[3] = static_cast<std::uint8_t>(value);
}

// The bytes are widened to 32 bits before shifting, since a first byte of 0x80 or more shifted by
// 24 would not fit a signed int.
std::uint32_t getBE(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// The pointer is taken after resize(), because growing the vector may move its storage.
void appendBE(Bytes& bytes, std::uint32_t value) {
  bytes.resize(bytes.size() + 4);
  putBE(bytes.data() + bytes.size() - 4, value);
}

// Builds the eight-byte header (zero, service, 16-bit type, 32-bit length) and appends the
// payload. The length leaves out the header: type 7 with a four-byte payload gives 00 ss 00 07 00
// 00 00 04 and is 12 bytes long in all.
Bytes frame(std::uint8_t service, std::uint16_t type, const Bytes& payload) {
  Bytes message(8 + payload.size());
  message[1] = service;
  message[2] = static_cast<std::uint8_t>(type >> 8);
  message[3] = static_cast<std::uint8_t>(type);
  putBE(message.data() + 4, static_cast<std::uint32_t>(payload.size()));
  std::copy(payload.begin(), payload.end(), message.begin() + 8);
  return message;
}

// Polls with a zero timeout, so the loop can ask about one descriptor after the common wait
// without blocking on it.
bool ready(int fd, plat::WaitDirection direction) {
  plat::DescriptorWait wait(fd, direction);
  return plat::waitForSingleObject(wait, 0) == plat::WAIT_OBJECT_0;
}

std::string addressText(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

struct Chunk {
  Bytes bytes;
  bool pauseAfter = false;  // the next chunk waits a little, so the peer reads this one alone
};

// One accepted TCP peer. `in` holds received bytes that do not yet make a whole message, and
// `outOffset` counts the bytes of the front chunk already sent, so it must return to 0 whenever
// that chunk is popped. `nextSend` starts at the clock's epoch, which lets the first chunk go at
// once.
struct Connection {
  std::uint8_t service = 0;
  plat::Socket socket;
  Bytes in;
  std::deque<Chunk> out;
  std::size_t outOffset = 0;
  Clock::time_point nextSend{};
};

// A service on a port the system chose keeps it, while it does not listen,
// with a bound socket that refuses connections: closed, the port could go to
// another program's listener, and a connect meant to be refused would land
// there. A port the user named stays the simulator's alone: a second program
// on it fails to start instead of sharing it.
struct Listener {
  std::uint8_t service = 0;
  std::uint16_t port = 0;
  bool chosen = false;  // by the system
  plat::Socket socket;  // listening
  plat::Socket held;    // bound only, while the service does not listen
};

// Gives back a closed socket when the bind fails, so callers have to test valid(). `shared` lets a
// second socket bind the same port while the first is still open, which the change between
// listening and held sockets relies on.
plat::Socket boundStream(std::uint32_t address, std::uint16_t port, bool shared) {
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::stream);
  socket.setReuseAddress(true);
  if (shared) socket.setReusePort(true);
  if (socket.bind(plat::SocketAddress{address, port}) != 0) socket.close();
  return socket;
}

}  // namespace

// State shared by the callers' threads and the simulator's thread. The mutex is not recursive:
// code that holds it must not call a public accessor or Engine::behaviourOf, which lock it again.
// The log and image callbacks are called without it.
struct CoreSimulator::State {
  Options options;
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  // Atomic because the loop tests it without taking the lock.
  std::atomic<bool> stopping{false};

  // Knobs (under lock).
  std::map<std::uint8_t, Behaviour> behaviour;
  std::map<std::uint8_t, bool> listening;
  std::set<std::uint8_t> dropRequests;
  std::int32_t codeVersion = 1;
  int pingAnswers = 1;  // answers to each ping
  StatusRecord status = StatusRecord::typical();
  std::vector<MeterBlock> meters;
  std::set<std::uint8_t> racks;
  CoreSimulator::RackResponder rackResponder;
  std::uint64_t rounds = 0;  // loop rounds done, so a knob can wait until it took effect

  // Observations (under lock).
  std::vector<std::uint32_t> image;
  std::size_t images = 0;
  std::int64_t imageReceivedNs = 0;
  std::map<std::uint8_t, std::size_t> messages;
  std::map<std::uint8_t, std::size_t> accepted;
  std::map<std::uint8_t, std::size_t> open;
  std::vector<std::uint32_t> announced;
  Bytes code, setup, q47In;

  // Owned by the simulator's thread once it runs.
  std::vector<Listener> listeners;
  plat::Socket udp;
  std::uint16_t udpPort = 0;
  std::list<Connection> connections;

  void log(const std::string& text) const {
    if (options.log) options.log(text);
  }
  // Expects the caller to hold the lock. A service without an entry behaves normally.
  Behaviour behaviourOf(std::uint8_t service) const {
    auto it = behaviour.find(service);
    return it == behaviour.end() ? Behaviour::normal : it->second;
  }
};

StatusRecord StatusRecord::typical() {
  StatusRecord record;
  record.local[0] = 1;   // local I/O present
  record.local[16] = 1;  // first fan present ...
  record.local[17] = 1;  // ... and running
  record.clock[2] = 1;   // 48 kHz
  record.clock[3] = 0;   // internal clock
  for (int i = 0; i < 3; ++i) {
    std::array<std::uint32_t, 28> card{};
    card[0] = 0;  // ok
    card[1] = 2;  // DSP
    card[2] = 1;  // revision
    card[13] = 40;
    card[14] = 42;
    record.cards.push_back(card);
  }
  return record;
}

// Writes big-endian words: the card count, the local words, the clock words, then 28 words for
// each card. The three cards of typical() take 3 * 28 * 4 = 336 bytes at the end.
std::vector<std::uint8_t> StatusRecord::encode() const {
  Bytes bytes;
  appendBE(bytes, static_cast<std::uint32_t>(cards.size()));
  for (auto word : local) appendBE(bytes, word);
  for (auto word : clock) appendBE(bytes, word);
  for (const auto& card : cards) {
    for (auto word : card) appendBE(bytes, word);
  }
  return bytes;
}

// The checksum covers the three bytes after the address: their sum is inverted, cut to six bits
// and marked with 0xC0. Here 0x78 has the low bits 0x38, inverted 0x07, so it is 0xC7 for each
// address. Address 2 gives 82 78 00 00 C7.
std::vector<std::uint8_t> CoreSimulator::wellnessAnswer(std::uint8_t address) {
  const std::uint8_t command = 0x78, unused = 0x00, flags = 0x00;
  const auto checksum = static_cast<std::uint8_t>(0xC0 | (~(command + unused + flags) & 0x3F));
  return {static_cast<std::uint8_t>(0x80 | (address & 0x3F)), command, unused, flags, checksum};
}

CoreSimulator::Options CoreSimulator::ephemeral() {
  Options options;
  options.address = 0x7F000001;
  for (auto& [service, port] : options.ports) port = 0;
  return options;
}

CoreSimulator::CoreSimulator(Options options) : state_(std::make_unique<State>()) {
  // The version gets its own copy because a download or setCodeVersion() changes it later, while
  // the options keep the value given at the start.
  state_->codeVersion = options.codeVersion;
  state_->options = std::move(options);
}

CoreSimulator::~CoreSimulator() { stop(); }

// Opens the sockets on the caller's thread and starts the loop last, so a bind or listen error is
// reported here and no thread is left behind. On failure the sockets opened so far are closed
// again, and `why` may be null.
bool CoreSimulator::start(std::string* why) {
  State& s = *state_;
  auto fail = [&](const std::string& text) {
    if (why != nullptr) *why = text;
    s.listeners.clear();
    s.udp.close();
    return false;
  };
  for (const auto& [service, port] : s.options.ports) {
    if (service == udpSystemStatus) {
      s.udp = plat::Socket::open(plat::Socket::Type::datagram);
      s.udp.setReuseAddress(true);
      if (s.udp.bind(plat::SocketAddress{s.options.address, port}) != 0) {
        return fail("cannot bind UDP " + addressText(s.options.address) + ":" + std::to_string(port));
      }
      s.udpPort = s.udp.localAddress()->port;
      continue;
    }
    Listener listener{service, port, port == 0, boundStream(s.options.address, port, port == 0), {}};
    if (!listener.socket.valid() || listener.socket.listen() != 0) {
      return fail("cannot listen on " + addressText(s.options.address) + ":" + std::to_string(port));
    }
    // Read back from the socket, because a requested port 0 has become a real number by now. Later
    // rebinds use this number, so the service keeps its port.
    listener.port = listener.socket.localAddress()->port;
    s.listening[service] = true;
    s.listeners.push_back(std::move(listener));
  }
  // Cleared before the thread exists, since a flag left over from an earlier stop() would end the
  // new loop at once.
  s.stopping = false;
  thread_ = std::thread([this] { run(); });
  return true;
}

// Does nothing when no thread runs, so the destructor may call it after an explicit stop(). The
// join comes first because the loop uses the connections and sockets without a lock.
void CoreSimulator::stop() {
  if (!thread_.joinable()) return;
  state_->stopping = true;
  thread_.join();
  state_->connections.clear();
  state_->listeners.clear();
  state_->udp.close();
}

// Reads the listeners without the lock: the loop exchanges their sockets but leaves their number,
// services and ports alone. Gives 0 for a service that has no listener.
std::uint16_t CoreSimulator::port(std::uint8_t service) const {
  if (service == udpSystemStatus) return state_->udpPort;
  for (const auto& listener : state_->listeners) {
    if (listener.service == service) return listener.port;
  }
  return 0;
}

void CoreSimulator::setBehaviour(std::uint8_t service, Behaviour behaviour) {
  std::lock_guard guard(state_->lock);
  state_->behaviour[service] = behaviour;
}

void CoreSimulator::setListening(std::uint8_t service, bool listening) {
  std::unique_lock guard(state_->lock);
  state_->listening[service] = listening;
  // Returns once the loop has applied it (two rounds: one may be under way).
  const std::uint64_t target = state_->rounds + 2;
  if (!thread_.joinable()) return;
  state_->changed.wait_for(guard, std::chrono::seconds(5), [&] { return state_->rounds >= target; });
}

void CoreSimulator::setCodeVersion(std::int32_t version) {
  std::lock_guard guard(state_->lock);
  state_->codeVersion = version;
}

void CoreSimulator::setAnswersPings(bool answers) {
  std::lock_guard guard(state_->lock);
  state_->pingAnswers = answers ? 1 : 0;
}

// Shares its field with setAnswersPings(), so the later call wins. Negative counts become 0, and a
// count above 1 produces duplicate answers to one ping.
void CoreSimulator::setPingAnswers(int count) {
  std::lock_guard guard(state_->lock);
  state_->pingAnswers = count < 0 ? 0 : count;
}

void CoreSimulator::setStatusRecord(StatusRecord record) {
  std::lock_guard guard(state_->lock);
  state_->status = std::move(record);
}

std::vector<MeterBlock> uniformMeterBlocks(double db) {
  // Full scale is 2^31, and the level is an amplitude ratio: 0 dB gives 2147483648, -20 dB a tenth
  // of it, and -6 dB about half.
  const auto reading = static_cast<float>(2147483648.0 * std::pow(10.0, db / 20.0));
  std::vector<MeterBlock> blocks;
  for (std::uint32_t id = 0; id < 16; ++id)
    blocks.push_back({id, std::vector<float>(512, reading)});
  return blocks;
}

void CoreSimulator::setMeterBlocks(std::vector<MeterBlock> blocks) {
  std::lock_guard guard(state_->lock);
  state_->meters = std::move(blocks);
}

void CoreSimulator::setRacks(std::set<std::uint8_t> addresses) {
  std::lock_guard guard(state_->lock);
  state_->racks = std::move(addresses);
}

void CoreSimulator::setRackResponder(RackResponder responder) {
  std::lock_guard guard(state_->lock);
  state_->rackResponder = std::move(responder);
}

// Only records the request and returns; the loop closes the connections at the start of a later
// round. The listener stays open, so the peer can connect again.
void CoreSimulator::dropConnections(std::uint8_t service) {
  std::lock_guard guard(state_->lock);
  state_->dropRequests.insert(service);
}

std::int32_t CoreSimulator::codeVersion() const {
  std::lock_guard guard(state_->lock);
  return state_->codeVersion;
}

std::vector<std::uint32_t> CoreSimulator::image() const {
  std::lock_guard guard(state_->lock);
  return state_->image;
}

std::int64_t CoreSimulator::lastImageReceivedNs() const {
  std::lock_guard guard(state_->lock);
  return state_->imageReceivedNs;
}

std::size_t CoreSimulator::imagesReceived() const {
  std::lock_guard guard(state_->lock);
  return state_->images;
}

// Counts whole messages, including types that no handler answers and the one that makes
// closeOnMessage end the connection.
std::size_t CoreSimulator::messagesReceived(std::uint8_t service) const {
  std::lock_guard guard(state_->lock);
  auto it = state_->messages.find(service);
  return it == state_->messages.end() ? 0 : it->second;
}

// A running total that does not fall when connections close, unlike openConnections().
std::size_t CoreSimulator::connectionsAccepted(std::uint8_t service) const {
  std::lock_guard guard(state_->lock);
  auto it = state_->accepted.find(service);
  return it == state_->accepted.end() ? 0 : it->second;
}

std::size_t CoreSimulator::openConnections(std::uint8_t service) const {
  std::lock_guard guard(state_->lock);
  auto it = state_->open.find(service);
  return it == state_->open.end() ? 0 : it->second;
}

std::vector<std::uint32_t> CoreSimulator::announcedAddresses() const {
  std::lock_guard guard(state_->lock);
  return state_->announced;
}

std::vector<std::uint8_t> CoreSimulator::downloadedCode() const {
  std::lock_guard guard(state_->lock);
  return state_->code;
}

std::vector<std::uint8_t> CoreSimulator::downloadedSetup() const {
  std::lock_guard guard(state_->lock);
  return state_->setup;
}

// Collects the payloads of all type 1 messages one after another; a new message does not replace
// the earlier bytes.
std::vector<std::uint8_t> CoreSimulator::q47Bytes() const {
  std::lock_guard guard(state_->lock);
  return state_->q47In;
}

// The condition runs without the lock because it calls accessors that take it. A change that slips
// in between the test and the wait is noticed after the next round, as the loop notifies at the
// end of each one. On a timeout the condition gets one last test, so a change at the deadline
// still counts.
bool CoreSimulator::waitUntil(const std::function<bool(const CoreSimulator&)>& condition, int timeoutMs) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock guard(state_->lock);
  while (true) {
    guard.unlock();
    const bool holds = condition(*this);
    guard.lock();
    if (holds) return true;
    if (state_->changed.wait_until(guard, deadline) == std::cv_status::timeout) {
      guard.unlock();
      return condition(*this);
    }
  }
}

// ---------------------------------------------------------------------------
// The simulator's thread.

namespace {

// The loop and the protocol handlers, all run on the simulator's thread. It alone uses the
// connections and their queues while it runs, so these need no lock; the knobs and observations in
// State do.
class Engine {
 public:
  explicit Engine(CoreSimulator::State& s) : s_(s) {}

  void run() {
    while (!s_.stopping) {
      reconcile();
      waitForSomething();
      acceptAll();
      serveDatagrams();
      // Serving one connection can queue bytes on another, so the container is a list, whose
      // references survive the erasure of other elements. close() moves the iterator on by itself.
      for (auto it = s_.connections.begin(); it != s_.connections.end();) {
        if (serve(*it)) {
          ++it;
        } else {
          close(it);
        }
      }
      {
        std::lock_guard guard(s_.lock);
        ++s_.rounds;
      }
      s_.changed.notify_all();
    }
  }

 private:
  using Iterator = std::list<Connection>::iterator;

  // The service is still needed for the count and the log, so the element is erased last. The
  // iterator then stands on the next connection.
  void close(Iterator& it) {
    {
      std::lock_guard guard(s_.lock);
      --s_.open[it->service];
    }
    s_.log("service " + std::to_string(it->service) + ": connection closed");
    it = s_.connections.erase(it);
  }

  // Applies the listening switches and dropped connections of the knobs.
  void reconcile() {
    std::set<std::uint8_t> drops;
    std::map<std::uint8_t, bool> listening;
    {
      std::lock_guard guard(s_.lock);
      // Swapping empties the request set, so each request is applied once and does not hit
      // connections accepted later.
      drops.swap(s_.dropRequests);
      listening = s_.listening;
    }
    for (auto& listener : s_.listeners) {
      const bool want = listening[listener.service];
      if (want && !listener.socket.valid()) {
        listener.socket = listener.held.valid() ? std::move(listener.held)
                                                : boundStream(s_.options.address, listener.port, listener.chosen);
        // A socket that cannot listen is closed, so that the next round finds it invalid and tries
        // again.
        if (listener.socket.valid() && listener.socket.listen() != 0) listener.socket.close();
      } else if (!want && listener.socket.valid()) {
        // The holding socket is bound before the listening one closes, so the port is not free for
        // a moment in between.
        if (listener.chosen && !listener.held.valid())
          listener.held = boundStream(s_.options.address, listener.port, true);
        listener.socket.close();
      }
    }
    for (auto it = s_.connections.begin(); it != s_.connections.end();) {
      if (drops.count(it->service) != 0) {
        close(it);
      } else {
        ++it;
      }
    }
  }

  // Waits until a descriptor has work or the limit of 5 runs out. The limit keeps rounds going
  // without traffic, which stop(), setListening() and paused chunks depend on.
  void waitForSomething() {
    std::vector<plat::DescriptorWait> waits;
    for (auto& listener : s_.listeners) {
      if (listener.socket.valid()) waits.emplace_back(listener.socket.fd(), plat::WaitDirection::readable);
    }
    if (s_.udp.valid()) waits.emplace_back(s_.udp.fd(), plat::WaitDirection::readable);
    const auto now = Clock::now();
    for (auto& c : s_.connections) {
      // A stalled connection is left out because its unread bytes would end the wait at once,
      // round after round. The next line leaves out chunks that are not due for the same reason:
      // an idle socket is nearly always writable.
      if (behaviourOf(c.service) != Behaviour::stall) waits.emplace_back(c.socket.fd(), plat::WaitDirection::readable);
      if (!c.out.empty() && c.nextSend <= now) waits.emplace_back(c.socket.fd(), plat::WaitDirection::writable);
    }
    // The pointers are collected only when `waits` is complete, because growing that vector may
    // move its elements.
    std::vector<plat::Waitable*> objects;
    for (auto& wait : waits) objects.push_back(&wait);
    plat::waitForMultipleObjects(objects, 5);
  }

  Behaviour behaviourOf(std::uint8_t service) {
    std::lock_guard guard(s_.lock);
    return s_.behaviourOf(service);
  }

  void acceptAll() {
    for (auto& listener : s_.listeners) {
      if (!listener.socket.valid() || !ready(listener.socket.fd(), plat::WaitDirection::readable)) continue;
      int error = 0;
      plat::Socket socket = listener.socket.accept(&error);
      if (!socket.valid()) continue;
      // Without this the system could hold back small sends and merge them, which would undo the
      // separate pieces of Behaviour::split.
      socket.setNoDelay(true);
      Connection connection;
      connection.service = listener.service;
      connection.socket = std::move(socket);
      s_.connections.push_back(std::move(connection));
      {
        std::lock_guard guard(s_.lock);
        ++s_.accepted[listener.service];
        ++s_.open[listener.service];
      }
      s_.log("service " + std::to_string(listener.service) + ": connection accepted");
    }
  }

  void serveDatagrams() {
    if (!s_.udp.valid()) return;
    // At most 16 datagrams a round, so a flood of them cannot keep the TCP connections waiting.
    for (int i = 0; i < 16 && ready(s_.udp.fd(), plat::WaitDirection::readable); ++i) {
      Bytes datagram(65536);
      plat::SocketAddress from;
      const plat::IoResult result = s_.udp.receiveFrom(datagram, from);
      if (!result.ok()) return;
      datagram.resize(result.bytes);
      // The declared length must match the datagram exactly; a short, cut or overlong one is
      // dropped without being counted.
      if (datagram.size() < 8 || getBE(datagram.data() + 4) != datagram.size() - 8) continue;
      const std::uint16_t type = static_cast<std::uint16_t>((datagram[2] << 8) | datagram[3]);
      Behaviour behaviour;
      {
        std::lock_guard guard(s_.lock);
        ++s_.messages[udpSystemStatus];
        behaviour = s_.behaviourOf(udpSystemStatus);
        if (type == 6 && datagram.size() >= 12) {
          // The count is held to what the datagram carries.
          const std::size_t count = std::min<std::size_t>(getBE(datagram.data() + 8), (datagram.size() - 12) / 4);
          s_.announced.clear();
          for (std::size_t k = 0; k < count; ++k) s_.announced.push_back(getBE(datagram.data() + 12 + 4 * k));
        }
      }
      if (type != 6 || behaviour == Behaviour::silent || behaviour == Behaviour::stall) continue;
      Bytes answer = frame(udpSystemStatus, 7, {});
      if (behaviour == Behaviour::badHeader) answer[0] = 1;
      s_.udp.sendTo(answer, from);
      s_.log("udp: addresses announced by " + addressText(from.address) + ", answered");
    }
  }

  // False when the connection is to be closed.
  bool serve(Connection& c) {
    const Behaviour behaviour = behaviourOf(c.service);
    if (behaviour != Behaviour::stall && ready(c.socket.fd(), plat::WaitDirection::readable)) {
      std::uint8_t buffer[65536];
      const plat::IoResult result = c.socket.receive(buffer);
      if (result.ok() && result.bytes == 0) return false;
      if (!result.ok() && !result.wouldBlock()) return false;
      c.in.insert(c.in.end(), buffer, buffer + result.bytes);
      while (c.in.size() >= 8) {
        const std::uint32_t length = getBE(c.in.data() + 4);
        // Checked before waiting for the rest of the message, so a huge declared length closes the
        // connection instead of letting the buffer grow towards it.
        if (c.in[0] != 0 || length > kLongestPayload) return false;
        if (c.in.size() < 8 + std::size_t{length}) break;
        const auto type = static_cast<std::uint16_t>((c.in[2] << 8) | c.in[3]);
        Bytes payload(c.in.begin() + 8, c.in.begin() + 8 + length);
        c.in.erase(c.in.begin(), c.in.begin() + 8 + length);
        {
          std::lock_guard guard(s_.lock);
          ++s_.messages[c.service];
        }
        if (behaviour == Behaviour::closeOnMessage) return false;
        handle(c, type, payload, behaviour);
      }
    }
    return flush(c);
  }

  // Sends chunks until the queue is empty, the socket takes no more or a pause begins. After a
  // partial send `outOffset` marks where to go on: 100 of 300 bytes sent means the next call
  // starts at byte 100. Returns false only on a real send error.
  bool flush(Connection& c) {
    while (!c.out.empty() && c.nextSend <= Clock::now()) {
      Chunk& chunk = c.out.front();
      const plat::IoResult result =
          c.socket.send(std::span<const std::uint8_t>(chunk.bytes).subspan(c.outOffset));
      if (result.wouldBlock()) return true;
      if (!result.ok()) return false;
      c.outOffset += result.bytes;
      if (c.outOffset < chunk.bytes.size()) return true;
      if (chunk.pauseAfter) c.nextSend = Clock::now() + std::chrono::milliseconds(15);
      c.out.pop_front();
      c.outOffset = 0;
    }
    return true;
  }

  // Queues the reply in the form the behaviour asks for. It must not take the lock, because
  // handleSystemStatus() calls it with the lock held. refuseAnswer takes the default path, as the
  // handlers have already picked the refusing type.
  void answer(Connection& c, std::uint16_t type, const Bytes& payload, Behaviour behaviour) {
    if (behaviour == Behaviour::silent || behaviour == Behaviour::stall) return;
    Bytes message = frame(c.service, type, payload);
    switch (behaviour) {
      case Behaviour::badHeader: message[0] = 1; break;
      case Behaviour::split:
        // A reply with a four-byte payload leaves as 3, 5 and 4 bytes, so the peer has to assemble
        // even the header from two reads. Without a payload the second piece is the last and needs
        // no pause.
        c.out.push_back({Bytes(message.begin(), message.begin() + 3), true});
        c.out.push_back({Bytes(message.begin() + 3, message.begin() + 8), !payload.empty()});
        if (!payload.empty()) c.out.push_back({Bytes(message.begin() + 8, message.end()), false});
        return;
      case Behaviour::join: {
        Bytes joined;
        for (int i = 0; i < 3; ++i) joined.insert(joined.end(), message.begin(), message.end());
        c.out.push_back({std::move(joined), false});
        return;
      }
      default: break;
    }
    c.out.push_back({std::move(message), false});
  }

  void handle(Connection& c, std::uint16_t type, const Bytes& payload, Behaviour behaviour) {
    const bool refuse = behaviour == Behaviour::refuseAnswer;
    switch (c.service) {
      case systemStatus: return handleSystemStatus(c, type, behaviour, refuse);
      case download: return handleDownload(c, type, payload, behaviour, refuse);
      case meter: return handleMeter(c, type, behaviour);
      case parameter: return handleParameter(c, type, payload, behaviour, refuse);
      case q47: return handleQ47(type, payload);
      default: return;  // the back channel's request only opens it
    }
  }

  void handleSystemStatus(Connection& c, std::uint16_t type, Behaviour behaviour, bool refuse) {
    Bytes payload;
    std::lock_guard guard(s_.lock);
    switch (type) {
      case 6:
        appendBE(payload, static_cast<std::uint32_t>(s_.codeVersion));
        answer(c, 7, payload, behaviour);
        return;
      case 1:
        if (refuse) {
          answer(c, 3, {}, behaviour);
        } else {
          answer(c, 2, s_.status.encode(), behaviour);
        }
        return;
      case 8:
        for (int i = 0; i < s_.pingAnswers; ++i) answer(c, 8, {}, behaviour);
        return;
      default: return;
    }
  }

  // Type 1 gets 2, or 3 when refusing; type 4 carries the record and gets 6, or 7 with a reason in
  // the payload. A refused or malformed record leaves the stored code, setup and version as they
  // were.
  void handleDownload(Connection& c, std::uint16_t type, const Bytes& p, Behaviour behaviour, bool refuse) {
    if (type == 1) {
      answer(c, refuse ? 3 : 2, {}, behaviour);
      return;
    }
    if (type != 4) return;
    // 01, C, code, 02, S, setup: every length checked against the record.
    bool good = p.size() >= 10 && p[0] == 1;
    std::size_t codeLength = good ? getBE(p.data() + 1) : 0;
    // The order matters: `good` has already shown at least 10 bytes, so the subtraction cannot
    // wrap, and the bound on the code length keeps the index inside the record. With 8 code bytes
    // and 3 setup bytes the 02 is at 13, its length at 14 and the setup at 18, 21 bytes in all.
    good = good && codeLength <= p.size() - 10 && p[5 + codeLength] == 2;
    std::size_t setupLength = good ? getBE(p.data() + 6 + codeLength) : 0;
    good = good && 10 + codeLength + setupLength == p.size();
    if (!good || refuse) {
      answer(c, 7, refuse ? Bytes{3, 17} : Bytes{1}, behaviour);
      s_.log("download: record refused");
      return;
    }
    {
      std::lock_guard guard(s_.lock);
      s_.code.assign(p.begin() + 5, p.begin() + 5 + static_cast<std::ptrdiff_t>(codeLength));
      s_.setup.assign(p.begin() + 10 + static_cast<std::ptrdiff_t>(codeLength), p.end());
      // The code file's second word is its version; the core now runs it.
      if (codeLength >= 8) s_.codeVersion = static_cast<std::int32_t>(getBE(s_.code.data() + 4));
    }
    s_.log("download: code of " + std::to_string(codeLength) + " bytes and setup of " +
           std::to_string(setupLength) + " bytes loaded");
    answer(c, 6, {}, behaviour);
  }

  // Sends each block as its id, its value count and the values. A float goes out as its bit
  // pattern, so 1.0 becomes 3F 80 00 00. With no blocks set the answer is still sent, with an
  // empty payload.
  void handleMeter(Connection& c, std::uint16_t type, Behaviour behaviour) {
    if (type != 1) return;
    Bytes payload;
    {
      std::lock_guard guard(s_.lock);
      for (const auto& block : s_.meters) {
        appendBE(payload, block.id);
        appendBE(payload, static_cast<std::uint32_t>(block.values.size()));
        for (float value : block.values) {
          std::uint32_t bits;
          std::memcpy(&bits, &value, sizeof bits);
          appendBE(payload, bits);
        }
      }
    }
    answer(c, 2, payload, behaviour);
  }

  // Type 1 replaces the stored image, even when the answer is a refusal; other types are only
  // answered. Bytes after the last whole word are ignored.
  void handleParameter(Connection& c, std::uint16_t type, const Bytes& p, Behaviour behaviour, bool refuse) {
    if (type == 1) {
      // Taken before the lock and the comparison, so the receipt's time does not include that
      // work.
      const std::int64_t received =
          std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
              .count();
      ImageReceipt receipt;
      {
        std::lock_guard guard(s_.lock);
        const std::size_t words = p.size() / 4;
        if (s_.options.images) {
          for (std::size_t i = 0; i < words; ++i) {
            // Compared before the resize, while the old words are still there. Words past the old
            // end count as 0: growing from two words to three reports the third if it is 7, but
            // not if it is 0. Words lost when the image shrinks are not reported.
            const std::uint32_t before = i < s_.image.size() ? s_.image[i] : 0;
            const std::uint32_t after = getBE(p.data() + 4 * i);
            if (before != after) receipt.changes.push_back({i, before, after});
          }
        }
        s_.image.resize(words);
        for (std::size_t i = 0; i < words; ++i)
          s_.image[i] = getBE(p.data() + 4 * i);
        ++s_.images;
        s_.imageReceivedNs = received;
        receipt.number = s_.images;
        receipt.receivedNs = received;
      }
      // Called without the lock, so the callback may use the accessors. It runs on the simulator's
      // thread, and a slow one delays all services.
      if (s_.options.images) s_.options.images(receipt);
    }
    answer(c, refuse ? 3 : 2, {}, behaviour);
  }

  void handleQ47(std::uint16_t type, const Bytes& p) {
    if (type != 1) return;
    std::set<std::uint8_t> racks;
    CoreSimulator::RackResponder responder;
    {
      std::lock_guard guard(s_.lock);
      s_.q47In.insert(s_.q47In.end(), p.begin(), p.end());
      racks = s_.racks;
      // Copied so that it can run without the lock and a setter can replace it meanwhile.
      responder = s_.rackResponder;
    }
    // Wellness requests of racks that are there are answered on the back channel.
    Bytes answers;
    if (responder) answers = responder(p);
    // Tries each offset, because requests may follow other bytes in the payload. For example 82 01
    // 78 C6 asks rack 2. With a responder set the matches are skipped, as it has already given the
    // whole answer. A request spread over two messages is not found.
    for (std::size_t i = 0; i + 3 < p.size(); ++i) {
      if ((p[i] & 0xC0) == 0x80 && p[i + 1] == 0x01 && p[i + 2] == 0x78 && (p[i + 3] & 0xC0) == 0xC0) {
        const auto address = static_cast<std::uint8_t>(p[i] & 0x3F);
        if (responder || racks.count(address) == 0) continue;
        const Bytes wellness = CoreSimulator::wellnessAnswer(address);
        answers.insert(answers.end(), wellness.begin(), wellness.end());
      }
    }
    if (answers.empty()) return;
    // The answer goes to each open back-channel connection, in the behaviour set for that service
    // and not the asking one. If none is open, the answer is dropped.
    for (auto& back : s_.connections) {
      if (back.service == q47Back) answer(back, 1, answers, behaviourOf(q47Back));
    }
  }

  CoreSimulator::State& s_;
};

}  // namespace

// An exception that left the thread's function would end the whole program, so it is logged and
// only the loop ends. The thread stays joinable, and stop() still has to clean up.
void CoreSimulator::run() {
  try {
    Engine(*state_).run();
  } catch (const std::exception& error) {
    state_->log(std::string("simulator stopped: ") + error.what());
  }
}

}  // namespace coresim
