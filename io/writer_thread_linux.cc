#include <sched.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

#include "io/sink_size.h"
#include "io/streaming_copy.h"
#include "io/writer_thread.h"

namespace tagwrt {

// What the translation and the writer share. start_writer sets it all
// before the thread exists; from then on the lock guards all but the
// thread itself, which only the translation touches, and waiting_size and
// stop, changed under the lock only, may be read without it.
struct WriterThread {
  std::mutex lock;
  std::condition_variable changed;
  std::thread thread;
  std::FILE* stream = nullptr;
  // A copy of what was handed on: the writer never reads the buffer the
  // translation writes to. Where both touch one buffer, each store of the
  // translation waits for its cache line to come back from the writer's
  // processor; a plain copy waits for the lines of this one alike, a
  // streaming copy does not (bench/README.md).
  alignas(STREAMING_ALIGNMENT) std::array<char, SINK_BUFFER_SIZE> waiting;
  std::atomic<std::size_t> waiting_size = 0;  // 0: the writer is idle
  bool failed = false;
  std::atomic<bool> stop = false;
  // The translation's looks still to be skipped (look_for), and how many
  // of its looks in a row found nothing; the writer keeps its own count.
  // Only the translation touches them.
  int translation_skips = 0;
  int looks_in_vain = 0;
};

namespace {

// How long either thread looks for what it waits for before it sleeps. A
// wait is usually short, as a run takes about as long to translate as to
// write, and waking a thread that sleeps takes longer than that on many
// machines, virtual ones most of all (bench/README.md). With a single
// processor the other thread could not run while one looks; there no
// writer is started at all.
constexpr std::chrono::microseconds SPIN_TIME{200};
// A look that found nothing in all that time says the other thread is
// not running, mostly (a busy processor took its place, under make -j or
// beside another program): the next looks of this thread are skipped, so
// that it sleeps at once and leaves its processor to the other, until
// they are used up and a look may pay again.
constexpr int LOOKS_SKIPPED = 16;
// So many looks in vain in a row, and the writer costs more than it gives:
// each hand-on wakes a thread that must wait for a processor.
constexpr int LOOKS_IN_VAIN_MOST = 8;

bool has_more_than_one_processor() {
  cpu_set_t processors;
  return sched_getaffinity(0, sizeof processors, &processors) == 0 &&
         CPU_COUNT(&processors) > 1;
}

void pause_a_moment() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

bool has_work(const WriterThread& writer) {
  return writer.waiting_size.load(std::memory_order_acquire) != 0 ||
         writer.stop.load(std::memory_order_acquire);
}

bool is_idle(const WriterThread& writer) {
  return writer.waiting_size.load(std::memory_order_acquire) == 0;
}

enum class Awaited { WORK, IDLE };

enum class Look { SKIPPED, FOUND, IN_VAIN };

// Looks for what is awaited for a while, without the lock, unless looks
// are to be skipped (skips, the calling thread's own count); the caller
// then waits for it under the lock as usual.
Look look_for(const WriterThread& writer, Awaited awaited, int& skips) {
  if (skips > 0) {
    --skips;
    return Look::SKIPPED;
  }
  const auto until = std::chrono::steady_clock::now() + SPIN_TIME;
  while (awaited == Awaited::WORK ? !has_work(writer) : !is_idle(writer)) {
    for (int i = 0; i < 32; ++i) pause_a_moment();
    if (std::chrono::steady_clock::now() > until) {
      skips = LOOKS_SKIPPED;
      return Look::IN_VAIN;
    }
  }
  return Look::FOUND;
}

void write_what_is_handed_on(WriterThread& writer) {
  int skips = 0;  // the writer's own looks to skip
  std::unique_lock<std::mutex> hold(writer.lock);
  for (;;) {
    if (!has_work(writer)) {
      hold.unlock();
      look_for(writer, Awaited::WORK, skips);
      hold.lock();
    }
    writer.changed.wait(hold, [&] { return has_work(writer); });
    if (writer.waiting_size == 0) return;
    const std::size_t size = writer.waiting_size;
    hold.unlock();
    const bool written =
        std::fwrite(writer.waiting.data(), 1, size, writer.stream) == size;
    hold.lock();
    writer.failed = writer.failed || !written;
    writer.waiting_size = 0;
    writer.changed.notify_all();
  }
}

// Ends the thread of an idle writer.
void end_thread(WriterThread& writer) {
  {
    std::lock_guard<std::mutex> hold(writer.lock);
    writer.stop = true;
  }
  writer.changed.notify_all();
  writer.thread.join();
}

}  // namespace

void FreeWriter::operator()(WriterThread* writer) const {
  if (writer->thread.joinable()) stop_writer(*writer);
  delete writer;
}

bool start_writer(WriterSlot& slot, std::FILE* stream) {
  // On one processor the two threads only take turns, and each hand-on
  // costs two switches: the translation writes at once instead.
  if (!has_more_than_one_processor()) return false;
  if (slot == nullptr) {
    // Without memory for a writer the file is simply written at once: the
    // handler that would end the run is kept out of this one allocation.
    const std::new_handler ends_the_run = std::set_new_handler(nullptr);
    slot.reset(new (std::nothrow) WriterThread);
    std::set_new_handler(ends_the_run);
    if (slot == nullptr) return false;
  }
  WriterThread& writer = *slot;
  writer.stream = stream;
  writer.waiting_size = 0;
  writer.failed = false;
  writer.stop = false;
  writer.translation_skips = 0;
  writer.looks_in_vain = 0;
  // std::thread reports a failure only by throwing; without a thread, too,
  // the file is written at once.
  try {
    writer.thread = std::thread(write_what_is_handed_on, std::ref(writer));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool writer_pays(const WriterThread& writer) {
  return writer.looks_in_vain < LOOKS_IN_VAIN_MOST;
}

bool writer_running(const WriterSlot& slot) {
  return slot != nullptr && slot->thread.joinable();
}

// The one place a failed write stops the writer.
bool wait_until_idle(WriterThread& writer) {
  switch (look_for(writer, Awaited::IDLE, writer.translation_skips)) {
  case Look::FOUND:
    writer.looks_in_vain = 0;
    break;
  case Look::IN_VAIN:
    ++writer.looks_in_vain;
    break;
  case Look::SKIPPED:
    break;
  }
  std::unique_lock<std::mutex> hold(writer.lock);
  writer.changed.wait(hold, [&] { return is_idle(writer); });
  if (!writer.failed) return true;
  hold.unlock();
  end_thread(writer);
  return false;
}

bool hand_on_to_writer(WriterThread& writer, const char* bytes,
                       std::size_t size) {
  if (!wait_until_idle(writer)) return false;
  {
    std::lock_guard<std::mutex> hold(writer.lock);
    streaming_copy(writer.waiting.data(), bytes, size);
    writer.waiting_size = size;
  }
  writer.changed.notify_all();
  return true;
}

bool stop_writer(WriterThread& writer) {
  if (!wait_until_idle(writer)) return false;
  end_thread(writer);
  return true;
}

}  // namespace tagwrt
