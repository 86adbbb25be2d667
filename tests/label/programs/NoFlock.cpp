// A flock that fails as it does on a file system without locks, preloaded (LD_PRELOAD) into the
// programs the staging tests run: ENOLCK, as on an NFS mount without its lock manager, or
// EOPNOTSUPP when QUINDLE_FLOCK_ERROR says so.

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern "C" int flock(int, int)
{
    const char* error = std::getenv("QUINDLE_FLOCK_ERROR");
    errno = error && std::strcmp(error, "EOPNOTSUPP") == 0 ? EOPNOTSUPP : ENOLCK;
    return -1;
}
