// Application messages between the host and a loaded application, and their replies.
#pragma once

namespace AcRx {

// The message values are part of the entry-point contract: 1 load, 2 unload, 3 drawing loaded,
// 4 drawing about to be unloaded.
enum AppMsgCode {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

// Signature of an application's entry point, exported with C linkage as "acrxEntryPoint".
using AcRxEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode message, void* appId);
// "acrxGetApiVersion": the API version the application was built for.
using AcRxGetApiVersionFn = int (*)();
constexpr int kAcRxApiVersion = 23;  // the 2020 release series
