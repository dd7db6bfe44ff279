#include "platform/ftdi_libftdi.h"

#include <ftdi.h>
#include <libusb.h>

#include <algorithm>
#include <chrono>
#include <deque>

namespace plat::ftdi {

namespace {

constexpr int kVendor = 0x0403;
struct ChipKind {
  int product;
  int channels;
};
constexpr ChipKind kChips[] = {{0x6010, 2}, {0x6011, 4}};

// One context per use; freed with its owner.
struct Context {
  Context() : ftdi(ftdi_new()) {}
  ~Context() {
    if (ftdi != nullptr) ftdi_free(ftdi);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  ftdi_context* ftdi;
};

struct DeviceList {
  ~DeviceList() { ftdi_list_free(&head); }
  ftdi_device_list* head = nullptr;
};

// The channels of every chip on the buses, in bus order; each with the
// libusb device and interface to open it by.
struct FoundChannel {
  DeviceInfo info;
  int product = 0;
  int busNumber = 0;
  int deviceAddress = 0;
  int interfaceIndex = 0;
};

Status scan(std::vector<FoundChannel>& channels) {
  channels.clear();
  Context context;
  if (context.ftdi == nullptr) return kInsufficientResources;
  for (const ChipKind& chip : kChips) {
    DeviceList list;
    const int found = ftdi_usb_find_all(context.ftdi, &list.head, kVendor, chip.product);
    if (found < 0) return kOtherError;
    for (ftdi_device_list* entry = list.head; entry != nullptr; entry = entry->next) {
      char description[64] = {};
      char serial[16] = {};
      // A chip whose strings cannot be read (no access right) is listed without them.
      ftdi_usb_get_strings(context.ftdi, entry->dev, nullptr, 0, description, sizeof description, serial,
                           sizeof serial);
      const int bus = libusb_get_bus_number(entry->dev);
      const int address = libusb_get_device_address(entry->dev);
      for (int index = 0; index < chip.channels; ++index) {
        FoundChannel channel;
        channel.product = chip.product;
        channel.busNumber = bus;
        channel.deviceAddress = address;
        channel.interfaceIndex = index;
        channel.info.id = (static_cast<std::uint32_t>(kVendor) << 16) | static_cast<std::uint32_t>(chip.product);
        channel.info.type = chip.product == 0x6010 ? 6 : 7;  // the FT2232H and FT4232H type numbers
        channel.info.locationId = static_cast<std::uint32_t>(bus * 16 + index + 1);
        const std::string letter(1, static_cast<char>('A' + index));
        if (serial[0] != 0) channel.info.serialNumber = std::string(serial) + letter;
        if (description[0] != 0) channel.info.description = std::string(description) + " " + letter;
        channels.push_back(std::move(channel));
      }
    }
  }
  return kOk;
}

class LibftdiChannel final : public Channel {
 public:
  explicit LibftdiChannel(std::unique_ptr<Context> context) : context_(std::move(context)) {}
  ~LibftdiChannel() override { close(); }

  Status resetPipeRetryCount(std::uint32_t) override { return open_ ? kOk : kInvalidHandle; }
  Status resetDevice() override { return check(ftdi_usb_reset(ftdi())); }
  Status purge(std::uint32_t mask) override {
    if (!open_) return kInvalidHandle;
    if ((mask & kPurgeRx) != 0) {
      pending_.clear();
      if (ftdi_tciflush(ftdi()) < 0) return kIoError;
    }
    if ((mask & kPurgeTx) != 0 && ftdi_tcoflush(ftdi()) < 0) return kIoError;
    return kOk;
  }
  Status setUsbParameters(std::uint32_t in, std::uint32_t out) override {
    if (!open_) return kInvalidHandle;
    if (ftdi_read_data_set_chunksize(ftdi(), in) < 0) return kIoError;
    return check(ftdi_write_data_set_chunksize(ftdi(), out));
  }
  Status setChars(std::uint8_t eventChar, bool eventEnabled, std::uint8_t errorChar, bool errorEnabled) override {
    if (!open_) return kInvalidHandle;
    if (ftdi_set_event_char(ftdi(), eventChar, eventEnabled ? 1 : 0) < 0) return kIoError;
    return check(ftdi_set_error_char(ftdi(), errorChar, errorEnabled ? 1 : 0));
  }
  Status setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
    if (!open_) return kInvalidHandle;
    readTimeout_ = std::chrono::milliseconds(readMs);
    ftdi()->usb_read_timeout = static_cast<int>(std::min<std::uint32_t>(readMs, 60000));
    ftdi()->usb_write_timeout = static_cast<int>(std::min<std::uint32_t>(writeMs, 60000));
    return kOk;
  }
  Status setLatencyTimer(std::uint8_t ms) override { return open_ ? check(ftdi_set_latency_timer(ftdi(), ms)) : kInvalidHandle; }
  Status setBitMode(std::uint8_t mask, std::uint8_t mode) override {
    return open_ ? check(ftdi_set_bitmode(ftdi(), mask, mode)) : kInvalidHandle;
  }
  Status setBaudRate(std::uint32_t baud) override {
    if (!open_) return kInvalidHandle;
    return ftdi_set_baudrate(ftdi(), static_cast<int>(baud)) < 0 ? kInvalidBaudRate : kOk;
  }
  Status setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
    if (!open_) return kInvalidHandle;
    if ((wordLength != 7 && wordLength != 8) || (stopBits != 1 && stopBits != 2) || parity > 4) return kInvalidParameter;
    return check(ftdi_set_line_property(ftdi(), wordLength == 7 ? BITS_7 : BITS_8,
                                        stopBits == 2 ? STOP_BIT_2 : STOP_BIT_1, static_cast<ftdi_parity_type>(parity)));
  }
  Status queueStatus(std::uint32_t& waiting) override {
    waiting = 0;
    if (!open_) return kInvalidHandle;
    // libftdi has no queue query: what the chip holds now is fetched ahead.
    const Status status = fetch();
    waiting = static_cast<std::uint32_t>(pending_.size());
    return status;
  }
  Status read(std::span<std::uint8_t> out, std::size_t& received) override {
    received = 0;
    if (!open_) return kInvalidHandle;
    const auto deadline = std::chrono::steady_clock::now() + readTimeout_;
    while (true) {
      const std::size_t take = std::min(out.size() - received, pending_.size());
      std::copy_n(pending_.begin(), take, out.begin() + static_cast<std::ptrdiff_t>(received));
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(take));
      received += take;
      if (received == out.size() || std::chrono::steady_clock::now() >= deadline) return kOk;
      const Status status = fetch();
      if (status != kOk) return status;
    }
  }
  Status write(std::span<const std::uint8_t> bytes, std::size_t& written) override {
    written = 0;
    if (!open_) return kInvalidHandle;
    const int result = ftdi_write_data(ftdi(), bytes.data(), static_cast<int>(bytes.size()));
    if (result < 0) return kIoError;
    written = static_cast<std::size_t>(result);
    return kOk;
  }
  Status close() override {
    if (!open_) return kOk;
    open_ = false;
    pending_.clear();
    return check(ftdi_usb_close(ftdi()));
  }

  Status openOn(const FoundChannel& found) {
    if (ftdi_set_interface(ftdi(), static_cast<ftdi_interface>(INTERFACE_A + found.interfaceIndex)) < 0) {
      return kDeviceNotOpened;
    }
    // The chip is found again by bus and address: its serial alone may be unreadable.
    DeviceList list;
    if (ftdi_usb_find_all(ftdi(), &list.head, kVendor, found.product) < 0) return kDeviceNotOpened;
    for (ftdi_device_list* entry = list.head; entry != nullptr; entry = entry->next) {
      if (libusb_get_bus_number(entry->dev) == found.busNumber &&
          libusb_get_device_address(entry->dev) == found.deviceAddress) {
        if (ftdi_usb_open_dev(ftdi(), entry->dev) < 0) return kDeviceNotOpened;
        open_ = true;
        return kOk;
      }
    }
    return kDeviceNotFound;
  }

 private:
  ftdi_context* ftdi() { return context_->ftdi; }
  static Status check(int result) { return result < 0 ? kIoError : kOk; }
  Status fetch() {
    std::uint8_t chunk[4096];
    const int got = ftdi_read_data(ftdi(), chunk, sizeof chunk);
    if (got < 0) return kIoError;
    pending_.insert(pending_.end(), chunk, chunk + got);
    return kOk;
  }

  std::unique_ptr<Context> context_;
  bool open_ = false;
  std::chrono::milliseconds readTimeout_{1000};
  std::deque<std::uint8_t> pending_;
};

class LibftdiDriver final : public Driver {
 public:
  Status createDeviceInfoList(std::uint32_t& count) override {
    const Status status = scan(channels_);
    count = status == kOk ? static_cast<std::uint32_t>(channels_.size()) : 0;
    return status;
  }
  Status getDeviceInfoList(std::vector<DeviceInfo>& devices) override {
    devices.clear();
    for (const FoundChannel& channel : channels_) devices.push_back(channel.info);
    return kOk;
  }
  Status openBySerialNumber(const std::string& serialNumber, std::unique_ptr<Channel>& channel) override {
    channel.reset();
    std::vector<FoundChannel> found;
    const Status status = scan(found);
    if (status != kOk) return status;
    for (const FoundChannel& candidate : found) {
      if (candidate.info.serialNumber.empty() || candidate.info.serialNumber != serialNumber) continue;
      auto context = std::make_unique<Context>();
      if (context->ftdi == nullptr) return kInsufficientResources;
      auto opened = std::make_unique<LibftdiChannel>(std::move(context));
      const Status result = opened->openOn(candidate);
      if (result != kOk) return result;
      channel = std::move(opened);
      return kOk;
    }
    return kDeviceNotFound;
  }

 private:
  std::vector<FoundChannel> channels_;
};

}  // namespace

std::unique_ptr<Driver> createLibftdiDriver() { return std::make_unique<LibftdiDriver>(); }

}  // namespace plat::ftdi
