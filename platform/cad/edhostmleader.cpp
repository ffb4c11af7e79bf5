// MLEADER: one leader line from the arrowhead to the landing, and its content past it.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cad/acedads.h"
#include "platform/cad/dbdict.h"
#include "platform/cad/aced.h"
#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/edcmdinput.h"
#include "platform/cad/edhostannot.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edsysvar.h"

namespace nw::ed {
namespace {

// The multileader style CMLEADERSTYLE names, else "Standard", made with its defaults (and the
// style dictionary) when the drawing has neither, as every multileader needs a style.
AcDbObjectId currentMLeaderStyle(AcDbDatabase& db) {
  // Read before the dictionary is opened for write: the variable reads it too.
  const std::wstring wanted = sysVarText(L"CMLEADERSTYLE", L"Standard");
  AcDbObjectId id;
  AcDbDictionary* named = nullptr;
  // Opened for write because the style dictionary may have to be added to it.
  if (db.getNamedObjectsDictionary(named, AcDb::kForWrite) != Acad::eOk) fail(L"the named-objects dictionary cannot be opened");
  AcDbObjectId stylesId;
  if (named->getAt(L"ACAD_MLEADERSTYLE", stylesId) != Acad::eOk) {
    auto styles = std::make_unique<AcDbDictionary>();
    // After a successful setAt the database owns the new dictionary, so it is released and closed.
    // After a failure the unique_ptr deletes it.
    if (named->setAt(L"ACAD_MLEADERSTYLE", styles.get(), stylesId) == Acad::eOk) styles.release()->close();
  }
  named->close();
  AcDbDictionary* styles = nullptr;
  if (acdbOpenObject(styles, stylesId, AcDb::kForWrite) != Acad::eOk) fail(L"the multileader styles cannot be opened");
  // Tried in order: the wanted name, then "Standard", and only when both are missing is a style
  // made. A drawing that lacks the wanted style but has "Standard" therefore gets no new record.
  if (styles->getAt(wanted.c_str(), id) != Acad::eOk &&
      styles->getAt(L"Standard", id) != Acad::eOk) {
    auto style = std::make_unique<AcDbMLeaderStyle>();
    if (styles->setAt(L"Standard", style.get(), id) == Acad::eOk) style.release()->close();
  }
  styles->close();
  // Still null when the new style could not be added; the caller checks for that.
  return id;
}

}  // namespace

namespace {

// What the Options of MLEADER set for the leader being made.
struct MLeaderOptions {
  int lineType = 1;  // 0 none, 1 straight, 2 spline
  bool landing = true;
  std::wstring content = L"Mtext";  // Block, Mtext or None
  std::wstring blockName;
  // Counts arrowhead and landing too, so 2 leaves no points between them. Used only when the
  // arrowhead is given first.
  int maxPoints = 2;
};

// Asks again after each answer until eXit, which Enter also gives. Answers are written to options
// at once, so a later one for the same option replaces the earlier.
void askOptions(MLeaderOptions& options) {
  for (;;) {
    const std::wstring option = keywordPrompt(
        L"Enter an option [Leader type/leader lAnding/Content type/Maxpoints/First angle/Second angle/eXit options] <eXit options>:",
        L"Leader lAnding Content Maxpoints First Second eXit", L"eXit");
    if (option == L"Leader") {
      const std::wstring type = keywordPrompt(L"Select a leader type [Straight/sPline/None] <Straight>:", L"Straight sPline None", L"Straight");
      options.lineType = type == L"None" ? 0 : type == L"sPline" ? 2 : 1;
    } else if (option == L"lAnding") {
      options.landing = keywordPrompt(L"Use landing [Yes/No] <Yes>:", L"Yes No", L"Yes") == L"Yes";
    } else if (option == L"Content") {
      options.content = keywordPrompt(L"Select a content type [Block/Mtext/None] <Mtext>:", L"Block Mtext None", L"Mtext");
      if (options.content == L"Block") {
        // The name is only stored here; mleaderCommand looks the block up once the first point is
        // known.
        options.blockName = textPrompt(L"Enter block name:", false);
        if (options.blockName.empty()) fail(L"no block name given");
      }
    } else if (option == L"Maxpoints") {
      // The input flags hold for the next acedGet call only, so they are set on each pass.
      acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
      int count = options.maxPoints;
      // Without a typed number the earlier maximum stays. A typed 1 becomes 2, as a line needs
      // both its ends.
      if (checked(acedGetInt(L"Enter the maximum points for leader line or <none> <2>:", &count)) == RTNORM)
        options.maxPoints = std::max(count, 2);
    } else if (option == L"First" || option == L"Second") {
      // Angle constraints only guide picking; the points given are taken as they are.
      textPrompt(option == L"First" ? L"Enter first angle constraint or <none> <0>:" : L"Enter second angle constraint or <none> <0>:",
                 false);
    } else {
      return;
    }
  }
}

// The first point of the leader: a point, after any order and option answers.
enum class Order { ArrowFirst, LandingFirst, ContentFirst };
// Both parameters carry results back: a keyword changes the order, and with it the next prompt and
// the meaning of the point finally returned.
AcGePoint3d firstPoint(Order& order, MLeaderOptions& options) {
  for (;;) {
    const PointAnswer answer =
        order == Order::ArrowFirst
            ? pointPrompt(L"Specify leader arrowhead location or [leader Landing first/Content first/Options] <Options>:",
                          L"Landing Content Options")
        : order == Order::LandingFirst
            ? pointPrompt(L"Specify leader landing location or [leader arrowHead first/Content first/Options] <Options>:",
                          L"arrowHead Content Options")
            : pointPrompt(L"Specify first corner of text or [leader arrowHead first/leader Landing first/Options] <Options>:",
                          L"arrowHead Landing Options");
    if (answer.point) return *answer.point;
    if (answer.keyword == L"Landing") order = Order::LandingFirst;
    else if (answer.keyword == L"Content") order = Order::ContentFirst;
    else if (answer.keyword == L"arrowHead") order = Order::ArrowFirst;
    else askOptions(options);  // Options, or Enter
  }
}

// Reads lines until an empty one and joins them with the MText paragraph code, so "A" then "B"
// gives "A\PB". An empty first line gives empty contents.
std::wstring askContents() {
  std::wstring contents;
  for (;;) {
    const std::wstring line = textPrompt(L"MText:");
    if (line.empty()) return contents;
    contents += (contents.empty() ? L"" : L"\\P") + line;
  }
}

AcDbObjectId blockNamed(AcDbDatabase& db, const std::wstring& name) {
  AcDbObjectId id;
  AcDbBlockTable* blocks = nullptr;
  if (db.getBlockTable(blocks, AcDb::kForRead) == Acad::eOk) {
    blocks->getAt(name.c_str(), id);
    blocks->close();
  }
  // A block table that cannot be opened and a name that is not in it both end here, as the id is
  // still null.
  if (id.isNull()) fail(L"Block \"" + name + L"\" not found.");
  return id;
}

}  // namespace

// Gathers the answers, works out the geometry, then fills the multileader. It joins the drawing
// only in the last step, so a cancel or failure before that discards it.
void mleaderCommand() {
  Order order = Order::ArrowFirst;
  MLeaderOptions options;
  const AcGePoint3d first = firstPoint(order, options);
  AcDbDatabase& db = currentDrawing();
  // Looked up before further prompts, so a wrong name ends the command early. From here on a
  // non-null id means block content.
  const AcDbObjectId blockId = options.content == L"Block" ? blockNamed(db, options.blockName) : AcDbObjectId();

  auto leader = std::make_unique<AcDbMLeader>();
  // These values stand when the style is missing or cannot be read.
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
  if (!options.landing) dogleg = 0;
  // Distance from landing to content: 0.36 + 0.09 = 0.45 with the values above, or 0.09 with the
  // landing turned off.
  const double offset = dogleg + gap;

  // The leader's vertices from the arrowhead to the landing, and where the content goes.
  std::vector<AcGePoint3d> vertices;
  std::wstring contents;
  std::optional<double> textWidth;
  AcGePoint3d landing;
  bool toRight = true;
  if (order == Order::ContentFirst) {
    const AcGePoint3d corner = requiredPoint(L"Specify opposite corner:", &first);
    if (options.content == L"Mtext") contents = askContents();
    const AcGePoint3d arrow = requiredPoint(L"Specify leader arrowhead location:");
    // The corners may be given in any order, so the box sides are sorted first.
    const double left = std::min(first.x, corner.x), right = std::max(first.x, corner.x);
    const double middle = 0.5 * (first.y + corner.y);
    // The landing goes on the box side nearer the arrowhead. With corners (10,0) and (14,2),
    // offset 0.45 and the arrowhead at x = 3, it is at (9.55,1), and the content then starts at x
    // = 10, the left edge of the box.
    toRight = arrow.x <= 0.5 * (left + right);
    landing = AcGePoint3d(toRight ? left - offset : right + offset, middle, 0);
    textWidth = right - left;
    vertices = {arrow, landing};
  } else if (order == Order::LandingFirst) {
    landing = first;
    // The landing is known first, but the arrowhead still goes first in the list, as the line is
    // built from that end.
    vertices = {requiredPoint(L"Specify leader arrowhead location:", &landing), landing};
  } else {
    vertices = {first};
    // A maximum of 4 asks for up to two points between arrowhead and landing; an answer without a
    // point ends this early.
    for (int i = 2; i < options.maxPoints; ++i) {
      const PointAnswer next = pointPrompt(L"Specify next point:", nullptr, &vertices.back());
      if (!next.point) break;
      vertices.push_back(*next.point);
    }
    landing = requiredPoint(L"Specify leader landing location:", &vertices.back());
    vertices.push_back(landing);
  }
  if (order != Order::ContentFirst) {
    // The last segment decides the side: a landing right of, or level in x with, the vertex before
    // it puts the content to the right. Both orders that get here have filled in at least two
    // vertices.
    toRight = landing.x >= vertices[vertices.size() - 2].x;
    if (options.content == L"Mtext") contents = askContents();
  }

  int line = 0;
  // Starts the line at the arrowhead and gives back its index, which the calls for the later
  // vertices need.
  if (leader->addLeaderLine(vertices.front(), line) != Acad::eOk) fail(L"the multileader's line cannot be made");
  for (std::size_t i = 1; i < vertices.size(); ++i)
    if (leader->addLastVertex(line, vertices[i]) != Acad::eOk) fail(L"the multileader's line cannot be made");
  if (leader->setLeaderLineType(options.lineType) != Acad::eOk || leader->setEnableLanding(options.landing) != Acad::eOk ||
      leader->setEnableDogleg(options.landing) != Acad::eOk)
    fail(L"the multileader's leader cannot be set");
  // The content starts past the dogleg on the side the leader comes from.
  const AcGePoint3d at = landing + AcGeVector3d(toRight ? offset : -offset, 0, 0);
  if (!blockId.isNull()) {
    if (leader->setBlockContentId(blockId) != Acad::eOk || leader->setBlockPosition(at) != Acad::eOk)
      fail(L"the multileader's block cannot be set");
  } else if (options.content == L"Mtext") {
    AcDbMText text;
    text.setContents(contents.c_str());
    text.setTextHeight(height);
    // Only the content-first order has a box to take the width from.
    if (textWidth) text.setWidth(*textWidth);
    // Anchored on the edge facing the leader, so the text grows away from it.
    text.setAttachment(toRight ? AcDbMText::kMiddleLeft : AcDbMText::kMiddleRight);
    text.setLocation(at);
    if (leader->setMText(&text) != Acad::eOk || leader->setTextHeight(height) != Acad::eOk)
      fail(L"the multileader's text cannot be set");
  }
  appendEntity(std::move(leader));
}

}  // namespace nw::ed
