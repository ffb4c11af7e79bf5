// The files in which the drafting palettes remember, per user and data source, where each set
// stood (layout XML, root element "PS"), which sets were open (one byte), the history and
// favorites ("featuretable=%s,feature=%d" lines), the torn-off folders ("features.tof") and the
// last Find filter ("findfeature").
//
// The folder is the user's cache folder for the connected data source (application data/Kelnor
// Software/Normwright Client/AutoCAD/Cache/<user>/<data source>). When it cannot be prepared
// there is no path: reads give the defaults (no entries, open state 0, the default layout) and
// nothing is written. Text files are written as CR LF text and read in whatever form an editor
// saved them; the one-byte files are binary. A file that cannot be read is skipped; each file is
// written whole or not at all, so one that cannot be written (a full disk) keeps what the user
// had. The history, favorites and torn-off folder lines of feature tables that are not loaded
// are kept and written again after the loaded ones, so a session with other tables takes nothing
// from them; a line naming a feature a loaded table no longer holds (or, for a torn-off folder,
// holds as no folder) is left out. Main thread only.
#pragma once

#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"

class CMyPaletteSet;

// The file's path in the palette folder; empty when the folder cannot be prepared.
CString GetPaletteFilePath(const CString& fileName);

// The lines of the text file at `path` in whatever form an editor saved it (UTF-16, a UTF-8
// byte-order mark, CR LF or LF), each cut at 4,095 characters; none when it cannot be read.
std::vector<CString> ReadPaletteLines(const CString& path);

// Layout of `set` in `fileName`: loading writes the default layout first when the file is
// missing; a file that does not parse changes nothing.
void LoadPaletteLayout(CMyPaletteSet& set, const CString& fileName);
void SavePaletteLayout(CMyPaletteSet& set, const CString& fileName);
// The default layout line: floating, 100 wide, centred, 20 pixels a row of the first palette
// (at least its minimum height + 20, at most 700), remembered dock place at the left dock bar.
void WritePaletteDefaultLayout(CMyPaletteSet& set, const CString& path);

// Puts the bytes or the lines (each ended by CR LF) in place of the file at `path` in one step,
// unless it holds them already; a file that cannot be written keeps what it held. An empty
// path writes nothing.
void WritePaletteFile(const CString& path, std::string_view bytes);
void WritePaletteLines(const CString& path, const std::vector<CString>& lines);

// One byte; 0 when the file is missing or empty.
BYTE ReadOpenStateFile(const CString& fileName);
void WriteOpenStateFile(const CString& fileName, BYTE value);

// Of a history longer than ten entries (oldest first) the newest ten are loaded.
void LoadPaletteLists(CMyPaletteSet& draft);
void SavePaletteLists(CMyPaletteSet& draft);
void LoadTearOffFeatures(CMyPaletteSet& draft);
void SaveTearOffFeatures(CMyPaletteSet& draft);

// After a save gave the features of table `tableName` new Ids (stored Id -> saved Id), the
// history, favorites and torn-off folder lines of that table name the saved Ids; a line whose
// Id the map lacks names a feature the save dropped, whose Id another may now hold, and goes.
// Other tables' lines stay as they are.
void RenumberPaletteFeatures(const CString& tableName, const std::map<int, int>& savedIds);

// The torn-off folders file's lines as (table index, folder id) of loaded tables, in order;
// with otherTableLines, the lines of the tables not loaded are added there.
std::vector<std::pair<int, int>> ReadTornOffFolders(std::vector<CString>* otherTableLines = nullptr);
