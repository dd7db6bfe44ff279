// Fuzzes what the item trees read from outside: search paths (typed at the
// console, sent by peers, read from shows and macros) walked over a small
// tree, and value texts set on attributes, parsed into detached values and
// read as numbers. Besides the sanitizers, it checks that a text set on an
// attribute gives the value the number readers promise, and that a detached
// value applied to an attribute equals it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TestTree.h"
#include "platform/text.h"
#include "util/AttributeValue.h"
#include "util/StringUtility.h"
#include "zelk/AttributeImpl.h"
#include "zelk/NumberText.h"
#include "zelk/SearchImpl.h"
#include "zelk_fuzz.h"

namespace {

using zelkfuzz::check;

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

demo::MixerImpl& tree() {
  static demo::MixerImpl* mixer = [] {
    auto* made = new demo::MixerImpl;
    for (const char* name : {"Fader 1", "Fader 2", "Knob"}) made->channels().create(name).insertsImpl().create("EQ");
    made->buses().create("Fader Bus");
    made->cues().create("Cue 1");
    return made;
  }();
  return *mixer;
}

void search(const std::string& path) {
  demo::MixerImpl& mixer = tree();
  const demo::MixerImpl& constMixer = mixer;
  try {
    SearchImpl attributes(path);
    mixer.search(attributes);
    for (zelk::Attribute* found : attributes.getResults()) (void)found->getName();
  } catch (const zelk::InvalidSearchString&) {
  }
  try {
    ConstSearchImpl attributes(path);
    constMixer.search(attributes);
  } catch (const zelk::InvalidSearchString&) {
  }
  try {
    ConstItemSearchImpl<zelk::GenericItem> items(path);
    static_cast<const zelk::GenericItem&>(constMixer).search(items);
    for (const zelk::GenericItem* item : items.getItems()) (void)item->getName();
  } catch (const zelk::InvalidSearchString&) {
  }
  try {
    ItemSearchImpl<demo::Channel> channels(path);
    mixer.channels().search(channels);
  } catch (const zelk::InvalidSearchString&) {
  }
}

void setFromText(const std::wstring& text) {
  AttributeLongImpl<0> longAttribute("L", 99);
  AttributeDoubleImpl<0> doubleAttribute("D", 99.0);
  AttributeStringImpl<0> stringAttribute("S", L"");
  longAttribute.setValueFromText(text);
  doubleAttribute.setValueFromText(text);
  stringAttribute.setValueFromText(text);
  check(longAttribute.getValueAsLong() == zelk::detail::readLeadingLong(text).value_or(0));
  check(same(doubleAttribute.getValueAsDouble(), zelk::detail::readLeadingDouble(text).value_or(0.0)));
  check(stringAttribute.getValueAsString() == text);
  (void)zelk::detail::readLeadingUnsigned(text);

  // Detached values of each type code; those of the three scalar types equal
  // the attribute they were applied to.
  for (std::int32_t type = 0; type <= 12; ++type) {
    const auto value = util::createAttributeValue(type, text);
    if (!value) continue;
    zelk::Attribute* target = type == zelk::kTypeLong     ? static_cast<zelk::Attribute*>(&longAttribute)
                              : type == zelk::kTypeDouble ? static_cast<zelk::Attribute*>(&doubleAttribute)
                              : type == zelk::kTypeString ? static_cast<zelk::Attribute*>(&stringAttribute)
                                                          : nullptr;
    if (target == nullptr) continue;
    value->applyTo(*target);
    check(value->equals(*target) || (type == zelk::kTypeDouble && std::isnan(target->getValueAsDouble())));
  }

  try {
    (void)util::StringUtility::toLong(text);
  } catch (const util::StringUtility::ConversionException&) {
  }
  try {
    (void)util::StringUtility::toDouble(text);
  } catch (const util::StringUtility::ConversionException&) {
  }
  (void)util::StringUtility::toLongArray(text);
  (void)util::StringUtility::toDoubleArray(text);
  (void)util::StringUtility::toStringArray(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  search(input.ConsumeRandomLengthString(200));
  setFromText(plat::fromUtf8(input.ConsumeRemainingBytesAsString()));
  return 0;
}
