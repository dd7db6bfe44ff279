/*
 * Writes the user labels of the mixer's channels as comma-separated text and reads such text back
 * into the mixer. Both directions ask hasExportedLabels() which channels take part, so the import
 * cannot change a channel that the export leaves out. On import each line is decoded by itself,
 * split into fields and applied only if it has exactly three of them and names a channel. Lines
 * that do not fit are passed over without an error.
 */
#include "showmanagement/ChannelLabelsFile.h"

#include <array>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "zelk/Attribute.h"

namespace showmanagement {

namespace {

// Gives null when the parameter or its "Text" is missing; the export then leaves the field empty
// and setIfOther() does nothing.
zelk::Attribute* labelText(mixer::Function& labels, const char* parameter) {
  mixer::Parameter* found = labels.parameters().lookup(parameter);
  return found == nullptr ? nullptr : found->getAttributes().lookup("Text");
}

// A strict check of UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      // Leads 0xC0 and 0xC1 could only start overlong forms, so two-byte forms need no range check
      // later: the smallest, C2 80, already gives 0x80.
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the line is invalid; this test also keeps the loop below
    // from reading past the view.
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) | 0x29 =
      // 0xE9.
      code = (code << 6) | (next & 0x3F);
    }
    // Refuses what the lead byte alone cannot: E0 80 80 gives 0, which is overlong, ED A0 80 gives
    // the surrogate 0xD800, and F4 90 80 80 gives 0x110000, past the last code point.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

// Decided line by line, so one line in another encoding is widened byte by byte while the rest of
// the file is still read as UTF-8.
std::wstring widenLine(std::string_view line) {
  return isValidUtf8(line) ? plat::fromUtf8(line) : plat::widenBytes(line);
}

// The fields of a line between "," and ";", the empty ones dropped.
std::vector<std::wstring> fieldsOf(const std::wstring& line) {
  std::vector<std::wstring> fields;
  std::wstring field;
  for (const wchar_t c : line) {
    if (c == L'\r') continue;
    if (c == L',' || c == L';') {
      if (!field.empty()) fields.push_back(std::move(field));
      // A moved-from string has an unspecified value; clear() makes it surely empty for the next
      // field.
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(std::move(field));
  return fields;
}

void setIfOther(zelk::Attribute* text, const std::wstring& value) {
  if (text != nullptr && text->getValueAsString() != value) text->setValue(value);
}

}  // namespace

// True guarantees that "Labels" exists, which is why both callers may use find() after it. An
// "Internal" that is missing or not a long counts as not internal.
bool hasExportedLabels(mixer::Channel& channel) {
  if (channel.functions().lookup("Labels") == nullptr) return false;
  const zelk::Attribute* type = channel.getAttributes().lookup("Type");
  if (type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == L"Solo Bus") return false;
  const zelk::Attribute* internal = channel.getAttributes().lookup("Internal");
  return internal == nullptr || internal->getType() != zelk::kTypeLong || internal->getValueAsLong() == 0;
}

std::string channelLabelsText(mixer::Channels& channels) {
  std::string text = "Channel name,User label,Short user label\r\n";
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    if (!hasExportedLabels(channel)) continue;
    mixer::Function& labels = channel.functions().find("Labels");
    const zelk::Attribute* user = labelText(labels, "User");
    const zelk::Attribute* shortUser = labelText(labels, "Short User");
    text += channel.getName();
    text += ',';
    if (user != nullptr) text += plat::toUtf8(user->getValueAsString());
    text += ',';
    if (shortUser != nullptr) text += plat::toUtf8(shortUser->getValueAsString());
    text += "\r\n";
  }
  return text;
}

// Returns the number of lines that matched a channel, including those whose labels were already
// equal. If a channel is named twice, the later line wins.
std::size_t applyChannelLabels(std::string_view text, mixer::Channels& channels) {
  std::size_t taken = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // An overlong line ends the whole import; labels taken from the lines before it stay.
    if (line.size() >= kLabelLineLimit) break;
    at = end + 1;
    const std::vector<std::wstring> fields = fieldsOf(widenLine(line));
    // As empty fields are dropped, "1,,Vox" has two fields and is skipped, while "1;Kick;K" has
    // three and is taken. The export's heading also has three, but is passed over unless a channel
    // is called "Channel name".
    if (fields.size() != 3) continue;
    mixer::Channel* channel = channels.lookup(plat::toUtf8(fields[0]));
    if (channel == nullptr || !hasExportedLabels(*channel)) continue;
    mixer::Function& labels = channel->functions().find("Labels");
    setIfOther(labelText(labels, "User"), fields[1]);
    setIfOther(labelText(labels, "Short User"), fields[2]);
    ++taken;
  }
  return taken;
}

}  // namespace showmanagement
