// Prompts: each takes the pending command-line token first and asks the UI driver when none is
// left. A token that does not fit the prompt is reported and the prompt asks again.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <cwchar>
#include <cwctype>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edprompt.h"
#include "platform/cad/edselect.h"
#include "platform/cad/edsysvar.h"
#include "platform/cad/edtrans.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/uidriver.h"
#include "platform/win/numtext.h"
#include "platform/win/pathresolve.h"

namespace {

struct Keyword {
  std::wstring local, global;
};

struct InitGet {
  int flags = 0;
  std::vector<Keyword> keywords;
};

InitGet& pendingInitGet() {
  static InitGet state;
  return state;
}

std::wstring& lastInput() {
  static std::wstring text;
  return text;
}

// The settings of acedInitGet apply to the next prompt only.
InitGet takeInitGet() {
  InitGet taken = std::move(pendingInitGet());
  pendingInitGet() = {};
  return taken;
}

std::wstring upper(std::wstring_view text) {
  std::wstring result(text);
  for (auto& c : result) c = static_cast<wchar_t>(std::towupper(c));
  return result;
}

// The capital letters of a keyword are its abbreviation ("eXit" -> "X"); without any, the
// whole word.
std::wstring abbreviation(const std::wstring& keyword) {
  std::wstring capitals;
  for (wchar_t c : keyword)
    if (std::iswupper(c)) capitals.push_back(c);
  return capitals.empty() ? upper(keyword) : capitals;
}

bool matchesKeyword(const std::wstring& typed, const std::wstring& keyword) {
  const std::wstring t = upper(typed), k = upper(keyword), a = abbreviation(keyword);
  if (t == k || t == a) return true;
  return k.starts_with(a) && t.size() >= a.size() && k.starts_with(t);
}

// The keyword the answer names (its global form when the list has one), or nullopt.
std::optional<std::wstring> findKeyword(const InitGet& init, const std::wstring& typed) {
  const bool global = typed.starts_with(L"_");
  const std::wstring bare = global ? typed.substr(1) : typed;
  for (const auto& keyword : init.keywords) {
    if (global ? matchesKeyword(bare, keyword.global) : matchesKeyword(bare, keyword.local))
      return keyword.global;
  }
  return std::nullopt;
}

enum class ReplyKind { Text, Enter, Cancel };
struct Reply {
  ReplyKind kind;
  std::wstring text;
};

Reply ask(const std::wstring& prompt, const InitGet& init, bool wholeLine) {
  if (auto token = nw::ed::commandProcessor().nextToken(wholeLine)) {
    switch (token->kind) {
      case nw::ed::InputToken::Kind::Cancel: return {ReplyKind::Cancel, {}};
      case nw::ed::InputToken::Kind::Enter: return {ReplyKind::Enter, {}};
      case nw::ed::InputToken::Kind::Text: return {ReplyKind::Text, token->text};
    }
  }
  nw::ui::PromptRequest request{prompt, {}};
  for (const auto& keyword : init.keywords) request.keywords.push_back(keyword.local);
  const std::optional<std::wstring> answer = nw::ui::askPrompt(request);
  if (!answer) return {ReplyKind::Cancel, {}};
  if (answer->empty()) return {ReplyKind::Enter, {}};
  return {ReplyKind::Text, *answer};
}

// What a prompt makes of one text answer: its value, a keyword, or nothing (ask again).
template <class T>
struct Parsed {
  std::optional<T> value;
  bool refused = false;
};

// The loop every prompt shares: cancel, Enter, keywords, then the prompt's own parse.
template <class T, class Parse>
int prompt(const ACHAR* text, bool wholeLine, T& result, Parse parse, bool enterIsNone = true) {
  const InitGet init = takeInitGet();
  const std::wstring promptText = text ? text : L"";
  for (;;) {
    const Reply reply = ask(promptText, init, wholeLine);
    if (reply.kind == ReplyKind::Cancel) {
      nw::ed::commandProcessor().noteCancelled();
      return RTCAN;
    }
    if (reply.kind == ReplyKind::Enter) {
      if (!enterIsNone) {
        result = T{};
        return RTNORM;
      }
      if (init.flags & RSG_NONULL) {
        acutPrintf(L"\nA value is required.");
        continue;
      }
      return RTNONE;
    }
    if (auto keyword = findKeyword(init, reply.text)) {
      lastInput() = *keyword;
      return RTKWORD;
    }
    Parsed<T> parsed = parse(reply.text, init.flags);
    if (parsed.value) {
      result = *parsed.value;
      return RTNORM;
    }
    if (init.flags & RSG_OTHER) {
      lastInput() = reply.text;
      return RTKWORD;
    }
    acutPrintf(L"\nInvalid input \"%s\".", reply.text.c_str());
  }
}

// A value computed from typed ones (a distance between two points) may still overflow.
bool numberAllowed(double value, int flags) {
  if (!std::isfinite(value)) return false;
  if ((flags & RSG_NOZERO) && value == 0) return false;
  if ((flags & RSG_NONEG) && value < 0) return false;
  return true;
}

AcGePoint3d lastPoint() { return nw::ed::sysVarPoint(L"LASTPOINT"); }

// A point made from typed numbers, none of which is "inf" or "nan", may still overflow.
std::optional<AcGePoint3d> finitePoint(const AcGePoint3d& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return std::nullopt;
  return p;
}

// "x,y[,z]", "@dx,dy[,dz]" or "@d<angle" (degrees), relative to base (or LASTPOINT).
std::optional<AcGePoint3d> parsePoint(const std::wstring& text, const double* base) {
  std::wstring_view rest = text;
  const bool relative = rest.starts_with(L"@");
  if (relative) rest.remove_prefix(1);
  const AcGePoint3d origin =
      relative ? (base ? AcGePoint3d(base[0], base[1], base[2]) : lastPoint()) : AcGePoint3d();
  if (relative && rest.empty()) return origin;
  if (const auto angleAt = rest.find(L'<'); angleAt != std::wstring_view::npos) {
    const auto distance = nw::parseFiniteDouble(rest.substr(0, angleAt));
    const auto angle = nw::parseFiniteDouble(rest.substr(angleAt + 1));
    if (!distance || !angle) return std::nullopt;
    const double radians = *angle * std::numbers::pi / 180.0;
    const AcGePoint3d from = relative ? origin : (base ? AcGePoint3d(base[0], base[1], base[2]) : AcGePoint3d());
    return finitePoint(AcGePoint3d(from.x + *distance * std::cos(radians), from.y + *distance * std::sin(radians), from.z));
  }
  std::vector<double> parts;
  while (true) {
    const auto comma = rest.find(L',');
    const auto value = nw::parseFiniteDouble(rest.substr(0, comma));
    if (!value) return std::nullopt;
    parts.push_back(*value);
    if (comma == std::wstring_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const AcGePoint3d offset(parts[0], parts[1], parts.size() == 3 ? parts[2] : 0.0);
  return finitePoint(relative ? origin + offset.asVector() : offset);
}

void copyText(const std::wstring& text, ACHAR* result, std::size_t length) {
  if (!result || length == 0) return;
  const std::size_t n = std::min(text.size(), length - 1);
  std::wmemcpy(result, text.c_str(), n);
  result[n] = 0;
}

void storePoint(const AcGePoint3d& p, ads_point result) {
  result[0] = p.x;
  result[1] = p.y;
  result[2] = p.z;
}

int getPointPrompt(const ads_point base, const ACHAR* promptText, ads_point result) {
  AcGePoint3d point;
  const int status = prompt(promptText, false, point, [&](const std::wstring& text, int) {
    return Parsed<AcGePoint3d>{parsePoint(text, base)};
  });
  if (status == RTNORM) {
    storePoint(point, result);
    nw::ed::setSysVarInternal(L"LASTPOINT", point);
  }
  return status;
}

// The prompt of a file dialog: the extensions ("dxf;dwg") become the filter.
nw::ui::FileDialogOptions fileDialog(const ACHAR* title, const ACHAR* defaultName, const ACHAR* extensions, int flags) {
  nw::ui::FileDialogOptions options;
  options.request.open = !(flags & NW_FILED_SAVE);
  options.request.title = title ? title : L"";
  // A default naming an existing folder is where the dialog starts.
  const std::wstring given = defaultName ? defaultName : L"";
  std::error_code error;
  if (!given.empty() && std::filesystem::is_directory(nw::fromWindowsPath(given), error))
    options.request.initialFolder = given;
  else
    options.request.fileName = given;
  options.request.multiSelect = (flags & NW_FILED_MULTIPLE) != 0;
  options.request.mustExist = options.request.open;
  options.overwritePrompt = !options.request.open && !(flags & NW_FILED_NO_OVERWRITE_WARNING);
  std::wstring patterns;
  std::wstring_view rest = extensions ? extensions : L"";
  while (!rest.empty()) {
    const auto end = rest.find(L';');
    const std::wstring extension(rest.substr(0, end));
    if (!extension.empty()) {
      if (options.request.defaultExtension.empty()) options.request.defaultExtension = extension;
      patterns += (patterns.empty() ? L"*." : L";*.") + extension;
      // Drawings are DXF files on this host.
      if (extension == L"dwg" || extension == L"DWG") patterns += L";*.dxf";
    }
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (!patterns.empty()) options.request.filters.push_back({patterns, patterns});
  return options;
}

}  // namespace

namespace nw::ed {
std::optional<AcGePoint3d> parsePointText(const std::wstring& text, const double* base) { return parsePoint(text, base); }
}  // namespace nw::ed

int acedInitGet(int flags, const ACHAR* keywords) {
  InitGet init;
  init.flags = flags;
  std::vector<std::wstring> local, global;
  bool inGlobal = false;
  std::wstring_view rest = keywords ? keywords : L"";
  while (!rest.empty()) {
    const auto end = rest.find_first_of(L" ,");
    std::wstring word(rest.substr(0, end));
    if (!word.empty()) {
      if (word.front() == L'_') {
        inGlobal = true;
        word.erase(0, 1);
      }
      if (!word.empty()) (inGlobal ? global : local).push_back(word);
    }
    if (end == std::wstring_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  for (std::size_t i = 0; i < local.size(); ++i)
    init.keywords.push_back({local[i], i < global.size() ? global[i] : local[i]});
  pendingInitGet() = std::move(init);
  return RTNORM;
}

int acedGetInput(ACHAR* text, std::size_t length) {
  copyText(lastInput(), text, length);
  return RTNORM;
}

int acedGetString(int cronly, const ACHAR* promptText, ACHAR* result, std::size_t length) {
  std::wstring text;
  const int status = prompt(promptText, cronly != 0, text, [](const std::wstring& typed, int) {
    return Parsed<std::wstring>{typed};
  }, false);
  if (status == RTNORM) copyText(text, result, length);
  return status;
}

int acedGetReal(const ACHAR* promptText, ads_real* result) {
  double value = 0;
  const int status = prompt(promptText, false, value, [](const std::wstring& text, int flags) {
    auto parsed = nw::parseFiniteDouble(text);
    return Parsed<double>{parsed && numberAllowed(*parsed, flags) ? parsed : std::nullopt};
  });
  if (status == RTNORM && result) *result = value;
  return status;
}

int acedGetInt(const ACHAR* promptText, int* result) {
  int value = 0;
  const int status = prompt(promptText, false, value, [](const std::wstring& text, int flags) {
    auto parsed = nw::parseInteger(text);
    if (!parsed || *parsed < -32768 || *parsed > 32767 || !numberAllowed(static_cast<double>(*parsed), flags))
      return Parsed<int>{};
    return Parsed<int>{static_cast<int>(*parsed)};
  });
  if (status == RTNORM && result) *result = value;
  return status;
}

int acedGetPoint(const ads_point base, const ACHAR* promptText, ads_point result) {
  return getPointPrompt(base, promptText, result);
}

int acedGetCorner(const ads_point base, const ACHAR* promptText, ads_point result) {
  return getPointPrompt(base, promptText, result);
}

int acedGetDist(const ads_point base, const ACHAR* promptText, ads_real* result) {
  double value = 0;
  const int status = prompt(promptText, false, value, [&](const std::wstring& text, int flags) {
    std::optional<double> distance = nw::parseFiniteDouble(text);
    if (!distance && base) {
      if (auto point = parsePoint(text, base)) {
        AcGePoint3d from(base[0], base[1], base[2]);
        if (flags & RSG_2D) from.z = point->z;
        distance = from.distanceTo(*point);
      }
    }
    return Parsed<double>{distance && numberAllowed(*distance, flags) ? distance : std::nullopt};
  });
  if (status == RTNORM && result) *result = value;
  return status;
}

int acedGetAngle(const ads_point base, const ACHAR* promptText, ads_real* result) {
  double value = 0;
  const int status = prompt(promptText, false, value, [&](const std::wstring& text, int flags) {
    std::optional<double> angle = nw::parseFiniteDouble(text);
    if (angle) angle = *angle * std::numbers::pi / 180.0;
    if (!angle && base) {
      if (auto point = parsePoint(text, base)) angle = std::atan2(point->y - base[1], point->x - base[0]);
    }
    return Parsed<double>{angle && numberAllowed(*angle, flags) ? angle : std::nullopt};
  });
  if (status == RTNORM && result) *result = value;
  return status;
}

int acedGetKword(const ACHAR* promptText, ACHAR* result, std::size_t length) {
  std::wstring unused;
  const int status = prompt(promptText, false, unused, [](const std::wstring&, int) { return Parsed<std::wstring>{}; });
  if (status == RTKWORD) {
    copyText(lastInput(), result, length);
    return RTNORM;
  }
  return status;
}

int acedGetFileNavDialog(const ACHAR* title, const ACHAR* defaultName, const ACHAR* extensions, const ACHAR*,
                         int flags, resbuf** result) {
  if (!result) return RTERROR;
  *result = nullptr;
  const std::vector<std::wstring> chosen = nw::ui::askFile(fileDialog(title, defaultName, extensions, flags));
  if (chosen.empty()) return RTCAN;
  resbuf* tail = nullptr;
  for (const auto& path : chosen) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = acutNewString(path.c_str());
    (tail ? tail->rbnext : *result) = rb;
    tail = rb;
  }
  return RTNORM;
}

int acedGetFileD(const ACHAR* title, const ACHAR* defaultName, const ACHAR* extensions, int flags, resbuf* result) {
  if (!result) return RTERROR;
  const std::vector<std::wstring> chosen =
      nw::ui::askFile(fileDialog(title, defaultName, extensions, flags & ~NW_FILED_MULTIPLE));
  if (chosen.empty()) return RTCAN;
  result->restype = RTSTR;
  result->resval.rstring = acutNewString(chosen.front().c_str());
  return RTNORM;
}

int acedEntSel(const ACHAR* promptText, ads_name entity, ads_point pickPoint) {
  const std::wstring text = promptText ? promptText : L"Select object: ";
  const auto picked = nw::ed::pickEntities(text, true);
  if (!picked) {
    nw::ed::commandProcessor().noteCancelled();
    return RTCAN;
  }
  if (picked->empty()) return RTERROR;
  nw::ed::toAdsName(picked->front(), entity);
  if (pickPoint) storePoint(nw::ed::wcsToUcs(lastPoint()), pickPoint);
  return RTNORM;
}

int acedNEntSelP(const ACHAR* promptText, ads_name entity, ads_point pickPoint, int pickFlag, ads_matrix transform,
                 resbuf** refStack) {
  if (refStack) *refStack = nullptr;
  AcDbObjectId top;
  ads_point picked = {0, 0, 0};
  if (!pickFlag) {
    if (const int status = acedEntSel(promptText, entity, picked); status != RTNORM) return status;
    top = nw::ed::fromAdsName(entity);
    if (pickPoint) std::copy(picked, picked + 3, pickPoint);
  } else if (pickPoint) {
    std::copy(pickPoint, pickPoint + 3, picked);
  } else {
    return RTERROR;
  }
  const auto pick = nw::ed::nestedEntityAtPoint(nw::ed::ucsToWcs(AcGePoint3d(picked[0], picked[1], picked[2])), top);
  if (!pick) return RTERROR;
  nw::ed::toAdsName(pick->entity, entity);
  if (transform)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) transform[r][c] = pick->transform.entry[r][c];
  if (refStack) {
    // The containers, innermost first, as entity names.
    resbuf** tail = refStack;
    for (auto it = pick->containers.rbegin(); it != pick->containers.rend(); ++it) {
      *tail = acutNewRb(RTENAME);
      nw::ed::toAdsName(*it, (*tail)->resval.rlname);
      tail = &(*tail)->rbnext;
    }
  }
  return RTNORM;
}
