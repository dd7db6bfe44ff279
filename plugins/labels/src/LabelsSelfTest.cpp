// The self test: an input and a VCA label object on stand-alone items, with
// the defaults they must write.

#include "LabelsSelfTest.h"

#include "ChannelLabels.h"
#include "InputChannelLabels.h"
#include "SelfTestItems.h"

namespace labels {

namespace {

// A channel with the function "Labels" (every label an empty "Text") and a
// "Width" of 1, as the mixer's templates make it.
std::unique_ptr<selftest::Channel> selfTestChannel(const std::string& name) {
  auto channel = std::make_unique<selftest::Channel>(name);
  mixer::Parameters& parameters = channel->functions().add("Labels").parameters();
  for (const char* label : {"Fixed", "User", "Inherited", "Short User", "Background Colour"})
    parameters.add(label).getAttributes().add("Text", std::wstring());
  channel->getAttributes().add("Width", std::int32_t{1});
  return channel;
}

}  // namespace

void runLabelsSelfTest(zelk::SelfTest& output) {
  try {
    output.startTest(L"Testing Input Channel Labels");
    {
      std::unique_ptr<selftest::Channel> channel = selfTestChannel("10");
      selftest::Strip strip("10");
      strip.displays().add("Channel Label").getAttributes().add("Value", std::wstring());
      InputChannelLabels labels(*channel, strip);
      output.check(labels.fixedLabel() == L"Input 10", L"Input Channel Fixed Label initialisation failed");
      output.check(labels.userLabel() == L"Input 10", L"Input Channel User Label initialisation failed");
      output.check(labels.shortUserLabel() == L"CH-10", L"Input Channel Short User Label initialisation failed");
    }
    output.stopTest();

    output.startTest(L"Testing VCA Channel Labels");
    {
      std::unique_ptr<selftest::Channel> channel = selfTestChannel("2 VCA");
      selftest::Strip strip("2 VCA");
      VCALabels labels(*channel, strip);
      output.check(labels.fixedLabel() == L"VCA 2", L"VCA Fixed Label initialisation failed");
      output.check(labels.userLabel() == L"VCA 2", L"VCA User Label initialisation failed");
      output.check(labels.shortUserLabel() == L"VCA 2", L"VCA Short User Label initialisation failed");
    }
    output.stopTest();
  } catch (...) {
    output.failed(L"Testing Channel Labels failed");
  }
}

}  // namespace labels
