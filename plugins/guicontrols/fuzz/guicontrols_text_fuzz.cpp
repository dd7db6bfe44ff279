// Fuzzes the text rules of the control definitions with texts of any
// content: name ranges, the index substitution of range members, list texts
// of array constants and the variable substitution of destination texts.
// None may loop, read outside its text or throw anything but the load error
// of a faulty index placeholder; what they give keeps their own rules.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ControlReader.h"
#include "PathExpansion.h"
#include "guicontrols/GuiControls.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto n = input.ConsumeIntegralInRange<std::int64_t>(1, 100000);
  const std::string name = input.ConsumeRandomLengthString(200);
  std::vector<std::wstring> values;
  for (int i = input.ConsumeIntegralInRange(0, 12); i > 0; --i)
    values.push_back(plat::widenBytes(input.ConsumeRandomLengthString(20)));
  const std::string text = input.ConsumeRemainingBytesAsString();

  if (const auto range = guicontrols::nameRangeOf(name)) {
    if (range->first == 0 || range->prefix.empty()) __builtin_trap();
    const std::string rebuilt =
        range->prefix + "{" + std::to_string(range->first) + "-" + std::to_string(range->last) + "}" + range->suffix;
    if (rebuilt.size() > name.size()) __builtin_trap();
  }

  std::wstring indexed = plat::widenBytes(text);
  try {
    guicontrols::substituteIndex(indexed, n);
    if (indexed.find(L"%n%") != std::wstring::npos && text.find("%n%") != std::string::npos &&
        indexed == plat::widenBytes(text))
      __builtin_trap();  // a whole "%n%" is always replaced
  } catch (const guicontrols::LoadError&) {
  }

  for (const std::wstring& element : guicontrols::listElements(plat::widenBytes(text))) {
    if (element.empty() || element.find_first_of(L"{|}") != std::wstring::npos) __builtin_trap();
    (void)guicontrols::listLong(element);
    (void)guicontrols::listDouble(element);
  }

  std::string substituted = text;
  const bool complete = guicontrols::substituteVariables(substituted, values);
  if (text.find('%') == std::string::npos && (!complete || substituted != text)) __builtin_trap();
  if (values.empty() && substituted != text) __builtin_trap();
  return 0;
}
