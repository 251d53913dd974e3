#!/usr/bin/python3
"""Makes the page ready for any static host: finish_page.py WEB DATA LINKED SOUNDS LATER OUT.

LINKED holds what the linker made (game.js, game.wasm, game.data), SOUNDS the
staged sounds and LATER the rest of the data the first board does not show
(web/stage_data.py); OUT gets
  - LATER in one file, later.data, and the sounds in another, sounds.data,
    which the page fetches after the first board (in that order) and unpacks
    into the data folder (their lists of files and sizes go into page.js);
  - every file but the entry points a name with its content's hash
    (game.3f9c0a1b2d.wasm), so a host may let browsers keep it for good;
  - index.html, the web manifest (name from DATA/app.json, the icons, portrait,
    standalone) and the service worker (sw.js, which keeps every file of this
    build for offline play) from the templates in WEB, naming those files;
  - the app icons and the tab's, drawn from the game's own pictures in DATA
    with rsvg-convert;
  - game.js and page.js shortened by terser (local names, dead code);
  - beside each file that compresses, its .br (brotli) and .gz (gzip) forms,
    which a host sends with Content-Encoding when the browser takes them.
Files of earlier builds are removed.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

HASHED = re.compile(r"^(.+)\.[0-9a-f]{10}(\.[a-z0-9]+)$")
COMPRESSED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json", ".svg", ".css")
ICON_SIZES = (192, 512)
# The tab's icon: a small one.
TAB_ICON_SIZE = 48
# The sky behind the icon's character: the top and the bottom of the game's sky.
SKY_TOP, SKY_BOTTOM = "#5cb8f0", "#bfe7fb"


def content_name(out: Path, name: str, data: bytes) -> str:
    stem, ext = name.rsplit(".", 1)
    hashed = f"{stem}.{hashlib.sha256(data).hexdigest()[:10]}.{ext}"
    (out / hashed).write_bytes(data)
    return hashed


def minified(js: str) -> bytes:
    """The script as terser shortens it: its local names and what no code
    reaches. Names at the top level stay, as the page and the game call each
    other by them."""
    env = dict(os.environ)
    # Debian's node modules, which terser needs, are not on node's own path.
    env["NODE_PATH"] = ":".join(p for p in ("/usr/share/nodejs", env.get("NODE_PATH", "")) if p)
    return subprocess.run(["terser", "--compress", "--mangle"], input=js.encode(), check=True, capture_output=True,
                          env=env).stdout


def inner_svg(path: Path, prefix: str, x: float, y: float, width: float, height: float, box: str = "") -> str:
    """An SVG file (or the box of it) as an element placed at (x, y), its ids made its own."""
    text = path.read_text(encoding="utf-8")
    box = box or re.search(r'viewBox="([^"]+)"', text).group(1)
    body = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    body = re.sub(r'id="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    body = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)
    return (f'<svg x="{x}" y="{y}" width="{width}" height="{height}" viewBox="{box}" '
            f'preserveAspectRatio="xMidYMid meet">{body}</svg>')


def icon_svg(data: Path) -> str:
    """The farmer on a grass tile under the sky, filling the square (a
    launcher may cut it to any shape: the middle 80 % holds the picture)."""
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
        f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{SKY_TOP}"/>'
        f'<stop offset="1" stop-color="{SKY_BOTTOM}"/></linearGradient></defs>'
        '<rect width="512" height="512" fill="url(#sky)"/>'
        + inner_svg(data / "_Grounds/Green.svg", "t", 106, 190, 300, 253)
        # The character stands with its feet at (128, 210) of its picture, on the tile's middle.
        + inner_svg(data / "_Skins/Char_1_1.svg", "c", 106, 46, 300, 300, box="8 -6 240 240")
        + "</svg>")


def main() -> int:
    if len(sys.argv) != 7:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    web, data, linked, sounds, later, out = (Path(a) for a in sys.argv[1:])
    out.mkdir(parents=True, exist_ok=True)
    app = json.loads((data / "app.json").read_text(encoding="utf-8"))
    name = app.get("productName") or "Slide Coop"

    # The page is made afresh: what an earlier build left goes (the build's
    # own folder and a test's screenshot stay).
    for old in out.iterdir():
        if old.is_file() and old.suffix != ".png" or HASHED.match(old.name.removesuffix(".br").removesuffix(".gz")):
            old.unlink()

    files = {}  # the name the code asks for: the name it has on the host
    for built in ("game.wasm", "game.data"):
        files[built] = content_name(out, built, (linked / built).read_bytes())
    def pack(folder: Path, name: str) -> list:
        """The folder's files one after the other in OUT's file `name`, and
        their list: the paths the game reads them from, with their sizes."""
        packed = [(path, path.read_bytes()) for path in sorted(p for p in folder.rglob("*") if p.is_file())]
        if packed:
            files[name] = content_name(out, name, b"".join(body for _, body in packed))
        return [["/data/" + path.relative_to(folder).as_posix(), len(body)] for path, body in packed]

    later_files = pack(later, "later.data")
    sound_files = pack(sounds, "sounds.data")

    svg = icon_svg(data)
    def icon(size):
        png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-f", "png"],
                             input=svg.encode(), check=True, capture_output=True).stdout
        return content_name(out, f"icon-{size}.png", png)

    icons = [{"src": icon(size), "sizes": f"{size}x{size}", "type": "image/png", "purpose": "any maskable"}
             for size in ICON_SIZES]
    tab_icon = icon(TAB_ICON_SIZE)

    # The page's script learns the names (and sizes, for the loading bar) of
    # what the game fetches, what the later and the sounds' files hold and the
    # icons' names.
    sizes = {asked: (out / real).stat().st_size for asked, real in files.items()}
    files["icon-192.png"] = icons[0]["src"]
    files["icon-48.png"] = tab_icon
    page_js = (web / "page.js").read_text(encoding="utf-8").replace(
        "/*FILES*/{}", json.dumps({"names": files, "sizes": sizes, "later": later_files, "sounds": sound_files}, sort_keys=True))
    files["page.js"] = content_name(out, "page.js", minified(page_js))
    files["game.js"] = content_name(out, "game.js", minified((linked / "game.js").read_text(encoding="utf-8")))
    files["page.css"] = content_name(out, "page.css", (web / "page.css").read_bytes())

    manifest = {
        "name": name,
        "short_name": name,
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "background_color": "#eef2e3",
        "theme_color": SKY_TOP,
        "icons": icons,
    }
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1) + "\n", encoding="utf-8")

    index = (web / "index.html").read_text(encoding="utf-8")
    for asked in ("page.js", "game.js", "page.css", "game.wasm", "game.data"):
        index = index.replace(f'"{asked}"', f'"{files[asked]}"')
    index = index.replace("Slide Coop<", f"{name}<")
    (out / "index.html").write_text(index, encoding="utf-8")

    # Everything an offline start needs; the list's hash names the build.
    kept = ["./", "manifest.webmanifest"] + sorted(set(files.values()) | {i["src"] for i in icons} | {tab_icon})
    build = hashlib.sha256((index + json.dumps(kept)).encode()).hexdigest()[:10]
    worker = (web / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("/*BUILD*/''", json.dumps(build)).replace("/*FILES*/[]", json.dumps(kept))
    (out / "sw.js").write_text(worker, encoding="utf-8")

    for path in sorted(out.iterdir()):
        if path.is_file() and path.suffix in COMPRESSED:
            raw = path.read_bytes()
            brotli = subprocess.run(["brotli", "-c", "-q", "11", "-w", "24"], input=raw, check=True,
                                    capture_output=True).stdout
            path.with_name(path.name + ".br").write_bytes(brotli)
            path.with_name(path.name + ".gz").write_bytes(gzip.compress(raw, 9, mtime=0))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (OSError, subprocess.CalledProcessError, ValueError, AttributeError) as e:
        print(f"finish_page: {e}", file=sys.stderr)
        sys.exit(1)
