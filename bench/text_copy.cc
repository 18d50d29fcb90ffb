// The floor for the Windows build: a copy through the C runtime's text
// mode, 32 KiB at a time with fread and fwrite, as plain as a filter gets.
//
//   text_copy SOURCE DESTINATION
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: text_copy SOURCE DESTINATION\n", stderr);
    return 2;
  }
  std::FILE* in = std::fopen(argv[1], "r");
  std::FILE* out = std::fopen(argv[2], "w");
  if (in == nullptr || out == nullptr) {
    std::perror("text_copy");
    return 1;
  }
  static char buffer[32768];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, in)) > 0) {
    if (std::fwrite(buffer, 1, count, out) != count) return 1;
  }
  return std::ferror(in) || std::fclose(out) != 0 ? 1 : 0;
}
