#include "masterdata/persons/person_list_report.h"

#include <QImage>
#include <stdexcept>

#include "platform/report/layout_store.h"
#include "library/print_fill.h"
#include "platform/report/report_run.h"

namespace masterdata::persons {

namespace {

struct column {
    QString caption;
    QString field;  // row-set column; empty for the row counter or a computed cell
    int width;
};

enum group : int { g_class = 1, g_place = 2, g_post = 4, g_mail = 8 };

// Numbered layouts by their column groups (e-mail, postal, province, classification).
int layout_number(int groups) {
    static const std::pair<int, int> numbers[] = {{0, 1},
                                                  {g_mail | g_post | g_place | g_class, 2},
                                                  {g_mail, 3},
                                                  {g_post, 4},
                                                  {g_place, 5},
                                                  {g_class, 6},
                                                  {g_mail | g_post, 7},
                                                  {g_mail | g_place, 8},
                                                  {g_post | g_place, 9},
                                                  {g_mail | g_class, 10},
                                                  {g_post | g_class, 11},
                                                  {g_place | g_class, 12},
                                                  {g_mail | g_post | g_place, 13},
                                                  {g_mail | g_post | g_class, 14},
                                                  {g_post | g_place | g_class, 15},
                                                  {g_mail | g_place | g_class, 16}};
    for (const auto& [g, n] : numbers)
        if (g == groups) return n;
    return 1;
}

QString prefix(person_kind k) {
    return k == person_kind::natural ? QStringLiteral("file_real") : QStringLiteral("file_unreal");
}

report::control label(const QString& name, const QString& text, int left, int top, int width, int height = 300,
                      bool bold = false) {
    report::control c;
    c.kind = report::control_kind::label;
    c.name = name;
    c.text = text;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font.bold = bold;
    return c;
}

report::control field(const QString& name, const QString& data, int left, int top, int width, int height = 300) {
    report::control c = label(name, {}, left, top, width, height);
    c.kind = report::control_kind::field;
    c.data_field = data;
    return c;
}

QString title_of(person_kind k) {
    return k == person_kind::natural ? QStringLiteral("ليست اشخاص حقيقي") : QStringLiteral("ليست اشخاص حقوقي");
}

// A list layout: page header with the company lines and column headings, one detail line per
// person laid out from the right, and the page number at the foot.
report::layout list_layout(person_kind kind, const QString& name, const std::vector<column>& cols,
                           int row_height = 350) {
    int total = 150;
    for (const column& c : cols) total += c.width + 10;
    report::layout l;
    l.name = name;
    l.title = QStringLiteral("فرم چاپي ") + title_of(kind);
    l.page.margin_left = l.page.margin_right = 500;
    l.page.margin_top = l.page.margin_bottom = 600;
    const int a4_portrait = 11906 - 1000, a4_landscape = 16838 - 1000;
    if (total > a4_portrait) l.page.orientation = 2;
    if (total > a4_landscape) {
        l.page.paper = report::page_settings::paper_custom;
        l.page.paper_width = total + 1000;
        l.page.paper_height = 11906;
    }
    const int width = std::max(total, l.page.orientation == 2 ? a4_landscape : a4_portrait);

    report::section header;
    header.kind = report::section_kind::page_header;
    header.name = QStringLiteral("PageHeader1");
    header.height = 2450;
    const int mid = width / 4;
    header.controls = {label("company_name1", {}, mid, 0, width / 2, 300, true),
                       label("company_name2", {}, mid, 300, width / 2),
                       label("company_name3", {}, mid, 600, width / 2),
                       label("Label11", title_of(kind), mid, 950, width / 2, 360, true),
                       label("date_time", {}, 0, 0, 2400, 400),
                       label("daftar", {}, 0, 400, 2400, 400)};
    report::control logo;
    logo.kind = report::control_kind::picture;
    logo.name = QStringLiteral("Image1");
    logo.left = width - 2000;
    logo.width = 2000;
    logo.height = 1200;
    header.controls.push_back(logo);
    report::control comment = label("Text1", {}, 0, 1350, width, 600);
    comment.multi_line = true;
    header.controls.push_back(comment);

    report::section detail;
    detail.kind = report::section_kind::detail;
    detail.name = QStringLiteral("Detail");
    detail.height = row_height;
    int right = width;
    int k = 0;
    for (const column& c : cols) {
        const int left = right - c.width;
        report::control h = label(QStringLiteral("Field%1").arg(++k), c.caption, left, 2050, c.width, 350, true);
        h.border = true;
        header.controls.push_back(h);
        report::control cell = c.field.isEmpty()
                                   ? label(k == 1 ? QStringLiteral("radif") : QStringLiteral("cell%1").arg(k), {}, left,
                                           0, c.width, row_height)
                                   : field(c.field, c.field, left, 0, c.width, row_height);
        cell.border = true;
        cell.multi_line = row_height > 350;
        detail.controls.push_back(cell);
        right = left - 10;
    }

    report::section footer;
    footer.kind = report::section_kind::page_footer;
    footer.name = QStringLiteral("PageFooter1");
    footer.height = 350;
    footer.controls = {
        label("Page", QStringLiteral("صفحه"), width / 2, 0, 800), label("PageNum1", {}, width / 2 - 600, 0, 600),
        label("from", QStringLiteral("از"), width / 2 - 1000, 0, 400), label("pagenum2", {}, width / 2 - 1600, 0, 600)};
    footer.controls[2].visible = false;
    footer.controls[3].visible = false;
    l.sections = {header, detail, footer};
    return l;
}

std::vector<column> base_columns(person_kind kind) {
    std::vector<column> cols{{QStringLiteral("رديف"), {}, 436},
                             {QStringLiteral("سريال"), QStringLiteral("serial"), 945},
                             {QStringLiteral("عنوان"), QStringLiteral("laghab"), 824}};
    if (kind == person_kind::natural) {
        cols.push_back({QStringLiteral("نام"), QStringLiteral("name"), 1500});
        cols.push_back({QStringLiteral("نام خانوادگي"), QStringLiteral("family"), 2200});
    } else {
        cols.push_back({QStringLiteral("نام"), QStringLiteral("family"), 3264});
    }
    return cols;
}

report::layout numbered(person_kind kind, int number) {
    int groups = 0;
    for (int g = 0; g < 16; ++g)
        if (layout_number(g) == number) groups = g;
    std::vector<column> cols = base_columns(kind);
    if (groups & g_class) {
        const int w = number == 6 && kind == person_kind::legal ? 2500 : 1500;
        if (kind == person_kind::natural) {
            const column tabag{QStringLiteral("طبقه"), QStringLiteral("tabag"), w},
                shoghol{QStringLiteral("شغل"), QStringLiteral("shoghol"), w};
            if (number == 6)
                cols.insert(cols.end(), {shoghol, tabag});
            else
                cols.insert(cols.end(), {tabag, shoghol});
        } else {
            cols.push_back({QStringLiteral("طبقه"), QStringLiteral("tabag"), w});
            cols.push_back({QStringLiteral("فعاليت"), QStringLiteral("faliat"), w});
            cols.push_back({QStringLiteral("بخش"), QStringLiteral("bakhsh"), w});
        }
        cols.push_back({QStringLiteral("ارتباط"), QStringLiteral("artabat"), w});
    }
    if (groups & g_place) {
        cols.push_back({QStringLiteral("شهر"), QStringLiteral("city"), 1500});
        cols.push_back({QStringLiteral("استان"), QStringLiteral("ostan"), 1500});
    }
    if (groups & g_post) {
        cols.push_back({QStringLiteral("كد پستي"), QStringLiteral("post_code"), 1500});
        cols.push_back({QStringLiteral("آدرس"), QStringLiteral("address"), 3000});
    }
    if (groups & g_mail) {
        cols.push_back({QStringLiteral("e_mail"), QStringLiteral("e_mail"), 1500});
        cols.push_back({QStringLiteral("اينترنت"), QStringLiteral("internet"), 1500});
    }
    return list_layout(kind, prefix(kind) + QString::number(number) + QStringLiteral("_REP"), cols,
                       groups & (g_mail | g_post) ? 500 : 350);
}

report::layout label_layout(person_kind kind) {
    report::layout l;
    l.name = prefix(kind) + QStringLiteral("_label_REP");
    l.title = QStringLiteral("فرم چاپي ") + title_of(kind);
    l.page.margin_left = l.page.margin_right = 500;
    l.page.margin_top = l.page.margin_bottom = 600;
    report::section detail;
    detail.kind = report::section_kind::detail;
    detail.name = QStringLiteral("Detail");
    detail.height = 1125;
    report::control box;
    box.kind = report::control_kind::rectangle;
    box.name = QStringLiteral("Shape1");
    box.left = 60;
    box.top = 75;
    box.width = 5475;
    box.height = 1020;
    detail.controls = {box,
                       label("Label1", QStringLiteral("گيرنده"), 4560, 200, 867),
                       field("laghab", "laghab", 3677, 200, 824),
                       field("family", "family", 150, 200, 3510),
                       label("Label2", QStringLiteral("آدرس"), 4560, 625, 867),
                       field("address", "address", 150, 625, 4345)};
    if (kind == person_kind::natural) {
        // Natural persons: first name and family name after the caption.
        detail.controls[2] = field("name", "name", 3000, 200, 1500);
        detail.controls[3] = field("family", "family", 150, 200, 2800);
    }
    l.sections = {detail};
    return l;
}

}  // namespace

QStringList layouts_to_print(person_kind kind, const print_choices& c) {
    QStringList out;
    const QString p = prefix(kind);
    if (kind == person_kind::legal && c.label) return {p + QStringLiteral("_label_REP")};
    if (!c.label && !c.tel && !c.desc) {
        const int groups =
            (c.tabag ? g_class : 0) | (c.city ? g_place : 0) | (c.post ? g_post : 0) | (c.memail ? g_mail : 0);
        int n = layout_number(groups);
        // The legal family has no layout for the postal and classification sets alone: the
        // layout with both and the province set serves.
        if (kind == person_kind::legal && n == 11) n = 15;
        out << p + QString::number(n) + QStringLiteral("_REP");
    }
    if (c.label) out << p + QStringLiteral("_label_REP");
    if (c.tel) out << p + QStringLiteral("_tel_REP");
    if (c.desc) out << p + QStringLiteral("_desc_REP");
    if (c.address && kind == person_kind::natural) out << p + QStringLiteral("_address_REP");
    return out;
}

report::layout person_list_layout(const QString& name) {
    const QString n = name.toLower();
    const person_kind kind = n.startsWith(QLatin1String("file_unreal")) ? person_kind::legal : person_kind::natural;
    const QString rest = n.mid(prefix(kind).size());
    std::vector<column> cols = base_columns(kind);
    if (rest == QLatin1String("_tel_rep")) {
        cols.push_back({QStringLiteral("موبايل مستقيم"), QStringLiteral("mobile"), 1500});
        cols.push_back({QStringLiteral("فاكس مستقيم"), QStringLiteral("fax"), 1500});
        cols.push_back({QStringLiteral("تلفن"), QStringLiteral("tel"), 5850});
        return list_layout(kind, prefix(kind) + QStringLiteral("_tel_REP"), cols, 1500);
    }
    if (rest == QLatin1String("_desc_rep")) {
        cols.resize(3);
        cols.push_back({QStringLiteral("نام"), QStringLiteral("family"), 3264});
        cols.push_back({QStringLiteral("توضيحات"), QStringLiteral("attach"), 6000});
        return list_layout(kind, prefix(kind) + QStringLiteral("_desc_REP"), cols, 500);
    }
    if (rest == QLatin1String("_address_rep") && kind == person_kind::natural) {
        cols.resize(3);
        cols.push_back({QStringLiteral("نام "), QStringLiteral("family"), 2500});
        cols.push_back({QStringLiteral("کد اقتصادي"), QStringLiteral("economy"), 1500});
        cols.push_back({QStringLiteral("کد ملي"), QStringLiteral("shenaseh"), 1500});
        cols.push_back({QStringLiteral("كد پستي"), QStringLiteral("post_code"), 1500});
        cols.push_back({QStringLiteral("آدرس"), QStringLiteral("address"), 4500});
        return list_layout(kind, prefix(kind) + QStringLiteral("_address_REP"), cols, 500);
    }
    if (rest == QLatin1String("_label_rep")) return label_layout(kind);
    if (rest.endsWith(QLatin1String("_rep"))) {
        bool ok = false;
        const int number = rest.chopped(4).toInt(&ok);
        if (ok && number >= 1 && number <= 16 && !(kind == person_kind::legal && number == 11))
            return numbered(kind, number);
    }
    throw std::invalid_argument("no such person list layout");
}

void register_person_layouts() {
    for (person_kind kind : {person_kind::natural, person_kind::legal}) {
        QStringList names;
        for (int n = 1; n <= 16; ++n)
            if (!(kind == person_kind::legal && n == 11))
                names << prefix(kind) + QString::number(n) + QStringLiteral("_REP");
        names << prefix(kind) + QStringLiteral("_tel_REP") << prefix(kind) + QStringLiteral("_desc_REP")
              << prefix(kind) + QStringLiteral("_label_REP");
        if (kind == person_kind::natural) names << prefix(kind) + QStringLiteral("_address_REP");
        for (const QString& name : names)
            if (!report::has_builtin_layout(name))
                report::register_builtin_layout(name, [name] { return person_list_layout(name); });
    }
}

printed_person_list print_person_list(const QString& layout, const db::row_set& rows, const session_state& s,
                                      const QString& comment) {
    register_person_layouts();
    report::loaded_layout loaded = report::load_layout(layout, s.layout_print_folder, !s.layout_print_folder.isEmpty());
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    db::row_set copy = rows.clone();
    copy.move_first();
    run.set_data(copy);
    run.hooks.start = [&s, &comment](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("Text1")).text = comment;
    };
    run.hooks.fetch = [](report::report_run& r) {
        r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number());
    };
    run.hooks.format = fill_page_number;
    return {layout, run.render(), loaded.message};
}

}  // namespace masterdata::persons
