#!/usr/bin/env python3
"""Writes the tutorial templates (hand, highlight canvas, window pieces, the first level's texts) into
content/templates/tutorial. Run from the repository root: python3 scripts/make_tutorial_templates.py
"""
import json, os
T = "content/templates/tutorial"

def rect(amin, amax, pivot=(0.5, 0.5), size=(0, 0), pos=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}

STRETCH = dict(amin=(0, 0), amax=(1, 1))

def image(color, sprite=None, shape=None):
    c = {"type": "Image", "color": list(color), "raycastTarget": False}
    if sprite: c["sprite"] = sprite
    if shape is not None: c["shape"] = shape
    return c

def write(name, objects, root_name=None):
    text = "{\n  \"objects\": [\n    " + ",\n    ".join(json.dumps(o) for o in objects) + "\n  ]\n}\n"
    with open(os.path.join(T, name), "w") as f: f.write(text)

DIM = [0.03, 0.03, 0.09, 0.58]
FAR = 4000  # strips reach past any screen

def strips(first_id, parent, color):
    # Four dark strips around the parent's rectangle: the dimmed screen with the parent's window left clear.
    return [
        {"id": first_id, "name": "Top", "parent": parent,
         "transform": rect((0, 1), (1, 1), (0.5, 0), (2 * FAR, FAR)), "components": [image(color)]},
        {"id": first_id + 1, "name": "Bottom", "parent": parent,
         "transform": rect((0, 0), (1, 0), (0.5, 1), (2 * FAR, FAR)), "components": [image(color)]},
        {"id": first_id + 2, "name": "Left", "parent": parent,
         "transform": rect((0, 0), (0, 1), (1, 0.5), (FAR, 0)), "components": [image(color)]},
        {"id": first_id + 3, "name": "Right", "parent": parent,
         "transform": rect((1, 0), (1, 1), (0, 0.5), (FAR, 0)), "components": [image(color)]},
    ]

write("circle_mask_inside.json", [
    {"id": 1, "name": "CircleWindow", "transform": rect((0, 0), (0, 0), size=(100, 100)),
     "components": [image(DIM, "sprites/tutorial/window_hole.png")]}] + strips(2, 1, DIM))
write("rect_mask_inside.json", [
    {"id": 1, "name": "RectWindow", "transform": rect((0, 0), (0, 0), size=(100, 100))}] + strips(2, 1, DIM))
FRAME = [1.0, 0.86, 0.3, 1.0]
write("circle_mask_outside.json", [
    {"id": 1, "name": "CircleFrame", "transform": rect((0, 0), (0, 0), size=(100, 100)),
     "components": [image(FRAME, "sprites/tutorial/window_ring.png")]}])
EDGE = 5
write("rect_mask_outside.json", [
    {"id": 1, "name": "RectFrame", "transform": rect((0, 0), (0, 0), size=(100, 100))},
    {"id": 2, "name": "Top", "parent": 1, "transform": rect((0, 1), (1, 1), (0.5, 1), (0, EDGE)), "components": [image(FRAME)]},
    {"id": 3, "name": "Bottom", "parent": 1, "transform": rect((0, 0), (1, 0), (0.5, 0), (0, EDGE)), "components": [image(FRAME)]},
    {"id": 4, "name": "Left", "parent": 1, "transform": rect((0, 0), (0, 1), (0, 0.5), (EDGE, 0)), "components": [image(FRAME)]},
    {"id": 5, "name": "Right", "parent": 1, "transform": rect((1, 0), (1, 1), (1, 0.5), (EDGE, 0)), "components": [image(FRAME)]}])

SCALER = {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [540, 960], "screenMatchMode": 0,
          "matchWidthOrHeight": 0.5}
TIP = (0.39, 0.94)  # the fingertip in the hand picture
write("tutorial_ui.json", [
    {"id": 1, "name": "TutorialCanvas", "transform": rect(**STRETCH),
     "components": [{"type": "Canvas", "renderMode": 0, "sortingOrder": 20}, SCALER, {"type": "GameObjectEntity"},
                    {"type": "HighlightUISerialized",
                     "component": {"canvas": {"ref": 1, "component": "Canvas"}, "tint": {"ref": 2, "component": "Image"},
                                   "maskContainer": {"ref": 3}, "borderContainer": {"ref": 4}, "swipeUI": {"ref": 5}},
                     "circleMaskInsidePrefab": {"asset": "templates/tutorial/circle_mask_inside.json"},
                     "circleMaskOutsidePrefab": {"asset": "templates/tutorial/circle_mask_outside.json"},
                     "rectMaskInsidePrefab": {"asset": "templates/tutorial/rect_mask_inside.json"},
                     "rectMaskOutsidePrefab": {"asset": "templates/tutorial/rect_mask_outside.json"},
                     "rectMask": False}]},
    {"id": 2, "name": "Tint", "parent": 1, "transform": rect(**STRETCH), "components": [image([0.03, 0.03, 0.09, 0.12])]},
    {"id": 3, "name": "MaskContainer", "parent": 1, "transform": rect(**STRETCH)},
    {"id": 4, "name": "BorderContainer", "parent": 1, "transform": rect(**STRETCH)},
    {"id": 5, "name": "SwipeUI", "parent": 1, "transform": rect((0.5, 0), (0.5, 0), (0.5, 0), (420, 90), (0, 150))},
    {"id": 6, "name": "Panel", "parent": 5, "transform": rect(**STRETCH),
     "components": [image([1, 1, 1, 0.92], shape=1)]},
    {"id": 7, "name": "Label", "parent": 5, "transform": rect(**STRETCH),
     "components": [{"type": "Text", "text": "", "fontSize": 36, "alignment": 4, "color": [0.16, 0.16, 0.22, 1],
                     "raycastTarget": False}]},
    {"id": 8, "name": "Hand", "parent": 1, "transform": rect((0, 0), (0, 0), TIP, (120, 120)),
     "components": [{"type": "GameObjectEntity"},
                    {"type": "TutorialHandSerialized",
                     "component": {"rectTransform": {"ref": 8}, "fingerImage": {"ref": 10, "component": "Image"},
                                   "idle": "sprites/tutorial/hand_idle.png", "down": "sprites/tutorial/hand_down.png",
                                   "clickEffect": {"ref": 9}}}]},
    {"id": 9, "name": "ClickEffect", "parent": 8, "active": False,
     "transform": rect(TIP, TIP, (0.5, 0.5), (70, 70)),
     "components": [image([1, 1, 1, 0.9], "sprites/tutorial/click_ring.png")]},
    {"id": 10, "name": "Finger", "parent": 8, "active": False, "transform": rect(**STRETCH),
     "components": [image([1, 1, 1, 1], "sprites/tutorial/hand_idle.png")]},
])

TEXTS = ["Tap the dog to send it walking!",
         "Bonk! Something is in its way.",
         "Tap it again to send it home.",
         "Well done!",
         "Now clear the whole board!"]
objs = [{"id": 1, "name": "Level1Tutorial"},
        {"id": 2, "name": "TutorialUI", "parent": 1, "template": "templates/tutorial/tutorial_ui.json"},
        {"id": 3, "name": "TutorialTexts", "parent": 1, "transform": rect(**STRETCH),
         "components": [{"type": "Canvas", "renderMode": 0, "sortingOrder": 21}, SCALER, {"type": "GameObjectEntity"},
                        {"type": "TutorialTextSerialized",
                         "component": {"curTutorial": -1, "texters": [{"ref": 10 + 2 * i} for i in range(len(TEXTS))]}}]}]
for i, t in enumerate(TEXTS):
    objs.append({"id": 10 + 2 * i, "name": f"Text{i + 1}", "parent": 3, "active": False,
                 "transform": rect((0.5, 1), (0.5, 1), (0.5, 1), (470, 84), (0, -130)),
                 "components": [image([1, 1, 1, 0.93], shape=1)]})
    objs.append({"id": 11 + 2 * i, "name": "Label", "parent": 10 + 2 * i, "transform": rect((0, 0), (1, 1), size=(-24, 0)),
                 "components": [{"type": "Text", "text": t, "fontSize": 30, "alignment": 4,
                                 "color": [0.17, 0.17, 0.24, 1], "raycastTarget": False}]})
write("level1_tutorial.json", objs)
