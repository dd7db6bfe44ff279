// The touch-page base over the real virtual desk: presses, releases, the
// every-change flag, unknown buttons and removing the buttons, alike for the
// page widths 0 and 80.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"
#include "virtualdesk/TouchScreen.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"

namespace {

template <int N>
class RecordingPage final : public util::TouchScreen<N> {
 public:
  RecordingPage(virtualdesk::Bay& bay, bool everyChange, zelk::Attribute* own = nullptr) : own_(own) {
    this->init(bay, everyChange);
    if (own_ != nullptr) own_->addEventSink(this);
  }
  ~RecordingPage() override {
    if (own_ != nullptr) own_->removeEventSink(this);
  }
  // An attribute of the page's own (a long) is counted here and handed on,
  // where it is in no button's place.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    if (&attribute == own_) ++ownChanges;
    util::TouchScreen<N>::attributeChanged(attribute, context);
  }
  using util::TouchScreen<N>::addButton;
  using util::TouchScreen<N>::removeButton;
  using util::TouchScreen<N>::removeButtons;

  std::vector<std::int32_t> pressed;
  int ownChanges = 0;

 private:
  void buttonPressed(std::int32_t id) override { pressed.push_back(id); }
  zelk::Attribute* own_;
};

template <class Width>
class TouchScreenTest : public testing::Test {
 protected:
  static constexpr int kWidth = Width::value;
  using Page = RecordingPage<kWidth>;

  void SetUp() override {
    zelktest::PluginModule& module = zelktest::moduleAt(zelktest::declared("ZELK_VIRTUALDESK_PLUGIN"));
    ASSERT_TRUE(module.isLoaded()) << plat::toUtf8(plat::Library::lastError());
    plugin_ = module.plugin();
    ASSERT_TRUE(host_.start(plugin_));
    bay_ = &dynamic_cast<virtualdesk::ZelkVirtualDesk&>(*plugin_).virtualDesk().bays().add("Rovudivado 1");
    for (const char* name : {"Insert Page 1-8", "Insert Select 3", "Tielines Page 9-16"}) {
      bay_->buttons().add(name).getAttributes().add("Value", std::int32_t{0});
    }
    bay_->buttons().add("No Value");
    bay_->getAttributes().add("ActiveInsertPage", std::int32_t{0});
  }
  void TearDown() override { host_.releaseAll(); }

  zelk::Attribute& value(const char* button) { return bay_->buttons().find(button).getAttributes().find("Value"); }
  void tap(const char* button) {
    value(button).setValue(1);
    value(button).setValue(0);
  }

  zelktest::TestHost host_;
  zelk::Plugin* plugin_ = nullptr;
  virtualdesk::Bay* bay_ = nullptr;
};

using Widths = testing::Types<std::integral_constant<int, 0>, std::integral_constant<int, 80>>;
TYPED_TEST_SUITE(TouchScreenTest, Widths);

TYPED_TEST(TouchScreenTest, APressCallsOnceAndTheReleaseNot) {
  typename TestFixture::Page page(*this->bay_, false);
  page.addButton("Insert Page 1-8", 1);
  page.addButton("Insert Select 3", 19);
  this->tap("Insert Select 3");
  this->tap("Insert Page 1-8");
  EXPECT_EQ(page.pressed, (std::vector<std::int32_t>{19, 1}));
  // Set to 1 again, the button notifies again (the virtual desk always notifies).
  this->value("Insert Page 1-8").setValue(1);
  this->value("Insert Page 1-8").setValue(1);
  EXPECT_EQ(page.pressed, (std::vector<std::int32_t>{19, 1, 1, 1}));
  // Other values than 1 are not presses.
  this->value("Insert Page 1-8").setValue(2);
  EXPECT_EQ(page.pressed.size(), 4u);
}

TYPED_TEST(TouchScreenTest, EveryChangeFlagCallsAtEveryNotification) {
  typename TestFixture::Page page(*this->bay_, true);
  page.addButton("Tielines Page 9-16", 2);
  this->tap("Tielines Page 9-16");
  this->value("Tielines Page 9-16").setValue(5);
  EXPECT_EQ(page.pressed, (std::vector<std::int32_t>{2, 2, 2}));
}

TYPED_TEST(TouchScreenTest, UnknownButtonsAndOwnAttributesCallNothing) {
  zelk::Attribute& own = this->bay_->getAttributes().find("ActiveInsertPage");
  typename TestFixture::Page page(*this->bay_, true, &own);
  page.addButton("Insert Page 9-16", 3);  // not on this bay
  page.addButton("No Value", 4);          // no "Value"
  page.addButton("Insert Page 1-8", 1);
  page.addButton("Insert Page 1-8", 7);  // added again: keeps its first id
  own.setValue(1);
  this->tap("Insert Page 1-8");
  EXPECT_EQ(page.ownChanges, 1);
  EXPECT_EQ(page.pressed, (std::vector<std::int32_t>{1, 1}));
}

TYPED_TEST(TouchScreenTest, RemovedButtonsAndDestroyedPagesCallNothing) {
  auto page = std::make_unique<typename TestFixture::Page>(*this->bay_, false);
  page->addButton("Insert Page 1-8", 1);
  page->addButton("Insert Select 3", 19);
  page->removeButtons();
  this->tap("Insert Page 1-8");
  EXPECT_TRUE(page->pressed.empty());
  // Added again after a removal, the buttons are heard again.
  page->addButton("Insert Select 3", 20);
  this->tap("Insert Select 3");
  EXPECT_EQ(page->pressed, (std::vector<std::int32_t>{20}));
  // One button removed alone: the others are still heard; a button not
  // watched is left as it is.
  page->addButton("Insert Page 1-8", 1);
  page->removeButton(this->value("Insert Select 3"));
  page->removeButton(this->value("Tielines Page 9-16"));
  this->tap("Insert Select 3");
  this->tap("Insert Page 1-8");
  EXPECT_EQ(page->pressed, (std::vector<std::int32_t>{20, 1}));
  // A destroyed page leaves no subscription: under the sanitizer a press
  // reaching it would be a use after free.
  page.reset();
  this->tap("Insert Select 3");
}

}  // namespace
