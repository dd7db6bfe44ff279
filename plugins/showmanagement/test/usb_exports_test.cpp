// What the USB keeper exchanges with a stick besides shows, over the Di6's
// mixer and a stick of the fake machine: the channel-labels file written
// and read (which channels, separators, empty fields, line ends, long
// lines, older consoles' Latin-1), its flag, and the exception reports
// moved to the stick only once they are there.

#include <memory>

#include "mixer/Mixer.h"
#include "show_lists_fixture.h"
#include "showmanagement/ChannelLabelsFile.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "zelktest/cut_writes.h"

namespace showstest {
namespace {

// Runs a real USB keeper against a fake machine with one stick, changing mixer labels and files
// and then checking what lands on the other side. SetUp plugs the stick in before the keeper's
// first poll, so every test starts with that drive selected. Label exports and imports are checked
// directly after the call, whereas report exports need drain() before their result can be seen.
// Flags are read from the status attributes the keeper publishes.
class UsbExports : public ShowListHost {
 protected:
  void SetUp() override {
    ShowListHost::SetUp();
    stick_ = machine_.plugNew("stick", {.label = "TOUR"});
    keeper_ = std::make_unique<sm::ExtShowListMaintainer>(*neighbours_);
    keeper_->startPolling();
    poll();
  }
  void poll() { tick(sm::ExtShowListMaintainer::kPollTimer); }
  mixer::Channels& channels() { return neighbours_->mixer->channels(); }
  // Returns the mixer's own attribute by reference, so a setValue on the result changes the label
  // the keeper exports.
  zelk::Attribute& label(const char* channel, const char* which = "User") {
    return channels().find(channel).functions().find("Labels").parameters().find(which).getAttributes().find("Text");
  }
  std::wstring user(const char* channel) { return label(channel).getValueAsString(); }
  // Null when no channel has that type, so a caller has to check before dereferencing. Channels
  // without a "Type" are passed over.
  mixer::Channel* soloBus() {
    for (std::size_t i = 0; i < channels().getCount(); ++i) {
      const zelk::Attribute* type = channels().getAt(i).getAttributes().lookup("Type");
      if (type != nullptr && type->getValueAsString() == L"Solo Bus") return &channels().getAt(i);
    }
    return nullptr;
  }
  stdfs::path labelsFile() { return stick_ / "Tallowmere Ke channel labels.csv"; }
  std::int32_t flag(const char* item) { return status(item).getValueAsLong(); }

  stdfs::path stick_;
  std::unique_ptr<sm::ExtShowListMaintainer> keeper_;
};

TEST_F(UsbExports, TheExportWritesOneLineForEachChannelWithUserLabels) {
  label("1").setValue(std::wstring(L"Kick"));
  label("1", "Short User").setValue(std::wstring(L"Kk"));
  label("2").setValue(std::wstring(L"Bühne, links"));
  // Internal set to 1 takes this channel out of the export, which the search for its line below
  // relies on.
  channels().find("5 Bus").getAttributes().find("Internal").setValue(std::int32_t{1});
  ASSERT_NE(soloBus(), nullptr);
  EXPECT_EQ(flag("Exported Channel Names File Found"), 0);
  keeper_->exportChannelLabels();
  const std::string text = read(labelsFile());
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.rfind("Channel name,User label,Short user label\r\n", 0), 0U) << "no byte-order mark";
  // The leading line end ties the match to the start of a line, so the name "1" cannot be found
  // inside a longer channel name.
  EXPECT_NE(text.find("\r\n1,Kick,Kk\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n2,B\xc3\xbchne, links,"), std::string::npos) << "written as it is";
  EXPECT_EQ(text.find("\r\n5 Bus,"), std::string::npos);
  EXPECT_EQ(text.find("\r\n" + soloBus()->getName() + ","), std::string::npos);
  // Starts at 1 for the header line, which ends in a line feed like the channel lines.
  std::size_t lines = 0, expected = 1;
  for (const char c : text)
    lines += c == '\n' ? 1 : 0;
  for (std::size_t i = 0; i < channels().getCount(); ++i)
    expected += sm::hasExportedLabels(channels().getAt(i)) ? 1 : 0;
  EXPECT_EQ(lines, expected);
  // Since expected includes the header, this holds only if at least two channels are left out, as
  // "5 Bus" and the solo bus are.
  EXPECT_LT(expected, channels().getCount()) << "some channels have no labels or are internal";
  // No poll ran since the export, so the export itself has to raise the flag.
  EXPECT_EQ(flag("Exported Channel Names File Found"), 1);

  machine_.unplug(stick_);
  poll();
  EXPECT_EQ(flag("Exported Channel Names File Found"), 0);
}

TEST_F(UsbExports, TheImportTakesLinesOfThreeFieldsForChannelsTheExportWrites) {
  channels().find("5 Bus").getAttributes().find("Internal").setValue(std::int32_t{1});
  // Known values set beforehand show whether a skipped line left its channel alone.
  label("5 Bus").setValue(std::wstring(L"Kept"));
  label("3").setValue(std::wstring(L"Three"));
  label("9").setValue(std::wstring(L"Nine"));
  // The unnamed stream closes at the end of this statement, so the whole file is on the stick
  // before the import reads it.
  std::ofstream(labelsFile(), std::ios::binary) << "Channel name,User label,Short user label\r\n"
                                                << "1,Vocal,Vox\r\n"
                                                << "2;Guitar;Gtr\n"
                                                << "3,,Empty\r\n"            // two fields once the empty one is dropped
                                                << "4,Caf\xe9,C\r\n"         // Latin-1 of an older console
                                                << "6,B\xc3\xbchne,B\r\n"    // UTF-8
                                                << "7,One,Two,Three\r\n"     // a label that held a separator
                                                << "5 Bus,Internal,Int\r\n"  // an internal channel
                                                << "Nobody,No,Channel\r\n"
                                                << "8," << std::string(300, 'x') << ",Long\r\n"
                                                << "9,After,Aft\r\n";
  keeper_->importChannelLabels();
  EXPECT_EQ(user("1"), L"Vocal");
  EXPECT_EQ(label("1", "Short User").getValueAsString(), L"Vox");
  EXPECT_EQ(user("2"), L"Guitar");
  EXPECT_EQ(user("3"), L"Three");
  EXPECT_EQ(user("4"), L"Caf\u00e9");
  EXPECT_EQ(user("6"), L"B\u00fchne");
  // Four fields, so the line is refused as a whole rather than cut to its first three.
  EXPECT_NE(user("7"), L"One");
  EXPECT_EQ(user("5 Bus"), L"Kept");
  // The line for channel 8 has 2 + 300 + 5 = 307 characters, over the limit of 300, so the line
  // for 9 is never reached.
  EXPECT_EQ(user("9"), L"Nine") << "the long line ended the import";
}

TEST_F(UsbExports, ALabelRoundTripComesBackAsExported) {
  label("1").setValue(std::wstring(L"Snare \u00e9t\u00e9"));
  // The short label must not be empty: its field would be dropped on reading, leaving two, and the
  // line would be ignored.
  label("1", "Short User").setValue(std::wstring(L"Sn"));
  keeper_->exportChannelLabels();
  // Overwritten so that the final check can pass only if the import really set the label.
  label("1").setValue(std::wstring(L"changed"));
  keeper_->importChannelLabels();
  EXPECT_EQ(user("1"), L"Snare \u00e9t\u00e9");
}

TEST_F(UsbExports, ExceptionReportsGoToTheStickAndOnlyThenLeaveTheConsole) {
  const stdfs::path local = data_ / "Exceptions";
  stdfs::create_directories(local);
  std::ofstream(local / "Crash 2026.12.30 10.00.txt") << "report one";
  std::ofstream(local / "Crash 2026.12.30 11.00.txt") << "report two";
  poll();
  EXPECT_EQ(flag("Exception Files Found"), 1);
  keeper_->exportExceptionFiles();
  // The local reports are deleted when the copy completes, so the checks below have to wait for
  // it.
  drain();
  EXPECT_EQ(read(stick_ / "Exceptions" / "Crash 2026.12.30 10.00.txt"), "report one");
  EXPECT_EQ(read(stick_ / "Exceptions" / "Crash 2026.12.30 11.00.txt"), "report two");
  // The emptied folder itself must remain, as is_empty throws for a path that does not exist.
  EXPECT_TRUE(stdfs::is_empty(local));
  EXPECT_EQ(flag("Exception Files Found"), 0);

  // A folder holding no report counts as none.
  std::ofstream(local / "notes.log") << "no report";
  keeper_->checkExceptionFiles();
  EXPECT_EQ(flag("Exception Files Found"), 0);
}

TEST_F(UsbExports, ExceptionReportsWhoseCopyFailsStay) {
  const stdfs::path local = data_ / "Exceptions";
  stdfs::create_directories(local);
  std::ofstream(local / "Crash.txt") << std::string(64 * 1024, 'r');
  {
    // The 64 KiB report cannot fit under a 16 KiB limit, so each attempt in this block fails; the
    // limit ends with the block.
    zelktest::WriteLimit full(16 * 1024);
    keeper_->exportExceptionFiles();
    drain();
    // The export made the first attempt, so counting from 1 with kCopyAttempts at 6 gives five
    // retries.
    for (int retry = 1; retry < sm::ShowListMaintainer::kCopyAttempts; ++retry) {
      tick(sm::ShowListMaintainer::kRetryTimer);
      drain();
    }
  }
  // Six failed attempts post one error, not one each.
  EXPECT_EQ(errors().size(), 1U);
  EXPECT_EQ(read(local / "Crash.txt").size(), 64U * 1024);
  // Only the retry timer has ticked since the report was written, so the flag does not come from a
  // poll.
  EXPECT_EQ(flag("Exception Files Found"), 1);
  // The next export tries again.
  keeper_->exportExceptionFiles();
  drain();
  EXPECT_FALSE(stdfs::exists(local / "Crash.txt"));
  EXPECT_EQ(flag("Exception Files Found"), 0);
}

TEST_F(UsbExports, WithoutAStickNothingIsExchanged) {
  machine_.unplug(stick_);
  // Lets the keeper notice that the drive is gone before the exports are asked for.
  poll();
  const stdfs::path local = data_ / "Exceptions";
  stdfs::create_directories(local);
  std::ofstream(local / "Crash.txt") << "report";
  label("1").setValue(std::wstring(L"Kick"));
  keeper_->exportExceptionFiles();
  keeper_->exportChannelLabels();
  keeper_->importChannelLabels();
  drain();
  EXPECT_FALSE(stdfs::exists(labelsFile()));
  EXPECT_TRUE(stdfs::exists(local / "Crash.txt"));
  EXPECT_EQ(user("1"), L"Kick");
  // A missing stick is no error: the three calls return without posting anything.
  EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace showstest
