#pragma once
// One save moment (the pause broadcast, the saves at quit) held for a scope: everything saved while it
// lives lands on Commit(), and nothing of it if the scope is left without Commit(), an exception included.
#include "platform/storage/SaveStore.h"

namespace mf {
class SaveMoment {
  public:
    explicit SaveMoment(SaveStore& store) : store_(store) { store_.BeginSaveMoment(); }
    ~SaveMoment() {
        if (open_) store_.RollbackSaveMoment();
    }
    SaveMoment(const SaveMoment&) = delete;
    SaveMoment& operator=(const SaveMoment&) = delete;

    // False when the moment did not land (a save inside it failed, or it was rolled back).
    bool Commit() {
        if (!open_) return false;
        open_ = false;
        return store_.CommitSaveMoment();
    }
    void Rollback() {
        if (open_) store_.RollbackSaveMoment();
        open_ = false;
    }

  private:
    SaveStore& store_;
    bool open_ = true;
};
} // namespace mf
