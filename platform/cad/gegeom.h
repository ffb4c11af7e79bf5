// Geometry value types of the drawing platform: points, vectors, scales and 4x4 transforms.
//
// Plain values, copyable, no allocation. Angles are radians. AcGeMatrix3d is a row-major 4x4
// matrix applied to column vectors (p' = M p); operator* composes so that (A * B) p = A (B p).
#pragma once

#include <cmath>

struct AcGeTol {
  static constexpr double equalPoint = 1e-10;
};

class AcGeVector3d;
class AcGeMatrix3d;

class AcGePoint2d {
 public:
  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xv, double yv) : x(xv), y(yv) {}
  bool operator==(const AcGePoint2d& o) const { return x == o.x && y == o.y; }
  double x = 0, y = 0;
};

class AcGeVector3d {
 public:
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xv, double yv, double zv) : x(xv), y(yv), z(zv) {}
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  AcGeVector3d normal() const {
    double l = length();
    return l > 0 ? AcGeVector3d(x / l, y / l, z / l) : *this;
  }
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  bool operator==(const AcGeVector3d& o) const { return x == o.x && y == o.y && z == o.z; }
  bool isEqualTo(const AcGeVector3d& o, double tol = AcGeTol::equalPoint) const { return (*this - o).length() <= tol; }
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  static const AcGeVector3d kXAxis, kYAxis, kZAxis, kIdentity;
  double x = 0, y = 0, z = 0;
};

class AcGePoint3d {
 public:
  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xv, double yv, double zv) : x(xv), y(yv), z(zv) {}
  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  bool operator==(const AcGePoint3d& o) const { return x == o.x && y == o.y && z == o.z; }
  bool isEqualTo(const AcGePoint3d& o, double tol = AcGeTol::equalPoint) const { return (*this - o).length() <= tol; }
  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  AcGeVector3d asVector() const { return {x, y, z}; }
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  static const AcGePoint3d kOrigin;
  double x = 0, y = 0, z = 0;
};

class AcGeScale3d {
 public:
  constexpr AcGeScale3d() = default;
  constexpr explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
  constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
  bool operator==(const AcGeScale3d& o) const { return sx == o.sx && sy == o.sy && sz == o.sz; }
  double sx = 1, sy = 1, sz = 1;
};

class AcGeMatrix3d {
 public:
  AcGeMatrix3d() {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
  }
  AcGeMatrix3d operator*(const AcGeMatrix3d& b) const {
    AcGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) {
        double s = 0;
        for (int k = 0; k < 4; ++k) s += entry[r][k] * b.entry[k][c];
        m.entry[r][c] = s;
      }
    return m;
  }
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& left) { return *this = left * *this; }
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& right) { return *this = *this * right; }
  bool operator==(const AcGeMatrix3d& o) const {
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        if (entry[r][c] != o.entry[r][c]) return false;
    return true;
  }
  double operator()(int r, int c) const { return entry[r][c]; }

  static AcGeMatrix3d translation(const AcGeVector3d& v) {
    AcGeMatrix3d m;
    m.entry[0][3] = v.x, m.entry[1][3] = v.y, m.entry[2][3] = v.z;
    return m;
  }
  static AcGeMatrix3d scaling(const AcGeScale3d& s, const AcGePoint3d& center = AcGePoint3d()) {
    AcGeMatrix3d m;
    m.entry[0][0] = s.sx, m.entry[1][1] = s.sy, m.entry[2][2] = s.sz;
    return translation(center.asVector()) * m * translation(-center.asVector());
  }
  static AcGeMatrix3d scaling(double s, const AcGePoint3d& center = AcGePoint3d()) {
    return scaling(AcGeScale3d(s), center);
  }
  // Rotation by `angle` about the axis through `center`.
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center = AcGePoint3d()) {
    AcGeVector3d a = axis.normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    AcGeMatrix3d m;
    m.entry[0][0] = t * a.x * a.x + c, m.entry[0][1] = t * a.x * a.y - s * a.z, m.entry[0][2] = t * a.x * a.z + s * a.y;
    m.entry[1][0] = t * a.x * a.y + s * a.z, m.entry[1][1] = t * a.y * a.y + c, m.entry[1][2] = t * a.y * a.z - s * a.x;
    m.entry[2][0] = t * a.x * a.z - s * a.y, m.entry[2][1] = t * a.y * a.z + s * a.x, m.entry[2][2] = t * a.z * a.z + c;
    return translation(center.asVector()) * m * translation(-center.asVector());
  }
  // The arbitrary-axis plane-to-world transform of an object coordinate system with normal
  // `normal` (the DXF "arbitrary axis algorithm").
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal) {
    AcGeVector3d n = normal.normal();
    AcGeVector3d ax = (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) ? AcGeVector3d(0, 1, 0).crossProduct(n)
                                                                               : AcGeVector3d(0, 0, 1).crossProduct(n);
    ax = ax.normal();
    AcGeVector3d ay = n.crossProduct(ax).normal();
    AcGeMatrix3d m;
    m.entry[0][0] = ax.x, m.entry[0][1] = ay.x, m.entry[0][2] = n.x;
    m.entry[1][0] = ax.y, m.entry[1][1] = ay.y, m.entry[1][2] = n.y;
    m.entry[2][0] = ax.z, m.entry[2][1] = ay.z, m.entry[2][2] = n.z;
    return m;
  }
  static const AcGeMatrix3d kIdentity;
  double entry[4][4];
};

inline AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z + m.entry[0][3];
  double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z + m.entry[1][3];
  double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z + m.entry[2][3];
  x = nx, y = ny, z = nz;
  return *this;
}

inline AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
  double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
  double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
  x = nx, y = ny, z = nz;
  return *this;
}

inline const AcGeVector3d AcGeVector3d::kXAxis{1, 0, 0};
inline const AcGeVector3d AcGeVector3d::kYAxis{0, 1, 0};
inline const AcGeVector3d AcGeVector3d::kZAxis{0, 0, 1};
inline const AcGeVector3d AcGeVector3d::kIdentity{0, 0, 0};
inline const AcGePoint3d AcGePoint3d::kOrigin{0, 0, 0};
inline const AcGeMatrix3d AcGeMatrix3d::kIdentity{};
