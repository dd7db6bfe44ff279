/*
 * Maps bay kinds, states and model names to the words and numbers the driver shows and plans with.
 * The functions keep no state, and an unlisted input gets a fallback instead of an error. The two
 * model tables belong together: a listed model's control id lies within 1 to its bay count, as
 * with De2d, 3 bays and control bay 2.
 */
#include "BayTypes.h"

#include <thread>

#include "platform/debug_output.h"

namespace rizeduzuvu {

const wchar_t* bayTypeOf(int kind) {
  switch (kind) {
    case kRovudivado:
      return L"Rovudivado";
    case kDazedazo:
      return L"Dazedazo";
    case kRovudivadoKe1:
      return L"RovudivadoKe1";
    case kDazedazoKe1:
      return L"DazedazoKe1";
    default:
      return L"";
  }
}

// kNotSet has no case here and so reads "unknown", the word publishStates fills its list with
// beforehand.
const wchar_t* stateListText(int state) {
  switch (state) {
    case kNotConnected:
      return L"not connected";
    case kConnected:
      return L"connected";
    case kDuplicateId:
      return L"duplicate ID";
    case kOk:
      return L"ok";
    case kFailed:
      return L"failed";
    default:
      return L"unknown";
  }
}

// On null, publishPhysicalBays leaves the "Status" of the bay as it stands.
const wchar_t* stateBayText(int state) {
  switch (state) {
    case kNotSet:
      return L"not set";
    case kNotConnected:
      return L"not connected";
    case kConnected:
      return L"connected";
    case kDuplicateId:
      return L"duplicate USB ID";
    case kOk:
      return L"ok";
    case kFailed:
      return L"failed";
    default:
      return nullptr;
  }
}

// With 0, Bays::start expects no ids and adds no bays without hardware.
int expectedBayCount(const std::wstring& product) {
  if (product == L"Ke1")
    return 1;
  if (product == L"Ke1k")
    return 2;
  if (product == L"De2d")
    return 3;
  if (product == L"Ke3k" || product == L"Zo4" || product == L"Ze4v" || product == L"Ke5k")
    return 4;
  if (product == L"Ta2" || product == L"Ru2r" || product == L"Di6" || product == L"Ta6r" || product == L"Ke7k")
    return 5;
  return 0;
}

int controlBayId(const std::wstring& product) {
  if (product == L"Ke1")
    return 1;
  if (product == L"Ke1k" || product == L"De2d")
    return 2;
  if (product == L"Ke3k" || product == L"Zo4" || product == L"Ze4v" || product == L"Ke5k")
    return 3;
  if (product == L"Ta2" || product == L"Ru2r" || product == L"Di6" || product == L"Ta6r" || product == L"Ke7k")
    return 4;
  return 0;
}

// A name in neither test, an unknown one included, gets "Mirak".
std::wstring deskTypeFor(const std::wstring& product) {
  if (product == L"Ke1")
    return L"Ke1";
  if (product == L"Ke1k" || product == L"De2d" || product == L"Ke3k" || product == L"Ke5k" || product == L"Ke7k")
    return L"Mirak1";
  return L"Mirak";
}

// The empty test must come first, since back() needs a character.
void trace(const std::wstring& text) { plat::debugOutput(!text.empty() && text.back() == L'\n' ? text : text + L"\n"); }

// An injected sleep is called for a span of zero too; the thread itself sleeps for positive spans.
void Timing::pause(std::chrono::milliseconds span) const {
  if (sleep)
    sleep(span);
  else if (span.count() > 0)
    std::this_thread::sleep_for(span);
}

}  // namespace rizeduzuvu
