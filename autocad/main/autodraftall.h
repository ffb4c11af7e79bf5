// QVSAUTODRAFTALL: one sample element of every feature of every feature table of the connected
// standard, each carrying its feature's symbology, laid out left to right in rows of model space,
// so that a whole standard can be looked at (and its drafting tried) at once.
//
// Tables are loaded one at a time. While the samples are drawn the standards code asks nothing
// in message boxes; both flags are as before afterwards, also after a failure. Without a
// database connection there are no tables and nothing is drawn. Main thread only.
#pragma once

namespace nw::plugin {

// Draws the samples into the working database's model space and queues "zoom all" on the
// current document; answers the number of elements drawn.
int DraftAllFeatureSamples();

// The command: the drawing, then "Generated totaly %d elements." in a box.
void CmdAutoDraftAll();

}  // namespace nw::plugin
