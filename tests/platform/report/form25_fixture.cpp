/*
 * Builds an invoice page in code as a report layout, so that tests have a dense, realistic design
 * without loading a file. Small helpers create controls with shared defaults, and the layout
 * function places them by fixed coordinates, writing repeated parts from tables: the two party
 * blocks, the line table and the totals. Everything goes into the page header section; the
 * remaining sections are added afterwards without controls. Names, positions and order are tied
 * together, so a changed column affects its heading, its ten cells and perhaps a total.
 */
#include "form25_fixture.h"

#include <QStringList>

using namespace report;

namespace {

// Sets the font size to 9 for each control made here; a control that needs another size, like the
// title, changes it afterwards.
control make(control_kind kind, const QString& name, int left, int top, int width, int height,
             const QString& text = {}) {
    control c = make_control(kind, name, left, top, width, height, text);
    c.font.size = 9;
    return c;
}

control label(const QString& name, int left, int top, int width, const QString& text) {
    return make(control_kind::label, name, left, top, width, 300, text);
}

// The format stays empty unless given. No data field is set, so a field made here is known by its
// name alone.
control field(const QString& name, int left, int top, int width, const QString& format = {}) {
    control c = make(control_kind::field, name, left, top, width, 300);
    c.format = format;
    return c;
}

}  // namespace

layout form25_layout() {
    layout l;
    l.name = QStringLiteral("sale_sanad_num25_REP");
    l.title = QStringLiteral("فاكتور فروش");
    l.page.orientation = 2;
    l.page.paper = 9;
    l.page.margin_left = l.page.margin_right = l.page.margin_top = l.page.margin_bottom = 150;

    section ph;
    ph.kind = section_kind::page_header;
    ph.name = QStringLiteral("PageHeader");
    ph.height = 11280;
    // A reference into the section, also captured by the block lambda below. All controls must be
    // added through it before the section is moved into the layout at the end.
    auto& c = ph.controls;

    control title = label(QStringLiteral("Label42"), 6045, 345, 4200, QStringLiteral("صورتحساب فروش كالا و خدمات"));
    title.font.bold = true;
    title.font.face = 2;
    title.font.size = 14;
    // Replaces the height of 300 that label() gives, to leave room for the larger font. The list
    // takes a copy, so such changes must come before push_back.
    title.height = 420;
    c.push_back(title);
    c.push_back(make(control_kind::picture, QStringLiteral("Image1"), 14460, 240, 1551, 1056));
    c.push_back(label(QStringLiteral("Label41"), 1665, 510, 900, QStringLiteral(": فاكتور")));
    c.push_back(field(QStringLiteral("MFACTOR"), 305, 510, 1300));
    c.push_back(label(QStringLiteral("Label17"), 1671, 885, 900, QStringLiteral(": تاريخ")));
    c.push_back(field(QStringLiteral("MDATE"), 305, 885, 1300));
    c.push_back(label(QStringLiteral("Label66"), 8460, 810, 2400, QStringLiteral(": شماره منحصر بفرد مالياتي")));
    // Made as a label without text; the name is what a caller has to find it by.
    c.push_back(make(control_kind::label, QStringLiteral("taxid"), 5250, 855, 3105, 300));

    // Seller and buyer blocks: frame, then rows of caption + field, the caption right of the field.
    struct row_item {
        const char* caption;
        const char* caption_text;
        const char* field;
        int left;  // the field's left edge
        int row;
    };
    // Adds the frame first and then, for each item, the field and its caption. The row number
    // picks the top from the three given, so it must be 0 to 2. Only the field's left edge is
    // listed, as the caption's place follows from it.
    auto block = [&](const QString& frame, int frame_top, int frame_height, const int tops[3],
                     std::initializer_list<row_item> items) {
        c.push_back(make(control_kind::rectangle, frame, 140, frame_top, 15957, frame_height));
        for (const auto& it : items) {
            int top = tops[it.row];
            c.push_back(field(QString::fromLatin1(it.field), it.left, top, 2200));
            // The caption begins 20 past the field, which is 2200 wide. For mperson1 at 10000 the
            // field ends at 12200, and its caption runs from 12220 to 13920.
            c.push_back(
                label(QString::fromLatin1(it.caption), it.left + 2220, top, 1700, QString::fromUtf8(it.caption_text)));
        }
    };
    // Rows are 400 apart and 300 high, so the last ends at 2500, inside the frame that runs from
    // 1300 to 2665.
    const int seller_tops[3] = {1400, 1800, 2200};
    block(QStringLiteral("Shape1"), 1300, 1365, seller_tops,
          {{"Label31", ": نام فروشنده", "mperson1", 10000, 0},
           {"Label44", ": کد اقتصادي", "mcode1", 5200, 0},
           {"Label53", ": شماره ثبت/شناسه ملي", "msabat1", 300, 0},
           {"Label54", ": استان", "mostan1", 12100, 1},
           {"Label55", ": شهرستان", "mcityastan1", 8200, 1},
           {"Label32", ": كد پستي", "mpost1", 4300, 1},
           {"Label56", ": شهر", "mcity1", 300, 1},
           {"Label33", ": نشاني", "maddress1", 6000, 2},
           {"Label45", ": تلفن/نمابر", "mtel1", 300, 2}});
    const int buyer_tops[3] = {2750, 3150, 3550};
    block(QStringLiteral("Shape2"), 2650, 1368, buyer_tops,
          {{"Label57", ": نام خريدار", "mperson2", 10000, 0},
           {"Label59", ": کد اقتصادي", "mcode2", 5200, 0},
           {"Label61", ": شماره ثبت/شناسه ملي", "msabat2", 300, 0},
           {"Label62", ": استان", "mostan2", 12100, 1},
           {"Label63", ": شهرستان", "mcityastan2", 8200, 1},
           {"Label65", ": كد پستي", "mpost2", 4300, 1},
           {"Label64", ": شهر", "mcity2", 300, 1},
           {"Label58", ": نشاني", "maddress2", 6000, 2},
           {"Label60", ": تلفن/نمابر", "mtel2", 300, 2}});

    // Line table: heading fields with fixed texts, then ten slots of eleven cells.
    struct column {
        const char* heading;
        const char* heading_text;
        int left, width;
        const char* cell;   // cell name before the slot number
        const char* after;  // and after it
        const char* format;
    };
    // Listed from the right edge of the page to the left, as the table is read. The totals further
    // down refer to these entries by index, so inserting or moving one shifts them too.
    const column columns[] = {
        {"Field351", "رديف", 15605, 480, "radif", "", ""},
        {"Field465", "كد كالا", 14435, 1149, "part", "", ""},
        {"Field41", "نام كالا", 10870, 3540, "part_name", "", ""},
        {"Field469", "تعداد/مقدار", 9793, 1069, "quantity", "", "###,###"},
        {"Field404", "واحد اندازه گيري", 8845, 928, "vaheed", "", ""},
        {"Field328", "بهاي واحد ريال", 7630, 1200, "fee", "", "###,###"},
        {"Field324", "مبلغ كل قبل از تخفيف", 6010, 1623, "amount", "", "###,###"},
        {"Field466", "مبلغ تخفيف", 4740, 1260, "takhfif", "", "###,###"},
        {"Field477", "مبلغ كل پس از تخفيف", 2970, 1750, "amount", "1", "###,###"},
        {"Field478", "جمع ماليات و عوارض", 1770, 1180, "sum2", "", "###,###"},
        {"Field479", "مبلغ كل بعلاوه جمع ماليات و عوارض", 135, 1623, "amount", "2", "###,###"},
    };
    // The steps between slots vary from 330 to 350, hence a table instead of a formula. Cells are
    // 330 high, so none overlaps the next, and the last ends at 8375, just above the totals at
    // 8385.
    const int slot_tops[10] = {4945, 5295, 5645, 5985, 6335, 6675, 7025, 7355, 7695, 8045};
    for (const auto& col : columns) {
        control h = make(control_kind::field, QString::fromLatin1(col.heading), col.left, 4050, col.width, 850,
                         QString::fromUtf8(col.heading_text));
        h.border = true;
        h.multi_line = true;
        h.align = h_align::center;
        h.font.bold = true;
        c.push_back(h);
        // Slots count from one because the number becomes part of the cell name, while the table
        // of tops counts from zero.
        for (int k = 1; k <= 10; ++k) {
            // Three columns share the stem "amount" and differ by what follows the slot number:
            // slot 1 gives amount1, amount11 and amount12. With ten slots the names stay distinct;
            // an eleventh slot would give the plain column an amount11 as well.
            QString name = QString::fromLatin1(col.cell) + QString::number(k) + QString::fromLatin1(col.after);
            control cell = make(control_kind::field, name, col.left, slot_tops[k - 1], col.width, 330);
            cell.format = QString::fromLatin1(col.format);
            cell.border = true;
            // Compares the characters; comparing the two char pointers directly would test
            // addresses.
            if (QLatin1String(col.cell) == QLatin1String("part_name")) {
                cell.kind = control_kind::label;  // a right-to-left multi-line text box whose text is set
                cell.multi_line = true;
            }
            c.push_back(cell);
        }
    }

    // Totals row.
    control sum_title =
        make(control_kind::field, QStringLiteral("sum_col_title"), 7630, 8385, 8450, 450, QStringLiteral("جمع كل"));
    // The caption box starts at 7630, the left edge of the fee column, and spans the columns to
    // its right, leaving the five columns on its left for the totals.
    sum_title.border = true;
    sum_title.align = h_align::center;
    sum_title.font.bold = true;
    c.push_back(sum_title);
    // Each number is an index into columns: sum1 with 6 takes the left edge 6010 and the width
    // 1623 of the first amount column, so the total stands exactly under its cells.
    const std::pair<const char*, int> totals[] = {
        {"sum1", 6}, {"sum_takhfif1", 7}, {"sum_col1", 8}, {"sum_arzesh1", 9}, {"sum_col_col1", 10}};
    for (const auto& [name, col] : totals) {
        control t =
            make(control_kind::field, QString::fromLatin1(name), columns[col].left, 8385, columns[col].width, 450);
        t.border = true;
        c.push_back(t);
    }

    // Payment terms.
    c.push_back(make(control_kind::rectangle, QStringLiteral("page1"), 8450, 8925, 7638, 561));
    c.push_back(label(QStringLiteral("page2"), 14265, 9105, 1500, QStringLiteral("شرايط پرداخت ")));
    c.push_back(make(control_kind::check_box, QStringLiteral("page3"), 12735, 9105, 1300, 300, QStringLiteral("نقدي")));
    c.push_back(
        make(control_kind::check_box, QStringLiteral("page4"), 11040, 9105, 1500, 300, QStringLiteral("غير نقدي")));
    c.push_back(
        make(control_kind::check_box, QStringLiteral("page5"), 9390, 9105, 1400, 300, QStringLiteral("اقساطي")));

    // Description.
    c.push_back(make(control_kind::rectangle, QStringLiteral("page6"), 14935, 9465, 1152, 559));
    c.push_back(label(QStringLiteral("page7"), 15000, 9600, 1000, QStringLiteral("توضيحات ")));
    // This box ends at 14940, where the caption frame beginning at 14935 takes over, so the two
    // borders meet.
    control attach = make(control_kind::field, QStringLiteral("attach"), 8460, 9485, 6480, 529);
    attach.multi_line = true;
    attach.border = true;
    c.push_back(attach);

    // Signatures.
    c.push_back(label(QStringLiteral("Label28"), 9975, 10110, 2500, QStringLiteral("مهر و امضاء فروشنده ")));
    c.push_back(label(QStringLiteral("Label29"), 4035, 10080, 2500, QStringLiteral("مهر و امضاء خريدار ")));

    // After this move `c` refers to a section whose controls have been moved away, so nothing more
    // may be added through it.
    l.sections.push_back(std::move(ph));
    for (auto kind :
         {section_kind::group_header, section_kind::detail, section_kind::group_footer, section_kind::page_footer}) {
        // The remaining sections hold no controls; detail gets a height of 15 and the others 0.
        l.sections.push_back(make_section(kind, section_kind_name(kind), kind == section_kind::detail ? 15 : 0));
    }
    return l;
}
