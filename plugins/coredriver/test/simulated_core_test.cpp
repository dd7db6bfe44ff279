// The simulated core's services as the link sees them: downloads, the kept
// word image, refusals and the racks' wellness answers.

#include <gtest/gtest.h>

#include "LinkTestSupport.h"

using namespace linktest;
using coresim::Behaviour;
using coresim::CoreSimulator;

namespace {

// Runs the download, parameter and Q47 services against the simulated core. SetUp brings the whole
// chain up, so each test begins with open connections and only queues messages and waits for the
// answers.
class SimulatedCore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(core.start(&why)) << why;
    back.request = 1;  // opens the back channel
    // The back channel is added before Q47, so the connection that carries the racks' answers is
    // made before the one that carries the polls.
    for (Probe* probe : {&download, &parameter, &back, &q47}) connection.add(*probe);
    connection.setPort(0, core.port(coresim::download));
    connection.setPort(1, core.port(coresim::parameter));
    connection.setPort(2, core.port(coresim::q47Back));
    connection.setPort(3, core.port(coresim::q47));
    connection.initializeAll();
    connection.startServices();
    // Q47 is the last of the chain; once it has started, the services before it have connected.
    ASSERT_TRUE(pumpUntil(connection, [&] { return isState(q47, serviceStateStarted()) && q47.isWritable(); }));
    // The link being up does not show that the core has read the opening request. The two channels
    // are separate streams, so without this wait a poll could overtake it.
    ASSERT_TRUE(core.waitUntil([](const CoreSimulator& c) { return c.messagesReceived(coresim::q47Back) == 1; }, 5000));
  }
  void TearDown() override {
    connection.stopAll();
    connection.deinitializeAll();
  }
  // Builds a download message: marker 1, the code's length in four big-endian bytes, the code,
  // then marker 2 with the setup in the same way. Twelve bytes of code and three of setup give a
  // payload of 5 + 12 + 5 + 3 = 25 bytes.
  static Message record(std::uint8_t id, const std::vector<std::uint8_t>& code, const std::vector<std::uint8_t>& setup) {
    std::vector<std::uint8_t> payload = {1, 0, 0, 0, 0};
    putBigEndian32(payload.data() + 1, static_cast<std::uint32_t>(code.size()));
    payload.insert(payload.end(), code.begin(), code.end());
    payload.insert(payload.end(), {2, 0, 0, 0, 0});
    // The length can be filled in only now, while its four zero bytes are the last of the payload.
    // The pointer is taken anew because the inserts may have moved the vector's storage.
    putBigEndian32(payload.data() + payload.size() - 4, static_cast<std::uint32_t>(setup.size()));
    payload.insert(payload.end(), setup.begin(), setup.end());
    return makeMessage(id, 4, payload);
  }

  CoreSimulator core{CoreSimulator::ephemeral()};
  RecordingHost host;
  Probe download{host, kDownloadId, "DownloadService"};
  Probe parameter{host, kParameterId, "ParameterService"};
  Probe back{host, kQ47BackId, "Q47BackService"};
  Probe q47{host, kQ47Id, "Q47Service"};
  ServiceConnection connection{0x7F000001};
};

TEST_F(SimulatedCore, DownloadIsPreparedLoadedAndReportsTheNewVersion) {
  download.queueMessage(download.makeEmptyMessage(1));
  ASSERT_TRUE(pumpUntil(connection, [&] { return download.messages.size() == 1; }));
  EXPECT_EQ(download.messages[0].type, 2);  // ready

  // The four bytes after the letters hold 7 in big-endian order, the version the core reports once
  // the code is loaded.
  const std::vector<std::uint8_t> code = {'Z', 'C', 'O', 'R', 0, 0, 0, 7, 1, 2, 3, 4};
  const std::vector<std::uint8_t> setup = {9, 8, 7};
  download.queueMessage(record(kDownloadId, code, setup));
  ASSERT_TRUE(pumpUntil(connection, [&] { return download.messages.size() == 2; }));
  EXPECT_EQ(download.messages[1].type, 6);  // success
  EXPECT_EQ(core.downloadedCode(), code);
  EXPECT_EQ(core.downloadedSetup(), setup);
  EXPECT_EQ(core.codeVersion(), 7);

  Message broken = record(kDownloadId, code, setup);
  // Behind the 8 header bytes, the 5 bytes of marker and length and the 12 of code, this is byte
  // 25, where the 2 stood.
  broken[8 + 5 + code.size()] = 3;  // not the setup marker
  download.queueMessage(std::move(broken));
  ASSERT_TRUE(pumpUntil(connection, [&] { return download.messages.size() == 3; }));
  EXPECT_EQ(download.messages[2].type, 7);
  EXPECT_EQ(download.messages[2].payload, std::vector<std::uint8_t>{1});

  core.setBehaviour(coresim::download, Behaviour::refuseAnswer);
  download.queueMessage(download.makeEmptyMessage(1));
  ASSERT_TRUE(pumpUntil(connection, [&] { return download.messages.size() == 4; }));
  EXPECT_EQ(download.messages[3].type, 3);  // cannot be prepared
}

TEST_F(SimulatedCore, ParameterImageIsKeptAndEveryImageAnswered) {
  // Three words, of which the first (offset 8) and the third (offset 16) are set. The second is
  // expected as 0, so makeMessage has to deliver a zeroed payload.
  Message image = parameter.makeMessage(1, 12);
  putBigEndian32(image.data() + 8, 0x11223344);
  putBigEndian32(image.data() + 16, 0xFFFFFFFF);
  parameter.queueMessage(image);
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.messages.size() == 1; }));
  EXPECT_EQ(parameter.messages[0].type, 2);
  EXPECT_EQ(core.image(), (std::vector<std::uint32_t>{0x11223344, 0, 0xFFFFFFFF}));

  core.setBehaviour(coresim::parameter, Behaviour::refuseAnswer);
  parameter.queueMessage(image);
  ASSERT_TRUE(pumpUntil(connection, [&] { return parameter.messages.size() == 2; }));
  EXPECT_EQ(parameter.messages[1].type, 3);  // a parameter failure
  // The refused image counts as received too; the refusal changes only the type of the answer.
  EXPECT_EQ(core.imagesReceived(), 2U);
}

TEST_F(SimulatedCore, RacksAnswerWellnessRequestsOnTheBackChannel) {
  // Seven addresses are polled but only two racks exist; the other five must add nothing to the
  // answer.
  core.setRacks({0, 3});
  std::vector<std::uint8_t> poll;
  for (std::uint8_t address = 0; address < 7; ++address) {
    // The checksum covers command and data but not the address: 0x01 + 0x78 = 0x79, its complement
    // cut to six bits is 0x06, and with the top bits set that gives 0xC6 for all seven requests.
    const std::uint8_t request[] = {static_cast<std::uint8_t>(0x80 | address), 0x01, 0x78,
                                    static_cast<std::uint8_t>(0xC0 | (~(0x01 + 0x78) & 0x3F))};
    poll.insert(poll.end(), std::begin(request), std::end(request));
  }
  q47.queueMessage(makeMessage(kQ47Id, 1, poll));
  // The seven requests travel in one message, and the answers of both racks come back in one as
  // well, rack 0 before rack 3.
  ASSERT_TRUE(pumpUntil(connection, [&] { return back.messages.size() == 1; }));
  std::vector<std::uint8_t> expected = CoreSimulator::wellnessAnswer(0);
  const auto three = CoreSimulator::wellnessAnswer(3);
  expected.insert(expected.end(), three.begin(), three.end());
  EXPECT_EQ(back.messages[0].payload, expected);
  EXPECT_EQ(expected[1], 0x78);  // the wellness reply, as Q47 reads it
  EXPECT_EQ(expected[4], 0xC7);  // checksum: complement of command and data, six bits
  EXPECT_EQ(core.q47Bytes(), poll);
}

}  // namespace
