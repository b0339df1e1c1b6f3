# Independent form of the path refit for flat paths, with complex numbers: the recorded path P is
# mapped onto the new ends B, E by z -> B + (E - B) (z - P0) / (Pn - P0), or, when the horizontal
# direction of the ends reverses, by its conjugate form B + (E - B) conj((z - P0) / (Pn - P0)).
# Reads JSON cases [{"P": [[x, y], ...], "B": [x, y], "E": [x, y]}] as its argument and prints the
# refitted points of each.
import json
import sys

out = []
for case in json.loads(sys.argv[1]):
    p = [complex(x, y) for x, y in case["P"]]
    b = complex(*case["B"])
    e = complex(*case["E"])
    mirrored = (b.real < e.real) != (p[0].real < p[-1].real)
    points = [b]
    for z in p[1:-1]:
        f = (z - p[0]) / (p[-1] - p[0])
        points.append(b + (e - b) * (f.conjugate() if mirrored else f))
    points.append(e)
    out.append([[q.real, q.imag] for q in points])
print(json.dumps(out))
