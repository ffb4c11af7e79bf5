"""Prints what a browser's parser sees of a report page: the style sheet links, the images and the
text of every table cell, one per line ("link href", "img src", "td text")."""
import re
import sys
from html.parser import HTMLParser


class Cells(HTMLParser):
    def __init__(self):
        super().__init__()
        self.depth = 0
        self.text = []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "link":
            print("link", attrs.get("href", ""))
        elif tag == "img":
            print("img", attrs.get("src", ""))
        elif tag == "td":
            self.flush()
            self.depth += 1

    def handle_endtag(self, tag):
        if tag == "td":
            self.flush()
            self.depth -= 1

    def handle_data(self, data):
        if self.depth > 0:
            self.text.append(data)

    def flush(self):
        text = "".join(self.text).strip()
        if text:
            print("td", text)
        self.text = []


# Decoded as a browser decodes a local page: by the charset its head declares, else windows-1252.
with open(sys.argv[1], "rb") as page:
    data = page.read()
declared = re.search(rb"<meta[^>]*charset=[\"']?([A-Za-z0-9_-]+)", data[:1024], re.IGNORECASE)
sys.stdout.reconfigure(encoding="utf-8")
Cells().feed(data.decode(declared.group(1).decode() if declared else "windows-1252", errors="replace"))
