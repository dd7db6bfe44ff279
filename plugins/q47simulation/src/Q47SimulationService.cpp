/*
 * Wraps a simulation engine in the service interface for callers that have no plug-in host; the
 * engine lives exactly as long as the returned service.
 */
#include "q47simulation/Q47SimulationService.h"

#include "Q47SimulationEngine.h"

namespace q47simulation {

namespace {

class Q47SimulationOwnEngine final : public Q47SimulationService {
 public:
  explicit Q47SimulationOwnEngine(Q47SimulationRoots roots) : engine_(std::move(roots)) {}
  void saveFrames(const std::wstring& path) override { engine_.saveFrames(path); }
  void loadFrames(const std::wstring& path) override { engine_.loadFrames(path); }
  void reloadFrames(const std::wstring& path) override { engine_.reloadFrames(path); }

 private:
  Q47SimulationEngine engine_;
};

}  // namespace

std::unique_ptr<Q47SimulationService> createQ47Simulation(xml::Xml& xml, status::Status* status, Q47ReplySink replies,
                                                          const std::wstring& mainDirectory,
                                                          const std::wstring& productName) {
  // The empty braces are the message poster: errors of this engine are traced but not posted. A
  // null status is accepted and makes every module count as simulated.
  return std::make_unique<Q47SimulationOwnEngine>(
      Q47SimulationRoots{status, &xml, std::move(replies), {}, mainDirectory, productName});
}

}  // namespace q47simulation
