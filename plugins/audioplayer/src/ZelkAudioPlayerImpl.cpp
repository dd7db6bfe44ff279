// The plug-in "AudioPlayer": on a console of the Ke1k, De2d or Ke3k it plays
// the demonstration file through GStreamer from start to stop; on a PC its
// start fails. Main thread only.

#include <memory>

#include "AudioPlayerImpl.h"
#include "audioplayer/ZelkAudioPlayer.h"
#include "busassign/ZelkBusAssign.h"
#include "core/Core.h"
#include "events/Events.h"
#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "status/Status.h"
#include "systeminformation/ZelkSystemInformation.h"
#include "tables/Tables.h"
#include "treefactory/TreeFactory.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"
#include "zelk/Plugins.h"

namespace audioplayer {

// Decides whether the audio player may run on this machine and, if so, ties its parts together.
// start needs the status and the events plug-ins and an "Embedded" value of 1, then builds the
// AudioPlayerImpl from the status category, the position timer and the GStreamer player. That
// object exists from a successful start until stop, and hibernation only halts its playback.
class ZelkAudioPlayerImpl final : public zelk::PluginWithoutTree<ZelkAudioPlayerImpl, ZelkAudioPlayer> {
 public:
  PluginDependencies dependencies() override {
    PluginDependencies record =
        zelk::needsPlugins({xml::ZelkXml::pluginName, tables::ZelkTables::pluginName, core::ZelkCore::pluginName,
                            treefactory::ZelkTreeFactory::pluginName, busassign::ZelkBusAssign::pluginName,
                            messagelog::ZelkMessageLog::pluginName, events::ZelkEvents::pluginName,
                            status::ZelkStatus::pluginName, files::ZelkFiles::pluginName});
    // The system information is a weak dependency, kept apart from the plug-ins in the list above.
    zelk::needsPluginsWeakly(record, {systeminformation::ZelkSystemInformation::pluginName});
    record.products = {L"Ke1k", L"De2d", L"Ke3k"};
    return record;
  }

  bool start(zelk::Plugins& host) override {
    status::Status* status = status::findStatus(host);
    events::Events* events = events::findEvents(host);
    if (status == nullptr || events == nullptr) {
      return false;
    }
    const zelk::Attribute& embedded = status->categories()
                                          .find("System Information")
                                          .parameters()
                                          .find("OS Information")
                                          .getAttributes()
                                          .find("Embedded");
    if (embedded.getValueAsLong() != 1) {
      // The message log is optional here: without it the start fails just the same, only without a
      // message.
      if (messagelog::MessageLog* log = messagelog::findMessageLog(host))
        log->postMessage(messagelog::kSysInfo, pluginName, L"The audio player plays on a console only, not on a PC");
      return false;
    }
    status::Category& category = status->categories().find("AudioPlayer");
    events::TimerEvents& timers = events->timerEvents();
    // stop does not remove the timer, so a later start may find it there and takes it again; it is
    // created, with a period of 1000 ms, only when the name is not known yet.
    events::TimerEvent& position =
        timers.contains(kPositionTimer) ? timers.find(kPositionTimer) : *timers.create(kPositionTimer, 1000);
    // makeGstMediaPlayer may return null, and the start still succeeds: the status rules then run
    // without sound. The callback is bound to the category and not to the player, which does not
    // exist yet at this point.
    player_ = std::make_unique<AudioPlayerImpl>(
        category, position, makeGstMediaPlayer(AudioPlayerImpl::outsideChangeTo(category)),
        [](const std::string& path) { return plat::fs::exists(plat::fromUtf8(path)); });
    return true;
  }

  void stop() override { player_.reset(); }

  // Hibernation may come while the plug-in is not started, when there is no player to halt.
  void prepareHibernate(std::int32_t) override {
    if (player_) player_->stopPlayback();
  }

 private:
  friend class zelk::PluginSingleton<ZelkAudioPlayerImpl>;
  // Destruction goes through stop too; resetting an empty pointer does nothing, so an earlier stop
  // does no harm.
  ~ZelkAudioPlayerImpl() override { stop(); }

  static constexpr char kPositionTimer[] = "AudioPlayer:Position";
  std::unique_ptr<AudioPlayerImpl> player_;
};

}  // namespace audioplayer

ZELK_EXPORT_PLUGIN(audioplayer::ZelkAudioPlayerImpl)
