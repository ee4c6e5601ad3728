from common import *

INK = '#17131f'      # cloak
HOOD = '#1f1a2b'
RIM = '#e6d8bd'      # pale rim so the dark cloak reads on every dark sky
LINING = '#4a3f66'
SCARF = '#e3a83b'
SCARF_D = '#b67d24'
FACE = '#f3e9d6'
FACE_S = '#d3c4aa'
EYE = '#1a1410'
CHEEK = '#e7a79b'

def face(cx, cy, look=1, eyes='open', mouth=None):
    s = ellipse(cx, cy, 12, 12.5, fill=FACE)
    # shadow under the brim, on the back side of the face
    s += path('M %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(cx - 12.0), fmt(cy + 0.0), fmt(cx - 11.0), fmt(cy + 9.0), fmt(cx - 5.0), fmt(cy + 12.5), fmt(cx + 1.0), fmt(cy + 12.5),
        fmt(cx - 6.0), fmt(cy + 8.0), fmt(cx - 8.0), fmt(cy + 3.0), fmt(cx - 12.0), fmt(cy + 0.0)), fill=FACE_S)
    ex1, ex2 = cx + 1.5 * look, cx + 8.0 * look
    ey = cy + 1.0
    if eyes == 'open':
        s += ellipse(ex1, ey, 2.3, 3.2, fill=EYE) + ellipse(ex2, ey - 0.5, 2.0, 3.0, fill=EYE)
        s += circle(ex1 + 0.8 * look, ey - 1.2, 0.8, fill='#ffffff') + circle(ex2 + 0.7 * look, ey - 1.7, 0.7, fill='#ffffff')
    elif eyes == 'wide':
        s += circle(ex1, ey, 3.4, fill='#ffffff', stroke=EYE, sw=1.2) + circle(ex2, ey - 0.5, 3.0, fill='#ffffff', stroke=EYE, sw=1.2)
        s += circle(ex1 + 0.8 * look, ey, 1.4, fill=EYE) + circle(ex2 + 0.8 * look, ey - 0.5, 1.3, fill=EYE)
    elif eyes == 'sleepy':
        s += path('M %s %s Q %s %s %s %s' % (fmt(ex1 - 2.5), fmt(ey), fmt(ex1), fmt(ey + 2.4), fmt(ex1 + 2.5), fmt(ey)), stroke=EYE, sw=1.8)
        s += path('M %s %s Q %s %s %s %s' % (fmt(ex2 - 2.2), fmt(ey - 0.5), fmt(ex2), fmt(ey + 1.9), fmt(ex2 + 2.2), fmt(ey - 0.5)), stroke=EYE, sw=1.8)
        s += path('M %s %s L %s %s' % (fmt(ex1 - 2.6), fmt(ey - 1.6), fmt(ex1 + 2.6), fmt(ey - 0.8)), stroke=EYE, sw=1.4)
    elif eyes == 'squint':
        s += path('M %s %s L %s %s L %s %s' % (fmt(ex1 - 2.4), fmt(ey - 2.2), fmt(ex1 + 1.8 * look), fmt(ey), fmt(ex1 - 2.4), fmt(ey + 2.2)), stroke=EYE, sw=1.8)
        s += path('M %s %s L %s %s L %s %s' % (fmt(ex2 - 2.0), fmt(ey - 2.5), fmt(ex2 + 1.8 * look), fmt(ey - 0.5), fmt(ex2 - 2.0), fmt(ey + 1.5)), stroke=EYE, sw=1.8)
    elif eyes == 'x':
        for ex, r in ((ex1, 2.6), (ex2, 2.3)):
            s += line(ex - r, ey - r, ex + r, ey + r, stroke=EYE, sw=1.8) + line(ex - r, ey + r, ex + r, ey - r, stroke=EYE, sw=1.8)
    s += ellipse(cx + 4.5 * look + 5.5 * look, cy + 6.5, 2.2, 1.3, fill=CHEEK, op=0.8)
    if mouth == 'o':
        s += ellipse(cx + 5.0 * look, cy + 8.0, 1.6, 2.0, fill=EYE)
    elif mouth == 'flat':
        s += line(cx + 2.5 * look, cy + 8.2, cx + 6.5 * look, cy + 7.6, stroke=EYE, sw=1.2)
    elif mouth == 'grin':
        s += path('M %s %s Q %s %s %s %s' % (fmt(cx + 1.5 * look), fmt(cy + 7.0), fmt(cx + 5.0 * look), fmt(cy + 10.5), fmt(cx + 8.5 * look), fmt(cy + 6.5)), stroke=EYE, sw=1.3)
    return s

def hood(cx, cy, tip=(22, 20)):
    """Hood around a face centred at (cx, cy), its point trailing back to tip."""
    tx, ty = tip
    d = ('M %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s L %s %s L %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(cx + 9.0), fmt(cy + 13.0),
        fmt(cx + 19.0), fmt(cy + 4.0), fmt(cx + 16.0), fmt(cy - 17.0), fmt(cx - 2.0), fmt(cy - 17.0),
        fmt(cx - 10.0), fmt(cy - 17.0), fmt(cx - 15.0), fmt(cy - 13.0), fmt(cx - 18.0), fmt(cy - 9.0),
        fmt(float(tx)), fmt(float(ty)),
        fmt(cx - 20.0), fmt(cy + 3.0),
        fmt(cx - 19.0), fmt(cy + 12.0), fmt(cx - 10.0), fmt(cy + 17.0), fmt(cx - 1.0), fmt(cy + 16.0)))
    return path(d, fill=HOOD, stroke=RIM, sw=2.4)

def brim(cx, cy):
    d = 'M %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(cx - 13.0), fmt(cy + 2.0),
        fmt(cx - 13.0), fmt(cy - 17.0), fmt(cx + 7.0), fmt(cy - 20.0), fmt(cx + 12.5), fmt(cy - 7.0),
        fmt(cx + 6.0), fmt(cy - 10.5), fmt(cx - 6.0), fmt(cy - 9.5), fmt(cx - 13.0), fmt(cy + 2.0))
    return path(d, fill=HOOD)

def scarf(x, y, wave=0):
    """Gold scarf knotted at (x, y), its two tails streaming back."""
    w = wave
    s = path('M %s %s C %s %s, %s %s, %s %s L %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(x), fmt(y - 3.0),
        fmt(x - 10.0), fmt(y - 6.0 + w), fmt(x - 18.0), fmt(y + 2.0 - w), fmt(x - 30.0), fmt(y - 2.0 + w),
        fmt(x - 27.0), fmt(y + 5.0 + w),
        fmt(x - 17.0), fmt(y + 8.0 - w), fmt(x - 9.0), fmt(y + 1.0 + w), fmt(x), fmt(y + 3.0)), fill=SCARF)
    s += path('M %s %s C %s %s, %s %s, %s %s L %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(x - 2.0), fmt(y),
        fmt(x - 9.0), fmt(y + 4.0 - w), fmt(x - 14.0), fmt(y + 10.0 + w), fmt(x - 24.0), fmt(y + 9.0 - w),
        fmt(x - 21.0), fmt(y + 14.0 - w),
        fmt(x - 13.0), fmt(y + 15.0 + w), fmt(x - 7.0), fmt(y + 8.0), fmt(x - 1.0), fmt(y + 3.0)), fill=SCARF_D)
    s += path('M %s %s C %s %s, %s %s, %s %s C %s %s, %s %s, %s %s Z' % (
        fmt(x - 8.0), fmt(y - 4.0), fmt(x - 2.0), fmt(y - 7.0), fmt(x + 7.0), fmt(y - 6.0), fmt(x + 10.0), fmt(y - 2.0),
        fmt(x + 6.0), fmt(y + 3.0), fmt(x - 3.0), fmt(y + 3.0), fmt(x - 8.0), fmt(y - 4.0)), fill=SCARF)
    return s

# Cloak outlines: the shoulder at (cx, cy) and hems that hang, flap or stream.
def cloak_down(cx=48, cy=44):
    d = ('M %s %s C 60 46, 67 58, 68 72 L 65 83 Q 59 78, 54 85 Q 48 79, 42 85 Q 36 79, 30 83 Q 24 77, 16 79 '
         'C 18 66, 26 52, 38 43 Z') % (fmt(cx), fmt(cy))
    return path(d, fill=INK, stroke=RIM, sw=2.4)

def cloak_up():
    # the back half of the cloak swings up like a wing, showing its lining
    back = ('M 40 44 C 30 40, 20 34, 8 22 Q 14 32, 10 36 Q 18 40, 15 46 Q 23 48, 22 55 Q 30 56, 32 62 '
            'C 38 58, 44 52, 46 46 Z')
    front = ('M 48 44 C 60 46, 67 58, 68 70 L 66 80 Q 60 76, 55 82 Q 49 77, 44 82 Q 39 76, 34 78 '
             'C 34 66, 38 54, 42 46 Z')
    return (path(back, fill=LINING, stroke=RIM, sw=2.4) + path(front, fill=INK, stroke=RIM, sw=2.4))

def cloak_lifted():
    # both halves raised: lining shows underneath, the hem shortens
    # the tip stays inside the frame once the rising figure is tilted
    wing = ('M 40 42 C 28 34, 18 22, 10 10 Q 13 20, 8 26 Q 15 30, 11 37 Q 19 40, 16 47 Q 25 49, 25 56 '
            'C 34 54, 42 50, 46 45 Z')
    front = ('M 48 44 C 60 46, 67 56, 69 66 L 70 75 Q 63 72, 58 77 Q 52 72, 46 76 Q 41 70, 36 71 '
             'C 37 60, 40 52, 43 46 Z')
    return (path(wing, fill=LINING, stroke=RIM, sw=2.4) + path(front, fill=INK, stroke=RIM, sw=2.4))

def feet(x, y, spread=5):
    return (path('M %s %s l 4 0 l 2.5 5 l -6.5 0 Z' % (fmt(x), fmt(y)), fill=INK, stroke=RIM, sw=1.6) +
            path('M %s %s l 4 0 l 2.5 5 l -6.5 0 Z' % (fmt(x - spread), fmt(y - 1.0)), fill=INK, stroke=RIM, sw=1.6))

def figure(kind):
    hx, hy = 60, 31
    if kind == 'fly_0':
        s = cloak_down() + scarf(52, 46, 0) + hood(hx, hy) + face(hx + 1, hy + 1) + brim(hx + 1, hy + 1)
        return s
    if kind == 'fly_1':
        s = cloak_up() + scarf(52, 46, 3) + hood(hx, hy, (24, 16)) + face(hx + 1, hy + 1) + brim(hx + 1, hy + 1)
        return s
    if kind == 'rise':
        s = cloak_lifted() + scarf(52, 46, -3) + hood(hx, hy - 2, (26, 10)) + face(hx + 1, hy - 1, mouth='grin') + brim(hx + 1, hy - 1)
        # tilted upwards it stands shorter than the flying frames: drawn a little larger, so it
        # keeps the figure's height in play
        return group(s, tr='translate(55 50) scale(1.05) translate(-52 -50) rotate(-8 50 50)')
    if kind == 'boost':
        s = cloak_up() + scarf(52, 46, 5) + hood(hx, hy, (18, 26)) + face(hx + 1, hy + 1, eyes='squint', mouth='grin') + brim(hx + 1, hy + 1)
        return group(s, tr='rotate(24 50 56)')
    if kind == 'slow':
        s = cloak_down(48, 48) + scarf(50, 50, -2) + hood(hx - 2, hy + 6, (28, 36)) + face(hx - 1, hy + 7, eyes='sleepy', mouth='flat') + brim(hx - 1, hy + 7)
        return group(s, tr='translate(50 50) scale(1.05) translate(-50 -50) rotate(-6 50 60)')
    if kind == 'look_back':
        s = cloak_down() + scarf(52, 46, 2) + hood(hx, hy) + face(hx - 3, hy + 1, look=-1, eyes='wide', mouth='o') + brim(hx - 3, hy + 1)
        return s
    raise ValueError(kind)

def burst(cx, cy, r1, r2, n, col, op=1.0, rot=-90):
    return poly(star(cx, cy, r1, r2, n, rot), fill=col, op=op)

def death(i):
    if i == 0:
        # struck: a splash of ink behind, eyes wide, cloak flung open
        s = burst(50, 48, 46, 24, 9, '#0d0a12', 0.9) + burst(50, 48, 40, 20, 9, RIM, 0.35, -70)
        s += cloak_up() + hood(60, 31, (20, 22)) + face(61, 32, eyes='wide', mouth='o') + brim(61, 32)
        return group(s, tr='rotate(-14 50 50)')
    if i == 1:
        # tumbling, seeing stars
        s = cloak_lifted() + hood(60, 31, (24, 12)) + face(61, 32, eyes='x', mouth='o') + brim(61, 32)
        s = group(s, tr='rotate(95 50 52) translate(0 4)')
        for (x, y, r) in ((14, 20, 5), (84, 16, 4), (86, 80, 4.5)):
            s += burst(x, y, r, r * 0.45, 5, SCARF)
        return s
    # only the cloak is left, drifting down; a small pale soul rises out of it
    empty = ('M 22 74 C 26 62, 36 56, 46 58 C 54 54, 64 56, 72 64 C 78 70, 82 78, 84 84 '
             'Q 76 80, 72 86 Q 66 80, 60 87 Q 54 81, 48 87 Q 42 81, 36 86 Q 30 80, 22 84 Z')
    s = path(empty, fill=INK, stroke=RIM, sw=2.4)
    s += path('M 52 60 C 47 48, 46 40, 51 32 C 54 27, 61 25, 63 30 C 66 36, 60 42, 58 50 C 57 54, 55 58, 52 60 Z',
              fill='#f3e9d6', op=0.75)
    s += ellipse(57, 33, 1.6, 2.2, fill=EYE, op=0.8) + ellipse(61.5, 32.5, 1.4, 2.0, fill=EYE, op=0.8)
    s += path('M 52 46 C 53 52, 54 58, 56 63 C 51 58, 49 52, 52 46 Z', fill=HOOD)  # a wisp of hood
    s += path('M 30 22 C 34 26, 34 32, 28 36', stroke=RIM, sw=2.0, op=0.6)
    s += path('M 76 26 C 72 30, 73 36, 78 40', stroke=RIM, sw=2.0, op=0.6)
    return s

def feather_smoke():
    # puffs that trail to the left and thin out: the quill shape of the smoke
    s = ''
    puffs = [(88, 30, 10, 0.75), (76, 27, 11, 0.7), (63, 25, 11.5, 0.62), (50, 24, 11, 0.52),
             (38, 24, 10, 0.42), (27, 25, 8.5, 0.32), (17, 27, 7, 0.24), (9, 29, 5, 0.16)]
    for x, y, r, o in puffs:
        s += circle(x, y, r, fill='#ded6ea', op=o)
    for x, y, r, o in puffs[1:6]:
        s += circle(x + 2, y + 6, r * 0.6, fill='#b8aecb', op=o * 0.8)
    s += path('M 96 31 C 70 29, 40 26, 6 30', stroke='#f6f1fb', sw=1.6, op=0.55)  # the quill
    return s

def dizzy_stars():
    s = ellipse(50, 22, 42, 12, stroke=SCARF, sw=1.6, op=0.45)
    for x, y, r in ((14, 24, 8), (50, 33, 9.5), (84, 17, 7.5)):
        s += poly(star(x, y, r, r * 0.45, 5), fill='#f6d36b', stroke='#8a5a12', sw=1.0)
    s += circle(32, 11, 2.2, fill='#f6d36b') + circle(70, 31, 2.0, fill='#f6d36b')
    return s

def laudano_glow():
    defs = radgrad('glow', 80, 80, 80, '#5fd068', '#5fd068', 0.6, 0.0)
    s = circle(80, 80, 80, fill='url(#glow)')
    s += circle(80, 80, 52, stroke='#8ef59a', sw=1.8, op=0.35)
    return defs, s

def build():
    names = []
    for k in ('fly_0', 'fly_1', 'rise', 'boost', 'slow', 'look_back'):
        names.append(svg('ombrel_' + k, 100, 100, figure(k)))
    for i in range(3):
        names.append(svg('ombrel_death_%d' % i, 100, 100, death(i)))
    names.append(svg('feather_smoke', 100, 50, feather_smoke()))
    names.append(svg('dizzy_stars', 100, 45, dizzy_stars()))
    d, b = laudano_glow()
    names.append(svg('laudano_glow', 160, 160, b, d))
    return names

if __name__ == '__main__':
    build()
