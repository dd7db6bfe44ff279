#include "platform/serial.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/text.h"

namespace plat::serial {

namespace {

std::error_code systemError(int code) { return {code, std::system_category()}; }

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(directory)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return names;
}

// The endings of a by-id entry that belong to the serial number, best first.
std::vector<std::string> byIdEndings(const std::string& serial) {
    if (serial.size() >= 2) {
        const char channel = serial.back();
        if (channel >= 'A' && channel <= 'D') {
            const std::string chip = serial.substr(0, serial.size() - 1);
            return {"_" + chip + "-if0" + std::to_string(channel - 'A') + "-port0"};
        }
    }
    return {"_" + serial + "-if00-port0", "_" + serial + "-port0"};
}

speed_t speedOf(std::uint32_t baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        case 1000000: return B1000000;
        case 2000000: return B2000000;
        case 3000000: return B3000000;
        default: return B0;
    }
}

bool makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    ::cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool isSocket(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
}

// Waits for the descriptor in the direction; false on a time-out.
std::error_code waitFor(int fd, short events, std::uint32_t timeoutMs, bool& ready) {
    pollfd entry{fd, events, 0};
    for (;;) {
        const int result = ::poll(&entry, 1, static_cast<int>(std::min<std::uint32_t>(timeoutMs, 0x7FFFFFFF)));
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            return systemError(errno);
        }
        ready = result > 0;
        return {};
    }
}

}  // namespace

std::string devicePathFor(const std::wstring& serialNumber, const std::string& byIdFolder) {
    const std::string serial = plat::toUtf8(serialNumber);
    if (serial.empty()) {
        return {};
    }
    std::string variable = "ZELK_SERIAL_";
    for (const char c : serial) {
        variable += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0') {
        return path;
    }
    const std::vector<std::string> entries = folderEntries(byIdFolder);
    for (const std::string& ending : byIdEndings(serial)) {
        for (const std::string& entry : entries) {
            if (endsWith(entry, ending)) {
                return byIdFolder + "/" + entry;
            }
        }
    }
    return {};
}

Port::Port(UniqueFd fd, bool tty) : fd_(std::move(fd)), tty_(tty) {}

Port::~Port() = default;

std::unique_ptr<Port> Port::open(const std::string& path, std::error_code& error) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (!fd) {
        error = systemError(errno);
        return nullptr;
    }
    const bool tty = ::isatty(fd.get()) != 0;
    if (tty && !makeRaw(fd.get())) {
        error = systemError(errno);
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<Port>(new Port(std::move(fd), tty));
}

std::unique_ptr<Port> Port::adopt(UniqueFd fd) {
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd.get(), F_SETFL, flags | O_NONBLOCK);
    }
    const bool tty = ::isatty(fd.get()) != 0;
    if (tty) {
        makeRaw(fd.get());
    }
    return std::unique_ptr<Port>(new Port(std::move(fd), tty));
}

std::error_code Port::configure(const Format& format) {
    if (format.dataBits < 5 || format.dataBits > 8 || (format.stopBits != 1 && format.stopBits != 2)) {
        return systemError(EINVAL);
    }
    const speed_t speed = speedOf(format.baud);
    if (speed == B0) {
        return systemError(EINVAL);
    }
    if (!tty_) {
        return {};
    }
    termios settings{};
    if (::tcgetattr(fd_.get(), &settings) != 0) {
        return systemError(errno);
    }
    settings.c_cflag &= ~static_cast<tcflag_t>(CSIZE | CSTOPB | PARENB | PARODD);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    settings.c_cflag |= sizes[format.dataBits - 5];
    if (format.stopBits == 2) {
        settings.c_cflag |= CSTOPB;
    }
    if (format.parity != Parity::none) {
        settings.c_cflag |= PARENB;
        if (format.parity == Parity::odd) {
            settings.c_cflag |= PARODD;
        }
    }
    if (::cfsetispeed(&settings, speed) != 0 || ::cfsetospeed(&settings, speed) != 0 ||
        ::tcsetattr(fd_.get(), TCSANOW, &settings) != 0) {
        return systemError(errno);
    }
    return {};
}

std::error_code Port::purge() {
    if (tty_) {
        return ::tcflush(fd_.get(), TCIOFLUSH) == 0 ? std::error_code{} : systemError(errno);
    }
    std::uint8_t scrap[512];
    for (;;) {
        const ssize_t got = ::read(fd_.get(), scrap, sizeof scrap);
        if (got > 0) {
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return systemError(errno);
        }
        return {};
    }
}

std::error_code Port::waiting(std::size_t& count) const {
    int available = 0;
    if (::ioctl(fd_.get(), FIONREAD, &available) != 0) {
        count = 0;
        return systemError(errno);
    }
    count = available > 0 ? static_cast<std::size_t>(available) : 0;
    return {};
}

std::error_code Port::read(std::span<std::uint8_t> out, std::size_t& received, std::uint32_t timeoutMs) {
    received = 0;
    if (out.empty()) {
        return {};
    }
    bool ready = false;
    if (std::error_code error = waitFor(fd_.get(), POLLIN, timeoutMs, ready); error || !ready) {
        return error;
    }
    for (;;) {
        const ssize_t got = ::read(fd_.get(), out.data(), out.size());
        if (got > 0) {
            received = static_cast<std::size_t>(got);
            return {};
        }
        if (got == 0) {
            return systemError(ECONNRESET);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return {};
        }
        return systemError(errno);
    }
}

std::error_code Port::write(std::span<const std::uint8_t> bytes, std::size_t& written, std::uint32_t timeoutMs) {
    written = 0;
    const bool socket = isSocket(fd_.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (written < bytes.size()) {
        const std::span<const std::uint8_t> rest = bytes.subspan(written);
        const ssize_t put = socket ? ::send(fd_.get(), rest.data(), rest.size(), MSG_NOSIGNAL)
                                   : ::write(fd_.get(), rest.data(), rest.size());
        if (put > 0) {
            written += static_cast<std::size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            return systemError(errno);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return systemError(ETIMEDOUT);
        }
        bool ready = false;
        if (std::error_code error = waitFor(fd_.get(), POLLOUT, static_cast<std::uint32_t>(left.count()), ready)) {
            return error;
        }
    }
    return {};
}

}  // namespace plat::serial
