// Stands in for a library that the user preloads into every program: it defines a function that
// Qt calls while the workbench starts, leaves a mark that its own definition was the one called,
// and hands the call on to the C library.

#include <cstdlib>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

extern "C" __attribute__((visibility("default"))) char* setlocale(int category, const char* locale)
{
    if (const char* mark = std::getenv("ORVALIS_TEST_PRELOAD_MARK")) {
        const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    using Setlocale = char* (*)(int, const char*);
    static const auto next = reinterpret_cast<Setlocale>(::dlsym(RTLD_NEXT, "setlocale"));
    return next ? next(category, locale) : nullptr;
}
