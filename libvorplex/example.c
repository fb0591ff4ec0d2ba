/* A drawing on standard input rendered to SVG on standard output through
 * libvorplex; the renderer's message and status 1 when it fails.
 *   cc example.c $(pkg-config --cflags --libs vorplex) -o example
 *   ./example < plan.vorplex > plan.svg */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vorplex.h>

int main(void) {
  char *drawing = NULL, *svg = NULL;
  size_t size = 0, capacity = 0, svg_size = 0;
  vorplex_status status;

  /* The whole input, in a buffer that doubles as it fills. */
  for (;;) {
    size_t got;
    if (size == capacity) {
      char *grown;
      capacity = capacity == 0 ? 65536 : 2 * capacity;
      grown = (char *)realloc(drawing, capacity);
      if (grown == NULL) {
        fputs("example: out of memory\n", stderr);
        free(drawing);
        return 1;
      }
      drawing = grown;
    }
    got = fread(drawing + size, 1, capacity - size, stdin);
    size += got;
    if (got == 0) break;
  }
  if (ferror(stdin)) {
    fputs("example: cannot read standard input\n", stderr);
    free(drawing);
    return 1;
  }

  status = vorplex_render(drawing, size, &svg, &svg_size);
  free(drawing);
  switch (status) {
    case VORPLEX_OK:
      fwrite(svg, 1, svg_size, stdout);
      vorplex_free(svg);
      return fflush(stdout) == 0 ? 0 : 1;
    case VORPLEX_FAILED: /* svg holds the renderer's message */
      fprintf(stderr, "example: %s\n", svg);
      vorplex_free(svg);
      return 1;
    default:
      fputs("example: out of memory\n", stderr);
      return 1;
  }
}
