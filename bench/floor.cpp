// The I/O floor of one render: reads a file whole and writes as many
// bytes as the rendered document has into a new file.
//   floor <in> <out> <bytes>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: floor <in> <out> <bytes>\n");
    return 2;
  }
  std::vector<char> buffer(1 << 20, 'x');
  const int in = open(argv[1], O_RDONLY);
  if (in < 0) return 1;
  while (read(in, buffer.data(), buffer.size()) > 0) {
  }
  close(in);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) return 1;
  for (long long left = std::atoll(argv[3]); left > 0;) {
    const size_t n =
        left < (long long)buffer.size() ? (size_t)left : buffer.size();
    if (write(out, buffer.data(), n) != (ssize_t)n) return 1;
    left -= (long long)n;
  }
  return close(out) == 0 ? 0 : 1;
}
