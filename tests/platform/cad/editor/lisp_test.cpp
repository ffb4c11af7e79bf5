/*
 * Feeds LISP source text to the interpreter and compares the printed value or the exact error
 * message. The evaluation tests go straight to evaluateText, while others come in through
 * acedInvoke, acedEvaluateLisp or the command line. Symbols and functions stay defined from one
 * evaluation to the next within a test, and several cases build on that. Native functions take
 * part through a function code and exchange arguments and results as result buffers, whose chains
 * the receiver has to release.
 */
#include <gtest/gtest.h>

#include "platform/cad/accmd.h"
#include "platform/cad/acedads.h"
#include "platform/cad/lisp/lispengine.h"
#include "platform/cad/lisp/lispquote.h"
#include "tests/platform/cad/editor/editorfixture.h"
#include "platform/win/codepage.h"
#include "tests/support/testenv.h"

namespace {

// The flag true asks for text as it would be read back in, with quotes and escapes; false gives
// the bare text.
std::wstring printed(const nw::lisp::Outcome& outcome) { return nw::lisp::toText(outcome.value, true); }

class Lisp : public nwtest::EditorTest {};

TEST_F(Lisp, Expressions) {
  // The cases run in order and share their symbols: x is set to 3 in the setq case and read by the
  // if and cond cases after it, so those must stay behind it.
  struct Case {
    const wchar_t* text;
    // Two integers divide to an integer, so (/ 7 2) is 3, while 2.0 makes it 3.5. Where a text
    // holds several forms, the value is that of the last. substr counts from 1: character 5 of
    // normwright is w, so three characters give wri.
    const wchar_t* value;
  } cases[] = {
      {L"(+ 1 2 3)", L"6"},
      {L"(/ 7 2)", L"3"},
      {L"(/ 7 2.0)", L"3.5"},
      {L"(- 5)", L"-5"},
      {L"(strcat \"a\" \"b\\\"c\")", L"\"ab\\\"c\""},
      {L"(setq x 3 y (* x 2))", L"6"},
      {L"(if (> x 2) \"big\" \"small\")", L"\"big\""},
      {L"(cond ((= x 1) 'one) ((= x 3) 'three) (t 'other))", L"THREE"},
      {L"(progn (setq i 0 s 0) (while (< i 4) (setq s (+ s i) i (1+ i))) s)", L"6"},
      {L"(defun sq (v / tmp) (setq tmp (* v v)) tmp) (sq 9)", L"81"},
      {L"(list 1 \"two\" 3.0 nil)", L"(1 \"two\" 3.0 nil)"},
      {L"(cons 1 2)", L"(1 . 2)"},
      {L"(cdr (assoc 8 '((0 . \"LINE\") (8 . \"WALLS\"))))", L"\"WALLS\""},
      {L"(mapcar '1+ '(1 2 3))", L"(2 3 4)"},
      {L"(foreach v '(1 2 3) (setq last-v v))", L"3"},
      {L"(veval-str+ \"(* 6 7)\")", L"42"},
      {L"(substr \"normwright\" 5 3)", L"\"wri\""},
      {L"(getvar \"CLAYER\")", L"\"0\""},
      {L"(setvar \"USERS2\" \"abc\") (getvar \"users2\")", L"\"abc\""},
      {L"(defun c:hello () (setq greeted t)) (command \"HELLO\") greeted", L"T"},
      {L"(type 'a)", L"SYM"},
  };
  for (const auto& c : cases) {
    const auto outcome = nw::lisp::evaluateText(c.text);
    EXPECT_TRUE(outcome.ok) << nw::toUtf8(c.text) << ": " << nw::toUtf8(outcome.error);
    EXPECT_EQ(printed(outcome), c.value) << nw::toUtf8(c.text);
  }
}

TEST_F(Lisp, ErrorsAreMessagesNeverCrashes) {
  // The reader has to stop at a nesting limit with a message rather than run out of stack. The
  // string is a named variable because the table keeps just a pointer into it.
  const std::wstring deeplyNested(100000, L'(');
  struct Case {
    const wchar_t* text;
    const wchar_t* error;
  } cases[] = {
      {L"(nosuchfn 1)", L"no function definition: NOSUCHFN"},
      {L"(+ 1 \"a\")", L"bad argument type: numberp: \"a\""},
      {L"(/ 1 0)", L"divide by zero"},
      {L"(car 1 2)", L"too many arguments"},
      {L"(+ 1", L"malformed list on input"},
      {L"(load \"no-such-file\")", L"LOAD failed: \"no-such-file\""},
      {L"(command \"NOSUCHCMD\")", L"Unknown command \"NOSUCHCMD\"."},
      {L"(setvar \"DBMOD\" 1)", L"AutoCAD variable setting rejected: \"DBMOD\" 1"},
      {L"(defun deep (n) (deep (1+ n))) (deep 0)", L"too deep recursion"},
      {deeplyNested.c_str(), L"too deeply nested input"},
  };
  for (const auto& c : cases) {
    const auto outcome = nw::lisp::evaluateText(c.text);
    EXPECT_FALSE(outcome.ok) << nw::toUtf8(c.text);
    EXPECT_EQ(outcome.error, c.error) << nw::toUtf8(c.text);
  }
  // With a second argument, load returns it when the file is missing, where the one-argument form
  // above is an error.
  EXPECT_EQ(nw::lisp::toText(nw::lisp::evaluateText(L"(load \"missing\" \"fallback\")").value, false), L"fallback");
}

TEST_F(Lisp, LoadAndQuotedText) {
  nwtest::TempDir folder;
  nwtest::writeText(folder / "tool.lsp", "; a tool\n(defun tool-twice (s) (strcat s s))\n");
  const std::wstring path = (folder / "tool.lsp").wstring();
  // Holds both characters that need escaping inside a LISP text, so an error in quoteString would
  // change the result or break the expression.
  const std::wstring tricky = L"a \"quoted\" back\\slash";
  // load defines tool-twice, so it has to come first; the value is that of the second form.
  const auto loaded = nw::lisp::evaluateText(L"(load " + nw::lisp::quoteString(path) + L") (tool-twice " +
                                             nw::lisp::quoteString(tricky) + L")");
  ASSERT_TRUE(loaded.ok) << nw::toUtf8(loaded.error);
  EXPECT_EQ(loaded.value.text, tricky + tricky);
  EXPECT_TRUE(nw::lisp::evaluateText(L"(vl-load-all " + nw::lisp::quoteString(path) + L")").ok);
}

// Runs when LISP calls the function registered under its code. Arguments arrive as a result buffer
// chain, the answer goes out through acedRetInt, and RSRSLT says that an answer was set. No
// argument, or a first one that is not a short integer, ends in RSERR.
int twiceCode() {
  const resbuf* args = acedGetArgs();
  if (!args || args->restype != RTSHORT) return RSERR;
  acedRetInt(args->resval.rint * 2);
  return RSRSLT;
}

TEST_F(Lisp, ExternalFunctionsAndInvoke) {
  // The code 7 links the two calls: acedDefun ties the LISP name to it, acedRegFunc the C++
  // function.
  ASSERT_EQ(acedDefun(L"twice", 7), RTNORM);
  ASSERT_EQ(acedRegFunc(twiceCode, 7), RTNORM);
  EXPECT_EQ(printed(nw::lisp::evaluateText(L"(twice 21)")), L"42");
  nw::lisp::evaluateText(L"(defun joined (a b) (strcat a \"-\" b))");
  // Arguments: texts, and RTSHORT 5 where the text is null.
  auto call = [](std::initializer_list<std::pair<short, const wchar_t*>> items, resbuf** result) {
    resbuf *head = nullptr, *tail = nullptr;
    for (auto [type, text] : items) {
      resbuf* rb = acutNewRb(type);
      // The chain owns its strings and frees them with itself, so a literal must be copied into
      // memory from acutNewString.
      if (type == RTSTR) rb->resval.rstring = acutNewString(text);
      if (type == RTSHORT) rb->resval.rint = 5;
      (tail ? tail->rbnext : head) = rb;
      tail = rb;
    }
    // Holds the chain until acedInvoke has returned. The first buffer names the function and the
    // others are its arguments.
    nw::ResbufList chain(head);
    return acedInvoke(chain.get(), result);
  };
  resbuf* result = nullptr;
  ASSERT_EQ(call({{RTSTR, L"joined"}, {RTSTR, L"a"}, {RTSTR, L"b"}}, &result), RTNORM);
  EXPECT_STREQ(result->resval.rstring, L"a-b");
  // The result belongs to the caller and is released before the pointer is used again.
  acutRelRb(result);
  ASSERT_EQ(call({{RTSTR, L"twice"}, {RTSHORT, nullptr}}, &result), RTNORM);
  EXPECT_EQ(result->restype, RTSHORT);
  EXPECT_EQ(result->resval.rint, 10);
  acutRelRb(result);
  // An error inside the evaluated text comes back as RTERROR with a null result, so there is
  // nothing to release.
  ASSERT_EQ(call({{RTSTR, L"veval-str+"}, {RTSTR, L"(vl-load-all \"/no/such.lsp\")"}}, &result), RTERROR);
  EXPECT_EQ(result, nullptr);
  ASSERT_EQ(call({{RTSTR, L"nosuch"}}, &result), RTERROR);
  resbuf* evaluated = nullptr;
  ASSERT_EQ(acedEvaluateLisp(L"(list 1 2.5 \"x\")", evaluated), RTNORM);
  std::vector<short> types;
  for (resbuf* rb = evaluated; rb; rb = rb->rbnext) types.push_back(rb->restype);
  // A list comes back flat, with its items between a list-begin and a list-end buffer.
  EXPECT_EQ(types, (std::vector<short>{RTLB, RTSHORT, RTREAL, RTSTR, RTLE}));
  acutRelRb(evaluated);
  acedUndef(L"twice", 7);
}

TEST_F(Lisp, CommandLineExpressionsAndCommands) {
  // The escape character drops the parenthesis opened before it. Without that, the next line would
  // be read as part of an unfinished list.
  run(L"(setq from-line 5)\n(\x1b)\n(setq after-escape 1) ");
  // Symbols are looked up in capitals because the reader turns names into capitals.
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"FROM-LINE").integer, 5);
  EXPECT_EQ(nw::lisp::engine().symbolValue(L"AFTER-ESCAPE").integer, 1);
  const auto outcomes = nw::ed::commandProcessor().execute(L"(command \"_nosuch\")");
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_FALSE(outcomes[0].succeeded);
  // The message shows the name without its leading underscore and in capitals.
  EXPECT_EQ(outcomes[0].message, L"Unknown command \"NOSUCH\".");
}

}  // namespace
