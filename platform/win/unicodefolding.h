// The Unicode folding module (libnwunicase.so): ICU's simple case folding of one code point,
// loaded the first time a character outside ASCII is folded (see ondemandmodule.h), so a run
// that compares only ASCII names never loads ICU and its data.
//
// unicodeFolding throws nw::ModuleLoadError, naming the module and the cause, when it cannot be
// loaded.
#pragma once

namespace nw {

class UnicodeFolding {
 public:
  // ICU's default simple folding of the code point (one code point to one).
  virtual char32_t fold(char32_t c) = 0;

 protected:
  ~UnicodeFolding() = default;
};

UnicodeFolding& unicodeFolding();

}  // namespace nw
