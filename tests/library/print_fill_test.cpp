#include "library/print_fill.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "platform/report/recording_target.h"

namespace {

report::layout slip_layout() {
    using namespace report;
    layout l;
    l.name = QStringLiteral("slip_REP");
    section header = make_section(section_kind::page_header, QStringLiteral("PageHeader1"), 1600);
    header.controls = {make_control(control_kind::label, QStringLiteral("company_name1"), 3000, 0, 4000, 400),
                       make_control(control_kind::label, QStringLiteral("company_name2"), 3000, 400, 4000, 400),
                       make_control(control_kind::label, QStringLiteral("date_time"), 0, 0, 2400, 400),
                       make_control(control_kind::label, QStringLiteral("daftar"), 0, 400, 2400, 400),
                       make_control(control_kind::picture, QStringLiteral("Image1"), 8000, 0, 1200, 800)};
    for (int i = 1; i <= 3; ++i)
        header.controls.push_back(
            make_control(control_kind::label, QStringLiteral("part%1").arg(i), 0, 800 + 250 * (i - 1), 3000, 250));
    section footer = make_section(section_kind::page_footer, QStringLiteral("PageFooter1"), 400);
    footer.controls = {make_control(control_kind::label, QStringLiteral("PageNum1"), 0, 0, 600, 400)};
    // The report footer opens the last page, as a detail band would.
    l.sections = {header, make_section(section_kind::report_footer, QStringLiteral("ReportFooter"), 100), footer};
    return l;
}

std::vector<QString> texts(const std::vector<report::recorded_item>& items, const QString& name) {
    std::vector<QString> out;
    for (const auto& it : items)
        if (it.name == name && it.kind == report::item_kind::text) out.push_back(it.text);
    return out;
}

}  // namespace

TEST(print_fill, company_header_slots_and_continuation_pages) {
    session_state s;
    s.report_line1 = QStringLiteral("شركت نمونه");
    s.report_line2 = QStringLiteral("تهران");
    s.print_server_time = QStringLiteral("1405/01/15 10:20");
    s.fiscal_year = 1405;
    report::report_run run(slip_layout());
    const QStringList parts = {QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("پ"), QStringLiteral("ت"),
                               QStringLiteral("ث"), QStringLiteral("ج"), QStringLiteral("چ")};
    int pages = 0;
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        pages = fill_slot_pages(
            r, int(parts.size()), 3,
            [&](int entry, int slot) { r.ctl(QStringLiteral("part%1").arg(slot)).text = parts[entry]; },
            [&](int slot) { r.ctl(QStringLiteral("part%1").arg(slot)).text.clear(); });
    };
    run.hooks.format = fill_page_number;
    const auto items = report::record(run.render());
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(texts(items, QStringLiteral("daftar")), std::vector<QString>(3, QStringLiteral(" سال مالي 1405")));
    EXPECT_EQ(texts(items, QStringLiteral("company_name1")).size(), 3u);
    EXPECT_EQ(texts(items, QStringLiteral("date_time")).front(), QStringLiteral("1405/01/15 10:20"));
    EXPECT_EQ(texts(items, QStringLiteral("PageNum1")),
              (std::vector<QString>{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(texts(items, QStringLiteral("part1")),
              (std::vector<QString>{QStringLiteral("الف"), QStringLiteral("ت"), QStringLiteral("چ")}));
    EXPECT_EQ(texts(items, QStringLiteral("part2")).size(), 2u);  // the last page's second slot is empty
    for (const auto& it : items) EXPECT_NE(it.kind, report::item_kind::picture);  // no logo: hidden

    // The settings hide the print time; slots beyond the values are emptied and the rest counted.
    s.print_hide_date_time = 1;
    report::report_run second(slip_layout());
    int left_over = -1;
    second.hooks.start = [&](report::report_run& r) {
        r.ctl(QStringLiteral("part3")).text = QStringLiteral("قديمي");
        fill_company_header(r, s);
        left_over = fill_slots(r, QStringLiteral("part"), 3, parts.mid(0, 2));
    };
    const auto again = report::record(second.render());
    EXPECT_TRUE(texts(again, QStringLiteral("date_time")).empty());
    EXPECT_TRUE(texts(again, QStringLiteral("part3")).empty());
    EXPECT_EQ(left_over, 0);
}

// The logo is read from the company's file when each layout starts: a picture put there or taken
// away while the session runs shows, or not, in the next layout.
TEST(print_fill, the_logo_is_the_file_as_it_is_when_the_layout_starts) {
    QTemporaryDir dir;
    session_state s;
    s.company_arm = dir.filePath(QStringLiteral("arm.png"));
    const auto logo_shown = [&s] {
        report::report_run run(slip_layout());
        run.hooks.start = [&](report::report_run& r) { fill_company_header(r, s); };
        int pictures = 0;
        for (const auto& it : report::record(run.render()))
            if (it.kind == report::item_kind::picture) ++pictures;
        return pictures > 0;
    };
    EXPECT_FALSE(logo_shown());  // no file yet
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(s.company_arm, "PNG"));
    EXPECT_TRUE(logo_shown());
    QFile::remove(s.company_arm);
    EXPECT_FALSE(logo_shown());
}

// The logo is read only from a small regular file, so that a device, a folder or a huge file
// named in the company's row holds no print up.
TEST(print_fill, the_company_logo_is_read_only_from_a_small_regular_file) {
    QTemporaryDir dir;
    const auto file_of = [&](const char* name, qint64 size) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
        return f.fileName();
    };
    const struct {
        const char* what;
        QString path;
        qint64 read;
    } cases[] = {
        {"a small picture", file_of("a.png", 1000), 1000},
        {"a device that never ends", QStringLiteral("/dev/zero"), 0},
        {"a folder", dir.path(), 0},
        {"a file over 4 MB", file_of("b.png", 4 * 1024 * 1024 + 1), 0},
        {"nothing there", dir.filePath(QStringLiteral("none.png")), 0},
        {"no path", QString(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(company_logo(c.path).size(), c.read) << c.what;
}

TEST(print_fill, the_heading_lines_print_as_written_and_nothing_stands_in_for_them) {
    session_state s;
    s.company_name = QStringLiteral("شركت نمونه فروش");
    struct row {
        const char* what;
        QString line1, line2;
    };
    const row cases[] = {
        {"no line written", {}, {}},
        {"only the second line", {}, QStringLiteral("تهران")},
    };
    for (const row& c : cases) {
        s.report_line1 = c.line1;
        s.report_line2 = c.line2;
        report::report_run run(slip_layout());
        run.hooks.start = [&](report::report_run& r) { fill_company_header(r, s); };
        const auto items = report::record(run.render());
        for (const QString& t : texts(items, QStringLiteral("company_name1")))
            EXPECT_TRUE(t.isEmpty()) << c.what << ": " << t.toStdString();
    }
}
