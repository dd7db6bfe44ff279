/*
 * Checks that zelk::runGuarded keeps a failing event handler from disturbing the code that raised
 * the event. A sink throws from inside the guard while an attribute is being set; the test then
 * looks at the attribute, a second sink and the captured debug output.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "AttributeTestSupport.h"
#include "platform/debug_output.h"
#include "zelk/AttributeImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace {

// A sink whose handler fails as the case says, behind the guard.
class FailingSink : public zelk::AttributeEventSink {
 public:
  explicit FailingSink(std::function<void()> fail) : fail_(std::move(fail)) {}
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
    // Counted outside the guarded call, so the count holds even when the handler throws.
    ++calls;
    zelk::runGuarded(L"Lights", L"a lamp change was not shown", fail_);
  }
  int calls = 0;

 private:
  std::function<void()> fail_;
};

struct GuardCase {
  const char* name;
  std::function<void()> fail;
  std::wstring traced;
};

// Whatever the handler throws, the set stands, the sinks after it hear the
// change and the trace names the module, the handler's text and the failure.
TEST(HandlerGuard, AThrowingHandlerLeavesTheSetterWhole) {
  const GuardCase cases[] = {
      {"not found", [] { throw NotFoundExceptionImpl("find() 'Lamp' not found"); },
       L"Lights: a lamp change was not shown: find() 'Lamp' not found\n"},
      {"bad type", [] { throw BadTypeImpl(); },
       L"Lights: a lamp change was not shown: an attribute holds another type\n"},
      {"standard", [] { throw std::out_of_range("index 7"); }, L"Lights: a lamp change was not shown: index 7\n"},
      {"anything", [] { throw 42; }, L"Lights: a lamp change was not shown: an unknown error\n"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    AttributeLongImpl<0> level("Level", 1);
    FailingSink failing(c.fail);
    itemtree_test::RecordingSink after;
    level.addEventSink(&failing);
    // Subscribed after the failing sink, so it hears the change only if the exception does not end
    // the notification.
    level.addEventSink(&after);
    // A fresh capture for each case, so the text compared below holds this case's line alone.
    plat::DebugOutputCapture trace;
    EXPECT_NO_THROW(level.setValue(std::int32_t{5}));
    EXPECT_EQ(level.getValueAsLong(), 5);
    EXPECT_EQ(failing.calls, 1);
    EXPECT_EQ(after.heard.size(), 1u);
    EXPECT_EQ(trace.text(), c.traced);
    // The sinks are declared after the attribute and destroyed before it, so they are unsubscribed
    // while they still exist.
    level.removeEventSink(&after);
    level.removeEventSink(&failing);
  }
}

TEST(HandlerGuard, AHandlerThatReturnsIsNotTraced) {
  plat::DebugOutputCapture trace;
  int ran = 0;
  // The result tells whether the handler ran to its end: true here, false for the throwing one,
  // which alone leaves a trace line.
  EXPECT_TRUE(zelk::runGuarded(L"Lights", L"nothing", [&] { ++ran; }));
  EXPECT_FALSE(zelk::runGuarded(L"Lights", L"fails", [] { throw std::runtime_error("x"); }));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(trace.text(), L"Lights: fails: x\n");
}

}  // namespace
