// The host loads "WirelessMic" from bin_release, starts it and reaches its
// root through the plug-in's interface and through an item path.

#include <gtest/gtest.h>

#include "platform/text.h"
#include "wirelessmic/WirelessMic.h"
#include "zelk/Attribute.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"

namespace {

TEST(WirelessMicInTheHost, StartsWithTheEmptyRoot) {
  zelktest::ProgramFolder program;
  auto host = std::make_unique<zelkhost::InProcessHost>(program.mainDirectory(), L"Zo4", program.appDataFolder());
  auto* plugin = dynamic_cast<wirelessmic::ZelkWirelessMic*>(host->getPlugin(L"WirelessMic"));
  ASSERT_NE(plugin, nullptr);
  wirelessmic::WirelessMic* root = plugin->wirelessMic();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "WirelessMic");
  EXPECT_EQ(root->rfDevices().size(), 0U);
  EXPECT_EQ(root->rfDevices().name(), "RFDevices");
  const zelk::Attribute* venue = host->getAttribute("WirelessMic\\Attributes\\Venue");
  // The host walks item paths from the plug-in's root.
  EXPECT_EQ(venue, &root->getAttributes().find("Venue"));
  EXPECT_EQ(root->getAttributes().find("Venue").getValueAsLong(), 0);
  // Stopping releases the plug-in object with its tree.
  host->stop([] { zelktest::pumpMessages(); });
}

}  // namespace
