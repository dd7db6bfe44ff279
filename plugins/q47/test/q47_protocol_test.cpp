// The frames of the I/O system: the byte examples the modules' firmware was
// written against, and the receive parser on good, broken and cut frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Q47SerialData.h"
#include "coresim/CoreSimulator.h"
#include "platform/debug_output.h"
#include "q47/Q47Frame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Checks both directions of the frame format: message objects are compared with fixed byte
// sequences, and byte streams are fed to a receiver whose listener writes each decoded message
// down as text. A frame is a start byte of 0x80 with the address, data bytes below 0x80, and an
// end byte computed over the data alone. In 82 01 78 C6 the data adds up to 0x79; its low six
// bits, 0x39, are inverted to 0x06 and the two top bits set, which gives 0xC6. Payload bytes
// travel as two nibbles, high one first, so 0xA5 becomes 0A 05. Broken frames must reach no
// listener and must leave the receiver ready for the next start byte.
TEST(Q47Frames, MessagesFromTheConsoleMatchTheByteExamples) {
  EXPECT_EQ(q47::Q47RepStartMessage().bytes(), (Bytes{0xBF, 0x00, 0xFF}));
  EXPECT_EQ(q47::Q47ReqModTypeMessage(0).bytes(), (Bytes{0x80, 0x01, 0x01, 0xFD}));
  EXPECT_EQ(q47::Q47ReqSlotStatusMessage(0, 15).bytes(), (Bytes{0x80, 0x01, 0x50, 0x0F, 0xDF}));
  EXPECT_EQ(q47::Q47ReqWellnessMessage(2).bytes(), (Bytes{0x82, 0x01, 0x78, 0xC6}));
  const Bytes payload{0xA5, 0x07};
  EXPECT_EQ(q47::Q47SetCommandFieldMessage(0, 3, payload).bytes(),
            (Bytes{0x80, 0x02, 0x51, 0x03, 0x0A, 0x05, 0x00, 0x07, 0xD3}));
  // Values are masked to their field: the address to six bits, data to seven.
  EXPECT_EQ(q47::Q47ReqFumbleMessage(0x45, 0x8B).bytes(), q47::Q47ReqFumbleMessage(5, 11).bytes());
  const Bytes guarded = q47::Q47ReconfigureMessage(1).bytes();
  ASSERT_EQ(guarded.size(), 8U);
  EXPECT_EQ(Bytes(guarded.begin() + 3, guarded.begin() + 7),
            Bytes(std::begin(q47::kGuardToken), std::end(q47::kGuardToken)));
}

// Records what the parser hands on, as text.
class Recorder final : public q47::Q47MessageToHostEvents {
 public:
  // Each handler writes one line, so comparing the list checks the content, the number and the
  // order of the messages at once.
  void onModType(const q47::Q47ModTypeMessageToHost& m) override {
    seen.push_back("type " + std::to_string(m.module()) + " " + std::to_string(m.moduleType()));
  }
  // The two data bytes form fourteen bits, split five, four, five: 0x4B 0x45 is 10010 1110 00101,
  // version 18.14.5.
  void onFwVer(const q47::Q47FwVerMessageToHost& m) override {
    seen.push_back("fw " + std::to_string(m.major()) + "." + std::to_string(m.minor()) + "." +
                   std::to_string(m.build()));
  }
  void onStatus(const q47::Q47StatusMessageToHost& m) override { data("status", m); }
  void onCommand(const q47::Q47CommandMessageToHost& m) override { data("command", m); }
  // The slot is the low nibble, the first flag bit 4 and the second bit 5: 0x35 is written as
  // "fumble 5 11".
  void onFumble(const q47::Q47FumbleMessageToHost& m) override {
    seen.push_back("fumble " + std::to_string(m.slot()) + " " + std::to_string(m.firstSlotFlag()) +
                   std::to_string(m.secondSlotFlag()));
  }
  void onWellness(const q47::Q47WellnessMessageToHost& m) override {
    seen.push_back("wellness " + std::to_string(m.module()) + " " + std::to_string(m.flags()));
  }
  void onError(const q47::Q47ErrorMessageToHost& m) override {
    seen.push_back("error " + std::to_string(m.code()) + " " + std::string(m.text().begin(), m.text().end()));
  }
  std::vector<std::string> seen;

 private:
  // Status and command share this form. Payload bytes are already joined from nibbles and written
  // in decimal; with an empty payload the text ends at the colon.
  void data(const std::string& kind, const q47::Q47DataMessageToHost& m) {
    std::string text = kind + " " + std::to_string(m.module()) + "/" + std::to_string(m.slot()) + ":";
    for (std::uint8_t byte : m.payload())
      text += " " + std::to_string(byte);
    seen.push_back(text);
  }
};

// A module's frame: start byte, the data bytes, the end byte over them.
Bytes frame(std::uint8_t address, const Bytes& data) {
  // The address is not masked here, so it must stay below 64, or it would run into the bit that
  // tells an end byte from a start byte.
  Bytes bytes{static_cast<std::uint8_t>(0x80 | address)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  // Taken over the data only, without the start byte.
  bytes.push_back(q47::endByte(data));
  return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const auto& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// One stream and everything that may come of it. An empty seen means that no listener is called.
struct ParserCase {
  const char* name;
  Bytes stream;
  std::vector<std::string> seen;
  // Null leaves the trace unchecked; it does not demand an empty one.
  const wchar_t* trace;  // a text the developer trace holds afterwards, or null
};

// gtest finds this by its name and prints the case name in a failure instead of the raw struct.
void PrintTo(const ParserCase& c, std::ostream* os) { *os << c.name; }

class Q47ReceiveParser : public testing::TestWithParam<ParserCase> {};

// Each stream runs twice with a fresh receiver, whole and byte by byte, since a frame may be split
// anywhere between two calls of receive and the result must be the same.
TEST_P(Q47ReceiveParser, HandsOnExactlyTheGoodFrames) {
  const ParserCase& c = GetParam();
  for (bool byteByByte : {false, true}) {
    plat::DebugOutputCapture trace;
    Recorder recorder;
    q47::Q47Receiver receiver;
    receiver.addListener(&recorder);
    // If a second registration counted, each message would be recorded twice and every case with
    // output would fail.
    receiver.addListener(&recorder);  // a listener is told once
    if (byteByByte) {
      for (std::uint8_t byte : c.stream)
        receiver.receive(Bytes{byte});
    } else {
      receiver.receive(c.stream);
    }
    EXPECT_EQ(recorder.seen, c.seen) << (byteByByte ? "byte by byte" : "in one chunk");
    if (c.trace != nullptr) {
      EXPECT_NE(trace.text().find(c.trace), std::wstring::npos);
    }
    // Holds after rejected frames and stray bytes too, so one broken frame cannot block those
    // behind it.
    EXPECT_EQ(receiver.state(), q47::Q47Receiver::State::WaitAddress);
  }
}

// Both are searched for as part of the trace, so other text around them does no harm.
const wchar_t* const kChecksum = L"checksum is not correct!";
const wchar_t* const kCreation = L"creation of message failed, the received bytes do not match the specifications!";

// The cases fall into three groups. Stray bytes, a cut frame or a repeated end byte must not
// disturb the good frames around them. A wrong end byte, such as E7 where E6 is due, gives the
// checksum trace. A correct end byte over a wrong length or an unknown command gives the creation
// trace. An odd number of nibbles is no such error: the message arrives with an empty payload. In
// the status case 0x13 names slot 3, because only the low nibble counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Q47ReceiveParser,
    testing::Values(
        ParserCase{"ModuleTypeExample", {0x80, 0x01, 0x00, 0x18, 0xE6}, {"type 0 24"}, nullptr},
        ParserCase{
            "BytesBeforeAStartByte", join({{0x12, 0x7F, 0x00}, frame(3, {120, 0, 6})}), {"wellness 3 6"}, nullptr},
        ParserCase{
            "FrameCutByAStartByte", join({{0x81, 0x50, 0x01, 0x02}, frame(1, {84, 0x35})}), {"fumble 5 11"}, nullptr},
        ParserCase{"DataBetweenFramesIgnored",
                   join({frame(0, {84, 0x13}), {0x05, 0x06}, frame(0, {84, 0x02})}),
                   {"fumble 3 10", "fumble 2 00"},
                   nullptr},
        ParserCase{"SecondEndByteDispatchesNothing",
                   join({frame(0, {1, 0, 24}), {q47::endByte(Bytes{1, 0, 24})}}),
                   {"type 0 24"},
                   nullptr},
        ParserCase{
            "TheSimulatedCoresWellnessAnswer", coresim::CoreSimulator::wellnessAnswer(5), {"wellness 5 0"}, nullptr},
        ParserCase{"BadChecksum", {0x80, 0x01, 0x00, 0x18, 0xE7}, {}, kChecksum},
        ParserCase{"ModuleTypeWithThreeBytes", frame(0, {1, 0, 24, 1}), {}, kCreation},
        ParserCase{"FumbleWithTwoBytes", frame(0, {84, 1, 2}), {}, kCreation},
        ParserCase{"WellnessWithOneByte", frame(0, {120, 0}), {}, kCreation},
        ParserCase{"StatusWithTwoBytes", frame(0, {80, 3, 1}), {}, kCreation},
        ParserCase{"ErrorWithTwoBytes", frame(0, {127, 0x21, 0}), {}, kCreation},
        ParserCase{"UnknownCommand", frame(0, {99, 1, 2}), {}, kCreation},
        ParserCase{"StatusWithPayload", frame(2, {80, 0x13, 0x0A, 0x05, 0x00, 0x07}), {"status 2/3: 165 7"}, nullptr},
        ParserCase{"OddNibbleCountGivesEmptyPayload", frame(0, {80, 4, 0x0A, 0x05, 0x00}), {"status 0/4:"}, nullptr},
        ParserCase{"CommandField", frame(0, {81, 13, 0x0F, 0x0F}), {"command 0/13: 255"}, nullptr},
        ParserCase{"FirmwareVersion", frame(0, {2, 0x4B, 0x45}), {"fw 18.14.5"}, nullptr},
        ParserCase{"KnownError", frame(4, {127, 0x54}), {"error 84 wrong card type access in this slot"}, nullptr},
        ParserCase{"UnknownErrorNamesItsCode", frame(4, {127, 0x33}), {"error 51 Unknown Error 0x33"}, nullptr}),
    [](const testing::TestParamInfo<ParserCase>& info) { return std::string(info.param.name); });

// An oversized frame is dropped whole with a trace, and the receiver recovers by itself with the
// next start byte.
TEST(Q47ReceiveParserLimits, AFrameBeyondTheLimitIsDroppedAndTheNextOneArrives) {
  plat::DebugOutputCapture trace;
  Recorder recorder;
  q47::Q47Receiver receiver;
  receiver.addListener(&recorder);
  Bytes data{80, 3};
  // Far above the limit. The filler has its top bit clear, so the receiver takes none of it for a
  // start or end byte.
  data.resize(2 + 2 * q47::kMaxFrameData, 0x01);
  receiver.receive(frame(0, data));
  EXPECT_TRUE(recorder.seen.empty());
  EXPECT_NE(trace.text().find(L"data bytes dropped"), std::wstring::npos);
  receiver.receive(frame(0, {84, 0x21}));
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"fumble 1 01"}));
  // Just under the limit is a frame like any other.
  Bytes largest{80, 3};
  // The limit counts command and slot as well, so the frame has exactly kMaxFrameData data bytes
  // and is still accepted.
  largest.resize(q47::kMaxFrameData, 0x01);
  receiver.receive(frame(0, largest));
  // The fumble from before and this status; only the count is checked, not the payload.
  EXPECT_EQ(recorder.seen.size(), 2U);
}

}  // namespace
