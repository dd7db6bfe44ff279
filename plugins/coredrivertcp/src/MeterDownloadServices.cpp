// The download of the installed code to the core, and the meter polls.

#include "TcpServices.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace coredrivertcp {

using coredriver::Message;
using coredriver::PayloadWords;

// ---------------------------------------------------------------------------
// Download

namespace {

// The code file's second big-endian word; -1 when it cannot be read.
std::int32_t readCodeVersion(const std::wstring& path) {
  // A file shorter than 8 bytes has no second word. Bytes 4 to 7 are read with the most
  // significant first, so 00 00 01 02 gives 258.
  const auto bytes = plat::fs::readFile(path);
  if (!bytes || bytes->size() < 8) return -1;
  return static_cast<std::int32_t>(coredriver::getBigEndian32(reinterpret_cast<const std::uint8_t*>(bytes->data()) + 4));
}

std::wstring decimal(std::int32_t value) { return std::to_wstring(value); }

}  // namespace

// The version is read once, so the code file's path must be in the context's settings before this
// service is built. download() reads the file itself anew.
DownloadService::DownloadService(LinkContext& context) : Service(context), context_(context) {
  codeFileVersion_ = readCodeVersion(context_.settings.codeFilePath);
}

// Two sections follow each other, each a tag byte (1 for the code, 2 for the setup), a big-endian
// length of four bytes and the content; the two 5-byte prefixes are the 10 added to the size. With
// 3 code bytes and 2 setup bytes the record has 15 bytes, and tag 2 sits at index 8.
std::vector<std::uint8_t> DownloadService::downloadRecord(const std::string& code, const std::string& setup) {
  std::vector<std::uint8_t> record(code.size() + setup.size() + 10);
  std::uint8_t* at = record.data();
  *at++ = 1;
  coredriver::putBigEndian32(at, static_cast<std::uint32_t>(code.size()));
  at = std::copy(code.begin(), code.end(), at + 4);
  *at++ = 2;
  coredriver::putBigEndian32(at, static_cast<std::uint32_t>(setup.size()));
  std::copy(setup.begin(), setup.end(), at + 4);
  return record;
}

// With equal versions the chain of services goes on at once. Otherwise an empty message starts the
// exchange handled in onMessage: type 2 triggers download(), and type 6 resumes the chain that the
// false result holds here.
bool DownloadService::onConnected() {
  if (connection()->coreCodeVersion() == codeFileVersion_) return true;
  // Without a readable code file the core's code can be neither checked nor
  // replaced: the chain waits here, and the user is told once per run.
  if (codeFileVersion_ == -1 && !missingFileReported_) {
    missingFileReported_ = true;
    context_.post(messagelog::kError, L"The core's code file " + context_.settings.codeFilePath +
                                          L" cannot be read: the core's code cannot be checked or downloaded.");
  }
  queueMessage(makeEmptyMessage(1));
  return false;
}

// The confirmation is enough by itself, so readiness after a download does not depend on the
// connection's core version having changed.
bool DownloadService::isReady() const {
  return confirmed_ || (connection() != nullptr && connection()->coreCodeVersion() == codeFileVersion_);
}

void DownloadService::download() {
  context_.trace(L"DownloadService: Start downloading....\n");
  // Cleared before the files are read, so an earlier success does not count for this attempt; the
  // core's type 6 message sets it again.
  confirmed_ = false;
  const auto code = plat::fs::readFile(context_.settings.codeFilePath);
  const auto setup = plat::fs::readFile(context_.settings.setupFilePath);
  if (code && setup) {
    context_.trace(L"DownloadService::downloadCode() - downloading " + context_.settings.codeFilePath + L", " +
                   context_.settings.setupFilePath + L"\n");
    const std::vector<std::uint8_t> record = downloadRecord(*code, *setup);
    Message message = makeMessage(4, static_cast<std::uint32_t>(record.size()));
    std::copy(record.begin(), record.end(), message.begin() + coredriver::kHeaderSize);
    queueMessage(std::move(message));
  } else {
    // Names the code file whenever that one is unreadable, even if both are; the setup file is
    // named when the code could be read.
    context_.post(messagelog::kError, L"Core code download: " +
                                          (code ? context_.settings.setupFilePath : context_.settings.codeFilePath) +
                                          L" cannot be read; nothing was sent.");
  }
  context_.trace(L"DownloadService: downloading ready - waiting for acknowledge from core...\n");
}

void DownloadService::onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) {
  switch (header.type) {
    case 2: download(); break;
    case 3: context_.post(messagelog::kError, L"Core could not be prepared for code download."); break;
    case 6:
      context_.trace(
          L"DownloadService: Ststus 'CodeDownloadSuccess' received from core - Firmware loaded successfully to DSPs\n");
      confirmed_ = true;
      // Continues with the services behind this one, which onConnected held back by returning
      // false.
      connection()->connectNext(index());
      break;
    case 7: {
      std::wstring text = L"Code download failed with Error :";
      for (std::uint8_t byte : payload) text += L" " + decimal(byte) + L" ";
      context_.post(messagelog::kError, text);
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Meters

MeterService::MeterService(LinkContext& context) : Service(context), context_(context) {
  meterMode_ = &context.status("Mirroring", "Status", "Meter Mode");
  enabled_ = &context.status("Mirroring", "Status", "Enabled");
  // The link side reads these copies in onMessage instead of touching the attributes;
  // attributeChanged refreshes them whenever one of the two changes.
  meterModeValue_ = meterMode_->getValueAsLong();
  enabledValue_ = enabled_->getValueAsLong();
  meterMode_->addEventSink(this);
  enabled_->addEventSink(this);
}

// The attributes hold a pointer to this sink, so it has to be withdrawn before the service is
// gone.
MeterService::~MeterService() {
  meterMode_->removeEventSink(this);
  enabled_->removeEventSink(this);
}

// The payload is a run of blocks, each a block number, a count and that many values; every value
// becomes a triple of block, index and value. The words 7, 2, 50, 60 give (7, 0, 50) and (7, 1,
// 60). An empty payload gives no triples.
zelk::LongArray MeterService::parseMeterBlocks(std::span<const std::uint8_t> payload) {
  const PayloadWords words(payload);
  zelk::LongArray triples;
  std::size_t at = 0;
  std::size_t remaining = words.size();
  while (remaining >= 2) {
    const std::uint32_t block = words[at++];
    const std::uint32_t count = words[at++];
    remaining -= 2;
    // A count larger than the words left would read past the payload, so parsing ends here; the
    // triples of the blocks before it are kept.
    if (count > remaining) break;
    for (std::uint32_t i = 0; i < count; ++i) {
      triples.push_back(static_cast<std::int32_t>(block));
      triples.push_back(static_cast<std::int32_t>(i));
      triples.push_back(static_cast<std::int32_t>(words[at++]));
    }
    remaining -= count;
  }
  return triples;
}

// Once the countdown is back at 3, two ticks pass and the third is due again. A due tick with a
// poll still unanswered sends nothing, but the countdown has restarted, so the next attempt comes
// three ticks later.
void MeterService::onTick() {
  if (--countdown_ > 0) return;
  countdown_ = 3;
  if (outstanding_ != 0) return;
  queueMessage(makeEmptyMessage(1));
  outstanding_ = 1;
}

void MeterService::onMessage(const MessageHeader&, std::span<const std::uint8_t> payload) {
  if (outstanding_ == 0) {
    context_.trace(L"Error too many Meter Data Messages received\n");
    return;
  }
  if (outstanding_ >= 2) {
    --outstanding_;
    context_.trace(L"Error outstanding Meter Data Messages should never be higher than 1\n");
    return;
  }
  const zelk::LongArray triples = parseMeterBlocks(payload);
  // Cleared whether or not the values are shown, so polling goes on while a peer mirrors.
  outstanding_ = 0;
  // While a mirroring peer sends the meters, the core's are not shown.
  const bool mirrored = meterModeValue_.load() == 1 && enabledValue_.load() == 1;
  if (!mirrored && context_.meterValue != nullptr) context_.writer().set(*context_.meterValue, triples);
}

// A count left at 1 would keep onTick from polling on the next connection, since the answer to the
// old poll no longer comes; onFailed clears it for the same reason.
void MeterService::shutdown() {
  outstanding_ = 0;
  Service::shutdown();
}

void MeterService::onFailed() { outstanding_ = 0; }

void MeterService::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == meterMode_) meterModeValue_ = attribute.getValueAsLong();
  if (&attribute == enabled_) enabledValue_ = attribute.getValueAsLong();
}

}  // namespace coredrivertcp
