#include "platform/windows/FontConfigAhead.h"

#ifdef ORVALIS_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <pthread.h>
#include <sched.h>
#include <signal.h>

namespace {

void* readConfiguration(void*)
{
    FcInit();
    return nullptr;
}

} // namespace
#endif

void AfxReadFontConfigurationAhead()
{
#ifdef ORVALIS_HAVE_FONTCONFIG
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return;
    // A new thread is queued on the processor of the thread that made it, and the two then share
    // it while the start keeps that processor busy: the reading would only take its time from
    // the start's. Any other processor the process may use serves.
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const int current = ::sched_getcpu();
    if (current >= 0 && ::sched_getaffinity(0, sizeof processors, &processors) == 0 &&
        CPU_ISSET(current, &processors) && CPU_COUNT(&processors) > 1) {
        CPU_CLR(current, &processors);
        ::pthread_attr_setaffinity_np(&attributes, sizeof processors, &processors);
    }
    // Not joined: the reading is bounded by the configuration, as it is for Qt, and a process
    // that ends sooner ends it. Without a thread Qt reads the configuration itself.
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The thread blocks every signal: the process's signals are handled on the threads that
    // expect them, and none breaks off a read of the configuration halfway.
    sigset_t all;
    sigset_t before;
    ::sigfillset(&all);
    const bool masked = ::pthread_sigmask(SIG_SETMASK, &all, &before) == 0;
    pthread_t thread;
    ::pthread_create(&thread, &attributes, readConfiguration, nullptr);
    if (masked)
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ::pthread_attr_destroy(&attributes);
#endif
}
