#pragma once
// The record of store transactions and of what the game granted for them, in purchases.db in
// the save folder. It is what makes a purchase count once even when the game dies at the worst
// moment:
//   1. the store records a transaction as pending before it hands it to the game;
//   2. the game grants through GrantOnce(transactionId, grant): the grant and its record commit
//      together, and a transaction already granted is not granted again;
//   3. when the game answers Complete the transaction is acknowledged.
// A death between 2 and 3 leaves the transaction pending; it is delivered again at the next
// start and GrantOnce turns the second delivery into a no-op.
#include "platform/services/ServiceDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace mf {
struct LedgerTransaction {
    std::string transactionId;
    std::string productId;
    std::string recordedUtc; // ISO-8601
};

class PurchaseLedger {
  public:
    enum class GrantResult { Granted, AlreadyGranted, Failed };

    static constexpr const char* FileName = "purchases.db";

    explicit PurchaseLedger(const std::string& saveDir);
    // A ledger in memory, for a run without a store: open and empty, and nothing in it lasts.
    struct InMemory {};
    explicit PurchaseLedger(InMemory);

    bool IsOpen() const { return open_; }
    const std::string& Error() const { return db_.Error(); }

    // A transaction id seen again keeps its first record (and its state).
    bool RecordPending(const std::string& transactionId, const std::string& productId);
    bool MarkAcknowledged(const std::string& transactionId);
    // Pending transactions, oldest first.
    std::vector<LedgerTransaction> Unacknowledged();
    // Every transaction, oldest first.
    std::vector<LedgerTransaction> Transactions();
    bool IsGranted(const std::string& transactionId);

    // Runs `grant` unless this transaction was granted before, and records the grant in the same
    // database transaction. The record is written before `grant` runs, so a failure to record it
    // means nothing was granted and the purchase stays pending, to be offered again rather than
    // lost; only the final commit can fail after `grant` (a disk that refuses writes), and that is
    // logged and answered with Failed. `grant` changes game state and must not call the ledger.
    GrantResult GrantOnce(const std::string& transactionId, const std::function<void()>& grant);

  private:
    ServiceDatabase db_;
    bool open_ = false;
};
} // namespace mf
