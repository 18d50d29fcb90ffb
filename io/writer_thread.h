// The writer thread: it writes the runs a sink hands on to a regular file,
// so that copying them into the file's pages runs beside the translation
// of what follows. It holds a copy of at most one run; each hand-on waits
// for the one before, so a failed write shows at the next call.
//
// Every call answers true when all went well. False means the writer has
// been stopped (its thread is joined): the caller may end the process at
// once. Platforms are split by file: writer_thread_linux.cc runs a thread,
// writer_thread_none.cc never starts one, and the sink writes at once.
#ifndef TAGWRT_IO_WRITER_THREAD_H_
#define TAGWRT_IO_WRITER_THREAD_H_

#include <cstddef>
#include <cstdio>
#include <memory>

namespace tagwrt {

struct WriterThread;  // writer_thread_PLATFORM.cc
// Stops a running writer, then frees it.
struct FreeWriter {
  void operator()(WriterThread* writer) const;
};
// Made when first started, and started again after a stop.
using WriterSlot = std::unique_ptr<WriterThread, FreeWriter>;

// Starts a writer for stream in slot. False where no memory or no thread
// can be had for one, and where the process may use only one processor:
// the caller then writes at once.
bool start_writer(WriterSlot& slot, std::FILE* stream);

// True while the writer in slot has a thread.
bool writer_running(const WriterSlot& slot);

// False once the translation has found the writer's answer late again and
// again: the writer thread is not running, most likely, for want of a
// free processor, and each hand-on waits for it.
bool writer_pays(const WriterThread& writer);

// Waits until the writer is idle, then hands it a copy of bytes[0, size).
bool hand_on_to_writer(WriterThread& writer, const char* bytes,
                       std::size_t size);

// Waits until everything handed on is written.
bool wait_until_idle(WriterThread& writer);

// Waits until everything handed on is written, then ends the thread.
bool stop_writer(WriterThread& writer);

}  // namespace tagwrt

#endif  // TAGWRT_IO_WRITER_THREAD_H_
