/*
 * Base of operations that hold a registry id for their lifetime and own an optional processor, run
 * by finish.
 */
#include "Social/cOperation.h"

#include "Social/cOperationRegistry.h"
#include "Social/iDataProcessor.h"

cOperation::cOperation() : m_id(cOperationRegistry::obtain().add(this)) {}

cOperation::~cOperation() {
  if (cOperationRegistry* registry = cOperationRegistry::getInstance()) registry->remove(m_id);
  delete m_processor;
}

void cOperation::finish() {
  if (m_processor) m_processor->process(this);
}

void cOperation::setDataProcessor(iDataProcessor* processor) {
  // Setting the same processor again must not delete it.
  if (processor == m_processor) return;
  delete m_processor;
  m_processor = processor;
}
