/*
 * Connects the attributes of a status category to a media player. A change enters through
 * attributeChanged and is carried out in dispatch, which drives the player and writes the outcome
 * back to the status attributes. Play, Stop, PauseContinue and PlayDemo work like push buttons: a
 * handled request is set back to 0. While the timer sink is registered, onEvent refreshes the
 * position. There may be no player at all, so each use of it is preceded by a null test.
 */
#include "AudioPlayerImpl.h"

#include <cmath>

#include "events/TimerEvent.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "status/Status.h"
#include "zelk/HandlerGuard.h"

namespace audioplayer {

namespace playerrules {

// These three values are written to Playstatus and also index the text table in setPlaystatus, so
// the numbers and the order of the texts must change together.
constexpr std::int32_t kStopped = 0;
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kPlaying = 2;
constexpr std::int32_t kPositionPeriodMs = 1000;
// Searched in this order by playDemo, which takes the first one that exists.
constexpr const wchar_t* kDemoFiles[] = {L"f:\\Demo.wav", L"e:\\Demo.wav", L"d:\\Demo.wav"};

// The result is a reference into the category. The constructor keeps its address, and dispatch
// later recognises attributes by comparing addresses, so the category has to outlive the player.
zelk::Attribute& attributeOf(status::Category& category, const char* parameter, const char* name) {
  return category.parameters().find(parameter).getAttributes().find(name);
}

// A configured path as the file's Linux path: the drive mapped, the case of
// an existing file found.
std::string linuxPath(const std::wstring& path) {
  const auto real = plat::fs::realPath(path);
  return plat::toUtf8(real ? *real : plat::fs::mapPath(path));
}

// Whole percent, truncated; the allowance keeps a level stored in single
// precision (0.37 read back as 0.36999...) at its percentage.
std::int32_t percent(double level) { return static_cast<std::int32_t>(std::floor(level * 100.0 + 1e-4)); }

}  // namespace playerrules

AudioPlayerImpl::AudioPlayerImpl(status::Category& category, events::TimerEvent& positionTimer,
                                 std::unique_ptr<MediaPlayer> player, FileProbe exists)
    : player_(std::move(player)),
      positionTimer_(positionTimer),
      exists_(std::move(exists)),
      play_(&playerrules::attributeOf(category, "PlayControl", "Play")),
      pauseContinue_(&playerrules::attributeOf(category, "PlayControl", "PauseContinue")),
      stop_(&playerrules::attributeOf(category, "PlayControl", "Stop")),
      mute_(&playerrules::attributeOf(category, "AudioControl", "Mute")),
      volume_(&playerrules::attributeOf(category, "AudioControl", "Volume")),
      filename_(&playerrules::attributeOf(category, "FileControl", "Filename")),
      position_(&playerrules::attributeOf(category, "FileControl", "Position")),
      playstatus_(&playerrules::attributeOf(category, "Status", "Playstatus")),
      filestatus_(&playerrules::attributeOf(category, "Status", "Filestatus")),
      playstatusDesc_(&playerrules::attributeOf(category, "Status", "PlaystatusDesc")),
      filestatusDesc_(&playerrules::attributeOf(category, "Status", "FilestatusDesc")),
      playDemo_(&playerrules::attributeOf(category, "PlayDemo", "Value")) {
  if (player_) {
    player_->setMute(false);
    // The attribute holds percent and the player takes a fraction: 50 becomes 0.5.
    player_->setVolume(volume_->getValueAsLong() / 100.0);
  }
  filename_->setValue(std::wstring(L"e:\\Demo.wav"));
  const bool opened = openFile(filename_->getValueAsString());
  filestatus_->setValue(opened ? 1 : 0);
  if (opened) filestatusDesc_->setValue(std::wstring(L"Valid"));
  // Registered last, so that the values set above don't come back as changes; a change of Filename
  // would stop the player and open the file a second time.
  for (zelk::Attribute* attribute : {play_, stop_, pauseContinue_, mute_, volume_, filename_, playDemo_}) {
    attribute->addEventSink(this);
  }
}

AudioPlayerImpl::~AudioPlayerImpl() {
  // The timer goes first, so no further tick asks for a position. A change arriving before its
  // sink is removed finds player_ null, which the handlers test for.
  killTimer();
  player_.reset();
  for (zelk::Attribute* attribute : {play_, stop_, pauseContinue_, mute_, volume_, filename_, playDemo_}) {
    attribute->removeEventSink(this);
  }
}

OutsideChange AudioPlayerImpl::outsideChangeTo(status::Category& category) {
  zelk::Attribute* volume = &playerrules::attributeOf(category, "AudioControl", "Volume");
  zelk::Attribute* mute = &playerrules::attributeOf(category, "AudioControl", "Mute");
  // The callback captures the two attribute pointers and not this object, so it depends on the
  // category alone. A level of 0.5 arrives in Volume as 50.
  return [volume, mute](double level, bool muted) {
    volume->setValueAsync(playerrules::percent(level));
    mute->setValueAsync(muted ? 1 : 0);
  };
}

bool AudioPlayerImpl::openFile(const std::wstring& path) {
  return player_ != nullptr && player_->open(playerrules::linuxPath(path));
}

void AudioPlayerImpl::setPlaystatus(std::int32_t status) {
  static const wchar_t* const kTexts[] = {L"Stopped", L"Paused", L"Playing"};
  // The text is set before the number, so whoever reacts to Playstatus already finds the matching
  // text.
  playstatusDesc_->setValue(std::wstring(kTexts[status]));
  playstatus_->setValue(status);
}

void AudioPlayerImpl::startTimer() {
  // Play can arrive while the file is already playing; the flag keeps this object from being
  // registered twice. killTimer tests it too, so stopping twice does no harm.
  if (!timerRunning_) positionTimer_.addEventSink(this);
  timerRunning_ = true;
  positionTimer_.setPeriod(playerrules::kPositionPeriodMs);
}

void AudioPlayerImpl::killTimer() {
  if (timerRunning_) positionTimer_.removeEventSink(this);
  timerRunning_ = false;
}

void AudioPlayerImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"AudioPlayer", L"a change was not handled", [&] { dispatch(attribute); });
}

void AudioPlayerImpl::dispatch(zelk::Attribute& attribute) {
  // Filename is not a number, so its value counts as 0 here and its branch reads the text itself.
  const std::int32_t value = attribute.getType() == zelk::kTypeLong ? attribute.getValueAsLong() : 0;
  if (&attribute == play_) {
    // The zero test also ends the round trip of the reset below: setting Play back to 0 can arrive
    // here as a change of its own.
    if (value == 0 || filestatus_->getValueAsLong() != 1 || !player_) return;
    player_->playFromStart();
    setPlaystatus(playerrules::kPlaying);
    startTimer();
    play_->setValue(0);
  } else if (&attribute == stop_) {
    if (value == 0) return;
    if (player_) player_->stop();
    setPlaystatus(playerrules::kStopped);
    killTimer();
    stop_->setValue(0);
    position_->setValue(0);
  } else if (&attribute == pauseContinue_) {
    if (value == 0 || filestatus_->getValueAsLong() != 1 || !player_) return;
    // "PauseContinue" while stopped is taken and ignored.
    if (playstatus_->getValueAsLong() != playerrules::kStopped) {
      // togglePause returns true when playback is now paused, so the reported state follows the
      // player instead of being worked out here.
      if (player_->togglePause()) {
        setPlaystatus(playerrules::kPaused);
        killTimer();
      } else {
        setPlaystatus(playerrules::kPlaying);
        startTimer();
      }
    }
    pauseContinue_->setValue(0);
    position_->setValue(player_->position());
  } else if (&attribute == volume_) {
    if (player_) player_->setVolume(static_cast<double>(value) / 100.0);
  } else if (&attribute == mute_) {
    if (player_) player_->setMute(value == 1);
  } else if (&attribute == filename_) {
    // The old file is stopped and reported as such before the new one is tried, so a file that
    // can't be opened leaves the state at Stopped.
    if (player_) player_->stop();
    setPlaystatus(playerrules::kStopped);
    const bool opened = openFile(filename_->getValueAsString());
    filestatus_->setValue(opened ? 1 : 0);
    filestatusDesc_->setValue(std::wstring(opened ? L"Valid" : L"Not valid"));
  } else if (&attribute == playDemo_) {
    if (value != 1) return;
    playDemo();
    playDemo_->setValue(0);
  }
}

void AudioPlayerImpl::playDemo() {
  if (!player_) return;
  for (const wchar_t* demo : playerrules::kDemoFiles) {
    const std::string path = playerrules::linuxPath(demo);
    // Only a missing file moves the search on. If e: holds the first file found and it can't be
    // opened, the result is "Not valid" and d: is not tried.
    if (!exists_(path)) continue;
    player_->stop();
    setPlaystatus(playerrules::kStopped);
    if (player_->open(path)) {
      filestatus_->setValue(1);
      filestatusDesc_->setValue(std::wstring(L"Valid"));
      player_->playFromStart();
      setPlaystatus(playerrules::kPlaying);
      startTimer();
      play_->setValue(0);
      plat::debugOutput(L"Mediaplayer: Playing file " + plat::fromUtf8(path) + L" ...\n");
    } else {
      filestatus_->setValue(0);
      filestatusDesc_->setValue(std::wstring(L"Not valid"));
      plat::debugOutput(L"Mediaplayer: File " + plat::fromUtf8(path) + L" not found or not a valid media file !\n");
    }
    return;
  }
}

void AudioPlayerImpl::onEvent(events::EventSink*) {
  zelk::runGuarded(L"AudioPlayer", L"the play position was not updated", [this] {
    // Reaching the end of the file is noticed here, on a timer tick, so the change to Stopped can
    // come up to one period late.
    if (player_ && player_->reachedEnd()) setPlaystatus(playerrules::kStopped);
    position_->setValue(player_ ? player_->position() : 0);
  });
}

// Leaves the same state as the Stop command but without going through the Stop attribute, so there
// is no request to reset.
void AudioPlayerImpl::stopPlayback() {
  if (player_) player_->stop();
  setPlaystatus(playerrules::kStopped);
  position_->setValue(0);
  killTimer();
}

}  // namespace audioplayer
