#!/usr/bin/env python3
"""Writes Lumora's built-in gradients as GIMP gradient files (.ggr).

tools/make-gradients.py [FOLDER]   (default: data/gradients)

Each gradient is a list of stops: a position from 0 to 1 and a colour as
#RRGGBB or #RRGGBBAA. Consecutive stops make one linear RGB segment with
its midpoint half-way. The perceptual rainbows are sampled from OkLCh at one
lightness and chroma, densely enough to look the same in every
interpolation method. The gradients are Lumora's own, under its licence.
"""
import math
import os
import sys


def oklch(lightness, chroma, hue_degrees):
    """An OkLCh colour as #RRGGBB, out-of-gamut channels clipped."""
    h = math.radians(hue_degrees)
    a, b = chroma * math.cos(h), chroma * math.sin(h)
    l_ = lightness + 0.3963377774 * a + 0.2158037573 * b
    m_ = lightness - 0.1055613458 * a - 0.0638541728 * b
    s_ = lightness - 0.0894841775 * a - 1.2914855480 * b
    l, m, s = l_ ** 3, m_ ** 3, s_ ** 3
    linear = (4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
              -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
              -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)

    def encode(c):
        c = min(max(c, 0.0), 1.0)
        return 12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055

    return '#' + ''.join('%02x' % round(encode(c) * 255) for c in linear)


def rainbow(lightness, chroma, first_hue, last_hue, count=13):
    return [(i / (count - 1), oklch(lightness, chroma, first_hue + (last_hue - first_hue) * i / (count - 1)))
            for i in range(count)]


def even(*colours):
    """Colours spaced evenly from 0 to 1."""
    return [(i / (len(colours) - 1), c) for i, c in enumerate(colours)]


GRADIENTS = {
    # skies
    'clear-sky': ('Clear Sky', even('#1e5fbf', '#4d97e8', '#a9d4ff')),
    'morning-sky': ('Morning Sky', even('#7fb2e5', '#c9d6f0', '#efdfe8', '#fde8cf')),
    'dusk-sky': ('Dusk Sky', even('#0f1c4d', '#46407a', '#b35d7a', '#f3a05b')),
    'night-sky': ('Night Sky', even('#02030a', '#0b1433', '#1d2f66')),
    'overcast': ('Overcast', even('#8d949c', '#b9bec4', '#dde0e3')),
    # sunsets
    'sunset': ('Sunset', even('#2b1055', '#7c1f6b', '#d53a5a', '#fa7f45', '#ffd36b')),
    'desert-sunset': ('Desert Sunset', even('#3a1c32', '#a23b3b', '#e8703a', '#f6c36b')),
    'tropical-sunset': ('Tropical Sunset', even('#ff2d6f', '#ff7a45', '#ffc53d', '#3dd6c6')),
    'sunrise': ('Sunrise', [(0.0, '#ffe9a8'), (0.35, '#ffb37a'), (0.7, '#f27a8a'), (1.0, '#7a8fd6')]),
    # metals
    'gold': ('Gold', [(0.0, '#8a6414'), (0.3, '#f5d76e'), (0.5, '#fff6c8'), (0.7, '#c9982f'), (1.0, '#6e4d0e')]),
    'silver': ('Silver', [(0.0, '#707780'), (0.3, '#d8dde3'), (0.5, '#ffffff'), (0.7, '#aab1ba'), (1.0, '#5c636b')]),
    'copper': ('Copper', [(0.0, '#6b2d12'), (0.35, '#d98250'), (0.5, '#f7c0a0'), (0.7, '#b05a2c'), (1.0, '#5a230d')]),
    'bronze': ('Bronze', [(0.0, '#4d3418'), (0.4, '#b08a4f'), (0.55, '#e2c48e'), (0.75, '#8a6432'), (1.0, '#3e2a12')]),
    'chrome': ('Chrome', [(0.0, '#1b1f24'), (0.45, '#e9eef3'), (0.5, '#5b6570'), (0.65, '#aeb8c2'), (1.0, '#f8fbff')]),
    # neon
    'neon-pink': ('Neon Pink', even('#ff00a8', '#ff5edc', '#ffd1f5')),
    'neon-cyan': ('Neon Cyan', even('#00e5ff', '#00ffa3', '#eaff00')),
    'neon-nights': ('Neon Nights', even('#120024', '#7a00ff', '#ff00c8', '#00f0ff')),
    'synthwave': ('Synthwave', even('#2d0b59', '#b2138f', '#ff6b35', '#ffd319')),
    # pastels
    'pastel-dream': ('Pastel Dream', even('#ffd1dc', '#e0c3fc', '#c2e9fb')),
    'cotton-candy': ('Cotton Candy', even('#ffc3e1', '#fff0f7', '#b8e4ff')),
    'mint-cream': ('Mint Cream', even('#c9f7e1', '#f4fff9', '#fff3d6')),
    'peach': ('Peach', even('#ffe0c2', '#ffb8a1', '#ff9aa8')),
    # greyscale ramps
    'black-to-white': ('Black to White', even('#000000', '#ffffff')),
    'soft-grey': ('Soft Grey', even('#4a4a4a', '#dadada')),
    'charcoal': ('Charcoal', even('#0d0d0d', '#3a3a3a', '#6b6b6b')),
    # perceptual rainbows
    'rainbow': ('Rainbow', rainbow(0.72, 0.14, 30, 330)),
    'deep-rainbow': ('Deep Rainbow', rainbow(0.55, 0.16, 20, 300)),
    'pastel-rainbow': ('Pastel Rainbow', rainbow(0.88, 0.07, 0, 360)),
    # transparent fades
    'fade-to-transparent': ('Fade to Transparent', even('#000000ff', '#00000000')),
    'white-fade': ('White Fade', even('#ffffff00', '#ffffffff')),
    'blue-haze': ('Blue Haze', even('#1e5fbfff', '#4d97e880', '#a9d4ff00')),
    'ember-glow': ('Ember Glow', even('#ffd36bff', '#ff5a1f99', '#7a000000')),
}


def channels(colour):
    """#RRGGBB or #RRGGBBAA as red, green, blue, alpha from 0 to 1."""
    digits = colour[1:] + ('ff' if len(colour) == 7 else '')
    return [int(digits[i:i + 2], 16) / 255 for i in range(0, 8, 2)]


def ggr(name, stops):
    lines = ['GIMP Gradient', 'Name: ' + name, str(len(stops) - 1)]
    for (left, a), (right, b) in zip(stops, stops[1:]):
        numbers = [left, (left + right) / 2, right] + channels(a) + channels(b)
        lines.append(' '.join('%.6f' % n for n in numbers) + ' 0 0 0 0')
    return '\n'.join(lines) + '\n'


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', 'data', 'gradients')
    os.makedirs(folder, exist_ok=True)
    for file, (name, stops) in GRADIENTS.items():
        with open(os.path.join(folder, file + '.ggr'), 'w') as out:
            out.write(ggr(name, stops))


if __name__ == '__main__':
    main()
