// What the host's own commands share: prompts that answer from the command line's tokens or
// the UI driver, and adding entities to the current space.
//
// Every prompt turns a cancel into CommandCancelled (the command ends as cancelled) and an
// input error into a failure; `fail` ends the command as failed with its message. Points are
// asked in the UCS and returned in the WCS. Main thread only, inside a running command.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/cad/dbmain.h"

class AcApDocument;

namespace nw::ed {

[[noreturn]] void fail(const std::wstring& message);
AcApDocument& currentDocument();
AcDbDatabase& currentDrawing();
// A prompt's status: RTCAN throws CommandCancelled, RTERROR fails; others are returned.
int checked(int status);

// One answer of a point prompt: a WCS point, a keyword, or nothing (Enter).
struct PointAnswer {
  std::optional<AcGePoint3d> point;
  std::wstring keyword;
};
// The keyword of the last prompt's answer.
std::wstring keywordOf();
PointAnswer pointPrompt(const wchar_t* prompt, const wchar_t* keywords = nullptr, const AcGePoint3d* base = nullptr,
                        int flags = 0);
AcGePoint3d requiredPoint(const wchar_t* prompt, const AcGePoint3d* base = nullptr);
// A distance (or a point's distance from base); fallback on Enter when one is given.
double distancePrompt(const wchar_t* prompt, const AcGePoint3d* base, std::optional<double> fallback, int flags = 0);
double anglePrompt(const wchar_t* prompt, const AcGePoint3d& base, double fallback);
std::wstring textPrompt(const wchar_t* prompt, bool spaces = true);
std::wstring keywordPrompt(const wchar_t* prompt, const wchar_t* keywords, const wchar_t* fallback);

// Appends a new entity to the current space with the current layer, colour, linetype,
// linetype scale and lineweight; fails the command when it cannot. Returns its id.
AcDbObjectId appendEntity(std::unique_ptr<AcDbEntity> entity);
void eraseEntity(AcDbObjectId id);

// A measurement as a dimension of the style shows it (decimal, DIMDEC places).
std::wstring measurementText(AcDbObjectId dimStyle, double measurement);

}  // namespace nw::ed
