#include "autocad/scan/comcommand.h"

#include <exception>

#include "platform/cad/acdocman.h"
#include "platform/cad/edinput.h"

bool SendComCommand(const CString& commandText) {
  if (!acDocManager->curDocument()) return false;
  try {
    // The automation interface runs the text at once; inside a running command it answers that
    // command's input, as typed text would.
    nw::ed::CommandProcessor& processor = nw::ed::commandProcessor();
    if (processor.activeCommand().empty()) {
      processor.execute(commandText.GetString());
    } else {
      nw::ed::InputQueue input(commandText.GetString());
      processor.runNested(input);
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
