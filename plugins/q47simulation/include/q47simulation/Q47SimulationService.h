#pragma once

// The simulation without the plug-in, for benchmarks and tools that link its
// code (target zelk_code_Q47Simulation): the service on the caller's XML
// service and (optionally) status tree, its replies handed to the caller.

#include <memory>
#include <string>

#include "q47simulation/Q47Replies.h"
#include "q47simulation/Q47Simulation.h"
#include "status/Status.h"
#include "xml/Xml.h"

namespace q47simulation {

class Q47SimulationService : public Q47Simulation {
 public:
  virtual ~Q47SimulationService() = default;
};

// Reads "system\q47simulation\Q47Cards.xml" under mainDirectory. Without a
// status tree no module counts as connected and saveFrames writes no frame.
// Everything given outlives the service.
std::unique_ptr<Q47SimulationService> createQ47Simulation(xml::Xml& xml, status::Status* status, Q47ReplySink replies,
                                                          const std::wstring& mainDirectory,
                                                          const std::wstring& productName);

}  // namespace q47simulation
