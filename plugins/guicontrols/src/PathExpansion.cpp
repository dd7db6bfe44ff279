/*
 * Fills the placeholders of a path template with names and numbers from the other trees and looks
 * up the resulting paths. The entry point is expandAttributePath, which picks a helper by the
 * beginning of the path; the helper fills, resolves and adds the finished list. They share one
 * PathExpansionContext, whose constructor has to collect names, bays and strip counts first. The
 * position in a list carries the meaning, so a path that does not resolve still takes its place as
 * an empty reference.
 */
#include "PathExpansion.h"

#include <string_view>
#include <utility>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "zelk/PathPlaceholders.h"

namespace guicontrols {

namespace {

bool beginsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool holdsMark(const std::string& text) {
  std::size_t position = 0;
  return zelk::findPlaceholderMark(text, position);
}

std::string filled(std::string path, int placeholder, const std::string& value) {
  zelk::replacePlaceholder(path, value, placeholder);
  return path;
}

// Per channel or per bus: one entry per value; the list is abandoned (the
// path stays text) when the first filled path still holds a mark.
void expandList(zelk::Attributes& attributes, const std::string& path, PathExpansionContext& context,
                const std::vector<std::string>& values, const char* name) {
  // The list name is part of the key because it stands for the set of values; the line break keeps
  // it apart from the path.
  std::string key = name;
  key += '\n';
  key += path;
  if (const auto kept = context.lists.find(key); kept != context.lists.end()) {
    attributes.add(name, kept->second);
    return;
  }
  zelk::ItemReferenceArray references;
  references.reserve(values.size());
  std::string& expanded = context.expanded;
  for (std::size_t i = 0; i < values.size(); ++i) {
    expanded.assign(path);
    zelk::replacePlaceholder(expanded, values[i], zelk::kPlaceholderChannel);
    // Tested after filling, because a mark still left then belongs to another variable, which this
    // list cannot fill. The first value decides for the whole list, before anything is resolved.
    // With no values the loop does not run and an empty list is added.
    if (i == 0 && holdsMark(expanded)) {
      attributes.add("AttributePath", std::wstring(path.begin(), path.end()));
      return;
    }
    references.push_back(context.resolve(expanded));
  }
  // Has to come before the emplace, which moves the references away.
  attributes.add(name, references);
  context.lists.emplace(std::move(key), std::move(references));
}

// Stores reference at entry of the list, or tells it has no place there.
void place(zelk::ItemReferenceArray& list, std::size_t entry, const zelk::ItemReference& reference,
           const std::string& expanded, PathExpansionContext& context) {
  // An entry at or past the end means that there is no place; callers pass list.size() on purpose
  // when their own arithmetic would hit a wrong entry. Without a dropped callback such an entry is
  // left out silently.
  if (entry < list.size()) {
    list[entry] = reference;
  } else if (context.dropped) {
    context.dropped(expanded);
  }
}

void expandScreenBays(zelk::Attributes& attributes, const std::string& path, PathExpansionContext& context) {
  static constexpr std::string_view prefix = "GraphicalUI\\Bays\\Bay %bay%\\";
  // The 20 is the length of the compared text and must change with it. The caller has already
  // matched the prefix, so the start position cannot lie beyond the end of the path, where compare
  // would throw.
  const bool stripForm = path.compare(prefix.size(), 20, "Strips\\Strip %strip%") == 0;
  graphicalui::Bays& bays = *context.screenBays;
  const std::size_t perBay = stripForm ? context.maxStrips : 1;
  zelk::ItemReferenceArray list(bays.getCount() * perBay);
  for (std::size_t i = 0; i < bays.getCount(); ++i) {
    const std::string bay = filled(path, zelk::kPlaceholderBay, std::to_string(i + 1));
    if (!stripForm) {
      place(list, i, context.resolve(bay), bay, context);
      continue;
    }
    const std::size_t strips = bays.getAt(i).strips().getCount();
    for (std::size_t j = 0; j < strips; ++j) {
      const std::string expanded = filled(bay, zelk::kPlaceholderStrip, std::to_string(j + 1));
      // perBay comes from the physical desk, so a screen bay can have more strips than that. Its
      // surplus strips would land in the part of the next bay: with perBay 8, i 0 and j 8 give
      // entry 8, which belongs to i 1 and j 0.
      if (j >= perBay) {
        place(list, list.size(), {}, expanded, context);
        continue;
      }
      place(list, perBay * i + j, context.resolve(expanded), expanded, context);
    }
  }
  attributes.add(stripForm ? "AttributeReferencesPerScreensBayStrip" : "AttributeReferencesPerScreensBay", list);
}

// A fader bay's row is the number after the first blank of its name; any
// other bay's row is 0.
std::size_t rowOf(physicaldesk::Bay& bay) {
  const std::wstring& type = bay.getAttributes().find("Bay Type").getValueAsString();
  if (type.compare(0, 8, L"Dazedazo") != 0) return 0;
  const std::string& name = bay.getName();
  const std::size_t blank = name.find(' ');
  std::size_t row = 0;
  std::size_t digits = 0;
  // At most nine digits are taken, which keeps the row below 1,000,000,000. "Bay 12a" gives 12; a
  // name without a blank starts at its end, yields no digit and throws.
  for (std::size_t i = blank == std::string::npos ? name.size() : blank + 1;
       i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 9; ++i, ++digits)
    row = row * 10 + static_cast<std::size_t>(name[i] - '0');
  if (digits == 0) throw LoadError("the fader bay \"" + name + "\" has no number after its first blank");
  return row;
}

void expandPhysicalBays(zelk::Attributes& attributes, const std::string& path, PathExpansionContext& context) {
  static constexpr std::string_view prefix = "PhysicalDesk\\Bays\\%bayname%\\";
  const bool stripForm = path.compare(prefix.size(), 20, "Strips\\Strip %strip%") == 0;
  physicaldesk::Bays& bays = *context.physicalBays;
  const std::size_t perBay = stripForm ? context.maxStrips : 1;
  zelk::ItemReferenceArray list(bays.getCount() * perBay);
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    physicaldesk::Bay& bay = bays.getAt(b);
    const std::size_t row = rowOf(bay);
    const std::string named = filled(path, zelk::kPlaceholderBayName, bay.getName());
    // The row comes from the bay's name, not from the loop, so it can be too large: with 4 bays,
    // rows 0 to 3 fit and a fader bay numbered 4 is reported as dropped. Leaving here also avoids
    // resolving its strips.
    if (row >= bays.getCount()) {
      place(list, list.size(), {}, named, context);
      continue;
    }
    if (!stripForm) {
      place(list, row, context.resolve(named), named, context);
      continue;
    }
    // j needs no test against perBay, because maxStrips is the maximum over these same bays. Row
    // 2, j 3 and perBay 8 give entry 19.
    for (std::size_t j = 0; j < bay.strips().getCount(); ++j)
      place(list, perBay * row + j, context.resolve(filled(named, zelk::kPlaceholderStrip, std::to_string(j + 1))),
            named, context);
  }
  attributes.add(stripForm ? "AttributeReferencesPerPhysicalDeskBayStrip" : "AttributeReferencesPerPhysicalDeskBay",
                 list);
}

}  // namespace

PathExpansionContext::PathExpansionContext(zelk::Plugins& plugins) : host(plugins) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  graphicalui::GraphicalUI* screens = graphicalui::findGraphicalUI(host);
  physicaldesk::PhysicalDesk* desk = physicaldesk::findPhysicalDesk(host);
  if (mixer == nullptr || screens == nullptr || desk == nullptr)
    throw LoadError("the mixer, the graphical UI or the physical desk is not loaded");
  mixer::Channels& channels = mixer->channels();
  channelNames.reserve(channels.getCount());
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    // Keeps the order of the mixer, so entry i of a per-channel list belongs to channel i.
    channelNames.push_back(channel.getName());
    if (channel.getAttributes().find("Type").getValueAsString() == L"Bus") ++busCount;
  }
  equalizerNames.reserve(busCount);
  // Needs the final busCount from the loop above. The names follow the count, so two buses give "1
  // Bus" and "2 Bus", whatever their channels are called.
  for (unsigned k = 1; k <= busCount; ++k)
    equalizerNames.push_back(std::to_string(k) + " Bus");
  screenBays = &screens->bays();
  physicalBays = &desk->bays();
  for (std::size_t i = 0; i < physicalBays->getCount(); ++i) {
    const auto strips = static_cast<unsigned>(physicalBays->getAt(i).strips().getCount());
    if (strips > maxStrips) maxStrips = strips;
  }
}

zelk::ItemReference PathExpansionContext::resolve(const std::string& path) {
  ++resolutions;
  const zelk::Attribute* attribute = host.getAttributeMemoized(path, memo);
  return attribute != nullptr ? zelk::ItemReference(attribute->getReference()) : zelk::ItemReference();
}

void expandAttributePath(zelk::Attributes& attributes, const std::string& path, PathExpansionContext& context) {
  const auto text = [&path] { return std::wstring(path.begin(), path.end()); };
  if (!holdsMark(path)) {
    const zelk::ItemReference reference = context.resolve(path);
    if (!reference.isNull()) {
      attributes.add("AttributeReference", reference);
    } else {
      attributes.add("AttributePath", text());
    }
    return;
  }
  // The prefixes of the branches exclude one another, so their order does not matter. A match here
  // does not guarantee a list: expandList may still fall back to text.
  if (beginsWith(path, "Mixer\\C") || beginsWith(path, "VirtualDesk\\S") ||
      beginsWith(path, "Isolation\\Trees\\Snapshot\\C") || beginsWith(path, "Isolation\\Trees\\Show\\C")) {
    expandList(attributes, path, context, context.channelNames, "AttributeReferencesPerChannel");
  } else if (beginsWith(path, "GraphicalUI\\Bays\\Bay %bay%\\")) {
    expandScreenBays(attributes, path, context);
  } else if (beginsWith(path, "PhysicalDesk\\Bays\\%bayname%\\")) {
    expandPhysicalBays(attributes, path, context);
  } else if (beginsWith(path, "Mixer\\Effects\\%channel% Graphic Equalizer") ||
             beginsWith(path, "Isolation\\Trees\\Snapshot\\Effects\\%channel% Graphic Equalizer") ||
             beginsWith(path, "Isolation\\Trees\\Show\\Effects\\%channel% Graphic Equalizer")) {
    expandList(attributes, path, context, context.equalizerNames, "AttributeReferencesPerGEQ");
  } else {
    attributes.add("AttributePath", text());
  }
}

}  // namespace guicontrols
