/*
 * Checks the LISP functions that read a drawing: selection sets with filters, entity and table
 * data, and entity names that outlive their drawing. SetUp builds a small drawing with a known
 * number and order of entities, and the expected counts and names follow from it. Expressions go
 * through evaluated(), which turns a value or an error into one string, so a table of cases can
 * hold both kinds. The last test switches between two documents while LISP symbols keep names from
 * each.
 */
#include <gtest/gtest.h>

#include "platform/cad/dbents.h"
#include "platform/cad/dbsymtb.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/win/codepage.h"
#include "tests/platform/cad/editor/editorfixture.h"

namespace {

// Two lines on layer 0, one red line and a text on layer "WALLS".
class LispDrawing : public nwtest::EditorTest {
 protected:
  // The order of the entities matters: entnext without an argument gives the first line, and
  // entlast gives the text.
  void SetUp() override {
    EditorTest::SetUp();
    AcDbLayerTable* layers = nullptr;
    ASSERT_EQ(db().getLayerTable(layers, AcDb::kForWrite), Acad::eOk);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(L"WALLS");
    // The layer must be in the table before entities are assigned to it by name.
    layers->add(layer);
    layer->close();
    layers->close();
    // Colour 256 means by layer, so just the line with colour 1 counts as red in the filters.
    add(new AcDbLine({0, 0, 0}, {10, 0, 0}), L"0", 256);
    add(new AcDbLine({0, 5, 0}, {4, 9, 0}), L"0", 256);
    add(new AcDbLine({1, 1, 0}, {2, 2, 0}), L"WALLS", 1);
    auto* text = new AcDbText;
    // The last test finds this entity again by its text, in group 1.
    text->setTextString(L"Door");
    add(text, L"WALLS", 256);
  }
  // Appends to the model space of the drawing that db() gives at that moment, so after a document
  // switch it fills the new one.
  void add(AcDbEntity* entity, const wchar_t* layer, int color) {
    AcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(acdbOpenObject(space, db().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    entity->setLayer(layer);
    entity->setColorIndex(static_cast<Adesk::UInt16>(color));
    ASSERT_EQ(space->appendAcDbEntity(entity), Acad::eOk);
    entity->close();
    space->close();
  }
};

// Errors get a prefix, so they cannot be taken for a printed value, and a text value is printed
// with its quotes.
std::string evaluated(const wchar_t* text) {
  const auto outcome = nw::lisp::evaluateText(text);
  return outcome.ok ? nw::toUtf8(nw::lisp::toText(outcome.value, true)) : "error: " + nw::toUtf8(outcome.error);
}

TEST_F(LispDrawing, SelectionSetsAndFilters) {
  struct Case {
    const wchar_t* text;
    // Counts follow from the four entities. The OR filter finds the red line and the text. The XOR
    // filter gives 3: the two lines on layer 0 and the text meet one condition each, while the red
    // line on WALLS meets both and drops out. A less-than on colour 256 leaves the red line.
    const char* value;
  } cases[] = {
      {L"(sslength (ssget \"X\"))", "4"},
      {L"(sslength (ssget \"_X\" '((0 . \"LINE\") (8 . \"0\"))))", "2"},
      {L"(sslength (ssget \"X\" '((0 . \"line,TEXT\"))))", "4"},
      {L"(sslength (ssget \"X\" '((8 . \"~0\"))))", "2"},
      {L"(sslength (ssget \"X\" '((62 . 1))))", "1"},
      {L"(sslength (ssget \"X\" '((-4 . \"<OR\") (62 . 1) (0 . \"TEXT\") (-4 . \"OR>\"))))", "2"},
      {L"(sslength (ssget \"X\" '((-4 . \"<NOT\") (0 . \"LINE\") (-4 . \"NOT>\"))))", "1"},
      {L"(sslength (ssget \"X\" '((-4 . \"<XOR\") (8 . \"WALLS\") (0 . \"LINE\") (-4 . \"XOR>\"))))", "3"},
      {L"(sslength (ssget \"X\" '((-4 . \"<\") (62 . 256))))", "1"},
      {L"(sslength (ssget \"X\" '((410 . \"Model\") (7 . \"Standard\"))))", "1"},
      {L"(ssget \"X\" '((8 . \"NOSUCH\")))", "nil"},
      {L"(ssget \"X\" '((62 . \"red\")))", "error: bad SSGET list value"},
      {L"(setq s (ssget \"X\" '((0 . \"TEXT\")))) (ssname s 1)", "nil"},
      {L"(setq e (entlast) s (ssadd)) (list (sslength s) (sslength (ssadd e s)) (eq (ssmemb e s) e))", "(0 1 T)"},
      {L"(setq e (entlast) s (ssadd e)) (list (eq (ssdel e s) s) (sslength s) (ssdel e s) (ssmemb e s))",
       "(T 0 nil nil)"},
      {L"(ssname 1 0)", "error: bad argument type: lselsetp 1"},
  };
  // Each case sets the symbols it uses, so these do not depend on their order.
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.text), c.value) << nw::toUtf8(c.text);
}

TEST_F(LispDrawing, EntityDataTablesAndStrings) {
  // Some cases lean on state inside the interpreter. tblnext with T starts the table again and
  // later calls go on from there, until nil after the second layer. tblsearch with T moves that
  // place as well: after finding 0, the next layer is WALLS.
  struct Case {
    const wchar_t* text;
    // tblsearch ignores case, whereas wcmatch does not. String positions count from 0, so the
    // search from 3 in xxabab finds 4. vl-sort drops the repeated number 3 but keeps both texts b.
    // In the repeat case n starts unset, so it counts 1, 2, 3.
    const char* value;
  } cases[] = {
      // The groups as the file gets them: name, type, handle, owner, then the class groups.
      {L"(mapcar 'car (entget (entnext)))", "(-1 0 5 330 100 8 100 10 11)"},
      {L"(cdr (assoc 10 (entget (entnext (entnext)))))", "(0.0 5.0 0.0)"},
      {L"(eq (cdr (assoc -1 (entget (entlast)))) (entlast))", "T"},
      {L"(cdr (assoc 1 (entget (handent (cdr (assoc 5 (entget (entlast))))))))", "\"Door\""},
      {L"(handent \"FFFFF\")", "nil"},
      {L"(entnext (entlast))", "nil"},
      {L"(cdr (assoc 2 (tblsearch \"layer\" \"walls\")))", "\"WALLS\""},
      {L"(mapcar 'car (tblsearch \"STYLE\" \"Standard\"))", "(0 2 70 40 41 50 71 42 3 4)"},
      {L"(tblsearch \"LAYER\" \"NOSUCH\")", "nil"},
      {L"(tblsearch \"NOSUCH\" \"0\")", "nil"},
      {L"(list (cdr (assoc 2 (tblnext \"LAYER\" T))) (cdr (assoc 2 (tblnext \"LAYER\"))) (tblnext \"LAYER\"))",
       "(\"0\" \"WALLS\" nil)"},
      {L"(tblsearch \"LAYER\" \"0\" T) (cdr (assoc 2 (tblnext \"LAYER\")))", "\"WALLS\""},
      {L"(cdr (assoc 0 (entget (tblobjname \"LAYER\" \"WALLS\"))))", "\"LAYER\""},
      {L"(cdr (assoc 0 (tblsearch \"BLOCK\" \"*Model_Space\")))", "\"BLOCK\""},
      {L"(list (wcmatch \"Name\" \"N*\") (wcmatch \"Name\" \"n*\") (wcmatch \"A-12\" \"@.##\") (wcmatch \"ab\" \"~a*\"))",
       "(T nil T nil)"},
      {L"(list (wcmatch \"x,y\" \"*`,*\") (wcmatch \"B7\" \"[A-C]#,Z*\") (wcmatch \"D7\" \"[~A-C]?\"))", "(T T T)"},
      {L"(list (vl-string-search \"ab\" \"xxabab\") (vl-string-search \"ab\" \"xxabab\" 3) (vl-string-search \"q\" \"ab\"))",
       "(2 4 nil)"},
      {L"(list (vl-string-subst \"Z\" \"ab\" \"abab\") (vl-string-subst \"Z\" \"ab\" \"abab\" 1) (vl-string-subst \"Z\" \"q\" \"ab\"))",
       "(\"Zab\" \"abZ\" \"ab\")"},
      {L"(vl-remove-if '(lambda (x) (> x 2)) '(1 3 2 4))", "(1 2)"},
      {L"(list (vl-position 3 '(1 2 3)) (vl-position \"b\" '(\"a\" \"b\")) (vl-position 9 '(1)))", "(2 1 nil)"},
      {L"(vl-sort '(3 2 1 3) '<)", "(1 2 3)"},
      {L"(vl-sort '(\"b\" \"a\" \"b\") (function (lambda (x y) (< x y))))", "(\"a\" \"b\" \"b\")"},
      {L"(list (and 1 nil) (or nil 2) (progn 1 2) (repeat 3 (setq n (1+ (if n n 0)))))", "(nil T 2 3)"},
  };
  for (const auto& c : cases) EXPECT_EQ(evaluated(c.text), c.value) << nw::toUtf8(c.text);
}

// Names kept in LISP globals across drawings: once a name's drawing is closed every function
// taking it refuses it as a bad entity name, and a name of the drawing still open stays good.
TEST_F(LispDrawing, NamesOfAClosedDrawingAreBadArguments) {
  EXPECT_EQ(evaluated(L"(setq here (entlast)) (cdr (assoc 0 (entget here)))"), "\"TEXT\"");
  // Taken before the new document becomes current, since it is needed to come back to this
  // drawing.
  AcApDocument* first = acDocManager->curDocument();
  ASSERT_EQ(acDocManager->appContextNewDocument(nullptr), Acad::eOk);
  add(new AcDbLine({0, 0, 0}, {1, 0, 0}), L"0", 256);
  // The value LINE shows that the new drawing is the one being read; in the first drawing the last
  // entity is the text.
  EXPECT_EQ(evaluated(L"(setq there (entlast)) (cdr (assoc 0 (entget there)))"), "\"LINE\"");
  // From here on the symbol there holds a name whose drawing is gone, while the symbol itself
  // remains.
  ASSERT_EQ(acDocManager->closeDocument(acDocManager->curDocument()), Acad::eOk);
  // The first drawing is made current again, so the selection sets below are built from it.
  acDocManager->setCurDocument(first);
  // Just the start of the message is compared, because the printed entity name after it varies.
  // rfind with position 0 can match at the very beginning and nowhere else.
  for (const wchar_t* use : {L"(entget there)", L"(entnext there)", L"(ssadd there)", L"(ssadd there (ssget \"X\"))",
                             L"(ssmemb there (ssget \"X\"))"})
    EXPECT_EQ(evaluated(use).rfind("error: bad argument type: lentityp <Entity name: ", 0), 0u) << nw::toUtf8(use);
  // The name taken before the switch still leads to its entity, so refusing stale names does not
  // cost the good ones.
  EXPECT_EQ(evaluated(L"(cdr (assoc 1 (entget here)))"), "\"Door\"");
}

}  // namespace
