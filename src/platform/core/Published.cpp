/*
 * Reports an empty manager slot to the log and stderr, then aborts, so Published::Require never
 * returns null.
 */
#include "platform/core/Published.h"

#include "platform/Log.h"

#include <cstdio>
#include <cstdlib>

namespace mf {
void MissingManager(const char* name) {
    LogError("{} is missing: the scene was built without it", name);
    std::fprintf(stderr, "fatal: %s is missing: the scene was built without it\n", name);
    std::fflush(stderr);
    std::abort();
}
} // namespace mf
