#include "app/Application.h"

#include <cstdio>

namespace mf {
int RunMain(int, char**) {
    std::puts("mergefront");
    return 0;
}
} // namespace mf
