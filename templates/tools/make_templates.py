#!/usr/bin/python3
"""Writes the generated templates of templates/css: the seven style files
jas_N-col.css and the background gradient pictures with their previews.

Run it with Debian's python3 (it needs python3-pil) after changing the layout:
    /usr/bin/python3 templates/tools/make_templates.py [OUTPUT_FOLDER]
OUTPUT_FOLDER defaults to templates/css; scripts/check-templates.sh writes into a
temporary folder and compares with the committed files.
"""
import argparse
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "css"))
T11 = "\t" * 11


def write_text(name, text):
    text = text.replace("\r\n", "\n").strip("\n") + "\n"
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp1252"))


def marker(prop, value, end, tabs=4):
    # The form Quorrel rewrites these lines into, so a rewrite keeps the size.
    return f"{T11}{prop}{chr(9) * tabs}{value}{end}"


# (columns, thumbnail width, caption) per style file
LAYOUTS = {
    1: (1, 140, "thumbnails in 1 column"),
    2: (2, 64, "thumbnails in 2 columns"),
    3: (3, 64, "thumbnails in 3 columns"),
    4: (4, 64, "thumbnails in 4 columns"),
    5: (5, 64, "thumbnails in 5 columns"),
    6: (6, 64, "thumbnails in 6 columns"),
    7: (1, 200, "thumbnails in 1 wide column"),
}
GAP = 6
# The picture area's coordinates are those of the one-column page in every style
# file: Quorrel works "stop" and the copyright line out from the legend's left
# edge and width (left + width + 30), and keeps the left edge it last read even
# when the user switches to another column count. A wider thumbnail grid moves
# the whole picture area right by a margin instead.
AREA_LEFT = 172
AREA_TOP = 52
AREA_HEIGHT = 530  # ends above the navigation row
NAV_TOP = 598
LEGEND_TOP = 630
NARROW = 760  # screens up to this width get the one-column layout
NARROW_PICTURE = "75vh"  # the greatest height of a picture there
AREA_WIDTH = 710  # the picture area's width, the legend's (Quorrel rewrites it)
AREA = "#jas_title, #jas_stage, #jas_legend, #jas_navigation, #jas_subtitle"


def style_file(n):
    cols, thumb, caption = LAYOUTS[n]
    grid_width = cols * thumb + (cols - 1) * GAP
    shift = 12 + grid_width + 20 - AREA_LEFT
    thumb_height = round(thumb * 0.68)
    return f"""/* Slideshow page layout: {caption}.
   Quorrel rewrites the lines that carry a marker comment (..._G); keep them as they are. */
body {{
	margin: 0;
	background: #FFFFFF url(background_gradient.jpg) repeat-x;
	color: #303030;
}}
#wrapper {{
	position: relative;
	min-height: 860px;
	min-width: 1000px;
}}
#jas_thumbnails {{
	position: absolute;
	top: {AREA_TOP}px;
	left: 12px;
	display: grid;
	grid-template-columns: repeat({cols}, {thumb}px);
	gap: {GAP}px;
	max-height: 700px;
	overflow-x: hidden;
	overflow-y: auto;
	padding: 2px;
}}
/* a thumbnail out of sight is not laid out or drawn; its box keeps its size */
.jas_link {{
	display: block;
	content-visibility: auto;
	aspect-ratio: {thumb} / {thumb_height};
}}
.jas_thumb {{
	display: block;
	width: {thumb}px;
	height: {thumb_height}px;
	box-sizing: border-box;
	object-fit: cover;
	cursor: pointer;
	border: 2px solid transparent;
	opacity: 0.7;
}}
.jas_thumb:hover, .jas_selected {{
	border-color: #FFFFFF;
	opacity: 1;
}}
/* The picture area: title, picture, navigation, legend and sub-title share its
   left edge, picture, legend and sub-title its width; "stop" and the copyright
   line stand 30px right of it. */
{AREA} {{
	position: absolute;
	left: {AREA_LEFT}px;/*LegendLeftValue_G*/
}}
#jas_stage, #jas_legend, #jas_subtitle {{
{marker("width:", f"{AREA_WIDTH}px", ";/*LegendWidthValue_G*/")}
}}
#jas_title {{
	top: 8px;
	margin: 0;
	padding: 2px 12px;
	font-size: 20px;
	font-weight: normal;
	color: #202020;
	background: rgba(255, 255, 255, 0.75);
	border-radius: 3px;
}}
#jas_stage {{
	top: {AREA_TOP}px;
	height: {AREA_HEIGHT}px;
}}
/* The picture takes its size before it arrives from its width and height
   (--w, --h, set by the page): no larger than itself, no wider and no taller
   than the area. Without them it keeps its own proportions. */
#jas_image {{
	display: block;
	margin: 0 auto;
	max-width: 100%;
	max-height: {AREA_HEIGHT}px;
	width: min(100%, var(--w) * 1px, {AREA_HEIGHT}px * var(--w) / var(--h));
	height: auto;
	aspect-ratio: var(--w) / var(--h);
	object-fit: contain;
	box-shadow: 0 2px 10px rgba(0, 0, 0, 0.45);
}}
#jas_legend {{
	top: {LEGEND_TOP}px;
{marker("font-size:", "10px", ";/*LegendFontSizeValue_G*/", 3)}
{marker("color:", "#505050", ";/*LegendColorHexValue_G*/")}
	line-height: 1.4;
}}
#jas_navigation {{
	top: {NAV_TOP}px;
	padding: 2px 10px;
	background: rgba(32, 32, 32, 0.75);
	border-radius: 3px;
	font-size: 11px;
	white-space: nowrap;
}}
#jas_navigation a, #jas_auto {{ color: #FFFF00;}}/*NavigationColorHexValue_G*/
#jas_navigation a {{
	margin-right: 12px;
	text-decoration: none;
}}
#jas_counter {{
	color: #E0E0E0;
}}
#jas_auto {{
	position: absolute;
	top: {NAV_TOP}px;
{marker("left:", "912px", ";/*AutoStopLeft_G AUTOSTOP*/")}
	padding: 2px 10px;
	background: rgba(32, 32, 32, 0.75);
	border-radius: 3px;
	font-size: 11px;
	text-decoration: none;
	white-space: nowrap;
}}
#jas_subtitle {{
	font-size: 13px;
{marker("top:", "780px", ";/*MaximumImageHeight_G SUBTITLE*/")}
{marker("color:", "#0000D2", ";}/*TitleColorHexValue_G SUBTITLE*/")}
#jas_copyright {{
	position: absolute;
	font-size: 10px;
	white-space: nowrap;
{marker("top:", "780px", ";/*MaximumImageHeight_G COPYRIGHT*/")}
{marker("left:", "912px", ";/*AutoStopLeft_G COPYRIGHT*/")}
{marker("color:", "#0000D2", ";/*TitleColorHexValue_G COPYRIGHT*/")}
}}
/* past the thumbnail grid */
{AREA}, #jas_auto, #jas_copyright {{
	margin-left: {shift}px;
}}
#jas_noscript {{
	margin: 60px;
}}
/* Narrow screens: one column in reading order, the picture as wide as the
   screen, navigation and legend under it, then the thumbnails. The picture
   area is as tall as the tallest picture needs there (--narrow-height, set by
   the page from the pictures' sizes), so that nothing below it moves. */
@media (max-width: {NARROW}px) {{
	#wrapper {{
		display: flex;
		flex-wrap: wrap;
		align-items: center;
		gap: 8px;
		min-width: 0;
		min-height: 0;
		padding: 8px;
		container-type: inline-size;
	}}
	#wrapper > * {{
		position: static;
		flex: 0 0 100%;
		box-sizing: border-box;
		min-width: 0;
		width: auto;
		height: auto;
		margin: 0;
	}}
	#jas_title {{ order: 1; }}
	#jas_stage {{
		order: 2;
		height: min({NARROW_PICTURE}, var(--narrow-height, 100cqw * {AREA_HEIGHT} / {AREA_WIDTH}));
	}}
	#jas_navigation {{ order: 3; flex: 0 1 auto; }}
	#jas_auto {{ order: 4; flex: 0 1 auto; }}
	#jas_legend {{ order: 5; overflow-wrap: anywhere; }}
	#jas_thumbnails {{
		order: 6;
		grid-template-columns: repeat(auto-fill, minmax(64px, 1fr));
		max-height: none;
		overflow: visible;
	}}
	#jas_subtitle {{ order: 7; }}
	#jas_copyright {{ order: 8; white-space: normal; }}
	#jas_image {{
		max-height: min({NARROW_PICTURE}, 100%);
		width: min(100%, var(--w) * 1px, {NARROW_PICTURE} * var(--w) / var(--h));
	}}
	/* no text under 12px on a phone; larger sizes stay */
	#jas_navigation, #jas_auto, #jas_copyright {{ font-size: 12px; }}
	.jas_text {{ font-size: max(12px, 1em); }}
	.jas_text font {{ font-size: max(12px, 0.8em) !important; }}
	.jas_thumb {{
		width: 100%;
		height: auto;
		aspect-ratio: {thumb} / {thumb_height};
	}}
}}
"""


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


# colour word -> (top colour, bottom colour) of the normal gradient
GRADIENTS = {
    "": ((58, 74, 112), (255, 255, 255)),
    "blue": ((21, 66, 128), (207, 226, 249)),
    "green": ((30, 86, 40), (226, 243, 214)),
    "green_light": ((120, 180, 90), (240, 250, 232)),
    "fall": ((150, 70, 20), (250, 232, 200)),
    "olive": ((96, 100, 40), (240, 240, 218)),
    "brown": ((92, 56, 32), (240, 228, 214)),
    "grey": ((70, 70, 70), (240, 240, 240)),
    "red": ((140, 20, 24), (250, 222, 222)),
    "white": ((200, 200, 200), (255, 255, 255)),
}
BACKGROUND = (16, 1000)  # a strip repeated across the page
PREVIEW = (77, 107)      # the layout editor's preview picture


def gradient(size, top, bottom, soft, reverse):
    if soft:  # half-way to the bottom colour: gentler
        top = lerp(top, bottom, 0.5)
    if reverse:
        top, bottom = bottom, top
    w, h = size
    img = Image.new("RGB", size)
    px = img.load()
    for y in range(h):
        c = lerp(top, bottom, (y / (h - 1)) ** 0.8)
        for x in range(w):
            px[x, y] = c
    return img


WRITTEN = []  # names of the pictures written, for the gradients page


def save(img, name):
    img.save(os.path.join(OUT, name), "JPEG", quality=85, optimize=True)
    WRITTEN.append(name)


def gradient_pictures():
    for word, (top, bottom) in GRADIENTS.items():
        x = f"_{word}" if word else ""
        variants = [("", False, False), ("R", False, True)]
        if word:
            variants += [("", True, False), ("R", True, True)]
        for r, soft, reverse in variants:
            a = "_a" if soft else ""
            # the white record reverses to the default background
            if not (word == "white" and r == "R" and not soft):
                save(gradient(BACKGROUND, top, bottom, soft, reverse), f"background{r}_gradient{x}{a}.jpg")
            if not (word == "white" and r == "R" and soft):
                save(gradient(PREVIEW, top, bottom, soft, reverse), f"gradient{r}{x}{a}.jpg")
    for word, colour in (("white", (255, 255, 255)), ("black", (0, 0, 0))):
        save(Image.new("RGB", BACKGROUND, colour), f"background_solid_{word}.jpg")
        save(Image.new("RGB", PREVIEW, colour), f"solid_{word}.jpg")


def gradients_page():
    # the pictures this script wrote, not whatever else lies in the folder, so the
    # page comes out the same in any output folder
    previews = sorted(f for f in WRITTEN if not f.startswith("background"))
    cells = "\n".join(f'<figure><img src="{f}" alt="{f}"><figcaption>{f}</figcaption></figure>' for f in previews)
    write_text("gradients.htm", f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<title>Slideshow backgrounds</title>
<style>
body {{ font-family: Verdana, "DejaVu Sans", sans-serif; font-size: 12px; margin: 16px; }}
figure {{ display: inline-block; margin: 6px; text-align: center; }}
img {{ width: 77px; height: 107px; border: 1px solid #808080; }}
</style>
</head>
<body>
<h1>Slideshow backgrounds</h1>
<p>Every background the layout editor offers, normal, soft and reversed.</p>
{cells}
</body>
</html>
""")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Writes the generated files of templates/css.")
    parser.add_argument("output", nargs="?", default=OUT,
                        help="folder to write into (default: templates/css); it must exist")
    OUT = os.path.abspath(parser.parse_args().output)
    if not os.path.isdir(OUT):
        parser.error(f"no such folder: {OUT}")
    for n in LAYOUTS:
        write_text(f"jas_{n}-col.css", style_file(n))
    gradient_pictures()
    gradients_page()
