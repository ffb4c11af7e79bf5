// Block hash dumps: diagnostics that copy every block of a block library into a scratch drawing
// and compare the block-definition checksum of the copy with the library's, writing one results
// line per block and reporting differences and totals on the command line.
//
// The scratch drawing is a new database of the dump's own (the working database while the dump
// runs), emptied before each block is copied (EmptyDrawingBlocks); the user's drawing is left as
// it was. A results line is the block name, the library title, the library digest and the
// drawing digest, separated by tabs; a digest is its five words as "%8lX" joined by ", ". The
// results file is a text file (CR LF line ends), replaced on every run. A dump that cannot do
// all its work (a table, results file or library it cannot have, results it cannot write whole)
// says why on the command line and fails the running command; a library that cannot be read is
// left out and the others are still dumped. A results file that is a library the dump reads or
// the drawing's own file is refused before anything is written. Main thread only.
#pragma once

#include "autocad/symbology/blockchecksum.h"
#include "platform/mfc/afx.h"
#include "platform/mfc/afxstdio.h"

class AcDbDatabase;

// Where the one-library dump always writes its results (a fixed path of the system's own).
inline constexpr const wchar_t* kLibraryHashResultsPath = L"c:\\LibHashData.txt";

// Dumps the libraries of the feature table's block features that attach a library, each once
// per such feature, into the results file.
void WriteFeatureTableBlockHashes(const CString& featureTableName, const CString& resultsFile);
// Dumps one library drawing (a resolved path) into kLibraryHashResultsPath. A library that
// cannot be read leaves the results file as it was.
void WriteLibraryBlockHashes(const CString& libraryPath);
// Names a block library that could not be read on the command line and fails the running command.
void ReportUnreadLibrary(const CString& libraryPath);

// Writes one results line; false when the file refuses the write.
bool WriteBlockHashLine(CStdioFile& file, const CString& blockName, const CString& libraryTitle,
                        const BlockChecksum& libraryDigest, const BlockChecksum& drawingDigest);
// Erases every entity of every block table record (undo recording off around each erasure),
// then erases each record except the spaces (model and paper spaces). Records that cannot
// be opened for write or named are left alone. False when the block table or its iterator
// cannot be had.
bool EmptyDrawingBlocks(AcDbDatabase* database);
// The part of the path after its last separator; with withoutExtension it ends before the last
// "." of the whole path, so a dot only in the folder gives an empty text.
CString ExtractFileName(const CString& path, bool withoutExtension);
