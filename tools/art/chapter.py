from common import *
from palette import *
import sky, skyline, buildings, ombrel

def picture(ch):
    W, H = 800, 450
    d, s = sky.sky_body(ch, W, H, 'csky')
    far, fw, fh = skyline.layer(ch, 'far')
    near, nw, nh = skyline.layer(ch, 'near')
    off = {'paris': 1350, 'london': 250, 'sea': 1250, 'maelstrom': 1300, 'castle': 1150}[ch]
    s += group(far, tr='translate(%s %s) scale(0.5)' % (fmt(-off * 0.5), fmt(H - fh * 0.5)))
    s += group(near, tr='translate(%s %s) scale(0.55)' % (fmt(-300.0), fmt(H - nh * 0.55)))
    # a few roofs of the chapter in front
    x = -20.0
    for cls, w, v in (('mid', 300, 'a'), ('low', 215, 'b'), ('high', 445, 'b')) if ch != 'sea' else (('low', 445, 'a'), ('mid', 300, 'a'), ('high', 300, 'b')):
        c = buildings.Ctx(ch, cls, w, v)
        k = 0.5
        body = buildings.DRAW[ch](c)
        if x > 200 and x < 480:
            x += 190          # leave the middle open for the flier
        s += group(body, tr='translate(%s %s) scale(%s)' % (fmt(x), fmt(H - (c.H - buildings.FOUND) * k), fmt(k)))
        x += w * k
    s += group(ombrel.feather_smoke(), tr='translate(268 186) scale(1.3)')
    s += group(ombrel.figure('fly_1'), tr='translate(370 130) scale(1.5)')
    # the rasteriser has no clip paths: the frame's ink is laid over whatever the picture drew
    # past the inner line, so nothing shows between the line and the edge
    ink = '#1a1410'
    s += rect(0, 0, W, 14, fill=ink) + rect(0, H - 14, W, 14, fill=ink)
    s += rect(0, 0, 14, H, fill=ink) + rect(W - 14, 0, 14, H, fill=ink)
    s += rect(5, 5, W - 10, H - 10, rx=6, stroke=ink, sw=10)
    s += rect(14, 14, W - 28, H - 28, rx=3, stroke='#efe3c2', sw=2, op=0.7)
    return d, s, W, H

def build():
    out = []
    for ch in CHAPTERS:
        d, s, W, H = picture(ch)
        out.append(svg('chapter_' + ch, W, H, s, d))
    return out

if __name__ == '__main__':
    build()
