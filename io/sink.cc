#include "io/sink.h"

#include <utility>

#include "io/file_identity.h"

#if defined(__GLIBC__)
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#endif

namespace tagwrt {
namespace {

// Every write of either thread. Each function here answers true when all
// went well.
bool write_all(std::FILE* stream, const char* bytes, std::size_t size) {
  return std::fwrite(bytes, 1, size, stream) == size;
}

}  // namespace

// The writer thread exists only with the GNU C library: elsewhere the C++
// library may have no threads, and everything is written at once.
#if defined(__GLIBC__)

// What the translation and the writer share; the lock guards all but the
// thread itself, which only the translation touches. waiting_size and stop
// are changed under the lock only, and may be read without it.
struct WriterThread {
  std::mutex lock;
  std::condition_variable changed;
  std::thread thread;
  std::FILE* stream = nullptr;
  // A copy of what was handed on: the writer never reads the buffer the
  // translation writes to. Where both touch one buffer, each store of the
  // translation waits for its cache line to come back from the writer's
  // processor, and the translation takes up to twice as long; a plain copy
  // waits for the lines of this one alike, a streaming copy does not.
  alignas(STREAMING_ALIGNMENT) std::array<char, SINK_BUFFER_SIZE> waiting;
  std::atomic<std::size_t> waiting_size = 0;  // 0: the writer is idle
  bool failed = false;
  std::atomic<bool> stop = false;
  bool may_spin = false;  // the process has more than one processor
};

namespace {

// How long either thread looks for what it waits for before it sleeps. A
// wait is usually short, as a run takes about as long to translate as to
// write, and waking a thread that sleeps takes longer than that on many
// machines, virtual ones most of all: to a file, a run took 1.1 times as
// long without the look. With a single processor the other thread cannot
// run while one looks, so there it sleeps at once.
constexpr std::chrono::microseconds SPIN_TIME{200};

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

bool has_come(const WriterThread& writer, Awaited awaited) {
  return awaited == Awaited::WORK ? has_work(writer) : is_idle(writer);
}

// Looks for what is awaited for a while, without the lock; the caller then
// waits for it under the lock as usual.
void look_for(const WriterThread& writer, Awaited awaited) {
  if (!writer.may_spin) return;
  const auto until = std::chrono::steady_clock::now() + SPIN_TIME;
  while (!has_come(writer, awaited)) {
    for (int i = 0; i < 32; ++i) pause_a_moment();
    if (std::chrono::steady_clock::now() > until) return;
  }
}

void write_what_is_handed_on(WriterThread& writer) {
  std::unique_lock<std::mutex> hold(writer.lock);
  for (;;) {
    if (!has_work(writer)) {
      hold.unlock();
      look_for(writer, Awaited::WORK);
      hold.lock();
    }
    writer.changed.wait(hold, [&] { return has_work(writer); });
    if (writer.waiting_size == 0) return;
    const std::size_t size = writer.waiting_size;
    hold.unlock();
    const bool written = write_all(writer.stream, writer.waiting.data(), size);
    hold.lock();
    writer.failed = writer.failed || !written;
    writer.waiting_size = 0;
    writer.changed.notify_all();
  }
}

bool is_running(const Sink& sink) {
  return sink.writer != nullptr && sink.writer->thread.joinable();
}

// Waits until the writer is idle.
bool all_written(WriterThread& writer) {
  look_for(writer, Awaited::IDLE);
  std::unique_lock<std::mutex> hold(writer.lock);
  writer.changed.wait(hold, [&] { return is_idle(writer); });
  return !writer.failed;
}

// Ends the writer once it is idle.
bool stop_writer(WriterThread& writer) {
  const bool written = all_written(writer);
  {
    std::lock_guard<std::mutex> hold(writer.lock);
    writer.stop = true;
  }
  writer.changed.notify_all();
  writer.thread.join();
  return written;
}

bool stop_running_writer(Sink& sink) {
  return !is_running(sink) || stop_writer(*sink.writer);
}

// Waits until everything handed on is written; a failed write stops the
// writer, so that the caller may end the process at once.
bool settle(Sink& sink) {
  if (!is_running(sink) || all_written(*sink.writer)) return true;
  stop_writer(*sink.writer);
  return false;
}

// The running writer of the sink, or nullptr where the sink writes at once:
// also when no memory or no thread can be had for one.
WriterThread* running_writer(Sink& sink) {
  if (!sink.in_background) return nullptr;
  if (is_running(sink)) return sink.writer.get();
  // new and std::thread report a failure only by throwing; without a
  // writer the file is simply written at once.
  try {
    if (sink.writer == nullptr) sink.writer.reset(new WriterThread);
    WriterThread& writer = *sink.writer;
    writer.stream = sink.stream;
    writer.waiting_size = 0;
    writer.failed = false;
    writer.stop = false;
    writer.may_spin = has_more_than_one_processor();
    writer.thread = std::thread(write_what_is_handed_on, std::ref(writer));
  } catch (const std::exception&) {
    sink.in_background = false;
    return nullptr;
  }
  return sink.writer.get();
}

}  // namespace

void FreeWriter::operator()(WriterThread* writer) const {
  if (writer->thread.joinable()) stop_writer(*writer);
  delete writer;
}

#else

struct WriterThread {};

namespace {

bool stop_running_writer(Sink&) { return true; }
bool settle(Sink&) { return true; }

}  // namespace

void FreeWriter::operator()(WriterThread* writer) const { delete writer; }

#endif

namespace {

// A write of the translation's own thread; a failed one stops the writer
// too.
bool write_now(Sink& sink, const char* bytes, std::size_t size) {
  if (write_all(sink.stream, bytes, size)) return true;
  stop_running_writer(sink);
  return false;
}

// Hands everything gathered on, to the writer or straight to the stream,
// and empties the buffer.
bool hand_on(Sink& sink) {
  if (sink.used == 0) return true;
  const std::size_t size = std::exchange(sink.used, 0);
#if defined(__GLIBC__)
  if (WriterThread* writer = running_writer(sink)) {
    if (!settle(sink)) return false;
    {
      std::lock_guard<std::mutex> hold(writer->lock);
      streaming_copy(writer->waiting.data(), sink.buffer.data(), size);
      writer->waiting_size = size;
    }
    writer->changed.notify_all();
    return true;
  }
#endif
  return write_now(sink, sink.buffer.data(), size);
}

}  // namespace

void open_sink(Sink& sink, std::FILE* stream) {
  sink.stream = stream;
  sink.used = 0;
  sink.in_background = stream != stdout && is_regular_file(stream);
}

bool sink_put_long(Sink& sink, std::string_view text) {
  if (!hand_on(sink)) return false;
  if (text.size() >= SINK_BUFFER_SIZE) {  // a long prefix, say
    return settle(sink) && write_now(sink, text.data(), text.size());
  }
  std::memcpy(sink.buffer.data(), text.data(), text.size());
  sink.used = text.size();
  return true;
}

bool sink_flush(Sink& sink) {
  if (!settle(sink)) return false;
  // Straight to the stream: the writer is idle, and stays so.
  const std::size_t size = std::exchange(sink.used, 0);
  return size == 0 || write_now(sink, sink.buffer.data(), size);
}

bool close_sink(Sink& sink) {
  const bool flushed = sink_flush(sink) && stop_running_writer(sink);
  std::FILE* stream = sink.stream;
  sink.stream = nullptr;
  const bool closed =
      stream == stdout ? std::fflush(stream) == 0 : std::fclose(stream) == 0;
  return flushed && closed;
}

}  // namespace tagwrt
