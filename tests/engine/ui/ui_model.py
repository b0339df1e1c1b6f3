"""An independent model of the UI toolkit's layout rules, for the panel-tree test.

Reads a fixture (the template tree, the atlases and the screen size) as JSON on standard input and
prints the draw calls and widget geometry the rules give, as JSON:

- the root's scale is 2 / activeHeight; a camera of orthographic size 1 at the root maps a local
  point p of the root to the screen point (p.x * sw / activeHeight... ) via the general formula
  screen = (world / (2 * size * aspect) + 0.5) * W, (world / (2 * size) + 0.5) * H;
- widgets: corners from the pivot, culling against every clipping panel above;
- panels by (depth, pre-order); widgets by (depth, hierarchy); runs of one (material, texture,
  shader) share a draw call; queues by the automatic / start-at / explicit rules;
- clip levels (range, args) per clipping panel above a draw call, in the draw call's panel space.

Only translations and uniform scales are modelled (the fixture has no rotations).
"""
import json
import math
import sys

PIVOTS = ["TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"]


def pivot_offset(p):
    i = PIVOTS.index(p) if isinstance(p, str) else p
    return (i % 3) * 0.5, 1.0 - (i // 3) * 0.5


def comp(node, kind):
    for c in node.get("components", []):
        if c["$type"] == kind:
            return c
    return None


def main():
    fx = json.load(sys.stdin)
    sw, sh = fx["screen"]
    atlases = fx["atlases"]
    tree = fx["tree"]
    root = comp(tree, "UIRoot")
    active_h = root.get("manualHeight", 720)
    scale = 2.0 / active_h
    aspect = sw / sh

    def to_screen(world):
        x, y = world
        return ((x / (2 * aspect) + 0.5) * sw, (y / 2 + 0.5) * sh)

    panels = []  # dicts with world offset, scale, region, etc.
    widgets = []
    order = [0]

    def walk(node, wpos, wscale, panel, path):
        pos = node.get("position", [0, 0, 0])
        s = node.get("scale", [1, 1, 1])[0]
        here = (wpos[0] + pos[0] * wscale, wpos[1] + pos[1] * wscale)
        here_scale = wscale * s
        if node is tree:
            here_scale = scale
        p = comp(node, "UIPanel")
        if p is not None:
            region = p.get("baseClipRegion", [0, 0, 300, 200])
            off = p.get("clipOffset", [0, 0])
            panel = {
                "path": path, "depth": p.get("depth", 0), "order": order[0], "pos": here, "scale": here_scale,
                "clipping": p.get("clipping", 0), "region": [region[0] + off[0], region[1] + off[1], region[2], region[3]],
                "soft": p.get("clipSoftness", [4, 4]), "rq": p.get("renderQueue", 0), "start": p.get("startingRenderQueue", 3000),
                "parent": panel, "widgets": [],
            }
            order[0] += 1
            panels.append(panel)
        for c in node.get("components", []):
            if c["$type"] in ("UISprite", "UITexture"):
                w = c.get("width", 100)
                h = c.get("height", 100)
                px, py = pivot_offset(c.get("pivot", "Center"))
                x0, y0 = -px * w, -py * h
                local = [(x0, y0), (x0, y0 + h), (x0 + w, y0 + h), (x0 + w, y0)]
                world = [(here[0] + a * here_scale, here[1] + b * here_scale) for a, b in local]
                if c["$type"] == "UISprite":
                    atlas = atlases[c["atlas"]]
                    sprite = next(sp for sp in atlas["sprites"] if sp["name"] == c["spriteName"])
                    tw, th = atlas["textureWidth"], atlas["textureHeight"]
                    uv = (sprite["x"] / tw, 1 - (sprite["y"] + sprite["height"]) / th,
                          (sprite["x"] + sprite["width"]) / tw, 1 - sprite["y"] / th)
                    key = ("atlas:" + c["atlas"], "", "Unlit/Transparent Colored")
                else:
                    uv = (0, 0, 1, 1)
                    key = ("", "", "Unlit/Transparent Colored")
                widget = {"path": path, "depth": c.get("depth", 0), "world": world, "local": local, "uv": uv,
                          "key": key, "panel": panel, "alpha": c.get("alpha", 1.0)}
                widgets.append(widget)
                if panel is not None:
                    panel["widgets"].append(widget)
        for child in node.get("children", []):
            walk(child, here, here_scale, panel, path + "/" + child["name"])

    walk(tree, (0.0, 0.0), 1.0, None, tree["name"])

    def to_panel(panel, world):
        return ((world[0] - panel["pos"][0]) / panel["scale"], (world[1] - panel["pos"][1]) / panel["scale"])

    def clips(panel):
        return panel["clipping"] in (1, 3)

    def visible(w):
        p = w["panel"]
        while p is not None:
            if clips(p):
                cx, cy, cw, ch = p["region"]
                pts = [to_panel(p, c) for c in w["world"]]
                xs = [a for a, _ in pts]
                ys = [b for _, b in pts]
                if max(xs) < cx - cw / 2 or min(xs) > cx + cw / 2 or max(ys) < cy - ch / 2 or min(ys) > cy + ch / 2:
                    return False
            p = p["parent"]
        return True

    out_widgets = {}
    for w in widgets:
        w["visible"] = w["alpha"] > 0.001 and visible(w)
        scr = [to_screen(c) for c in w["world"]]
        out_widgets[w["path"]] = {
            "visible": w["visible"],
            "screenRect": [min(a for a, _ in scr), min(b for _, b in scr), max(a for a, _ in scr), max(b for _, b in scr)],
        }

    ordered = sorted(panels, key=lambda p: (p["depth"], p["order"]))
    calls = []
    rq = 3000
    for p in ordered:
        vis = sorted([w for w in p["widgets"] if w["visible"]], key=lambda w: w["depth"])
        runs = []
        for w in vis:
            if runs and runs[-1][0] == w["key"]:
                runs[-1][1].append(w)
            else:
                runs.append((w["key"], [w]))
        start = rq if p["rq"] == 0 else p["start"]
        for i, (key, ws) in enumerate(runs):
            queue = start if p["rq"] == 2 else start + i
            levels = []
            cp = p
            while cp is not None:
                if clips(cp):
                    cx, cy, cw, ch = cp["region"]
                    cz, cwh = cw / 2, ch / 2
                    if cp is not p:
                        # the draw call panel's position in the clipping panel's space
                        dx, dy = to_panel(cp, p["pos"])
                        cx -= dx
                        cy -= dy
                    sx, sy = cp["soft"]
                    levels.append({
                        "range": [-cx / cz, -cy / cwh, 1 / cz, 1 / cwh],
                        "args": [cz / sx if sx > 0 else 1000, cwh / sy if sy > 0 else 1000, 0.0, 1.0],
                    })
                cp = cp["parent"]
            shader = key[2] if not levels else "Hidden/" + key[2] + " " + str(min(len(levels), 3))
            verts, uvs = [], []
            for w in ws:
                u0, v0, u1, v1 = w["uv"]
                for (wx, wy), (u, v) in zip(w["world"], [(u0, v0), (u0, v1), (u1, v1), (u1, v0)]):
                    verts.append(list(to_panel(p, (wx, wy))) + [0.0])
                    uvs.append([u, v])
            calls.append({"panel": p["path"], "queue": queue, "shader": shader, "widgets": [w["path"] for w in ws],
                          "clipLevels": levels, "vertices": verts, "uvs": uvs})
        n = len(runs)
        if p["rq"] == 0:
            rq += n
        elif p["rq"] == 1 and n:
            rq = max(rq, p["start"] + n)
        elif p["rq"] == 2 and n:
            rq = max(rq, p["start"] + 1)

    json.dump({"drawCalls": calls, "widgets": out_widgets}, sys.stdout)


main()
