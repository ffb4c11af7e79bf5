// Result buffers: the linked group lists of the platform's C interface (entget-style data,
// xdata, xrecord data), and entity names.
//
// A resbuf list is a chain of nodes owned by whoever received it; release it with acutRelRb
// (or hold it in nw::ResbufList). restype is a DXF group code or one of the RT* codes; the value
// member used follows the code's kind (text in rstring, reals in rreal, points in rpoint,
// 16-bit integers in rint, 32-bit in rlong, 64-bit in mnInt64, binary chunks in rbinary,
// entity names in rlname).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/cad/adesk.h"

using ads_real = double;
using ads_point = ads_real[3];
using ads_name = std::int64_t[2];

struct ads_binary {
  short clen;
  char* buf;
};

union ads_u_val {
  ads_real rreal;
  ads_point rpoint;
  short rint;
  ACHAR* rstring;
  std::int32_t rlong;
  std::int64_t mnInt64;
  ads_name rlname;
  ads_binary rbinary;
  unsigned char ihandle[8];
};

struct resbuf {
  resbuf* rbnext;
  short restype;
  ads_u_val resval;
};

// Result type codes of the C interface.
constexpr short RTNONE = 5000, RTREAL = 5001, RTPOINT = 5002, RTSHORT = 5003, RTANG = 5004, RTSTR = 5005,
                RTENAME = 5006, RTPICKS = 5007, RTORINT = 5008, RT3DPOINT = 5009, RTLONG = 5010, RTVOID = 5014,
                RTLB = 5016, RTLE = 5017, RTDOTE = 5018, RTNIL = 5019, RTDXF0 = 5020, RTT = 5021, RTRESBUF = 5023,
                RTMODELESS = 5027;
constexpr int RTNORM = 5100, RTERROR = -5001, RTCAN = -5002, RTREJ = -5003, RTFAIL = -5004, RTKWORD = -5005;

// A new node of that type, zeroed; release with acutRelRb.
resbuf* acutNewRb(int type);
// Releases a whole chain (texts and binary chunks included). Null is allowed.
int acutRelRb(resbuf* rb);

namespace nw {
struct ResbufDeleter {
  void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using ResbufList = std::unique_ptr<resbuf, ResbufDeleter>;
}  // namespace nw
