#include "translate/background_write.h"

#include <cstdio>

#include "translate/output.h"
#include "translate/streaming_copy.h"

#if defined(__GLIBC__)
#include <sys/stat.h>

#include <array>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>
#include <thread>
#endif

namespace tagwrt {

#if defined(__GLIBC__)

// What the translation and the writer share; the lock guards all but the
// thread itself, which only the translation touches.
struct BackgroundWrite {
  std::mutex lock;
  std::condition_variable changed;
  std::thread thread;
  bool running = false;  // a writer thread works for the file
  std::FILE* destination = nullptr;
  // A copy of what was handed on: the writer never reads the buffer the
  // translation writes to. Where both touch one buffer, each store of the
  // translation waits for its cache line to come back from the writer's
  // processor, and the translation takes up to twice as long; a plain copy
  // waits for the lines of this one alike, a streaming copy does not.
  alignas(STREAMING_ALIGNMENT) std::array<char, OUTPUT_BUFFER_SIZE> waiting;
  std::size_t waiting_size = 0;  // 0: the writer is idle
  bool failed = false;
  bool stop = false;
};

namespace {

void write_what_is_handed_on(BackgroundWrite& shared) {
  std::unique_lock<std::mutex> hold(shared.lock);
  for (;;) {
    shared.changed.wait(
        hold, [&] { return shared.waiting_size != 0 || shared.stop; });
    if (shared.waiting_size == 0) return;
    const std::size_t size = shared.waiting_size;
    hold.unlock();
    const bool written =
        std::fwrite(shared.waiting.data(), 1, size, shared.destination) == size;
    hold.lock();
    shared.failed = shared.failed || !written;
    shared.waiting_size = 0;
    shared.changed.notify_all();
  }
}

// Waits until the writer is idle; returns whether a write failed.
bool wait_for_writer(BackgroundWrite& shared) {
  std::unique_lock<std::mutex> hold(shared.lock);
  shared.changed.wait(hold, [&] { return shared.waiting_size == 0; });
  return shared.failed;
}

// Ends the writer once it is idle; returns whether a write failed.
bool stop_writer(BackgroundWrite& shared) {
  wait_for_writer(shared);
  {
    std::lock_guard<std::mutex> hold(shared.lock);
    shared.stop = true;
  }
  shared.changed.notify_all();
  shared.thread.join();
  shared.running = false;
  return shared.failed;
}

// Waits until the writer is idle; a failed write ends the writer and the
// run.
void wait_or_die(BackgroundWrite& shared) {
  if (wait_for_writer(shared)) {
    stop_writer(shared);
    report_write_error();
  }
}

bool is_regular_file(std::FILE* stream) {
  struct stat status;
  return fstat(fileno(stream), &status) == 0 && S_ISREG(status.st_mode);
}

// A writer for the file, started if the destination is one to write in the
// background and a thread can be had; nullptr otherwise. Asked once a file.
BackgroundWrite* writer_for(TranslationContext& context) {
  BackgroundWrite* shared = context.background;
  if (shared != nullptr && shared->running) return shared;
  if (context.flags & WRITE_AT_ONCE) return nullptr;
  if (context.destination == stdout || !is_regular_file(context.destination)) {
    context.flags |= WRITE_AT_ONCE;
    return nullptr;
  }
  try {
    if (shared == nullptr) context.background = shared = new BackgroundWrite;
    shared->destination = context.destination;
    shared->waiting_size = 0;
    shared->failed = shared->stop = false;
    shared->thread = std::thread(write_what_is_handed_on, std::ref(*shared));
  } catch (const std::exception&) {  // no memory or no thread: write at once
    context.flags |= WRITE_AT_ONCE;
    return nullptr;
  }
  shared->running = true;
  return shared;
}

}  // namespace

void hand_on_output(TranslationContext& context) {
  if (context.output_used == 0) return;
  BackgroundWrite* shared = writer_for(context);
  if (shared == nullptr) {
    flush_output(context);
    return;
  }
  wait_or_die(*shared);
  {
    std::lock_guard<std::mutex> hold(shared->lock);
    streaming_copy(shared->waiting.data(), context.output.data(),
                   context.output_used);
    shared->waiting_size = context.output_used;
  }
  shared->changed.notify_all();
  context.output_used = 0;
}

void finish_background_write(TranslationContext& context) {
  BackgroundWrite* shared = context.background;
  if (shared != nullptr && shared->running) wait_or_die(*shared);
}

void end_background_write(TranslationContext& context) {
  BackgroundWrite* shared = context.background;
  if (shared != nullptr && shared->running && stop_writer(*shared)) {
    report_write_error();
  }
}

#else

void hand_on_output(TranslationContext& context) { flush_output(context); }

void finish_background_write(TranslationContext&) {}

void end_background_write(TranslationContext&) {}

#endif

}  // namespace tagwrt
