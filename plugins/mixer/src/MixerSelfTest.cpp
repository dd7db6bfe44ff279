/*
 * Runs the mixer's self test cases against private MixerImpl trees and reports them through
 * zelk::SelfTest. A case opens with startTest and closes in one of two ways: succeeded or failed
 * for a single outcome, or check calls followed by stopTest. testChannels covers adding and
 * finding by name; testParameter builds one parameter and carries its five attributes from case to
 * case, so its cases depend on the order in which they stand. The titles are repeated in
 * mixer_plugin_test.cpp, which expects the same text in the same order.
 */
#include "MixerSelfTest.h"

#include <cstdint>
#include <functional>
#include <string>

#include "MixerTree.h"
#include "zelk/Exception.h"
#include "zelk/SelfTest.h"

namespace mixer {

namespace {

// A case that passes when the call throws zelk::BadType.
void expectBadType(zelk::SelfTest& output, const std::wstring& title, const std::function<void()>& call,
                   const std::wstring& failure) {
  output.startTest(title);
  try {
    call();
  } catch (const zelk::BadType&) {
    output.succeeded();
    // Without the return, a caught BadType would fall through to failed below. An exception of
    // another type is not caught here and leaves the self test.
    return;
  }
  output.failed(failure);
}

// Position matters: testParameter adds attributes in this order, and getAt(i) must give back name
// i. The indices also go with the types used there: 0 long, 1 string, 2 double, 3 item reference,
// 4 long array. A new name needs the literal 5 in the count check and in the loop raised too.
const char* const kAttributeNames[] = {"LongValue", "StringValue", "DoubleValue", "AnIdentifier", "LongArrayValue"};

}  // namespace

void testChannels(zelk::SelfTest& output) {
  MixerImpl root;
  mixer::Channels& channels = root.channels();
  // Number 4 is left out so that the last case can look for "Channel 4" between existing
  // neighbours.
  const char* const names[] = {"Channel 1", "Channel 2", "Channel 3", "Channel 5"};

  output.startTest(L"mixer::Channels::getCount() and mixer::Channels::add()");
  for (const char* name : names) {
    channels.add(name);
  }
  output.check(channels.getCount() == 4, L"Channels::getCount() returned wrong count");
  output.stopTest();

  output.startTest(L"mixer::Channels::find() existing channel");
  try {
    for (const char* name : names) {
      output.check(channels.find(name).getName() == name,
                   L"mixer::Channels::find(std::wstring) found a channel but not the right one");
    }
    output.stopTest();
  } catch (const zelk::NotFoundException&) {
    // find throws instead of returning null, so a missing channel arrives here and the case ends
    // as failed without reaching stopTest.
    output.failed(L"Channels::find(std::wstring) didn't find a channel that must be there");
  }

  output.startTest(L"mixer::Channels::find() non-existing channel");
  try {
    channels.find("Channel 4");
    output.failed(L"mixer::Channels::find(std::wstring) found a channel which should not be there");
  } catch (const zelk::NotFoundException&) {
    output.succeeded();
  }
}

void testParameter(zelk::SelfTest& output) {
  // A tree of the test's own: the live tree gains nothing from a run.
  MixerImpl root;

  output.startTest(L"mixer::testParameter() create a channel, function, parameter");
  mixer::Function& function = root.channels().add("Channel").functions().add("Function");
  mixer::Parameter& parameter = function.parameters().add("Parameter");
  output.succeeded();
  zelk::Attributes& attributes = parameter.getAttributes();

  output.startTest(L"Test zelk::Attributes::getCount() without attributes");
  output.check(attributes.getCount() == 0, L"zelk::Attributes::getCount() returned the wrong value");
  output.stopTest();

  output.startTest(L"mixer::testParameter() add some attributes");
  // The argument's C++ type sets the type the attribute keeps, so the values are spelled out as
  // std::int32_t and std::wstring. The BadType cases further down rely on it.
  attributes.add(kAttributeNames[0], std::int32_t{125});
  attributes.add(kAttributeNames[1], std::wstring(L"test"));
  attributes.add(kAttributeNames[2], 1.25);
  attributes.add(kAttributeNames[3], static_cast<const zelk::ItemReference&>(parameter.getReference()));
  attributes.add(kAttributeNames[4], zelk::LongArray{10, 20, 30});
  output.succeeded();

  output.startTest(L"Test zelk::Attributes::getCount() with 4 attributes");
  output.check(attributes.getCount() == 5, L"zelk::Attributes::getCount() returned the wrong value");
  output.stopTest();

  output.startTest(L"Test zelk::Attributes::getAt()");
  for (std::size_t i = 0; i < 5; ++i) {
    output.check(attributes.getAt(i).getName() == kAttributeNames[i],
                 L"zelk::Attributes::getAt(" + std::to_wstring(i) + L") returned the wrong attribute");
  }
  output.stopTest();

  const zelk::ItemReference own = parameter.getReference();
  output.startTest(L"Test zelk::Attribute::getValueAs...()");
  output.check(attributes.getAt(0).getValueAsLong() == 125, L"zelk::Attribute::getValueAsLong() returned wrong value");
  output.check(attributes.getAt(1).getValueAsString() == L"test",
               L"zelk::Attribute::getValueAsString() returned wrong value");
  output.check(attributes.getAt(2).getValueAsDouble() == 1.25,
               L"zelk::Attribute::getValueAsDouble() returned wrong value");
  output.check(attributes.getAt(3).getValueAsItemReference() == own,
               L"zelk::Attribute::getValueAsItemReference() returned wrong value");
  output.check(attributes.getAt(4).getValueAsLongArray().size() == 3,
               L"zelk::Attribute::getValueAsLongArray() returned the wrong number of elements");
  output.stopTest();

  zelk::Attribute& longValue = attributes.getAt(0);
  zelk::Attribute& stringValue = attributes.getAt(1);
  // Reads do not convert: even the long 125, which a double could hold exactly, must throw when
  // read as a double.
  expectBadType(
      output, L"Test zelk::Attribute::getValueAsDouble() failure", [&] { longValue.getValueAsDouble(); },
      L"zelk::Attribute::getValueAsDouble() succeeded with long value");
  expectBadType(
      output, L"Test zelk::Attribute::getValueAsString() failure", [&] { longValue.getValueAsString(); },
      L"zelk::Attribute::getValueAsString() succeeded with long value");
  expectBadType(
      output, L"Test zelk::Attribute::getValueAsLong() failure", [&] { stringValue.getValueAsLong(); },
      L"zelk::Attribute::getValueAsLong() succeeded with string value");
  expectBadType(
      output, L"Test zelk::Attribute::getValueAsItemReference() failure",
      [&] { stringValue.getValueAsItemReference(); },
      L"zelk::Attribute::getValueAsItemReference() succeeded with string value");

  // Gives a reference different from own, which attribute 3 holds so far; setting own again would
  // pass the comparison even if nothing was stored.
  mixer::Parameter& second = function.parameters().add("Parameter 2");
  const zelk::ItemReference secondReference = second.getReference();

  output.startTest(L"Test zelk::Attribute::setValue()");
  // Each new value differs from the one added earlier (125 to 333, "test" to "zelk", 1.25 to
  // 3.14159), so a set that stored nothing would be caught.
  longValue.setValue(std::int32_t{333});
  output.check(longValue.getValueAsLong() == 333,
               L"zelk::Attribute::getValueAsLong() didn't return what was set with zelk::Attribute::setValue()");
  stringValue.setValue(std::wstring(L"zelk"));
  output.check(stringValue.getValueAsString() == L"zelk",
               L"zelk::Attribute::getValueAsString() didn't return what was set with zelk::Attribute::setValue()");
  attributes.getAt(2).setValue(3.14159);
  // Exact comparison works here because the same double is stored and read back with no arithmetic
  // between.
  output.check(attributes.getAt(2).getValueAsDouble() == 3.14159,
               L"zelk::Attribute::getValueAsDouble() didn't return what was set with zelk::Attribute::setValue()");
  attributes.getAt(3).setValue(secondReference);
  output.check(
      attributes.getAt(3).getValueAsItemReference() == secondReference,
      L"zelk::Attribute::getValueAsItemReference() didn't return what was set with zelk::Attribute::setValue()");
  output.stopTest();

  // Sets do not convert either: 9.81 must be refused, not cut to 9 and stored.
  expectBadType(
      output, L"Test zelk::Attribute::setValue(double) failure", [&] { longValue.setValue(9.81); },
      L"zelk::Attribute::setValue(double) succeeded with long value");
  expectBadType(
      output, L"Test zelk::Attribute::setValue(std::wstring) failure",
      [&] { longValue.setValue(std::wstring(L"zelk")); },
      L"zelk::Attribute::setValue(std::wstring) succeeded with long value");
  expectBadType(
      output, L"Test zelk::Attribute::setValue(long) failure", [&] { stringValue.setValue(std::int32_t{12345}); },
      L"zelk::Attribute::setValue(long) succeeded with string value");
  expectBadType(
      output, L"Test zelk::Attribute::setValue(Identifier) failure", [&] { stringValue.setValue(secondReference); },
      L"zelk::Attribute::setValue(Identifier) succeeded with string value");
}

}  // namespace mixer
