#!/usr/bin/env python3
"""Writes the small seed files of fuzz/corpus/ that are not copies of the
templates: pictures of every kind the readers know, settings texts, palettes.
Run from the repository's top folder; ImageMagick's convert makes the JPEG
seeds when it is there. The seeds are kept in the repository; rerun this
only to change them. The scheme seeds (scheme_file_fuzzer/*.csc) are what the
scheme writer makes of the default scheme, with and without a two-line
description."""
import os
import shutil
import struct
import subprocess
import zlib

OUT = "fuzz/corpus"


def put(target, name, data):
    os.makedirs(os.path.join(OUT, target), exist_ok=True)
    with open(os.path.join(OUT, target, name), "wb") as f:
        f.write(data)


def png(width, height, colour_type, depth, rows, interlace=0, palette=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    out += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + r for r in rows)))
    return out + chunk(b"IEND", b"")


def gif(width, height, version=b"89a"):
    return (b"GIF" + version + struct.pack("<HHBBB", width, height, 0x80, 0, 0) + b"\0\0\0\xff\xff\xff" +
            b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00\x3b")


def bmp(width, height, bits=24, header=40):
    row = ((width * bits + 31) // 32) * 4
    pixels = b"\x80" * (row * abs(height))
    colours = b"\0\0\0\0\xff\xff\xff\0" if bits == 1 else b""
    info = struct.pack("<IiiHHIIiiII", header, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0)
    info += b"\0" * (header - len(info))
    offset = 14 + header + len(colours)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + colours + pixels


def ppm(width, height):
    return b"P6\n# seed\n%d %d\n255\n" % (width, height) + bytes((i * 37) % 256 for i in range(width * height * 3))


def jpegs():
    out = {}
    if not shutil.which("convert"):
        return out
    for name, args in {"baseline.jpg": ["-size", "8x8", "gradient:red-blue", "-quality", "50"],
                       "progressive.jpg": ["-size", "16x8", "gradient:", "-interlace", "plane"],
                       "grey.jpg": ["-size", "8x8", "gradient:", "-colorspace", "gray"]}.items():
        out[name] = subprocess.run(["convert", *args, "jpg:-"], check=True, capture_output=True).stdout
    return out


def pictures(target):
    put(target, "rgb.png", png(2, 2, 2, 8, [b"\xff\0\0\0\xff\0", b"\0\0\xff\xff\xff\xff"]))
    put(target, "grey16.png", png(2, 1, 0, 16, [b"\x12\x34\x56\x78"]))
    put(target, "palette.png", png(3, 1, 3, 2, [b"\x1b"], palette=b"\0\0\0\xff\0\0\0\xff\0\0\0\xff"))
    put(target, "rgba-interlaced.png", png(1, 1, 6, 8, [b"\x10\x20\x30\x40"], interlace=1))
    put(target, "a89.gif", gif(1, 1))
    put(target, "a87.gif", gif(3, 2, b"87a"))
    put(target, "v3.bmp", bmp(2, 2))
    put(target, "top-down-1bit.bmp", bmp(9, -2, bits=1))
    put(target, "core.bmp", bmp(1, 1, header=12)[:14] + struct.pack("<IHHHH", 12, 1, 1, 1, 24) + b"\0\0\0\0")
    for name, data in jpegs().items():
        put(target, name, data)


pictures("image_header_fuzzer")
pictures("glyphon_input_fuzzer")
put("glyphon_input_fuzzer", "small.ppm", ppm(3, 2))
put("glyphon_input_fuzzer", "odd.ppm", b"P6 5 3 255 " + bytes(range(45)))

# The upload settings: the tests' two sites, plain and ciphered with the program's key.
KEY = ("j4A,)@#8u>Gh={g7$N/0\u00e6Oe]_3/3r=Sqs4!y+~.1gon7D=\u00f8B(XnUff.g4>vLVrcTut24w485\u00e5X*B*/aiYu}xCL4sUz>%:"
       "\u00a3YIb(^oxwaMC:!8iGr\u00a7").encode("cp1252")
SITES = ("notes\r\nold.example\r\n1.1.1.1\r\nnobody\r\n"
         "\\\\\r\nsite-a\r\nwww.a.example\r\n10.0.0.1\r\nanna\r\n"
         "\\\\\r\nsite\r\nwww.site.example\r\nftp.site.example:2121\r\n  bob  \r\n"
         "\\\\\r\nlater\r\nwww.later.example\r\n1.2.3.4\r\ncarl\u00a7\u00a7\r\n"
         "\\\\\r\nhidden\r\nwww.hidden.example\r\n9.9.9.9\r\ndora\r\n").encode("cp1252")
put("ftp_settings_fuzzer", "sites.txt", SITES)
put("ftp_settings_fuzzer", "sites.enc",
    "".join("%02X" % (b ^ KEY[i % len(KEY)]) for i, b in enumerate(SITES)).encode() + b"\r\n")
put("ftp_settings_fuzzer", "lf-only.txt", b"\\\\\nsite\nwww.site.example\n2.2.2.2\nbob\n")

put("gimp_palette_fuzzer", "palette.gpl",
    b"GIMP Palette\nName: Lake\nColumns: 5\n#\n  0   0   0\tBlack\n255 255 255\tWhite\n 18  52  86\tSlot 3\n"
    b"255 255 255\n# a note\n\n")
put("gimp_palette_fuzzer", "bom-crlf.gpl",
    b"\xef\xbb\xbfGIMP Palette\r\nName: Gr\xc3\xbcn\r\n1 2 3 Gr\xc3\xbcn\r\n4\t5\t6\r\n")
put("gimp_palette_fuzzer", "cp1252.gpl", b"GIMP Palette\n7 8 9 Gr\xfcn\n")

put("text1252_fuzzer", "cp1252.txt", b"caf\xe9 \x80 \x81\r\nline two\rline three\nend")
put("text1252_fuzzer", "utf8.txt", "\ufeffcaf\u00e9 \u20ac\r\n\u00a7\u00a7\r\n".encode("utf-8"))
put("text1252_fuzzer", "utf8-nobom.txt", "na\u00efve \U0001F600\n".encode("utf-8"))
put("text1252_fuzzer", "bad-utf8.txt", b"\xc3\x28 \xe2\x82 \xf0\x9f\x98\r\n")

# The slideshow: a data file with two entries and the page, made from the templates
# as a new slideshow makes them (the style files are the templates themselves:
# scripts/fuzz.sh adds them to the working corpus).
def template(name):
    with open("templates/css/" + name, "rb") as f:
        return f.read()


def entry(name, legend, last):
    return (b'["' + name + b'","' + legend + b"<br><font style='font-size:10px'><i>FileInfo: </i><b>" +
            name.upper() + b'</b><i>, 14/07/2022 18:07:49</i></font>", ""]' + (b"" if last else b","))


left, right = template("js_left.txt"), template("js_right.txt")
put("jas_open_fuzzer", "two-entries.js",
    left + entry(b"a.jpg", b"A lake", False) + b"\r\n" + entry(b"b.jpg", b"A &amp; hill", True) + b"\r\n" + right)
put("jas_open_fuzzer", "odd-entries.js",
    left + b'  ["b.jpg", "x"],\r\n["../secret.jpg","y"],\r\nnot an entry\r\n["a.jpg","\xe9t\xe9"]\r\n' + right)
page = template("jasphp.txt")
for key, value in {"\u00a7ProtectedInfo\u00a7": "", "\u00a7CharacterSet\u00a7": "UTF-8",
                   "\u00a7SlideshowTitle\u00a7": "Summer", "\u00a7ColCssPath\u00a7": "_layout/jas_1-col.css",
                   "\u00a7GradientImage\u00a7": "Img=gradient.jpg",
                   "\u00a7BackgroundGradient\u00a7": "Bgr=background_gradient.jpg",
                   "\u00a7PageSubTitle\u00a7": "By the lake", "\u00a7CopyrightInfo\u00a7": "\u00a9 Ann",
                   "\u00a7IEcss\u00a7": "_layout/ie.css"}.items():
    page = page.replace(key.encode("cp1252"), value.encode("cp1252"))
put("page_fuzzer", "page.php", page)
put("page_fuzzer", "three-columns.php", page.replace(b"jas_1-col", b"jas_3-col"))

# A style file reduced to a few marker lines (the whole templates are added at run time).
put("style_fuzzer", "markers.css",
    b"#legend {\r\n\tleft: 620px; /*LegendLeftValue_G*/\r\n\twidth: 300px; /*LegendWidthValue_G*/\r\n}\r\n"
    b"body { background: #000000 url(background_gradient.jpg); /*BackgroundColor_G*/ }\r\n")
