// The command DIMSTYLETEST: a self-test of the dimension-style store and of the record's
// conversions. The drawing's dimension styles replace the dimension-style standard of the
// feature table "TestFT", are read back and compared; every style that does not come back
// equal (or at all) shows "Hi ya!". Then each picked dimension gets the style "Standard" and
// that style's values (its own overrides go) until the prompt ends. The command table checks login and the right to edit feature tables before
// it runs; the store is rewritten under the standards write lock (standardswritelock.h).
// Main thread only.
#pragma once

void CmdDimStyleTest();
