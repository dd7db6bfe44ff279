// The bytes of the link: the discovery query and its destination, the
// reading of receiver answers, the SSC request texts and the decoding of
// what receivers send into sink calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Protocol.h"
#include "recording_sink.h"
#include "sennheisersim/SennheiserSim.h"

namespace {

using namespace sennheiser;
using sennheisertest::RecordingSink;

TEST(Discovery, QueryBytesAndBroadcastAddress) {
  // Twelve header bytes with a question count of 1, then the labels, each led by its length (4, 4,
  // 5) and closed by 0, then type 12 (PTR) and class 1: 12 + 5 + 5 + 6 + 1 + 4 = 33 bytes.
  const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4,  '_', 's', 's', 'c',
                                              4, '_', 'u', 'd', 'p', 5, 'l', 'o', 'c', 'a', 'l', 0, 0, 12, 0, 1};
  EXPECT_EQ(discoveryQuery(), expected);
  EXPECT_EQ(broadcastAddress("10.0.7.33"), "10.0.7.255");
  EXPECT_EQ(broadcastAddress("192.168.1.1"), "192.168.1.255");
  EXPECT_EQ(broadcastAddress("nodots"), "");
}

// The valid answer that the discovery cases start from. R is the pointer record's length: the 11
// instance bytes plus 18 for the instance's length byte, the labels _ssc, _udp and local with
// theirs, and the closing 0. Another instance name changes R and moves what follows it.
sennheisersim::AnswerLayout layout() {
  sennheisersim::AnswerLayout s;
  s.instance = "EM6000-1234";  // 11 bytes: R = 11 + 18 = 29
  s.host = "em6000-1234";
  s.address = 0x0A000721;      // 10.0.7.33
  s.port = 45;
  return s;
}

TEST(Discovery, AnswerTable) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool matched;
    bool parsed;
  };
  // Builds an answer from a fresh layout with one change applied, so no case affects another.
  auto answer = [](auto change) {
    auto s = layout();
    change(s);
    return sennheisersim::buildAnswer(s);
  };
  auto r30 = answer([](auto& s) { s.instance = "EM6000-12345"; });
  auto cut = sennheisersim::buildAnswer(layout());
  // 60 bytes still pass the 46-byte minimum of matchAnswer, but with R set to 40 the name would
  // take 38 bytes from offset 40 and end at 78, beyond the data. The answer is therefore matched
  // but not parsed.
  cut.resize(60);
  cut[37] = 0;
  cut[38] = 40;
  // The name has R - 2 characters, without its first length byte and closing 0, so R = 1 and R = 0
  // would give a negative count. parseAnswer must return empty for both.
  auto r1 = sennheisersim::buildAnswer(layout());
  r1[38] = 1;
  auto r0 = sennheisersim::buildAnswer(layout());
  r0[38] = 0;
  auto txtBeyond = sennheisersim::buildAnswer(layout());
  // Only the tail is missing here: the name still fits, and the text strings are what runs past
  // the end.
  txtBeyond.resize(txtBeyond.size() - 3);
  const std::vector<Case> cases = {
      {"accepted", sennheisersim::buildAnswer(layout()), true, true},
      {"R = 30", r30, true, true},
      {"other service", answer([](auto& s) { s.service = "_abc"; }), false, false},
      {"other model", answer([](auto& s) { s.instance = "SK9000-1"; }), false, false},
      {"cut short, R = 40", cut, true, false},
      {"R = 1", r1, true, false},
      {"R = 0", r0, true, false},
      {"text strings beyond the end", txtBeyond, true, false},
      {"45 bytes", std::vector<std::uint8_t>(r30.begin(), r30.begin() + 45), false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchAnswer(c.bytes), c.matched) << c.what;
    // parseAnswer expects an answer that matchAnswer accepted, so rejected cases are not passed to
    // it.
    if (c.matched) {
      EXPECT_EQ(parseAnswer(c.bytes).has_value(), c.parsed) << c.what;
    }
  }
  const auto fields = parseAnswer(sennheisersim::buildAnswer(layout()));
  ASSERT_TRUE(fields);
  EXPECT_EQ(fields->domainName, "EM6000-1234._ssc._udp.local");
  EXPECT_EQ(fields->additionalName, "em6000-1234");
  EXPECT_EQ(fields->ipAddress, "10.0.7.33");
  EXPECT_EQ(fields->port, 45);
  EXPECT_EQ(fields->txtVersion, "txtvers=1");
  EXPECT_EQ(fields->model, "EM6000");
  EXPECT_EQ(fields->identifier, "id=1234");
  // R = 30: the 28 bytes from offset 40, label lengths shown as '.'.
  const auto thirty = parseAnswer(r30);
  ASSERT_TRUE(thirty);
  // Offset 38 holds the low byte of R. With one more instance character it is 30, which gives 30 -
  // 2 = 28 name characters.
  EXPECT_EQ(r30[38], 30);
  EXPECT_EQ(thirty->domainName, "EM6000-12345._ssc._udp.local");
  EXPECT_EQ(thirty->domainName.size(), 28U);
}

// Twelve queries come first, then seven subscriptions: one for the meters and two each for
// battery, gain and active warnings. The texts are compared as strings, so member order counts
// too: the meter subscription has lifetime before count, the others count before lifetime.
TEST(Requests, RefreshSendsNineteenDatagramsInOrder) {
  const std::vector<std::string> expected = {
      R"({"rx1":{"name":null}})",
      R"({"rx2":{"name":null}})",
      R"({"audio":{"out1":{"level_db":null}}})",
      R"({"audio":{"out2":{"level_db":null}}})",
      R"({"rx1":{"skx":{"battery":null}}})",
      R"({"rx2":{"skx":{"battery":null}}})",
      R"({"rx1":{"carrier":null}})",
      R"({"rx2":{"carrier":null}})",
      R"({"rx1":{"skx":{"gain":null}}})",
      R"({"rx2":{"skx":{"gain":null}}})",
      R"({"rx1":{"active_warnings":null}})",
      R"({"rx2":{"active_warnings":null}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":240,"max":240,"lifetime":120,"count":1000},"mm":null}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx1":{"skx":{"battery":null}}}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx2":{"skx":{"battery":null}}}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx1":{"skx":{"gain":null}}}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx2":{"skx":{"gain":null}}}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx1":{"active_warnings":null}}]}}})",
      R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},"rx2":{"active_warnings":null}}]}}})",
  };
  EXPECT_EQ(refreshRequests(), expected);
}

TEST(Requests, IdentifyAndOutputLevelTexts) {
  EXPECT_EQ(identifyRequest(0), R"({"rx1":{"identify":null}})");
  EXPECT_EQ(identifyRequest(1), R"({"rx2":{"identify":null}})");
  // Receiver numbers are not range checked: 7 gives the same text as 1, and output 5 below the
  // same as output 1.
  EXPECT_EQ(identifyRequest(7), R"({"rx2":{"identify":null}})");
  EXPECT_EQ(setOutputLevelRequest(0, 3), R"({"audio":{"out1":{"level_db":3}}})");
  EXPECT_EQ(setOutputLevelRequest(1, -6), R"({"audio":{"out2":{"level_db":-6}}})");
  EXPECT_EQ(setOutputLevelRequest(5, -12), R"({"audio":{"out2":{"level_db":-12}}})");
}

// The ten sink calls expected for one receiver's nine meter elements, in order. Element 7 is
// reported twice, as a level after element 6 and as a value at the very end, with the same number
// both times.
std::vector<std::string> meterCalls(int i, int e0, int e1, int e2, int e3, int e4, int e5, int e6, int e7, int e8) {
  const std::string p = "(k," + std::to_string(i) + ",";
  return {"meterElement0Level" + p + std::to_string(e0) + ")", "meterElement1" + p + std::to_string(e1) + ")",
          "meterElement2Level" + p + std::to_string(e2) + ")", "meterElement3" + p + std::to_string(e3) + ")",
          "meterElement4" + p + std::to_string(e4) + ")",      "meterElement5" + p + std::to_string(e5) + ")",
          "meterElement6" + p + std::to_string(e6) + ")",      "meterElement7Level" + p + std::to_string(e7) + ")",
          "meterElement8" + p + std::to_string(e8) + ")",      "meterElement7Value" + p + std::to_string(e7) + ")"};
}

std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Checks which sink calls each answer text makes, and in what order. Expected levels of elements
// 0, 2 and 7 follow (raw - 255) / 2 with the fraction dropped: 155 gives -50, 200 gives -27 and
// 255 gives 0. The other elements pass through unchanged.
TEST(Answers, DecoderTable) {
  // What a receiver gets when its meter row is unusable: raw 0 in every element, which makes the
  // three levels -127. A row with too few elements affects just its own receiver, while a list
  // with fewer than two rows gives zeros for both.
  const auto zeros0 = meterCalls(0, -127, 0, -127, 0, 0, 0, 0, -127, 0);
  const auto zeros1 = meterCalls(1, -127, 0, -127, 0, 0, 0, 0, -127, 0);
  struct Case {
    const char* text;
    std::vector<std::string> calls;
  };
  // One text yields values for one subject at most. With both receivers present rx1 wins, whatever
  // their order in the text; carrier wins over name, and identify or sync_settings beside a
  // carrier suppresses it. A non-number in one meter row drops the calls for both receivers.
  // Numbers may arrive as text: "548000" and "-3 dB" are read as 548000 and -3, while "abc" makes
  // no call. A fractional output level is cut toward zero, so -12.5 becomes -12.
  const std::vector<Case> cases = {
      {R"({"mm":[[155,1,200,3,4,5,6,200,8],[255,0,255,0,0,0,0,255,0]]})",
       join(meterCalls(0, -50, 1, -27, 3, 4, 5, 6, -27, 8), meterCalls(1, 0, 0, 0, 0, 0, 0, 0, 0, 0))},
      {R"({"mm":[[1,2,3],[255,0,255,0,0,0,0,255,0]]})", join(zeros0, meterCalls(1, 0, 0, 0, 0, 0, 0, 0, 0, 0))},
      {R"({"mm":[[1,2,3,4,5,6,7,8,9]]})", join(zeros0, zeros1)},
      {R"({"mm":[]})", join(zeros0, zeros1)},
      // Numbers no receiver sends: the levels keep to their 16-bit fields.
      {R"({"mm":[[4000000000000,0,-4000000000000,0,0,0,0,9000000000000000000,0],[255,0,255,0,0,0,0,255,0]]})",
       join(meterCalls(0, 32767, 0, -32768, 0, 0, 0, 0, 32767, 0), meterCalls(1, 0, 0, 0, 0, 0, 0, 0, 0, 0))},
      {R"({"mm":[["x",0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]})", {}},
      {R"({"rx2":{"name":"Vocal"}})", {"channelName(k,1,Vocal)"}},
      {R"({"rx1":{"carrier":2}})", {"carrier(k,0,2)"}},
      {R"({"rx1":{"carrier":"548000"}})", {"carrier(k,0,548000)"}},
      {R"({"rx1":{"carrier":"abc"}})", {}},
      {R"({"rx2":{"name":"B"},"rx1":{"name":"A"}})", {"channelName(k,0,A)"}},
      {R"({"rx1":{"name":"A","carrier":7}})", {"carrier(k,0,7)"}},
      {R"({"rx1":{"active_warnings":["RfPeak"]}})", {"activeWarnings(k,0,[\"RfPeak\"])"}},
      {R"({"rx1":{"identify":{},"carrier":1}})", {}},
      {R"({"rx1":{"sync_settings":{"gain":1},"carrier":1}})", {}},
      {R"({"rx1":{"skx":{"gain":10}}})", {"gain(k,0,10)"}},
      {R"({"rx1":{"skx":{"gain":"-3 dB"}}})", {"gain(k,0,-3)"}},
      {R"({"rx2":{"skx":{"battery":["70%","3:20"]}}})",
       {"batteryBars(k,1,3)", "batteryMinutes(k,1,200)", "batteryPercentText(k,1,70%)", "batteryTimeText(k,1,3:20)"}},
      {R"({"rx1":{"skx":{"battery":["100%","-:--"]}}})",
       {"batteryBars(k,0,5)", "batteryMinutes(k,0,65535)", "batteryPercentText(k,0,100%)", "batteryTimeText(k,0,-:--)"}},
      {R"({"rx1":{"skx":{"battery":42}}})",
       {"batteryBars(k,0,0)", "batteryMinutes(k,0,0)", "batteryPercentText(k,0,-)", "batteryTimeText(k,0,-:--)"}},
      {R"({"audio":{"out2":{"level_db":-12}}})", {"outputLevel(k,1,-12)"}},
      {R"({"audio":{"out2":{"level_db":-12.5}}})", {"outputLevel(k,1,-12)"}},
      {R"({"audio":{"out1":{"level_db":3}}})", {"outputLevel(k,0,3)"}},
      {R"({"audio":{"out3":{"level_db":3}}})", {}},
      {R"({"osc":{"state":{"subscribe":[]}}})", {}},
      {R"({"rx1":5})", {}},
      {R"([1,2])", {}},
      {R"({broken)", {}},
  };
  for (const auto& c : cases) {
    // A new sink for each case, so its lines are the calls of this text alone, and an empty list
    // proves that none was made.
    RecordingSink sink;
    decodeAnswer("k", c.text, sink);
    EXPECT_EQ(sink.lines(), c.calls) << c.text;
  }
}

// Bars are the percentage divided by 20, rounded down and kept within 0 to 5: 70% gives 3, 19%
// gives 0. Minutes are hours times 60 plus minutes, so 3:20 gives 200, and an unknown time of
// "-:--" gives 65535. A text that is no list keeps the BatteryState defaults, where the minutes
// are 0 although the time text is also "-:--".
TEST(Answers, BatteryTexts) {
  struct Case {
    std::string text;
    std::uint32_t bars, minutes;
    std::string percent, time;
  };
  const std::vector<Case> cases = {
      {R"(["70%","3:20"])", 3, 200, "70%", "3:20"},
      {R"(["100%","-:--"])", 5, 65535, "100%", "-:--"},
      {R"(["0%","0:05"])", 0, 5, "0%", "0:05"},
      {"42", 0, 0, "-", "-:--"},
      {R"(["19%"])", 0, 0, "19%", "19%"},
      // Out of range: the bars stay within 0 to 5.
      {R"(["-50%","1:00"])", 0, 60, "-50%", "1:00"},
      {R"(["150%","1:00"])", 5, 60, "150%", "1:00"},
      {R"(["99999999999%","1:00"])", 5, 60, "99999999999%", "1:00"},
  };
  for (const auto& c : cases) {
    const BatteryState state = parseBatteryText(c.text);
    EXPECT_EQ(state.bars, c.bars) << c.text;
    EXPECT_EQ(state.minutes, c.minutes) << c.text;
    EXPECT_EQ(state.percentText, c.percent) << c.text;
    EXPECT_EQ(state.timeText, c.time) << c.text;
  }
  // Each control byte is replaced by one '.', so the text keeps its length of 8.
  EXPECT_EQ(printable(std::string("EM\x01\n6000", 8)), "EM..6000");
}

}  // namespace
