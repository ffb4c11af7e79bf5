// MLEADER: one leader line from the arrowhead to the landing, and multiline text past it.
#include <memory>
#include <string>

#include "platform/cad/dbdict.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbents.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edhostannot.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"

namespace nw::ed {
namespace {

// The multileader style CMLEADERSTYLE names, else "Standard", made with its defaults (and the
// style dictionary) when the drawing has neither, as every multileader needs a style.
AcDbObjectId currentMLeaderStyle(AcDbDatabase& db) {
  AcDbObjectId id;
  AcDbDictionary* named = nullptr;
  if (db.getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) fail(L"the named-objects dictionary cannot be opened");
  AcDbObjectId stylesId;
  if (named->getAt(L"ACAD_MLEADERSTYLE", stylesId) != Acad::eOk) {
    auto styles = std::make_unique<AcDbDictionary>();
    if (named->setAt(L"ACAD_MLEADERSTYLE", styles.get(), stylesId) == Acad::eOk) styles.release()->close();
  }
  named->close();
  AcDbDictionary* styles = nullptr;
  if (acdbOpenObject(styles, stylesId, AcDb::kForWrite) != Acad::eOk) fail(L"the multileader styles cannot be opened");
  if (styles->getAt(sysVarText(L"CMLEADERSTYLE", L"Standard").c_str(), id) != Acad::eOk &&
      styles->getAt(L"Standard", id) != Acad::eOk) {
    auto style = std::make_unique<AcDbMLeaderStyle>();
    if (styles->setAt(L"Standard", style.get(), id) == Acad::eOk) style.release()->close();
  }
  styles->close();
  return id;
}

}  // namespace

void mleaderCommand() {
  AcGePoint3d arrow;
  for (;;) {
    const PointAnswer answer = pointPrompt(L"Specify leader arrowhead location or [leader Landing first/Content first/Options] <Options>:",
                                           L"Landing Content Options", nullptr, RSG_NONULL);
    if (answer.point) {
      arrow = *answer.point;
      break;
    }
    fail(L"MLEADER option " + answer.keyword + L" is not available on this host.");
  }
  const AcGePoint3d landing = requiredPoint(L"Specify leader landing location:", &arrow);
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(L"MText:");
    if (line.empty()) break;
    contents += (contents.empty() ? L"" : L"\\P") + line;
  }

  AcDbDatabase& db = currentDrawing();
  auto leader = std::make_unique<AcDbMLeader>();
  double height = 0.18, gap = 0.09, dogleg = 0.36;
  if (const AcDbObjectId styleId = currentMLeaderStyle(db); !styleId.isNull()) {
    leader->setMLeaderStyle(styleId);
    if (AcDbMLeaderStyle* style = nullptr; acdbOpenObject(style, styleId, AcDb::kForRead) == Acad::eOk) {
      height = style->textHeight();
      gap = style->landingGap();
      dogleg = style->doglegLength();
      style->close();
    }
  }
  int line = 0;
  if (leader->addLeaderLine(arrow, line) != Acad::eOk || leader->addLastVertex(line, landing) != Acad::eOk)
    fail(L"the multileader's line cannot be made");
  // The text starts past the dogleg on the side the leader comes from.
  const bool toRight = landing.x >= arrow.x;
  AcDbMText text;
  text.setContents(contents.c_str());
  text.setTextHeight(height);
  text.setAttachment(toRight ? AcDbMText::kMiddleLeft : AcDbMText::kMiddleRight);
  text.setLocation(landing + AcGeVector3d(toRight ? dogleg + gap : -(dogleg + gap), 0, 0));
  if (leader->setMText(&text) != Acad::eOk || leader->setTextHeight(height) != Acad::eOk)
    fail(L"the multileader's text cannot be set");
  appendEntity(std::move(leader));
}

}  // namespace nw::ed
