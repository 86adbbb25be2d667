// A mkostemps that makes the file, then sends its own process the signal QUINDLE_NAMING_SIGNAL
// names, preloaded (LD_PRELOAD) into the tool: the signal comes the instant a named temporary
// file exists, before its maker has done anything more.

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>

extern "C" int mkostemps(char* name, int suffix, int flags)
{
    using TMake = int (*)(char*, int, int);
    static const auto make = reinterpret_cast<TMake>(::dlsym(RTLD_NEXT, "mkostemps"));
    const int fd = make(name, suffix, flags);
    if (const char* signal = std::getenv("QUINDLE_NAMING_SIGNAL"))
        std::raise(std::atoi(signal));
    return fd;
}
