// libvorplex held against the programs it stands for: the bytes that
// `vorplex --nojpg` and `svg2vorplex` write and the lines that
// `vorplex-lint` prints, for the same files; from several threads at once;
// and with memory refused at every allocation in turn.
#include "libvorplex/vorplex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sandbox.h"

namespace {

// Memory refused once, at the `refuseIn`th allocation of this thread from
// now (never when negative), to see each failure returned.
thread_local long refuseIn = -1;

// The refusal that each library call below is made under, and whether the
// last call met it.
thread_local long nextRefusal = -1;
// Set only by underRefusal(), for the call it just made.
thread_local bool lastRefused = false;

template <typename Call>
vorplex_status underRefusal(Call call) {
  // The window covers only the library call; allocations the test makes before or after it are
  // never refused.
  refuseIn = nextRefusal;
  const vorplex_status status = call();
  // allocate() sets refuseIn back to -1 when it refuses, so -1 after an armed call means the
  // refusal happened. A call with fewer allocations leaves refuseIn positive, and lastRefused is
  // false.
  lastRefused = nextRefusal >= 0 && refuseIn == -1;
  refuseIn = -1;
  return status;
}

void* allocate(std::size_t size, std::size_t alignment) {
  // A count of n refuses the (n+1)th allocation: with 2, the first two take it to 1 and then 0,
  // and the third throws. After one refusal, allocations go through normally again.
  if (refuseIn == 0) {
    refuseIn = -1;
    throw std::bad_alloc();
  }
  if (refuseIn > 0) --refuseIn;
  // Raised to 1 so that a request for zero bytes does not come back from malloc as a null that
  // would be thrown as a refusal.
  if (size == 0) size = 1;
  // aligned_alloc wants a size that is a multiple of the alignment, so 10 bytes at an alignment of
  // 32 asks for 32. Both allocators pair with std::free, which every delete below uses.
  void* p = alignment == 0
                ? std::malloc(size)
                : std::aligned_alloc(alignment, (size + alignment - 1) /
                                                    alignment * alignment);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

// These replace the allocation functions for the whole test program. Since refuseIn is -1 outside
// underRefusal(), only the library calls are affected.
void* operator new(std::size_t size) { return allocate(size, 0); }
void* operator new[](std::size_t size) { return allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a) {
  return allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return allocate(size, static_cast<std::size_t>(a));
}
// The forms that return null instead, so that every allocation, and every
// release, goes through the one pair above.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The non-throwing form still counts and can be refused; a refusal comes back as a null.
  try {
    return allocate(size, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  // The array forms forward to the single forms, so each allocation is counted once.
  return operator new(size, std::nothrow);
}
void* operator new(std::size_t size, std::align_val_t a,
                   const std::nothrow_t&) noexcept {
  try {
    return allocate(size, static_cast<std::size_t>(a));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t a,
                     const std::nothrow_t& n) noexcept {
  return operator new(size, a, n);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}

namespace {

using vptest::RunResult;
using vptest::Sandbox;

// The three programs the library is held against, located from the paths given to the build.
const std::string kRenderer = vptest::buildPath(VORPLEX_EXE);
const std::string kImporter = vptest::buildPath(SVG2VORPLEX_EXE);
const std::string kChecker = vptest::buildPath(VORPLEX_LINT_EXE);

std::string example(const std::string& name) {
  std::ifstream in(std::string(EXAMPLES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A drawing of `segments` segments in colours drawn at random, three-byte
// and wide ones, with rings among them, so that colour grouping has work.
std::string manyColours(unsigned seed, int segments) {
  // A fixed seed gives the same drawing on every run, which the thread test relies on to compute
  // its expected bytes in advance.
  std::mt19937 random(seed);
  std::string d = "VPFILE VERSION 2\nVPFILL ON\nVPTXT.Top 'many'\n";
  for (int i = 0; i < segments; ++i) {
    const int x = static_cast<int>(random() % 500),
              y = static_cast<int>(random() % 400);
    // Red goes from -20 to 279, beyond 0 to 255 at both ends; green and blue stay within it.
    const long r = static_cast<long>(random() % 300) - 20;
    const long g = static_cast<long>(random() % 256),
               b = static_cast<long>(random() % 256);
    const std::string c = ".." + std::to_string(r) + "," + std::to_string(g) +
                          "," + std::to_string(b);
    // Every seventh index produces four lines of a 9-unit square. With 3000 segments that is 429
    // squares and 2571 single lines, 4287 lines in all.
    if (i % 7 == 0) {  // a closed ring of four
      d += std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(x + 9) + "," + std::to_string(y) + c + "\n";
      d += std::to_string(x + 9) + "," + std::to_string(y) + "," +
           std::to_string(x + 9) + "," + std::to_string(y + 9) + c + "\n";
      d += std::to_string(x + 9) + "," + std::to_string(y + 9) + "," +
           std::to_string(x) + "," + std::to_string(y + 9) + c + "\n";
      d += std::to_string(x) + "," + std::to_string(y + 9) + "," +
           std::to_string(x) + "," + std::to_string(y) + c + "\n";
    } else {
      // A segment from (x, y) to (y, x).
      d += std::to_string(x) + "," + std::to_string(y) + "," +
           std::to_string(y) + "," + std::to_string(x) + c + "\n";
    }
  }
  return d;
}

struct Output {
  vorplex_status status;
  std::string bytes;
};

Output render(const std::string& drawing) {
  char* out = nullptr;
  size_t size = 0;
  const vorplex_status status = underRefusal([&] {
    return vorplex_render(drawing.data(), drawing.size(), &out, &size);
  });
  // A null *out, as on VORPLEX_NO_MEMORY, is read as no bytes.
  Output result{status, out == nullptr ? "" : std::string(out, size)};
  if (out != nullptr) {
    // Checks the terminator the header promises just past the counted bytes.
    EXPECT_EQ(0, out[size]);
  }
  vorplex_free(out);
  return result;
}

Output import(const std::string& svg) {
  char* out = nullptr;
  size_t size = 0;
  const vorplex_status status = underRefusal(
      [&] { return vorplex_import(svg.data(), svg.size(), &out, &size); });
  Output result{status, out == nullptr ? "" : std::string(out, size)};
  if (out != nullptr) {
    EXPECT_EQ(0, out[size]);
  }
  vorplex_free(out);
  return result;
}

// The findings as vorplex-lint prints them for the file `name`.
std::string checked(const std::string& bytes, const char* name,
                    vorplex_status* status) {
  vorplex_findings* found = nullptr;
  *status = underRefusal(
      [&] { return vorplex_check(bytes.data(), bytes.size(), name, &found); });
  // Without a list there is nothing to print, so a refused check reads as "".
  if (found == nullptr) return "";
  // Indexed by vorplex_severity, whose values are 0, 1 and 2 in this order.
  static const char* const kSeverity[] = {"error", "warning", "note"};
  std::string lines;
  for (size_t i = 0; i < found->count; ++i) {
    const vorplex_finding& f = found->items[i];
    // Formats each finding as vorplex-lint prints it: name, line, column, severity, message, then
    // the rule in brackets. A null name prints as "-".
    lines += std::string(name == nullptr ? "-" : name) + ":" +
             std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
             kSeverity[f.severity] + ": " + f.message + " [" + f.rule + "]\n";
  }
  vorplex_free_findings(found);
  return lines;
}

// A first segment, then one line of 70000 bytes.
const std::string kTooLong =
    "VPFILE VERSION 2\n1,2,3,4\n" + std::string(70000, '7') + "\n";

std::vector<std::string> drawings() {
  // Examples, an empty file, an unknown version, the first header with CRLF line ends, text with
  // markup characters and stray high bytes, lines after VPEXIT, many colours and the long line.
  return {example("plan.vorplex"),
          example("house.vorplex"),
          "VPFILE VERSION 2\n",
          "VORPLEX FILE FORMAT V1\r\n1,2,3,4..5,6,7\r\nVPCIRCLE 1,2,3\r\n",
          "VPFILE VERSION 2\nVPTXT.Top 'a & <b> \xFF\xC3'\nVPEXIT\n1,2,3,4\n",
          manyColours(1, 3000),
          "",
          "VPFILE VERSION 3\n",
          kTooLong};
}

TEST(LibraryRender, WritesTheRenderersBytesOrItsMessage) {
  for (const std::string& drawing : drawings()) {
    const std::string shown = drawing.substr(0, 40);
    Sandbox box;
    box.write("d.vorplex", drawing);
    const RunResult run =
        box.run(kRenderer, {"--file", "d.vorplex", "--nojpg"});
    const Output rendered = render(drawing);
    // Each drawing must either render to exactly the program's d.svg, or fail as the program does:
    // exit status 1 and the same message as its log line.
    if (run.status == 0) {
      EXPECT_EQ(VORPLEX_OK, rendered.status) << shown;
      EXPECT_TRUE(box.read("d.svg") == rendered.bytes) << shown;
    } else {
      EXPECT_EQ(1, run.status) << shown;
      EXPECT_EQ(VORPLEX_FAILED, rendered.status) << shown;
      EXPECT_TRUE(vptest::isLogLine(run.err, rendered.bytes))
          << shown << ": " << run.err << " / " << rendered.bytes;
    }
  }
}

std::vector<std::string> documents() {
  return {example("plan.svg"),
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"320\" "
          "height=\"240\">\n<text x=\"10\" y=\"24\">Shed</text>\n"
          "<circle cx=\"100\" cy=\"140\" r=\"50\" fill=\"rgb(255,0,0)\"/>\n"
          "<path d=\"M 10 220 Q 20 213 30 200\" stroke=\"rgb(0,128,0)\"/>\n"
          "</svg>\n",
          "<svg><rect width='5' height='5'/><line x1='1' x2='2'></svg>",
          "",
          std::string("\xFF\xFE<\0s\0", 6),
          "<!DOCTYPE a [<!ENTITY e 'E'>]><svg><text>&e;</text></svg>"};
}

TEST(LibraryImport, WritesTheImportersBytes) {
  for (const std::string& svg : documents()) {
    const std::string shown = svg.substr(0, 40);
    Sandbox box;
    box.write("d.svg", svg);
    const RunResult run = box.run(kImporter, {"--file", "d.svg"});
    // The importer must accept every document here, even the empty one and the one with a
    // byte-order mark, so the library must always return VORPLEX_OK.
    ASSERT_EQ(0, run.status) << shown << ": " << run.err;
    const Output imported = import(svg);
    EXPECT_EQ(VORPLEX_OK, imported.status) << shown;
    EXPECT_EQ(box.read("d.vorplex"), imported.bytes) << shown;
  }
}

TEST(LibraryCheck, FindsWhatTheCheckerPrints) {
  struct File {
    std::string name, bytes;
  };
  std::vector<File> files;
  for (const std::string& d : drawings()) files.push_back({"d.vorplex", d});
  // The upper-case ".SVG" tests that the name decides the reading regardless of letter case.
  for (const std::string& s : documents()) files.push_back({"d.SVG", s});
  // Any name not ending in ".svg" is read as a drawing.
  files.push_back({"x.txt", "VPFILE VERSION 2\nVPCIRCLE 330, 240, 30\n"});
  for (const File& f : files) {
    const std::string shown = f.name + ": " + f.bytes.substr(0, 40);
    Sandbox box;
    box.write(f.name, f.bytes);
    // The library hands over every finding; the checker folds them unless
    // told to show all.
    const RunResult run = box.run(kChecker, {"--all", f.name});
    vorplex_status status;
    // Every file must check with VORPLEX_OK, whatever it finds.
    EXPECT_EQ(run.out, checked(f.bytes, f.name.c_str(), &status)) << shown;
    EXPECT_EQ(VORPLEX_OK, status) << shown;
  }
  // Without a name the bytes are a drawing.
  vorplex_status status;
  const std::string svg = example("plan.svg");
  // With a null name the lines start with "-", and replacing that first byte with the name must
  // give what the drawing reading of the same SVG bytes gives.
  EXPECT_EQ(checked(svg, "plan.vorplex", &status),
            std::string(checked(svg, nullptr, &status))
                .replace(0, 1, "plan.vorplex"));
}

TEST(Library, RefusesMissingPointersAndNamesItsVersion) {
  // A bogus non-null start value: a VORPLEX_INVALID call writes nothing, so out keeps it until the
  // render of no bytes overwrites it.
  char* out = reinterpret_cast<char*>(1);
  size_t size = 7;
  vorplex_findings* found = nullptr;
  EXPECT_EQ(VORPLEX_INVALID, vorplex_render(nullptr, 1, &out, &size));
  EXPECT_EQ(VORPLEX_INVALID, vorplex_render("x", 1, nullptr, &size));
  EXPECT_EQ(VORPLEX_INVALID, vorplex_render("x", 1, &out, nullptr));
  EXPECT_EQ(VORPLEX_INVALID, vorplex_import(nullptr, 1, &out, &size));
  EXPECT_EQ(VORPLEX_INVALID, vorplex_check(nullptr, 1, "a", &found));
  EXPECT_EQ(VORPLEX_INVALID, vorplex_check("x", 1, "a", nullptr));
  // No bytes at all is a drawing of no bytes.
  EXPECT_EQ(VORPLEX_FAILED, vorplex_render(nullptr, 0, &out, &size));
  // The render of zero bytes fails with a message and no time stamp or line end.
  EXPECT_EQ(std::string("File is empty!"), out);
  vorplex_free(out);
  vorplex_free(nullptr);
  vorplex_free_findings(nullptr);

  Sandbox box;
  const RunResult run = box.run(kChecker, {"--version"});
  // The library's version must be the one the checker prints.
  EXPECT_EQ("vorplex-lint " + std::string(vorplex_version()) + "\n", run.out);
}

TEST(Library, GivesEachThreadItsOwnResultsAtOnce) {
  // Different colours on every thread: a shared colour table would mix
  // one drawing's groups into another's.
  std::vector<std::string> inputs;
  // Each thread gets drawings from a different seed, so each has its own colours.
  for (unsigned seed = 0; seed < 8; ++seed)
    inputs.push_back(manyColours(seed + 10, 4000));
  std::vector<std::string> svgs, drawingsBack;
  // The expected bytes are computed on this thread before any worker starts.
  for (const std::string& d : inputs) svgs.push_back(render(d).bytes);
  for (const std::string& s : svgs) drawingsBack.push_back(import(s).bytes);
  std::vector<std::thread> threads;
  // Each thread counts only in its own slot, so the threads never write a shared counter.
  std::vector<int> wrong(inputs.size(), 0);
  for (size_t t = 0; t < inputs.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 6; ++round) {
        // The offset puts the threads on different inputs in each round, and each of the six
        // rounds moves them on.
        const size_t i = (t + static_cast<size_t>(round)) % inputs.size();
        if (render(inputs[i]).bytes != svgs[i]) ++wrong[t];
        if (import(svgs[i]).bytes != drawingsBack[i]) ++wrong[t];
        vorplex_status status;
        // Its own thread_local nextRefusal starts at -1, so nothing is refused on a worker thread.
        checked(inputs[i], "t.vorplex", &status);
        if (status != VORPLEX_OK) ++wrong[t];
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < wrong.size(); ++t)
    EXPECT_EQ(0, wrong[t]) << "thread " << t;
}

TEST(Library, ReturnsRunningOutOfMemoryAtEveryAllocation) {
  const std::string drawing = example("plan.vorplex");
  const std::string svg = example("plan.svg");
  const struct {
    const char* job;
    Output (*run)(const std::string&);
    const std::string& input;
  } jobs[] = {
      {"render", render, drawing},
      {"import", import, svg},
      {"check",
       [](const std::string& in) {
         vorplex_status status;
         std::string lines = checked(in, "plan.vorplex", &status);
         return Output{status, lines};
       },
       drawing},
  };
  for (const auto& job : jobs) {
    const Output whole = job.run(job.input);
    // The unrefused result, against which the final run is compared.
    ASSERT_EQ(VORPLEX_OK, whole.status) << job.job;
    long refused = 0;
    // Refuses the first allocation, then the second, and so on, until a run goes through without
    // meeting its refusal.
    for (long n = 0;; ++n) {
      ASSERT_LT(n, 100000) << job.job << ": never done";
      nextRefusal = n;
      const Output o = job.run(job.input);
      nextRefusal = -1;
      // The refusal point is past the last allocation: every allocation was granted, so the result
      // must be whole.
      if (!lastRefused) {  // every allocation was given: the whole result
        EXPECT_EQ(VORPLEX_OK, o.status) << job.job;
        EXPECT_TRUE(o.bytes == whole.bytes) << job.job;
        break;
      }
      ++refused;
      // Each refusal must come back as VORPLEX_NO_MEMORY with nothing handed out.
      EXPECT_EQ(VORPLEX_NO_MEMORY, o.status) << job.job << " at " << n;
      EXPECT_EQ("", o.bytes) << job.job << " at " << n;
    }
    // Requires more than ten refusals, so each job makes at least eleven allocations.
    EXPECT_LT(10, refused) << job.job;
  }
}

}  // namespace
