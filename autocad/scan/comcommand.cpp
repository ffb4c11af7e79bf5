#include "autocad/scan/comcommand.h"

#include <exception>
#include <vector>

#include "platform/cad/acdocman.h"
#include "platform/cad/edinput.h"

bool SendComCommand(const CString& commandText, CString* failure) {
  if (!acDocManager->curDocument()) return false;
  try {
    // The automation interface runs the text at once; inside a running command it answers that
    // command's input, as typed text would.
    nw::ed::CommandProcessor& processor = nw::ed::commandProcessor();
    std::vector<nw::ed::CommandOutcome> outcomes;
    if (processor.activeCommand().empty()) {
      outcomes = processor.execute(commandText.GetString());
    } else {
      nw::ed::InputQueue input(commandText.GetString());
      outcomes = processor.runNested(input);
    }
    if (failure != nullptr)
      for (const nw::ed::CommandOutcome& outcome : outcomes)
        if (!outcome.succeeded && !outcome.cancelled) {
          *failure = (outcome.message.empty() ? outcome.command + L" failed." : outcome.message).c_str();
          break;
        }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
