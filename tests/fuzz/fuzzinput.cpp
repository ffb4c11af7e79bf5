/*
 * Enters the sandbox before the first input, writes inputs under its tmp folder and turns a broken
 * promise into an abort.
 */
#include "tests/fuzz/fuzzinput.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/testenv.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nwtest::enterSandbox();
  return 0;
}

namespace nwfuzz {

void Fail(const char* promise) {
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

std::filesystem::path WriteInputFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path path = nwtest::sandboxDir() / "tmp" / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close(), whose flush can fail too, so a full disk is caught like a failed open.
  if (!out) Fail("the input is written to its file");
  return path;
}

}  // namespace nwfuzz
