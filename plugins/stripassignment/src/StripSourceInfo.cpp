/*
 * Turns a reference to a strip into the text and the colour number shown for it. Both methods
 * resolve the reference first, answer at once when it holds no item, and otherwise use the item's
 * name as the key into the mixer's channels. From the channel on they go step by step through
 * optional entries and test each for null, so a missing one leads to a fallback value. Nothing is
 * cached: each call reads the channel's present values.
 */
#include "StripSourceInfo.h"

#include <cstdlib>

#include "zelk/Exception.h"

namespace stripassignment {

namespace {

constexpr std::int32_t kNoSourceScheme = 1;
constexpr std::int32_t kGroupScheme = 2;
constexpr std::int32_t kAuxScheme = 3;
constexpr std::int32_t kLowVcaScheme = 4;
constexpr std::int32_t kHighVcaScheme = 5;
constexpr std::int32_t kMatrixScheme = 6;
constexpr std::int32_t kOtherScheme = 7;

// The number a VCA's name starts with ("9 VCA" gives 9); 0 without one.
unsigned long vcaNumber(const std::string& name) {
  // Without " VCA" in the name, find gives npos and substr keeps the whole name; strtoul then
  // stops at the first non-digit.
  const std::size_t end = name.find(" VCA");
  return std::strtoul(name.substr(0, end).c_str(), nullptr, 10);
}

}  // namespace

std::wstring StripSourceInfo::label(const zelk::ItemReference& source) const {
  const zelk::GenericItem* strip = source.getItem();
  if (strip == nullptr) return L"NONE";
  const mixer::Channel& channel = channels_.find(strip->getName());
  if (const mixer::Function* labels = channel.functions().lookup("Labels")) {
    if (const mixer::Parameter* shortUser = labels->parameters().lookup("Short User")) {
      if (const zelk::Attribute* text = shortUser->getAttributes().lookup("Text")) return text->getValueAsString();
    }
  }
  return std::wstring(strip->getName().begin(), strip->getName().end());
}

std::int32_t StripSourceInfo::colourScheme(const zelk::ItemReference& source) const {
  const zelk::GenericItem* strip = source.getItem();
  if (strip == nullptr) return kNoSourceScheme;
  const mixer::Channel& channel = channels_.find(strip->getName());
  const zelk::Attribute* kind = channel.getAttributes().lookup("Type");
  const std::wstring type = kind != nullptr ? kind->getValueAsString() : std::wstring();
  if (type == L"Bus") {
    const mixer::Function* bus = channel.functions().lookup("Bus");
    const mixer::Parameter* busType = bus != nullptr ? bus->parameters().lookup("Type") : nullptr;
    const zelk::Attribute* value = busType != nullptr ? busType->getAttributes().lookup("AudioValue") : nullptr;
    // A bus channel lacking the function, the parameter or the attribute ends here, before value
    // is dereferenced.
    if (value == nullptr) return kOtherScheme;
    switch (value->getValueAsLong()) {
      case 0:
        return kAuxScheme;
      case 1:
        return kGroupScheme;
      case 2:
        return kMatrixScheme;
      default:
        return kOtherScheme;
    }
  }
  // "8 VCA" gives 8 and so scheme 4, "9 VCA" gives 9 and so scheme 5. A name without a leading
  // number counts as 0 and takes scheme 4 too.
  if (type == L"VCA") return vcaNumber(strip->getName()) < 9 ? kLowVcaScheme : kHighVcaScheme;
  return kOtherScheme;
}

}  // namespace stripassignment
