// Result statuses of the drawing platform's calls.
//
// The numeric values are part of the contract: callers compare them and report them.
#pragma once

namespace Acad {

enum ErrorStatus {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
};

}  // namespace Acad
