/*
 * Connects the core link's services to the status tree, the message log and the trace. Attributes
 * are looked up and bound to their services on the thread that built the context. Later a state
 * change finds its attribute in that bound list and goes out through the status writer, so the
 * link thread needs no look-up. Messages and traces pass through callables the owner hands in.
 */
#include "LinkContext.h"

#include <cwchar>

#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "zelk/AsyncAttributes.h"

namespace coredrivertcp {

void AsyncStatusWriter::set(zelk::Attribute& attribute, std::int32_t value) { zelk::SetAsyncLong(&attribute, value); }
void AsyncStatusWriter::set(zelk::Attribute& attribute, const std::wstring& value) {
  zelk::SetAsyncString(&attribute, value);
}
void AsyncStatusWriter::set(zelk::Attribute& attribute, const zelk::LongArray& value) {
  zelk::SetAsyncLongArray(&attribute, value);
}
void AsyncStatusWriter::set(zelk::Attribute& attribute, const zelk::StringArray& value) {
  zelk::SetAsyncStringArray(&attribute, value);
}

std::uint32_t parseDottedAddress(const std::wstring& text) {
  std::vector<std::wstring> parts(1);
  for (wchar_t c : text) {
    if (c == L'.') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (parts.size() != 4) return 0;
  std::uint32_t address = 0;
  for (const std::wstring& part : parts) {
    // Read as a decimal number; its low byte counts (as the route table takes it).
    const unsigned long value = std::wcstoul(part.c_str(), nullptr, 10);
    address = (address << 8) | static_cast<std::uint32_t>(value & 0xFF);
  }
  return address;
}

LinkContext::LinkContext(coredriver::StatusLookup lookup, StatusWriter& writer, Poster poster, Trace trace)
    : lookup_(std::move(lookup)), writer_(writer), poster_(std::move(poster)), trace_(std::move(trace)) {
  // Filled in here so that trace() can call it without a test; an empty poster stays empty and is
  // tested in post() instead.
  if (!trace_) trace_ = [](const std::wstring& text) { plat::debugOutput(text); };
}

zelk::Attribute& LinkContext::status(const std::string& category, const std::string& parameter,
                                     const std::string& name) const {
  builder_.check("a status attribute of the core link looked up off its thread");
  return lookup_(category, parameter, name);
}

zelk::Attribute& LinkContext::coreStatus(const std::string& name) const {
  return status("System Information", "Core", name);
}

void LinkContext::post(std::int32_t type, const std::wstring& text) const {
  if (poster_) poster_(type, L"Core", text);
}

// Service and attribute are kept as plain pointers, so the attribute must live as long as states
// are published for the service.
void LinkContext::bindServiceAttribute(const coredriver::Service& service) {
  builder_.check("a core link service bound off its thread");
  serviceAttributes_.emplace_back(&service, &coreStatus(service.name()));
}

// Matches the service by address, not by name. A service that was never bound matches nothing and
// its state is dropped silently; if one was bound twice, the first binding wins.
void LinkContext::publishState(const coredriver::Service& service, const std::wstring& stateName) {
  for (const auto& [bound, attribute] : serviceAttributes_) {
    if (bound == &service) {
      writer_.set(*attribute, stateName);
      return;
    }
  }
}

void LinkContext::log(LogType type, const std::wstring& text) {
  switch (type) {
    case LogType::error: post(messagelog::kError, text); break;
    case LogType::sysError: post(messagelog::kSysError, text); break;
    case LogType::sysInfo: post(messagelog::kSysInfo, text); break;
  }
}

void LinkContext::trace(const std::wstring& text) { trace_(text); }

bool LinkContext::traceChanges() const { return traceChanges_ != nullptr && traceChanges_->on(); }

}  // namespace coredrivertcp
