#!/usr/bin/env python3
"""Generates the web page's form from app/Unit1.ui: every control an absolutely positioned
element whose id is the control's name, with the form's positions, sizes, texts, fonts, tab
order and accessible names, so the desktop and the page have one source. The fields' start
texts come from the design library's field table when the page loads (app.js).

    ui_to_html.py Unit1.ui page.html index.html
"""
import html
import sys
import xml.etree.ElementTree as ET


# The window's font height (TForm1's kWindowFontPixels).
FORM_FONT_PIXELS = 16


def prop(widget, name):
    for p in widget.findall("property"):
        if p.get("name") == name:
            return p
    return None


def text_of(widget, name):
    p = prop(widget, name)
    if p is None:
        return ""
    s = p.find("string")
    return s.text or "" if s is not None else ""


def rect_of(widget):
    rect = prop(widget, "geometry").find("rect")
    return tuple(int(rect.find(k).text) for k in ("x", "y", "width", "height"))


def flow_order(widgets, tab_order, form_width):
    """Where each control and label comes when a narrow screen flows the form into one column:
    the controls in the window's tab order, each with the labels nearest it on its half of the
    form, those to its left or above before it, its units after it. Returns name -> (order,
    whether the label follows its control)."""
    controls = [w for w in widgets if w.get("class") != "QLabel"]
    controls.sort(key=lambda w: (tab_order.index(w.get("name")) if w.get("name") in tab_order
                                 else len(tab_order), rect_of(w)[1], rect_of(w)[0]))
    rank = {w.get("name"): i for i, w in enumerate(controls)}
    half = form_width / 2
    flow = {}
    placed = []
    for widget in widgets:
        name = widget.get("name")
        x, y, w, h = rect_of(widget)
        if widget.get("class") != "QLabel":
            placed.append((rank[name], 1, y, x, name, False))
            continue
        side = [c for c in controls if (rect_of(c)[0] < half) == (x < half)] or controls

        def distance(control):
            cx, cy, cw, ch = rect_of(control)
            return abs((y + h / 2) - (cy + ch / 2))

        nearest = min(side, key=distance)
        after = x > rect_of(nearest)[0]
        placed.append((rank[nearest.get("name")], 2 if after else 0, y, x, name, after))
    for order, (*_, name, after) in enumerate(sorted(placed)):
        flow[name] = (order + 1, after)
    return flow


def main(ui_path, template_path, out_path):
    root = ET.parse(ui_path).getroot()
    form = root.find("widget")
    geometry = prop(form, "geometry").find("rect")
    width, height = (int(geometry.find(k).text) for k in ("width", "height"))
    tab_order = [t.text for t in root.find("tabstops").findall("tabstop")]
    flow = flow_order(form.findall("widget"), tab_order, width)
    elements = []
    for widget in form.findall("widget"):
        name = widget.get("name")
        kind = widget.get("class")
        rect = prop(widget, "geometry").find("rect")
        left, top, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
        font = prop(widget, "font").find("font") if prop(widget, "font") is not None else None
        # A control without a character height of its own takes the form's, as TForm1 does.
        own = prop(widget, "fontPixelSize")
        pixels = int(own.find("number").text) if own is not None else FORM_FONT_PIXELS
        order, after = flow[name]
        style = [f"left:{left}px", f"top:{top}px", f"width:{w}px", f"height:{h}px",
                 f"font-size:{pixels}px", f"--flow:{order}"]
        if font is not None:
            if font.findtext("bold") == "true":
                style.append("font-weight:bold")
            if font.findtext("italic") == "true":
                style.append("font-style:italic")
            if font.findtext("underline") == "true":
                style.append("text-decoration:underline")
        attributes = [f'id="{name}"', f'style="{";".join(style)}"']
        accessible = text_of(widget, "accessibleName")
        if accessible:
            attributes.append(f'aria-label="{html.escape(accessible)}"')
        description = text_of(widget, "accessibleDescription")
        if description:
            attributes.append(f'title="{html.escape(description)}"')
        if name in tab_order:
            attributes.append(f'tabindex="{tab_order.index(name) + 1}"')
        text = html.escape(text_of(widget, "text"))
        joined = " ".join(attributes)
        if kind == "QLabel":
            kind_class = "label after" if after else "label"
            elements.append(f'<div class="{kind_class}" {joined}>{text}</div>')
        elif kind == "QLineEdit":
            # Empty here: the page writes the start texts of the design library's field table.
            elements.append(f'<input class="edit" type="text" spellcheck="false" '
                            f'autocomplete="off" value="" {joined}>')
        elif kind == "QPushButton":
            elements.append(f'<button class="button" type="button" {joined}>{text}</button>')
        else:
            raise SystemExit(f"{ui_path}: no web element for {kind} {name}")
    page = open(template_path, encoding="utf-8").read()
    page = page.replace("@FORM_WIDTH@", str(width)).replace("@FORM_HEIGHT@", str(height))
    page = page.replace("@TITLE@", html.escape(text_of(form, "windowTitle")))
    page = page.replace("<!-- FORM -->", "\n    ".join(elements))
    with open(out_path, "w", encoding="utf-8") as out:
        out.write(page)


if __name__ == "__main__":
    main(*sys.argv[1:4])
