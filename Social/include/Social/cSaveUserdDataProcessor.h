// cSaveUserdDataProcessor: hands the player's record of a done
// cFacebookAuthorizeOperation to the tournament manager. Attached to any
// other kind of operation it does nothing.
#pragma once

#include "Social/iDataProcessor.h"

class cSaveUserdDataProcessor : public iDataProcessor {
 public:
  void process(iOperation* operation) override;
};
