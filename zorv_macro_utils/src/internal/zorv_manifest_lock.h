// A reader-writer lock whose writer can become a reader without letting
// another writer in between; the standard shared_mutex cannot do that.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <shared_mutex>

namespace zorv_macro_utils::zorv_manifest {

// Meets the SharedMutex requirements that std::unique_lock and
// std::shared_lock use. Waiting writers hold back new readers, so a stream
// of readers cannot starve a writer.
class ReaderWriterLock {
 public:
  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();
  // The calling thread holds the lock exclusively; afterwards it holds it
  // shared, and other readers may join.
  void unlock_and_lock_shared();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  size_t readers_ = 0;
  size_t waiting_writers_ = 0;
  bool writing_ = false;
};

// Turns the held write lock into a read lock with no gap between them.
std::shared_lock<ReaderWriterLock> downgrade(std::unique_lock<ReaderWriterLock> write);

}  // namespace zorv_macro_utils::zorv_manifest
