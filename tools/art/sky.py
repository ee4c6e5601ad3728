from common import *
from palette import *

def stars(rng, n, w, h, col, maxr=2.2):
    s = ''
    for _ in range(n):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(0.8, maxr)
        s += circle(x, y, r, fill=col, op=rng.uniform(0.35, 0.9))
    return s

def cloud(cx, cy, w, h, col, op, rng):
    s = ''
    for k in range(6):
        x = cx + rng.uniform(-w / 2, w / 2)
        y = cy + rng.uniform(-h / 3, h / 4)
        s += ellipse(x, y, rng.uniform(w * 0.18, w * 0.32), rng.uniform(h * 0.35, h * 0.6), fill=col, op=op)
    return s

def bat(x, y, k, col):
    d = ('M 0 0 C -4 -6, -10 -8, -18 -4 C -14 -2, -13 2, -12 4 C -8 0, -4 2, 0 4 '
         'C 4 2, 8 0, 12 4 C 13 2, 14 -2, 18 -4 C 10 -8, 4 -6, 0 0 Z')
    return path(d, fill=col, tr='translate(%s %s) scale(%s)' % (fmt(float(x)), fmt(float(y)), fmt(float(k))))

def sky_body(ch, w=1780, h=1000, idp='sky'):
    p = PAL[ch]
    rng = random.Random('sky-' + ch)
    defs = lingrad(idp, 0, 0, 0, h, p['sky0'], p['sky1'])
    s = rect(0, 0, w, h, fill='url(#%s)' % idp)
    if ch == 'paris':
        s += stars(rng, 70, w, h * 0.55, '#f6eed8')
        s += circle(w * 0.8, h * 0.18, 95, fill=p['light'], op=0.08)
        s += circle(w * 0.8, h * 0.18, 58, fill='#f7e6b0')
        s += circle(w * 0.8 + 24, h * 0.18 - 14, 52, fill=mix(p['sky0'], p['sky1'], 0.15))   # crescent
    elif ch == 'london':
        s += circle(w * 0.25, h * 0.2, 120, fill=p['light'], op=0.07)
        s += circle(w * 0.25, h * 0.2, 62, fill='#dfe3c8', op=0.55)
        for y in (0.3, 0.45, 0.62, 0.78):
            s += cloud(rng.uniform(0.2, 0.8) * w, h * y, w * 0.9, 60, mix(p['sky1'], '#ffffff', 0.2), 0.08, rng)
    elif ch == 'sea':
        s += stars(rng, 110, w, h * 0.6, '#e4f2f8')
        s += circle(w * 0.7, h * 0.2, 110, fill=p['light'], op=0.08)
        s += circle(w * 0.7, h * 0.2, 64, fill='#e8f3f6')
        s += circle(w * 0.7 - 18, h * 0.2 - 10, 12, fill='#c5d8de') + circle(w * 0.7 + 20, h * 0.2 + 18, 8, fill='#c5d8de')
    elif ch == 'maelstrom':
        for k in range(7):
            cx, cy = rng.uniform(0, w), rng.uniform(h * 0.05, h * 0.45)
            s += cloud(cx, cy + 8, 420, 90, p['light'], 0.05, rng)
            s += cloud(cx, cy, 420, 90, darken(p['sky0'], 0.3), 0.55, rng)
        s += stars(rng, 25, w, h * 0.5, '#d8ceff', 1.6)
    elif ch == 'castle':
        s += stars(rng, 50, w, h * 0.5, '#ffd9c0', 1.8)
        s += circle(w * 0.62, h * 0.3, 170, fill=p['light'], op=0.07)
        s += circle(w * 0.62, h * 0.3, 105, fill='#e9825a', op=0.9)
        s += circle(w * 0.62 - 30, h * 0.3 - 20, 20, fill='#d56b47', op=0.8) + circle(w * 0.62 + 35, h * 0.3 + 30, 14, fill='#d56b47', op=0.8)
        for (x, y, k) in ((0.5, 0.22, 1.6), (0.56, 0.28, 1.1), (0.7, 0.2, 1.3), (0.3, 0.15, 1.0)):
            s += bat(w * x, h * y, k, p['bld'])
    return defs, s

def build():
    out = []
    for ch in CHAPTERS:
        d, b = sky_body(ch)
        out.append(svg('sky_' + ch, 1780, 1000, b, d))
    return out

if __name__ == '__main__':
    build()
