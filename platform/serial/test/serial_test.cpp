// Serial ports: which device a channel's serial number names, and reads,
// writes, purges and formats over socket pairs and pseudo-terminals.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/serial.h"

namespace {

using plat::UniqueFd;
using plat::serial::Port;

struct Pair {
  std::unique_ptr<Port> port;
  UniqueFd peer;
};

Pair socketPair() {
  int fds[2];
  EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
  return {Port::adopt(UniqueFd(fds[0])), UniqueFd(fds[1])};
}

class ByIdFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("zelk-serial-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    for (const char* name : {"usb-FTDI_Quad_RS232-HS_FT1-if00-port0", "usb-FTDI_Quad_RS232-HS_FT1-if01-port0",
                             "usb-FTDI_Quad_RS232-HS_FT1-if03-port0", "usb-FTDI_FT232R_A9X-if00-port0",
                             "usb-Other_Device_FT12-if01-port0"}) {
      std::ofstream(folder_ / name).put('\n');
    }
  }
  void TearDown() override {
    ::unsetenv("ZELK_SERIAL_FT1B");
    ::unsetenv("ZELK_SERIAL_SN_7");
    std::filesystem::remove_all(folder_);
  }
  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  std::string folder() const { return folder_.string(); }

 private:
  std::filesystem::path folder_;
};

TEST_F(ByIdFolder, TheChannelLetterSelectsTheInterfaceOfTheChip) {
  struct Case {
    const wchar_t* serial;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {L"FT1A", "usb-FTDI_Quad_RS232-HS_FT1-if00-port0"},
      {L"FT1B", "usb-FTDI_Quad_RS232-HS_FT1-if01-port0"},
      {L"FT1D", "usb-FTDI_Quad_RS232-HS_FT1-if03-port0"},
      {L"FT1C", ""},  // the chip has no such interface here
      {L"FT12B", "usb-Other_Device_FT12-if01-port0"},
      {L"A9X", "usb-FTDI_FT232R_A9X-if00-port0"},  // no channel letter: the single interface
      {L"T1B", ""},                               // only whole chip serials match
      {L"", ""},
  };
  for (const Case& c : cases) {
    const std::string expected = c.expected.empty() ? "" : path(c.expected);
    EXPECT_EQ(plat::serial::devicePathFor(c.serial, folder()), expected) << std::string(c.serial, c.serial + wcslen(c.serial));
  }
}

TEST_F(ByIdFolder, AnEnvironmentSettingNamesTheDeviceFirst) {
  ::setenv("ZELK_SERIAL_FT1B", "/dev/pts/77", 1);
  ::setenv("ZELK_SERIAL_SN_7", "/dev/ttyS7", 1);
  EXPECT_EQ(plat::serial::devicePathFor(L"FT1B", folder()), "/dev/pts/77");
  EXPECT_EQ(plat::serial::devicePathFor(L"SN-7", folder()), "/dev/ttyS7");
  ::setenv("ZELK_SERIAL_FT1B", "", 1);
  EXPECT_EQ(plat::serial::devicePathFor(L"FT1B", folder()), path("usb-FTDI_Quad_RS232-HS_FT1-if01-port0"));
}

TEST(SerialPort, BytesTravelBothWaysAndReadsWaitNoLongerThanTheirTimeOut) {
  Pair pair = socketPair();
  std::size_t count = 0;
  std::uint8_t buffer[8] = {};
  EXPECT_FALSE(pair.port->read(buffer, count, 0));
  EXPECT_EQ(count, 0u);

  const std::uint8_t out[] = {0x80, 0x01, 0x78, 0xC6};
  std::size_t written = 0;
  EXPECT_FALSE(pair.port->write(out, written, 200));
  EXPECT_EQ(written, 4u);
  std::uint8_t peerBuffer[8] = {};
  ASSERT_EQ(::read(pair.peer.get(), peerBuffer, sizeof peerBuffer), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(peerBuffer, peerBuffer + 4), std::vector<std::uint8_t>(out, out + 4));

  ASSERT_EQ(::write(pair.peer.get(), "\x85\x02\x03", 3), 3);
  EXPECT_FALSE(pair.port->waiting(count));
  EXPECT_EQ(count, 3u);
  EXPECT_FALSE(pair.port->read(std::span(buffer, 2), count, 200));
  EXPECT_EQ(count, 2u);
  EXPECT_FALSE(pair.port->read(buffer, count, 200));
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(buffer[0], 0x03);
}

TEST(SerialPort, PurgeDropsWhatWaitsAndAHungUpPeerIsReported) {
  Pair pair = socketPair();
  ASSERT_EQ(::write(pair.peer.get(), "\x01\x02\x03", 3), 3);
  EXPECT_FALSE(pair.port->purge());
  std::size_t count = 1;
  EXPECT_FALSE(pair.port->waiting(count));
  EXPECT_EQ(count, 0u);

  pair.peer.reset();
  std::uint8_t buffer[4];
  EXPECT_EQ(pair.port->read(buffer, count, 200), std::error_code(ECONNRESET, std::system_category()));
  std::size_t written = 0;
  const std::uint8_t out[] = {1};
  EXPECT_EQ(pair.port->write(out, written, 50), std::error_code(EPIPE, std::system_category()));
}

TEST(SerialPort, AWriteTheReaderNeverTakesEndsAtItsTimeOut) {
  Pair pair = socketPair();
  const std::vector<std::uint8_t> block(4 << 20, 0x55);
  std::size_t written = 0;
  EXPECT_EQ(pair.port->write(block, written, 20), std::error_code(ETIMEDOUT, std::system_category()));
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, block.size());
}

TEST(SerialPort, APseudoTerminalTakesTheLinkFormatAndRefusesOthers) {
  UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  ASSERT_TRUE(master);
  ASSERT_EQ(::grantpt(master.get()), 0);
  ASSERT_EQ(::unlockpt(master.get()), 0);
  std::error_code error;
  std::unique_ptr<Port> port = Port::open(::ptsname(master.get()), error);
  ASSERT_TRUE(port) << error.message();
  EXPECT_TRUE(port->isTty());

  EXPECT_FALSE(port->configure({}));
  termios settings{};
  ASSERT_EQ(::tcgetattr(port->fd(), &settings), 0);
  EXPECT_EQ(::cfgetospeed(&settings), static_cast<speed_t>(B115200));
  EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(settings.c_cflag & (CSTOPB | PARENB), 0u);

  EXPECT_TRUE(port->configure({115201, 8, 1, plat::serial::Parity::none}));
  EXPECT_TRUE(port->configure({115200, 9, 1, plat::serial::Parity::none}));
  EXPECT_TRUE(port->configure({115200, 8, 3, plat::serial::Parity::none}));

  const std::uint8_t out[] = {0x80, 0x01, 0x78, 0xC6};
  std::size_t written = 0;
  EXPECT_FALSE(port->write(out, written, 200));
  std::uint8_t got[8];
  ASSERT_EQ(::read(master.get(), got, sizeof got), 4);
  EXPECT_EQ(got[3], 0xC6);  // raw: no byte rewritten on the way
  EXPECT_EQ(::write(master.get(), "\x0d\x85", 2), 2);
  std::size_t received = 0;
  EXPECT_FALSE(port->read(got, received, 500));
  ASSERT_GE(received, 1u);
  EXPECT_EQ(got[0], 0x0d);  // a carriage return stays one
}

TEST(SerialPort, AMissingDeviceGivesItsError) {
  std::error_code error;
  EXPECT_FALSE(Port::open("/nonexistent/ttyUSB9", error));
  EXPECT_EQ(error, std::error_code(ENOENT, std::system_category()));
}

}  // namespace
