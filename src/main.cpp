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
#include <link.h>
#include <sys/auxv.h>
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

// What the process has loaded before the workbench: this program, the kernel's virtual object, the
// C library and the dynamic loader, and anything else only when something put it there (a
// preloaded library, a sanitizer's runtime).
struct LoadedBefore {
    const char* loader = nullptr;
    const char* cLibrary = nullptr;
    bool onlyOurs = true;
    bool first = true;
};

int lookAtLoaded(dl_phdr_info* info, size_t, void* data)
{
    auto& seen = *static_cast<LoadedBefore*>(data);
    if (seen.first) {
        // The program itself; the loader is the one its header names.
        seen.first = false;
        for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
            if (info->dlpi_phdr[i].p_type == PT_INTERP)
                seen.loader =
                    reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
        return 0;
    }
    const auto* vdso = reinterpret_cast<const ElfW(Ehdr)*>(::getauxval(AT_SYSINFO_EHDR));
    if (vdso && info->dlpi_phdr == reinterpret_cast<const ElfW(Phdr)*>(
                                       reinterpret_cast<const char*>(vdso) + vdso->e_phoff))
        return 0;
    const char* name = info->dlpi_name;
    const bool known = name && ((seen.loader && std::strcmp(name, seen.loader) == 0) ||
                                (seen.cLibrary && std::strcmp(name, seen.cLibrary) == 0));
    if (!known)
        seen.onlyOurs = false;
    return 0;
}

// Every symbol that the workbench and the libraries under it look up while they load is searched
// for in the process's global scope first, then in the module and the libraries it names. When
// that scope holds nothing but this program (which defines nothing they use), the C library and
// the loader, searching the module's own list first binds every symbol where a program linked
// with those libraries would bind it, and spares three objects looked into at each of some sixty
// thousand searches. Anything else in the scope has the first say in a program, and keeps it here.
int loadFlags()
{
    constexpr int kFlags = RTLD_LAZY | RTLD_GLOBAL;
    LoadedBefore seen;
    Dl_info cLibrary{};
    if (::dladdr(reinterpret_cast<void*>(&::dlopen), &cLibrary) && cLibrary.dli_fname)
        seen.cLibrary = cLibrary.dli_fname;
    if (!seen.cLibrary)
        return kFlags;
    ::dl_iterate_phdr(lookAtLoaded, &seen);
    return seen.onlyOurs && seen.loader ? kFlags | RTLD_DEEPBIND : kFlags;
}

} // namespace

// Errors go to the descriptor, not to `stderr`: a program that names a library's variable holds
// a copy of it, and the libraries searched in their own list first would bind the original.
int main(int argc, char** argv)
{
    using Outcome = CLaunchHandOver::Outcome;
    const Outcome outcome = CLaunchHandOver::Run(argc, argv);
    if (outcome == Outcome::Handed)
        return 0;
    const char* self = argc > 0 ? argv[0] : "orvalis";
    char path[PATH_MAX + sizeof ORVALIS_WORKBENCH_RELATIVE + 1];
    if (!workbenchPath(path, sizeof path)) {
        ::dprintf(STDERR_FILENO, "%s: cannot find the program's own file\n", self);
        return 127;
    }
    // Bound as the dynamic loader binds a program's libraries at its start: each library as it
    // asks (the workbench itself and Qt bind at once), all of them seen by what loads later.
    void* workbench = ::dlopen(path, loadFlags());
    if (!workbench) {
        ::dprintf(STDERR_FILENO, "%s: %s\n", self, ::dlerror());
        return 127;
    }
    using WorkbenchMain = int (*)(int, char**, int);
    const auto run = reinterpret_cast<WorkbenchMain>(::dlsym(workbench, "OrvalisWorkbenchMain"));
    if (!run) {
        ::dprintf(STDERR_FILENO, "%s: %s\n", self, ::dlerror());
        return 127;
    }
    return run(argc, argv, outcome != Outcome::Undecided);
}
