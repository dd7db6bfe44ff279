// The library object through its export: the reference-counted singleton,
// the sink kept from the first call, starts that fail, requests for unknown
// devices.

#include <gtest/gtest.h>

#include "SennheiserLinkImpl.h"
#include "platform/debug_output.h"
#include "recording_sink.h"

namespace {

using sennheisertest::RecordingSink;

TEST(SennheiserLinkLibrary, SingletonCountsReferencesAndKeepsTheFirstSink) {
  RecordingSink first, second;
  sennheiserlinklibrary::SennheiserLinkLibrary* a = nullptr;
  sennheiserlinklibrary::SennheiserLinkLibrary* b = nullptr;
  GetSennheiserLinkLibrary(&a, &first);
  GetSennheiserLinkLibrary(&b, &second);
  ASSERT_EQ(a, b);
  EXPECT_EQ(static_cast<sennheiser::SennheiserLinkImpl*>(a)->referenceCount(), 2);
  b->release();
  EXPECT_FALSE(a->isStarted());
  // Requests without a link, and for keys never found, send nothing and do not fail.
  a->identify("nothing", 0);
  a->setOutputLevel("nothing", 1, -6);
  a->reserved(5);
  a->release();
  sennheiserlinklibrary::SennheiserLinkLibrary* fresh = nullptr;
  GetSennheiserLinkLibrary(&fresh, &second);
  EXPECT_FALSE(fresh->isStarted());
  EXPECT_EQ(static_cast<sennheiser::SennheiserLinkImpl*>(fresh)->referenceCount(), 1);
  fresh->release();
  EXPECT_TRUE(first.lines().empty());
}

TEST(SennheiserLinkLibrary, FailedStartNeedsAStopBeforeTheNextAttempt) {
  RecordingSink sink;
  plat::DebugOutputCapture trace;
  sennheiserlinklibrary::SennheiserLinkLibrary* link = nullptr;
  GetSennheiserLinkLibrary(&link, &sink);
  link->start("no-such-adapter0");
  EXPECT_FALSE(link->isStarted());
  EXPECT_EQ(trace.text(), L"PROT : Starting Sennheiser SSC\n");
  // Loopback has an address and a mask, but the failed controller stays until stop.
  link->start("lo");
  EXPECT_FALSE(link->isStarted());
  link->stop();
  EXPECT_FALSE(link->isStarted());
  // Nothing was started, so stop logs nothing.
  EXPECT_TRUE(sink.lines().empty());
  link->release();
}

}  // namespace

namespace {

TEST(SennheiserAnswers, UnknownSenderIsTracedAndDropped) {
  RecordingSink sink;
  plat::DebugOutputCapture trace;
  sennheiser::SennheiserLinkController controller(&sink, "zelk0", sennheiser::steadyClock());
  sennheiser::Decoder decoder(&sink, &controller);
  decoder.onDatagram("10.0.7.40:45", R"({"rx1":{"carrier":2}})");
  EXPECT_EQ(trace.text(), L"Device not found !\n");
  EXPECT_TRUE(sink.lines().empty());
  EXPECT_EQ(controller.findDeviceKey("10.0.7.40:45"), "");
}

}  // namespace
