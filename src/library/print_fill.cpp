/*
 * Fills the named controls of a report run with header texts, a logo, a page number and numbered
 * slots. The functions that write to controls ask has_control() first, so one fill serves layouts
 * with different controls. fill_slot_pages() writes nothing itself: it works out the page and slot
 * of each entry and leaves the writing to its two callbacks.
 */
#include "library/print_fill.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

QByteArray company_logo(const QString& company_arm) {
    constexpr qint64 largest = 4 * 1024 * 1024;
    const QFileInfo info(company_arm);
    if (company_arm.isEmpty() || !info.isFile() || info.size() > largest) return {};
    QFile logo(company_arm);
    if (!logo.open(QIODevice::ReadOnly)) return {};
    // The limit is given again here because the file may have grown since its size was tested.
    return logo.read(largest);
}

void fill_company_header(report::report_run& r, const session_state& s) {
    const auto set = [&r](const char* name, const QString& text) {
        if (r.has_control(QString::fromLatin1(name))) r.ctl(QString::fromLatin1(name)).text = text;
    };
    set("company_name1", s.report_line1);
    set("company_name2", s.report_line2);
    set("company_name3", s.report_line3);
    set("date_time", s.print_hide_date_time != 0 ? QString() : s.print_server_time);
    set("daftar", QStringLiteral(" سال مالي ") + QString::number(s.fiscal_year));
    if (r.has_control(QStringLiteral("Image1"))) {
        report::control& image = r.ctl(QStringLiteral("Image1"));
        QImage logo;
        // A file that does not decode as a picture hides the control just as a missing one does.
        if (const QByteArray file = company_logo(s.company_arm); !file.isEmpty() && logo.loadFromData(file))
            image.picture = logo;
        else
            image.visible = false;
    }
}

void fill_page_number(report::report_run& r, const report::section& s) {
    if (s.kind == report::section_kind::page_footer && r.has_control(QStringLiteral("PageNum1")))
        r.ctl(QStringLiteral("PageNum1")).text = QString::number(r.page_number());
}

int fill_slots(report::report_run& r, const QString& prefix, int slot_count, const QStringList& values) {
    for (int i = 1; i <= slot_count; ++i) {
        const QString name = prefix + QString::number(i);
        // Control i is tied to value i - 1, so a control the layout lacks does not shift the later
        // values.
        if (r.has_control(name)) r.ctl(name).text = i <= values.size() ? values[i - 1] : QString();
    }
    // 12 values for 10 slots return 2; 3 values would give -7, which is raised to 0.
    return std::max(0, int(values.size()) - slot_count);
}

int fill_slot_pages(report::report_run& r, int count, int per_page, const std::function<void(int entry, int slot)>& fill,
                    const std::function<void(int slot)>& clear) {
    if (per_page < 1) per_page = 1;
    // Rounds up: 23 entries at 10 a page give 32 / 10 = 3 pages. No entries give 0, raised to 1,
    // so one page of cleared slots is still made.
    const int pages = std::max(1, (count + per_page - 1) / per_page);
    for (int page = 0; page < pages; ++page) {
        for (int slot = 1; slot <= per_page; ++slot) {
            // With 10 a page, slot 3 of the third page takes entry 20 + 3 - 1 = 22.
            const int entry = page * per_page + slot - 1;
            if (entry < count)
                fill(entry, slot);
            else
                clear(slot);
        }
        if (page + 1 < pages) r.end_page();
    }
    return pages;
}

QString print_overflow_warning(int lines, int line_room, int additions, int addition_room) {
    QStringList parts;
    if (lines > line_room)
        parts << QStringLiteral(" اين فاکتور %1 رديف دارد و فرم چاپي تنها %2 رديف آن را چاپ ميکند ")
                     .arg(lines)
                     .arg(line_room);
    if (additions > addition_room)
        parts << QStringLiteral(" اين فاکتور %1 رديف کسور و اضافات دارد و فرم چاپي تنها %2 رديف آن را چاپ ميکند ")
                     .arg(additions)
                     .arg(addition_room);
    if (parts.isEmpty()) return {};
    return parts.join(QStringLiteral("\r")) + QStringLiteral("\r\r چاپ آنچه در فرم جا ميشود ..... ادامه ");
}
