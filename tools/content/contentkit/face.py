"""Makeup layer pictures and the face overlay, shared by every fairy (one face layout).

The body atlas is 512 x 512: the face is projected flat onto the top 448 rows, the rest of the
body samples the skin strip at the bottom. Layer pictures are white where they colour and carry
their shape in alpha, so the blend shader tints them with the layer colour.
"""
import math

from .png import Canvas

SIZE = 512
FACE_ROWS = 448
# face projection: model-space x in [-FACE_HALF_W, FACE_HALF_W], y in [FACE_Y0, FACE_Y1]
FACE_HALF_W = 0.27
FACE_Y0, FACE_Y1 = 0.70, 1.20
SKIN_UV = (0.5, 0.96)


def face_uv(x, y):
    u = 0.5 + x / (2 * FACE_HALF_W)
    v = (FACE_Y1 - y) / (FACE_Y1 - FACE_Y0) * (FACE_ROWS / SIZE)
    return (u, v)


def px(x, y):
    u, v = face_uv(x, y)
    return u * SIZE, v * SIZE


EYE_Y = 0.925
EYE_X = 0.085
EYE_RX, EYE_RY = 0.043, 0.055
WHITE = (1, 1, 1, 1)


def _eye_centers():
    return [px(EYE_X, EYE_Y), px(-EYE_X, EYE_Y)]


def _scale():
    return SIZE / (2 * FACE_HALF_W)  # pixels per metre


def skin_layer(variant):
    c = Canvas(SIZE, SIZE, WHITE)
    s = _scale()
    if variant == 1:  # freckles
        for i, (fx, fy) in enumerate([(0.11, 0.875), (0.13, 0.868), (0.095, 0.862), (0.12, 0.855), (0.145, 0.878)]):
            for sx in (1, -1):
                cx, cy = px(sx * fx, fy)
                c.ellipse(cx, cy, 0.0045 * s, 0.0045 * s, (0.78, 0.55, 0.45, 1))
    elif variant == 2:  # little star on the cheek
        cx, cy = px(0.13, 0.86)
        _star(c, cx, cy, 0.016 * s, (0.9, 0.75, 0.95, 1))
    return c


def _star(c, cx, cy, r, color):
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.polygon(pts, color, soft=1.0)


def eye_layer(variant):
    c = Canvas(SIZE, SIZE)
    s = _scale()
    for cx, cy in _eye_centers():
        rx, ry = EYE_RX * s, EYE_RY * s
        if variant == 1:
            ry *= 1.12
        c.ellipse(cx, cy, rx, ry, (0.55, 0.55, 0.6, 1))          # rim, tinted darker
        c.ellipse(cx, cy + ry * 0.06, rx * 0.86, ry * 0.86, (0.85, 0.85, 0.88, 1))
        c.ellipse(cx, cy + ry * 0.35, rx * 0.7, ry * 0.45, (1, 1, 1, 1))  # lighter lower half
        if variant == 2:
            _star(c, cx, cy + ry * 0.05, rx * 0.5, (0.12, 0.1, 0.16, 1))
        else:
            c.ellipse(cx, cy + ry * 0.05, rx * 0.42, ry * 0.48, (0.12, 0.1, 0.16, 1))  # pupil
    return c


def brow_layer(variant):
    c = Canvas(SIZE, SIZE)
    s = _scale()
    for sx in (1, -1):
        cx, cy = px(sx * (EYE_X + 0.005), EYE_Y + 0.085)
        r = 0.05 * s
        th = (0.009, 0.013, 0.007)[variant] * s
        lift = (0.0, 0.2, -0.15)[variant]
        c.arc(cx, cy + r * 0.55, r, -math.pi * (0.68 - lift * 0.1), -math.pi * (0.32 + lift * 0.1), th, (0.9, 0.9, 0.9, 1))
    return c


def eyeshadow_layer(variant):
    c = Canvas(SIZE, SIZE)
    s = _scale()
    for cx, cy in _eye_centers():
        if variant == 0:
            c.ellipse(cx, cy - EYE_RY * s * 0.55, EYE_RX * s * 1.35, EYE_RY * s * 0.75, (1, 1, 1, 0.55), soft=6)
        elif variant == 1:
            c.ellipse(cx + (EYE_RX * s * 0.5 if cx > SIZE / 2 else -EYE_RX * s * 0.5), cy - EYE_RY * s * 0.5,
                      EYE_RX * s * 1.0, EYE_RY * s * 0.6, (1, 1, 1, 0.7), soft=4)
        else:
            c.ellipse(cx, cy - EYE_RY * s * 0.85, EYE_RX * s * 1.25, EYE_RY * s * 0.35, (1, 1, 1, 0.8), soft=3)
    return c


def blush_layer(variant):
    c = Canvas(SIZE, SIZE)
    s = _scale()
    for sx in (1, -1):
        cx, cy = px(sx * 0.135, 0.855)
        if variant == 0:
            c.ellipse(cx, cy, 0.035 * s, 0.022 * s, (1, 1, 1, 0.6), soft=8)
        elif variant == 1:
            _heart(c, cx, cy, 0.02 * s, (1, 1, 1, 0.75))
        else:
            for k in range(3):
                c.ellipse(cx - 0.018 * s + k * 0.018 * s, cy, 0.005 * s, 0.012 * s, (1, 1, 1, 0.8), angle=0.4)
    return c


def _heart(c, cx, cy, r, color):
    def sdf(x, y):
        u = (x - cx) / r
        v = -(y - cy) / r
        val = (u * u + v * v - 1) ** 3 - u * u * v ** 3
        return val * r * 0.5

    c.shape(sdf, color, (cx - 1.5 * r, cy - 1.5 * r, cx + 1.5 * r, cy + 1.5 * r))


def lip_layer(variant):
    c = Canvas(SIZE, SIZE)
    s = _scale()
    cx, cy = px(0.0, 0.815)
    if variant == 0:      # small smile
        c.arc(cx, cy - 0.02 * s, 0.025 * s, math.pi * 0.2, math.pi * 0.8, 0.007 * s, (0.85, 0.85, 0.85, 1))
    elif variant == 1:    # open happy mouth
        c.ellipse(cx, cy + 0.002 * s, 0.018 * s, 0.012 * s, (0.75, 0.75, 0.75, 1))
        c.ellipse(cx, cy + 0.008 * s, 0.011 * s, 0.005 * s, (1, 1, 1, 1))
    else:                 # little heart lips
        _heart(c, cx, cy, 0.012 * s, (0.9, 0.9, 0.9, 1))
    return c


def overlay():
    """Untinted details drawn over the composed face: lashes and eye sparkles."""
    c = Canvas(SIZE, SIZE)
    s = _scale()
    for i, (cx, cy) in enumerate(_eye_centers()):
        rx, ry = EYE_RX * s, EYE_RY * s
        side = 1 if i == 0 else -1
        c.arc(cx, cy + ry * 0.1, rx * 1.05, -math.pi * 0.95, -math.pi * 0.05, 0.0075 * s, (0.16, 0.1, 0.14, 1))
        # a little flick of lashes at the outer corner
        ox = cx + side * rx * 1.02
        c.ellipse(ox + side * 0.006 * s, cy - ry * 0.35, 0.009 * s, 0.003 * s, (0.16, 0.1, 0.14, 1), angle=-side * 0.6)
        c.ellipse(cx - side * rx * 0.3, cy - ry * 0.35, rx * 0.28, ry * 0.22, (1, 1, 1, 0.95))
        c.ellipse(cx + side * rx * 0.35, cy + ry * 0.4, rx * 0.12, ry * 0.1, (1, 1, 1, 0.9))
    # a hint of a nose
    nx, ny = px(0.0, 0.86)
    c.ellipse(nx, ny, 0.005 * s, 0.0035 * s, (0.85, 0.45, 0.4, 0.45), soft=2)
    return c


LAYERS = {
    "Skin": skin_layer,
    "EyeShadow": eyeshadow_layer,
    "Blush": blush_layer,
    "Lip": lip_layer,
    "Brow": brow_layer,
    "Eye": eye_layer,
}
LAYER_ORDER = ["Skin", "EyeShadow", "Blush", "Lip", "Brow", "Eye"]


def compose(layer_canvases, colors):
    """What the blend shader makes: layer 0 tinted, each later layer mixed over by its alpha."""
    out = Canvas(SIZE, SIZE)
    for i, (canvas, col) in enumerate(zip(layer_canvases, colors)):
        for p, q in zip(out.px, canvas.px):
            a = q[3] * col[3]
            if i == 0:
                p[:] = [q[0] * col[0], q[1] * col[1], q[2] * col[2], 1.0]
            elif a > 0:
                for k in range(3):
                    p[k] = p[k] * (1 - a) + q[k] * col[k] * a
    return out
