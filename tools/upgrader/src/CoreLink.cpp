#include "CoreLink.h"

#include <algorithm>
#include <utility>

#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/text.h"

namespace corelink {

std::vector<std::uint8_t> encodeFrame(const LinkMessage& message) {
  const std::string text = plat::narrowLow8(message.text);
  const std::uint32_t length = text.empty() ? 0 : static_cast<std::uint32_t>(text.size() + 1);
  // The header, then the text and its NUL (already there: the frame is made zeroed).
  std::vector<std::uint8_t> frame(8 + length, 0);
  frame[1] = 8;
  frame[2] = static_cast<std::uint8_t>((message.number >> 8) & 0xFF);
  frame[3] = static_cast<std::uint8_t>(message.number & 0xFF);
  for (int i = 0; i < 4; ++i) {
    frame[4 + i] = static_cast<std::uint8_t>(length >> (24 - 8 * i));
  }
  std::copy(text.begin(), text.end(), frame.begin() + 8);
  return frame;
}

std::optional<FrameHeader> readFrameHeader(std::span<const std::uint8_t> header) {
  if (header.size() != headerSize || header[0] != 0 || header[1] != 8) {
    return std::nullopt;
  }
  FrameHeader result;
  result.number = static_cast<std::int32_t>((header[2] << 8) | header[3]);
  result.length = (std::uint32_t{header[4]} << 24) | (std::uint32_t{header[5]} << 16) |
                  (std::uint32_t{header[6]} << 8) | std::uint32_t{header[7]};
  if (result.length > maxPayload) {
    return std::nullopt;
  }
  return result;
}

std::wstring payloadText(std::span<const std::uint8_t> payload) {
  std::string bytes;
  for (const std::uint8_t byte : payload) {
    if (byte == 0) {
      break;
    }
    bytes.push_back(static_cast<char>(byte));
  }
  return plat::widenBytes(bytes);
}

std::wstring versionFromAnswer(const std::wstring& text) {
  const std::wstring marker = L"version: ";
  const std::size_t at = text.find(marker);
  if (at == std::wstring::npos) {
    return {};
  }
  const std::size_t start = text.find_first_not_of(marker, at);
  return start == std::wstring::npos ? std::wstring() : text.substr(start);
}

bool isIpv4Address(const std::wstring& text) {
  int parts = 0;
  std::size_t i = 0;
  while (i <= text.size()) {
    std::size_t digits = 0;
    int value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9' && digits < 4) {
      value = value * 10 + (text[i] - L'0');
      ++digits;
      ++i;
    }
    if (digits == 0 || digits > 3 || value > 255) {
      return false;
    }
    ++parts;
    if (i == text.size()) {
      break;
    }
    if (text[i] != L'.' || parts == 4) {
      return false;
    }
    ++i;
  }
  return parts == 4;
}

}  // namespace corelink

using corelink::LinkMessage;

SCNPImpl::SCNPImpl(Pinger& pinger, std::uint16_t port) : pinger_(pinger), port_(port) {}

SCNPImpl::~SCNPImpl() {
  stopAsking();
  // The receivers may be gone with their owner: the queued requests are only
  // dropped here.
  queue_.clear();
}

void SCNPImpl::setAddress(const std::wstring& address) { address_ = plat::narrowLow8(address); }

std::wstring SCNPImpl::address() const { return plat::widenBytes(address_); }

bool SCNPImpl::ping() {
  const std::lock_guard<std::mutex> hold(pingLock_);
  return pinger_.ping(plat::widenBytes(address_));
}

bool SCNPImpl::connect() {
  stopAsking();
  socket_.close();
  connected_ = false;
  writable_ = false;
  const std::wstring text = address();
  if (!corelink::isIpv4Address(text)) {
    return false;
  }
  const auto target = plat::SocketAddress::parse(text);
  if (!target || !ping()) {
    return false;
  }
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::stream);
  socket.setReuseAddress(true);
  const int result = socket.connect(plat::SocketAddress{target->address, port_});
  if (result != 0 && result != EINPROGRESS) {
    return false;
  }
  socket_ = std::move(socket);
  inPayload_ = false;
  expected_ = corelink::headerSize;
  received_.clear();
  askFor(Notification::connected);
  return true;
}

void SCNPImpl::askFor(Notification notification) {
  stopAsking();
  const int fd = socket_.fd();
  const auto direction =
      notification == Notification::readable ? plat::WaitDirection::readable : plat::WaitDirection::writable;
  // A pump runs at every look into the queue: it reacts only when the socket
  // is ready, once, as a window message would.
  pollSource_ = plat::addPollSource(fd, direction, [this, fd, direction, notification] {
    plat::DescriptorWait wait(fd, direction);
    if (plat::waitForSingleObject(wait, 0) != plat::WAIT_OBJECT_0) {
      return;
    }
    stopAsking();
    switch (notification) {
      case Notification::connected: onConnected(); break;
      case Notification::writable: onWritable(); break;
      case Notification::readable: onReadable(); break;
    }
  });
}

void SCNPImpl::stopAsking() {
  if (pollSource_ != 0) {
    plat::removePollSource(pollSource_);
    pollSource_ = 0;
  }
}

void SCNPImpl::onConnected() {
  if (!socket_.valid()) {
    return;
  }
  if (socket_.connectResult() != 0) {
    closeAndFail();
    return;
  }
  connected_ = true;
  askFor(Notification::writable);
}

void SCNPImpl::onWritable() {
  if (!socket_.valid()) {
    return;
  }
  writable_ = true;
  send(nullptr, nullptr);
}

void SCNPImpl::send(std::unique_ptr<LinkMessage> message, SCNPReadEventSink* receiver) {
  if (message && (!socket_.valid() || !ping())) {
    receiver->answer(std::move(message));
    return;
  }
  if (message) {
    queue_.push_back(Queued{std::move(message), receiver});
  }
  if (!writable_ || queue_.empty() || !connected_) {
    return;
  }
  const std::vector<std::uint8_t> frame = corelink::encodeFrame(*queue_.front().message);
  std::size_t sent = 0;
  while (sent < frame.size()) {
    const plat::IoResult result = socket_.send(std::span(frame).subspan(sent));
    if (!result.ok()) {
      if (result.wouldBlock()) {
        plat::DescriptorWait wait(socket_.fd(), plat::WaitDirection::writable);
        // A frame is a few dozen bytes: the buffer makes room at once.
        if (plat::waitForSingleObject(wait, 1000) == plat::WAIT_OBJECT_0) {
          continue;
        }
      }
      closeAndFail();
      return;
    }
    sent += result.bytes;
  }
  writable_ = false;
  askFor(Notification::readable);
}

void SCNPImpl::onReadable() {
  if (!socket_.valid()) {
    return;
  }
  for (;;) {
    std::vector<std::uint8_t> buffer(expected_ - received_.size());
    const plat::IoResult result = socket_.receive(buffer);
    if (!result.ok()) {
      if (result.wouldBlock()) {
        askFor(Notification::readable);
        return;
      }
      closeAndFail();
      return;
    }
    if (result.bytes == 0) {
      closeAndFail();  // the core closed the link
      return;
    }
    received_.insert(received_.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(result.bytes));
    if (received_.size() < expected_) {
      continue;
    }
    if (!inPayload_) {
      const auto header = corelink::readFrameHeader(received_);
      if (!header || queue_.empty()) {
        closeAndFail();
        return;
      }
      answerNumber_ = header->number;
      received_.clear();
      if (header->length > 0) {
        inPayload_ = true;
        expected_ = header->length;
        continue;
      }
    } else {
      queue_.front().message->text = corelink::payloadText(received_);
      received_.clear();
    }
    queue_.front().message->number = answerNumber_;
    inPayload_ = false;
    expected_ = corelink::headerSize;
    Queued done = std::move(queue_.front());
    queue_.pop_front();
    askFor(Notification::writable);
    done.receiver->answer(std::move(done.message));
    return;
  }
}

void SCNPImpl::closeAndFail() {
  stopAsking();
  socket_.close();
  connected_ = false;
  writable_ = false;
  inPayload_ = false;
  expected_ = corelink::headerSize;
  received_.clear();
  std::deque<Queued> waiting;
  waiting.swap(queue_);
  for (Queued& queued : waiting) {
    queued.receiver->answer(std::move(queued.message));
  }
}

void SCNPImpl::close() {
  stopAsking();
  socket_.close();
  connected_ = false;
  writable_ = false;
  queue_.clear();
}
