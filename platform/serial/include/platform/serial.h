#pragma once

// Serial ports over termios. A port is a tty the kernel offers for a USB
// serial channel (an FTDI chip's channel appears as /dev/ttyUSBn), or any
// descriptor handed in: a socket pair or a pseudo-terminal, as tests and
// simulators use. Reads and writes never block past their time-out.
//
// Which device a channel is: the channel is named by its serial number as
// the FTDI chips report it (the chip's serial followed by the channel
// letter, "FT1B"). devicePathFor turns it into a path:
//   1. the environment variable ZELK_SERIAL_<serial number> (every character
//      other than a letter or digit written as '_'), when set and not empty;
//   2. else the entry of /dev/serial/by-id whose name ends in
//      "_<chip serial>-if<nn>-port0", nn being the channel's interface number
//      (A 00, B 01, C 02, D 03); a serial number that does not end in a
//      channel letter looks for "_<serial number>-if00-port0" and
//      "_<serial number>-port0";
//   3. else nothing (the channel is not present).
//
// Threads: a port belongs to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <system_error>

#include "platform/api.h"
#include "platform/handle.h"

namespace plat::serial {

enum class Parity { none, odd, even };

struct Format {
    std::uint32_t baud = 115200;
    // 5 to 8.
    std::uint8_t dataBits = 8;
    // 1 or 2.
    std::uint8_t stopBits = 1;
    Parity parity = Parity::none;
};

// The device path of the channel with that serial number by the rule above;
// empty when there is none. byIdFolder replaces /dev/serial/by-id (tests).
ZELK_EXPORT std::string devicePathFor(const std::wstring& serialNumber,
                                      const std::string& byIdFolder = "/dev/serial/by-id");

class ZELK_EXPORT Port {
public:
    // Opens the device read-write, without making it the controlling
    // terminal, in raw mode. Null with the error when it cannot.
    static std::unique_ptr<Port> open(const std::string& path, std::error_code& error);
    // Takes over a descriptor that is already open; the port owns it from
    // here. Set to non-blocking; a tty is put in raw mode.
    static std::unique_ptr<Port> adopt(UniqueFd fd);

    ~Port();
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    // Speed and character format. A descriptor that is no tty (a socket)
    // has neither and takes any format. EINVAL for a speed termios does not
    // know or a format out of range.
    std::error_code configure(const Format& format);
    // Drops what waits in both directions: flushes a tty; reads and throws
    // away what is readable from anything else.
    std::error_code purge();
    // How many bytes can be read now without waiting.
    std::error_code waiting(std::size_t& count) const;
    // Reads up to out.size() bytes, waiting at most timeoutMs for the first
    // one; received tells how many came (0 on a time-out, without error).
    // A peer that hung up gives ECONNRESET.
    std::error_code read(std::span<std::uint8_t> out, std::size_t& received, std::uint32_t timeoutMs);
    // Writes the bytes, waiting at most timeoutMs in all for room; written
    // tells how many went. ETIMEDOUT when the time ran out first.
    std::error_code write(std::span<const std::uint8_t> bytes, std::size_t& written, std::uint32_t timeoutMs);

    bool isTty() const { return tty_; }
    int fd() const { return fd_.get(); }

private:
    Port(UniqueFd fd, bool tty);

    UniqueFd fd_;
    bool tty_ = false;
};

}  // namespace plat::serial
