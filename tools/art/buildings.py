from common import *
from palette import *

FOUND = 35          # a darker plinth at the foot of every building
ORN = 30            # band above the roof line for chimney pots, merlons, spurs: short, so little
                    # that looks solid lies outside the building's box
ROOF = {'low': 280, 'mid': 430, 'high': 580}   # plinth top to roof line
WIDTHS = [215, 300, 445]
VARIANTS = ['a', 'b']

def arch_path(x, y, w, h):
    r = w / 2.0
    return 'M %s %s L %s %s A %s %s 0 0 1 %s %s L %s %s Z' % (
        fmt(float(x)), fmt(float(y + h)), fmt(float(x)), fmt(float(y + r)), fmt(r), fmt(r),
        fmt(float(x + w)), fmt(float(y + r)), fmt(float(x + w)), fmt(float(y + h)))

def pointed_path(x, y, w, h):
    # a gothic lancet: two arcs meeting at the top
    return 'M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s L %s %s Z' % (
        fmt(float(x)), fmt(float(y + h)), fmt(float(x)), fmt(float(y + w * 0.6)),
        fmt(float(x)), fmt(float(y + w * 0.1)), fmt(float(x + w / 2.0)), fmt(float(y)),
        fmt(float(x + w)), fmt(float(y + w * 0.1)), fmt(float(x + w)), fmt(float(y + w * 0.6)),
        fmt(float(x + w)), fmt(float(y + h)))

class Ctx:
    def __init__(self, chapter, cls, w, variant):
        self.ch, self.cls, self.W, self.v = chapter, cls, w, variant
        self.p = PAL[chapter]
        self.R = ROOF[cls]
        self.H = self.R + FOUND + ORN
        self.g = self.H - FOUND            # ground line, image y
        self.top = ORN                     # roof line, image y
        self.rng = random.Random('%s-%s-%d-%s' % (chapter, cls, w, variant))
        self.dim = mix(self.p['bld'], self.p['sky1'], 0.22)
        self.edge = mix(self.p['bld'], self.p['sky1'], 0.12)

    def window(self, x, y, w, h, lit=None, shape='rect', bars=True):
        if lit is None:
            lit = self.rng.random() < 0.28
        p = self.p
        mk = {'rect': lambda *a: P((a[0], a[1]), (a[0] + a[2], a[1]), (a[0] + a[2], a[1] + a[3]), (a[0], a[1] + a[3])),
              'arch': arch_path, 'pointed': pointed_path}[shape]
        s = ''
        if lit:
            s += path(mk(x - 3, y - 3, w + 6, h + 6), fill=p['light'], op=0.16)
            s += path(mk(x, y, w, h), fill=p['light'])
            if bars:
                s += line(x + w / 2.0, y + (w / 2.0 if shape != 'rect' else 0), x + w / 2.0, y + h, stroke=p['bld'], sw=1.6)
                s += line(x, y + h * 0.55, x + w, y + h * 0.55, stroke=p['bld'], sw=1.6)
        else:
            s += path(mk(x, y, w, h), fill=self.dim)
        return s

    def body(self, x0=0, x1=None, y=None, col=None):
        x1 = self.W if x1 is None else x1
        y = self.top if y is None else y
        return rect(x0, y, x1 - x0, self.H - y, fill=col or self.p['bld'])

    def edges(self, y=None):
        # a faint pilaster at each side tells neighbouring buildings apart
        y = self.top if y is None else y
        return (rect(0, y, 3, self.H - y, fill=self.edge) +
                rect(self.W - 3, y, 3, self.H - y, fill=self.edge))

    def columns(self, margin, pitch, wwin):
        n = max(1, int((self.W - 2 * margin + (pitch - wwin)) // pitch))
        span = n * pitch - (pitch - wwin)
        x = (self.W - span) / 2.0
        return [x + i * pitch for i in range(n)]

# ---------------------------------------------------------------- Paris
def paris(c):
    if c.v == 'b':
        return paris_terrace(c)
    W, p, rng = c.W, c.p, c.rng
    m = 52 if c.cls == 'low' else 62        # mansard height
    inset = 24
    cornice = c.top + m
    zinc = mix(p['bld'], p['sky1'], 0.08)
    s = c.body(y=cornice)
    # chimneys rise from the slopes, behind the mansard
    stacks = [(rng.randint(6, 14), rng.randint(16, 22))]
    if W > 215 or c.v == 'b':
        stacks.append((W - rng.randint(24, 34), rng.randint(16, 22)))
    for x, w in stacks:
        ytop = c.top - rng.randint(14, 20)
        s += rect(x, ytop, w, cornice - ytop, fill=p['bld'])
        s += rect(x - 2, ytop, w + 4, 5, fill=p['bld'])
        for k in range(max(1, w // 8)):
            s += rect(x + 2 + k * 8, ytop - 6, 5, 6, fill=p['bld'])
    s += path(P((0, cornice), (inset, c.top), (W - inset, c.top), (W, cornice)), fill=zinc)
    s += line(inset, c.top + 1, W - inset, c.top + 1, stroke=mix(p['bld'], p['light'], 0.25), sw=1.5)
    # dormers in the mansard
    for x in c.columns(inset + 8, 52, 18):
        s += path(P((x - 3, c.top + 16), (x + 9, c.top + 6), (x + 21, c.top + 16), (x + 21, cornice - 4), (x - 3, cornice - 4)), fill=p['bld'])
        s += c.window(x + 2, c.top + 18, 14, cornice - c.top - 26, lit=rng.random() < 0.22, shape='arch', bars=False)
    s += rect(0, cornice, W, 5, fill=mix(p['bld'], p['sky1'], 0.18))       # cornice ledge
    # floors of tall windows, balconies on the second
    floor_h = 56
    shop = 62
    y = cornice + 16
    floor = 0
    cols = c.columns(18, 44 if W > 300 else 46, 18)
    while y + 40 < c.g - shop:
        for x in cols:
            s += c.window(x, y, 18, 34)
        if floor == 1 or (floor == 0 and c.v == 'b'):
            s += rect(cols[0] - 6, y + 34, cols[-1] - cols[0] + 30, 3, fill=mix(p['bld'], p['sky1'], 0.3))
            for x in range(int(cols[0] - 6), int(cols[-1] + 24), 4):
                s += line(x, y + 28, x, y + 34, stroke=mix(p['bld'], p['sky1'], 0.3), sw=1)
        y += floor_h
        floor += 1
    # shopfront arches at street level
    s += rect(0, c.g - shop - 6, W, 4, fill=mix(p['bld'], p['sky1'], 0.15))
    n = max(2, int(W // 70))
    pitch = W / float(n)
    for i in range(n):
        x = i * pitch + pitch * 0.2
        s += c.window(x, c.g - shop + 6, pitch * 0.6, shop - 6, lit=rng.random() < 0.3, shape='arch', bars=False)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges(cornice + 5)
    return s

def paris_terrace(c):
    """The other Paris look: a flat roof behind a stone balustrade, a lantern dome on the wide
    ones, shuttered French windows in pairs, a rusticated ground floor and a café's awning."""
    W, p, rng = c.W, c.p, c.rng
    wall = mix(p['bld'], p['sky1'], 0.07)
    stone = mix(p['bld'], p['sky1'], 0.2)
    shutter = mix(p['bld'], p['sky1'], 0.3)
    s = ''
    if W >= 445:
        # a lantern dome on the middle of the roof
        cx = W / 2.0
        s += rect(cx - 26, c.top - 12, 52, 14, fill=p['bld'])
        s += path('M %s %s Q %s %s %s %s Q %s %s %s %s Z' % (fmt(cx - 24), fmt(float(c.top - 11)), fmt(cx - 22), fmt(float(c.top - 28)),
                  fmt(cx), fmt(float(c.top - 29)), fmt(cx + 22), fmt(float(c.top - 28)), fmt(cx + 24), fmt(float(c.top - 11))), fill=p['bld'])
        for k in (-14, 0, 14):
            s += rect(cx + k - 2.5, c.top - 10, 5, 9, fill=p['light'] if k == 0 else c.dim)
    else:
        # one wide stack of flues at a corner
        x = W - 46 if c.W > 215 else W - 40
        s += rect(x, c.top - 24, 30, 26, fill=p['bld'])
        s += rect(x - 2, c.top - 26, 34, 4, fill=p['bld'])
        for k in range(3):
            s += rect(x + 3 + k * 9, c.top - 30, 6, 5, fill=p['bld'])
    # the balustrade along the roof's edge
    s += rect(0, c.top - 14, W, 3, fill=p['bld'])
    for x in range(3, W - 2, 7):
        s += rect(x, c.top - 12, 3.2, 12, fill=p['bld'])
    s += rect(0, c.top - 2, W, 4, fill=p['bld'])
    s += rect(0, c.top, W, c.H - c.top, fill=wall)
    s += rect(0, c.top, W, 9, fill=stone)                       # the cornice
    s += rect(0, c.top + 9, W, 3, fill=p['bld'])
    # floors of paired French windows with shutters; a long balcony on the top floor
    floor_h = 62
    base = 70
    pair = 50
    n = max(1, int((W - 24) // (pair + 22)))
    span = n * pair + (n - 1) * 22
    x0 = (W - span) / 2.0
    y = c.top + 26
    floor = 0
    while y + 44 < c.g - base:
        for i in range(n):
            for k in (0, 1):
                x = x0 + i * (pair + 22) + k * 28
                lit = rng.random() < 0.3
                s += rect(x, y, 20, 40, fill=p['light'] if lit else c.dim)
                if lit:
                    s += rect(x - 4, y - 3, 28, 46, fill=p['light'], op=0.14)
                    s += line(x + 10, y, x + 10, y + 40, stroke=p['bld'], sw=1.4)
                    s += rect(x - 5, y, 5, 40, fill=shutter) + rect(x + 20, y, 5, 40, fill=shutter)   # shutters open
                else:
                    s += line(x + 10, y, x + 10, y + 40, stroke=shutter, sw=1.2)
            s += rect(x0 + i * (pair + 22) - 4, y - 7, pair + 6, 4, fill=stone)   # a hood over the pair
        if floor == 0:
            s += rect(6, y + 40, W - 12, 3, fill=stone)
            for x in range(8, W - 8, 5):
                s += line(x, y + 32, x, y + 40, stroke=stone, sw=1)
        y += floor_h
        floor += 1
    # rusticated ground floor: stone courses, a café with an awning, a carriage door
    s += rect(0, c.g - base, W, base, fill=mix(p['bld'], p['sky1'], 0.1))
    for yy in range(c.g - base + 10, c.g, 12):
        s += line(0, yy, W, yy, stroke=p['bld'], sw=1.6)
    cafe = W * 0.58 if W > 215 else W - 24
    # the café's glass: warm but dimmer than a window, with its tables and a diner against it
    s += rect(10, c.g - 50, cafe - 10, 50, fill=mix(p['bld'], p['light'], 0.55))
    for x in range(10, int(cafe), 22):
        s += rect(x, c.g - 50, 3, 50, fill=p['bld'])
    for x in range(22, int(cafe) - 14, 44):
        s += rect(x, c.g - 16, 14, 3, fill=p['bld']) + rect(x + 6, c.g - 16, 2, 16, fill=p['bld'])
        s += circle(x + 22, c.g - 24, 4, fill=p['bld']) + rect(x + 18, c.g - 20, 8, 20, rx=3, fill=p['bld'])
    # the awning: scalloped, in stripes of the slate and a faded gold
    aw = mix(p['light'], p['bld'], 0.55)
    s += path(P((6, c.g - 64), (cafe + 4, c.g - 64), (cafe + 10, c.g - 52), (0, c.g - 52)), fill=aw)
    for x in range(8, int(cafe), 16):
        s += path(P((x, c.g - 64), (x + 8, c.g - 64), (x + 9, c.g - 52), (x + 1, c.g - 52)), fill=p['bld'])
    s += path('M 0 %s ' % fmt(float(c.g - 52)) + ' '.join('Q %s %s %s %s' % (fmt(x + 5.0), fmt(float(c.g - 45)), fmt(x + 10.0), fmt(float(c.g - 52)))
              for x in [k * 10.0 for k in range(int((cafe + 10) // 10))]), fill=aw)
    if W > 215:
        dx = cafe + (W - cafe) / 2.0 - 22
        s += path(arch_path(dx, c.g - 60, 44, 60), fill=darken(p['bld'], 0.4))
        s += line(dx + 22, c.g - 40, dx + 22, c.g, stroke=stone, sw=1.6)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges(c.top + 12)
    return s

# ---------------------------------------------------------------- London
def london(c):
    if c.v == 'b':
        return london_works(c)
    W, p, rng = c.W, c.p, c.rng
    brick = mix(p['bld'], p['sky1'], 0.09)
    s = ''
    # chimney stacks with rows of pots, and their smoke
    spots = [rng.randint(8, 18)]
    if W >= 300:
        spots.append(W - rng.randint(44, 56))
    if W >= 445:
        spots.insert(1, W // 2 - 18)
    for x in spots:
        w = 36
        ytop = c.top - rng.randint(10, 16)
        s += rect(x, ytop, w, c.top - ytop + 2, fill=p['bld'])
        s += rect(x - 3, ytop, w + 6, 5, fill=p['bld'])
        for k in range(4):
            s += rect(x + 2 + k * 9, ytop - 8, 6, 8, fill=p['bld'])
            s += rect(x + 1 + k * 9, ytop - 10, 8, 3, fill=p['bld'])
    s += c.body()
    # soot-black brick courses
    for y in range(c.top + 14, c.g, 9):
        s += line(0, y, W, y, stroke=brick, sw=1.2)
    s += rect(0, c.top, W, 8, fill=mix(p['bld'], p['sky1'], 0.2))          # parapet coping
    tall = c.cls == 'high'
    if tall and c.v == 'a' or (c.cls == 'mid' and c.v == 'b' and W >= 300):
        # a clock in a gable, lit like the streets
        cx, cy = W / 2.0, c.top + 46
        s += circle(cx, cy, 27, fill=p['bld'], stroke=brick, sw=3)
        s += circle(cx, cy, 22, fill=p['light'], op=0.95)
        s += circle(cx, cy, 22, fill=p['light'], op=0.15, extra='')
        for k in range(12):
            a = math.radians(k * 30)
            s += line(cx + 17 * math.cos(a), cy + 17 * math.sin(a), cx + 20 * math.cos(a), cy + 20 * math.sin(a), stroke=p['bld'], sw=1.6)
        s += line(cx, cy, cx + 2, cy - 15, stroke=p['bld'], sw=2.4) + line(cx, cy, cx + 11, cy + 4, stroke=p['bld'], sw=2.4)
        ystart = c.top + 88
    else:
        ystart = c.top + 24
    if tall:
        # corner pinnacles of a gothic block
        for x in (2, W - 16):
            s += rect(x, c.top - 14, 14, 16, fill=p['bld'])
            s += path(P((x - 1, c.top - 14), (x + 7, c.top - 28), (x + 15, c.top - 14)), fill=p['bld'])
    # sash windows
    floor_h = 50
    cols = c.columns(20, 40, 20)
    y = ystart
    while y + 36 < c.g - 50:
        for x in cols:
            s += rect(x - 3, y - 4, 26, 4, fill=brick)
            s += c.window(x, y, 20, 32, shape='arch' if tall else 'rect')
        y += floor_h
    # a door and a bay at the foot
    dx = rng.choice([20, W - 60]) if W > 215 else 20
    s += rect(dx - 4, c.g - 52, 38, 52, fill=brick)
    s += path(arch_path(dx, c.g - 48, 30, 48), fill=c.dim)
    s += rect(dx + 34, c.g - 46, 8, 2.5, fill=p['bld']) + rect(dx + 38, c.g - 58, 7, 12, fill=p['light'])   # gas lamp by the door
    s += rect(dx + 37, c.g - 60, 9, 3, fill=p['bld']) + circle(dx + 41.5, c.g - 52, 14, fill=p['light'], op=0.16)
    s += rect(dx + 7, c.g - 36, 16, 36, fill=brick)
    for x in cols:
        if abs(x - dx) > 44:
            s += c.window(x, c.g - 44, 20, 30)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges()
    return s

def london_works(c):
    """The other London look: a works under a saw-tooth roof of north lights, bands of pale
    brick, tall round-headed windows of many panes in threes, a loading bay with its hoist
    and a painted sign band."""
    W, p, rng = c.W, c.p, c.rng
    brick = mix(p['bld'], p['sky1'], 0.1)
    band = mix(p['bld'], p['sky1'], 0.24)
    s = ''
    # the saw-tooth roof: each tooth's steep side glazed, faintly lit from inside
    tw = 44
    n = max(2, int(W // tw))
    tw = W / float(n)
    for i in range(n):
        x = i * tw
        s += poly([(x, c.top + 2), (x + tw * 0.78, c.top - 24), (x + tw * 0.78, c.top + 2)], fill=p['bld'])
        s += poly([(x + tw * 0.78, c.top - 22), (x + tw - 1, c.top - 4), (x + tw - 1, c.top + 2), (x + tw * 0.78, c.top + 2)], fill=p['bld'])
        s += poly([(x + tw * 0.8, c.top - 18), (x + tw - 3, c.top - 3), (x + tw * 0.8, c.top - 3)], fill=p['light'], fop=0.35)
    s += rect(0, c.top, W, c.H - c.top, fill=brick)
    # bands of pale brick, and a sign band under the eaves
    for y in range(c.top + 70, c.g - 60, 90):
        s += rect(0, y, W, 6, fill=band)
    s += rect(0, c.top, W, 5, fill=band)
    s += rect(14, c.top + 12, W - 28, 22, fill=mix(p['bld'], p['light'], 0.18))
    s += rect(18, c.top + 16, W - 36, 14, fill=p['bld'])
    for k in range(int((W - 60) // 16)):
        s += rect(26 + k * 16, c.top + 20, 10, 6, fill=mix(p['bld'], p['light'], 0.28))   # the worn letters of a sign
    # tall windows of many panes, in threes
    group_w = 70
    ng = max(1, int((W - 20) // (group_w + 16)))
    x0 = (W - (ng * group_w + (ng - 1) * 16)) / 2.0
    y = c.top + 48
    while y + 60 < c.g - 70:
        for gi in range(ng):
            for k in range(3):
                x = x0 + gi * (group_w + 16) + k * 25
                lit = rng.random() < 0.3
                s += path(arch_path(x, y, 20, 54), fill=p['light'] if lit else c.dim)
                if lit:
                    s += path(arch_path(x - 3, y - 3, 26, 60), fill=p['light'], op=0.14)
                grid = p['bld'] if lit else brick
                for yy in (y + 20, y + 32, y + 44):
                    s += line(x, yy, x + 20, yy, stroke=grid, sw=1.2)
                s += line(x + 10, y + 10, x + 10, y + 54, stroke=grid, sw=1.2)
            s += rect(x0 + gi * (group_w + 16) - 3, y + 54, group_w + 6, 4, fill=band)   # the sill
        y += 90
    # a loading bay with doors on the ground floor, a hoist beam and a chain over it
    bx = W - 62 if W > 215 else W / 2.0 - 24
    s += rect(bx, c.g - 58, 48, 58, fill=darken(p['bld'], 0.4))
    s += line(bx, c.g - 58, bx + 48, c.g, stroke=brick, sw=2) + line(bx + 48, c.g - 58, bx, c.g, stroke=brick, sw=2)
    s += rect(bx + 20, c.g - 80, 8, 16, fill=band) + rect(bx + 6, c.g - 84, 36, 5, fill=band)
    s += line(bx + 40, c.g - 80, bx + 40, c.g - 62, stroke=band, sw=1.2)
    if W > 215:
        # a gas lamp on a bracket
        s += rect(28, c.g - 78, 18, 3, fill=p['bld']) + rect(38, c.g - 76, 8, 12, fill=p['light'])
        s += circle(42, c.g - 70, 14, fill=p['light'], op=0.16)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges(c.top + 5)
    return s

# ---------------------------------------------------------------- Sea
def sea(c):
    W, p, rng = c.W, c.p, c.rng
    s = ''
    wet = mix(p['bld'], p['sky1'], 0.12)
    foam = p['light']
    kind = {'low': 'hull', 'mid': 'warehouse', 'high': 'tower'}[c.cls]
    if c.v == 'b':
        kind = {'low': 'boathouse', 'mid': 'hull', 'high': 'station'}[c.cls]
    if kind in ('boathouse', 'station'):
        s += (sea_boathouse if kind == 'boathouse' else sea_station)(c, wet, foam)
    elif kind == 'hull':
        # a ship laid up in dock: deck on the roof line, masts above it
        mx = [W * 0.3] + ([W * 0.72] if W >= 300 else [])
        for x in mx:
            # masts struck down to their stumps while the ship is laid up
            s += rect(x - 3, 3, 6, c.top, fill=p['bld'])
            s += line(x - 22, 9, x + 22, 9, stroke=p['bld'], sw=3.5)
            s += line(x, 4, 2, c.top - 8, stroke=p['bld'], sw=1.2) + line(x, 4, W - 2, c.top - 8, stroke=p['bld'], sw=1.2)
        s += circle(mx[0] + 16, 16, 3.5, fill=foam, op=0.9) + circle(mx[0] + 16, 16, 8, fill=foam, op=0.2)  # riding light
        s += c.body()
        s += rect(0, c.top - 8, W, 8, fill=p['bld'])
        for x in range(4, W - 2, 12):
            s += line(x, c.top - 8, x, c.top, stroke=wet, sw=1.5)
        # planks and a row of portholes
        for y in range(c.top + 16, c.g - 20, 14):
            s += line(0, y, W, y, stroke=wet, sw=1.3)
        for row in range(0, (c.g - c.top - 40) // 70):
            yy = c.top + 34 + row * 70
            for x in c.columns(16, 38, 16):
                lit = rng.random() < 0.3
                s += circle(x + 8, yy, 8, fill=mix(p['bld'], p['sky1'], 0.3))
                s += circle(x + 8, yy, 5.5, fill=foam if lit else c.dim)
                if lit:
                    s += circle(x + 8, yy, 11, fill=foam, op=0.15)
        s += rect(0, c.g - 26, W, 8, fill=mix(p['bld'], p['sky1'], 0.25))    # wale
    else:
        if kind == 'tower':
            # a harbour tower with a beacon lantern on one end of the roof
            lx = 14 if c.v == 'a' else W - 50
            s += rect(lx + 4, 10, 28, c.top - 10, fill=p['bld'])
            s += path(P((lx, 12), (lx + 18, 1), (lx + 36, 12)), fill=p['bld'])
            s += rect(lx + 9, 14, 18, 12, fill=foam)
            s += circle(lx + 18, 20, 20, fill=foam, op=0.14)
        else:
            # a crane arm over the warehouse roof
            s += rect(W - 30, 3, 8, c.top - 3, fill=p['bld'])
            s += line(W - 26, 5, 10, 12, stroke=p['bld'], sw=3.5)
            s += line(14, 12, 14, 22, stroke=p['bld'], sw=1.4)
            s += rect(8, 20, 12, 6, fill=p['bld'])
        s += c.body()
        s += rect(0, c.top, W, 6, fill=wet)
        if kind == 'tower':
            # painted bands like a day-mark, so the tower reads from far off
            for y in range(c.top + 40, c.g - 40, 80):
                s += rect(0, y, W, 40, fill=mix(p['bld'], p['sky1'], 0.16))
        else:
            for x in range(10, W - 4, 10):
                s += line(x, c.top + 6, x, c.g, stroke=wet, sw=1.2)
        dw = 40 if W > 215 else 34
        dx = (W - dw) / 2.0
        y = c.top + 22
        side = [x for x in c.columns(18, 46, 18) if x + 18 < dx - 8 or x > dx + dw + 8]
        while y + 52 < c.g - 70:
            # a loading door on every floor, hatched shut or open and lit
            open_ = rng.random() < 0.3
            s += rect(dx, y, dw, 44, fill=foam if open_ else wet, op=0.9 if open_ else None)
            if open_:
                s += rect(dx - 4, y - 4, dw + 8, 52, fill=foam, op=0.14)
                s += rect(dx + 4, y + 20, 10, 24, fill=p['bld'])            # a crate in the doorway
            else:
                s += line(dx, y, dx + dw, y + 44, stroke=p['bld'], sw=2.5) + line(dx + dw, y, dx, y + 44, stroke=p['bld'], sw=2.5)
            for x in side:
                if rng.random() < 0.6:
                    s += c.window(x, y + 8, 18, 22)
            y += 64
        s += rect(dx - 6, c.g - 70, dw + 12, 70, fill=wet)
        s += rect(dx, c.g - 64, dw, 64, fill=darken(p['bld'], 0.4))
        s += rect(W / 2.0 - 3, c.top + 8, 6, 14, fill=mix(p['bld'], p['sky1'], 0.3))      # hoist beam
        s += circle(dx - 14, c.g - 54, 4.5, fill=foam, op=0.95) + circle(dx - 14, c.g - 54, 11, fill=foam, op=0.18)
    # pilings in the water and the foam line
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    for x in range(8, W - 4, 30):
        s += rect(x, c.g, 8, FOUND, fill=wet)
    s += path('M 0 %s ' % fmt(float(c.g + 4)) + ' '.join('Q %s %s %s %s' % (fmt(x + 7.5), fmt(float(c.g + 9)), fmt(x + 15.0), fmt(float(c.g + 4)))
              for x in [k * 15.0 for k in range(int(W // 15) + 1)]), stroke=foam, sw=2, op=0.55)
    s += c.edges()
    return s

def sea_boathouse(c, wet, foam):
    """A boathouse of tarred boards under a pitched roof, its boat door open on a lit shed
    with nets hung to dry, barrels and lobster pots stacked by it."""
    W, p, rng = c.W, c.p, c.rng
    tar = mix(p['bld'], p['sky1'], 0.08)
    s = ''
    # the pitched roof: its ridge in the band over the roof line, a vent at the ridge
    s += path(P((0, c.top + 2), (W / 2.0, c.top - 26), (W, c.top + 2)), fill=p['bld'])
    s += rect(W / 2.0 - 8, c.top - 30, 16, 8, fill=p['bld'])
    s += line(6, c.top - 1, W / 2.0, c.top - 24, stroke=wet, sw=2) + line(W / 2.0, c.top - 24, W - 6, c.top - 1, stroke=wet, sw=2)
    s += rect(0, c.top, W, c.H - c.top, fill=tar)
    # upright boards
    for x in range(7, W - 3, 9):
        s += line(x, c.top + 4, x, c.g, stroke=p['bld'], sw=1.4)
    # a loft door under the eaves, and its hoist
    s += rect(W / 2.0 - 16, c.top + 14, 32, 34, fill=c.dim)
    s += line(W / 2.0 - 16, c.top + 14, W / 2.0 + 16, c.top + 48, stroke=p['bld'], sw=2)
    s += rect(W / 2.0 - 3, c.top + 4, 6, 10, fill=mix(p['bld'], p['sky1'], 0.3))
    # the boat door, open on a dark shed: a lantern inside lights the nets hung to dry and the
    # boat laid up under them
    dw = min(W - 80.0, 104.0)
    dx = (W - dw) / 2.0
    dh = min(104.0, c.g - c.top - 90.0)
    inside = mix(p['bld'], foam, 0.05)
    s += rect(dx - 6, c.g - dh - 6, dw + 12, dh + 6, fill=wet)
    s += rect(dx, c.g - dh, dw, dh, fill=inside)
    lx, ly = dx + dw * 0.7, c.g - dh + 22
    s += circle(lx, ly + 6, 16, fill=foam, op=0.2)
    s += rect(lx - 4, ly, 8, 10, rx=2, fill=foam) + line(lx, c.g - dh, lx, ly, stroke=p['bld'], sw=1.2)
    for k in range(1, 4):
        x = dx + dw * k / 4.0
        s += path('M %s %s Q %s %s %s %s' % (fmt(x - 13), fmt(float(c.g - dh)), fmt(x), fmt(float(c.g - dh + 36)), fmt(x + 13), fmt(float(c.g - dh))),
                  stroke=foam, sw=1.2, op=0.35)
        s += line(x, c.g - dh, x, c.g - dh + 26, stroke=foam, sw=1, op=0.3)
    s += path(P((dx + 8, c.g), (dx + dw * 0.22, c.g - 24), (dx + dw * 0.82, c.g - 26), (dx + dw - 6, c.g - 12), (dx + dw - 10, c.g)), fill=p['bld'])  # a boat's hull
    s += line(dx + dw * 0.22, c.g - 24, dx + dw * 0.82, c.g - 26, stroke=foam, sw=1.6, op=0.5)               # its gunwale in the lantern light
    # windows of four panes on the upper floors
    for row in range(max(0, int((c.g - dh - c.top - 90) // 80))):
        yy = c.top + 70 + row * 80
        for x in c.columns(22, 60, 22):
            s += c.window(x, yy, 22, 26)
    # barrels and a stack of pots beside the door
    for x in (dx - 24, dx + dw + 4):
        if 0 <= x <= W - 20:
            s += rect(x, c.g - 22, 20, 22, rx=4, fill=mix(p['bld'], p['sky1'], 0.22))
            s += line(x, c.g - 15, x + 20, c.g - 15, stroke=p['bld'], sw=1.4) + line(x, c.g - 7, x + 20, c.g - 7, stroke=p['bld'], sw=1.4)
    return s

def sea_station(c, wet, foam):
    """The harbour master's station: a signal mast with flags over a railed roof, a tide gauge
    painted down its side, paired portholes and railed galleries."""
    W, p, rng = c.W, c.p, c.rng
    plaster = mix(p['bld'], p['sky1'], 0.1)
    rail = mix(p['bld'], p['sky1'], 0.3)
    s = ''
    # the signal mast and its yard, flags run up
    mx = W - 40 if W > 215 else W - 34
    s += rect(mx - 2.5, 0, 5, c.top, fill=p['bld'])
    s += line(mx - 26, 6, mx + 26, 6, stroke=p['bld'], sw=3)
    for k, x in enumerate((mx - 24, mx - 14, mx + 12, mx + 22)):
        col = foam if k % 2 == 0 else mix(foam, p['bld'], 0.55)
        s += poly([(x, 7), (x + 8, 7), (x + 4, 17)], fill=col, fop=0.85)
    s += line(mx, 2, 4, c.top - 2, stroke=p['bld'], sw=1.1)
    # a railing round the roof
    s += rect(0, c.top - 12, W, 2.5, fill=p['bld'])
    for x in range(2, W, 10):
        s += rect(x, c.top - 12, 2, 12, fill=p['bld'])
    s += rect(0, c.top, W, c.H - c.top, fill=plaster)
    s += rect(0, c.top, W, 7, fill=rail)
    # the tide gauge: a white-and-black ruler down the left side
    for k, y in enumerate(range(c.top + 20, c.g - 10, 14)):
        s += rect(8, y, 10, 14, fill=foam if k % 2 == 0 else p['bld'], op=0.8 if k % 2 == 0 else None)
    # floors of paired portholes; a railed gallery every second floor
    y = c.top + 34
    floor = 0
    cols = [x for x in c.columns(34, 44, 30)]
    while y + 40 < c.g - 60:
        for x in cols:
            lit = rng.random() < 0.3
            for k in (0, 1):
                s += circle(x + 15, y + 4 + k * 22, 10, fill=rail)
                s += circle(x + 15, y + 4 + k * 22, 7, fill=foam if lit else c.dim)
                if lit:
                    s += circle(x + 15, y + 4 + k * 22, 13, fill=foam, op=0.13)
        if floor % 2 == 1:
            gy = y + 40
            s += rect(24, gy, W - 30, 4, fill=rail)
            s += rect(24, gy - 14, W - 30, 2, fill=rail)
            for x in range(26, W - 6, 8):
                s += rect(x, gy - 14, 1.6, 14, fill=rail)
        y += 74
        floor += 1
    # the door, and the lamp of the watch over it
    s += rect(W / 2.0 - 18, c.g - 56, 36, 56, fill=darken(p['bld'], 0.4))
    s += rect(W / 2.0 - 22, c.g - 60, 44, 5, fill=rail)
    s += circle(W / 2.0, c.g - 70, 5, fill=foam) + circle(W / 2.0, c.g - 70, 12, fill=foam, op=0.2)
    return s

# ---------------------------------------------------------------- Maelstrom
def jag(rng, x0, y0, x1, y1, n, amp):
    """Points along a rock edge from (x0, y0) to (x1, y1), jittered to one side only."""
    pts = []
    for i in range(1, n):
        t = i / float(n)
        x = x0 + (x1 - x0) * t
        y = y0 + (y1 - y0) * t
        d = rng.uniform(0, amp)
        # push towards the inside of the rock
        dx, dy = (y1 - y0), -(x1 - x0)
        L = math.hypot(dx, dy) or 1
        pts.append((x - dx / L * d, y - dy / L * d))
    return pts

def maelstrom(c):
    if c.v == 'b':
        return maelstrom_columns(c)
    W, p, rng = c.W, c.p, c.rng
    lit = p['light']
    face = mix(p['bld'], p['sky1'], 0.2)
    face2 = mix(p['bld'], p['sky1'], 0.1)
    s = ''
    # a wrecked mast stuck in the rock, leaning into the storm, a rag of sail on its yard
    mx = rng.uniform(W * 0.55, W * 0.8) if c.v == 'a' else rng.uniform(W * 0.2, W * 0.4)
    lean = rng.uniform(-18, 18)
    lean *= 0.5
    # not on a low rock: its top carries the spikes, and the mast would stand in front of them
    if c.cls != 'low':
        s += line(mx, c.top + 10, mx + lean, 2, stroke=p['bld'], sw=5)
        yx = mx + lean * 0.7
        s += line(yx - 18, 8, yx + 14, 12, stroke=p['bld'], sw=3)
        s += path('M %s 10 Q %s 22 %s 36 L %s 28 L %s 14 Z' % (fmt(yx - 14), fmt(yx - 26), fmt(yx - 12), fmt(yx - 5), fmt(yx)),
                  fill=mix(p['bld'], p['sky1'], 0.35))
    # rock pillar: straight sides so it stands like a wall, jagged spurs at the top corners
    top = [(0, c.top - rng.randint(14, 26)), (rng.randint(14, 26), c.top - rng.randint(0, 6))]
    top += jag(rng, top[-1][0], c.top, W - 26, c.top, 8, 6)
    top += [(W - rng.randint(12, 22), c.top - rng.randint(10, 24)), (W, c.top - rng.randint(0, 6))]
    left = jag(rng, 0, c.g, 0, c.top, 6, 5)
    right = jag(rng, W, c.top, W, c.g, 6, 5)
    pts = [(0, c.H)] + left + top + right + [(W, c.H)]
    s += poly(pts, fill=p['bld'])
    # slanted strata: broad facets a shade lighter
    y = c.top + rng.uniform(20, 50)
    while y < c.g - 30:
        h = rng.uniform(30, 60)
        sl = rng.uniform(-25, 25)
        s += poly([(4, y), (W - 4, y + sl), (W - 4, y + sl + h * 0.35), (4, y + h)], fill=face2)
        y += h + rng.uniform(40, 80)
    # the storm light catches the tops of the rock
    s += polyline(top, stroke=lit, sw=2.2, op=0.45)
    for (x0, y0), (x1, y1) in zip(top[:-1], top[1:]):
        if rng.random() < 0.6:
            s += poly([(x0, y0), (x1, y1), (x1 - 3, y1 + 12), (x0 + 3, y0 + 12)], fill=face)
    # a wreck driven into the rock face, bow first: side view of the hull, planks along it
    if c.cls != 'low' or c.v == 'b':
        L = min(160.0, W - 70.0)
        hh = L * 0.32
        wx = rng.uniform(20, W - L - 40)
        wy = rng.uniform(c.top + 40, max(c.top + 41, c.g - 160))
        ang = rng.uniform(-22, -8) * (1 if c.v == 'a' else -1)
        hullc = mix(p['bld'], p['sky1'], 0.4)
        g = ''
        g += path('M 0 0 L %s %s Q %s %s %s %s L %s %s Q 0 %s 0 %s Z' % (
            fmt(L), fmt(-hh * 0.3), fmt(L * 0.97), fmt(hh * 0.6), fmt(L * 0.72), fmt(hh),
            fmt(L * 0.14), fmt(hh), fmt(hh), fmt(hh * 0.45)), fill=hullc)
        for k in (0.3, 0.55, 0.8):
            g += path('M 2 %s Q %s %s %s %s' % (fmt(hh * k), fmt(L * 0.6), fmt(hh * (k + 0.05)), fmt(L * (0.98 - 0.2 * k)), fmt(hh * (k * 1.1 - 0.35))),
                      stroke=p['bld'], sw=1.6)
        g += line(0, 0, L, -hh * 0.3, stroke=lighten(hullc, 0.15), sw=2.4)                      # the rail
        g += line(L * 0.45, -hh * 0.14, L * 0.52, -hh * 1.3, stroke=hullc, sw=4)                  # stump of a mast
        for x in (0.3, 0.5, 0.7):
            g += circle(L * x, hh * 0.32, 3.2, fill=p['bld'])
        g += poly([(L * 0.2, hh * 0.5), (L * 0.34, hh * 0.42), (L * 0.3, hh * 0.8)], fill=p['bld'])  # stove-in planks
        s += group(g, tr='translate(%s %s) rotate(%s)' % (fmt(wx), fmt(wy), fmt(ang)))
        # rock closing over the stern, so the hull sits in the cliff rather than on it
        s += poly([(wx - 10, wy - 30), (wx + 18, wy - 6), (wx + 24, wy + 40), (wx + 6, wy + 70), (wx - 16, wy + 60)], fill=p['bld'])
    # fissures, faintly glowing
    for _ in range(1 + int(W // 200)):
        x = rng.uniform(30, W - 30)
        y = rng.uniform(c.top + 40, c.g - 80)
        pts = [(x, y)]
        for k in range(3):
            x += rng.choice((-1, 1)) * rng.uniform(6, 12)
            y += rng.uniform(14, 22)
            pts.append((x, y))
        s += polyline(pts, stroke=lit, sw=7, op=0.12)
        s += polyline(pts, stroke=lit, sw=2, op=0.6)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.2))
    s += path('M 0 %s ' % fmt(float(c.g + 3)) + ' '.join('Q %s %s %s %s' % (fmt(x + 10.0), fmt(float(c.g - 4)), fmt(x + 20.0), fmt(float(c.g + 3)))
              for x in [k * 20.0 for k in range(int(W // 20) + 1)]), stroke=lit, sw=2, op=0.4)
    return s

def maelstrom_columns(c):
    """The other Maelstrom rock: a stack of basalt columns, their tops stepped in the band over
    the roof line, kelp hanging from the ledges, a drowned lantern on a chain and a cave mouth."""
    W, p, rng = c.W, c.p, c.rng
    lit = p['light']
    s = ''
    n = max(4, int(round(W / 36.0)))
    cw = W / float(n)
    heights = [rng.randint(2, 28) for _ in range(n)]
    heights[0] = min(heights[0], 10)
    heights[-1] = min(heights[-1], 10)
    for i in range(n):
        x0, x1 = i * cw, (i + 1) * cw
        top = c.top - heights[i]
        shade = mix(p['bld'], p['sky1'], 0.04 + 0.13 * ((i * 3) % 4) / 3.0)
        # a column: a bevelled top, one lit face, a darker one
        s += poly([(x0, c.H), (x0, top + 4), (x0 + 4, top), (x1 - 4, top), (x1, top + 4), (x1, c.H)], fill=shade)
        s += poly([(x0 + 4, top), (x1 - 4, top), (x1 - 8, top + 5), (x0 + 8, top + 5)], fill=mix(p['bld'], p['sky1'], 0.3))
        s += line(x0 + 4, top + 1, x1 - 4, top + 1, stroke=lit, sw=1.6, op=0.45)
        s += rect(x1 - 3, top + 6, 3, c.g - top - 6, fill=p['bld'])
        # cracks across the column
        for yy in range(int(top + rng.randint(40, 90)), c.g - 20, rng.randint(70, 120)):
            s += line(x0 + 2, yy, x1 - 3, yy + rng.uniform(-6, 6), stroke=p['bld'], sw=1.6)
    # kelp hung from a ledge, swaying
    for _ in range(max(2, n // 2)):
        x = rng.uniform(10, W - 10)
        y0 = c.top + rng.uniform(20, 70)
        L = rng.uniform(40, 90)
        s += path('M %s %s Q %s %s %s %s Q %s %s %s %s' % (fmt(x), fmt(y0), fmt(x + 8), fmt(y0 + L * 0.3), fmt(x), fmt(y0 + L * 0.55),
                  fmt(x - 8), fmt(y0 + L * 0.8), fmt(x + 2), fmt(y0 + L)), stroke=mix(p['bld'], lit, 0.25), sw=3)
    # a ship's lantern on a chain, still burning
    lx = W * (0.3 if W > 215 else 0.5)
    ly = c.top + min(120.0, (c.g - c.top) * 0.35)
    for k in range(int((ly - c.top - 8) // 8)):
        s += ellipse(lx, c.top + 6 + k * 8, 2, 3.5, stroke=mix(p['bld'], p['sky1'], 0.5), sw=1.2)
    s += rect(lx - 7, ly, 14, 16, rx=2, fill=lit)
    s += rect(lx - 9, ly - 3, 18, 4, fill=p['bld']) + rect(lx - 9, ly + 15, 18, 4, fill=p['bld'])
    s += line(lx, ly, lx, ly + 16, stroke=p['bld'], sw=1.4)
    s += circle(lx, ly + 8, 22, fill=lit, op=0.13)
    # a sea cave at the foot, the surf glowing inside
    cwid = min(100.0, W * 0.4)
    cx = W * 0.62 - cwid / 2.0
    s += path(arch_path(cx, c.g - 70, cwid, 70), fill=darken(p['bld'], 0.5))
    s += path('M %s %s Q %s %s %s %s' % (fmt(cx + 8), fmt(float(c.g - 6)), fmt(cx + cwid / 2.0), fmt(float(c.g - 18)), fmt(cx + cwid - 8), fmt(float(c.g - 6))),
              stroke=lit, sw=2.4, op=0.55)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.2))
    s += path('M 0 %s ' % fmt(float(c.g + 3)) + ' '.join('Q %s %s %s %s' % (fmt(x + 10.0), fmt(float(c.g - 4)), fmt(x + 20.0), fmt(float(c.g + 3)))
              for x in [k * 20.0 for k in range(int(W // 20) + 1)]), stroke=lit, sw=2, op=0.4)
    return s

# ---------------------------------------------------------------- Castle
def castle(c):
    if c.v == 'b':
        return castle_chapel(c)
    W, p, rng = c.W, c.p, c.rng
    stone = mix(p['bld'], p['sky1'], 0.1)
    s = ''
    # battlements: merlons stand in the band above the roof line
    mw, gap = 20, 16
    n = int((W + gap) // (mw + gap))
    x0 = (W - (n * mw + (n - 1) * gap)) / 2.0
    for i in range(n):
        x = x0 + i * (mw + gap)
        s += rect(x, c.top - 20, mw, 22, fill=p['bld'])
    if c.cls == 'high' or (c.cls == 'mid' and c.v == 'b'):
        # a squat turret with a pointed cap on one corner
        tx = 0 if c.v == 'a' else W - 46
        s += rect(tx, c.top - 18, 46, 20, fill=p['bld'])
        s += path(P((tx - 4, c.top - 18), (tx + 23, 0), (tx + 50, c.top - 18)), fill=p['bld'])
        s += c.window(tx + 18, c.top - 14, 10, 14, lit=True, shape='pointed', bars=False)
    s += c.body()
    s += rect(0, c.top, W, 10, fill=stone)
    # machicolations under the walkway
    for x in range(4, W - 8, 18):
        s += path(P((x, c.top + 10), (x + 12, c.top + 10), (x + 9, c.top + 22), (x + 3, c.top + 22)), fill=stone)
    # coursed stone
    for row, y in enumerate(range(c.top + 36, c.g, 16)):
        s += line(0, y, W, y, stroke=stone, sw=1.2)
        for x in range(12 + (row % 2) * 18, W, 36):
            s += line(x, y, x, y + 16, stroke=stone, sw=1.2)
    # lancet windows and arrow slits, candle-lit
    cols = c.columns(22, 54, 18)
    y = c.top + 44
    floor = 0
    while y + 50 < c.g - 70:
        for i, x in enumerate(cols):
            if (i + floor) % 2 == 0:
                s += rect(x - 3, y - 3, 24, 46, fill=stone)
                s += c.window(x, y, 18, 40, shape='pointed', lit=rng.random() < 0.35)
            else:
                s += c.window(x + 7, y + 6, 5, 28, lit=rng.random() < 0.3, bars=False)
        y += 68
        floor += 1
    # a gate or a buttress at the foot
    if W >= 300:
        gx = W / 2.0 - 30
        s += path(pointed_path(gx - 6, c.g - 76, 72, 76), fill=stone)
        s += path(pointed_path(gx, c.g - 70, 60, 70), fill=darken(p['bld'], 0.4))
        for x in range(int(gx + 8), int(gx + 60), 10):
            s += line(x, c.g - 56, x, c.g, stroke=stone, sw=2)
        s += line(gx, c.g - 30, gx + 60, c.g - 30, stroke=stone, sw=2)
        s += circle(gx - 16, c.g - 60, 5, fill=p['light']) + circle(gx - 16, c.g - 60, 12, fill=p['light'], op=0.2)
    else:
        s += c.window(W / 2.0 - 10, c.g - 56, 20, 40, shape='pointed', lit=True)
    if c.v == 'b' and W >= 300:
        # a torn banner hung from the walkway
        bx = W * 0.22
        s += path(P((bx, c.top + 22), (bx + 34, c.top + 22), (bx + 34, c.top + 120), (bx + 17, c.top + 104), (bx, c.top + 120)), fill=p['sky1'])
        s += circle(bx + 17, c.top + 56, 8, fill=p['light'], op=0.6)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges()
    return s

def castle_chapel(c):
    """The other Castle look: a chapel block under a slate roof with cresting, pinnacles at its
    corners, buttresses between tall paired lancets, a rose window and a studded door."""
    W, p, rng = c.W, c.p, c.rng
    ashlar = mix(p['bld'], p['sky1'], 0.06)
    stone = mix(p['bld'], p['sky1'], 0.17)
    s = ''
    # a low slate roof with iron cresting, rising from the walls' top
    s += path(P((8, c.top + 2), (30, c.top - 16), (W - 30, c.top - 16), (W - 8, c.top + 2)), fill=p['bld'])
    for x in range(34, W - 32, 12):
        s += line(x, c.top - 16, x, c.top - 22, stroke=p['bld'], sw=2)
        s += path(P((x - 3, c.top - 22), (x, c.top - 27), (x + 3, c.top - 22)), fill=p['bld'])
    s += line(30, c.top - 20, W - 30, c.top - 20, stroke=p['bld'], sw=1.5)
    # pinnacles at the corners
    for x in (0, W - 14):
        s += rect(x, c.top - 12, 14, 14, fill=p['bld'])
        s += path(P((x, c.top - 12), (x + 7, c.top - 30), (x + 14, c.top - 12)), fill=p['bld'])
    s += rect(0, c.top, W, c.H - c.top, fill=ashlar)
    # a parapet of little trefoil arches under the roof
    s += rect(0, c.top, W, 14, fill=stone)
    for x in range(4, W - 10, 14):
        s += path(arch_path(x, c.top + 4, 9, 10), fill=p['bld'])
    # buttresses: lighter piers with set-offs, between bays of paired lancets
    bays = max(2, int(W // 72))
    bw = W / float(bays)
    for i in range(bays + 1):
        x = min(max(i * bw - 7, 0), W - 14)
        s += rect(x, c.top + 14, 14, c.g - c.top - 14, fill=stone)
        for yy in range(c.top + 90, c.g - 20, 110):
            s += path(P((x - 2, yy), (x + 16, yy), (x + 16, yy + 6), (x - 2, yy + 12)), fill=mix(p['bld'], p['sky1'], 0.25))
    rose = c.cls != 'low'
    y = c.top + 30
    if rose:
        # a rose window in the middle bay, candle-lit through its tracery
        cx, cy, r = W / 2.0 if bays % 2 else bw * (bays // 2) + bw / 2.0 - bw / 2.0, c.top + 62, min(34.0, bw * 0.38)
        cx = bw * (bays // 2) + (bw / 2.0 if bays % 2 else 0)
        if bays % 2 == 0:
            cx = bw * (bays // 2 - 0.5)
        s += circle(cx, cy, r + 5, fill=stone)
        s += circle(cx, cy, r, fill=p['light'])
        s += circle(cx, cy, r + 10, fill=p['light'], op=0.12)
        for k in range(8):
            a = math.radians(k * 45)
            s += line(cx, cy, cx + r * math.cos(a), cy + r * math.sin(a), stroke=p['bld'], sw=2.6)
        s += circle(cx, cy, r * 0.35, fill=p['bld']) + circle(cx, cy, r * 0.2, fill=p['light'])
        y = c.top + 116
    while y + 70 < c.g - 80:
        for i in range(bays):
            bx = i * bw + bw / 2.0
            if rose and abs(bx - cx) < 4 and y < c.top + 130:
                continue
            lit = rng.random() < 0.35
            for k in (-1, 1):
                s += c.window(bx + k * 10 - 7, y, 14, 58, shape='pointed', lit=lit, bars=False)
            s += path(pointed_path(bx - 20, y - 8, 40, 12), fill=stone)     # a hood mould over the pair
        y += 96
    # the door: pointed, studded, under a gable
    dx = bw * (bays // 2) + (bw / 2.0 if bays % 2 else 0) - 22
    if bays % 2 == 0:
        dx = bw * (bays // 2 - 0.5) - 22
    s += path(P((dx - 10, c.g - 72), (dx + 22, c.g - 100), (dx + 54, c.g - 72)), fill=stone)
    s += path(pointed_path(dx - 4, c.g - 72, 52, 72), fill=stone)
    s += path(pointed_path(dx, c.g - 68, 44, 68), fill=mix(p['bld'], p['light'], 0.12))
    for yy in range(c.g - 50, c.g - 4, 12):
        for xx in (dx + 8, dx + 22, dx + 36):
            s += circle(xx, yy, 1.8, fill=p['bld'])
    s += circle(dx - 16, c.g - 58, 5, fill=p['light']) + circle(dx - 16, c.g - 58, 12, fill=p['light'], op=0.2)
    s += rect(0, c.g, W, FOUND, fill=darken(p['bld'], 0.3))
    s += c.edges(c.top + 14)
    return s

DRAW = dict(paris=paris, london=london, sea=sea, maelstrom=maelstrom, castle=castle)

def build(chapters=CHAPTERS):
    out = []
    for ch in chapters:
        for cls in ('low', 'mid', 'high'):
            for w in WIDTHS:
                for v in VARIANTS:
                    c = Ctx(ch, cls, w, v)
                    name = 'building_%s_%s_%d_%s' % (ch, cls, w, v)
                    svg(name, w, c.H, DRAW[ch](c))
                    out.append((name, ch, cls, w, v, c.H, c.H - ORN))
    return out

if __name__ == '__main__':
    import sys
    build(sys.argv[1:] or CHAPTERS)
