#include "defence/TypeUnit.h"

namespace mf {
void TypeUnit::StartShooting() {
    // Shooters do not fire yet: the firing routine comes with the fight.
}
} // namespace mf
