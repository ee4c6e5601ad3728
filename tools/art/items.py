from common import *
from palette import *

INKC = '#1a1410'
PARCH = '#efe3c2'
RED = '#d2332b'
# Every pickup and hazard wears a light rim so it reads against every sky (3:1 or more, tested from
# these colours): cream for what helps, a pale danger red for what harms.
HELP_RIM = '#efe3c2'
HARM_RIM = '#ffa899'
POISON = '#b24ad6'   # the toxic bubble: harm is never green, the colour of laudano's help

def rim(shapes):
    """The light rim behind an item: its silhouette drawn once more, thick, under the item."""
    return '<g id="rim">\n%s</g>\n' % shapes

def shrink(body, cx, cy, k):
    """Scales a drawing about its centre, to leave room for the rim inside the file's frame."""
    return group(body, tr='translate(%s %s) scale(%s) translate(%s %s)' % (fmt(float(cx)), fmt(float(cy)), fmt(k), fmt(-float(cx)), fmt(-float(cy))))

def spikes(W):
    L = W - 90
    H = 45
    s = ''
    n = max(3, int(round((L - 8) / 15.0)))
    pitch = (L - 8) / float(n)
    r = rect(2, H - 11, L - 4, 9, fill=HARM_RIM, stroke=HARM_RIM, sw=6.5)
    for i in range(n):
        x = 4 + i * pitch
        r += poly([(x, H - 10), (x + pitch / 2.0, 4 + (i % 2) * 5), (x + pitch, H - 10)], fill=HARM_RIM, stroke=HARM_RIM, sw=6.5)
    s += rim(r)
    s += rect(2, H - 11, L - 4, 9, fill='#2b2730', stroke=RED, sw=2.5)
    for i in range(n):
        x = 4 + i * pitch
        tip = (x + pitch / 2.0, 4 + (i % 2) * 5)
        s += poly([(x, H - 10), tip, (x + pitch, H - 10)], fill='#2b2730', stroke=RED, sw=2.5)
        s += poly([(x + 2.5, H - 11), tip, (x + pitch / 2.0, H - 11)], fill='#5a5462')
    s += line(4, H - 3, L - 4, H - 3, stroke='#7a1a16', sw=2)
    return s, L, H

def clip_to_box(pts, x0, y0, x1, y1):
    """The part of a convex polygon inside a box (Sutherland-Hodgman, one edge at a time)."""
    def cut(pts, inside, cross):
        out = []
        for i, a in enumerate(pts):
            b = pts[(i + 1) % len(pts)]
            if inside(a):
                out.append(a)
                if not inside(b):
                    out.append(cross(a, b))
            elif inside(b):
                out.append(cross(a, b))
        return out
    def at_x(X):
        return lambda a, b: (X, a[1] + (b[1] - a[1]) * (X - a[0]) / float(b[0] - a[0]))
    def at_y(Y):
        return lambda a, b: (a[0] + (b[0] - a[0]) * (Y - a[1]) / float(b[1] - a[1]), Y)
    for inside, cross in ((lambda q: q[0] >= x0, at_x(x0)), (lambda q: q[0] <= x1, at_x(x1)),
                          (lambda q: q[1] >= y0, at_y(y0)), (lambda q: q[1] <= y1, at_y(y1))):
        if pts:
            pts = cut(pts, inside, cross)
    return pts

def boss_trap():
    s = rim(rect(4, 4, 92, 92, rx=6, fill=HARM_RIM, stroke=HARM_RIM, sw=8))
    s += rect(4, 4, 92, 92, rx=6, fill='#1c1216', stroke=RED, sw=6)
    # hazard stripes, cut to the inside of the frame (the rasteriser has no clip paths)
    for k in range(-2, 4):
        x = k * 30
        pts = clip_to_box([(x + 10, 90), (x + 30, 90), (x + 80, 10), (x + 60, 10)], 7, 7, 93, 93)
        if len(pts) >= 3:
            s += poly(pts, fill='#3a1418')
    s += rect(4, 4, 92, 92, rx=6, stroke=RED, sw=6)
    for i in range(4):
        x = 14 + i * 22
        s += poly([(x, 12), (x + 6, 2), (x + 12, 12)], fill=RED)
        s += poly([(x, 88), (x + 6, 98), (x + 12, 88)], fill=RED)
    return shrink(s, 50, 50, 0.9)

def toxic_bubble():
    defs = radgrad('tox', 32, 30, 44, '#f0b8ff', '#5a1a7a', 0.55, 0.9)
    s = rim(circle(40, 40, 35, fill=HARM_RIM, stroke=HARM_RIM, sw=6))
    s += circle(40, 40, 35, fill='url(#tox)', stroke=POISON, sw=3)
    s += path('M 40 40 m -3 0 a 3 3 0 1 1 6 0 a 7 7 0 1 1 -13 0 a 11 11 0 1 1 21 0 a 15 15 0 1 1 -29 -1',
              stroke='#2a0838', sw=3, op=0.7)
    s += ellipse(27, 24, 9, 5.5, fill='#ffffff', op=0.55, tr='rotate(-35 27 24)')
    s += circle(56, 58, 3, fill='#ffffff', op=0.35)
    return defs, s

def toxic_smoke():
    s = ''
    rng = random.Random('toxic-smoke')
    for k in range(9):
        t = k / 8.0
        x = 50 + math.sin(t * 5.5) * 16 + rng.uniform(-4, 4)
        y = 128 - t * 112
        r = 10 + t * 12
        s += circle(x, y, r, fill=POISON, op=0.5 - t * 0.35)
        s += circle(x - r * 0.3, y - r * 0.2, r * 0.45, fill='#f0b8ff', op=0.3 - t * 0.2)
    return s

def fog():
    """A bank of cold mist lying on the roof, read at its size in play (about a hundred pixels): a
    billowing top over a flat foot, rolled bands across it, and wisps dragged back behind it, the
    way it drags at whoever flies in."""
    defs = ''
    s = ''
    cold, pale, deep = '#b9c7cc', '#e6eef1', '#8fa3ab'
    # the soft halo that blurs its edge into the sky
    defs += radgrad('fhalo', 150, 160, 150, cold, cold, 0.35, 0)
    s += ellipse(150, 160, 150, 115, fill='url(#fhalo)')
    # the body in one piece, so no billow shows through another: billows along the top, a flat foot
    body = ('M 34 246 Q 16 246 16 214 L 16 172 A 42 42 0 0 1 62 122 A 50 50 0 0 1 122 80 '
            'A 54 54 0 0 1 200 76 A 48 48 0 0 1 252 114 A 40 40 0 0 1 284 172 L 284 214 Q 284 246 266 246 Z')
    s += path(body, fill=cold, op=0.62)
    # the billows' lit crowns
    for d in ('M 30 150 A 42 42 0 0 1 70 124', 'M 84 100 A 50 50 0 0 1 130 82', 'M 146 76 A 54 54 0 0 1 196 80',
              'M 214 96 A 48 48 0 0 1 250 118', 'M 262 140 A 40 40 0 0 1 280 168'):
        s += path(d, stroke=pale, sw=8, op=0.6)
    # rolled bands lying across it
    for k, (y, x0, x1) in enumerate(((150, 40, 250), (180, 28, 268), (210, 36, 262))):
        s += path('M %s %s C %s %s, %s %s, %s %s' % (fmt(float(x0)), fmt(float(y)), fmt(x0 + 60.0), fmt(y - 12.0), fmt(x1 - 80.0), fmt(y + 12.0), fmt(float(x1)), fmt(float(y))),
                  stroke=pale, sw=9 - k * 1.5, op=0.5)
    # a colder, denser foot where it lies on the roof
    s += rect(30, 224, 240, 24, rx=12, fill=deep, op=0.55)
    # wisps dragged back off its tail, curling as they go
    for y, L, w in ((150, 14, 7), (186, 16, 8), (222, 12, 7)):
        s += path('M 40 %s C %s %s, %s %s, %s %s c -8 -1, -10 -13, 0 -14' % (fmt(float(y)), fmt(40.0 - L * 0.5), fmt(y - 4.0), fmt(40.0 - L * 0.9), fmt(y + 5.0), fmt(40.0 - L * 1.6), fmt(float(y))),
                  stroke=pale, sw=w, op=0.75)
    return defs, s

def letter_disc():
    s = circle(40, 42, 36, fill=INKC, op=0.35)                       # a soft shadow under the disc
    s += rim(circle(40, 40, 36, fill=PARCH))
    s += circle(40, 40, 36, stroke=INKC, sw=3.5)
    # the shaded side: a crescent inside the rim, between two arcs through the same two points
    a, b = math.radians(-50), math.radians(120)
    ax, ay = 40 + 34 * math.cos(a), 40 + 34 * math.sin(a)
    bx, by = 40 + 34 * math.cos(b), 40 + 34 * math.sin(b)
    s += path('M %s %s A 34 34 0 0 1 %s %s A 44 44 0 0 0 %s %s Z' % (fmt(ax), fmt(ay), fmt(bx), fmt(by), fmt(ax), fmt(ay)), fill='#d6c79f')
    s += circle(40, 40, 29.5, stroke=INKC, sw=1.4, op=0.35)
    return s

LAUDANO_BODY = ('M 19 18 L 31 18 L 31 28 C 42 32, 45 40, 45 52 L 45 70 C 45 76, 41 78, 36 78 L 14 78 C 9 78, 5 76, 5 70 '
                'L 5 52 C 5 40, 8 32, 19 28 Z')

def laudano_bottle():
    s = rim(path(LAUDANO_BODY, fill=HELP_RIM, stroke=HELP_RIM, sw=9) + rect(17, 6, 16, 14, rx=3, fill=HELP_RIM, stroke=HELP_RIM, sw=8.5))
    s += path(LAUDANO_BODY, fill='#e0901f', stroke=INKC, sw=3)
    s += path('M 9 52 C 9 42, 12 36, 20 32 L 20 74 L 13 74 C 10 74, 9 72, 9 70 Z', fill='#f7b84a', op=0.55)
    s += path('M 45 52 L 45 70 C 45 76, 41 78, 36 78 L 33 78 C 37 72, 38 62, 38 50 C 38 42, 36 36, 33 33 C 41 36, 45 44, 45 52 Z', fill='#a65d0c')
    s += rect(10, 50, 30, 17, rx=2, fill=PARCH, stroke=INKC, sw=1.5)
    s += path('M 25 53 C 21 58, 21 62, 25 63 C 29 62, 29 58, 25 53 Z', fill='#5fd068', stroke=INKC, sw=1)
    s += rect(17, 6, 16, 14, rx=3, fill='#8a5a32', stroke=INKC, sw=2.5)
    s += line(20, 10, 30, 10, stroke='#b07a4a', sw=1.5)
    s += ellipse(14, 44, 2.5, 6, fill='#ffffff', op=0.6)
    return shrink(s, 25, 42, 0.9)

INK_BODY = 'M 22 14 L 38 14 L 38 24 C 52 26, 56 36, 56 48 C 56 62, 46 68, 30 68 C 14 68, 4 62, 4 48 C 4 36, 8 26, 22 24 Z'
QUILL = 'M 38 26 C 44 16, 52 8, 62 2 C 60 12, 54 20, 44 28 Z'

def ink_bottle():
    s = rim(path(INK_BODY, fill=HELP_RIM, stroke=HELP_RIM, sw=9) + path(QUILL, fill=HELP_RIM, stroke=HELP_RIM, sw=7))
    # the quill first, so the bottle sits in front of it
    s += path('M 38 26 C 44 16, 52 8, 62 2 C 60 12, 54 20, 44 28 Z', fill='#e9e2d2', stroke=INKC, sw=2)
    s += line(41, 28, 60, 4, stroke=INKC, sw=1.2)
    s += path('M 22 14 L 38 14 L 38 24 C 52 26, 56 36, 56 48 C 56 62, 46 68, 30 68 C 14 68, 4 62, 4 48 C 4 36, 8 26, 22 24 Z',
              fill='#1f3f9a', stroke=INKC, sw=3)
    s += path('M 56 48 C 56 62, 46 68, 30 68 C 40 62, 46 54, 46 44 C 46 36, 44 30, 40 27 C 52 30, 56 38, 56 48 Z', fill='#142a6b')
    s += rect(19, 10, 22, 7, rx=2, fill='#2c2c3a', stroke=INKC, sw=2)
    s += path('M 12 46 C 12 38, 16 33, 22 31', stroke='#8fb0ff', sw=3, op=0.6)
    s += path('M 14 52 C 22 56, 38 56, 46 52', stroke='#4c6fd0', sw=2, op=0.7)
    return shrink(s, 32, 36, 0.88)

def ink_splash():
    rng = random.Random('splash')
    pts = []
    n = 18
    for i in range(n):
        a = 2 * math.pi * i / n
        r = (40 if i % 2 == 0 else 26) * rng.uniform(0.75, 1.15)
        pts.append((60 + r * math.cos(a), 50 + r * 0.8 * math.sin(a)))
    d = 'M %s %s ' % (fmt(pts[0][0]), fmt(pts[0][1]))
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        d += 'Q %s %s %s %s ' % (fmt(x0 + (x1 - x0) * 0.5 + rng.uniform(-3, 3)), fmt(y0 + (y1 - y0) * 0.5 + rng.uniform(-3, 3)), fmt(x1), fmt(y1))
    s = path(d + 'Z', fill='#1a2a66')
    for _ in range(8):
        a = rng.uniform(0, 2 * math.pi)
        r = rng.uniform(44, 56)
        s += circle(60 + r * math.cos(a), 50 + r * 0.75 * math.sin(a), rng.uniform(2.5, 5), fill='#1a2a66')
    s += ellipse(50, 40, 10, 6, fill='#4c6fd0', op=0.5)
    return s

def mine():
    r = circle(45, 45, 27, fill=HARM_RIM, stroke=HARM_RIM, sw=8)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x, y = 45 + 30 * math.cos(a), 45 + 30 * math.sin(a)
        r += line(45 + 22 * math.cos(a), 45 + 22 * math.sin(a), x, y, stroke=HARM_RIM, sw=12)
        r += circle(x, y, 6, fill=HARM_RIM, stroke=HARM_RIM, sw=7)
    s = rim(r)
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x, y = 45 + 30 * math.cos(a), 45 + 30 * math.sin(a)
        s += line(45 + 22 * math.cos(a), 45 + 22 * math.sin(a), x, y, stroke='#121014', sw=7)
        s += circle(x, y, 6, fill=RED, stroke='#121014', sw=2)
    s += circle(45, 45, 27, fill='#121014', stroke='#3a3440', sw=2)
    s += path('M 19 45 C 26 51, 64 51, 71 45', stroke='#2e2a34', sw=4)
    for k in range(5):
        s += circle(25 + k * 10, 49.5, 1.8, fill='#5a5462')
    s += ellipse(35, 33, 7, 4.5, fill='#ffffff', op=0.35, tr='rotate(-30 35 33)')
    return shrink(s, 45, 45, 0.92)

def explosion(i):
    c = 80
    if i == 0:
        s = circle(c, c, 56, fill='#fff3c4', op=0.35)
        s += poly(star(c, c, 52, 20, 8), fill='#fff8dc')
        s += circle(c, c, 16, fill='#ffffff')
    elif i == 1:
        s = poly(star(c, c, 76, 46, 11, -80), fill='#d2332b')
        s += poly(star(c, c, 62, 36, 11, -65), fill='#f08a24')
        s += poly(star(c, c, 40, 24, 9, -90), fill='#ffd34e')
        s += circle(c, c, 14, fill='#fff6cf')
    else:
        rng = random.Random('smoke')
        s = ''
        for k in range(9):
            a = 2 * math.pi * k / 9
            r = rng.uniform(28, 46)
            s += circle(c + r * math.cos(a), c + r * math.sin(a), rng.uniform(20, 28), fill='#4a4350', op=0.75)
        s += circle(c, c, 34, fill='#5c5462', op=0.8)
        for k in range(7):
            a = rng.uniform(0, 2 * math.pi)
            r = rng.uniform(50, 72)
            s += circle(c + r * math.cos(a), c + r * math.sin(a), 3.5, fill='#f08a24')
    return s

def fish_shape(body='#9fb9d6', back='#6f8fb5', belly='#dde8f2', outline='#1a2433', sw=2.5, op=None):
    s = path('M 8 12 L 22 25 L 8 38 C 10 30, 10 20, 8 12 Z', fill=back, stroke=outline, sw=sw)           # tail
    s += path('M 20 25 C 30 8, 62 4, 84 22 C 86 24, 86 26, 84 28 C 62 46, 30 42, 20 25 Z', fill=body, stroke=outline, sw=sw)
    s += path('M 26 22 C 38 10, 62 8, 80 21 C 62 14, 40 16, 26 22 Z', fill=back)
    s += path('M 28 30 C 42 40, 64 40, 78 30 C 62 34, 44 34, 28 30 Z', fill=belly)
    s += path('M 46 10 C 50 4, 58 4, 62 8', stroke=outline, sw=sw * 0.8)
    s += circle(72, 22, 3.4, fill=outline) + circle(73, 21, 1.1, fill='#ffffff')
    s += path('M 62 16 C 58 20, 58 28, 62 32', stroke=outline, sw=1.5, op=0.6)
    for x in (36, 44, 52):
        s += path('M %d 20 q 3 5 0 10' % x, stroke='#ffffff', sw=1.2, op=0.45)
    return group(s, op=op) if op is not None else s

def sparkle():
    s = ''
    for (x, y, r, o) in ((50, 50, 40, 1.0), (22, 24, 14, 0.8), (80, 74, 12, 0.7), (78, 22, 9, 0.7)):
        s += poly(star(x, y, r, r * 0.18, 4), fill='#fff6cf', op=o)
    s += circle(50, 50, 10, fill='#ffffff')
    s += circle(50, 50, 24, fill='#f2c14e', op=0.25)
    return s

def build():
    out = []
    for W in (215, 300, 445):
        s, L, H = spikes(W)
        out.append(svg('spikes_%d' % W, L, H, s))
    out.append(svg('boss_trap', 100, 100, boss_trap()))
    d, b = toxic_bubble()
    out.append(svg('toxic_bubble', 80, 80, b, d))
    out.append(svg('toxic_smoke', 100, 150, toxic_smoke()))
    d, b = fog()
    out.append(svg('speed_reducer_fog', 300, 300, b, d))
    out.append(svg('letter_disc', 80, 80, letter_disc()))
    out.append(svg('laudano_bottle', 50, 80, laudano_bottle()))
    out.append(svg('ink_bottle', 64, 70, ink_bottle()))
    out.append(svg('ink_splash', 120, 100, ink_splash()))
    out.append(svg('mine', 90, 90, mine()))
    for i in range(3):
        out.append(svg('explosion_%d' % i, 160, 160, explosion(i)))
    fish_rim = rim(path('M 8 12 L 22 25 L 8 38 C 10 30, 10 20, 8 12 Z', fill=HELP_RIM, stroke=HELP_RIM, sw=7.5) +
                   path('M 20 25 C 30 8, 62 4, 84 22 C 86 24, 86 26, 84 28 C 62 46, 30 42, 20 25 Z', fill=HELP_RIM, stroke=HELP_RIM, sw=7.5) +
                   path('M 46 10 C 50 4, 58 4, 62 8', stroke=HELP_RIM, sw=6))
    out.append(svg('fish', 90, 50, shrink(fish_rim + fish_shape(), 45, 25, 0.9)))
    out.append(svg('pickup_sparkle', 100, 100, sparkle()))
    return out

if __name__ == '__main__':
    build()
