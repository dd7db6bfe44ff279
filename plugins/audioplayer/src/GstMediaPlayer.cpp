// The media player over GStreamer: one playbin whose audio goes to
// autoaudiosink (or ZELK_AUDIO_SINK), opened on file URIs only. Its bus is
// read on the main thread when asked (reachedEnd); the stream volume's
// change notifications come on the sound server's threads and go to the
// outside-change callback.

#include <dlfcn.h>
#include <gst/gst.h>

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "MediaPlayer.h"

namespace audioplayer {

namespace gstplayer {

// Longest wait, in GStreamer's nanoseconds, for the playbin to finish a state change. The waits
// are on the calling thread, so a stuck pipeline holds the main thread for up to this long at each
// one.
constexpr GstClockTime kStateWait = 5 * GST_SECOND;

// The result is kept in a static, so a failed set-up is not tried again and later calls return the
// same answer.
bool initialiseGStreamer() {
  static bool ready = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // GStreamer cannot be set up twice in one process: keep its library
    // loaded even when this plug-in is unloaded.
    dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_NODELETE);
    // The checking form of the set-up returns FALSE on failure, where gst_init would end the whole
    // process.
    ready = gst_init_check(nullptr, nullptr, nullptr) == TRUE;
  });
  return ready;
}

// An unset and an empty variable both give autoaudiosink. TRUE gives the bin ghost pads for its
// unlinked pads, without which playbin could not link to it.
GstElement* makeSink() {
  const char* configured = std::getenv("ZELK_AUDIO_SINK");
  const char* description = configured != nullptr && *configured != '\0' ? configured : "autoaudiosink";
  GError* error = nullptr;
  GstElement* sink = gst_parse_bin_from_description(description, TRUE, &error);
  if (error != nullptr) {
    g_error_free(error);
    // The parser can report an error and still return a partly built bin, so both are released.
    if (sink != nullptr) gst_object_unref(sink);
    return nullptr;
  }
  return sink;
}

// Holds the playbin and walks it through its states: open prerolls to PAUSED, playFromStart goes
// to PLAYING, and stop or the end of the file rewinds to PAUSED, ready to play again without a new
// open. GStreamer's PAUSED therefore means two things here, and stopped_ tells them apart.
class GstMediaPlayer final : public MediaPlayer {
 public:
  GstMediaPlayer(GstElement* playbin, OutsideChange outsideChange)
      : playbin_(playbin), outsideChange_(std::move(outsideChange)) {
    volumeHandler_ = g_signal_connect(playbin_, "notify::volume", G_CALLBACK(&GstMediaPlayer::notified), this);
    muteHandler_ = g_signal_connect(playbin_, "notify::mute", G_CALLBACK(&GstMediaPlayer::notified), this);
  }
  ~GstMediaPlayer() override {
    // The handlers carry a bare pointer to this object, so they are disconnected before the
    // playbin is shut down. An element must be in NULL before its last reference goes.
    g_signal_handler_disconnect(playbin_, volumeHandler_);
    g_signal_handler_disconnect(playbin_, muteHandler_);
    gst_element_set_state(playbin_, GST_STATE_NULL);
    gst_object_unref(playbin_);
  }

  bool open(const std::string& path) override {
    // The fields are reset before anything can fail, so after a failed open playFromStart and stop
    // do nothing and position gives 0.
    gst_element_set_state(playbin_, GST_STATE_NULL);
    duration_ = 0;
    opened_ = false;
    stopped_ = true;
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(path.c_str(), &error);
    if (uri == nullptr) {
      if (error != nullptr) g_error_free(error);
      return false;
    }
    g_object_set(playbin_, "uri", uri, nullptr);
    g_free(uri);
    // Drops what the previous file left on the bus; otherwise its end message could be taken for
    // the end of the new file.
    drainBus();
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    GstState state = GST_STATE_NULL;
    // Going to PAUSED is asynchronous: the file is found playable only once the preroll has
    // finished. A timeout counts as a failure, like a decoding error.
    if (gst_element_get_state(playbin_, &state, nullptr, kStateWait) != GST_STATE_CHANGE_SUCCESS ||
        state != GST_STATE_PAUSED) {
      gst_element_set_state(playbin_, GST_STATE_NULL);
      drainBus();
      return false;
    }
    gint64 duration = 0;
    if (gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) && duration > 0) {
      duration_ = duration;
    }
    opened_ = true;
    return true;
  }

  void playFromStart() override {
    if (!opened_) return;
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    gst_element_set_state(playbin_, GST_STATE_PLAYING);
    stopped_ = false;
  }

  void stop() override {
    if (!opened_) return;
    rewind();
  }

  // Waits for a pending change first, since a toggle right after playFromStart may find the
  // pipeline still on its way to PLAYING.
  bool togglePause() override {
    GstState state = GST_STATE_NULL;
    gst_element_get_state(playbin_, &state, nullptr, kStateWait);
    if (state == GST_STATE_PLAYING && !stopped_) {
      gst_element_set_state(playbin_, GST_STATE_PAUSED);
      return true;
    }
    if (state == GST_STATE_PAUSED && !stopped_) {
      gst_element_set_state(playbin_, GST_STATE_PLAYING);
    }
    return false;
  }

  bool reachedEnd() override {
    bool ended = false;
    // The pop does not wait, and it discards messages of other types on its way, which keeps the
    // bus from filling up.
    while (GstMessage* message = gst_bus_pop_filtered(bus(), GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
      ended = GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
      gst_message_unref(message);
    }
    if (ended) rewind();
    return ended;
  }

  std::int32_t position() override {
    gint64 at = 0;
    if (duration_ <= 0 || !gst_element_query_position(playbin_, GST_FORMAT_TIME, &at) || at < 0) return 0;
    // Both times are in nanoseconds: 0.4 s into a 1 s file is 400000000 * 1000 / 1000000000 = 400.
    // The check above keeps a zero duration out of the division.
    return static_cast<std::int32_t>(at * 1000 / duration_);
  }

  void setVolume(double level) override {
    if (level < 0.0 || level > 1.0) return;  // the stream refuses it
    g_object_set(playbin_, "volume", level, nullptr);
  }
  void setMute(bool muted) override { g_object_set(playbin_, "mute", muted ? TRUE : FALSE, nullptr); }
  double volume() override {
    gdouble level = 0.0;
    g_object_get(playbin_, "volume", &level, nullptr);
    return level;
  }
  bool isMuted() override {
    gboolean muted = FALSE;
    g_object_get(playbin_, "mute", &muted, nullptr);
    return muted == TRUE;
  }

 private:
  GstBus* bus() {
    if (bus_ == nullptr) bus_ = gst_element_get_bus(playbin_);
    return bus_;
  }
  void drainBus() {
    // Setting the bus to flushing throws its queued messages away; it must be switched back or it
    // would refuse new ones.
    gst_bus_set_flushing(bus(), TRUE);
    gst_bus_set_flushing(bus(), FALSE);
  }
  void rewind() {
    stopped_ = true;
    gst_element_set_state(playbin_, GST_STATE_PAUSED);
    // The waits let the pause settle before the seek and the new preroll settle after it, so that
    // a position asked for next is that of the start.
    gst_element_get_state(playbin_, nullptr, nullptr, kStateWait);
    gst_element_seek_simple(playbin_, GST_FORMAT_TIME, GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_KEY_UNIT), 0);
    gst_element_get_state(playbin_, nullptr, nullptr, kStateWait);
  }
  // GObject runs this on whichever thread changed the property, including the caller of setVolume
  // or setMute here. Both values are read, so the callback gets a full pair whichever one changed.
  static void notified(GObject*, GParamSpec*, gpointer self) {
    auto* player = static_cast<GstMediaPlayer*>(self);
    if (!player->outsideChange_) return;
    gdouble level = 0.0;
    gboolean muted = FALSE;
    g_object_get(player->playbin_, "volume", &level, "mute", &muted, nullptr);
    player->outsideChange_(level, muted == TRUE);
  }

  GstElement* playbin_;
  GstBus* bus_ = nullptr;
  OutsideChange outsideChange_;
  gulong volumeHandler_ = 0;
  gulong muteHandler_ = 0;
  gint64 duration_ = 0;
  bool opened_ = false;
  bool stopped_ = true;  // prerolled but not started, or rewound
};

}  // namespace gstplayer

std::unique_ptr<MediaPlayer> makeGstMediaPlayer(OutsideChange outsideChange) {
  if (!gstplayer::initialiseGStreamer()) return nullptr;
  GstElement* playbin = gst_element_factory_make("playbin", "zelk-audio-player");
  if (playbin == nullptr) return nullptr;
  // A new element has a floating reference; sinking it makes the reference ours, and the player's
  // destructor gives it back.
  gst_object_ref_sink(playbin);
  if (GstElement* sink = gstplayer::makeSink()) {
    g_object_set(playbin, "audio-sink", sink, nullptr);
  }
  // Gives the pictures of a file with video a sink that discards them, so no window opens.
  GstElement* noVideo = gst_element_factory_make("fakesink", nullptr);
  if (noVideo != nullptr) g_object_set(playbin, "video-sink", noVideo, nullptr);
  return std::make_unique<gstplayer::GstMediaPlayer>(playbin, std::move(outsideChange));
}

}  // namespace audioplayer
