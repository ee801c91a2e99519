#!/usr/bin/env python3
"""Writes the player's scarf art, all in one shape so they swap on one sprite:
  world/player_scarf.svg             the scarf in greys, for tinting
  world/scarves/scarf_01..50.svg     the fifty shop scarves as worn, ordered from plain to rare
  world/scarves/card_01..50.svg      the same scarves laid flat, for the shop cards
The scarves are kept as SVG in the art folder like every other picture; this script is how they were
made, and remakes them all after a change of shape or pattern. Run: python3 tools/art_preview/scarves.py
"""
import math
import os
import sys

ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art", "world")
OUT = "#1F2428"

# Worn: top-down on the player's shared canvas (pivot at the centre, facing up): a ring round the neck
# (the head covers its middle) and two tails trailing behind over the back.
RING = '<circle cx="0" cy="-6" r="30"/>'
TAIL_A = '<path d="M 4 14 C 2 26 6 38 8 52 L 24 50 C 22 36 20 26 18 14 Z"/>'
TAIL_B = '<path d="M 16 12 C 24 22 32 30 40 40 L 30 50 C 24 40 18 30 10 20 Z"/>'
KNOT = '<ellipse cx="12" cy="16" rx="11" ry="9"/>'
SHAPE = TAIL_B + TAIL_A + RING + KNOT
SCALE = 0.85  # the player's parts are drawn a little large and shrunk to about 0.9 units wide

# Laid flat for the shop card: one knitted band in an S, on a 256 x 256 canvas.
BAND = "M 44 156 C 78 64 124 64 128 128 C 132 192 178 192 212 100"
BAND_W = 50


def header(comment, w, h, vb):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s">\n' % (comment, w, h, vb))


class Look:
    """How one scarf is coloured: a base fill, pattern layers drawn over it, fringe colour and sheen."""

    def __init__(self, title, base, *layers, fringe=OUT, shine=0.28):
        self.title, self.base, self.layers, self.fringe, self.shine = title, base, layers, fringe, shine

    def defs(self):
        return "".join(layer[0] for layer in self.layers if layer[0])

    def overlay(self):
        return "".join(layer[1] for layer in self.layers)


def worn_svg(comment, look):
    s = header(comment + " 100 px = 1 unit; pivot at the centre (0,0), on the canvas shared with the other "
               "player parts.", 120, 120, "-60 -60 120 120")
    s += '  <defs>\n    <clipPath id="shape">%s</clipPath>\n%s  </defs>\n' % (SHAPE, look.defs())
    s += '  <g transform="scale(%g)">\n' % SCALE
    # the outline is one thick stroke behind the whole shape, so only its silhouette is drawn
    s += '  <g fill="%s" stroke="%s" stroke-width="12" stroke-linejoin="round">%s</g>\n' % (OUT, OUT, SHAPE)
    s += '  <g fill="%s">%s</g>\n' % (look.base, SHAPE)
    s += '  <g clip-path="url(#shape)">%s</g>\n' % look.overlay()
    # knit ribs and shading, so every pattern still reads as soft wool
    s += ('  <g clip-path="url(#shape)" fill="none" stroke="#1F2428" stroke-opacity="0.10" stroke-width="2">'
          '<path d="M 8 22 L 14 48 M 14 20 L 19 47 M 16 22 L 34 44 M 20 18 L 37 38"/></g>\n')
    s += ('  <g clip-path="url(#shape)"><circle cx="6" cy="2" r="30" fill="#1F2428" opacity="0.13"/>'
          '<path d="M 2 40 L 40 36 L 40 60 L 0 60 Z" fill="#1F2428" opacity="0.13"/>'
          '<path d="M -25 -19 A 30 30 0 0 1 -6 -35" fill="none" stroke="#FFFFFF" stroke-width="5" '
          'stroke-linecap="round" opacity="%g"/></g>\n' % look.shine)
    s += ('  <g stroke="%s" stroke-width="3" stroke-linecap="round"><path d="M 11 53 L 10 58 M 16 53 L 16 58 '
          'M 21 52 L 22 57 M 33 50 L 36 54 M 37 46 L 41 49"/></g>\n' % look.fringe)
    s += ('  <g fill="none" stroke="%s" stroke-width="2.5" stroke-opacity="0.45">%s%s</g>\n'
          % (OUT, KNOT, '<path d="M 10 20 C 18 30 24 40 30 50"/>'))
    s += '  </g>\n</svg>\n'
    return s


def card_svg(comment, look):
    s = header(comment + " 256 x 256 px, for the shop card's picture; pivot at the centre.", 256, 256, "0 0 256 256")
    s += ('  <defs>\n    <mask id="band" maskUnits="userSpaceOnUse" x="0" y="0" width="256" height="256">'
          '<path d="%s" fill="none" stroke="#FFFFFF" stroke-width="%d" stroke-linecap="butt"/></mask>\n%s  </defs>\n'
          % (BAND, BAND_W, look.defs()))
    s += '  <path d="%s" fill="none" stroke="#1F2428" stroke-width="%d" opacity="0.15" transform="translate(6 10)"/>\n' % (
        BAND, BAND_W + 12)
    # fringes at both ends, then the outline and the knitted band
    fr = ""
    for (x, y, a) in ((44, 156, 110.3), (212, 100, -69.7)):
        for k in range(-2, 3):
            ox, oy = x + k * 9 * math.cos(math.radians(a + 90)), y + k * 9 * math.sin(math.radians(a + 90))
            fr += "M %.1f %.1f L %.1f %.1f " % (ox, oy, ox + 15 * math.cos(math.radians(a)), oy + 15 * math.sin(math.radians(a)))
    s += '  <path d="%s" stroke="%s" stroke-width="8" stroke-linecap="round"/>\n' % (fr, OUT)
    s += '  <path d="%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>\n' % (
        fr, look.fringe if look.fringe != OUT else look.base if look.base.startswith("#") else "#FFFFFF")
    s += '  <path d="%s" fill="none" stroke="%s" stroke-width="%d" stroke-linecap="butt"/>\n' % (BAND, OUT, BAND_W + 12)
    # the patterns are laid out for the worn scarf's canvas; on the card they are shown twice as large
    s += ('  <g mask="url(#band)">\n    <rect width="256" height="256" fill="%s"/>\n'
          '    <g transform="translate(128 128) scale(2.1)">%s</g>\n' % (look.base, look.overlay()))
    ribs = "".join("M %d 0 L %d 256 " % (x, x - 40) for x in range(0, 300, 9))
    s += '    <path d="%s" stroke="#1F2428" stroke-opacity="0.08" stroke-width="2"/>\n' % ribs
    s += ('    <path d="%s" fill="none" stroke="#1F2428" stroke-width="%d" opacity="0.16" transform="translate(0 14)"/>\n'
          % (BAND, BAND_W - 20))
    s += ('    <path d="%s" fill="none" stroke="#FFFFFF" stroke-width="8" opacity="%g" stroke-linecap="round" '
          'transform="translate(0 -15)"/>\n  </g>\n' % (BAND, look.shine))
    s += '</svg>\n'
    return s


# ---- pattern layers: each returns (defs, overlay) ----------------------------------------------------
_n = [0]


def _pid():
    _n[0] += 1
    return "p%d" % _n[0]


def _pattern(size_w, size_h, angle, content):
    i = _pid()
    d = ('    <pattern id="%s" patternUnits="userSpaceOnUse" width="%g" height="%g" patternTransform="rotate(%g)">'
         '%s</pattern>\n' % (i, size_w, size_h, angle, content))
    return d, '<rect x="-60" y="-60" width="120" height="120" fill="url(#%s)"/>' % i


def stripes(colours, width, angle=-20):
    h = width * len(colours)
    return _pattern(h, h, angle, "".join('<rect y="%g" width="%g" height="%g" fill="%s"/>' % (k * width, h, width, c)
                                         for k, c in enumerate(colours) if c != "none"))


def bands(band, width, gap, angle=-20, thin=None, bg=None):
    h = width + gap
    c = '<rect width="%g" height="%g" fill="%s"/>' % (h, h, bg) if bg else ""
    c += '<rect width="%g" height="%g" fill="%s"/>' % (h, width, band)
    if thin:
        c += '<rect y="%g" width="%g" height="2" fill="%s"/>' % (width + gap / 2 - 1, h, thin)
    return _pattern(h, h, angle, c)


def dots(colour, r, step, angle=0):
    c = "".join('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (x, y, r, colour)
                for x, y in ((step / 2, step / 2), (0, 0), (step, 0), (0, step), (step, step)))
    return _pattern(step, step, angle, c)


def checks(a, b, size, angle=0):
    h = size * 2
    return _pattern(h, h, angle, '<rect width="%g" height="%g" fill="%s"/><rect width="%g" height="%g" fill="%s" '
                    'opacity="0.55"/><rect width="%g" height="%g" fill="%s" opacity="0.55"/>'
                    % (h, h, a, size, h, b, h, size, b))


def tartan(bg, c1, c2, size=16):
    h = size
    return _pattern(h, h, 0, '<rect width="%g" height="%g" fill="%s"/><rect width="%g" height="%g" fill="%s" opacity="0.6"/>'
                    '<rect width="%g" height="%g" fill="%s" opacity="0.6"/><rect x="%g" width="1.6" height="%g" fill="%s"/>'
                    '<rect y="%g" width="%g" height="1.6" fill="%s"/>'
                    % (h, h, bg, h * 0.4, h, c1, h, h * 0.4, c1, h * 0.7, h, c2, h * 0.7, h, c2))


def zigzag(bg, fg, size=12, thick=4, angle=0):
    return _pattern(size, size, angle, '<rect width="%g" height="%g" fill="%s"/><path d="M -1 %g L %g %g L %g %g" '
                    'fill="none" stroke="%s" stroke-width="%g"/>'
                    % (size, size, bg, size * 0.75, size / 2, size * 0.25, size + 1, size * 0.75, fg, thick))


def motif(shape, step, angle=0, bg=None):
    """A small shape (drawn round 0,0) repeated on a staggered grid."""
    c = '<rect width="%g" height="%g" fill="%s"/>' % (step, step, bg) if bg else ""
    c += '<g transform="translate(%g %g)">%s</g><g transform="translate(%g %g)">%s</g>' % (
        step / 4, step / 4, shape, step * 3 / 4, step * 3 / 4, shape)
    return _pattern(step, step, angle, c)


def faded(layer, opacity):
    return layer[0], '<g opacity="%g">%s</g>' % (opacity, layer[1])


def halves(left, right):
    """Two-tone: one colour on the left half of the art, the other on the right."""
    return "", ('<rect x="-60" y="-60" width="60" height="120" fill="%s"/><rect x="0" y="-60" width="60" height="120" '
                'fill="%s"/>' % (left, right))


def gradient(stops, x1, y1, x2, y2):
    """A colour running across the art; returns (defs, fill) for use as a base."""
    i = _pid()
    st = "".join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    return ('    <linearGradient id="%s" gradientUnits="objectBoundingBox" x1="%g" y1="%g" x2="%g" y2="%g">%s'
            '</linearGradient>\n' % (i, x1, y1, x2, y2, st)), "url(#%s)" % i


def sheen(opacity=0.3):
    return "", ('<path d="M -60 -10 L -10 -60 L 4 -60 L -60 4 Z M -40 60 L 60 -40 L 66 -30 L -30 66 Z" fill="#FFFFFF" '
                'opacity="%g"/>' % opacity)


def star(r, colour):
    pts = " ".join("%.2f,%.2f" % ((r if k % 2 == 0 else r * 0.45) * math.cos(-math.pi / 2 + k * math.pi / 5),
                                  (r if k % 2 == 0 else r * 0.45) * math.sin(-math.pi / 2 + k * math.pi / 5))
                   for k in range(10))
    return '<polygon points="%s" fill="%s"/>' % (pts, colour)


def flake(r, colour, w=1.4):
    arms = "".join('<path d="M 0 0 L 0 %g M 0 %g L %g %g M 0 %g L %g %g" transform="rotate(%d)"/>'
                   % (-r, -r * 0.6, -r * 0.3, -r * 0.85, -r * 0.6, r * 0.3, -r * 0.85, a) for a in range(0, 360, 60))
    return '<g stroke="%s" stroke-width="%g" stroke-linecap="round" fill="none">%s</g>' % (colour, w, arms)


def heart(r, colour):
    return ('<path d="M 0 %g C %g %g %g %g 0 %g C %g %g %g %g 0 %g Z" fill="%s"/>'
            % (r * 0.9, -r * 1.4, 0, -r * 0.6, -r * 1.2, -r * 0.3, r * 0.6, -r * 1.2, r * 1.4, 0, r * 0.9, colour))


def fish(colour):
    return ('<ellipse rx="4.5" ry="2.6" fill="%s"/><path d="M 3.5 0 L 7 -2.6 L 7 2.6 Z" fill="%s"/>'
            '<circle cx="-2.2" cy="-0.6" r="0.7" fill="#1F2428"/>' % (colour, colour))


def flame():
    return ('<path d="M 0 6 C -5 6 -6 1 -3 -3 C -2 0 -1 0 -1 -2 C -1 -5 1 -7 2 -8 C 2 -4 6 -2 5 2 C 5 5 3 6 0 6 Z" '
            'fill="#E5484D"/><path d="M 0 5 C -2 5 -3 2 -1 0 C 0 2 1 1 1 -1 C 3 1 3 5 0 5 Z" fill="#FFE08A"/>')


def graded(title, stops, direction, *layers, **kw):
    d, fill = gradient(stops, *direction)
    return Look(title, fill, (d, ""), *layers, **kw)


DOWN = (0, 0, 0, 1)
DIAG = (0, 0, 1, 1)


# ---- the fifty scarves, plain to rare ----------------------------------------------------------------
def catalogue():
    solids = [("Classic Red", "#E5484D"), ("Sky Blue", "#6DBEE5"), ("Leaf Green", "#4CAF6A"),
              ("Sunny Yellow", "#FFC857"), ("Violet", "#9B6BDB"), ("Bubblegum", "#F58CB8"), ("Navy", "#2F4B8A"),
              ("Charcoal", "#4A5561"), ("Snow White", "#F4F8FB"), ("Teal", "#1FA79A")]
    looks = [Look(t, c) for t, c in solids]
    looks += [
        Look("Candy Stripe", "#FFFFFF", stripes(["#E5484D", "#FFFFFF"], 6)),
        Look("Sailor", "#FFFFFF", stripes(["#2F4B8A", "#FFFFFF"], 5)),
        Look("Lime Stripe", "#FFC857", stripes(["#4CAF6A", "#FFC857"], 6)),
        Look("Varsity", "#2F4B8A", bands("#E5484D", 8, 8, thin="#FFFFFF")),
        Look("Berry Stripe", "#9B6BDB", stripes(["#9B6BDB", "#F58CB8"], 6)),
        Look("Two-Tone Sun", "#6DBEE5", halves("#FFC857", "#6DBEE5")),
        Look("Domino", "#F4F8FB", halves("#39424C", "#F4F8FB")),
        Look("Mint Pinstripe", "#A8E6CF", bands("#1FA79A", 2, 5)),
        Look("Ribbon", "#E5484D", bands("#FFC857", 3, 10, thin="#FFFFFF")),
        Look("Tricolour", "#E5484D", stripes(["#2F4B8A", "#FFFFFF", "#E5484D"], 6)),
        Look("Polka Red", "#E5484D", dots("#FFFFFF", 2.6, 10)),
        Look("Night Dots", "#2F4B8A", dots("#FFFFFF", 1.6, 8)),
        Look("Lemon Dots", "#FFC857", dots("#3B8BC2", 2.4, 10)),
        Look("Sweetheart", "#F58CB8", motif(heart(3.2, "#FFFFFF"), 14)),
        Look("Lumberjack", "#E5484D", checks("#E5484D", "#1F2428", 7)),
        Look("Gingham Blue", "#FFFFFF", checks("#FFFFFF", "#3B8BC2", 5)),
        Look("Highland Tartan", "#2E7D4F", tartan("#2E7D4F", "#1F3F6E", "#FFC857", 16)),
        Look("Plum Check", "#F0E4FF", checks("#F0E4FF", "#6A3FB0", 6, angle=45)),
        Look("Zigzag Frost", "#6DBEE5", zigzag("#6DBEE5", "#FFFFFF", 12, 4)),
        Look("Zigzag Tropic", "#1FA79A", zigzag("#1FA79A", "#FFC857", 10, 4)),
        Look("Starry Night", "#22386B", motif(star(3.6, "#FFC857"), 14)),
        Look("Snowfall", "#6DBEE5", motif(flake(3.6, "#FFFFFF"), 14)),
        Look("Argyle", "#2F4B8A", motif('<polygon points="0,-7 5,0 0,7 -5,0" fill="#E5484D"/>', 14),
             faded(bands("#FFFFFF", 1.2, 9, angle=35), 0.6)),
        Look("Fish Market", "#1FA79A", motif(fish("#FFC857"), 13, angle=-15)),
        Look("Chevron", "#A8E6CF", zigzag("#A8E6CF", "#2F4B8A", 14, 5, angle=90)),
        Look("Candy Cane", "#FFFFFF", stripes(["#E5484D", "#FFFFFF", "#4CAF6A", "#FFFFFF"], 4, angle=35)),
        Look("Watermelon", "#F58CB8", bands("#4CAF6A", 4, 20, bg="#F58CB8", thin="#A8E6CF"),
             motif('<ellipse rx="1.2" ry="2" fill="#1F2428"/>', 9)),
        Look("Bumblebee", "#FFC857", stripes(["#1F2428", "#FFC857"], 6)),
        graded("Lava", [(0, "#FFC857"), (0.5, "#F47C48"), (1, "#C0392B")], DOWN,
               motif('<circle r="1.5" fill="#FFE08A" opacity="0.9"/>', 11), fringe="#7A1F12"),
        Look("Ocean Waves", "#2E77A8", motif('<path d="M -6 0 Q -3 -3 0 0 T 6 0" fill="none" stroke="#CFE8F7" '
                                             'stroke-width="1.8" stroke-linecap="round"/>', 10)),
        # the rare ten
        graded("Rainbow", [(0, "#E5484D"), (0.2, "#F47C48"), (0.36, "#FFC857"), (0.52, "#4CAF6A"), (0.7, "#3B8BC2"),
                           (0.86, "#6A3FB0"), (1, "#9B6BDB")], DIAG, shine=0.4),
        graded("Solid Gold", [(0, "#FFF1B8"), (0.3, "#FFC857"), (0.55, "#F2A541"), (0.75, "#FFD97A"), (1, "#C98522")],
               DIAG, sheen(0.35), faded(motif(star(2.6, "#FFFFFF"), 22), 0.9), fringe="#8A5A12", shine=0.6),
        graded("Aurora", [(0, "#1B2A5A"), (0.35, "#1FA79A"), (0.6, "#7CF2B5"), (0.85, "#9B6BDB"), (1, "#3A1F6E")],
               (0, 0.2, 1, 0.8), faded(bands("#FFFFFF", 1.5, 8, angle=70), 0.35), shine=0.4),
        graded("Galaxy", [(0, "#2A1458"), (0.5, "#4B2A8A"), (1, "#120A2E")], DIAG,
               ("", '<ellipse cx="-6" cy="-4" rx="34" ry="10" fill="#9B6BDB" opacity="0.35" transform="rotate(-30)"/>'),
               motif(star(2.8, "#FFFFFF") + '<circle cx="6" cy="5" r="0.9" fill="#FFFFFF"/><circle cx="5" cy="-6" '
                     'r="1.4" fill="#F58CB8" opacity="0.7"/>', 18), fringe="#120A2E"),
        graded("Sunset", [(0, "#FFE08A"), (0.35, "#F47C48"), (0.7, "#E5484D"), (1, "#6A3FB0")], DOWN),
        graded("Glacier", [(0, "#FFFFFF"), (0.5, "#9ED0EC"), (1, "#4FA3CE")], DIAG,
               motif(flake(4, "#FFFFFF", 1.2) + '<circle r="1" fill="#FFFFFF"/>', 16), fringe="#2E77A8", shine=0.7),
        graded("Wildfire", [(0, "#E5484D"), (0.5, "#F2A541"), (1, "#FFE08A")], DOWN, motif(flame(), 13), fringe="#7A1F12"),
        graded("Diamond", [(0, "#E9FBFF"), (0.5, "#9ED0EC"), (1, "#C9B8F5")], DIAG,
               motif('<polygon points="0,-6 6,0 0,6 -6,0" fill="#FFFFFF" opacity="0.55"/><polygon points="0,-6 6,0 0,0" '
                     'fill="#9ED0EC" opacity="0.8"/>' + star(2, "#FFFFFF"), 12), fringe="#6DBEE5", shine=0.8),
        graded("Royal Velvet", [(0, "#7E4CC9"), (1, "#3A1F6E")], DOWN, bands("#FFC857", 3, 14),
               motif('<path d="M 0 -2 L 1.4 2 L 0 1.2 L -1.4 2 Z" fill="#FFFFFF"/>', 9), fringe="#FFC857"),
        graded("Prism Legend", [(0, "#F58CB8"), (0.25, "#FFC857"), (0.5, "#7CF2B5"), (0.75, "#6DBEE5"), (1, "#C9B8F5")],
               (0, 0.3, 1, 0.7), sheen(0.35), motif(star(3.2, "#FFFFFF") + '<circle cx="5" cy="5" r="1" fill="#FFFFFF"/>', 15),
               fringe="#9B6BDB", shine=0.7),
    ]
    return looks


def main():
    os.makedirs(os.path.join(ART, "scarves"), exist_ok=True)
    plain = Look("Plain", "#FFFFFF", ("", '<path d="M -40 10 L 40 10 L 40 60 L -40 60 Z" fill="#E3E8EC"/>'),
                 fringe="#BFC3C7")
    with open(os.path.join(ART, "player_scarf.svg"), "w") as f:
        f.write(worn_svg("Player scarf in greys, for tinting: the shape every shop scarf shares.", plain))
    looks = catalogue()
    if len(looks) != 50:
        sys.exit("expected 50 scarves, made %d" % len(looks))
    for n, look in enumerate(looks, 1):
        with open(os.path.join(ART, "scarves", "scarf_%02d.svg" % n), "w") as f:
            f.write(worn_svg('Shop scarf %02d "%s", as worn: shown by the player\'s scarf sprite.' % (n, look.title), look))
        with open(os.path.join(ART, "scarves", "card_%02d.svg" % n), "w") as f:
            f.write(card_svg('Shop scarf %02d "%s", laid flat for its shop card.' % (n, look.title), look))
    print("wrote player_scarf.svg, %d worn scarves and their cards" % len(looks))


if __name__ == "__main__":
    main()
