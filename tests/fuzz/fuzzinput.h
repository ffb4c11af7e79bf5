// What the fuzz targets share: every target process runs in the test suite's settings sandbox
// (set up by LLVMFuzzerInitialize, which both drivers call first), parsers that read a path get
// the input written to a file of the sandbox, and a broken promise ends the run saying which.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace nwfuzz {

// Writes the bytes to the file `name` in the sandbox, replacing it, and gives its path. Fails
// when the file cannot be written: a fuzz run must not silently test nothing.
std::filesystem::path WriteInputFile(const std::string& name, std::string_view bytes);

// Prints which promise the input broke and aborts, so that the fuzzer keeps the input.
[[noreturn]] void Fail(const char* promise);

// The input bytes as a text.
inline std::string_view InputText(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace nwfuzz
