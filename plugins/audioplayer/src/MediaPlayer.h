#pragma once

// What the audio player asks of the media library: open a file, play it from
// its start, pause and resume, stop, report the position and the end, and the
// stream's volume and mute on the sound server. Main thread only, but for the
// outside-change callback.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace audioplayer {

class MediaPlayer {
 public:
  virtual ~MediaPlayer() = default;
  // Opens the file at a Linux path (never a network source); false when it
  // cannot be opened or holds no playable audio. Stops what played before.
  virtual bool open(const std::string& path) = 0;
  virtual void playFromStart() = 0;
  // Stops and rewinds.
  virtual void stop() = 0;
  // Playing: pauses, true. Paused: resumes, false. Stopped: nothing, false.
  virtual bool togglePause() = 0;
  // Takes what the player reported since the last call: true when the file
  // reached its end (the player is then stopped and rewound).
  virtual bool reachedEnd() = 0;
  // Thousandths of the file's duration; 0 without a file or duration.
  virtual std::int32_t position() = 0;
  // 0.0 to 1.0; other levels are refused.
  virtual void setVolume(double level) = 0;
  virtual void setMute(bool muted) = 0;
  virtual double volume() = 0;
  virtual bool isMuted() = 0;
};

// Called on any thread when someone else changed the stream's volume or mute.
using OutsideChange = std::function<void(double volume, bool muted)>;

// The player over GStreamer's playbin, sinking into autoaudiosink or the
// element ZELK_AUDIO_SINK describes ("fakesink sync=true" in tests); null
// when GStreamer cannot be set up.
std::unique_ptr<MediaPlayer> makeGstMediaPlayer(OutsideChange outsideChange);

}  // namespace audioplayer
