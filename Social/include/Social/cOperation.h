// cOperation: the base of every concrete operation. It registers itself in
// the operation registry when constructed (members that are operations
// register after their container, in declaration order, so a container with
// two members takes three consecutive ids, its own the lowest) and
// unregisters when destroyed. It owns its data processor.
#pragma once

#include "Social/iOperation.h"

class cOperation : public iOperation {
 public:
  cOperation();
  cOperation(const cOperation&) = delete;
  cOperation& operator=(const cOperation&) = delete;
  ~cOperation() override;

  // Does nothing; retryable operations override it.
  void reset() override {}
  void finish() override;
  void setDataProcessor(iDataProcessor* processor) override;

  int getId() const { return m_id; }
  iDataProcessor* getDataProcessor() const { return m_processor; }

 protected:
  iDataProcessor* m_processor = nullptr;  // owned
  int m_id;
};
