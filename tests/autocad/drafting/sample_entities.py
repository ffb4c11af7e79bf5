"""Prints the model-space entities of a DXF file, one line each, for the sample entity tests.

Numbers are written with %g; points as (x,y,z)."""
import sys

import ezdxf


def p(point):
    return "(%g,%g,%g)" % (point[0], point[1], point[2] if len(point) > 2 else 0)


def describe(e, doc):
    kind = e.dxftype()
    if kind == "LWPOLYLINE":
        vertices = " ".join("(%g,%g,%g)" % (x, y, b) for x, y, _, _, b in e.get_points("xyseb"))
        return "LWPOLYLINE %s %s" % (vertices, "closed" if e.closed else "open")
    if kind == "POLYLINE":
        return "POLYLINE3D %s %s" % (" ".join(p(v.dxf.location) for v in e.vertices), "closed" if e.is_closed else "open") \
            if e.is_3d_polyline else "POLYLINE"
    if kind == "CIRCLE":
        return "CIRCLE %s r%g" % (p(e.dxf.center), e.dxf.radius)
    if kind == "ARC":
        return "ARC %s r%g %g-%g" % (p(e.dxf.center), e.dxf.radius, round(e.dxf.start_angle, 4), round(e.dxf.end_angle, 4))
    if kind == "TEXT":
        return "TEXT %r %s h%g r%g" % (e.dxf.text, p(e.dxf.insert), e.dxf.height, e.dxf.rotation)
    if kind == "SPLINE":
        return "SPLINE fit %s order %d" % (" ".join(p(q) for q in e.fit_points), e.dxf.degree + 1)
    if kind == "POINT":
        return "POINT %s" % p(e.dxf.location)
    if kind == "LINE":
        return "LINE %s %s" % (p(e.dxf.start), p(e.dxf.end))
    if kind == "ELLIPSE":
        return "ELLIPSE %s %s %g" % (p(e.dxf.center), p(e.dxf.major_axis), e.dxf.ratio)
    if kind == "3DFACE":
        return "3DFACE %s" % " ".join(p(e.dxf.get(n)) for n in ("vtx0", "vtx1", "vtx2", "vtx3"))
    if kind == "LEADER":
        return "LEADER %s" % " ".join(p(q) for q in e.vertices)
    if kind in ("DIMENSION", "ARC_DIMENSION"):
        points = " ".join("%d=%s" % (code, p(e.dxf.get(name))) for code, name in
                          ((10, "defpoint"), (13, "defpoint2"), (14, "defpoint3"), (15, "defpoint4"), (16, "defpoint5"))
                          if e.dxf.hasattr(name) and (kind == "DIMENSION" or code != 16))
        block = doc.blocks.get(e.dxf.get("geometry", ""))
        return "%s type %d%s %s text %r m%g block %s" % (
            kind, e.dxf.dimtype & 7, " x" if e.dxf.dimtype & 64 else "", points, e.dxf.get("text", None),
            round(e.dxf.get("actual_measurement", -1), 4), "drawn" if block is not None and len(block) else "missing")
    if kind == "MLINE":
        return "MLINE %s %s %s" % (e.dxf.style_name, " ".join(p(v.location) for v in e.vertices),
                                   "closed" if e.is_closed else "open")
    if kind == "3DSOLID":
        if not e.has_xdata("NORMWRIGHT_SOLID"):
            return "3DSOLID"
        tags = list(e.get_xdata("NORMWRIGHT_SOLID"))
        return "3DSOLID %s" % " ".join(str(t.value) if t.code == 1000 else "%g" % t.value for t in tags
                                        if t.code in (1000, 1040))
    if kind == "INSERT":
        block = doc.blocks.get(e.dxf.name)
        return "INSERT %s %s r%g s(%g,%g,%g) entities %d" % (
            e.dxf.name, p(e.dxf.insert), round(e.dxf.rotation, 4), e.dxf.xscale, e.dxf.yscale, e.dxf.zscale,
            len(block) if block is not None else -1)
    return kind


def main():
    doc = ezdxf.readfile(sys.argv[1])
    for entity in doc.modelspace():
        print(describe(entity, doc))


if __name__ == "__main__":
    main()
