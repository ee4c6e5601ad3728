"""The story's pictures: achievement badges, report pictures, comic panels, the dialogue's
gramophone, raven and exclamation mark.

Part of make_art.py; also runs alone (python3 tools/art/story.py) to redraw only these files.
"""
import os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import *
from palette import *
import ombrel

INKC = '#1a1410'
PARCH = '#efe3c2'
PARCH_D = '#d6c49a'
GOLD = '#f2c14e'
CRIMSON = '#9b1c2c'

def ombrel_at(x, y, size, kind='fly_0', flip=False):
    """Ombrel's 100 x 100 figure placed with its centre at (x, y), `size` px tall."""
    k = size / 100.0
    tr = 'translate(%s %s) scale(%s %s) translate(-50 -50)' % (fmt(float(x)), fmt(float(y)), fmt(-k if flip else k), fmt(k))
    return group(ombrel.figure(kind), tr=tr)

# --- achievements: a wax seal with a glyph, 120 x 120

def seal(rng, col, glyph, locked=False):
    s = circle(62, 64, 50, fill='#000000', op=0.3)
    pts = [(60 + (50 + rng.uniform(-3, 3)) * math.cos(math.radians(a)), 60 + (50 + rng.uniform(-3, 3)) * math.sin(math.radians(a)))
           for a in range(0, 360, 15)]
    s += poly(pts, fill=col)
    s += circle(60, 60, 38, stroke=darken(col, 0.35), sw=4)
    s += circle(60, 60, 33, stroke=lighten(col, 0.25), sw=1.5, op=0.6)
    s += glyph
    if locked:
        s += rect(38, 56, 44, 34, rx=5, fill='#3a332c', stroke=INKC, sw=3)
        s += path('M 46 56 L 46 46 C 46 34, 74 34, 74 46 L 74 56', stroke=INKC, sw=5)
        s += circle(60, 70, 5, fill=INKC)
        s += rect(58, 72, 4, 10, fill=INKC)
    return s

def g_horse():
    """A horse's head in profile, like a chess knight: arched neck, mane, ear, eye and nostril, so it
    reads at badge size."""
    s = path('M 40 92 C 38 76, 40 62, 48 50 C 44 44, 46 34, 52 28 L 56 18 L 62 27 C 70 26, 78 30, 84 38 '
             'C 90 46, 94 54, 92 60 C 90 66, 84 66, 80 62 C 76 60, 70 60, 66 62 C 68 72, 74 82, 76 92 Z',
             fill=PARCH, stroke=INKC, sw=2.5)
    s += path('M 52 30 C 44 40, 42 54, 44 66 C 40 74, 40 84, 42 90', stroke=INKC, sw=5)          # the mane
    s += path('M 50 36 l -6 4 M 48 46 l -7 3 M 46 56 l -7 2 M 45 66 l -7 1', stroke=INKC, sw=2.5)
    s += circle(70, 40, 3, fill=INKC) + circle(71, 39, 1, fill=PARCH)                              # the eye
    s += ellipse(86, 56, 2.2, 1.6, fill=INKC)                                                       # the nostril
    s += path('M 80 62 C 82 58, 86 58, 90 60', stroke=INKC, sw=1.8)                                 # the mouth
    s += path('M 36 92 L 80 92', stroke=INKC, sw=4)                                                 # the plinth
    return s

def g_book(pages=1):
    s = path('M 30 44 L 58 40 L 58 82 L 30 86 Z', fill=PARCH, stroke=INKC, sw=2.5)
    s += path('M 90 44 L 62 40 L 62 82 L 90 86 Z', fill=PARCH, stroke=INKC, sw=2.5)
    for i in range(pages):
        y = 52 + i * 8
        s += line(35, y, 53, y - 3, stroke=INKC, sw=1.5) + line(67, y - 3, 85, y, stroke=INKC, sw=1.5)
    return s

def g_rat():
    return (g_book(0).replace('86', '92') + ellipse(58, 68, 20, 12, fill='#8a8076', stroke=INKC, sw=2) + circle(78, 62, 8, fill='#8a8076', stroke=INKC, sw=2) +
            circle(80, 54, 4, fill='#c9a7a0', stroke=INKC, sw=1.5) + circle(82, 61, 1.6, fill=INKC) +
            path('M 38 70 C 26 74, 28 86, 40 84', stroke=INKC, sw=2.5))

def g_bottle(n=1):
    s = ''
    for i in range(n):
        dx = (i - (n - 1) / 2.0) * 22
        s += path('M %s 40 L %s 40 L %s 50 C %s 56, %s 60, %s 66 L %s 86 L %s 86 L %s 66 C %s 60, %s 56, %s 50 Z' % tuple(
            fmt(float(v)) for v in (56 + dx, 64 + dx, 64 + dx, 74 + dx, 76 + dx, 76 + dx, 76 + dx, 44 + dx, 44 + dx, 44 + dx, 46 + dx, 56 + dx)),
            fill='#c7832a', stroke=INKC, sw=2)
        s += rect(48 + dx, 66, 24, 12, fill=PARCH, stroke=INKC, sw=1.2) + circle(60 + dx, 72, 3, fill='#5fd068')
    return s

def g_fish(big=False):
    k = 1.35 if big else 1.0
    tr = 'translate(60 62) scale(%s) translate(-60 -62)' % fmt(k)
    return group(path('M 34 62 C 44 46, 70 46, 80 62 C 70 78, 44 78, 34 62 Z', fill='#9fb7cf', stroke=INKC, sw=2) +
                 path('M 80 62 L 92 52 L 92 72 Z', fill='#9fb7cf', stroke=INKC, sw=2) + circle(44, 60, 3, fill=INKC), tr=tr)

def g_flame(n=1):
    s = ''
    for i in range(n):
        dx = (i - (n - 1) / 2.0) * 20
        s += path('M %s 86 C %s 78, %s 62, %s 40 C %s 56, %s 60, %s 70 C %s 62, %s 58, %s 54 C %s 68, %s 80, %s 86 Z' % tuple(
            fmt(float(v)) for v in (60 + dx, 44 + dx, 50 + dx, 58 + dx, 64 + dx, 70 + dx, 72 + dx, 74 + dx, 76 + dx, 78 + dx, 80 + dx, 74 + dx, 60 + dx)),
            fill='#f08a2c', stroke=INKC, sw=2)
    return s

def g_wings():
    s = path('M 60 52 C 44 34, 28 40, 24 50 C 34 50, 40 56, 46 64 Z', fill=PARCH, stroke=INKC, sw=2)
    s += path('M 60 52 C 76 34, 92 40, 96 50 C 86 50, 80 56, 74 64 Z', fill=PARCH, stroke=INKC, sw=2)
    return s + ombrel_at(60, 66, 50)

def g_laurel():
    s = ''
    for side in (-1, 1):
        for i in range(5):
            a = math.radians(110 + i * 30) if side < 0 else math.radians(70 - i * 30)
            x, y = 60 + 30 * math.cos(a) * side * side, 62 + 30 * math.sin(a)
            s += ellipse(x, y, 7, 3.5, fill='#6f8f4a', stroke=INKC, sw=1.2, tr='rotate(%s %s %s)' % (fmt(math.degrees(a) + 90), fmt(x), fmt(y)))
    return s + poly(star(60, 62, 16, 7), fill=GOLD, stroke=INKC, sw=2)

ACHIEVEMENTS = [
    ('#7a4a2a', g_horse), ('#2f5a7a', lambda: g_book(3)), ('#4a3a6a', g_rat), ('#8a5a1a', lambda: g_bottle(1)),
    ('#6a2a5a', lambda: g_bottle(2)), ('#2a6a6a', lambda: g_fish(False)), ('#1f4a66', lambda: g_fish(True)),
    ('#8a2a1a', lambda: g_flame(1)), ('#a0401a', lambda: g_flame(2)), ('#9b1c2c', g_laurel),
]

# --- reports: an ink picture on a torn page, 200 x 200

def page(rng):
    pts = []
    for i in range(40):
        t = i / 40.0
        if t < 0.25: x, y = 14 + 172 * t * 4, 14
        elif t < 0.5: x, y = 186, 14 + 172 * (t - 0.25) * 4
        elif t < 0.75: x, y = 186 - 172 * (t - 0.5) * 4, 186
        else: x, y = 14, 186 - 172 * (t - 0.75) * 4
        pts.append((x + rng.uniform(-2.5, 2.5), y + rng.uniform(-2.5, 2.5)))
    s = poly([(x + 4, y + 5) for x, y in pts], fill='#000000', op=0.3)
    s += poly(pts, fill=PARCH)
    for _ in range(10):
        s += circle(rng.uniform(30, 170), rng.uniform(30, 170), rng.uniform(3, 9), fill=PARCH_D, op=0.3)
    s += rect(26, 26, 148, 148, stroke=INKC, sw=2, op=0.7)
    return s

def r_reddeath():
    return (path('M 100 44 C 70 50, 64 90, 60 160 L 140 160 C 136 90, 130 50, 100 44 Z', fill=CRIMSON, stroke=INKC, sw=3) +
            ellipse(100, 70, 16, 20, fill='#eee6d8', stroke=INKC, sw=2) + ellipse(94, 68, 3, 5, fill=INKC) + ellipse(106, 68, 3, 5, fill=INKC))

def r_inmateria():
    s = ''
    for i in range(5):
        s += ellipse(100, 100, 60 - i * 11, 22 - i * 3, stroke=INKC, sw=2, tr='rotate(%d 100 100)' % (i * 36), op=0.8)
    return s + circle(100, 100, 10, fill=GOLD, stroke=INKC, sw=2)

def r_london():
    s = rect(86, 56, 28, 104, fill='#3a3a3a', stroke=INKC, sw=2) + poly([(82, 58), (100, 30), (118, 58)], fill='#3a3a3a', stroke=INKC, sw=2)
    s += circle(100, 78, 11, fill='#e8d27a', stroke=INKC, sw=2) + line(100, 78, 100, 71, stroke=INKC, sw=2) + line(100, 78, 105, 80, stroke=INKC, sw=2)
    s += rect(40, 120, 40, 40, fill='#222', stroke=INKC, sw=2) + rect(120, 110, 44, 50, fill='#222', stroke=INKC, sw=2)
    return s + ellipse(100, 150, 80, 14, fill='#8a9a90', op=0.5)

def r_fish():
    return group(g_fish(True), tr='translate(100 100) scale(1.5) translate(-60 -62)')

def r_smoke():
    s = rect(70, 110, 24, 50, fill='#2a2a2a', stroke=INKC, sw=2) + rect(110, 120, 24, 40, fill='#2a2a2a', stroke=INKC, sw=2)
    for i, (x, y, r) in enumerate(((84, 96, 16), (96, 74, 20), (116, 54, 22), (86, 44, 14))):
        s += circle(x, y, r, fill='#8f8f8f', op=0.7, stroke=INKC, sw=1.5)
    return s

def r_doctor():
    s = path('M 60 160 L 70 90 L 130 90 L 140 160 Z', fill='#1e1e2a', stroke=INKC, sw=2)
    s += circle(100, 72, 20, fill='#eee6d8', stroke=INKC, sw=2)
    s += rect(76, 42, 48, 10, fill=INKC) + rect(86, 18, 28, 26, fill=INKC)
    s += circle(92, 70, 6, stroke=INKC, sw=2) + circle(108, 70, 6, stroke=INKC, sw=2)
    return s + rect(120, 120, 28, 22, rx=3, fill='#6a3a1a', stroke=INKC, sw=2)

def r_bomb():
    s = circle(96, 112, 42, fill='#1a1a1a', stroke=INKC, sw=2) + circle(82, 98, 10, fill='#ffffff', op=0.2)
    s += path('M 120 80 C 132 66, 140 60, 150 58', stroke='#8a6a3a', sw=4)
    return s + poly(star(152, 56, 12, 5, 8), fill=GOLD, stroke=INKC, sw=1.5)

def r_laudano():
    return group(g_bottle(1), tr='translate(100 104) scale(1.7) translate(-60 -63)')

def r_feather():
    s = path('M 50 160 C 70 120, 110 60, 156 40 C 140 80, 110 130, 50 160 Z', fill=PARCH, stroke=INKC, sw=2.5)
    s += path('M 50 160 C 90 120, 120 80, 150 46', stroke=INKC, sw=2)
    for i in range(6):
        t = 0.2 + i * 0.12
        x, y = 50 + 100 * t, 160 - 114 * t
        s += line(x, y, x + 14, y + 6, stroke=INKC, sw=1.2, op=0.7)
    return s + ellipse(60, 168, 18, 6, fill=INKC, op=0.8)

REPORTS = [('reddeath', r_reddeath), ('inmateria', r_inmateria), ('london', r_london), ('fish', r_fish), ('smoke', r_smoke),
           ('doctor', r_doctor), ('bomb', r_bomb), ('laudano', r_laudano), ('feather', r_feather)]

# --- comic panels, 1400 x 787.5: a framed night scene per panel

PW, PH = 1400, 787.5

def panel_frame(rng, body, ch, idn):
    p = PAL[ch]
    d = lingrad('sky_%s' % idn, 0, 0, 0, PH, p['sky0'], p['sky1'])
    s = rect(0, 0, PW, PH, fill=PARCH)
    s += rect(24, 24, PW - 48, PH - 48, fill='url(#sky_%s)' % idn)
    s += body
    # the rasteriser has no clip paths: the parchment margin is laid again over whatever the
    # scene drew past the frame
    s += rect(0, 0, PW, 24, fill=PARCH) + rect(0, PH - 24, PW, 24, fill=PARCH)
    s += rect(0, 0, 24, PH, fill=PARCH) + rect(PW - 24, 0, 24, PH, fill=PARCH)
    # the frame and the page's gutter
    s += rect(24, 24, PW - 48, PH - 48, stroke=INKC, sw=10)
    s += rect(8, 8, PW - 16, PH - 16, stroke=PARCH_D, sw=6, op=0.8)
    return s, d

def moon(x, y, r, col, op=1.0):
    return circle(x, y, r * 1.6, fill=col, op=0.12 * op) + circle(x, y, r, fill=lighten(col, 0.4), op=op)

def stars(rng, n, col):
    return ''.join(circle(rng.uniform(40, PW - 40), rng.uniform(40, PH * 0.5), rng.uniform(1.5, 3.5), fill=col, op=rng.uniform(0.4, 0.9)) for _ in range(n))

def roofs(rng, base, col, light, hmin=140, hmax=320, windows=True):
    s = ''
    x = 24
    while x < PW - 24:
        w = rng.uniform(90, 190)
        h = rng.uniform(hmin, hmax)
        top = base - h
        # the last house is cut at the panel's inner frame, not drawn over it
        cut = min(w + 2, PW - 24 - x)
        s += rect(x, top, cut, PH - 24 - top, fill=col)
        kind = rng.randrange(3)
        if kind == 0: s += poly([(max(24, x - 6), top), (min(PW - 24, x + w / 2), top - 50), (min(PW - 24, x + w + 8), top)], fill=col)
        elif kind == 1:
            for (k, cw, ch) in ((0.2, 18, 40), (0.65, 14, 30)):
                if x + w * k + cw <= PW - 24:
                    s += rect(x + w * k, top - ch, cw, ch, fill=col)
        if windows:
            for _ in range(rng.randrange(1, 4)):
                wx, wy = x + rng.uniform(12, w - 28), top + rng.uniform(30, h - 40)
                if wx + 14 <= PW - 24:
                    s += rect(wx, wy, 14, 22, fill=light, op=rng.uniform(0.5, 0.95))
        x += w
    return s

def waves(rng, y, col, foam, n=3):
    s = ''
    for i in range(n):
        yy = y + i * 40
        d = 'M 24 %s' % fmt(yy)
        x = 24
        while x + 120 <= PW - 24:
            d += ' q 30 -18 60 0 t 60 0'
            x += 120
        # the sea runs on level to the frame and down it, with no stroke cutting across the corner
        d += ' L %s %s L %s %s L 24 %s Z' % (fmt(PW - 24), fmt(yy), fmt(PW - 24), fmt(PH - 24), fmt(PH - 24))
        s += path(d, fill=darken(col, 0.15 * i), stroke=foam, sw=3, op=0.95)
    return s

def ship(x, y, k, col):
    s = path('M %s %s l %s 0 l %s %s l %s 0 Z' % (fmt(x), fmt(y), fmt(260 * k), fmt(-40 * k), fmt(60 * k), fmt(-180 * k)), fill=col)
    for mx, mh in ((0.3, 220), (0.6, 260)):
        s += rect(x + 260 * k * mx, y - mh * k, 8 * k, mh * k, fill=col)
        s += poly([(x + 260 * k * mx + 8 * k, y - mh * k + 20 * k), (x + 260 * k * mx + 90 * k, y - mh * k * 0.55), (x + 260 * k * mx + 8 * k, y - 40 * k)], fill=lighten(col, 0.1))
    return s

def lightning(x, y, col):
    return polyline([(x, y), (x - 30, y + 90), (x + 10, y + 100), (x - 40, y + 220), (x + 30, y + 110), (x - 5, y + 100), (x + 25, y)], stroke=col, sw=7)

def castle(x, base, col):
    s = rect(x, base - 260, 300, 260, fill=col)
    for tx in (x - 40, x + 300):
        s += rect(tx, base - 360, 80, 360, fill=col) + poly([(tx - 10, base - 360), (tx + 40, base - 450), (tx + 90, base - 360)], fill=col)
    for i in range(7):
        s += rect(x + i * 44, base - 290, 26, 30, fill=col)
    for wx in (x + 60, x + 140, x + 220):
        s += path('M %s %s l 0 -40 q 12 -20 24 0 l 0 40 Z' % (fmt(wx), fmt(base - 120)), fill='#ffb067', op=0.85)
    return s

def red_death(x, y, k):
    return group(r_reddeath(), tr='translate(%s %s) scale(%s) translate(-100 -100)' % (fmt(float(x)), fmt(float(y)), fmt(k)))

def comic_panel(idn, n):
    rng = random.Random('comic_%s_%d' % (idn, n))
    ch = {'intro': 'paris', 'london': 'london', 'annabel': 'sea', 'maelstrom': 'maelstrom', 'castle': 'castle', 'theend': 'castle'}[idn]
    if idn == 'theend' and n < 2: ch = ['paris', 'sea'][n]
    p = PAL[ch]
    b = ''
    base = PH - 24
    if idn == 'intro':
        b += stars(rng, 40, p['light']) + moon(1080, 190, 70, p['light'])
        if n == 0:
            b += roofs(rng, base, lighten(p['bld'], 0.12), p['light'], 160, 260) + roofs(rng, base, p['bld'], p['light'], 60, 160)
            b += rect(640, 180, 16, 420, fill=p['bld']) + poly([(560, 600), (648, 150), (736, 600)], fill=p['bld'])
        elif n == 1:
            b += roofs(rng, base, p['bld'], p['light'], 120, 240)
            b += path('M 380 400 C 360 340, 420 300, 460 320 C 500 300, 540 340, 520 400 L 560 470 L 520 470 L 490 430 L 420 430 L 400 470 L 360 470 Z', fill='#3a2418')
            b += circle(440, 350, 5, fill=p['light']) + circle(470, 350, 5, fill=p['light'])
        else:
            b += roofs(rng, base, p['bld'], p['light'], 100, 220) + red_death(980, 330, 2.3)
    elif idn == 'london':
        b += ''.join(ellipse(rng.uniform(0, PW), rng.uniform(300, 700), rng.uniform(200, 400), rng.uniform(30, 60), fill='#9aa89f', op=0.18) for _ in range(8))
        b += moon(300, 160, 50, p['light'], 0.7)
        if n == 0:
            b += roofs(rng, base, p['bld'], p['light'], 140, 260)
            b += rect(880, 120, 110, 560, fill=p['bld']) + poly([(860, 130), (935, 20), (1010, 130)], fill=p['bld']) + circle(935, 220, 40, fill=p['light'], stroke=INKC, sw=6)
        elif n == 1:
            b += roofs(rng, base - 200, lighten(p['bld'], 0.1), p['light'], 100, 200) + rect(24, base - 200, PW - 48, 200, fill='#2a2f2c')
            for i in range(11):
                x = 90 + i * 115 + rng.uniform(-20, 20)
                b += path('M %s %s l 24 -120 l 48 0 l 24 120 Z' % (fmt(x), fmt(base)), fill=p['bld'])
                b += circle(x + 48, base - 140, 22, fill=p['bld']) + rect(x + 26, base - 200, 44, 44, fill=p['bld']) + rect(x + 14, base - 160, 68, 8, fill=p['bld'])
        else:
            b += roofs(rng, base, p['bld'], p['light'], 80, 180)
            b += rect(600, 250, 200, 260, rx=20, fill='#6a5a3a', stroke=INKC, sw=6) + circle(700, 200, 60, fill='#8a7a5a', stroke=INKC, sw=6)
            b += circle(676, 196, 10, fill='#ff6a3a') + circle(724, 196, 10, fill='#ff6a3a')
            for gx, gy, r in ((650, 340, 40), (750, 420, 30)):
                b += circle(gx, gy, r, stroke=INKC, sw=8) + circle(gx, gy, r * 0.3, fill=INKC)
    elif idn == 'annabel':
        b += stars(rng, 50, p['light']) + moon(1100, 170, 60, p['light'])
        b += waves(rng, 560, '#123a52', p['light'])
        if n == 0:
            b += ship(200, 560, 1.2, p['bld'])
        elif n == 1:
            b += ship(120, 560, 1.0, p['bld']) + ship(760, 580, 1.4, p['bld'])
        else:
            b += rect(520, 360, 360, 200, fill='#2a3440', stroke=INKC, sw=6) + poly([(500, 360), (700, 260), (900, 360)], fill='#2a3440', stroke=INKC, sw=6)
            b += path('M 1000 540 C 990 440, 1010 360, 1040 330 C 1070 360, 1090 440, 1080 540 Z', fill=p['light'], op=0.45)
    elif idn == 'maelstrom':
        b += moon(220, 150, 40, p['light'], 0.5)
        if n == 0:
            b += lightning(900, 40, p['light']) + lightning(400, 60, p['light']) + waves(rng, 540, '#1a1030', p['light'])
            b += poly([(900, 700), (1000, 380), (1120, 700)], fill=p['bld'])
        elif n == 1:
            for i in range(7):
                b += ellipse(700, 520, 620 - i * 85, 200 - i * 27, stroke=p['light'], sw=6, op=0.3 + 0.1 * i)
            b += ship(560, 460, 0.5, p['bld'])
        else:
            b += waves(rng, 520, '#140a24', p['light'])
            b += ellipse(520, 500, 60, 26, fill='#ffe066') + ellipse(880, 500, 60, 26, fill='#ffe066')
            b += ellipse(520, 500, 14, 24, fill=INKC) + ellipse(880, 500, 14, 24, fill=INKC)
    elif idn == 'castle':
        b += stars(rng, 30, p['light']) + moon(1100, 180, 80, '#c0303a')
        if n == 0:
            b += poly([(200, PH - 24), (480, 520), (900, 560), (1200, PH - 24)], fill=p['bld']) + castle(520, 540, p['bld'])
        elif n == 1:
            for i in range(5):
                x = 120 + i * 250
                b += path('M %s %s l 0 -360 q 90 -120 180 0 l 0 360 Z' % (fmt(x), fmt(base)), fill=['#3a1a6a', '#1a4a2a', '#6a4a1a', '#6a1a1a', '#111'][i], op=0.9)
                b += ellipse(x + 90, base - 120, 26, 16, fill='#eee6d8', stroke=INKC, sw=3)
        else:
            b += castle(140, base, p['bld']) + red_death(900, 420, 2.6)
            b += circle(420, 300, 60, fill=PARCH, stroke=INKC, sw=6) + line(420, 300, 420, 256, stroke=INKC, sw=6) + line(420, 300, 424, 250, stroke=INKC, sw=4)
    else:  # the end
        if n == 0:
            b += stars(rng, 40, p['light']) + roofs(rng, base, p['bld'], p['light'], 120, 300)
        elif n == 1:
            b += waves(rng, 560, '#123a52', p['light']) + moon(700, 240, 90, p['light'])
        else:
            b += stars(rng, 20, p['light']) + moon(700, 330, 160, '#ffd9a0')
            b += group(g_book(4), tr='translate(700 560) scale(4) translate(-60 -62)')
        b += ombrel_at(700 if n < 2 else 760, 380 if n < 2 else 470, 220, 'fly_1' if n == 0 else 'fly_0')
    body, d = panel_frame(rng, b, ch, '%s%d' % (idn, n))
    return body, d

COMICS = ['intro', 'london', 'annabel', 'maelstrom', 'castle', 'theend']

# --- the dialogue

def gramophone(talking):
    s = ellipse(170, 300, 120, 18, fill='#000000', op=0.35)
    s += rect(70, 220, 200, 70, rx=8, fill='#5a3a22', stroke=INKC, sw=4) + rect(84, 232, 172, 46, rx=4, stroke='#8a6a3a', sw=2)
    s += ellipse(170, 218, 96, 14, fill='#1a1410', stroke='#3a2c22', sw=2)
    s += path('M 170 218 L 190 150', stroke='#b08a3a', sw=8)
    tilt = -8 if talking else 0
    horn = ('M 186 160 C 200 120, 230 80, 250 40 C 290 40, 320 60, 330 90 C 300 100, 260 120, 196 168 Z')
    h = path(horn, fill=GOLD, stroke=INKC, sw=4) + path('M 250 40 C 290 40, 320 60, 330 90', stroke='#8a5a1a', sw=6)
    s += group(h, tr='rotate(%d 190 160)' % tilt)
    if talking:
        for i, r in enumerate((30, 48, 66)):
            s += path('M %s %s a %s %s 0 0 1 %s %s' % (fmt(300.0 + i * 8), fmt(40.0 - i * 6), fmt(float(r)), fmt(float(r)), fmt(12.0), fmt(float(r))), stroke=PARCH, sw=5, op=0.9 - i * 0.2)
    return s

def raven():
    """A raven on the parchment disc: a big hooked beak, a flat crown, a long wedge tail and a folded
    wing, so it reads as a raven and not a small bird."""
    s = circle(85, 88, 76, fill=PARCH, stroke=INKC, sw=5)
    # body and wedge tail
    s += path('M 52 96 C 52 72, 74 58, 98 60 L 112 50 C 124 44, 138 48, 142 56 L 155 62 L 142 68 C 138 80, 126 96, 110 104 '
              'C 96 112, 80 114, 66 118 L 30 138 L 38 122 L 26 124 L 44 108 C 48 104, 52 100, 52 96 Z', fill=INKC)
    # the folded wing, a shade lighter, with its primaries
    s += path('M 62 94 C 72 78, 96 74, 112 84 C 104 96, 88 106, 66 110 Z', fill='#2e2a34')
    s += path('M 70 104 L 48 116 M 78 102 L 56 118 M 86 100 L 66 118', stroke='#2e2a34', sw=3)
    # legs gripping
    s += path('M 92 110 L 90 130 M 104 106 L 106 128 M 84 132 L 98 130 M 100 130 L 114 128', stroke=INKC, sw=3)
    # the eye and the beak's line
    s += circle(126, 58, 4, fill=GOLD) + circle(127, 57, 1.4, fill=INKC)
    s += path('M 142 60 L 151 62', stroke='#2e2a34', sw=1.5)
    return s

def exclamation():
    return (path('M 22 8 L 48 8 L 42 74 L 28 74 Z', fill=PARCH, stroke=INKC, sw=4) + circle(35, 94, 10, fill=PARCH, stroke=INKC, sw=4))

def build():
    names = []
    for i, (col, g) in enumerate(ACHIEVEMENTS):
        names.append(svg('achievement_%d' % i, 120, 120, seal(random.Random('seal%d' % i), col, g())))
    names.append(svg('achievement_locked', 120, 120, seal(random.Random('seal_locked'), '#5a544c', '', locked=True)))
    for name, r in REPORTS:
        names.append(svg('report_' + name, 200, 200, page(random.Random('page_' + name)) + r()))
    lock = page(random.Random('page_locked')) + rect(64, 96, 72, 56, rx=8, fill='#3a332c', stroke=INKC, sw=4)
    lock += path('M 78 96 L 78 78 C 78 52, 122 52, 122 78 L 122 96', stroke=INKC, sw=8) + circle(100, 118, 8, fill=INKC)
    names.append(svg('report_locked', 200, 200, lock))
    for idn in COMICS:
        for n in range(3):
            body, d = comic_panel(idn, n)
            names.append(svg('comic_%s_%d' % (idn, n), PW, PH, body, d))
    names.append(svg('gramophone_idle', 340, 340, gramophone(False)))
    names.append(svg('gramophone_talking', 340, 340, gramophone(True)))
    names.append(svg('raven_button', 170, 170, raven()))
    names.append(svg('dialogue_exclamation', 70, 110, exclamation()))
    return names

def index(row):
    t = '\n## Story\n\nAchievement badges (wax seals, shown about 110 px in the gallery), report pictures (ink on a torn page), '
    t += 'the comic panels (16:9, shown 14 units wide; the comic scenes stack them down a strip) and the dialogue\'s pieces.\n\n'
    t += '| file | what | size | pivot |\n| --- | --- | --- | --- |\n'
    whats = ['a horse: a level won', 'an open book: the London chapter finished', 'a rat on a book: the Maelstrom chapter finished',
             'a laudano bottle', 'two laudano bottles', 'a fish', 'a big fish', 'a flame: ink bottles', 'two flames: more ink bottles',
             'a laurel with a star: the game finished']
    for i, w in enumerate(whats):
        t += row('achievement_%d' % i, 'achievement %d badge, %s' % (i, w))
    t += row('achievement_locked', 'an achievement not yet won: a grey seal with a padlock')
    for name, _ in REPORTS:
        t += row('report_' + name, 'picture of the report "%s"' % name)
    t += row('report_locked', 'a report not yet unlocked: a page with a padlock')
    for idn in COMICS:
        for n in range(3):
            t += row('comic_%s_%d' % (idn, n), 'comic "%s", panel %d' % (idn, n + 1))
    t += row('gramophone_idle', 'the dialogue\'s gramophone at rest')
    t += row('gramophone_talking', 'the gramophone talking: the horn tilted, sound rings coming out')
    t += row('raven_button', 'the raven on a parchment disc: the control that moves the dialogue on')
    t += row('dialogue_exclamation', 'an exclamation mark over Ombrel\'s head', 'centre; about 150 px above Ombrel')
    return t

if __name__ == '__main__':
    print('%d files' % len(build()))
