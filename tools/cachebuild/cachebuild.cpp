#include <stdio.h>
int main(int argc, char**) {
  if (argc != 3) {
    fputs("usage: cachebuild MANIFEST OUT\n", stderr);
    return 2;
  }
  return 0;
}
