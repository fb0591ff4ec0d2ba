// The server's two streams, read and written unbuffered: standard input a
// piece at a time, as soon as any bytes are there (stdio's fread would
// wait for a full buffer), standard output one whole message per write.
// The platform parts live in standard_streams_posix.cpp and _win32.cpp.
#ifndef VORPLEX_LSP_STANDARD_STREAMS_H_
#define VORPLEX_LSP_STANDARD_STREAMS_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vplsp {

// Reads up to `size` bytes that standard input has: how many, 0 at its
// end, or -1 with the system's reason in `*err`.
long long readInput(char* data, size_t size, std::string* err);

// Writes all of `bytes` to standard output; false with the reason when
// the client is gone.
bool writeOutput(std::string_view bytes, std::string* err);

}  // namespace vplsp

#endif  // VORPLEX_LSP_STANDARD_STREAMS_H_
