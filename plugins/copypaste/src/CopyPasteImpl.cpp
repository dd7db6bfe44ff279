/*
 * Copies settings between two channels or two effects by matching names, and holds the lists of
 * what must stay behind. The public operations are thin: they choose whether copy marks count,
 * then hand the work to two shared routines, one walking functions, parameters and attributes, the
 * other taking the fixed channel attributes. The exclusion tables are the only state; fill must
 * build them before the first copy, since with empty tables no name is held back. The copies
 * themselves only read them.
 */
#include "CopyPasteImpl.h"

#include <initializer_list>

namespace copypaste {
namespace {

const char* const kSpecialAttributes[] = {"VCA Assign", "Mute Group Assign", "Auto Mode", "InsertedEffectName"};

// This plug-in's rule (stricter than the clipboard's): "Copy" exactly 1.
bool copyable(const zelk::Attributes& attributes) {
  // A missing mark, a mark of another type or a long such as 2 all count as not copyable. The type
  // is tested before the value is read as a long.
  const zelk::Attribute* copy = attributes.lookup("Copy");
  return copy != nullptr && copy->getType() == zelk::kTypeLong && copy->getValueAsLong() == 1;
}

// The list refers to its elements without owning them, which holds here because the table below
// lives as long as the program.
struct Excluded {
  const char* function;
  std::initializer_list<const char*> parameters;
};

// A name is barred only under its own function: "Meter" stays behind in "Input", "Dynamics" and
// "Compressor/Limiter", but a "Meter" of a function not listed here would travel.
const Excluded kExcludedParameters[] = {
    {"Input",
     {"Input1",
      "Input2",
      "Selected Input",
      "Port Type",
      "Active Gain",
      "Gain",
      "Mic Gain",
      "Line Gain",
      "Mic/Line",
      "Phase",
      "Pad",
      "48V",
      "HPF",
      "Input Meter",
      "Meter",
      "Corvel Patched",
      "Corvel Available",
      "Corvel Gain",
      "Corvel Audio Output Metering",
      "Corvel RF Level",
      "Corvel RF Level 2",
      "Corvel RF Diversity 1",
      "Corvel RF Diversity 2",
      "Corvel RF Link Quality",
      "Corvel Frequency",
      "Corvel Battery Level",
      "Corvel RPT",
      "Corvel RPT VALID",
      "Corvel Clip",
      "Corvel Mute",
      "Corvel TX Off",
      "Corvel Label",
      "Corvel Locate",
      "Corvel Wireless Vendor",
      "Corvel Active Warning"}},
    {"Dynamics", {"Dynamics Key", "Active Dynamics", "Meter", "Gate Meter"}},
    {"Fader", {"PreFade Meter", "PostFade Meter"}},
    {"Compressor/Limiter", {"IsPaired", "Meter"}},
    {"Insert",
     {"Insert Send", "Insert Return", "Config", "Insert1 On/Off", "Insert2 On/Off", "Insert3 On/Off", "GEQ Patch",
      "Insert3 On/Off Audio", "Insert3 Return Audio"}},
    {"Pan", {"Active Pan", "PanLR"}},
    {"Direct Out", {"Direct Out", "Matrix Send"}},
    {"Bus", {"Format", "Format48", "Out"}},
    {"Bus Out", {"Bus Out", "Matrix Send"}},
    {"Solo", {"Patch Source"}},
};

}  // namespace

// Both tables are replaced, so a second call with fewer buses leaves no names from the first.
void CopyPasteImpl::fill(int buses) {
  excludedFunctions_ = {"Bus Input", "Channel Sources"};
  excludedParameters_.clear();
  for (const Excluded& entry : kExcludedParameters)
    excludedParameters_[entry.function].insert(entry.parameters.begin(), entry.parameters.end());
  // "Assign" has no row in the table above, so this creates its set. With buses at 24 the names
  // run from "1 Bus Pan" to "24 Bus Pan", and a "25 Bus Pan" would be copied; at 0 the set stays
  // empty.
  auto& assign = excludedParameters_["Assign"];
  for (int bus = 1; bus <= buses; ++bus)
    assign.insert(std::to_string(bus) + " Bus Pan");
}

bool CopyPasteImpl::excluded(const std::string& function, const std::string& parameter) const {
  // A function without an entry bars none of its parameters. find is used because operator[] would
  // insert an entry and cannot be called on a const map.
  const auto found = excludedParameters_.find(function);
  return found != excludedParameters_.end() && found->second.contains(parameter);
}

bool CopyPasteImpl::specialAttributes(const zelk::Attributes& source, zelk::Attributes& target) const {
  // Becomes true on an assignment, even when the target already held the same value.
  bool copied = false;
  for (const char* name : kSpecialAttributes) {
    const zelk::Attribute* from = source.lookup(name);
    zelk::Attribute* to = target.lookup(name);
    if (from != nullptr && to != nullptr) {
      to->assign(*from);
      copied = true;
    }
  }
  return copied;
}

bool CopyPasteImpl::functions(const mixer::Functions& source, mixer::Functions& target, bool copyableOnly) const {
  bool copied = false;
  for (std::size_t f = 0; f < source.getCount(); ++f) {
    const mixer::Function& from = source.getAt(f);
    mixer::Function* to = target.lookup(from.getName());
    // Barred functions are skipped for effects as well as channels, before any copy mark is looked
    // at.
    if (to == nullptr || excludedFunctions_.contains(from.getName())) continue;
    // The source's mark decides; the target's is not consulted. An unmarked function drops all its
    // parameters, even marked ones.
    if (copyableOnly && !copyable(from.getAttributes())) continue;
    const mixer::Parameters& parameters = from.parameters();
    for (std::size_t p = 0; p < parameters.getCount(); ++p) {
      const mixer::Parameter& parameter = parameters.getAt(p);
      mixer::Parameter* into = to->parameters().lookup(parameter.getName());
      if (into == nullptr || excluded(from.getName(), parameter.getName())) continue;
      if (copyableOnly && !copyable(parameter.getAttributes())) continue;
      // A patch point keeps its connection.
      zelk::Attributes& targetAttributes = into->getAttributes();
      // The label's presence on the target is enough, whatever it holds; a label on the source
      // alone does not stop the copy.
      if (targetAttributes.contains("Connected Label")) continue;
      const zelk::Attributes& attributes = parameter.getAttributes();
      for (std::size_t a = 0; a < attributes.getCount(); ++a) {
        const zelk::Attribute& value = attributes.getAt(a);
        if (value.getName() != "AudioValue" && value.getName() != "Value") continue;
        if (zelk::Attribute* same = targetAttributes.lookup(value.getName())) {
          same->assign(value);
          copied = true;
        }
      }
    }
  }
  return copied;
}

bool CopyPasteImpl::copyChannel(const mixer::Channel& source, mixer::Channel& target) {
  // The functions are copied in a statement of their own and the attributes stand left of the ||.
  // Written the other way round, a true result here would short-circuit and leave the attributes
  // uncopied.
  const bool values = functions(source.functions(), target.functions(), false);
  return specialAttributes(source.getAttributes(), target.getAttributes()) || values;
}

void CopyPasteImpl::copyChannelAttributes(const zelk::Attributes& source, zelk::Attributes& target) {
  specialAttributes(source, target);
}

void CopyPasteImpl::copyChannelFunctions(const mixer::Functions& source, mixer::Functions& target) {
  functions(source, target, false);
}

void CopyPasteImpl::copyEffectAttributes(const zelk::Attributes& source, zelk::Attributes& target) {
  if (copyable(source)) specialAttributes(source, target);
}

void CopyPasteImpl::copyEffectFunctions(const mixer::Functions& source, mixer::Functions& target) {
  // The collection carries no mark of its own here, so each function and parameter is tested
  // singly; the effect's own mark is tested in copyEffect.
  functions(source, target, true);
}

bool CopyPasteImpl::copyEffect(const mixer::Effect& source, mixer::Effect& target) {
  if (!copyable(source.getAttributes())) return false;
  const bool values = functions(source.functions(), target.functions(), true);
  return specialAttributes(source.getAttributes(), target.getAttributes()) || values;
}

}  // namespace copypaste
