from common import *
from palette import *

CRIM = '#a3121e'
CRIM_D = '#6e0b14'
CRIM_L = '#d83040'
HOLE = '#2a0508'
MASK = '#f0e6da'
MASK_S = '#cdbfb0'
BONE = '#e8dccb'

def hand(x, y, ang, spread=1.0):
    s = ''
    g = ellipse(0, 0, 7, 5.5, fill=BONE)
    for k, (a, L) in enumerate(((-38, 20), (-14, 24), (8, 23), (30, 19))):
        a = math.radians(a * spread)
        ex, ey = L * math.cos(a), L * math.sin(a)
        mx, my = ex * 0.55 - 3 * math.sin(a), ey * 0.55 + 3 * math.cos(a)
        g += path('M 2 0 Q %s %s %s %s' % (fmt(mx), fmt(my), fmt(ex), fmt(ey)), stroke=BONE, sw=3.2)
    g += path('M -2 4 Q 6 14 14 16', stroke=BONE, sw=3.2)          # thumb
    return group(g, tr='translate(%s %s) rotate(%s)' % (fmt(float(x)), fmt(float(y)), fmt(float(ang))))

def sleeve(x0, y0, x1, y1, w0=26, w1=16):
    """A wide sleeve from the shoulder (x0, y0) to the wrist (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    nx, ny = -dy / L, dx / L
    a0 = (x0 + nx * w0 / 2, y0 + ny * w0 / 2)
    b0 = (x0 - nx * w0 / 2, y0 - ny * w0 / 2)
    a1 = (x1 + nx * w1 / 2, y1 + ny * w1 / 2)
    b1 = (x1 - nx * w1 / 2 + dx / L * 6, y1 - ny * w1 / 2 + dy / L * 6)
    mid = ((x0 + x1) / 2 + nx * 16, (y0 + y1) / 2 + ny * 16)
    d = 'M %s %s Q %s %s %s %s L %s %s L %s %s Z' % (
        fmt(a0[0]), fmt(a0[1]), fmt(mid[0]), fmt(mid[1]), fmt(a1[0]), fmt(a1[1]), fmt(b1[0]), fmt(b1[1]), fmt(b0[0]), fmt(b0[1]))
    return path(d, fill=CRIM, stroke=CRIM_D, sw=2.5) + line(b0[0], b0[1], b1[0], b1[1], stroke=CRIM_L, sw=2, op=0.7)

def robe(flare=0):
    f = flare
    # the hem and the flared side stay a few pixels inside the frame, stroke and all
    d = ('M 150 70 C 154 40, 140 14, 120 10 C 100 8, 88 30, 86 56 C %s 90, %s 150, %s 200 C %s 230, %s 260, %s 290 '
         'L 30 %s L 44 294 L 62 %s L 80 294 L 100 %s L 118 294 L 136 %s L 156 293 L 170 268 '
         'C 176 220, 178 170, 172 120 C 168 100, 160 84, 150 70 Z') % (
        fmt(70.0 - f), fmt(50.0 - 2 * f), fmt(max(8.0, 30.0 - 3 * f)), fmt(max(7.0, 18.0 - 3 * f)), fmt(max(6.0, 8.0 - 3 * f)), fmt(max(5.0, 2.0 - 2 * f)),
        fmt(270.0 - f), fmt(272.0 - f), fmt(274.0 - f), fmt(272.0 - f))
    s = path(d, fill=CRIM, stroke=CRIM_D, sw=3)
    # folds falling from the hood
    for (a, b, c) in (((104, 70), (86, 170), (66, 282)), ((124, 96), (118, 190), (108, 286)), ((150, 110), (152, 200), (146, 284))):
        s += path('M %s %s Q %s %s %s %s' % (fmt(float(a[0])), fmt(float(a[1])), fmt(float(b[0])), fmt(float(b[1])), fmt(float(c[0])), fmt(float(c[1]))),
                  stroke=CRIM_D, sw=7, op=0.85)
    s += path('M 172 120 C 178 170, 176 220, 170 268', stroke=CRIM_L, sw=2.5, op=0.8)
    s += path('M 120 10 C 140 14, 154 40, 150 70', stroke=CRIM_L, sw=2.5, op=0.8)
    return s

def red_death(scream):
    s = ''
    if scream:
        s += sleeve(104, 104, 52, 48, 28, 18) + hand(48, 44, -120, 1.3)        # the far arm thrown up and back
    s += robe(14 if scream else 0)
    s += path('M 150 70 C 154 40, 140 14, 120 10 C 112 24, 114 48, 124 74 C 132 90, 146 88, 150 70 Z', fill=CRIM_D, op=0.5)
    # the hood's dark mouth and the mask inside it
    s += ellipse(136, 58, 18, 25, fill=HOLE, tr='rotate(-8 136 58)')
    if scream:
        m = ellipse(0, 0, 14, 21, fill=MASK)
        m += path('M -14 0 C -12 14, -4 21, 4 20 C -6 14, -10 8, -14 0 Z', fill=MASK_S)
        m += ellipse(-5, -7, 4.2, 5.5, fill='#0d0204', tr='rotate(10 -5 -7)') + ellipse(7, -8, 4.2, 5.5, fill='#0d0204', tr='rotate(-10 7 -8)')
        m += circle(-5, -6, 1.6, fill='#ff5a4a') + circle(7, -7, 1.6, fill='#ff5a4a')
        m += ellipse(1, 9, 5.5, 8.5, fill='#0d0204')
        m += path('M -11 -15 L -1 -11 M 13 -16 L 3 -11', stroke='#0d0204', sw=1.8)
        s += group(m, tr='translate(141 58) rotate(-14)')
        for k, r in enumerate((20, 30, 40)):
            s += path('M %s %s A %s %s 0 0 1 %s %s' % (fmt(160.0 + k * 6), fmt(40.0 - k * 4), fmt(float(r)), fmt(float(r)), fmt(160.0 + k * 6), fmt(80.0 + k * 4)),
                      stroke=MASK, sw=3, op=0.7 - k * 0.18)
        s += sleeve(158, 112, 212, 70, 28, 18) + hand(214, 66, -50, 1.3)
    else:
        m = ellipse(0, 0, 13, 19, fill=MASK)
        m += path('M -13 0 C -11 13, -4 19, 3 19 C -6 13, -9 7, -13 0 Z', fill=MASK_S)
        m += ellipse(-5, -5, 3.4, 5, fill='#0d0204', tr='rotate(12 -5 -5)') + ellipse(6, -6, 3.4, 5, fill='#0d0204', tr='rotate(-12 6 -6)')
        m += path('M -4 9 Q 1 6 6 9', stroke='#0d0204', sw=1.8)
        m += path('M -5 -1 L -5 6 M 6 -2 L 6 5', stroke=MASK_S, sw=1.4)        # painted tears
        s += group(m, tr='translate(140 60) rotate(-6)')
        s += sleeve(148, 108, 208, 124, 28, 18) + hand(212, 128, 10)
        s += sleeve(146, 168, 200, 178, 24, 16) + hand(204, 180, 0, 0.8)
    return s

def end_wall():
    W, H = 200, 1200
    stone = '#15111b'
    edge = '#3a3346'
    glow = '#fff4d6'
    defs = lingrad('gate', 0, 1200, 0, 400, '#fffaf0', '#f2c98a', 0.95, 0.75)
    s = ''
    # the light beyond the gate
    s += rect(40, 380, 120, 820, fill='url(#gate)')
    # portcullis
    for x in range(52, 152, 16):
        s += rect(x, 380, 5, 820, fill='#241d2c')
        for y in range(440, 1200, 90):
            s += poly([(x - 1, y), (x + 2.5, y - 8), (x + 6, y)], fill='#241d2c')
    for y in range(470, 1200, 90):
        s += rect(40, y, 120, 5, fill='#241d2c')
    # pillars and the arch over the gate
    arch = ('M 0 1200 L 0 60 L 200 60 L 200 1200 L 158 1200 L 158 520 Q 158 420, 100 360 Q 42 420, 42 520 L 42 1200 Z')
    s += path(arch, fill=stone, stroke=edge, sw=3)
    s += path('M 50 1200 L 50 520 Q 50 430, 100 372 Q 150 430, 150 520 L 150 1200', stroke=edge, sw=4)
    for y in range(120, 1200, 46):
        s += line(2, y, 40, y, stroke=edge, sw=1.5, op=0.7) + line(160, y, 198, y, stroke=edge, sw=1.5, op=0.7)
        if y < 340:
            s += line(40, y, 160, y, stroke=edge, sw=1.5, op=0.5)
    # pinnacles
    for x in (0, 150):
        s += path(P((x + 4, 62), (x + 25, 0), (x + 46, 62)), fill=stone, stroke=edge, sw=3)
        s += path(P((x + 14, 62), (x + 25, 28), (x + 36, 62)), fill=edge, op=0.5)
    s += path(P((70, 62), (100, 10), (130, 62)), fill=stone, stroke=edge, sw=3)
    # a rose window, lit from behind
    s += circle(100, 250, 38, fill=stone, stroke=edge, sw=3)
    s += circle(100, 250, 30, fill=glow, op=0.9)
    for k in range(8):
        a = math.radians(k * 45)
        s += line(100, 250, 100 + 30 * math.cos(a), 250 + 30 * math.sin(a), stroke=stone, sw=4)
    s += circle(100, 250, 9, fill=stone)
    s += circle(100, 250, 52, fill=glow, op=0.12)
    # lanterns on the pillars
    for x in (21, 179):
        for y in (640, 960):
            s += circle(x, y, 22, fill='#ffb067', op=0.18)
            s += rect(x - 7, y - 10, 14, 20, rx=2, fill='#ffcf8a', stroke='#241d2c', sw=2.5)
            s += path(P((x - 9, y - 10), (x, y - 18), (x + 9, y - 10)), fill='#241d2c')
    s += circle(100, 900, 120, fill=glow, op=0.08)
    return defs, s, W, H

def build():
    out = [svg('red_death_idle', 240, 300, red_death(False)), svg('red_death_scream', 240, 300, red_death(True))]
    d, b, W, H = end_wall()
    out.append(svg('end_wall', W, H, b, d))
    return out

if __name__ == '__main__':
    build()
