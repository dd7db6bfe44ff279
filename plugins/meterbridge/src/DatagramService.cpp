#include "meterbridge/DatagramService.h"

#include "MeterEncoder.h"
#include "Meters.h"

namespace meterbridge {

static_assert(kDatagramBytes == 656, "the door's datagram is the one the bridge sends");

namespace {

class DatagramMapImpl final : public DatagramMap {
 public:
  bool add(int group, std::int32_t index, const std::string& category, zelk::Attribute& attribute) override {
    if (group < 1 || group > 3) return false;
    return meters_.add(static_cast<MeterGroup>(group), index, category, attribute);
  }
  void follow(bool on) override { meters_.subscribeAll(on); }
  void encode(std::array<std::uint8_t, 656>& datagram) const override { encodeMeters(meters_, datagram); }

 private:
  Meters meters_;
};

}  // namespace

std::unique_ptr<DatagramMap> createDatagramMap() { return std::make_unique<DatagramMapImpl>(); }

}  // namespace meterbridge
