// DictionaryCache: the one FileDictionary that caches the connected data source's feature
// tables, per user and data source. The core prepares its folder (OpenCacheFolder) at each
// connection; feature tables take it as their cache while its folder is ready. It lives as long
// as the process and is made on first use. Main thread only.
#pragma once

#include "qvslib/src/ftm/filedictionary.h"

FileDictionary& DictionaryCache();
