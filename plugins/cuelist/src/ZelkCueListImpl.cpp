// The plug-in object "CueList": owns the root for its whole life, reads the
// descriptions and links "Stored Cues" at start, unlinks at stop. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "CueDescriptions.h"
#include "CueListTree.h"
#include "cuelist/CueCopies.h"
#include "cuelist/CueList.h"
#include "messagelog/MessageLog.h"
#include "messagelog/MessagePoster.h"
#include "platform/text.h"
#include "status/Status.h"
#include "xml/ZelkXml.h"
#include "zelk/Exception.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace cuelist {

class ZelkCueListImpl final : public zelk::PluginWithTree<ZelkCueListImpl, ZelkCueList, CueListImpl>,
                              public CueCopiesDoor {
 public:
  // Faults of the start go to the message log when it is there.
  PluginDependencies dependencies() override {
    PluginDependencies description = zelk::needsPlugins({status::ZelkStatus::pluginName, xml::ZelkXml::pluginName});
    zelk::needsPluginsWeakly(description, {messagelog::ZelkMessageLog::pluginName});
    return description;
  }

  // False, with nothing read, when "Status" or "Xml" is not loaded; false
  // after a SYSERROR "CueList" when a file cannot be read, a description
  // cannot be copied or "Stored Cues" is missing: the root then follows
  // nothing, and the descriptions of an earlier start stay.
  bool start(zelk::Plugins& host) override {
    status::Status* statusRoot = status::findStatus(host);
    xml::Xml* xml = xml::findXml(host);
    if (statusRoot == nullptr || xml == nullptr) {
      return false;
    }
    const messagelog::MessagePoster post = messagelog::posterFor(host);
    try {
      auto read = std::make_unique<CueListDescriptions>();
      read->read(*xml, descriptionFolder(host.getValue(L"MainDirectory")));
      zelk::Attribute& storedCues =
          statusRoot->categories().find("Snapshot").parameters().find("Cue List").getAttributes().find("Stored Cues");
      root_.link(storedCues, *read->cueDescription("Cue"));
      descriptions_ = std::move(read);
      return true;
    } catch (const DescriptionFault& fault) {
      report(post, fault.text());
    } catch (const zelk::Exception& error) {
      report(post, L"the cue list cannot start: " + error.getMessage());
    } catch (const std::exception& error) {
      report(post, L"the cue list cannot start: " + plat::fromUtf8(error.what()));
    }
    return false;
  }

  void stop() override {
    root_.unlink();
    copies_.clear();
  }

  const CueList& cueList() const override { return root_; }
  CueList& cueList() override { return root_; }
  const Event* eventDescription(const std::string& name) const override {
    return descriptions_ ? descriptions_->eventKind(name) : nullptr;
  }
  const Cue* cueDescription(const std::string& name) const override {
    const CueDescription* description = descriptions_ ? descriptions_->cueDescription(name) : nullptr;
    return description != nullptr ? &description->cue() : nullptr;
  }

  std::size_t makeCueCopies(std::size_t count) override {
    const CueDescription* description = descriptions_ ? descriptions_->cueDescription("Cue") : nullptr;
    if (description == nullptr) {
      return 0;
    }
    copies_.reserve(copies_.size() + count);
    for (std::size_t i = 0; i < count; ++i) {
      copies_.push_back(std::make_unique<CueImpl>(*description, std::to_string(i + 1)));
    }
    return count;
  }
  void dropCueCopies() override { copies_.clear(); }

 private:
  static void report(const messagelog::MessagePoster& post, const std::wstring& text) {
    traceCueList(text);
    if (post) {
      post(messagelog::kSysError, pluginName, text);
    }
  }

  std::unique_ptr<CueListDescriptions> descriptions_;
  std::vector<std::unique_ptr<CueImpl>> copies_;  // the benchmark's floor
};

}  // namespace cuelist

ZELK_EXPORT_PLUGIN(cuelist::ZelkCueListImpl)
