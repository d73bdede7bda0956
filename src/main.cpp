// The program that the desktop and the user start. It links the C library alone: a launch that
// only hands its files to the running workbench is over before the dynamic loader would have
// mapped Qt and the libraries under it. Otherwise it loads the workbench into this very process,
// so the arguments, the environment, the process and the program's own path stay those of the
// launch, and runs it.

#include "platform/shell/LaunchHandOver.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The workbench beside this program, found from the program's own file, never through a search
// path or the environment.
bool workbenchPath(char* path, size_t size)
{
    constexpr const char kRelative[] = "/" ORVALIS_WORKBENCH_RELATIVE;
    const ssize_t length = ::readlink("/proc/self/exe", path, size);
    if (length <= 0 || size_t(length) >= size)
        return false;
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (!slash || size_t(slash - path) + sizeof kRelative > size)
        return false;
    std::memcpy(slash, kRelative, sizeof kRelative);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    using Outcome = CLaunchHandOver::Outcome;
    const Outcome outcome = CLaunchHandOver::Run(argc, argv);
    if (outcome == Outcome::Handed)
        return 0;
    const char* self = argc > 0 ? argv[0] : "orvalis";
    char path[PATH_MAX + sizeof ORVALIS_WORKBENCH_RELATIVE + 1];
    if (!workbenchPath(path, sizeof path)) {
        std::fprintf(stderr, "%s: cannot find the program's own file\n", self);
        return 127;
    }
    // Bound as the dynamic loader binds a program's libraries at its start: each library as it
    // asks (the workbench itself and Qt bind at once), all of them seen by what loads later.
    void* workbench = ::dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
    if (!workbench) {
        std::fprintf(stderr, "%s: %s\n", self, ::dlerror());
        return 127;
    }
    using WorkbenchMain = int (*)(int, char**, int);
    const auto run = reinterpret_cast<WorkbenchMain>(::dlsym(workbench, "OrvalisWorkbenchMain"));
    if (!run) {
        std::fprintf(stderr, "%s: %s\n", self, ::dlerror());
        return 127;
    }
    return run(argc, argv, outcome != Outcome::Undecided);
}
