CHAPTERS = ['paris', 'london', 'sea', 'maelstrom', 'castle']
PAL = {
    'paris':     dict(sky0='#2b1e3f', sky1='#5a3d6b', bld='#1b1726', light='#f2c14e'),
    'london':    dict(sky0='#2f3a36', sky1='#56665e', bld='#161b19', light='#e8d27a'),
    'sea':       dict(sky0='#0f2438', sky1='#1f4a66', bld='#0b141c', light='#cfe8f0'),
    'maelstrom': dict(sky0='#1d1230', sky1='#3c2356', bld='#0a0710', light='#b9a7ff'),
    'castle':    dict(sky0='#2a0d12', sky1='#5c1a24', bld='#120608', light='#ffb067'),
}

def hx(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))

def mix(a, b, t):
    """t=0 gives a, t=1 gives b."""
    A, B = hx(a), hx(b)
    return '#%02x%02x%02x' % tuple(int(round(A[i] + (B[i] - A[i]) * t)) for i in range(3))

def lighten(a, t): return mix(a, '#ffffff', t)
def darken(a, t): return mix(a, '#000000', t)
