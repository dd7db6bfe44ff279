#pragma once

// The audio player's rules over the status category "AudioPlayer": the
// command attributes act on the media player and go back to 0, the status
// attributes follow the playback, and "Position" is written every second
// while playing (the timer event "AudioPlayer:Position"). Outside changes of
// the stream's volume and mute come back into "Volume" and "Mute". Main
// thread only, but for the outside-change callback, which sets asynchronously.

#include <functional>
#include <memory>
#include <string>

#include "MediaPlayer.h"
#include "events/EventSinks.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace events {
class TimerEvent;
}
namespace status {
class Category;
}

namespace audioplayer {

// Whether a file exists at a Linux path.
using FileProbe = std::function<bool(const std::string& path)>;

class AudioPlayerImpl final : public zelk::AttributeEventSink, public events::EventSink {
 public:
  // player may be null: then no file opens and volume and mute do nothing.
  AudioPlayerImpl(status::Category& category, events::TimerEvent& positionTimer, std::unique_ptr<MediaPlayer> player,
                  FileProbe exists);
  ~AudioPlayerImpl();
  AudioPlayerImpl(const AudioPlayerImpl&) = delete;
  AudioPlayerImpl& operator=(const AudioPlayerImpl&) = delete;

  // The player's outside-change callback for this object (any thread).
  static OutsideChange outsideChangeTo(status::Category& category);

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // The position timer: the end of the file, then "Position".
  void onEvent(events::EventSink* origin) override;
  // Before a hibernation: stopped, at 0.
  void stopPlayback();

 private:
  void dispatch(zelk::Attribute& attribute);
  void playDemo();
  bool openFile(const std::wstring& path);
  void setPlaystatus(std::int32_t status);
  void startTimer();
  void killTimer();

  std::unique_ptr<MediaPlayer> player_;
  events::TimerEvent& positionTimer_;
  FileProbe exists_;
  bool timerRunning_ = false;
  zelk::Attribute* play_;
  zelk::Attribute* pauseContinue_;
  zelk::Attribute* stop_;
  zelk::Attribute* mute_;
  zelk::Attribute* volume_;
  zelk::Attribute* filename_;
  zelk::Attribute* position_;
  zelk::Attribute* playstatus_;
  zelk::Attribute* filestatus_;
  zelk::Attribute* playstatusDesc_;
  zelk::Attribute* filestatusDesc_;
  zelk::Attribute* playDemo_;
};

}  // namespace audioplayer
