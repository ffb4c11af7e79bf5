// The one tokenizer behind the getToken exports and every list reader of the library
// (internal). readToken reads the next token of text into token and returns the characters
// consumed: skipped leading characters, the token with removed and quote characters, and a
// consumed separator. limit > 0 examines at most that many characters.
#pragma once

#include <string>

namespace kn {

template <class C>
int readToken(std::basic_string<C>& token, const C* text, const C* skip, const C* trim, const C* remove,
              const C* separators, const C* stops, const C* quotes, int limit = 0);

}  // namespace kn
