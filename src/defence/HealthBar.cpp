#include "defence/HealthBar.h"

namespace mf {
void HealthBar::SetHealthBar(float) {
    // The bar's picture arrives with the zombies' art.
}
} // namespace mf
