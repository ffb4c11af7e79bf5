// The tool-window handler lists: no duplicates, removal of what is not there, and closing that
// asks every handler even after one refused.
#include <gtest/gtest.h>

#include <vector>

#include "autocad/tools/toolhandlers.h"

namespace {

class Handler : public IEventsHandler {
 public:
  explicit Handler(int answer) : answer_(answer) {}
  int Close() override {
    ++asked;
    return answer_;
  }
  int asked = 0;

 private:
  int answer_;
};

std::vector<void*> Entries(const ToolHandlerList& list) {
  std::vector<void*> entries;
  for (POSITION at = list.GetHeadPosition(); at != nullptr;) entries.push_back(const_cast<ToolHandlerList&>(list).GetNext(at));
  return entries;
}

TEST(ToolHandlerList, AddAndRemoveKeepOneEntryPerHandler) {
  Handler first(1), second(1), stranger(1);
  ToolHandlerList list;
  EXPECT_EQ(ToolsEventHandler::AddHandler(list, &first), 1);
  EXPECT_EQ(ToolsEventHandler::AddHandler(list, &second), 1);
  EXPECT_EQ(ToolsEventHandler::AddHandler(list, &first), 1);
  EXPECT_EQ(Entries(list), (std::vector<void*>{&first, &second}));
  EXPECT_EQ(ToolsEventHandler::RemoveHandler(list, &stranger), 1);
  EXPECT_EQ(Entries(list), (std::vector<void*>{&first, &second}));
  EXPECT_EQ(ToolsEventHandler::RemoveHandler(list, &first), 1);
  EXPECT_EQ(Entries(list), std::vector<void*>{&second});
  EXPECT_EQ(ToolsEventHandler::RemoveAllHandlers(list), 1);
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(ToolsEventHandler::RemoveAllHandlers(list), 1);
}

TEST(ToolHandlerList, CloseAllAsksEveryoneAndReportsARefusal) {
  ToolHandlerList empty;
  EXPECT_EQ(ToolsEventHandler::CloseAllHandlers(empty, 0), 1);

  Handler agrees(1), refuses(0), last(1);
  ToolHandlerList list;
  for (Handler* handler : {&agrees, &refuses, &last}) ToolsEventHandler::AddHandler(list, handler);
  list.AddTail(nullptr);  // a null entry is skipped
  EXPECT_EQ(ToolsEventHandler::CloseAllHandlers(list, 1), 1);
  EXPECT_EQ(agrees.asked + refuses.asked + last.asked, 0) << "forced: nobody is asked";
  EXPECT_EQ(ToolsEventHandler::CloseAllHandlers(list, 0), 0);
  EXPECT_EQ(agrees.asked, 1);
  EXPECT_EQ(refuses.asked, 1);
  EXPECT_EQ(last.asked, 1) << "asked after the refusal too";
}

}  // namespace
