#!/usr/bin/env python3
"""The user's guide as one HTML page: the Markdown source with its tables,
in a page of its own with the screens beside it (screens/NAME.png)."""
import html
import sys

import markdown

source, target = sys.argv[1], sys.argv[2]
with open(source, encoding="utf-8") as f:
    text = f.read()
title = text.splitlines()[0].lstrip("# ").strip()
body = markdown.markdown(text, extensions=["tables"], output_format="html")
page = f"""<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<title>{html.escape(title)}</title>
<style>
body {{ max-width: 50em; margin: 2em auto; padding: 0 1em; font-family: "PT Sans", "DejaVu Sans", sans-serif; line-height: 1.45; }}
img {{ display: block; max-width: 100%; margin: 1em 0; image-rendering: pixelated; }}
table {{ border-collapse: collapse; margin: 1em 0; }}
th, td {{ border: 1px solid #aaa; padding: .3em .6em; text-align: left; vertical-align: top; }}
code, pre {{ font-family: "DejaVu Sans Mono", monospace; }}
pre {{ background: #f4f4f4; padding: .6em; overflow-x: auto; }}
</style>
</head>
<body>
{body}
</body>
</html>
"""
with open(target, "w", encoding="utf-8") as f:
    f.write(page)
