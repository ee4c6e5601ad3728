from common import *
from palette import *

LW = 3560

class Sky:
    """Collects shapes; anything that crosses the right edge is drawn again one width to the left,
    so the strip tiles without a seam."""
    def __init__(self, W, H):
        self.W, self.H, self.parts = W, H, []
    def add(self, x0, x1, body):
        self.parts.append(body)
        if x1 > self.W:
            self.parts.append(group(body, tr='translate(%s 0)' % fmt(float(-self.W))))
        if x0 < 0:
            self.parts.append(group(body, tr='translate(%s 0)' % fmt(float(self.W))))
    def out(self):
        return ''.join(self.parts)

def windows(rng, x, y0, w, y1, col, op, pw=9, ph=13, px=22, py=28, chance=0.2):
    s = ''
    yy = y0
    while yy + ph < y1:
        xx = x + 8
        while xx + pw < x + w - 6:
            if rng.random() < chance:
                s += rect(xx, yy, pw, ph, fill=col, op=op)
            xx += px
        yy += py
    return s

def block(rng, H, x, w, h, col, roof='flat', lights=None, lop=0.5, chance=0.18, scale=1.0):
    y = H - h
    s = rect(x, y, w, h + 1, fill=col)
    if roof == 'mansard':
        m = 22 * scale
        s += path(P((x, y), (x + m, y - m * 1.1), (x + w - m, y - m * 1.1), (x + w, y)), fill=col)
        for k in range(int(w // (60 * scale)) + 1):
            cx = x + 10 * scale + k * 60 * scale
            if cx + 12 * scale < x + w:
                s += rect(cx, y - m * 1.1 - 24 * scale, 12 * scale, 26 * scale, fill=col)
    elif roof == 'gable':
        s += path(P((x - 4, y), (x + w / 2.0, y - w * 0.45), (x + w + 4, y)), fill=col)
    elif roof == 'cone':
        s += path(P((x - 6, y), (x + w / 2.0, y - w * 1.4), (x + w + 6, y)), fill=col)
    elif roof == 'battlement':
        mw = 14 * scale
        k = 0
        while x + k * mw * 1.8 + mw <= x + w + 0.1:
            s += rect(x + k * mw * 1.8, y - mw, mw, mw + 1, fill=col)
            k += 1
    elif roof == 'dome':
        r = w / 2.0
        s += path('M %s %s A %s %s 0 0 1 %s %s Z' % (fmt(float(x)), fmt(float(y)), fmt(r), fmt(r * 0.9), fmt(float(x + w)), fmt(float(y))), fill=col)
        s += rect(x + r - 4 * scale, y - r * 0.9 - 30 * scale, 8 * scale, 32 * scale, fill=col)
    elif roof == 'chimneys':
        for k in range(int(w // (40 * scale))):
            cx = x + 8 * scale + k * 40 * scale
            s += rect(cx, y - 22 * scale, 18 * scale, 23 * scale, fill=col)
            for j in range(3):
                s += rect(cx + 1 * scale + j * 6 * scale, y - 30 * scale, 4 * scale, 9 * scale, fill=col)
    if lights:
        s += windows(rng, x, y + 10 * scale, w, H - 6, lights, lop, 8 * scale, 12 * scale, 20 * scale, 26 * scale, chance)
    return s

def lattice_tower(H, x, h, col, w=150):
    # an iron tower: two curved legs, platforms and a needle
    cx = x + w / 2.0
    s = path('M %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z' % (
        fmt(float(x)), fmt(float(H)), fmt(cx - 10), fmt(H - h * 0.45), fmt(cx - 3), fmt(H - h * 0.95),
        fmt(cx + 3), fmt(H - h * 0.95), fmt(cx + 10), fmt(H - h * 0.45), fmt(float(x + w)), fmt(float(H))), fill=col)
    s += path('M %s %s Q %s %s %s %s Z' % (fmt(x + w * 0.22), fmt(float(H)), fmt(cx), fmt(H - h * 0.34), fmt(x + w * 0.78), fmt(float(H))),
              fill='none')
    s += rect(cx - w * 0.3, H - h * 0.3, w * 0.6, 8, fill=col) + rect(cx - w * 0.16, H - h * 0.58, w * 0.32, 7, fill=col)
    s += rect(cx - 1.5, H - h - 30, 3, 32, fill=col)
    return s

def ship(H, x, L, col, masts=3, sails=True, scale=1.0, lights=None):
    """A ship at anchor, side view, waterline at H."""
    hh = 34 * scale
    s = path('M %s %s L %s %s L %s %s Q %s %s %s %s L %s %s Q %s %s %s %s Z' % (
        fmt(float(x)), fmt(H - hh), fmt(x + L * 0.9), fmt(H - hh), fmt(x + L), fmt(H - hh * 1.5),
        fmt(x + L * 0.96), fmt(H - hh * 0.2), fmt(x + L * 0.8), fmt(float(H)), fmt(x + L * 0.1), fmt(float(H)),
        fmt(float(x)), fmt(H - hh * 0.3), fmt(float(x)), fmt(H - hh)), fill=col)
    s += rect(x, H - hh - 12 * scale, L * 0.18, 12 * scale, fill=col)        # stern castle
    for k in range(masts):
        mx = x + L * (0.25 + 0.25 * k)
        mh = (170 - 25 * abs(k - 1)) * scale
        s += rect(mx - 2.5 * scale, H - hh - mh, 5 * scale, mh, fill=col)
        for j, f in enumerate((0.2, 0.45, 0.7)):
            yw = (56 - 12 * j) * scale
            yy = H - hh - mh + mh * f
            s += rect(mx - yw / 2, yy, yw, 3 * scale, fill=col)
            if sails:
                s += path('M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z' % (
                    fmt(mx - yw / 2), fmt(yy + 3 * scale), fmt(mx + yw / 2), fmt(yy + 3 * scale),
                    fmt(mx + yw / 2 + 4 * scale), fmt(yy + mh * 0.12), fmt(mx + yw / 2 - 2 * scale), fmt(yy + mh * 0.22),
                    fmt(mx), fmt(yy + mh * 0.18), fmt(mx - yw / 2 + 2 * scale), fmt(yy + mh * 0.22)), fill=col, op=0.85)
        s += line(mx, H - hh - mh, x + L, H - hh * 1.5, stroke=col, sw=1.2 * scale)
        s += line(mx, H - hh - mh, x, H - hh - 12 * scale, stroke=col, sw=1.2 * scale)
    if lights:
        for k in range(int(L // (28 * scale))):
            s += circle(x + 20 * scale + k * 28 * scale, H - hh * 0.55, 3.5 * scale, fill=lights, op=0.7)
    return s

def rock(rng, H, x, w, h, col):
    pts = [(x, H)]
    n = 6
    for i in range(n + 1):
        t = i / float(n)
        bump = math.sin(t * math.pi)
        pts.append((x + w * t + rng.uniform(-w * 0.05, w * 0.05), H - h * (0.25 + 0.75 * bump ** 0.6) * rng.uniform(0.8, 1.05)))
    pts.append((x + w, H))
    return poly(pts, fill=col)

def waves(W, y, col, op, amp=8, step=60, sw=3):
    d = 'M 0 %s ' % fmt(float(y))
    x = 0.0
    while x < W:
        d += 'Q %s %s %s %s ' % (fmt(x + step / 4.0), fmt(y - amp), fmt(x + step / 2.0), fmt(float(y)))
        d += 'Q %s %s %s %s ' % (fmt(x + step * 0.75), fmt(y + amp * 0.4), fmt(x + step), fmt(float(y)))
        x += step
    return path(d, stroke=col, sw=sw, op=op)

def dead_tree(H, x, h, col, rng, scale=1.0):
    s = path(P((x - 6 * scale, H), (x - 2 * scale, H - h), (x + 2 * scale, H - h), (x + 6 * scale, H)), fill=col)
    for k in range(5):
        yy = H - h * rng.uniform(0.4, 0.95)
        d = rng.choice((-1, 1))
        L = h * rng.uniform(0.2, 0.4)
        s += line(x, yy, x + d * L, yy - L * 0.6, stroke=col, sw=3 * scale)
        s += line(x + d * L * 0.6, yy - L * 0.36, x + d * L * 0.8, yy - L * 0.9, stroke=col, sw=2 * scale)
    return s

def layer(ch, which):
    p = PAL[ch]
    far = which == 'far'
    H = 600 if far else 450
    W = LW
    col = mix(p['bld'], p['sky1'], 0.58 if far else 0.3)
    lite = p['light']
    lop = 0.3 if far else 0.6
    rng = random.Random('skyline-%s-%s' % (ch, which))
    S = Sky(W, H)
    if ch == 'paris':
        x = 0
        landmarks = {4: 'tower', 9: 'dome', 14: 'cathedral'} if far else {6: 'spire'}
        i = 0
        while x < W:
            kind = landmarks.get(i)
            if kind == 'tower':
                S.add(x, x + 180, lattice_tower(H, x, 520, col, 180)); x += 200
            elif kind == 'dome':
                S.add(x, x + 220, block(rng, H, x, 220, 230, col, 'dome', lite, lop)); x += 230
            elif kind == 'cathedral':
                s = block(rng, H, x, 70, 330, col, 'battlement', lite, lop) + block(rng, H, x + 70, 110, 240, col, 'flat', lite, lop)
                s += block(rng, H, x + 180, 70, 330, col, 'battlement', lite, lop)
                s += circle(x + 125, H - 190, 22, fill=lite, op=lop * 0.8)
                S.add(x, x + 250, s); x += 260
            elif kind == 'spire':
                s = block(rng, H, x, 60, 200, col, 'flat') + path(P((x, H - 200), (x + 30, H - 420), (x + 60, H - 200)), fill=col)
                S.add(x, x + 60, s); x += 70
            else:
                w = rng.randint(140, 260)
                h = rng.randint(120, 230) if far else rng.randint(110, 250)
                S.add(x, x + w, block(rng, H, x, w, h, col, 'mansard', lite, lop, scale=1.0 if far else 1.3)); x += w + rng.randint(-10, 6)
            i += 1
    elif ch == 'london':
        x = 0
        landmarks = {3: 'clock', 8: 'dome', 13: 'bridge'} if far else {5: 'clock'}
        i = 0
        while x < W:
            kind = landmarks.get(i)
            if kind == 'clock':
                th = 470 if far else 400
                s = block(rng, H, x, 70, th, col, 'flat', lite, lop, chance=0.1)
                s += path(P((x - 6, H - th), (x + 35, H - th - 110), (x + 76, H - th)), fill=col)
                s += circle(x + 35, H - th + 36, 20, fill=lite, op=0.85)
                s += circle(x + 35, H - th + 36, 32, fill=lite, op=0.15)
                s += block(rng, H, x - 60, 60, th * 0.5, col, 'battlement')
                S.add(x - 60, x + 76, s); x += 90
            elif kind == 'dome':
                s = block(rng, H, x, 260, 200, col, 'flat', lite, lop) + block(rng, H, x + 50, 160, 290, col, 'dome')
                s += block(rng, H, x + 10, 36, 300, col, 'cone') + block(rng, H, x + 214, 36, 300, col, 'cone')
                S.add(x, x + 260, s); x += 270
            elif kind == 'bridge':
                s = ''
                for bx in (x, x + 300):
                    s += block(rng, H, bx, 70, 360, col, 'battlement', lite, lop, chance=0.1)
                    s += path(P((bx, H - 360), (bx + 35, H - 420), (bx + 70, H - 360)), fill=col)
                s += rect(x, H - 150, 370, 22, fill=col)
                s += path('M %s %s Q %s %s %s %s' % (fmt(x + 70.0), fmt(H - 340.0), fmt(x + 185.0), fmt(H - 170.0), fmt(x + 300.0), fmt(H - 340.0)), stroke=col, sw=5)
                S.add(x, x + 370, s); x += 380
            else:
                w = rng.randint(120, 240)
                h = rng.randint(110, 220) if far else rng.randint(100, 240)
                s = block(rng, H, x, w, h, col, 'chimneys', lite, lop, scale=1.0 if far else 1.3)
                if rng.random() < 0.5:
                    cx = x + rng.uniform(20, w - 20)
                    for k in range(3):
                        s += circle(cx + 10 * k, H - h - 50 - 30 * k, 14 + 6 * k, fill=mix(p['sky1'], '#ffffff', 0.2), op=0.1)
                S.add(x, x + w, s); x += w + rng.randint(-8, 4)
            i += 1
    elif ch == 'sea':
        if far:
            # the open water, a lighthouse and ships far out
            s = rect(0, H - 90, W, 91, fill=mix(p['sky0'], p['bld'], 0.3))
            S.add(0, W, s)
            for y, o in ((H - 80, 0.25), (H - 55, 0.18), (H - 30, 0.12)):
                S.add(0, W, waves(W, y, p['light'], o, 4, 90, 2))
            lx = 1500
            s = path(P((lx, H - 80), (lx + 14, H - 330), (lx + 46, H - 330), (lx + 60, H - 80)), fill=col)
            s += rect(lx + 10, H - 360, 40, 30, fill=lite) + path(P((lx + 6, H - 360), (lx + 30, H - 392), (lx + 54, H - 360)), fill=col)
            s += path(P((lx + 30, H - 345), (lx - 420, H - 420), (lx - 420, H - 280)), fill=lite, op=0.08)
            s += path(P((lx + 30, H - 345), (lx + 480, H - 410), (lx + 480, H - 290)), fill=lite, op=0.06)
            s += circle(lx + 30, H - 345, 40, fill=lite, op=0.2)
            S.add(lx - 420, lx + 480, s)
            for sx, L, k in ((200, 240, 0.8), (900, 180, 0.6), (2200, 260, 0.85), (2900, 200, 0.7)):
                S.add(sx, sx + L, ship(H - 80, sx, L, col, 3, True, k, lite))
            # harbour cranes on the quay
            for cx in (600, 2600, 3300):
                s = rect(cx, H - 260, 12, 180, fill=col) + line(cx + 6, H - 250, cx + 130, H - 300, stroke=col, sw=6)
                s += line(cx + 120, H - 296, cx + 120, H - 200, stroke=col, sw=1.5) + line(cx + 6, H - 250, cx - 30, H - 230, stroke=col, sw=5)
                s += rect(cx - 40, H - 120, 100, 40, fill=col)
                S.add(cx - 40, cx + 130, s)
        else:
            S.add(0, W, rect(0, H - 40, W, 41, fill=col))
            x = 40
            while x < W:
                L = rng.randint(300, 460)
                S.add(x, x + L, ship(H - 30, x, L, col, rng.choice((2, 3)), rng.random() < 0.4, 1.35, lite))
                x += L + rng.randint(60, 200)
            for px in range(0, W, 120):
                S.add(px, px + 14, rect(px, H - 60, 14, 60, fill=col))
            S.add(0, W, waves(W, H - 12, p['light'], 0.35, 6, 70, 2.5))
    elif ch == 'maelstrom':
        if far:
            s = rect(0, H - 70, W, 71, fill=mix(p['sky0'], p['bld'], 0.4))
            S.add(0, W, s)
            # the whirlpool out on the water: rings drawn toward its eye
            cx, cy = 1800, H - 40
            for k in range(6):
                rx, ry = 520 - k * 80, 50 - k * 7
                S.add(cx - rx, cx + rx, path('M %s %s A %s %s 0 1 1 %s %s' % (fmt(float(cx - rx)), fmt(float(cy)), fmt(float(rx)), fmt(float(ry)),
                                         fmt(float(cx + rx * 0.6)), fmt(float(cy + ry * 0.8))), stroke=lite, sw=3 - k * 0.3, op=0.25 + k * 0.05))
            x = 0
            while x < W:
                w = rng.randint(100, 260)
                if abs(x + w / 2 - cx) > 600:
                    S.add(x, x + w, rock(rng, H - 40, x, w, rng.randint(120, 340), col))
                x += w + rng.randint(40, 160)
            # a fork of lightning, far off
            lx = 2700
            pts = [(lx, 0)]
            for k in range(6):
                pts.append((pts[-1][0] + rng.uniform(-30, 30), pts[-1][1] + rng.uniform(40, 70)))
            S.add(lx - 200, lx + 200, polyline(pts, stroke=lite, sw=10, op=0.15) + polyline(pts, stroke='#efeaff', sw=3, op=0.8))
        else:
            x = 0
            while x < W:
                w = rng.randint(160, 340)
                S.add(x, x + w, rock(rng, H, x, w, rng.randint(100, 240), col)); x += w + rng.randint(-40, 60)
            for wx in (400, 1400, 2500, 3300):
                L = 240
                s = group(ship(0, 0, L, col, 2, False, 1.3), tr='translate(%s %s) rotate(%s)' % (fmt(float(wx)), fmt(H - 60.0), fmt(rng.uniform(-25, 25))))
                S.add(wx - 150, wx + L + 150, s)
            S.add(0, W, rect(0, H - 40, W, 41, fill=col))
            S.add(0, W, waves(W, H - 36, lite, 0.35, 10, 80, 3))
    elif ch == 'castle':
        if far:
            # a crag with the castle on it
            x = 0
            while x < W:
                w = rng.randint(300, 600)
                S.add(x, x + w, rock(rng, H, x, w, rng.randint(90, 180), col)); x += w - 60
            cx = 1300
            s = block(rng, H, cx, 700, 300, col, 'battlement', lite, lop, chance=0.12)
            for tx, tw, th in ((cx - 40, 80, 420), (cx + 180, 70, 470), (cx + 360, 110, 540), (cx + 560, 70, 440), (cx + 690, 80, 380)):
                s += block(rng, H, tx, tw, th, col, 'cone', lite, lop, chance=0.12)
            S.add(cx - 60, cx + 780, s)
            for tx in (300, 700, 2400, 2900, 3300):
                S.add(tx - 80, tx + 80, dead_tree(H - 80, tx, rng.randint(120, 200), col, rng))
        else:
            x = 0
            while x < W:
                w = rng.randint(200, 400)
                kind = rng.random()
                if kind < 0.35:
                    s = block(rng, H, x, 90, rng.randint(280, 380), col, 'cone', lite, lop, chance=0.15)
                    S.add(x, x + 90, s); x += 90
                else:
                    S.add(x, x + w, block(rng, H, x, w, rng.randint(140, 220), col, 'battlement', lite, lop, chance=0.1, scale=1.4)); x += w
            for tx in (500, 1700, 2800):
                S.add(tx - 100, tx + 100, dead_tree(H, tx, 300, darken(col, 0.2), rng, 1.4))
    return S.out(), W, H

def street(ch):
    """The ground of a boss stage, 23.6 x 1 units (the view and 2 to spare each side): the city's own paving in its silhouette colour, a
    lit kerb along the top so the deadly edge reads, and a few lamps' pools of light."""
    p = PAL[ch]
    W, H = 2360, 100
    rng = random.Random('street-' + ch)
    base = p['bld']
    joint = mix(base, p['sky1'], 0.25)
    s = rect(0, 0, W, H, fill=base)
    if ch == 'sea':
        # a harbour boardwalk: planks and their nails, the water's shine under the edge
        for x in range(0, W, 60):
            s += line(x, 14, x, H, stroke=joint, sw=3)
            s += circle(x + 8, 22, 2.2, fill=joint) + circle(x + 8, 80, 2.2, fill=joint)
    elif ch == 'maelstrom':
        # wet rock with faintly glowing cracks
        for _ in range(14):
            x = rng.uniform(0, W)
            s += polyline([(x, 16), (x + rng.uniform(-20, 20), 46), (x + rng.uniform(-30, 30), 80)], stroke=p['light'], sw=2, op=0.35)
    else:
        # cobbles (flagstones for the Castle) in staggered rows
        size = 90 if ch == 'castle' else 44
        for row, y in enumerate(range(16, H, 28)):
            off = (size / 2.0) * (row % 2)
            x = -off
            while x < W:
                s += rect(x + 2, y + 2, size - 4, 24, rx=8 if ch != 'castle' else 2, fill=joint, op=0.55)
                x += size
    for _ in range(5):
        x = rng.uniform(100, W - 100)
        s += ellipse(x, 18, 120, 16, fill=p['light'], op=0.08)
    s += rect(0, 0, W, 7, fill=mix(base, p['light'], 0.45))
    s += rect(0, 7, W, 4, fill=darken(base, 0.3))
    return s, W, H

def build():
    out = []
    for ch in CHAPTERS:
        for which in ('far', 'near'):
            body, W, H = layer(ch, which)
            out.append(svg('skyline_%s_%s' % (ch, which), W, H, body))
    for ch in CHAPTERS:
        body, W, H = street(ch)
        out.append(svg('street_' + ch, W, H, body))
    return out

if __name__ == '__main__':
    build()
