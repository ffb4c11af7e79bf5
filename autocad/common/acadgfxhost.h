// The host layer: the host environment. System variables as text and by type, the drawing
// extents, workspaces and the current profile, the host product's name and folder, and loading the plug-in's LISP file to switch
// to another build. Conventions as in acadgfxdocs.h.
//
// LISP text built here quotes every path with the host's one LISP string escaper, so a path
// holding quotes or backslashes reaches the LISP function unchanged.
#pragma once

#include <vector>

#include "platform/cad/dbmain.h"
#include "platform/mfc/afx.h"

// A real "%f", a 16- or 32-bit integer "%d", a text unchanged, any other kind "Not supported
// type"; empty when the variable cannot be read. A drawing variable is the database's (a
// drawing read from its file too), or the current drawing's for a null database.
CString AcadGfxGetSysVarText(AcDbDatabase* database, CString name);
bool AcadGfxSetSysVarInt(CString name, int value);
// False when the host refuses the text.
bool AcadGfxSetSysVarText(CString name, CString value);
// 1 / CANNOSCALEVALUE; 1.0 when it cannot be read or is not above 0.
double AcadGfxGetAnnotationScaleFactor();
// LWUNITS; 1 when it cannot be read.
short AcadGfxGetLineweightUnits();
CString AcadGfxGetCurrentWorkspace();
bool AcadGfxSetCurrentWorkspace(CString workspaceName);
CString AcadGfxGetCurrentProfileName();
// EXTMIN and EXTMAX; each point stored only when read as a point. True only when both were.
bool AcadGfxGetDrawingExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
// The values "ProductName" and "Location" (the host's install folder) of the host product's
// registry key under HKEY_LOCAL_MACHINE (the machine product root key the host application
// services report); empty when the key or value cannot be read or the value does not fit 260
// bytes of UTF-16 (129 characters).
CString AcadGfxGetProductName();
CString AcadGfxGetProductLocation();
// The word after the last blank of the product name cut before its first "-" (after the first
// character) and trailing blanks: the release year of "AutoCAD 2020 - English". Empty for a
// name without a blank.
CString AcadGfxGetProductNameShort();
// "AutoCAD Classic", "2D Drafting & Annotation", "3D Basics", "3D Modeling".
std::vector<CString> AcadGfxGetStandardWorkspaceNames();

// The LISP expressions that load hostFolder/normwright.lsp and call its version switch with
// the build folder (buildsFolder/buildName, or its "win64" subfolder when that is a build
// folder) and the host folder.
CString VersionSwitchLoadExpression(CString hostFolder);
CString VersionSwitchCallExpression(CString hostFolder, CString buildsFolder, CString buildName);
// Queues both expressions for evaluation (queue) or sends a cancel and then both to the
// current document's command line.
void AcadGfxLoadVersionSwitch(CString hostFolder, CString buildsFolder, CString buildName, bool queue);
// True when the folder holds both the utility library and the plug-in of a build
// ("libkelnorlib.so" and "normwright.so").
bool AcadGfxIsBuildFolder(CString folder);
