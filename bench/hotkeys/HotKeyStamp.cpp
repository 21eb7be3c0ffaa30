// hotkey_stamp FILE: appends the monotonic clock, in nanoseconds, as one line to FILE. The child
// process that both hot-key daemons of the benchmark start on each press.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (argc != 2) return 2;
  char line[32];
  const int length = std::snprintf(line, sizeof line, "%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
  const int file = open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (file < 0) return 1;
  const bool written = write(file, line, static_cast<size_t>(length)) == length;
  close(file);
  return written ? 0 : 1;
}
