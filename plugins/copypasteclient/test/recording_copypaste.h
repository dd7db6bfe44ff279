/*
 * Takes the client's place while a state is driven: commands pass through note into one journal in
 * call order, and questions pass through ask, which looks up the question's full text in a set the
 * test fills. No command changes what a later question answers, so the test sets the inputs before
 * the step that needs them. Besides its own members the class changes only the "Copy" marks that
 * marked writes on channels.
 */
#pragma once

// A copy/paste client that stands for the real one under a state: every
// operation a state calls is written to a journal ("addCopySource 1",
// "setSourceChannel 1 keep EQ", "selectLibraryType" for the empty text), the
// questions are answered from the test's inputs and not journalled, and the
// operations that mark a channel set its "Copy" to 2 as the client does, so a
// test can see a state's own unmarking.

#include <set>
#include <string>
#include <vector>

#include "copypasteclient/CopyConfiguration.h"
#include "copypasteclient/CopyPaste.h"
#include "platform/text.h"

namespace copypasteclienttest {

class RecordingCopyPaste final : public copypasteclient::CopyPaste {
 public:
  using ChannelSet = copypasteclient::ChannelSet;

  // Inputs: the questions answered yes, each with its argument ("isPartType
  // EQ", "matchesCurrentLibraryType 1", "currentTypeIsPartType", "undo");
  // "pasteDestinations" makes the destinations hold destination; the channel
  // channelOfEffect answers when "channelOfEffect" is asked; the current
  // library type; how many sources a removal leaves.
  std::set<std::string> yes;
  // Returned by currentLibraryType() and used nowhere else: isCurrentLibraryType("EQ") does not
  // compare with it but needs its own entry in yes, so a test keeps the two in agreement.
  std::string libraryType;
  // Both removeCopySource and removePasteDestination return this number as it stands. With the
  // default 0 each removal looks like the last one; a test where one channel remains sets 1 first.
  std::size_t left = 0;
  mixer::Channel* effectChannel = nullptr;
  mixer::Channel* destination = nullptr;

  // Null until the first setState, then the state passed last. It is not owned, so that state must
  // live as long as the test reads this pointer.
  copypasteclient::CopyPasteState* state = nullptr;
  std::vector<std::string> journal;

  void setState(copypasteclient::CopyPasteState& next) override {
    state = &next;
    note("setState " + plat::toUtf8(next.name()));
  }
  void copy() override { note("copy"); }
  void pasteToChannels() override { note("pasteToChannels"); }
  void pasteToEffect() override { note("pasteToEffect"); }
  void clearCopyBuffers() override { note("clearCopyBuffers"); }
  void beginCopySourceSelection() override { note("beginCopySourceSelection"); }
  void endCopySourceSelection() override { note("endCopySourceSelection"); }
  void beginPasteDestinationSelection() override { note("beginPasteDestinationSelection"); }
  void endPasteDestinationSelection() override { note("endPasteDestinationSelection"); }
  void refreshSelection() override { note("refreshSelection"); }
  void endSelection() override { note("endSelection"); }
  void addCopySource(mixer::Channel& channel) override { marked("addCopySource", channel); }
  void addLinkedCopySources(mixer::Channel& channel) override { marked("addLinkedCopySources", channel); }
  std::size_t removeCopySource(mixer::Channel& channel) override {
    note("removeCopySource " + channel.getName());
    return left;
  }
  // Writes the line only: unlike addCopySource, it leaves the channel's "Copy" as it was.
  void setSourceChannel(mixer::Channel& channel, bool keep, const std::string& label) override {
    note(withText("setSourceChannel " + channel.getName() + (keep ? " keep" : " drop"), label));
  }
  void setSourceEffect(mixer::Effect& effect, bool keep, const std::string& label) override {
    note(withText("setSourceEffect " + effect.getName() + (keep ? " keep" : " drop"), label));
  }
  void selectLibraryTypeOf(mixer::Channel& channel) override { note("selectLibraryTypeOf " + channel.getName()); }
  void selectLibraryType(const std::string& text) override { note(withText("selectLibraryType", text)); }
  void clearSourceChannel(mixer::Channel& channel) override { note("clearSourceChannel " + channel.getName()); }
  void clearSourceEffect(mixer::Effect& effect) override { note("clearSourceEffect " + effect.getName()); }
  void keepSingleSource(mixer::Channel& channel) override { note("keepSingleSource " + channel.getName()); }
  void clearCopySources() override { note("clearCopySources"); }
  void releaseSourceChannel() override { note("releaseSourceChannel"); }
  void releaseSourceEffect() override { note("releaseSourceEffect"); }
  void reapplyState() override { note("reapplyState"); }
  void addPasteDestinations(mixer::Channel& channel, bool mark) override {
    // The line's ending tells the two cases apart: channel 3 gives "addPasteDestinations 3 mark"
    // and a "Copy" of 2, or "addPasteDestinations 3 nomark" and an untouched "Copy".
    if (mark)
      marked("addPasteDestinations", channel, " mark");
    else
      note("addPasteDestinations " + channel.getName() + " nomark");
  }
  std::size_t removePasteDestination(mixer::Channel& channel) override {
    note("removePasteDestination " + channel.getName());
    return left;
  }
  // Does not touch the inputs, so pasteDestinations() still holds the channel afterwards until the
  // test takes the question or the pointer away.
  void clearPasteDestinations() override { note("clearPasteDestinations"); }
  // Stays empty for the object's whole life, since nothing inserts into the set, not even
  // addCopySource. Whether a channel is a source is answered by isCopySource from yes.
  const ChannelSet& copySources() const override { return sources_; }
  const ChannelSet& pasteDestinations() const override {
    // The set is rebuilt on each call, so a changed input shows at once and an earlier destination
    // does not linger. The reference returned before refers to the same set, so iterators into it
    // do not survive another call.
    destinations_.clear();
    if (yes.contains("pasteDestinations") && destination != nullptr) destinations_.insert(destination);
    return destinations_;
  }
  bool isCurrentLibraryType(const std::string& text) const override { return ask("isCurrentLibraryType " + text); }
  bool matchesCurrentLibraryType(mixer::Channel& channel) const override {
    return ask("matchesCurrentLibraryType " + channel.getName());
  }
  bool currentTypeIsPartType() const override { return ask("currentTypeIsPartType"); }
  bool isPartType(const std::string& text) const override { return ask("isPartType " + text); }
  bool isPasteDestination(mixer::Channel& channel) const override {
    return ask("isPasteDestination " + channel.getName());
  }
  bool currentTypeIsEffectType() const override { return ask("currentTypeIsEffectType"); }
  bool currentTypeIsRelatedEffectType(mixer::Channel& channel) const override {
    return ask("currentTypeIsRelatedEffectType " + channel.getName());
  }
  std::string currentLibraryType() const override { return libraryType; }
  bool isSourceChannel(mixer::Channel& channel) const override { return ask("isSourceChannel " + channel.getName()); }
  bool isSourceEffect(mixer::Effect& effect) const override { return ask("isSourceEffect " + effect.getName()); }
  bool isCopySource(mixer::Channel& channel) const override { return ask("isCopySource " + channel.getName()); }
  mixer::Channel* channelOfEffect(mixer::Effect&) const override {
    // The question carries no effect name, so one entry answers for every effect alike.
    return ask("channelOfEffect") ? effectChannel : nullptr;
  }
  bool openSelectedLibraryEntry() override {
    // Both a command and a question: the line is written whatever the answer, and the result is
    // false unless the same text stands in yes. undo() works the same way.
    note("openSelectedLibraryEntry");
    return ask("openSelectedLibraryEntry");
  }
  void selectTypeGroups(mixer::Channel& channel, std::int32_t value) override {
    // The value goes into the line only, as in "selectTypeGroups 1 2"; the mark set on the channel
    // is 2 whatever the value is.
    marked("selectTypeGroups", channel, " " + std::to_string(value));
  }
  bool undo() override {
    note("undo");
    return ask("undo");
  }
  void forgetUndo() override { note("forgetUndo"); }
  void announceClipboardItems() override { note("announceClipboardItems"); }
  bool noCopyBuffers() const override { return ask("noCopyBuffers"); }

  void note(std::string line) { journal.push_back(std::move(line)); }

 private:
  // The whole text must match, and what is not listed is answered false. "isPartType EQ" does not
  // answer for "GEQ", and an empty argument leaves a space at the end: "isPartType ".
  bool ask(const std::string& question) const { return yes.contains(question); }
  static std::string withText(std::string line, const std::string& text) {
    // No space is added for an empty text: "setSourceChannel 1 keep" stays as it is, while "EQ"
    // makes it "setSourceChannel 1 keep EQ".
    return text.empty() ? line : line + " " + text;
  }
  void marked(const char* operation, mixer::Channel& channel, const std::string& more = {}) {
    // The inner parentheses make a std::string first; operation + " " alone would try to add two
    // character pointers.
    note(operation + (" " + channel.getName()) + more);
    copypasteclient::setCopyMark(channel.getAttributes(), 2);
  }

  ChannelSet sources_;
  // Mutable because the const pasteDestinations() refills it.
  mutable ChannelSet destinations_;
};

}  // namespace copypasteclienttest
