#!/usr/bin/env python3
"""Writes the fixture Plinko board (content) and ball (Resources) templates of examples/minigames.

The board stands in UI-root space (units like pixels): three launch points at the top, a side-force
node under each, a field of sphere pegs with a few recharge and ring nodes, four rotated deflector
boxes, 17 result holes between two filtrate holes, hole dividers, and thick walls and a ceiling under
"Border" (the generator's boarderGO). Changing it changes every path: regenerate the way table.
"""
import json
import pathlib
import sys

HALF_WIDTH = 360
PEG_RADIUS = 10
PEG_MATERIAL = {"bounciness": 0.6, "staticFriction": 0.3, "dynamicFriction": 0.2}
WALL_MATERIAL = {"bounciness": 0.5, "staticFriction": 0.2, "dynamicFriction": 0.1}


def body(kind, name, position, collider, node=None, rotation=None, trigger=False, material=None):
    shape = {"$type": "SphereCollider", "radius": collider} if kind == "sphere" else {
        "$type": "BoxShape", "size": collider}
    shape["isTrigger"] = trigger
    if material:
        shape["material"] = material
    entity = {"$type": "BEPUPhysicsSphereEntity" if kind == "sphere" else "BEPUPhysicsBoxEntity",
              "isStatic": True, "rootInScaled": True}
    components = [shape, entity]
    if node:
        components.append(node)
    out = {"name": name, "position": position, "components": components}
    if rotation is not None:
        out["rotation"] = rotation
    return out


def node(kind="PlinkoBallNode", node_type=0, result=1, **extra):
    n = {"$type": kind, "nodeType": node_type, "rewardResultType": result}
    n.update(extra)
    return n


def board():
    children = [{"name": "Pool", "position": [0, 1400, 0]}]
    launches = [-200, 0, 200]
    for i, x in enumerate(launches, start=1):
        children.append({"name": f"Launch{i}", "position": [x, 780, 0]})
    for i, x in enumerate(launches, start=1):
        children.append(body("sphere", f"EF{i}", [x + 3, 560, 0], PEG_RADIUS, node(node_type=1),
                             material=PEG_MATERIAL))
    rows = 13
    for row in range(rows):
        y = 470 - row * 85
        offset = 0 if row % 2 == 0 else 40
        count = 9 if row % 2 == 0 else 8
        for col in range(count):
            x = -320 + offset + col * 80
            name = f"Peg{row}_{col}"
            kind = node()
            if (row, col) in ((3, 2), (3, 6), (8, 1), (8, 6)):
                kind = node("PlinkoBallRechargeNode", node_type=3,
                            firstRingSp={"$ref": "Ring1"}, secondRingSp={"$ref": "Ring2"})
            elif (row, col) in ((5, 4), (10, 3)):
                kind = node("PlinkoBallSRingNode")
            peg = body("sphere", name, [x, y, 0], PEG_RADIUS, kind, material=PEG_MATERIAL)
            if kind["$type"] == "PlinkoBallSRingNode":
                peg["children"] = [{"name": "RingEffect"}]
            children.append(peg)
    for i, (x, y, angle) in enumerate([(-200, 260, 30), (200, 260, -30), (-120, -300, -25), (120, -300, 25)]):
        children.append(body("box", f"Deflector{i + 1}", [x, y, 0], [90, 12, 60], node(),
                             rotation=[0, 0, angle], material=WALL_MATERIAL))
    slots = 19
    width = 2 * HALF_WIDTH / slots
    for i in range(slots):
        x = -HALF_WIDTH + width * (i + 0.5)
        if i in (0, slots - 1):
            n = node(node_type=4, result=0)
            name = f"Filtrate{1 if i == 0 else 2}"
        else:
            n = node("PlinkoBallRewardHoleNode", node_type=2, result=i)
            name = f"Hole{i}"
        children.append(body("box", name, [round(x, 3), -760, 0], [round(width - 6, 3), 30, 60], n,
                             trigger=True))
    for i in range(1, slots):
        x = -HALF_WIDTH + width * i
        children.append(body("box", f"Divider{i}", [round(x, 3), -700, 0], [6, 110, 60], None,
                             material=WALL_MATERIAL))
    border = {"name": "Border", "children": [
        body("box", "WallLeft", [-HALF_WIDTH - 300, 0, 0], [600, 2000, 60], None, material=WALL_MATERIAL),
        body("box", "WallRight", [HALF_WIDTH + 300, 0, 0], [600, 2000, 60], None, material=WALL_MATERIAL),
        body("box", "Ceiling", [0, 1150, 0], [1400, 600, 60], None, material=WALL_MATERIAL),
    ]}
    children.append(border)
    children.append({"name": "Ring1"})
    children.append({"name": "Ring2"})
    manager = {"$type": "PlinkoBallManager", "PlinkoBallPre": "Minigames/PlinkoBall",
               "rechargeNode": {"$ref": "Peg3_2"},
               "shotPosList": [{"$ref": "Launch2"}, {"$ref": "Launch1"}, {"$ref": "Launch2"}, {"$ref": "Launch3"}]}
    generator = {"$type": "PlinkoBallTestManager", "boarderGO": {"$ref": "Border"}}
    return {"name": "PlinkoBoard", "components": [manager, generator], "children": children}


def ball():
    return {"name": "PlinkoBall", "components": [
        {"$type": "SphereCollider", "radius": 14,
         "material": {"bounciness": 0.5, "staticFriction": 0.3, "dynamicFriction": 0.2}},
        {"$type": "BEPUPhysicsSphereEntity", "useSingleGravity": True, "rootInScaled": True,
         "customGroupType": 1, "mass": 1},
        {"$type": "PlinkoBallItem"}]}


def main():
    app = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "examples/minigames")
    boards = app / "content/Assets/Arts/UI/Plinko/Prefab"
    balls = app / "Resources/Minigames"
    for folder in (boards, balls):
        folder.mkdir(parents=True, exist_ok=True)
    (boards / "PlinkoBoard.prefab").write_text(json.dumps(board(), indent=1) + "\n")
    (balls / "PlinkoBall.prefab").write_text(json.dumps(ball(), indent=1) + "\n")


if __name__ == "__main__":
    main()
