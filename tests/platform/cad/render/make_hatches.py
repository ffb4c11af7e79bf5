"""Writes a drawing of hatches the corpus lacks: pattern lines, and edge boundaries with
clockwise arcs, elliptic arcs and splines.

Usage: make_hatches.py OUT.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2018")
msp = doc.modelspace()

pattern = msp.add_hatch(color=1)
pattern.set_pattern_fill("ANSI31", color=1, scale=0.5)
pattern.paths.add_polyline_path([(0, 0), (10, 0), (10, 10), (0, 10)], is_closed=True)

edges = msp.add_hatch(color=3)
path = edges.paths.add_edge_path()
path.add_line((20, 0), (30, 0))
path.add_arc((30, 5), radius=5, start_angle=270, end_angle=90, ccw=True)
path.add_line((30, 10), (20, 10))
path.add_arc((20, 5), radius=5, start_angle=90, end_angle=270, ccw=False)

ellipse = msp.add_hatch(color=5)
path = ellipse.paths.add_edge_path()
path.add_ellipse((45, 5), major_axis=(6, 0), ratio=0.5, start_angle=0, end_angle=180)
path.add_line((39, 5), (51, 5))

spline = msp.add_hatch(color=4)
path = spline.paths.add_edge_path()
path.add_spline(control_points=[(60, 0), (60, 10), (70, 10), (70, 0)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3)
path.add_line((70, 0), (60, 0))

doc.saveas(sys.argv[1])
