/*
 * Loads levels of default value sets from an XML file when constructed and pastes them into mixer
 * channels on request. Each set names a clipboard entry and may be limited to one channel type.
 * applyLevel works through a level's sets in file order, so if two of them cover the same channel,
 * the later one is pasted last.
 */
#include "staticautomation/DefaultValueSets.h"

#include <memory>

#include "clipboard/Clipboard.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "staticautomation/ShowFolders.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Plugins.h"

namespace staticautomation {

// Either pointer may be null here; applyLevel tests them before use.
DefaultValueSets::DefaultValueSets(zelk::Plugins& host, xml::Xml& xml)
    : mixer_(mixer::findMixer(host)), clipboard_(clipboard::findClipboard(host)) {
  const std::unique_ptr<xml::Document> document = xml.createDocument();
  document->load(appendPath(host.getValue(L"MainDirectory"), L"system\\staticautomation\\DefaultValues.xml"));
  const std::unique_ptr<xml::Nodes> levels = document->findNodes(L"DefaultValues/Levels/Level");
  for (std::int32_t l = 0; l < levels->getCount(); ++l) {
    const std::unique_ptr<xml::Node> level = levels->getAt(l);
    const std::string name = plat::toUtf8(level->findNode(L"Name")->getText());
    const std::unique_ptr<xml::Nodes> sets = level->findNodes(L"Mixer/DefaultValueSet");
    for (std::int32_t s = 0; s < sets->getCount(); ++s) {
      const std::unique_ptr<xml::Node> set = sets->getAt(s);
      DefaultValueSet made;
      made.clipboardEntryName = plat::toUtf8(set->findNode(L"ClipboardEntryName")->getText());
      const std::unique_ptr<xml::Nodes> type = set->findNodes(L"ChannelType");
      // Without a ChannelType the text stays empty and the set applies to every channel; of
      // several, only the first counts.
      if (type->getCount() > 0) made.channelType = plat::toUtf8(type->getAt(0)->getText());
      // Levels that share a name add to one list. A level without sets creates no entry, so
      // applyLevel treats it like an unknown name.
      levels_[name].push_back(std::move(made));
    }
  }
}

void DefaultValueSets::applyLevel(const std::string& level) {
  const auto found = levels_.find(level);
  if (found == levels_.end()) return;
  if (mixer_ == nullptr || clipboard_ == nullptr) {
    if (!missingTold_) {
      plat::debugOutput(L"StaticAutomation: no default values are applied: the mixer or the clipboard is missing\n");
      missingTold_ = true;
    }
    return;
  }
  mixer::Channels& channels = mixer_->channels();
  for (const DefaultValueSet& set : found->second) {
    clipboard::ClipboardEntry& entry = clipboard_->entries().get(set.clipboardEntryName);
    for (std::size_t c = 0; c < channels.getCount(); ++c) {
      mixer::Channel& channel = channels.getAt(c);
      if (!set.channelType.empty()) {
        const zelk::Attribute* type = channel.getAttributes().lookup("Type");
        // A channel without a "Type" never matches a limited set, and the comparison is exact,
        // upper and lower case included.
        if (type == nullptr || plat::toUtf8(type->getValueAsString()) != set.channelType) continue;
      }
      entry.pasteChannel(channel);
    }
  }
}

}  // namespace staticautomation
