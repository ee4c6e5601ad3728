from common import *
from palette import *
import ombrel

INKC = '#1a1410'
PARCH = '#efe3c2'
PARCH_D = '#d6c49a'

def rough_rect(rng, x, y, w, h, j, step=14):
    pts = []
    def side(ax, ay, bx, by):
        n = max(2, int(math.hypot(bx - ax, by - ay) // step))
        for i in range(n):
            t = i / float(n)
            pts.append((ax + (bx - ax) * t + rng.uniform(-j, j), ay + (by - ay) * t + rng.uniform(-j, j)))
    side(x, y, x + w, y); side(x + w, y, x + w, y + h); side(x + w, y + h, x, y + h); side(x, y + h, x, y)
    return pts

def panel():
    W, H = 800, 500
    rng = random.Random('panel')
    s = rect(14, 18, W - 22, H - 24, rx=18, fill='#000000', op=0.35)             # shadow on the dimmed screen
    s += poly(rough_rect(rng, 8, 8, W - 20, H - 20, 2.5), fill=PARCH)
    s += rect(22, 22, W - 48, H - 48, rx=10, stroke=INKC, sw=4)
    s += rect(32, 32, W - 68, H - 68, rx=6, stroke=INKC, sw=1.5, op=0.6)
    # foxing: the parchment's age spots
    for _ in range(26):
        s += circle(rng.uniform(40, W - 60), rng.uniform(40, H - 60), rng.uniform(3, 12), fill=PARCH_D, op=rng.uniform(0.15, 0.35))
    # corner flourishes
    for (cx, cy, sx, sy) in ((22, 22, 1, 1), (W - 26, 22, -1, 1), (22, H - 26, 1, -1), (W - 26, H - 26, -1, -1)):
        s += path('M %s %s c %s %s, %s %s, %s %s c %s %s, %s %s, %s %s' % (
            fmt(float(cx)), fmt(float(cy + 40 * sy)), fmt(14.0 * sx), fmt(-4.0 * sy), fmt(26.0 * sx), fmt(-20.0 * sy), fmt(40.0 * sx), fmt(-40.0 * sy),
            fmt(-6.0 * sx), fmt(14.0 * sy), fmt(-2.0 * sx), fmt(26.0 * sy), fmt(10.0 * sx), fmt(30.0 * sy)), stroke=INKC, sw=3)
        s += circle(cx + 16 * sx, cy + 16 * sy, 4, fill=INKC)
    return s, W, H

def button(pressed):
    W, H = 300, 100
    rng = random.Random('button')          # same edge for both states, so only the ink changes
    pts = rough_rect(rng, 8, 8, W - 16, H - 16, 2.2, 10)
    if pressed:
        pts = [(x * 0.97 + W * 0.015, y * 0.94 + H * 0.03 + 2) for x, y in pts]
        s = poly(pts, fill='#0d0907')
        s += poly([(x * 0.94 + W * 0.03, y * 0.86 + H * 0.07) for x, y in pts], stroke='#3a2c22', sw=2, op=0.8)
    else:
        s = poly([(x + 2, y + 4) for x, y in pts], fill='#000000', op=0.3)
        s += poly(pts, fill='#2b211b')
        s += poly([(x * 0.94 + W * 0.03, y * 0.86 + H * 0.07) for x, y in pts], stroke='#6b5646', sw=2, op=0.8)
        # blots where the stamp took more ink
        for _ in range(6):
            s += circle(rng.uniform(20, W - 20), rng.uniform(18, H - 18), rng.uniform(3, 8), fill='#3c2f26', op=0.5)
    return s, W, H

def glyph(d, **k):
    return path(d, fill=k.get('fill', PARCH), stroke=INKC, sw=k.get('sw', 5))

def icon(kind):
    s = ''
    if kind == 'pause':
        s += rect(26, 20, 17, 60, rx=4, fill=PARCH, stroke=INKC, sw=5) + rect(57, 20, 17, 60, rx=4, fill=PARCH, stroke=INKC, sw=5)
    elif kind == 'play':
        s += glyph('M 30 18 L 80 50 L 30 82 Z')
    elif kind == 'continue':
        s += glyph('M 16 24 L 48 50 L 16 76 Z') + glyph('M 48 24 L 80 50 L 48 76 Z') + rect(80, 24, 9, 52, rx=3, fill=PARCH, stroke=INKC, sw=5)
    elif kind == 'back':
        s += glyph('M 14 44 L 40 18 L 40 32 C 66 30, 86 44, 86 66 C 86 76, 82 82, 78 86 C 78 66, 62 56, 40 57 L 40 70 Z')
    elif kind in ('sound_on', 'sound_off'):
        s += glyph('M 12 38 L 30 38 L 52 18 L 52 82 L 30 62 L 12 62 Z')
        if kind == 'sound_on':
            s += path('M 64 36 C 70 42, 70 58, 64 64', stroke=INKC, sw=10) + path('M 64 36 C 70 42, 70 58, 64 64', stroke=PARCH, sw=5)
            s += path('M 74 24 C 88 38, 88 62, 74 76', stroke=INKC, sw=10) + path('M 74 24 C 88 38, 88 62, 74 76', stroke=PARCH, sw=5)
        else:
            for (a, b, c, d) in ((62, 36, 88, 64), (62, 64, 88, 36)):
                s += line(a, b, c, d, stroke=INKC, sw=12) + line(a, b, c, d, stroke='#d2332b', sw=6)
    elif kind == 'fish_full':
        s += group(ombrel_fish(), tr='translate(5 22)')
    elif kind == 'fish_empty':
        s += group(ombrel_fish(empty=True), tr='translate(5 22)')
    return s

def ombrel_fish(empty=False):
    import items
    if empty:
        # only the outline, in faded ink: the fish not yet found
        return items.fish_shape(body=PARCH_D, back=PARCH_D, belly=PARCH_D, outline='#5a4a3a', sw=2.5, op=0.6)
    return items.fish_shape()

def game_icon():
    S = 512
    p = PAL['paris']
    defs = lingrad('isky', 0, 0, 0, S, p['sky0'], p['sky1'])
    s = rect(0, 0, S, S, rx=96, fill='url(#isky)')
    rng = random.Random('icon')
    for _ in range(24):
        s += circle(rng.uniform(40, 470), rng.uniform(30, 260), rng.uniform(1.5, 3.5), fill='#f6eed8', op=rng.uniform(0.4, 0.9))
    s += circle(390, 118, 70, fill=p['light'], op=0.12) + circle(390, 118, 44, fill='#f7e6b0') + circle(408, 106, 40, fill=mix(p['sky0'], p['sky1'], 0.2))
    # rooftops along the bottom, inside the rounded corners
    roofs = [(40, 150), (130, 110), (210, 170), (300, 120), (380, 160), (470, 130)]
    pts = [(24, S - 40)]
    x = 24
    for w, h in [(100, 130), (90, 96), (96, 150), (84, 110), (94, 140)]:
        pts += [(x, S - h), (x + 14, S - h - 22), (x + w - 14, S - h - 22), (x + w, S - h)]
        x += w
    pts += [(S - 24, S - 120), (S - 24, S - 40)]
    s += path('M 0 %s ' % fmt(float(S - 96)) + ' '.join('L %s %s' % (fmt(float(a)), fmt(float(b))) for a, b in pts[1:]) +
              ' L %s %s Q %s %s %s %s L 96 %s Q 0 %s 0 %s Z' % (fmt(float(S)), fmt(float(S - 96)), fmt(float(S)), fmt(float(S)), fmt(float(S - 96)), fmt(float(S)),
                                                               fmt(float(S)), fmt(float(S)), fmt(float(S - 96))), fill=p['bld'])
    for (wx, wy) in ((60, 420), (150, 440), (250, 400), (330, 430), (420, 410), (180, 470), (370, 470)):
        s += rect(wx, wy, 14, 22, fill=p['light'])
    s += group(ombrel.figure('fly_1'), tr="translate(50 40) scale(4.0)")
    return defs, s, S

def build():
    out = []
    b, W, H = panel()
    out.append(svg('panel_parchment', W, H, b))
    # The renderer darkens a pressed stamp itself, so only the one look is drawn.
    b, W, H = button(False)
    out.append(svg('button_stamp', W, H, b))
    for k in ('pause', 'sound_on', 'sound_off', 'fish_empty', 'fish_full'):
        out.append(svg('icon_' + k, 100, 100, icon(k)))
    d, b, S = game_icon()
    out.append(svg('ombrel_icon', S, S, b, d))
    # Tinted, the white square is every fade and backdrop, black ones too.
    out.append(svg('white', 100, 100, rect(0, 0, 100, 100, fill='#ffffff')))
    return out

if __name__ == '__main__':
    build()
