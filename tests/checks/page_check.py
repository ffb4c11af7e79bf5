#!/usr/bin/python3
"""Opens an HTML page in headless Chromium and prints what a person would see, one item a line:

  page_check.py PAGE SCREENSHOT.png

  error<TAB>text        a script error raised while the page loaded or was clicked
  rows<TAB>n            the number of rows that expand ("RowToClick")
  file-row<TAB>states   the first drawing's "+" row: its next row's display and the sign, before
                        a click, after one and after a second ("hidden+,shown-,hidden+")
  statistics<TAB>states the same for the "Overall Statistics" row
  tables<TAB>n          the number of tables on the page
  green<TAB>n           pixels of the screenshot in the conformed tick's green
  red<TAB>n             pixels in the not-conformed cross's red

The clicks run in an instrumented copy of the page (a script added at the end clicks and records,
with jQuery's animations off; an error listener added first in the head); the screenshot is of the
page as it stands. Chromium
runs with a fresh profile and no network services; as root it runs without its sandbox."""
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

LISTEN = ("<script>window.nwErrors = [];"
          "window.addEventListener('error', function (e) { window.nwErrors.push(String(e.message)); });</script>")
PROBE = r"""<script>
window.addEventListener('load', function () {
  var out = [];
  function state(row) {
    var next = row.nextElementSibling;
    var sign = row.querySelector('label.expandSign');
    return (next && getComputedStyle(next).display != 'none' ? 'shown' : 'hidden') + (sign ? sign.textContent : '');
  }
  var rows = Array.prototype.slice.call(document.querySelectorAll('tr.RowToClick'));
  out.push('rows\t' + rows.length);
  out.push('tables\t' + document.querySelectorAll('table').length);
  var probes = [['file-row', rows.filter(function (r) { return r.querySelector('.fileItemHeader'); })[0]],
                ['statistics', rows.filter(function (r) { return r.textContent.indexOf('Overall Statistics') >= 0; })[0]]];
  var seen = {};
  function click() { probes.forEach(function (p) { if (p[1]) p[1].click(); }); }
  function note() { probes.forEach(function (p) { if (p[1]) (seen[p[0]] = seen[p[0]] || []).push(state(p[1])); }); }
  function report() {
    probes.forEach(function (p) { if (p[1]) out.push(p[0] + '\t' + seen[p[0]].join(',')); });
    window.nwErrors.forEach(function (e) { out.push('error\t' + e); });
    var pre = document.createElement('pre');
    pre.id = 'nwPageCheck';
    pre.textContent = out.join('\n');
    document.body.appendChild(pre);
  }
  // The page's own ready handlers run after the load event, so the steps start a little later;
  // animations are switched off so that a toggle lands at once (headless frames do not run).
  if (window.jQuery) window.jQuery.fx.off = true;
  var steps = [function () {}, note, click, note, click, note, report];
  (function next() { if (steps.length) { steps.shift()(); setTimeout(next, 400); } })();
});
</script>"""


def chromium(profile, *arguments):
    command = ["chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
               "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    run = subprocess.run(command + list(arguments), capture_output=True, timeout=120)
    if run.returncode != 0:
        sys.exit(f"chromium failed ({run.returncode}): {run.stderr.decode(errors='replace')[-2000:]}")
    return run.stdout.decode("utf-8", errors="replace")


def instrumented(page):
    text = page.read_text(encoding="utf-8", errors="replace")
    head = re.search(r"<head[^>]*>", text, re.I)
    text = text[:head.end()] + LISTEN + text[head.end():] if head else LISTEN + text
    body = text.lower().rfind("</body>")
    return text[:body] + PROBE + text[body:] if body >= 0 else text + PROBE


def pixels(png):
    """The RGB triples of an 8-bit RGB or RGBA PNG, row by row."""
    data = png.read_bytes()
    width = height = 0
    kind = 2
    compressed = b""
    at = 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if name == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", chunk[:10])
            if depth != 8 or kind not in (2, 6):
                sys.exit(f"unexpected PNG form: depth {depth}, colour type {kind}")
        elif name == b"IDAT":
            compressed += chunk
        at += 12 + length
    raw = zlib.decompress(compressed)
    step = 4 if kind == 6 else 3
    stride = width * step
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind_of_filter = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - step] if x >= step else 0
            up = previous[x]
            corner = previous[x - step] if x >= step else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + left) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + up) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind_of_filter == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        for x in range(0, stride, step):
            yield line[x], line[x + 1], line[x + 2]
        previous = line


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: page_check.py PAGE SCREENSHOT.png")
    page = pathlib.Path(argv[1]).resolve()
    shot = pathlib.Path(argv[2]).resolve()
    work = pathlib.Path(tempfile.mkdtemp(prefix="nwpage"))
    try:
        probe = page.with_name(page.stem + ".probe.html")
        probe.write_text(instrumented(page), encoding="utf-8")
        dom = chromium(work / "profile-dom", "--virtual-time-budget=10000", "--dump-dom", probe.as_uri())
        probe.unlink()
        found = re.search(r'<pre id="nwPageCheck">(.*?)</pre>', dom, re.S)
        if not found:
            print("error\tthe page's load event never ran to its end")
        else:
            print(found.group(1).replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&"))
        chromium(work / "profile-shot", "--window-size=1280,1600", "--hide-scrollbars", f"--screenshot={shot}",
                 page.as_uri())
        green = red = 0
        for r, g, b in pixels(shot):
            if g >= 100 and r < 80 and b < 80:
                green += 1
            elif r >= 180 and g < 80 and b < 80:
                red += 1
        print(f"green\t{green}\nred\t{red}")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
