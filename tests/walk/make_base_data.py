#!/usr/bin/env python3
"""Writes the small base-data workbook a new installation loads with `zavlin-tools load-base-data`:
a cash box and a bank account with their ledger accounts, the account a payment is posted to, an
automation user with a unit, and two letter subjects. Usage: make_base_data.py OUT.xlsx [USER]"""
import sys
import zipfile
from xml.sax.saxutils import escape

user = sys.argv[2] if len(sys.argv) > 2 else "admin"
sheets = {
    "nagad_bank": [["serial", "bank", "shoab", "num_hasab", "no_hasab", "moein_bank", "first_inventory"],
                   [1, "صندوق مرکزي", "", "1", 2, "1010001", 500000000],
                   [2, "بانک ملت", "مرکزي", "100200300", 1, "1020001", 0]],
    "hasab_hasab": [["number", "name", "level_hasab"],
                    ["1010001", "صندوق", 4],
                    ["1020001", "بانک ملت", 4],
                    ["2010001", "حسابهاي پرداختني", 4]],
    "dabir_adari": [["name", "vahead", "person_add"], [user, "مالي", user]],
    "dabir_adari_vahead": [["name", "vahead"], [user, "مالي"]],
    "list_desc": [["code", "explain"], [2, "درخواست خريد"], [2, "پيگيري پرداخت"]],
}


def column(i):
    name = ""
    i += 1
    while i:
        i, r = divmod(i - 1, 26)
        name = chr(65 + r) + name
    return name


def sheet_xml(rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r, row in enumerate(rows, 1):
        out.append(f'<row r="{r}">')
        for c, value in enumerate(row):
            ref = f"{column(c)}{r}"
            if isinstance(value, int):
                out.append(f'<c r="{ref}"><v>{value}</v></c>')
            elif value != "":
                out.append(f'<c r="{ref}" t="inlineStr"><is><t>{escape(value)}</t></is></c>')
        out.append("</row>")
    out.append("</sheetData></worksheet>")
    return "".join(out)


with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    names = list(sheets)
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               + "".join(f'<Override PartName="/xl/worksheets/sheet{i}.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                         for i in range(1, len(names) + 1)) + "</Types>")
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>')
    z.writestr("xl/workbook.xml",
               '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
               'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>'
               + "".join(f'<sheet name="{n}" sheetId="{i}" r:id="rId{i}"/>' for i, n in enumerate(names, 1)) + "</sheets></workbook>")
    z.writestr("xl/_rels/workbook.xml.rels",
               '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
               + "".join(f'<Relationship Id="rId{i}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet{i}.xml"/>'
                         for i in range(1, len(names) + 1)) + "</Relationships>")
    for i, n in enumerate(names, 1):
        z.writestr(f"xl/worksheets/sheet{i}.xml", sheet_xml(sheets[n]))
