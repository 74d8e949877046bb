// iOperation: one asynchronous request of the social and tournament
// features, stepped once per frame by its owner until it is done or failed.
//
// The owner's protocol: create it, attach its processor, call update every
// frame; on done call finish (the processor stores the result), then delete
// it; on failed delete it without finish. Nothing else steps operations.
#pragma once

class iDataProcessor;

class iOperation {
 public:
  // Statuses returned by update.
  static constexpr int kRunning = 0;
  static constexpr int kDone = 1;
  static constexpr int kFailed = 2;

  virtual ~iOperation() = default;
  // Advances by one frame (dt in seconds) and returns the status; once done
  // or failed the status stays, unless reset is called.
  virtual int update(float dt) = 0;
  // Forgets progress, so that the next update asks again (where supported).
  virtual void reset() = 0;
  // Hands the done operation to its processor; changes and deletes nothing.
  virtual void finish() = 0;
  // Takes ownership; the old processor is deleted unless it is the same one.
  virtual void setDataProcessor(iDataProcessor* processor) = 0;
};
