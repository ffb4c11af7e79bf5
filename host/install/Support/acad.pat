;; Hatch patterns of the Normwright host, imperial (drawing units: inches).
;; Each pattern: a header line (an asterisk, the name, a comma and the description), then one
;; line family per line: angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
*SOLID, Solid fill
45, 0,0, 0,.125
*LINE, Parallel horizontal lines
0, 0,0, 0,.125
*NET, Horizontal and vertical grid
0, 0,0, 0,.125
90, 0,0, 0,.125
*ANSI31, Diagonal lines (iron, brick, masonry)
45, 0,0, 0,.125
*ANSI37, Diagonal cross-hatch (lead, zinc, magnesium)
45, 0,0, 0,.125
135, 0,0, 0,.125
*DASH, Dashed lines
0, 0,0, .125,.125, .125,-.125
*DOTS, Rows of dots
0, 0,0, .03125,.0625, 0,-.0625
*CROSS, Rows of small crosses
0, 0,0, .25,.25, .125,-.375
90, .0625,-.0625, .25,.25, .125,-.375
*BRICK, Brick courses
0, 0,0, 0,.25
90, 0,0, .25,.25, .25,-.25
90, .25,0, .25,.25, -.25,.25
