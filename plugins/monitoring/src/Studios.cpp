/*
 * Builds the studios from their nodes and carries calls between them, their follow rules and the
 * shared sources. A name that a studio applies goes to the sources first, then through
 * studioSelectionChanged to the rules of the other studios, which may apply a source in turn.
 */
#include "Studios.h"

#include "platform/text.h"

namespace monitoring {

Studios::Studios(const xml::Node& studios, zelk::Plugins& host, virtualdesk::Bay& bay, graphicalui::Bay& screens)
    : sources_(host, bay, screens) {
  sources_.setMediator(*this);
  const std::unique_ptr<xml::Nodes> nodes = studios.findNodes(std::string("Studio"));
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const std::unique_ptr<xml::Node> node = nodes->getAt(i);
    auto studio = std::make_unique<Studio>(*node, host, bay.buttons(), *this);
    const std::string name = studio->name();
    studios_[name] = std::move(studio);
    sources_.addStudio(name);
  }
}

Studios::~Studios() { studios_.clear(); }

// An unknown studio gives the same empty name as one with nothing selected; hasStudio tells the
// two apart.
std::string Studios::selectionNameOf(const std::string& studio) {
  const auto found = studios_.find(studio);
  return found != studios_.end() ? found->second->selectionName() : std::string();
}

void Studios::applySource(const std::string& source, const TargetMap& targets) {
  sources_.applySource(source, targets);
}

void Studios::studioSelectionChanged(const std::string& studio, const std::string& source) {
  for (const auto& [name, other] : studios_) {
    if (name == studio) continue;
    for (const auto& follower : other->followers())
      follower->followedStudioChanged(studio, source);
  }
}

void Studios::reapplyAll() {
  for (const auto& [name, studio] : studios_) {
    const std::string selection = studio->selectionName();
    // An empty name is passed over, because applySourceName would take it as an order to clear the
    // targets.
    if (!selection.empty()) studio->applySourceName(selection);
  }
}

}  // namespace monitoring
