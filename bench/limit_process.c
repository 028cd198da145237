/* The least a whole run of skada can cost as a process: it reads every answer the way the program
   does (whole numbers, any base) and writes the bytes of a finished report, kept in a file, and
   does nothing else. The other side of the ratio bench/against_limit.py prints. */
#include <stdio.h>

int main(int argc, char **argv) {
  static char chunk[1 << 16];
  int answer;
  size_t got;
  FILE *report;
  if (argc != 2) {
    fputs("usage: limit_process REPORT < ANSWERS\n", stderr);
    return 2;
  }
  while (scanf("%i", &answer) == 1) {
  }
  report = fopen(argv[1], "rb");
  if (report == NULL) return 2;
  while ((got = fread(chunk, 1, sizeof chunk, report)) > 0) fwrite(chunk, 1, got, stdout);
  fclose(report);
  return 0;
}
