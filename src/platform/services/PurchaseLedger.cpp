/*
 * Keeps two tables keyed by transaction id: what the store recorded, with a pending or
 * acknowledged state, and what was granted. The two are independent: GrantOnce never touches the
 * state, and MarkAcknowledged never looks at the grants. That is why a transaction can be granted
 * and still pending, and is then listed by Unacknowledged again. Every method first checks open_,
 * so a ledger that failed to open answers false, empty or Failed.
 */
#include "platform/services/PurchaseLedger.h"

#include "platform/Log.h"

#include <filesystem>

namespace mf {
namespace {
// IF NOT EXISTS lets this run at every start and leave existing rows alone. The CHECK limits state
// to the two words the queries below use.
bool MakeTables(ServiceDatabase& db) {
    return db.IsOpen() && db.Exec("CREATE TABLE IF NOT EXISTS transactions("
                                  " transaction_id TEXT PRIMARY KEY,"
                                  " product_id TEXT NOT NULL,"
                                  " state TEXT NOT NULL CHECK (state IN ('pending', 'acknowledged')),"
                                  " recorded_utc TEXT NOT NULL);"
                                  "CREATE TABLE IF NOT EXISTS grants("
                                  " transaction_id TEXT PRIMARY KEY,"
                                  " granted_utc TEXT NOT NULL);");
}
} // namespace

PurchaseLedger::PurchaseLedger(const std::string& saveDir)
    : db_((std::filesystem::path(saveDir) / FileName).string()) {
    open_ = MakeTables(db_);
}

// SQLite's own name for a database that lives in memory and goes with its handle.
PurchaseLedger::PurchaseLedger(InMemory) : db_(":memory:") {
    open_ = MakeTables(db_);
}

// True means no error, not a new row: for an id already present OR IGNORE skips the insert and Run
// still succeeds.
bool PurchaseLedger::RecordPending(const std::string& transactionId, const std::string& productId) {
    if (!open_) return false;
    ServiceDatabase::Statement insert(db_,
                                      "INSERT OR IGNORE INTO transactions"
                                      " (transaction_id, product_id, state, recorded_utc)"
                                      " VALUES (?1, ?2, 'pending', strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))");
    return insert.Bind(1, transactionId).Bind(2, productId).Run();
}

bool PurchaseLedger::MarkAcknowledged(const std::string& transactionId) {
    if (!open_) return false;
    ServiceDatabase::Statement update(
        db_, "UPDATE transactions SET state = 'acknowledged' WHERE transaction_id = ?1");
    return update.Bind(1, transactionId).Run();
}

std::vector<LedgerTransaction> PurchaseLedger::Unacknowledged() {
    std::vector<LedgerTransaction> pending;
    if (!open_) return pending;
    // rowid follows the order of insertion here, while recorded_utc counts whole seconds and would
    // tie for two purchases within one second.
    ServiceDatabase::Statement select(db_, "SELECT transaction_id, product_id, recorded_utc FROM transactions"
                                           " WHERE state = 'pending' ORDER BY rowid");
    while (select.Step())
        pending.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2)});
    return pending;
}

std::vector<LedgerTransaction> PurchaseLedger::Transactions() {
    std::vector<LedgerTransaction> all;
    if (!open_) return all;
    ServiceDatabase::Statement select(db_, "SELECT transaction_id, product_id, recorded_utc FROM transactions"
                                           " ORDER BY rowid");
    while (select.Step())
        all.push_back({select.ColumnText(0), select.ColumnText(1), select.ColumnText(2)});
    return all;
}

// A failed query also reads as false, so the answer alone does not prove that a grant is absent.
// GrantOnce makes its own check inside its transaction.
bool PurchaseLedger::IsGranted(const std::string& transactionId) {
    if (!open_) return false;
    ServiceDatabase::Statement select(db_, "SELECT 1 FROM grants WHERE transaction_id = ?1");
    return select.Bind(1, transactionId).Step();
}

PurchaseLedger::GrantResult PurchaseLedger::GrantOnce(const std::string& transactionId,
                                                      const std::function<void()>& grant) {
    if (!open_) return GrantResult::Failed;
    // IMMEDIATE takes the write lock now, so no second connection can slip a grant in between
    // our check and our insert.
    if (!db_.Exec("BEGIN IMMEDIATE")) return GrantResult::Failed;
    {
        ServiceDatabase::Statement select(db_, "SELECT 1 FROM grants WHERE transaction_id = ?1");
        const bool granted = select.Bind(1, transactionId).Step();
        // Step returns false both for no row and for an error. Without this check an unreadable
        // table would look like a transaction never granted, and the grant could run twice.
        if (select.Failed()) {
            db_.Exec("ROLLBACK");
            return GrantResult::Failed;
        }
        if (granted) {
            // Nothing was written; the commit just ends the transaction and gives up the write
            // lock. A second delivery of a granted id ends here, without running the callback.
            db_.Exec("COMMIT");
            LogInfo("Transaction {} was granted before; not granting it again", transactionId);
            return GrantResult::AlreadyGranted;
        }
    }
    ServiceDatabase::Statement insert(db_, "INSERT INTO grants (transaction_id, granted_utc)"
                                           " VALUES (?1, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))");
    if (!insert.Bind(1, transactionId).Run()) {
        db_.Exec("ROLLBACK");
        return GrantResult::Failed;
    }
    try {
        grant();
    } catch (...) {
        // Takes the new grants row back before the exception travels on, so the id does not count
        // as granted and a later delivery can try again.
        db_.Exec("ROLLBACK");
        throw;
    }
    if (!db_.Exec("COMMIT")) {
        // A commit that fails, on a busy database for instance, can leave the transaction open,
        // and the next BEGIN would then fail.
        db_.Exec("ROLLBACK");
        LogError("The grant of transaction {} could not be recorded", transactionId);
        return GrantResult::Failed;
    }
    return GrantResult::Granted;
}
} // namespace mf
