# Independent evaluation of the tween eases and of a cubic Hermite animation curve with Python's
# math module, from the formulas the tween library documents. Prints JSON on standard output.
#   eases.py eases            -> {"<ease number>/<flashes>": [101 values for t = i / 100]}
#   eases.py curve KEYS TIMES -> [values], KEYS a JSON list of [time, value, in, out]
import json
import math
import sys

C = 1.70158


def out_bounce(t):
    if t < 1 / 2.75:
        return 7.5625 * t * t
    if t < 2 / 2.75:
        t -= 1.5 / 2.75
        return 7.5625 * t * t + 0.75
    if t < 2.5 / 2.75:
        t -= 2.25 / 2.75
        return 7.5625 * t * t + 0.9375
    t -= 2.625 / 2.75
    return 7.5625 * t * t + 0.984375


def in_bounce(t):
    return 1 - out_bounce(1 - t)


def elastic_in(t):
    if t in (0, 1):
        return t
    p = 0.3
    s = p / 4
    return -(2 ** (10 * (t - 1))) * math.sin((t - 1 - s) * 2 * math.pi / p)


def elastic_out(t):
    if t in (0, 1):
        return t
    p = 0.3
    s = p / 4
    return 2 ** (-10 * t) * math.sin((t - s) * 2 * math.pi / p) + 1


def elastic_in_out(t):
    if t in (0, 1):
        return t
    p = 0.45
    s = p / 4
    u = 2 * t
    if u < 1:
        return -0.5 * 2 ** (10 * (u - 1)) * math.sin((u - 1 - s) * 2 * math.pi / p)
    return 0.5 * 2 ** (-10 * (u - 1)) * math.sin((u - 1 - s) * 2 * math.pi / p) + 1


def in_out_quad(t):
    return 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) ** 2


def back_in_out(t):
    c = C * 1.525
    u = 2 * t
    if u < 1:
        return u * u * ((c + 1) * u - c) / 2
    v = u - 2
    return (v * v * ((c + 1) * v + c) + 2) / 2


def flash(shape, n):
    def f(t):
        k = min(int(math.floor(t * n)), n - 1)
        u = t * n - k
        v = {"lin": u, "in": u * u, "out": 1 - (1 - u) ** 2, "inout": in_out_quad(u)}[shape]
        return v if k % 2 == 0 else 1 - v
    return f


EASES = {
    0: lambda t: 1 - (1 - t) ** 2,
    1: lambda t: t,
    2: lambda t: 1 - math.cos(t * math.pi / 2),
    3: lambda t: math.sin(t * math.pi / 2),
    4: lambda t: (1 - math.cos(math.pi * t)) / 2,
    5: lambda t: t * t,
    6: lambda t: 1 - (1 - t) ** 2,
    7: in_out_quad,
    8: lambda t: t ** 3,
    9: lambda t: 1 - (1 - t) ** 3,
    10: lambda t: 4 * t ** 3 if t < 0.5 else 1 - 4 * (1 - t) ** 3,
    11: lambda t: t ** 4,
    12: lambda t: 1 - (1 - t) ** 4,
    13: lambda t: 8 * t ** 4 if t < 0.5 else 1 - 8 * (1 - t) ** 4,
    14: lambda t: t ** 5,
    15: lambda t: 1 - (1 - t) ** 5,
    16: lambda t: 16 * t ** 5 if t < 0.5 else 1 - 16 * (1 - t) ** 5,
    17: lambda t: 0 if t == 0 else 2 ** (10 * t - 10),
    18: lambda t: 1 if t == 1 else 1 - 2 ** (-10 * t),
    19: lambda t: t if t in (0, 1) else (2 ** (20 * t - 10) / 2 if t < 0.5 else (2 - 2 ** (10 - 20 * t)) / 2),
    20: lambda t: 1 - math.sqrt(1 - t * t),
    21: lambda t: math.sqrt(1 - (t - 1) ** 2),
    22: lambda t: (1 - math.sqrt(1 - 4 * t * t)) / 2 if t < 0.5 else (math.sqrt(1 - (2 * t - 2) ** 2) + 1) / 2,
    23: elastic_in,
    24: elastic_out,
    25: elastic_in_out,
    26: lambda t: t * t * ((C + 1) * t - C),
    27: lambda t: 1 + (t - 1) ** 2 * ((C + 1) * (t - 1) + C),
    28: back_in_out,
    29: in_bounce,
    30: out_bounce,
    31: lambda t: in_bounce(2 * t) / 2 if t < 0.5 else out_bounce(2 * t - 1) / 2 + 0.5,
    36: lambda t: 1,
}


def eases():
    out = {}
    for number, f in EASES.items():
        out["%d/1" % number] = [f(i / 100) for i in range(101)]
    for number, shape in ((32, "lin"), (33, "in"), (34, "out"), (35, "inout")):
        for n in (1, 2, 3):
            out["%d/%d" % (number, n)] = [flash(shape, n)(i / 100) for i in range(101)]
    return out


def curve(keys, times):
    values = []
    for t in times:
        if not keys:
            values.append(0)
        elif t <= keys[0][0]:
            values.append(keys[0][1])
        elif t >= keys[-1][0]:
            values.append(keys[-1][1])
        else:
            i = max(j for j in range(len(keys)) if keys[j][0] <= t)
            (t0, v0, _, m0), (t1, v1, m1, _) = keys[i], keys[i + 1]
            if math.isinf(m0) or math.isinf(m1):
                values.append(v0)
                continue
            dt = t1 - t0
            u = (t - t0) / dt
            values.append((2 * u ** 3 - 3 * u ** 2 + 1) * v0 + (u ** 3 - 2 * u ** 2 + u) * dt * m0
                          + (-2 * u ** 3 + 3 * u ** 2) * v1 + (u ** 3 - u ** 2) * dt * m1)
    return values


if sys.argv[1] == "eases":
    print(json.dumps(eases()))
else:
    print(json.dumps(curve(json.loads(sys.argv[2]), json.loads(sys.argv[3]))))
