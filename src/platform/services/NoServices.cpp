#include "platform/services/NoServices.h"

namespace mf {
void NoPurchasing::Initialize(const std::vector<ProductDefinition>&, PurchaseListener& listener) {
    listener.OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
}

PurchaseLedger& NoPurchasing::Ledger() {
    if (!ledger_) ledger_ = std::make_unique<PurchaseLedger>(PurchaseLedger::InMemory{});
    return *ledger_;
}

void NoPurchasing::RestoreTransactions(const std::function<void(bool)>& done) {
    if (done) done(false);
}

namespace {
// The settings of the silent sound, for the whole process: the manager keeps a reference.
Preferences& SilentSettings() {
    static MemoryPreferences* settings = new MemoryPreferences;
    return *settings;
}
} // namespace

SilentAudio::SilentAudio() : AudioManager(SilentSettings()) {}
} // namespace mf
