// QVSDRAFT: the feature tables are chosen by the table-selection gate (with the drawing's brand
// unless SkipNextDraftBrandCheck asked to skip it once) and the drafting palettes open for
// them; when the user asked the Feature Table Manager to brand the drawing automatically, the
// drawing is branded with those tables and the connected data source first. The command table checks the login and the Drafting Menu right first. Any other
// outcome of the Feature Table Manager than Open, Cancel or a stopped brand step is printed;
// exceptions end the command quietly.
// QVSDRAFTFEATURE only tells, on the command line, that it needs the drafting menu window: that
// window is never open here (drafting runs in the palettes QVSDRAFT opens). The command table
// checks the login first. Main thread only.
#pragma once

namespace nw::plugin {

void CmdDraft();
void CmdDraftFeature();

}  // namespace nw::plugin
