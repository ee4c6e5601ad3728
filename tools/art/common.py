import math, os, random
# the drawings go straight into the game's content folder
OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'content', 'art'))

def fmt(v):
    if isinstance(v, float):
        s = ('%.2f' % v).rstrip('0').rstrip('.')
        return '0' if s == '-0' else s
    return str(v)

def svg(name, w, h, body, defs=''):
    """w, h in hundredths of a world unit (= pixels at the file's own size)."""
    W, H = fmt(w), fmt(h)
    txt = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %s %s" width="%s" height="%s">\n' % (W, H, W, H))
    if defs:
        txt += '<defs>\n' + defs + '</defs>\n'
    txt += body
    txt += '</svg>\n'
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + '.svg'), 'w') as f:
        f.write(txt)
    return name

def attrs(fill=None, stroke=None, sw=None, op=None, fop=None, tr=None, extra=''):
    a = ''
    a += ' fill="%s"' % (fill if fill else 'none')
    if stroke:
        a += ' stroke="%s"' % stroke
        if sw is not None: a += ' stroke-width="%s"' % fmt(sw)
        a += ' stroke-linejoin="round" stroke-linecap="round"'
    if op is not None: a += ' opacity="%s"' % fmt(op)
    if fop is not None: a += ' fill-opacity="%s"' % fmt(fop)
    if tr: a += ' transform="%s"' % tr
    return a + extra

def path(d, **k): return '<path d="%s"%s/>\n' % (d, attrs(**k))
def rect(x, y, w, h, rx=None, **k):
    r = ' rx="%s"' % fmt(rx) if rx else ''
    return '<rect x="%s" y="%s" width="%s" height="%s"%s%s/>\n' % (fmt(x), fmt(y), fmt(w), fmt(h), r, attrs(**k))
def circle(cx, cy, r, **k): return '<circle cx="%s" cy="%s" r="%s"%s/>\n' % (fmt(cx), fmt(cy), fmt(r), attrs(**k))
def ellipse(cx, cy, rx, ry, **k): return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>\n' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), attrs(**k))
def line(x1, y1, x2, y2, **k): return '<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>\n' % (fmt(x1), fmt(y1), fmt(x2), fmt(y2), attrs(**k))
def poly(pts, **k):
    return '<polygon points="%s"%s/>\n' % (' '.join('%s,%s' % (fmt(float(x)), fmt(float(y))) for x, y in pts), attrs(**k))
def polyline(pts, **k):
    return '<polyline points="%s"%s/>\n' % (' '.join('%s,%s' % (fmt(float(x)), fmt(float(y))) for x, y in pts), attrs(**k))
def group(body, tr=None, op=None):
    a = ''
    if tr: a += ' transform="%s"' % tr
    if op is not None: a += ' opacity="%s"' % fmt(op)
    return '<g%s>\n%s</g>\n' % (a, body)

def lingrad(id, x1, y1, x2, y2, c1, c2, o1=1, o2=1):
    return ('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/><stop offset="1" stop-color="%s" stop-opacity="%s"/>'
            '</linearGradient>\n' % (id, fmt(x1), fmt(y1), fmt(x2), fmt(y2), c1, fmt(o1), c2, fmt(o2)))
def radgrad(id, cx, cy, r, c1, c2, o1=1, o2=1):
    return ('<radialGradient id="%s" cx="%s" cy="%s" r="%s" gradientUnits="userSpaceOnUse">'
            '<stop offset="0" stop-color="%s" stop-opacity="%s"/><stop offset="1" stop-color="%s" stop-opacity="%s"/>'
            '</radialGradient>\n' % (id, fmt(cx), fmt(cy), fmt(r), c1, fmt(o1), c2, fmt(o2)))

def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r1 if i % 2 == 0 else r2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts

def P(*pts):
    """'M x y L ...' from numbers, for quick polygons as paths."""
    s = 'M %s %s' % (fmt(float(pts[0][0])), fmt(float(pts[0][1])))
    for x, y in pts[1:]:
        s += ' L %s %s' % (fmt(float(x)), fmt(float(y)))
    return s + ' Z'
