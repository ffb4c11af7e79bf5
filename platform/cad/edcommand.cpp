// Commands run from code: acedCommandS/acedCmdS at once inside the caller, ads_queueexpr
// after the current command.
#include <cstdarg>

#include "platform/cad/acdocman.h"
#include "platform/cad/acedads.h"
#include "platform/cad/edinput.h"
#include "platform/cad/edselect.h"
#include "platform/win/numtext.h"

namespace nw::ed {
namespace {

std::wstring number(double value) { return nw::formatDoubleW(value, 'g', 15); }

std::wstring pointText(const ads_point p, bool withZ) {
  return number(p[0]) + L"," + number(p[1]) + (withZ ? L"," + number(p[2]) : L"");
}

// Each item of the chain answers one prompt, as typed.
bool appendAnswers(const resbuf* chain, InputQueue& answers) {
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    switch (rb->restype) {
      case RTSTR: answers.pushToken(rb->resval.rstring ? rb->resval.rstring : L""); break;
      case RTREAL:
      case RTANG: answers.pushToken(number(rb->resval.rreal)); break;
      case RTSHORT: answers.pushToken(std::to_wstring(rb->resval.rint)); break;
      case RTLONG: answers.pushToken(std::to_wstring(rb->resval.rlong)); break;
      case RTPOINT: answers.pushToken(pointText(rb->resval.rpoint, false)); break;
      case RT3DPOINT: answers.pushToken(pointText(rb->resval.rpoint, true)); break;
      case RTNONE: answers.pushToken(L""); break;
      case RTENAME: {
        // An entity answers a selection prompt by its handle.
        const AcDbObjectId id = fromAdsName(rb->resval.rlname);
        if (id.isNull()) return false;
        answers.pushToken(L"#" + id.handle().text());
        break;
      }
      default: return false;
    }
  }
  return true;
}

int statusOf(const std::vector<CommandOutcome>& outcomes) {
  for (const auto& outcome : outcomes) {
    if (outcome.cancelled) return RTCAN;
    if (!outcome.succeeded) return RTERROR;
  }
  return RTNORM;
}

}  // namespace
}  // namespace nw::ed

int acedCmdS(const resbuf* chain, bool, void*) {
  if (!chain || chain->restype != RTSTR) return RTERROR;
  nw::ed::InputQueue answers;
  if (!nw::ed::appendAnswers(chain, answers)) return RTERROR;
  return nw::ed::statusOf(nw::ed::commandProcessor().runNested(answers));
}

int acedCommandS(int firstType, ...) {
  // The variadic list: type codes each followed by a value, ended by 0 (RTNONE ends it too).
  nw::ResbufList chain;
  resbuf* tail = nullptr;
  va_list args;
  va_start(args, firstType);
  for (int type = firstType; type != 0 && type != RTNONE; type = va_arg(args, int)) {
    resbuf* rb = acutNewRb(type);
    switch (type) {
      case RTSTR: rb->resval.rstring = acutNewString(va_arg(args, const ACHAR*)); break;
      case RTREAL:
      case RTANG: rb->resval.rreal = va_arg(args, double); break;
      case RTSHORT: rb->resval.rint = static_cast<short>(va_arg(args, int)); break;
      case RTLONG: rb->resval.rlong = va_arg(args, std::int32_t); break;
      case RTPOINT:
      case RT3DPOINT: {
        const double* p = va_arg(args, const double*);
        for (int k = 0; k < 3; ++k) rb->resval.rpoint[k] = p[k];
        break;
      }
      case RTENAME: {
        const std::int64_t* name = va_arg(args, const std::int64_t*);
        rb->resval.rlname[0] = name[0];
        rb->resval.rlname[1] = name[1];
        break;
      }
      default:
        va_end(args);
        acutRelRb(rb);
        return RTERROR;
    }
    if (tail) tail->rbnext = rb;
    else chain.reset(rb);
    tail = rb;
  }
  va_end(args);
  return acedCmdS(chain.get());
}

int ads_queueexpr(const ACHAR* expression) {
  AcApDocument* document = acDocManager->curDocument();
  if (!document || !expression) return RTERROR;
  document->nwEditorState().enqueue({nw::ed::QueuedInput::Kind::Lisp, expression});
  return RTNORM;
}
