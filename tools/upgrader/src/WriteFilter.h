#pragma once

// The console's write filter: an overlay that keeps the system volume
// unchanged until it is committed, and its hibernate-once-resume-many mode
// (REVO). The update handler commits it and switches REVO around an update;
// the entry checks it at exit.

class WriteFilter {
 public:
  virtual ~WriteFilter() = default;
  // Whether every protected volume is protected (true for none); false when
  // the list of protected volumes cannot be had.
  virtual bool allVolumesProtected() = 0;
  // Whether the volume is open and REVO is active on it.
  virtual bool revoActive() = 0;
  // These answer whether the filter did it.
  virtual bool activateRevo() = 0;
  virtual bool deactivateRevo() = 0;
  virtual bool commit() = 0;
  // Lets go of the volume; nothing after this succeeds.
  virtual void close() = 0;
};
