// How a run meets the limits the system sets it: a file-size limit becomes
// the write error it is, and running out of memory one fatal log line, never
// a signal or an abort that leaves partial files behind.
#ifndef VORPLEX_COMMON_LIMITS_H_
#define VORPLEX_COMMON_LIMITS_H_

namespace vp {

// Called first thing in main. From then on:
//   - a write beyond the file-size limit (ulimit -f) fails with "File too
//     large" instead of raising SIGXFSZ, which would end the process
//     silently; child processes start with the signal's default again;
//   - when an allocation fails, fatal(outOfMemoryMessage) ends the run
//     (partial files removed, status 1). A reserve set aside here is given
//     back first, so that the log line itself can still be formed.
// `outOfMemoryMessage` must outlive the run (a literal).
void handleSystemLimits(const char* outOfMemoryMessage);

}  // namespace vp

#endif  // VORPLEX_COMMON_LIMITS_H_
