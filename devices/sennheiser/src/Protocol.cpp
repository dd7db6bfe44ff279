/*
 * Builds the binary discovery query and the JSON requests, and turns what comes back into plain
 * fields or sink calls. A discovery answer is first tested by matchAnswer, then taken apart by
 * parseAnswer, which returns nothing if a length runs past the end. A device's JSON goes to
 * decodeAnswer, which picks the meter, receiver or audio decoder by the top-level member. Faults
 * thrown by those decoders end in decodeAnswer, so they do not reach the reader thread. No state
 * is kept between calls.
 */
#include "Protocol.h"

#include <Poco/Dynamic/Var.h>
#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <sstream>

namespace sennheiser {

namespace {

// 04 "_ssc" 04 "_udp" 05 "local": the question and answer name without its closing zero.
const std::uint8_t kServiceName[16] = {4, '_', 's', 's', 'c', 4, '_', 'u', 'd', 'p', 5, 'l', 'o', 'c', 'a', 'l'};
// The name follows the 12-byte DNS header.
constexpr std::size_t kNameOffset = 12;
// 12 header bytes, 16 of name and its closing zero make 29; type, class and lifetime take 8, the
// data length 2 and the label's length byte 1, so the instance text starts at 40.
constexpr std::size_t kInstanceOffset = 40;

// Any index other than 0 means the second receiver, and likewise the second output below.
std::string receiverKey(std::uint32_t receiver) { return receiver == 0 ? "rx1" : "rx2"; }
std::string outputKey(std::uint32_t output) { return output == 0 ? "out1" : "out2"; }

Poco::JSON::Object::Ptr object() { return new Poco::JSON::Object(Poco::JSON_PRESERVE_KEY_ORDER); }

// {k0: {k1: ... {kn: value}}} written compact.
std::string nested(std::initializer_list<std::string> keys, const Poco::Dynamic::Var& value) {
  std::vector<std::string> path(keys);
  Poco::Dynamic::Var inner = value;
  // Builds from the inside out: the keys rx1, skx, gain with a null value give
  // {"rx1":{"skx":{"gain":null}}}. At least one key is needed, because the extract below expects
  // an object.
  for (auto it = path.rbegin(); it != path.rend(); ++it) {
    auto level = object();
    level->set(*it, inner);
    inner = level;
  }
  std::ostringstream text;
  inner.extract<Poco::JSON::Object::Ptr>()->stringify(text);
  return text.str();
}

// An empty Var is written as JSON null, which the requests below send in place of a value.
const Poco::Dynamic::Var kNull;

std::string secondKindSubscription(const std::string& member) {
  // The member is passed without outer braces, because it joins "#" in the same object, which the
  // closing text then ends.
  return R"({"osc":{"state":{"subscribe":[{"#":{"min":0,"max":0,"count":1000,"lifetime":120},)" + member + "}]}}}";
}

std::uint32_t bigEndian16(std::span<const std::uint8_t> bytes, std::size_t at) {
  // Reads two bytes without a check, so callers test the size first. Bytes 1 and 2 give 258.
  return (static_cast<std::uint32_t>(bytes[at]) << 8) | bytes[at + 1];
}

// Optional white space, an optional sign and decimal digits; 0 without digits.
std::int64_t leadingInteger(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Once the value has 12 digits, further ones are skipped instead of added, so it cannot
    // overflow. Text after the digits is ignored: "-12 dB" gives -12.
    if (value < 100000000000LL) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

std::string toText(const Poco::Dynamic::Var& value) {
  // Tested first because converting an empty Var throws.
  if (value.isEmpty()) return "null";
  // Objects and arrays are written back as JSON text, quotes included; parseBatteryText relies on
  // those quotes.
  if (value.type() == typeid(Poco::JSON::Object::Ptr)) {
    std::ostringstream text;
    value.extract<Poco::JSON::Object::Ptr>()->stringify(text);
    return text.str();
  }
  if (value.type() == typeid(Poco::JSON::Array::Ptr)) {
    std::ostringstream text;
    value.extract<Poco::JSON::Array::Ptr>()->stringify(text);
    return text.str();
  }
  return value.convert<std::string>();
}

// A number, or a string holding a decimal number; anything else throws.
std::int64_t toInteger(const Poco::Dynamic::Var& value) {
  if (value.isNumeric()) {
    if (value.isInteger()) return value.convert<Poco::Int64>();
    const double d = value.convert<double>();
    // Up to 9e15 a double still holds every whole number exactly and fits 64 bits, so the cast is
    // well defined.
    if (!std::isfinite(d) || std::fabs(d) > 9e15) throw std::range_error("number out of range");
    return static_cast<std::int64_t>(std::trunc(d));
  }
  if (value.isString()) {
    const std::string text = value.extract<std::string>();
    std::size_t used = 0;
    const long long number = std::stoll(text, &used);
    // stoll stops quietly at the first foreign character; comparing the length refuses "12dB"
    // instead of reading it as 12.
    if (used != text.size()) throw std::invalid_argument("not a number");
    return number;
  }
  throw std::invalid_argument("not a number");
}

// A converted meter level, truncated toward zero and held to the signed
// 16-bit field it goes to: a device's huge numbers give the field's ends.
std::int32_t meterLevel(double value) {
  // Held to the range before the cast, since casting a double that does not fit the integer is
  // undefined. -127.5 becomes -127.
  return static_cast<std::int32_t>(std::clamp(std::trunc(value), -32768.0, 32767.0));
}

void decodeMeters(const std::string& key, const Poco::JSON::Array::Ptr& meters, ISennheiserLinkEvents& sink) {
  // Starts as zeros, and a list of the wrong shape is still reported with them: a raw 0 gives (0 -
  // 255) * 0.5 = -127.5, sent as -127.
  std::int64_t e[2][9] = {};
  if (meters->size() == 2) {
    for (unsigned i = 0; i < 2; ++i) {
      if (!meters->isArray(i)) continue;
      auto elements = meters->getArray(i);
      if (elements->size() != 9) continue;
      // Both rows are converted before the first sink call, so an element that is no number drops
      // the whole datagram and leaves no half-reported set.
      for (unsigned j = 0; j < 9; ++j) e[i][j] = toInteger(elements->get(j));
    }
  }
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto* v = e[i];
    // A raw 255 gives 256 * 0.5 - 128 = 0, and each step below it takes off a half. The result
    // goes to the sink twice, under two names.
    const std::int32_t level7 = meterLevel((static_cast<double>(v[7]) + 1) * 0.5 - 128);
    sink.meterElement0Level(key, i, meterLevel((static_cast<double>(v[0]) - 255) * 0.5));
    sink.meterElement1(key, i, static_cast<std::uint32_t>(v[1]));
    sink.meterElement2Level(key, i, meterLevel((static_cast<double>(v[2]) - 255) * 0.5));
    sink.meterElement3(key, i, static_cast<std::uint32_t>(v[3]));
    sink.meterElement4(key, i, static_cast<std::uint32_t>(v[4]));
    sink.meterElement5(key, i, static_cast<std::uint32_t>(v[5]));
    sink.meterElement6(key, i, static_cast<std::uint32_t>(v[6]));
    sink.meterElement7Level(key, i, level7);
    sink.meterElement8(key, i, static_cast<std::uint32_t>(v[8]));
    sink.meterElement7Value(key, i, level7);
  }
}

void decodeReceiver(const std::string& key, const Poco::JSON::Object::Ptr& root, ISennheiserLinkEvents& sink) {
  // If both receivers are present, only rx1 is decoded.
  const bool first = root->isObject("rx1");
  const std::uint32_t index = first ? 0 : 1;
  const auto r = root->getObject(first ? "rx1" : "rx2");
  if (r->isObject("identify") || r->isObject("sync_settings")) {
    return;  // the answer to identify, or a gain sync: nothing to report
  }
  if (r->isObject("skx")) {
    const auto skx = r->getObject("skx");
    if (skx->has("battery")) {
      const BatteryState battery = parseBatteryText(toText(skx->get("battery")));
      sink.batteryBars(key, index, battery.bars);
      sink.batteryMinutes(key, index, battery.minutes);
      sink.batteryPercentText(key, index, battery.percentText);
      sink.batteryTimeText(key, index, battery.timeText);
    } else if (skx->has("gain")) {
      // Lenient, unlike carrier below: text without digits, such as that of a null value, is
      // reported as 0 rather than dropped.
      sink.gain(key, index, static_cast<std::int32_t>(leadingInteger(toText(skx->get("gain")))));
    }
    return;
  }
  // At most one of these members is reported per datagram, the first that is present. A carrier
  // that is not a number throws, and the datagram is dropped.
  if (r->has("carrier")) {
    sink.carrier(key, index, static_cast<std::int32_t>(toInteger(r->get("carrier"))));
  } else if (r->has("name")) {
    sink.channelName(key, index, toText(r->get("name")));
  } else if (r->has("active_warnings")) {
    sink.activeWarnings(key, index, toText(r->get("active_warnings")));
  }
}

void decodeAudio(const std::string& key, const Poco::JSON::Object::Ptr& audio, ISennheiserLinkEvents& sink) {
  std::uint32_t index = 0;
  Poco::JSON::Object::Ptr output;
  if (audio->isObject("out1")) {
    output = audio->getObject("out1");
  } else if (audio->isObject("out2")) {
    output = audio->getObject("out2");
    index = 1;
  } else {
    return;
  }
  if (output->has("level_db")) {
    // Goes through text, so a number and a string such as "-9 dB" both give the whole number at
    // the front; a fraction is cut off.
    sink.outputLevel(key, index, static_cast<std::int32_t>(leadingInteger(toText(output->get("level_db")))));
  }
}

}  // namespace

std::vector<std::uint8_t> discoveryQuery() {
  // A DNS header whose only non-zero field is the question count, 1.
  std::vector<std::uint8_t> query = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  query.insert(query.end(), std::begin(kServiceName), std::end(kServiceName));
  // The zero that closes the name, then type 12 (PTR) and class 1 (IN). The query is 12 + 16 + 5 =
  // 33 bytes long.
  const std::uint8_t tail[] = {0, 0, 12, 0, 1};
  query.insert(query.end(), std::begin(tail), std::end(tail));
  return query;
}

std::string broadcastAddress(const std::string& localAddress) {
  const auto dot = localAddress.rfind('.');
  return dot == std::string::npos ? std::string() : localAddress.substr(0, dot) + ".255";
}

bool matchAnswer(std::span<const std::uint8_t> answer) {
  // 46 is offset 40 plus the 6 bytes compared there, so the size test must come first to keep both
  // comparisons inside the answer.
  return answer.size() >= 46 && std::memcmp(answer.data() + kNameOffset, kServiceName, 16) == 0 &&
         std::memcmp(answer.data() + kInstanceOffset, "EM6000", 6) == 0;
}

std::optional<AnswerFields> parseAnswer(std::span<const std::uint8_t> answer) {
  const std::size_t size = answer.size();
  auto fits = [size](std::size_t end) { return end <= size; };
  if (!fits(39)) return std::nullopt;
  const std::size_t r = bigEndian16(answer, 37);
  // A length below 2 would make r - 2 wrap to a huge loop bound. With r = 10 the key takes bytes
  // 40 to 47, and the next length is read from 48 and 49, which this check covers.
  if (r < 2 || !fits(kInstanceOffset + r)) return std::nullopt;
  AnswerFields fields;
  for (std::size_t i = kInstanceOffset; i < kInstanceOffset + r - 2; ++i) {
    const std::uint8_t byte = answer[i];
    // Control and non-ASCII bytes become dots, so the device key is plain ASCII.
    fields.domainName.push_back(byte < 0x20 || byte >= 0x80 ? '.' : static_cast<char>(byte));
  }
  const std::size_t k = bigEndian16(answer, 38 + r);
  const std::size_t p = kInstanceOffset + r + k;
  // One check for all fixed offsets: with r = 10 and k = 5, p is 55 and 104 bytes are needed,
  // which covers the address at 67, the port at 87 and the first text length at 103.
  if (!fits(p + 49)) return std::nullopt;
  fields.additionalName.assign(answer.begin() + kInstanceOffset + r, answer.begin() + p);
  fields.ipAddress = std::to_string(answer[p + 12]) + "." + std::to_string(answer[p + 13]) + "." +
                     std::to_string(answer[p + 14]) + "." + std::to_string(answer[p + 15]);
  fields.port = static_cast<std::int32_t>(bigEndian16(answer, p + 32));
  std::size_t at = p + 48;
  std::string* texts[] = {&fields.txtVersion, &fields.model, &fields.identifier};
  // Each text is a length byte followed by that many characters; a length of 0 gives an empty
  // text, and one running past the end refuses the whole answer.
  for (std::string* text : texts) {
    if (!fits(at + 1)) return std::nullopt;
    const std::size_t length = answer[at];
    if (!fits(at + 1 + length)) return std::nullopt;
    text->assign(answer.begin() + at + 1, answer.begin() + at + 1 + length);
    at += 1 + length;
  }
  return fields;
}

std::string queryName(std::uint32_t receiver) { return nested({receiverKey(receiver), "name"}, kNull); }
std::string queryOutputLevel(std::uint32_t output) { return nested({"audio", outputKey(output), "level_db"}, kNull); }
std::string queryBattery(std::uint32_t receiver) { return nested({receiverKey(receiver), "skx", "battery"}, kNull); }
std::string queryCarrier(std::uint32_t receiver) { return nested({receiverKey(receiver), "carrier"}, kNull); }
std::string queryGain(std::uint32_t receiver) { return nested({receiverKey(receiver), "skx", "gain"}, kNull); }
std::string queryActiveWarnings(std::uint32_t receiver) {
  return nested({receiverKey(receiver), "active_warnings"}, kNull);
}
std::string identifyRequest(std::uint32_t receiver) { return nested({receiverKey(receiver), "identify"}, kNull); }
std::string setOutputLevelRequest(std::uint32_t output, std::int32_t level) {
  // The same path as queryOutputLevel, with a number in place of null: output 0 and level -9 give
  // {"audio":{"out1":{"level_db":-9}}}.
  return nested({"audio", outputKey(output), "level_db"}, Poco::Dynamic::Var(level));
}

std::string subscribeMeters() {
  return R"({"osc":{"state":{"subscribe":[{"#":{"min":240,"max":240,"lifetime":120,"count":1000},"mm":null}]}}})";
}
std::string subscribeBattery(std::uint32_t receiver) {
  return secondKindSubscription("\"" + receiverKey(receiver) + R"(":{"skx":{"battery":null}})");
}
std::string subscribeGain(std::uint32_t receiver) {
  return secondKindSubscription("\"" + receiverKey(receiver) + R"(":{"skx":{"gain":null}})");
}
std::string subscribeActiveWarnings(std::uint32_t receiver) {
  return secondKindSubscription("\"" + receiverKey(receiver) + R"(":{"active_warnings":null})");
}

std::vector<std::string> refreshRequests() {
  return {queryName(0),         queryName(1),           queryOutputLevel(0),      queryOutputLevel(1),
          queryBattery(0),      queryBattery(1),        queryCarrier(0),          queryCarrier(1),
          queryGain(0),         queryGain(1),           queryActiveWarnings(0),   queryActiveWarnings(1),
          subscribeMeters(),    subscribeBattery(0),    subscribeBattery(1),      subscribeGain(0),
          subscribeGain(1),     subscribeActiveWarnings(0), subscribeActiveWarnings(1)};
}

// Searches the JSON text for quoted parts instead of parsing it. From ["75%","3:20"] it takes 75%,
// which gives 3 bars (3.75 truncated), and 3:20, which gives 200 minutes.
BatteryState parseBatteryText(const std::string& t) {
  BatteryState state;
  const auto q = t.find('"');
  if (q != std::string::npos) {
    const auto s = t.find("%\"", q + 1);
    if (s != std::string::npos) {
      const std::string digits = t.substr(q + 1, s - q - 1);
      state.percentText = digits + "%";
      // Bars are 0 to 5, whatever percentage the device writes.
      const double bars = std::trunc(static_cast<double>(leadingInteger(digits)) * 5.0 / 100);
      state.bars = static_cast<std::uint32_t>(std::clamp(bars, 0.0, 5.0));
    }
  }
  if (t.find("\"-:--\"") != std::string::npos) {
    // Returns before the time is parsed, because "-:--" has no digits and would come out as 0
    // minutes; 65535 keeps the two apart.
    state.minutes = 65535;
    return state;
  }
  const auto r = t.rfind('"');
  // With the only quote at position 0, r - 1 would wrap around.
  if (r == std::string::npos || r == 0) return state;
  const auto l = t.rfind('"', r - 1);
  if (l == std::string::npos) return state;
  state.timeText = t.substr(l + 1, r - l - 1);
  const auto c = t.rfind(':');
  if (c != std::string::npos) {
    // The last colon may stand before the last quoted text, as in {"a":"75%"}; the range is then
    // empty and counts as 0 instead of making substr fail.
    auto between = [&t](std::size_t from, std::size_t to) { return to > from ? t.substr(from, to - from) : ""; };
    const std::int64_t minutes = leadingInteger(between(l + 1, c)) * 60 + leadingInteger(between(c + 1, r));
    state.minutes = static_cast<std::uint32_t>(minutes) & 0xFFFFU;
  }
  return state;
}

void decodeAnswer(const std::string& deviceKey, const std::string& text, ISennheiserLinkEvents& sink) {
  try {
    Poco::JSON::Parser parser;
    const Poco::Dynamic::Var parsed = parser.parse(text);
    // Valid JSON that is not an object, such as a bare list, is ignored.
    if (parsed.type() != typeid(Poco::JSON::Object::Ptr)) return;
    const auto root = parsed.extract<Poco::JSON::Object::Ptr>();
    if (root->isArray("mm")) {
      decodeMeters(deviceKey, root->getArray("mm"), sink);
    } else if (root->isObject("rx1") || root->isObject("rx2")) {
      decodeReceiver(deviceKey, root, sink);
    } else if (root->isObject("audio")) {
      decodeAudio(deviceKey, root->getObject("audio"), sink);
    }
  } catch (const std::exception&) {
    // A datagram that is not what a receiver sends is dropped; calls made
    // before the fault stand.
  }
}

std::string printable(const std::string& text) {
  // Changes a copy, one dot per control byte, so the length stays the same.
  std::string result = text;
  for (char& c : result) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '.';
  }
  return result;
}

}  // namespace sennheiser
