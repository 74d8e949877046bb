// The bank's payments group: the settings' "payments"/"group", which is set
// to "B" when the settings have none. Main thread only.
#pragma once

#include <string>

// Read once; later calls answer the first answer.
const std::string& getPaymentsGroup();
// Forgets the cached answer, so the next call reads the settings again. The
// application calls it at shut-down.
void resetPaymentsGroup();
