/* libvorplex: the renderer, the importer and the checker as one call each.
 * Bytes in, bytes out, lengths explicit: no file is opened, nothing is
 * printed, the process never ends here. Every call is reentrant and may run
 * on several threads at once. C89, and usable from C++.
 *
 * Every buffer and record a call hands out is the caller's, freed with
 * vorplex_free() (bytes) or vorplex_free_findings() (findings). */
#ifndef VORPLEX_H_
#define VORPLEX_H_

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32) && defined(VORPLEX_BUILDING_LIBRARY)
#define VORPLEX_API __declspec(dllexport)
#elif defined(_WIN32) && !defined(VORPLEX_STATIC)
#define VORPLEX_API __declspec(dllimport)
#elif defined(__GNUC__)
#define VORPLEX_API __attribute__((visibility("default")))
#else
#define VORPLEX_API
#endif

/* What a call ended with. */
typedef enum vorplex_status {
  VORPLEX_OK = 0,        /* *out holds the result */
  VORPLEX_FAILED = 1,    /* *out holds the program's fatal message, as it
                            would print it without the time stamp and with
                            no line end ("Invalid file header!") */
  VORPLEX_NO_MEMORY = 2, /* nothing is handed out */
  VORPLEX_INVALID = 3    /* a null pointer where one is required */
} vorplex_status;

/* The drawing `drawing` (`size` bytes, not necessarily terminated) rendered
 * as `vorplex --nojpg` renders it: on VORPLEX_OK, *out and *out_size are the
 * bytes of the SVG file it writes. *out is always terminated by a zero byte
 * that *out_size does not count. */
VORPLEX_API vorplex_status vorplex_render(const char *drawing, size_t size,
                                          char **out, size_t *out_size);

/* The SVG document `svg` imported as `svg2vorplex` imports it: on
 * VORPLEX_OK, *out and *out_size are the bytes of the drawing file it
 * writes, terminated as vorplex_render's. */
VORPLEX_API vorplex_status vorplex_import(const char *svg, size_t size,
                                          char **out, size_t *out_size);

/* How grave a finding is, as vorplex-lint prints it. */
typedef enum vorplex_severity {
  VORPLEX_ERROR = 0,   /* "error": the program fails or stops reading */
  VORPLEX_WARNING = 1, /* "warning": the file says what the result lacks */
  VORPLEX_NOTE = 2     /* "note": legal, but a surprise to many */
} vorplex_severity;

/* One finding of the checker. Texts are UTF-8 where the file is, and
 * terminated. */
typedef struct vorplex_finding {
  unsigned long line;       /* from 1; 0 for the whole file */
  unsigned long column;     /* in bytes, from 1; 0 for the whole line */
  unsigned long end_column; /* one past the culprit's last byte; 0 unknown */
  vorplex_severity severity;
  const char *rule;         /* the rule's stable name, "read-as-zero" */
  const char *message;      /* one line, no line end */
} vorplex_finding;

typedef struct vorplex_findings {
  size_t count;
  vorplex_finding *items; /* in file order */
} vorplex_findings;

/* The checker's findings for `bytes` read as the file `name` (a name
 * ending in ".svg" in any letter case is read as an SVG document, any
 * other as a drawing; null counts as a drawing). `name` is used only to
 * choose; no file is opened. On VORPLEX_OK, *out is the list, freed with
 * vorplex_free_findings(). */
VORPLEX_API vorplex_status vorplex_check(const char *bytes, size_t size,
                                         const char *name,
                                         vorplex_findings **out);

/* The library's version, "0.1.0": static, never freed. */
VORPLEX_API const char *vorplex_version(void);

/* Frees what vorplex_render() or vorplex_import() handed out; null is
 * allowed. */
VORPLEX_API void vorplex_free(void *bytes);

/* Frees what vorplex_check() handed out; null is allowed. */
VORPLEX_API void vorplex_free_findings(vorplex_findings *findings);

#ifdef __cplusplus
}
#endif

#endif /* VORPLEX_H_ */
