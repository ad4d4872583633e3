#!/usr/bin/env python3
"""Draws the shop's sprites (weapon silhouettes and the owned / not-owned badges) into
content/sprites/ as PNG files. Pure Python: the pictures are a few filled shapes each."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
SS = 3  # supersampling per axis, for smooth edges


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.cov = [[None] * (w * SS) for _ in range(h * SS)]  # colour per sub-pixel

    def _fill(self, inside, colour, box):
        x0, y0, x1, y1 = box
        for sy in range(max(0, int(y0 * SS)), min(self.h * SS, int(math.ceil(y1 * SS)))):
            y = (sy + 0.5) / SS
            row = self.cov[sy]
            for sx in range(max(0, int(x0 * SS)), min(self.w * SS, int(math.ceil(x1 * SS)))):
                if inside((sx + 0.5) / SS, y):
                    row[sx] = colour

    def poly(self, pts, colour):
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]

        def inside(x, y):
            c = False
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c

        self._fill(inside, colour, (min(xs), min(ys), max(xs), max(ys)))

    def rect(self, x0, y0, x1, y1, colour):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], colour)

    def circle(self, cx, cy, r, colour, inner=0):
        self._fill(lambda x, y: inner ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r, colour,
                   (cx - r, cy - r, cx + r, cy + r))

    def line(self, x0, y0, x1, y1, width, colour):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)],
                  colour)

    def arc(self, cx, cy, r, width, a0, a1, colour):
        steps = 24
        pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / steps),
                cy + r * math.sin(a0 + (a1 - a0) * i / steps)) for i in range(steps + 1)]
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            self.line(ax, ay, bx, by, width, colour)

    def png(self, path):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                r = g = b = a = 0
                for sy in range(SS):
                    for sx in range(SS):
                        c = self.cov[y * SS + sy][x * SS + sx]
                        if c:
                            r += c[0] * c[3]; g += c[1] * c[3]; b += c[2] * c[3]; a += c[3]
                if a:
                    raw += bytes((round(r / a), round(g / a), round(b / a), round(a / (SS * SS))))
                else:
                    raw += b"\0\0\0\0"

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(
                ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
            f.write(chunk(b"IEND", b""))


METAL = (205, 210, 218, 255)
DARK = (120, 125, 135, 255)
WOOD = (170, 110, 60, 255)


def gun(body, barrel, grip, stock=None, mag=None, scope=None, extra=()):
    c = Canvas(256, 128)
    if stock: c.poly(stock, WOOD)
    c.rect(*barrel, DARK)
    c.rect(*body, METAL)
    if grip: c.poly(grip, DARK)
    if mag: c.poly(mag, DARK)
    if scope:
        c.rect(*scope, DARK)
        c.rect(scope[0] + 12, scope[3], scope[0] + 18, body[1], DARK)
        c.rect(scope[2] - 18, scope[3], scope[2] - 12, body[1], DARK)
    for shape in extra:
        shape(c)
    return c


def sprites():
    yield "weapon_pistol", gun((60, 42, 190, 64), (185, 46, 205, 58),
                               [(150, 62), (182, 62), (170, 112), (138, 108)])
    yield "weapon_smg", gun((70, 46, 180, 68), (178, 52, 222, 60),
                            [(150, 66), (166, 66), (160, 100), (144, 98)],
                            mag=[(112, 66), (128, 66), (136, 112), (120, 114)])
    yield "weapon_rifle", gun((70, 44, 186, 66), (184, 51, 250, 57),
                              [(156, 64), (170, 64), (164, 96), (150, 94)],
                              stock=[(8, 46), (74, 46), (74, 64), (12, 80)],
                              mag=[(118, 64), (136, 64), (134, 106), (116, 102)])
    yield "weapon_ak", gun((70, 44, 186, 64), (184, 50, 250, 56),
                           [(156, 62), (170, 62), (164, 96), (150, 94)],
                           stock=[(8, 50), (74, 44), (74, 62), (10, 82)],
                           mag=[(116, 62), (134, 62), (150, 108), (130, 112)],
                           extra=[lambda c: c.rect(184, 58, 226, 66, WOOD)])
    yield "weapon_shotgun", gun((60, 46, 150, 64), (148, 48, 252, 56), None,
                                stock=[(4, 52), (64, 46), (64, 64), (8, 84)],
                                extra=[lambda c: c.rect(160, 56, 214, 66, WOOD),
                                       lambda c: c.poly([(112, 62), (126, 62), (120, 92), (106, 90)], DARK)])
    yield "weapon_sniper", gun((60, 50, 156, 68), (154, 55, 254, 60),
                               [(128, 66), (142, 66), (136, 98), (122, 96)],
                               stock=[(4, 50), (64, 50), (64, 68), (8, 86)],
                               scope=(78, 28, 148, 42))
    yield "weapon_machinegun", gun((50, 42, 170, 70), (168, 50, 252, 58),
                                   [(140, 68), (156, 68), (150, 100), (136, 98)],
                                   stock=[(6, 46), (54, 44), (54, 68), (10, 78)],
                                   mag=[(96, 68), (130, 68), (130, 100), (96, 100)],
                                   extra=[lambda c: c.line(220, 58, 204, 110, 5, DARK),
                                          lambda c: c.line(220, 58, 236, 110, 5, DARK)])
    c = Canvas(256, 128)
    c.arc(70, 64, 120, 8, -0.5, 0.5, WOOD)
    c.line(70 + 120 * math.cos(-0.5), 64 + 120 * math.sin(-0.5),
           70 + 120 * math.cos(0.5), 64 + 120 * math.sin(0.5), 2, METAL)
    c.line(60, 64, 236, 64, 3, DARK)
    c.poly([(236, 58), (252, 64), (236, 70)], METAL)
    yield "weapon_bow", c
    c = Canvas(256, 128)
    c.poly([(100, 52), (230, 56), (250, 64), (100, 74)], METAL)
    c.rect(92, 46, 100, 80, DARK)
    c.rect(30, 56, 92, 70, WOOD)
    yield "weapon_knife", c
    c = Canvas(256, 128)
    c.poly([(80, 60), (236, 54), (252, 50), (240, 60), (80, 68)], METAL)
    c.circle(76, 64, 10, DARK)
    c.rect(8, 60, 70, 68, (60, 50, 90, 255))
    yield "weapon_katana", c
    c = Canvas(128, 128)
    c.circle(64, 64, 58, (46, 170, 80, 255))
    c.line(36, 66, 56, 88, 12, (255, 255, 255, 255))
    c.line(54, 88, 94, 42, 12, (255, 255, 255, 255))
    yield "equiped", c
    c = Canvas(128, 128)
    c.circle(64, 64, 58, (200, 60, 50, 255))
    c.line(40, 40, 88, 88, 12, (255, 255, 255, 255))
    c.line(88, 40, 40, 88, 12, (255, 255, 255, 255))
    yield "Not_equiped", c


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name, canvas in sprites():
        canvas.png(os.path.join(OUT, name + ".png"))
        print(name)
