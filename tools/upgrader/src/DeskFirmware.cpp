#include "DeskFirmware.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace deskfirmware {
namespace {

constexpr std::size_t maximumDataSize = 0xFFFF;

std::optional<std::uint8_t> hexDigit(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

// The bytes a record line stands for, or nothing when it is not ":" and
// pairs of hexadecimal digits.
std::optional<std::vector<std::uint8_t>> recordBytes(std::string_view line) {
  if (line.size() < 1 || line.front() != ':' || line.size() % 2 != 1) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(line.size() / 2);
  for (std::size_t i = 1; i < line.size(); i += 2) {
    const auto high = hexDigit(line[i]);
    const auto low = hexDigit(line[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  std::optional<std::string_view> next() {
    if (rest_.empty()) return std::nullopt;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number_;
    return line;
  }
  std::size_t number() const { return number_; }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

DeskFirmwareImage failed(ImageStatus status, std::size_t lineNumber) {
  DeskFirmwareImage image;
  image.status = status;
  image.hasStartLine = true;
  image.lineNumber = lineNumber;
  return image;
}

}  // namespace

DeskFirmwareImage readDeskFirmware(std::string_view text) {
  Lines lines(text);
  DeskFirmwareImage image;
  for (auto line = lines.next(); line; line = lines.next()) {
    if (*line == startLine) {
      image.hasStartLine = true;
      break;
    }
  }
  if (!image.hasStartLine) return image;

  constexpr std::uint8_t dataRecord = 0x00;
  constexpr std::uint8_t endRecord = 0x01;
  for (auto line = lines.next(); line; line = lines.next()) {
    const auto bytes = recordBytes(*line);
    // count, address (2), type, data, checksum
    if (!bytes || bytes->size() < 5 || bytes->size() != std::size_t{(*bytes)[0]} + 5u)
      return failed(ImageStatus::badRecord, lines.number());
    unsigned sum = 0;
    for (const std::uint8_t b : *bytes) sum += b;
    if (sum % 256 != 0) return failed(ImageStatus::badRecord, lines.number());
    const std::uint8_t type = (*bytes)[3];
    if (type == endRecord) return image;
    if (type != dataRecord) return failed(ImageStatus::badRecord, lines.number());
    image.data.insert(image.data.end(), bytes->begin() + 4, bytes->end() - 1);
    if (image.data.size() > maximumDataSize) return failed(ImageStatus::tooLarge, lines.number());
  }
  return failed(ImageStatus::missingEnd, lines.number());
}

std::vector<DownloadBlock> deskFirmwareBlocks(std::uint8_t version, std::span<const std::uint8_t> data) {
  if (data.size() > maximumDataSize) throw std::length_error("desk firmware larger than 65535 bytes");
  std::vector<DownloadBlock> blocks(data.size() / blockDataSize + 1);
  for (std::size_t number = 0; number < blocks.size(); ++number) {
    DownloadBlock &block = blocks[number];
    block.fill(0);
    block[1] = version;
    block[2] = static_cast<std::uint8_t>(data.size() & 0xFF);
    block[3] = static_cast<std::uint8_t>(data.size() >> 8);
    block[5] = static_cast<std::uint8_t>(number);
    const std::size_t begin = number * blockDataSize;
    const std::size_t end = std::min(data.size(), begin + blockDataSize);
    std::copy(data.begin() + static_cast<std::ptrdiff_t>(begin), data.begin() + static_cast<std::ptrdiff_t>(end),
              block.begin() + 6);
  }
  return blocks;
}

std::int32_t firmwareVersionFromPath(std::wstring_view path, std::int32_t fourthRevision) {
  const std::size_t slash = path.find_last_of(L"\\/");
  std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find(L'.'));
  if (fourthRevision == 0 || fourthRevision == 1) name.remove_prefix(std::min<std::size_t>(4, name.size()));
  std::int64_t number = 0;
  for (const wchar_t c : name) {
    if (c < L'0' || c > L'9') break;
    number = std::min<std::int64_t>(number * 10 + (c - L'0'), std::numeric_limits<std::int32_t>::max());
  }
  return static_cast<std::int32_t>(number);
}

bool bayAwaitsFirmware(std::span<const std::uint8_t> serviceReport) {
  return serviceReport.size() >= 2 && serviceReport[0] == 0 && serviceReport[1] == 0;
}

std::vector<DownloadBlock> mainBayFirmwareBlocks(std::span<const std::uint8_t> file) {
  std::vector<DownloadBlock> blocks(file.size() / blockSize + 1);
  for (std::size_t number = 0; number < blocks.size(); ++number) {
    blocks[number].fill(0);
    const std::size_t begin = number * blockSize;
    const std::size_t end = std::min(file.size(), begin + blockSize);
    std::copy(file.begin() + static_cast<std::ptrdiff_t>(begin), file.begin() + static_cast<std::ptrdiff_t>(end),
              blocks[number].begin());
  }
  return blocks;
}

}  // namespace deskfirmware
