/*
 * One thread plays the receiver: serve() waits on two UDP sockets, hands discovery questions to
 * answerQuery() and Sound Control requests to answerRequest(), and sends meters when they fall
 * due. answerQuery() takes a datagram from buildAnswer() and alters it as the chosen behaviour
 * asks, while sendSsc() applies the behaviour to the JSON side. Other threads reach the serving
 * thread through atomics and, for the request list, a lock. The SSC socket and the meter state
 * belong to that thread once the constructor has started it.
 */
#include "sennheisersim/SennheiserSim.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>
#include <Poco/JSON/Parser.h>

#include <chrono>

#include "platform/handle.h"

namespace sennheisersim {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value >> 16);
  put16(out, value & 0xFFFF);
}
void label(std::vector<std::uint8_t>& out, const std::string& text) {
  out.push_back(static_cast<std::uint8_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}
// Type, class IN, time to live 120, then the data length.
void recordHead(std::vector<std::uint8_t>& out, std::uint32_t type, std::uint32_t length) {
  put16(out, type);
  put16(out, 1);
  put32(out, 120);
  put16(out, length);
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// A four-letter service such as "_ssc" or "_abc" fixes the offsets: the name takes bytes 12 to 28,
// the record head 29 to 38, and the instance name starts at 39. A service of another length would
// break the pointers to 39.
std::vector<std::uint8_t> buildAnswer(const AnswerLayout& layout) {
  std::vector<std::uint8_t> out = {0, 0, 0x84, 0, 0, 0, 0, 4, 0, 0, 0, 0};
  // Pointer record: "<service>._udp.local" -> "<instance>.<service>._udp.local".
  label(out, layout.service);
  label(out, "_udp");
  label(out, "local");
  out.push_back(0);
  // A label costs its text plus a length byte, and a zero byte ends the name: "EM6000-1234" and
  // "_ssc" give 12 + 5 + 5 + 6 + 1 = 29.
  const std::uint32_t dataLength = 1 + layout.instance.size() + 1 + layout.service.size() + 5 + 6 + 1;
  recordHead(out, 12, dataLength);
  label(out, layout.instance);
  label(out, layout.service);
  label(out, "_udp");
  label(out, "local");
  out.push_back(0);
  // Address record: the host label and a pointer to ".local".
  const std::size_t hostAt = out.size();
  label(out, layout.host);
  put16(out, 0xC000 | 23);
  recordHead(out, 1, 4);
  put32(out, layout.address);
  // Service record: a pointer to the instance name, then the port and a
  // pointer to the host as target.
  put16(out, 0xC000 | 39);
  recordHead(out, 33, 8);
  put16(out, 0);
  put16(out, 0);
  put16(out, layout.port);
  put16(out, 0xC000 | static_cast<std::uint32_t>(hostAt));
  // Text record: three strings.
  put16(out, 0xC000 | 39);
  recordHead(out, 16, 3 + layout.txtVersion.size() + layout.model.size() + layout.identifier.size());
  label(out, layout.txtVersion);
  label(out, layout.model);
  label(out, layout.identifier);
  return out;
}

SimulatedReceiver::SimulatedReceiver(Options options) : options_(std::move(options)) {
  mdns_ = plat::Socket::open(plat::Socket::Type::datagram);
  mdns_.setReuseAddress(true);
  ok_ = mdns_.bind(plat::SocketAddress::any(options_.mdnsPort)) == 0 && bindSsc(options_.sscPort);
  thread_ = std::thread([this] { serve(); });
}

SimulatedReceiver::~SimulatedReceiver() {
  running_ = false;
  thread_.join();
}

bool SimulatedReceiver::bindSsc(std::uint16_t port) {
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::datagram);
  // The new socket is bound before the old one is given up, so a failed move leaves the receiver
  // serving where it was. A successful one ends the meter subscription, and the console has to
  // subscribe again.
  if (socket.bind(plat::SocketAddress{options_.address, port}) != 0) return false;
  ssc_ = std::move(socket);
  currentPort_ = port;
  metersOn_ = false;
  return true;
}

std::vector<std::string> SimulatedReceiver::requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

void SimulatedReceiver::serve() {
  std::vector<std::uint8_t> buffer(4096);
  while (running_) {
    // The exchange takes a move request once, with 0 meaning none. Binding here keeps ssc_ in the
    // hands of this thread, and the waits are built afterwards so that they watch the new socket.
    if (const std::uint16_t port = movePort_.exchange(0); port != 0) bindSsc(port);
    plat::DescriptorWait mdnsReadable = mdns_.readable();
    plat::DescriptorWait sscReadable = ssc_.readable();
    plat::Waitable* const waits[] = {&mdnsReadable, &sscReadable};
    plat::waitForMultipleObjects(waits, 2);
    plat::SocketAddress from;
    for (;;) {
      const plat::IoResult got = mdns_.receiveFrom(buffer, from);
      if (!got.ok()) break;
      // The question for "_ssc._udp.local" (name from byte 12 on).
      const std::uint8_t name[] = {4, '_', 's', 's', 'c', 4, '_', 'u', 'd', 'p', 5, 'l', 'o', 'c', 'a', 'l', 0};
      // The 33 bytes are 12 of header, 17 of name and 4 for type and class, so the comparison
      // stays inside the received data.
      if (got.bytes >= 33 && std::equal(std::begin(name), std::end(name), buffer.begin() + 12)) {
        ++queries_;
        answerQuery(from);
      }
    }
    for (;;) {
      const plat::IoResult got = ssc_.receiveFrom(buffer, from);
      if (!got.ok()) break;
      answerRequest(std::string(reinterpret_cast<const char*>(buffer.data()), got.bytes), from);
    }
    if (metersOn_ && nowMs() >= nextMeter_) {
      // The next time counts from now, not from the missed due time, so a delay causes no burst of
      // meters.
      nextMeter_ = nowMs() + meterInterval_;
      sendSsc(R"({"mm":[[155,1,200,3,4,5,6,200,8],[255,0,255,0,0,0,0,255,0]]})", meterTarget_);
    }
  }
}

void SimulatedReceiver::answerQuery(const plat::SocketAddress& from) {
  // Read once, so that a change from another thread can't mix two behaviours in one answer.
  const Behaviour behaviour = behaviour_;
  if (behaviour == Behaviour::silent) return;
  AnswerLayout layout;
  layout.instance = options_.instance;
  layout.address = options_.address;
  layout.port = currentPort_;
  if (behaviour == Behaviour::otherService) layout.service = "_abc";
  if (behaviour == Behaviour::otherModel) layout.instance = "SK9000-1234";
  std::vector<std::uint8_t> answer = buildAnswer(layout);
  if (behaviour == Behaviour::shortAnswer) answer.resize(60);
  // Byte 38 is the low byte of the pointer record's length: with the default instance 29 becomes
  // 1, while the data behind it stays.
  if (behaviour == Behaviour::smallRecord) answer[38] = 1;
  if (behaviour == Behaviour::oversized) answer.resize(600, 0);
  mdns_.sendTo(answer, from);
}

void SimulatedReceiver::sendSsc(const std::string& text, const plat::SocketAddress& to) {
  const Behaviour behaviour = behaviour_;
  if (behaviour == Behaviour::silent) return;
  const std::string sent = behaviour == Behaviour::invalidJson ? std::string("{broken") : text;
  ssc_.sendTo(std::span(reinterpret_cast<const std::uint8_t*>(sent.data()), sent.size()), to);
}

void SimulatedReceiver::answerRequest(const std::string& text, const plat::SocketAddress& from) {
  {
    // Recorded before parsing, so requests() also shows text that isn't JSON and gets no answer.
    std::lock_guard guard(lock_);
    requests_.push_back(text);
  }
  Poco::JSON::Object::Ptr root;
  try {
    root = Poco::JSON::Parser().parse(text).extract<Poco::JSON::Object::Ptr>();
  } catch (const std::exception&) {
    return;
  }
  if (root->isObject("osc")) {
    const auto state = root->getObject("osc")->getObject("state");
    const auto list = state ? state->getArray("subscribe") : nullptr;
    if (list && list->size() == 1 && list->isObject(0) && list->getObject(0)->has("mm")) {
      const auto parameters = list->getObject(0)->getObject("#");
      const std::int64_t rate = parameters ? parameters->optValue<std::int64_t>("min", 240) : 240;
      // A rate of 240 at speed 10 gives 24 ms. The inner limit avoids a division by zero, the
      // outer one keeps the interval at 1 ms or more.
      meterInterval_ = std::max<std::int64_t>(1, rate / std::max<std::uint32_t>(1, options_.speed));
      // A first subscription is due at once, within the same pass of serve(). A renewal keeps the
      // running schedule and replaces interval and target, so one console at a time gets meters.
      if (!metersOn_) nextMeter_ = nowMs();
      metersOn_ = true;
      meterTarget_ = from;
    }
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const std::string rx = i == 0 ? "rx1" : "rx2";
    if (!root->isObject(rx)) continue;
    const auto r = root->getObject(rx);
    // A later match overwrites an earlier one, so a request with several keys gets one answer, for
    // the last match. Without a match the text stays empty and nothing is sent.
    std::string value;
    if (r->has("name")) value = R"({"name":"Vocal )" + std::to_string(i + 1) + "\"}";
    if (r->has("carrier")) value = R"({"carrier":)" + std::to_string(548000 + 1000 * i) + "}";
    if (r->has("active_warnings")) value = R"({"active_warnings":["RfPeak"]})";
    if (r->has("identify")) value = R"({"identify":true})";
    if (r->isObject("skx")) {
      const auto skx = r->getObject("skx");
      if (skx->has("battery")) value = R"({"skx":{"battery":["70%","3:20"]}})";
      if (skx->has("gain")) value = R"({"skx":{"gain":10}})";
    }
    if (!value.empty()) sendSsc("{\"" + rx + "\":" + value + "}", from);
    return;
  }
  if (root->isObject("audio")) {
    const auto audio = root->getObject("audio");
    for (int i = 0; i < 2; ++i) {
      const std::string out = i == 0 ? "out1" : "out2";
      if (!audio->isObject(out)) continue;
      const auto o = audio->getObject(out);
      // A null level is a read and a number a write; both are answered with the stored level.
      if (o->has("level_db") && !o->isNull("level_db")) level_[i] = o->getValue<int>("level_db");
      sendSsc(R"({"audio":{")" + out + R"(":{"level_db":)" + std::to_string(level_[i]) + "}}}", from);
      return;
    }
  }
}

}  // namespace sennheisersim
