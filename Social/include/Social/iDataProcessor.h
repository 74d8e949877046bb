// iDataProcessor: what an operation does with its result once it is done.
// The operation's owner calls finish, which calls process with the
// operation; a processor knows the concrete class it was written for and
// reads that operation's result directly. Processors are made with new by
// whoever attaches them and deleted by the operation that holds them.
#pragma once

class iOperation;

class iDataProcessor {
 public:
  virtual ~iDataProcessor() = default;
  virtual void process(iOperation* operation) = 0;
};
