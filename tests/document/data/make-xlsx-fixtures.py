#!/usr/bin/env python3
"""Writes the hand-made .xlsx fixtures of the names table tests into this folder.

Each is a small workbook with one fault (or, for inline.xlsx, written the way few
programs do). Run again after changing it; names-libreoffice.xlsx is made by
LibreOffice instead (see NamesTableTest.cpp).
"""
import os
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
ROOT_RELS = f"""<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="{PKG}"><Relationship Id="rId1"
Type="{REL}/officeDocument" Target="xl/workbook.xml"/></Relationships>"""
WORKBOOK = f"""<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="{MAIN}" xmlns:r="{REL}"><sheets>
<sheet name="Names" sheetId="1" r:id="rId1"/><sheet name="Other" sheetId="2" r:id="rId2"/>
</sheets></workbook>"""
WORKBOOK_RELS = f"""<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="{PKG}">
<Relationship Id="rId1" Type="{REL}/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="{REL}/worksheet" Target="/xl/worksheets/sheet2.xml"/>
<Relationship Id="rId3" Type="{REL}/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""
OTHER_SHEET = f"""<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="{MAIN}"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>other</t></is></c></row>
</sheetData></worksheet>"""


def sheet(rows):
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="{MAIN}"><sheetData>{rows}</sheetData></worksheet>'


def strings(items):
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<sst xmlns="{MAIN}">{items}</sst>'


def write(name, sheet1, shared, level=6):
    path = os.path.join(HERE, name)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=level) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        z.writestr("xl/worksheets/sheet1.xml", sheet1)
        z.writestr("xl/worksheets/sheet2.xml", OTHER_SHEET)
        z.writestr("xl/sharedStrings.xml", shared)


HEADER_STRINGS = "<si><t>category</t></si><si><t>number</t></si><si><t>name</t></si>"
HEADER_ROW = '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>'

# Inline strings, a rich-text shared string with a phonetic hint, a number written
# "2.0", cells without references, a blank row and a row with an empty name.
write("names-inline.xlsx", sheet(
    HEADER_ROW +
    '<row r="2"><c r="A2" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B2"><v>1</v></c>'
    '<c r="C2" t="s"><v>3</v></c></row>'
    '<row r="4"><c t="inlineStr"><is><t>KAVZone</t></is></c><c><v>2.0</v></c>'
    '<c t="inlineStr"><is><r><t>Hall </t></r><r><t xml:space="preserve">B</t></r></is></c></row>'
    '<row r="5"><c r="C5" t="s"><v>4</v></c></row>'
    '<row r="6"><c r="A6" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B6"><v>3</v></c></row>'),
    strings(HEADER_STRINGS + '<si><r><t>大</t></r><r><t>门</t></r><rPh sb="0" eb="1"><t>DA</t></rPh></si>'
            '<si><t></t></si>'))

# 65 MB of blanks inside the sheet: a few tens of kilobytes packed.
write("names-bomb.xlsx", sheet(HEADER_ROW + " " * (65 << 20)), strings(HEADER_STRINGS), level=9)

# An entity declaration that would expand to gigabytes.
laughs = '<!DOCTYPE lolz [<!ENTITY lol "lollollollollollollollollollol">' + "".join(
    f'<!ENTITY lol{i} "{("&lol" + (str(i - 1) if i > 1 else "") + ";") * 10}">' for i in range(1, 10)) + "]>"
write("names-entities.xlsx", sheet(HEADER_ROW).replace("?>", "?>" + laughs, 1).replace(
    "</sheetData>", '<row r="2"><c r="A2" t="inlineStr"><is><t>&lol9;</t></is></c></row></sheetData>'),
    strings(HEADER_STRINGS))

# A cell that refers to a shared string that does not exist.
write("names-bad-string.xlsx", sheet(HEADER_ROW + '<row r="2"><c r="A2" t="s"><v>99</v></c></row>'),
      strings(HEADER_STRINGS))

# Cells outside any row, before the first and between rows: they belong to no row.
write("names-cell-outside-row.xlsx", sheet(
    '<c r="A1" t="inlineStr"><is><t>stray</t></is></c>' + HEADER_ROW +
    '<c t="inlineStr"><is><t>stray</t></is></c>'
    '<row r="2"><c r="A2" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B2"><v>4</v></c></row>'),
    strings(HEADER_STRINGS))

# Cell texts with escapes: a carriage return in a shared string, lower-case digits, a
# literal "_x0041_" (its underscore escaped) beside an escape in the next run, an escape
# cut in two by runs (each run is read on its own, so it stays), a formula's text, and
# an escaped letter in the category.
write("names-escapes.xlsx", sheet(
    HEADER_ROW +
    '<row r="2"><c r="A2" t="inlineStr"><is><t>_x004B_AVZone</t></is></c><c r="B2"><v>1</v></c>'
    '<c r="C2" t="s"><v>3</v></c></row>'
    '<row r="3"><c r="A3" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B3"><v>2</v></c>'
    '<c r="C3" t="inlineStr"><is><r><t>_x005F_x0041_</t></r><r><t>_x0042_</t></r></is></c></row>'
    '<row r="4"><c r="A4" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B4"><v>3</v></c>'
    '<c r="C4" t="s"><v>4</v></c></row>'
    '<row r="5"><c r="A5" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B5"><v>4</v></c>'
    '<c r="C5" t="str"><f>"_x0041_"&amp;1</f><v>_x0041_1</v></c></row>'
    '<row r="6"><c r="A6" t="inlineStr"><is><t>KAVZone</t></is></c><c r="B6"><v>5</v></c>'
    '<c r="C6" t="s"><v>5</v></c></row>'),
    strings(HEADER_STRINGS + '<si><t>Line_x000D_Two</t></si><si><t>_x5927__x95e8_</t></si>'
            '<si><r><t>_x00</t></r><r><t>41_</t></r></si>'))

# One shared string of 4 MB (a few kilobytes packed) in the name column of 20 rows: the
# cells say 80 MB, more than a names file may hold.
write("names-repeated-string.xlsx", sheet(
    HEADER_ROW + "".join(
        f'<row r="{r}"><c r="A{r}" t="inlineStr"><is><t>KAVUser</t></is></c><c r="B{r}"><v>{r - 1}</v></c>'
        f'<c r="C{r}" t="s"><v>3</v></c></row>' for r in range(2, 22))),
    strings(HEADER_STRINGS + "<si><t>" + "x" * (4 << 20) + "</t></si>"), level=9)
