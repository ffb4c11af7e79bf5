#!/usr/bin/python3
"""Parses an HTML page with Python's html.parser and prints what the tests look at, one item a
line: "error" lines for elements closed out of order or left open (paragraphs end as HTML's
implied end tags end them), "script N" with the number of
script elements, "id" and "href" lines with those attributes, and "text" lines with the text
inside table cells, headings, labels and links (whitespace trimmed)."""
import sys
from html.parser import HTMLParser

VOID = {"br", "hr", "input", "meta", "link", "img"}
TEXT_PARENTS = {"td", "th", "label", "a", "span", "b", "h2"}
# Start tags that end an open paragraph, as HTML's implied end tags do.
CLOSES_P = {"div", "table", "h2", "p", "hr", "ul", "ol"}


class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.scripts = 0
        self.lines = []

    def handle_starttag(self, tag, attrs):
        if tag == "script":
            self.scripts += 1
        for name, value in attrs:
            if name in ("id", "href"):
                self.lines.append(f"{name}\t{value}")
        if tag in CLOSES_P and self.stack and self.stack[-1] == "p":
            self.stack.pop()
        if tag not in VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in VOID:
            return
        while tag != "p" and self.stack and self.stack[-1] == "p":
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.lines.append(f"error\tclosing {tag} inside {self.stack[-1] if self.stack else 'nothing'}")
            if tag in self.stack:
                while self.stack and self.stack.pop() != tag:
                    pass
            return
        self.stack.pop()

    def handle_data(self, data):
        text = data.strip()
        if text and self.stack and self.stack[-1] in TEXT_PARENTS:
            self.lines.append(f"text\t{text}")


sys.stdout.reconfigure(encoding="utf-8")
checker = Checker()
with open(sys.argv[1], encoding="utf-8") as f:
    checker.feed(f.read())
checker.close()
for tag in checker.stack:
    if tag != "p":
        checker.lines.append(f"error\tunclosed {tag}")
print(f"script\t{checker.scripts}")
print("\n".join(checker.lines))
