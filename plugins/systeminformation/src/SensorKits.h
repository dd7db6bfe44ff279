#pragma once

// The two board-support kits the mainboard readings come from, by their entry
// points: SensorKit (two fans and two temperatures; every model but the Ke1)
// and BoardKit (two temperatures; the Ke1). Both are read from the kernel's
// hardware-monitor class (/sys/class/hwmon, below ZELK_MACHINE_ROOT when set):
// the CPU temperature from the coretemp or k10temp chip, the system
// temperature from temp1 of another chip, in whole degrees Celsius, the fans
// in revolutions per minute. A kit is ready when those sensors exist.

#include <cstdint>
#include <memory>
#include <string>

namespace systeminformation {

class SensorKit {
 public:
  virtual ~SensorKit() = default;
  // Ready when bits 8 to 15 of the result are all 0.
  virtual std::int32_t initial() = 0;
  virtual void release() = 0;
  virtual std::int32_t fan1() = 0;
  virtual std::int32_t fan2() = 0;
  virtual std::int32_t sysTemp() = 0;
  virtual std::int32_t cpuTemp() = 0;
};

class BoardKit {
 public:
  virtual ~BoardKit() = default;
  // The board is open only when this returns 1.
  virtual std::int32_t open() = 0;
  virtual void close() = 0;
  // Sensor 1 is the system temperature, 0 the CPU's; an unknown index leaves the reading.
  virtual void thermSensorValue(std::int32_t index, std::int32_t& reading) = 0;
};

// The kits over the hardware-monitor class below sysRoot ("/sys").
std::unique_ptr<SensorKit> makeHwmonSensorKit(const std::string& sysRoot);
std::unique_ptr<BoardKit> makeHwmonBoardKit(const std::string& sysRoot);

}  // namespace systeminformation
