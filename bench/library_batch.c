/* bench_library_batch FILE...: each drawing rendered through libvorplex
 * into <base>.svg in the current directory, as `vorplex --nojpg --file
 * FILE` writes it, in one process: what a script gains over one run of the
 * program per drawing. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vorplex.h>

/* The whole file at `path`, or null. */
static char *slurp(const char *path, size_t *size) {
  FILE *in = fopen(path, "rb");
  char *bytes = NULL;
  long length;
  if (in == NULL) return NULL;
  if (fseek(in, 0, SEEK_END) == 0 && (length = ftell(in)) >= 0 &&
      fseek(in, 0, SEEK_SET) == 0 &&
      (bytes = (char *)malloc((size_t)length + 1)) != NULL &&
      fread(bytes, 1, (size_t)length, in) == (size_t)length) {
    *size = (size_t)length;
  } else {
    free(bytes);
    bytes = NULL;
  }
  fclose(in);
  return bytes;
}

int main(int argc, char **argv) {
  int i;
  for (i = 1; i < argc; ++i) {
    const char *base = strrchr(argv[i], '/');
    char name[4096];
    size_t size = 0, svg_size = 0;
    char *drawing = slurp(argv[i], &size), *svg = NULL;
    FILE *out;
    size_t stem;
    if (drawing == NULL) {
      fprintf(stderr, "cannot read %s\n", argv[i]);
      return 1;
    }
    if (vorplex_render(drawing, size, &svg, &svg_size) != VORPLEX_OK) {
      fprintf(stderr, "%s: %s\n", argv[i], svg == NULL ? "no memory" : svg);
      return 1;
    }
    free(drawing);
    base = base == NULL ? argv[i] : base + 1;
    stem = strlen(base);
    if (stem > 8 && strcmp(base + stem - 8, ".vorplex") == 0) stem -= 8;
    if (stem + 5 > sizeof name) return 1;
    memcpy(name, base, stem);
    strcpy(name + stem, ".svg");
    out = fopen(name, "wb");
    if (out == NULL || fwrite(svg, 1, svg_size, out) != svg_size ||
        fclose(out) != 0) {
      fprintf(stderr, "cannot write %s\n", name);
      return 1;
    }
    vorplex_free(svg);
  }
  return 0;
}
