/*
 * Runs one end of a serial line: serve reads bytes, take cuts them into frames, and handle checks
 * and answers them. Replies come from the modules if there are some, else from the rack itself.
 * Output goes through sendRaw into pending_, and flush writes what fits, so serve has to be called
 * again for the rest to leave.
 */
#include "iorack/IoRackSimulator.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace iorack {

// The end byte keeps the low six bits of the complemented sum. Data 1, 0, 24 add up to 0x19, whose
// complement is 0xE6, and that is the end byte.
std::vector<std::uint8_t> frame(std::uint8_t address, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(0x80 | (address & 0x3F))};
  std::uint8_t sum = 0;
  for (std::uint8_t byte : data) {
    bytes.push_back(byte & 0x7F);
    sum = static_cast<std::uint8_t>(sum + (byte & 0x7F));
  }
  bytes.push_back(static_cast<std::uint8_t>(~sum | 0xC0));
  return bytes;
}

IoRackSimulator::IoRackSimulator(plat::UniqueFd fd, std::uint8_t wireAddress)
    : port_(plat::serial::Port::adopt(std::move(fd))), wireAddress_(wireAddress & 0x3F) {}

std::size_t IoRackSimulator::serve(std::uint32_t timeoutMs, bool* open) {
  // Good and bad frames both count towards the result.
  const std::size_t before = received.size() + badFrames;
  if (open != nullptr) *open = true;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::uint8_t buffer[512];
  bool taken = false;
  for (;;) {
    flush();
    const auto left = std::max<std::int64_t>(
        0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
    // Once bytes have come, only what is there is taken; answers that wait
    // for room are tried again every few milliseconds meanwhile.
    std::uint32_t wait = taken ? 0 : static_cast<std::uint32_t>(left);
    // Short waits let the loop return to flush while the host is silent: with 200 ms to go, a
    // blocked answer is retried about every 10 ms.
    if (!pending_.empty()) wait = std::min<std::uint32_t>(wait, 10);
    std::size_t got = 0;
    if (port_->read(buffer, got, wait)) {
      if (open != nullptr) *open = false;
      break;
    }
    if (got == 0) {
      if (!taken && !pending_.empty() && left > 0) continue;
      break;
    }
    for (std::size_t i = 0; i < got; ++i) take(buffer[i]);
    taken = true;
  }
  flush();
  return received.size() + badFrames - before;
}

void IoRackSimulator::take(std::uint8_t byte) {
  if ((byte & 0xC0) == 0x80) {
    current_.assign(1, byte);
    return;
  }
  if (current_.empty()) return;  // outside a frame
  current_.push_back(byte);
  // current_ is emptied by the swap before the frame is handled, so the next byte starts clean.
  if ((byte & 0xC0) == 0xC0) {
    std::vector<std::uint8_t> whole;
    whole.swap(current_);
    handle(whole);
  } else if (current_.size() > kMaxFrame) {
    current_.clear();
  }
}

void IoRackSimulator::handle(const std::vector<std::uint8_t>& whole) {
  std::uint8_t sum = 0;
  for (std::size_t i = 1; i + 1 < whole.size(); ++i) sum = static_cast<std::uint8_t>(sum + whole[i]);
  if ((~sum & 0x3F) != (whole.back() & 0x3F)) {
    ++badFrames;
    return;
  }
  received.push_back(whole);
  if (modules) {
    // Counted even when the rack is silent, and whatever module address the frame carries.
    if (whole.size() == 4 && whole[1] == kRequest && whole[2] == kWellness) ++wellnessRequests;
    const std::vector<std::uint8_t> answers = modules->take(whole);
    if (answer && !answers.empty()) sendRaw(answers);
    return;
  }
  if (whole.size() != 4 || whole[1] != kRequest) return;
  if (whole[2] == kWellness) {
    ++wellnessRequests;
    if (answer) send(std::vector<std::uint8_t>{kWellness, 0x00, wellnessFlags});
  } else if (whole[2] == kModuleType && answer) {
    send(std::vector<std::uint8_t>{kModuleType, 0x00, moduleType});
  }
}

bool IoRackSimulator::send(std::span<const std::uint8_t> data) { return sendRaw(frame(wireAddress_, data)); }

bool IoRackSimulator::sendRaw(std::span<const std::uint8_t> bytes) {
  // New bytes queue behind those still waiting, which keeps frames whole and in order. True can
  // therefore mean queued, not yet written.
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  return flush();
}

bool IoRackSimulator::flush() {
  if (pending_.empty()) return true;
  std::size_t written = 0;
  const std::error_code error = port_->write(pending_, written, 0);
  // What was written is removed before the error is looked at, because a timeout may follow a
  // partial write and those bytes must not go out twice.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(written));
  if (error && error != std::errc::timed_out) {
    pending_.clear();
    return false;
  }
  return true;
}

}  // namespace iorack
