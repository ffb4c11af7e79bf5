;; Hatch patterns of the Normwright host, metric (drawing units: millimetres).
;; Each pattern: a header line (an asterisk, the name, a comma and the description), then one
;; line family per line: angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
*SOLID, Solid fill
45, 0,0, 0,3.175
*LINE, Parallel horizontal lines
0, 0,0, 0,3.175
*NET, Horizontal and vertical grid
0, 0,0, 0,3.175
90, 0,0, 0,3.175
*ANSI31, Diagonal lines (iron, brick, masonry)
45, 0,0, 0,3.175
*ANSI37, Diagonal cross-hatch (lead, zinc, magnesium)
45, 0,0, 0,3.175
135, 0,0, 0,3.175
*DASH, Dashed lines
0, 0,0, 3.175,3.175, 3.175,-3.175
*DOTS, Rows of dots
0, 0,0, .79375,1.5875, 0,-1.5875
*CROSS, Rows of small crosses
0, 0,0, 6.35,6.35, 3.175,-9.525
90, 1.5875,-1.5875, 6.35,6.35, 3.175,-9.525
*BRICK, Brick courses
0, 0,0, 0,6.35
90, 0,0, 6.35,6.35, 6.35,-6.35
90, 6.35,0, 6.35,6.35, -6.35,6.35
