// procprobe: the companion tool's command line arrives with the tool itself; until then it says so
// and fails, so no installer mistakes it for a working tool.
#include <cstdio>

int main() {
  std::fputs("procprobe: this build does not include the tool yet\n", stderr);
  return 2;
}
