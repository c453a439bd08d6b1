/*
 * A reader-writer lock built on one mutex and one condition variable, with writers preferred: a
 * waiting writer holds back new readers. A thread that already holds the read lock must therefore
 * not take it again, since it could wait forever behind such a writer.
 */
#include "zorv_macro_utils/src/internal/zorv_manifest_lock.h"

namespace zorv_macro_utils::zorv_manifest {

void ReaderWriterLock::lock() {
  std::unique_lock guard(mutex_);
  ++waiting_writers_;
  changed_.wait(guard, [&] { return !writing_ && readers_ == 0; });
  --waiting_writers_;
  writing_ = true;
}

void ReaderWriterLock::unlock() {
  {
    std::lock_guard guard(mutex_);
    writing_ = false;
  }
  changed_.notify_all();
}

void ReaderWriterLock::lock_shared() {
  std::unique_lock guard(mutex_);
  changed_.wait(guard, [&] { return !writing_ && waiting_writers_ == 0; });
  ++readers_;
}

void ReaderWriterLock::unlock_shared() {
  bool last;
  {
    std::lock_guard guard(mutex_);
    last = --readers_ == 0;
  }
  if (last) changed_.notify_all();
}

void ReaderWriterLock::unlock_and_lock_shared() {
  {
    std::lock_guard guard(mutex_);
    writing_ = false;
    // Set in the same critical section that clears `writing_`, so no writer can slip in between.
    readers_ = 1;
  }
  changed_.notify_all();
}

std::shared_lock<ReaderWriterLock> downgrade(std::unique_lock<ReaderWriterLock> write) {
  ReaderWriterLock* lock = write.release();
  lock->unlock_and_lock_shared();
  // The read lock is already held, so it is adopted, not taken again.
  return std::shared_lock(*lock, std::adopt_lock);
}

}  // namespace zorv_macro_utils::zorv_manifest
