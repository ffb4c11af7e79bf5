// The command QVSSYNCWITHFILE: brings the current drawing's linetypes, layers, text styles,
// dimension styles and multileader styles in line with a drawing or template file the user
// picks. It compares the two kind by kind (templatecompare.h), shows what the current drawing
// lacks or holds otherwise, and on Yes creates or overwrites those entries (templatefix.h) in
// the order linetypes, layers, text styles, dimension styles, multileader styles, so that every
// entry finds what it depends on. The closing message says whether every kind was written or
// names the failures. A template that cannot be read, a kind that cannot be compared and an
// exception fail the command. It works on the current drawing only and needs no login. Main
// thread only.
#pragma once

void CmdSyncWithFile();
