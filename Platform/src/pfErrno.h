// Inside the platform layer only: recording errno as the last error text.
#pragma once

namespace pf {

// Stores strerror(err) followed by a line break as the last error text.
void setLastErrorFromErrno(int err);

}  // namespace pf
