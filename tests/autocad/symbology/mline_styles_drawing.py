"""Writes a drawing for the multiline style tests: mline_styles_drawing.py FILE

The drawing has the multiline styles STANDARD and DOUBLE (elements at 1 and -1), the layer WALLS
and in model space a line, then a closed multiline in STANDARD on WALLS (colour 3, linetype scale
2, justification zero, scale 4) through (0,0), (20,0), (20,10), then a circle."""
import sys

import ezdxf


def main():
    doc = ezdxf.new("R2018")
    style = doc.mline_styles.new("DOUBLE")
    style.elements.append(1.0)
    style.elements.append(-1.0)
    doc.layers.add("WALLS")
    msp = doc.modelspace()
    msp.add_line((0, -5), (20, -5))
    mline = msp.add_mline([(0, 0), (20, 0), (20, 10)], close=True,
                          dxfattribs={"style_name": "STANDARD", "layer": "WALLS", "color": 3, "ltscale": 2})
    mline.set_justification(ezdxf.entities.MLine.ZERO)
    mline.set_scale_factor(4)
    msp.add_circle((0, 0), 1)
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
