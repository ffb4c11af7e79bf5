/*
 * Holds the cache in a function-local static, so even early callers find it built.
 */
#include "qvslib/src/ftm/dictionarycache.h"

FileDictionary& DictionaryCache() {
  static FileDictionary cache;
  return cache;
}
