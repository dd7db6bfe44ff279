/*
 * Sorts the blocks of one valid answer frame between the meters and the system status, then
 * settles the meters as a whole: one failed device block discards those of the entire frame.
 */
#include "coredriverusb/AnswerDispatch.h"

namespace coredriverusb {

AnswerOutcome dispatchAnswer(const ReceivedFrame& frame, std::span<const std::uint8_t> received,
                             MeterStatus& meters, SystemStatus& system) {
  AnswerOutcome outcome;
  if (!frame.valid) return outcome;
  std::int32_t totalMeterIndex = 0;
  bool meterBlocks = false;
  for (const BlockRecord& record : frame.records) {
    if (record.kind == kDeviceBlock) {
      const std::int32_t taken = meters.parseMeterBlock(record, received, totalMeterIndex);
      // Zero means failure and a negative result a skipped block; the loop goes on, so status
      // blocks behind a bad meter block still get through.
      if (taken == 0) outcome.dspReadFail = true;
      if (taken > 0) meterBlocks = true;
    } else if (record.kind == kControlBlock || record.kind == kClockBlock) {
      system.onStatusBlock(record, received);
    }
  }
  if (outcome.dspReadFail) {
    // A block that failed after others were taken leaves nothing behind either.
    meters.discard();
    return outcome;
  }
  if (meterBlocks) {
    meters.publish();
    outcome.published = true;
  }
  return outcome;
}

}  // namespace coredriverusb
