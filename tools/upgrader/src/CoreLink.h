#pragma once

// The core link: the request-and-answer protocol the DSP core speaks on TCP
// port 50007, and the ICMP echo ("ping") that comes before every connection
// and every request.
//
// A frame, both directions, numbers big-endian: 0, 8 (the header length), the
// message number (16 bits), the payload length (32 bits), then the payload:
// the text as 8-bit characters and one zero byte, or nothing for an empty
// text. An answer longer than maxPayload or with any other header closes the
// link and fails every request still waiting.
//
// Threads: SCNPImpl lives on its window thread: connect, send and the
// notifications run there (the socket is watched by a poll source of that
// thread's message loop). ping may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace corelink {

constexpr std::uint16_t linkPort = 50007;
constexpr std::size_t headerSize = 8;
// The largest answer taken; the core's answers are short texts.
constexpr std::uint32_t maxPayload = 64 * 1024;

// A request, and then its answer: the core's number and text replace the
// request's own in the same object.
struct LinkMessage {
  std::int32_t number = 0;
  std::wstring text;
};

// The frame of a message: the number's low 16 bits, the text narrowed to its
// characters' low bytes.
std::vector<std::uint8_t> encodeFrame(const LinkMessage& message);

struct FrameHeader {
  std::int32_t number = 0;
  std::uint32_t length = 0;
};

// The header of 8 bytes; none when the first byte is not 0, the second not 8,
// or the length is above maxPayload.
std::optional<FrameHeader> readFrameHeader(std::span<const std::uint8_t> header);

// A payload read up to its first zero byte, each byte widened.
std::wstring payloadText(std::span<const std::uint8_t> payload);

// The version in a version answer: the text after the first "version: ",
// from the first character that is none of the characters of "version: ";
// empty when the text has no "version: ".
std::wstring versionFromAnswer(const std::wstring& text);

// Whether the text is a dotted IPv4 address ("a.b.c.d", each 0..255).
bool isIpv4Address(const std::wstring& text);

}  // namespace corelink

// The ICMP echo. Answers whether a reply came within the time-out.
class Pinger {
 public:
  virtual ~Pinger() = default;
  virtual bool ping(const std::wstring& address) = 0;
};

// An echo over an ICMP datagram socket, 4 bytes of data, 150 ms. Where the
// system refuses such sockets (ping_group_range) every ping answers false.
std::unique_ptr<Pinger> createIcmpPinger(std::uint32_t timeoutMs = 150);
// Whether this process may open an ICMP datagram socket.
bool icmpSocketsAllowed();

// Receives the answers of the link: the request comes back with the core's
// number and text, or unchanged when it was never answered (no echo, the link
// closed). The receiver owns it then.
class SCNPReadEventSink {
 public:
  virtual ~SCNPReadEventSink() = default;
  virtual void answer(std::unique_ptr<corelink::LinkMessage> message) = 0;
};

class SCNPImpl {
 public:
  explicit SCNPImpl(Pinger& pinger, std::uint16_t port = corelink::linkPort);
  ~SCNPImpl();
  SCNPImpl(const SCNPImpl&) = delete;
  SCNPImpl& operator=(const SCNPImpl&) = delete;

  void setAddress(const std::wstring& address);
  std::wstring address() const;

  bool ping();
  // Pings, then starts a non-blocking connect to the address; without an
  // echo, or with an address that is not IPv4, nothing happens (false).
  bool connect();
  // Queues the message for the receiver and sends the first queued one when
  // the link can send. Without an echo, or when the link is not open, the
  // receiver gets the message back at once, unchanged.
  void send(std::unique_ptr<corelink::LinkMessage> message, SCNPReadEventSink* receiver);

  // The socket notifications (the window's messages 1027, 1028, 1029).
  void onConnected();
  void onWritable();
  void onReadable();

  bool isOpen() const { return socket_.valid(); }
  // Window thread: closes the link and drops the requests still queued
  // without answering them (their receivers may be going too). The owner
  // calls it before the window thread's loop ends.
  void close();

 private:
  enum class Notification { connected, writable, readable };
  void askFor(Notification notification);
  void stopAsking();
  void sendFirst();
  // Closes the socket and hands every waiting request back unanswered.
  void closeAndFail();

  Pinger& pinger_;
  std::uint16_t port_;
  std::string address_;
  std::mutex pingLock_;
  plat::Socket socket_;
  std::uint64_t pollSource_ = 0;
  struct Queued {
    std::unique_ptr<corelink::LinkMessage> message;
    SCNPReadEventSink* receiver;
  };
  std::deque<Queued> queue_;
  bool writable_ = false;
  bool connected_ = false;
  bool inPayload_ = false;
  std::int32_t answerNumber_ = 0;
  std::size_t expected_ = corelink::headerSize;
  std::vector<std::uint8_t> received_;
};
