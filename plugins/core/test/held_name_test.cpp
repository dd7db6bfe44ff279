// A held name finds in collections of several shapes what a look-up by
// text finds, also after the shapes change from one collection to the next
// and where the name is missing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HeldName.h"
#include "zelk/CollectionImpl.h"
#include "zelk/Exception.h"

namespace {

std::unique_ptr<AttributesImpl<1>> collectionOf(const std::vector<std::string>& names) {
  auto collection = std::make_unique<AttributesImpl<1>>();
  for (const std::string& name : names)
    collection->add(name, std::int32_t{0});
  return collection;
}

TEST(HeldName, FindsWhatALookUpByTextFindsInEveryShape) {
  std::vector<std::string> wide;
  for (int i = 0; i < 20; ++i)
    wide.push_back("Bus " + std::to_string(i) + " On/Off");
  wide.push_back("AudioValue");
  // Six shapes, more than the places a name remembers, taken in turn twice.
  const std::vector<std::vector<std::string>> shapes = {
      {"AudioValue", "Valid"},       {"Valid", "AudioValue", "Level"},        {"Level", "Mute", "Valid"},
      {"Mute", "Pan", "AudioValue"}, {"Pan", "Level", "Valid", "AudioValue"}, wide};
  std::vector<std::unique_ptr<AttributesImpl<1>>> collections;
  for (int round = 0; round < 2; ++round)
    for (const auto& shape : shapes)
      collections.push_back(collectionOf(shape));

  const core::HeldName audioValue("AudioValue");
  const core::HeldName valid("Valid");
  const core::HeldName missing("Bus 99 On/Off");
  for (std::size_t i = 0; i < collections.size(); ++i) {
    zelk::Attributes& collection = *collections[i];
    for (const core::HeldName* name : {&audioValue, &valid, &missing}) {
      EXPECT_EQ(name->lookupIn(collection), collection.lookup(name->str())) << name->str() << " in " << i;
    }
    if (collection.lookup("AudioValue") != nullptr) {
      EXPECT_EQ(&audioValue.findIn(collection), &collection.find("AudioValue")) << i;
    } else {
      EXPECT_THROW(audioValue.findIn(collection), zelk::NotFoundException) << i;
    }
  }
}

}  // namespace
