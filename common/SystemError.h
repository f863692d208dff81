// errno after a failed call, as the commands report it.
#pragma once

#include <cerrno>

// EIO should a library call fail without saying why, so that a message never reads "Success".
inline int LastSystemError() { return errno != 0 ? errno : EIO; }
