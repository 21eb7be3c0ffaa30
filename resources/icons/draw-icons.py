#!/usr/bin/env python3
"""Draws the program's own icons: one SVG per registered icon, 128 by 128 units.

Each icon is a rounded tile in its own colour with a white glyph. Run it in this folder to
write the files again: python3 draw-icons.py
"""

W = 'fill="#ffffff"'
def stroke(width=8):
    return f'fill="none" stroke="#ffffff" stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"'

S = stroke()

def play(x=52, y=38, s=52):
    return f'<path {W} d="M{x} {y} L{x + s * 0.9} {y + s / 2} L{x} {y + s} Z"/>'

def bars(x=44, w=14, gap=12):
    return f'<rect {W} x="{x}" y="38" width="{w}" height="52" rx="3"/><rect {W} x="{x + w + gap}" y="38" width="{w}" height="52" rx="3"/>'

def speaker():
    return f'<path {W} d="M30 52 H46 L66 34 V94 L46 76 H30 Z"/>'

def skip(forward):
    if forward:
        return f'<path {W} d="M34 38 L64 64 L34 90 Z"/><path {W} d="M62 38 L92 64 L62 90 Z"/><rect {W} x="92" y="38" width="8" height="52"/>'
    return f'<path {W} d="M94 38 L64 64 L94 90 Z"/><path {W} d="M66 38 L36 64 L66 90 Z"/><rect {W} x="28" y="38" width="8" height="52"/>'

def wind(forward):
    if forward:
        return f'<path {W} d="M30 40 L62 64 L30 88 Z"/><path {W} d="M64 40 L96 64 L64 88 Z"/>'
    return f'<path {W} d="M98 40 L66 64 L98 88 Z"/><path {W} d="M64 40 L32 64 L64 88 Z"/>'

def key(label):
    return (f'<rect fill="#ffffff" x="30" y="30" width="68" height="68" rx="12"/>'
            f'<rect fill="#d8dde6" x="38" y="36" width="52" height="48" rx="8"/>'
            f'<path fill="none" stroke="#3a4150" stroke-width="7" stroke-linecap="round" d="{label}"/>')

def window(minimized=False):
    body = f'<rect {S} x="28" y="34" width="72" height="60" rx="6"/><path {S} d="M28 50 H100"/>'
    if minimized:
        body += f'<path {S} d="M44 100 H84"/>'
    return body

GLYPHS = {
    'zxicon': f'<path {W} d="M36 36 H92 V48 L54 82 H92 V94 H36 V82 L74 48 H36 Z"/>',
    'newhotkey': key('M52 46 V74 M52 60 H76 M76 46 V74') + f'<circle fill="#2fb24c" cx="94" cy="94" r="16"/><path {S} d="M94 86 V102 M86 94 H102"/>',
    'ClipboardIcon': f'<rect {S} x="34" y="30" width="60" height="72" rx="8"/><rect {W} x="50" y="24" width="28" height="14" rx="4"/><path {S} d="M48 60 H80 M48 78 H72"/>',
    'MIDI': f'<circle {S} cx="64" cy="64" r="34"/><circle {W} cx="44" cy="64" r="5"/><circle {W} cx="84" cy="64" r="5"/><circle {W} cx="64" cy="44" r="5"/><circle {W} cx="50" cy="50" r="5"/><circle {W} cx="78" cy="50" r="5"/>',
    'HID': f'<rect {S} x="30" y="44" width="68" height="44" rx="18"/><path {S} d="M50 66 H62 M56 60 V72"/><circle {W} cx="78" cy="62" r="4"/><circle {W} cx="86" cy="70" r="4"/>',
    'StarRating': f'<path {W} d="M64 24 L75 52 L104 52 L81 70 L90 100 L64 82 L38 100 L47 70 L24 52 L53 52 Z"/>',
    'multiaction': f'<rect {W} x="30" y="32" width="68" height="14" rx="5"/><rect {W} x="30" y="57" width="68" height="14" rx="5"/><rect {W} x="30" y="82" width="68" height="14" rx="5"/>',
    'Pause': bars(),
    'SelectMenuItem': f'<rect {S} x="30" y="28" width="68" height="72" rx="6"/><rect {W} x="36" y="52" width="56" height="16" rx="3"/><path {S} d="M42 40 H86 M42 84 H78"/>',
    'KeyCaps': key('M52 46 V74 M52 60 L74 46 M56 58 L74 74'),
    'Close': f'<path {stroke(12)} d="M42 42 L86 86 M86 42 L42 86"/>',
    'Stop': f'<rect {W} x="38" y="38" width="52" height="52" rx="6"/>',
    'ForceQuit': f'<path {W} d="M48 28 H80 L100 48 V80 L80 100 H48 L28 80 V48 Z"/><path fill="none" stroke="#c0392b" stroke-width="10" stroke-linecap="round" d="M50 50 L78 78 M78 50 L50 78"/>',
    'MinimizedWindow': window(True),
    'Minimize': f'<path {stroke(12)} d="M36 86 H92"/>',
    'Launch': f'<path {W} d="M64 22 C82 36 88 58 80 84 H48 C40 58 46 36 64 22 Z"/><path {W} d="M48 72 L32 92 L48 88 Z M80 72 L96 92 L80 88 Z"/><circle fill="#3b6fd8" cx="64" cy="54" r="8"/>',
    'SoundIcon': speaker() + f'<path {S} d="M78 48 Q88 64 78 80 M88 38 Q104 64 88 90"/>',
    'SoundOff': speaker() + f'<path {S} d="M80 50 L100 78 M100 50 L80 78"/>',
    'SoundLow': speaker() + f'<path {S} d="M78 50 Q86 64 78 78"/>',
    'MoveClickMouse': f'<path {W} d="M40 26 L40 92 L56 78 L68 102 L80 96 L68 72 L90 72 Z"/>',
    'ExecuteShellScript': f'<rect {S} x="24" y="32" width="80" height="64" rx="6"/><path {S} d="M40 54 L54 64 L40 74 M62 78 H84"/>',
    'PlusSign': f'<path {stroke(14)} d="M64 36 V92 M36 64 H92"/>',
    'MinusSign': f'<path {stroke(14)} d="M36 64 H92"/>',
    'TimeClock': f'<circle {S} cx="64" cy="64" r="36"/><path {S} d="M64 40 V64 L80 74"/>',
    'PressButton': f'<rect {S} x="24" y="44" width="80" height="40" rx="20"/><path {W} d="M60 70 L60 104 L68 96 L74 108 L80 105 L74 93 L84 92 Z"/>',
    'TypedString': f'<path {W} d="M30 34 H98 V48 H90 V44 H70 V90 H80 V98 H48 V90 H58 V44 H38 V48 H30 Z"/>',
    'Next': skip(True),
    'Previous': skip(False),
    'ScrollWheel': f'<rect {S} x="40" y="24" width="48" height="80" rx="24"/><path {S} d="M64 40 V58"/><path {W} d="M64 66 L74 78 H54 Z M64 100 L74 88 H54 Z" opacity="0.6"/>',
    'ScreenSaver': f'<rect {S} x="22" y="30" width="84" height="56" rx="6"/><path {S} d="M52 102 H76 M64 86 V102"/><path {W} d="M74 42 A16 16 0 1 0 86 66 A12 12 0 1 1 74 42 Z"/>',
    'iTunesPlay': play(),
    'iTunesPause': bars(),
    'iTunesStop': f'<rect {W} x="40" y="40" width="48" height="48" rx="4"/>',
    'iTunesFastForward': wind(True),
    'iTunesRewind': wind(False),
    'iTunesNext': skip(True),
    'iTunesPrevious': skip(False),
    'RecordingBackground': f'<circle fill="none" stroke="#ffffff" stroke-width="6" stroke-dasharray="10 8" cx="64" cy="64" r="38"/>',
    'Record': f'<circle {W} cx="64" cy="64" r="30"/><circle fill="#d63031" cx="64" cy="64" r="22"/>',
}

COLOURS = {
    'zxicon': ('#5b7cfa', '#2f46b8'), 'newhotkey': ('#7d8799', '#4b5363'), 'ClipboardIcon': ('#c89b5a', '#8e6530'),
    'MIDI': ('#9b59b6', '#6c3483'), 'HID': ('#16a085', '#0e6655'), 'StarRating': ('#f5b041', '#c27c0e'),
    'multiaction': ('#5d6d7e', '#34495e'), 'Pause': ('#5dade2', '#2471a3'), 'SelectMenuItem': ('#48c9b0', '#138d75'),
    'KeyCaps': ('#7d8799', '#4b5363'), 'Close': ('#ec7063', '#b03a2e'), 'Stop': ('#e74c3c', '#922b21'),
    'ForceQuit': ('#cb4335', '#78281f'), 'MinimizedWindow': ('#85929e', '#515a5a'), 'Minimize': ('#f4d03f', '#b7950b'),
    'Launch': ('#5dade2', '#1f618d'), 'SoundIcon': ('#58d68d', '#1e8449'), 'SoundOff': ('#aab7b8', '#626567'),
    'SoundLow': ('#82e0aa', '#239b56'), 'MoveClickMouse': ('#af7ac5', '#6c3483'),
    'ExecuteShellScript': ('#566573', '#1c2833'), 'PlusSign': ('#52be80', '#1e8449'),
    'MinusSign': ('#ec7063', '#943126'), 'TimeClock': ('#5499c7', '#1a5276'), 'PressButton': ('#45b39d', '#117864'),
    'TypedString': ('#eb984e', '#a04000'), 'Next': ('#5dade2', '#2471a3'), 'Previous': ('#5dade2', '#2471a3'),
    'ScrollWheel': ('#a569bd', '#5b2c6f'), 'ScreenSaver': ('#2e4053', '#17202a'), 'iTunesPlay': ('#f1948a', '#b03a2e'),
    'iTunesPause': ('#f1948a', '#b03a2e'), 'iTunesStop': ('#f1948a', '#b03a2e'),
    'iTunesFastForward': ('#f1948a', '#b03a2e'), 'iTunesRewind': ('#f1948a', '#b03a2e'),
    'iTunesNext': ('#f1948a', '#b03a2e'), 'iTunesPrevious': ('#f1948a', '#b03a2e'),
    'RecordingBackground': ('#626567', '#212f3c'), 'Record': ('#fdfefe', '#d5d8dc'),
}

TEMPLATE = '''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="6" y="6" width="116" height="116" rx="24" fill="url(#tile)"/>
  {glyph}
</svg>
'''

if __name__ == '__main__':
    for name, glyph in GLYPHS.items():
        top, bottom = COLOURS[name]
        with open(name + '.svg', 'w') as f:
            f.write(TEMPLATE.format(top=top, bottom=bottom, glyph=glyph))
    print(len(GLYPHS), 'icons')
