// Where the C++ library may have no threads, no writer is ever started.
#include "io/writer_thread.h"

namespace tagwrt {

struct WriterThread {};

void FreeWriter::operator()(WriterThread* writer) const { delete writer; }

bool start_writer(WriterSlot&, std::FILE*) { return false; }

bool writer_running(const WriterSlot&) { return false; }

bool writer_pays(const WriterThread&) { return false; }

bool hand_on_to_writer(WriterThread&, const char*, std::size_t) {
  return false;
}

bool wait_until_idle(WriterThread&) { return true; }

bool stop_writer(WriterThread&) { return true; }

}  // namespace tagwrt
