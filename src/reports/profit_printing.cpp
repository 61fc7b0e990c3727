/*
 * Gathers what a profit screen shows in its date, filter and check box widgets and prints rows
 * with it through a named layout. The grid variant finds the screen's grid and passes its rows to
 * the variant that takes rows, which does the work under a guard. Widgets are looked up by object
 * name, and a missing one leaves its text at the default.
 */
#include "reports/profit_printing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "library/print_layouts.h"
#include "library/report_setup_rules.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

// Gives an empty text both for a missing field and for one without a date.
QString date_text(QWidget* screen, const QString& name) {
    auto* d = screen->findChild<widgets::jalali_date_edit*>(name);
    return d ? d->date_text() : QString();
}

}  // namespace

void show_report_layout(QWidget* screen, const QString& layout, const QString& title_code,
                        std::vector<std::pair<QString, QString>> labels, const QString& tag_tail) {
    auto* g = screen ? screen->findChild<widgets::data_grid*>(u"SSDBGrid1"_s) : nullptr;
    if (!g || g->row_count() == 0) return;
    show_report_rows(screen, layout, title_code, g->source(), tag_tail, std::move(labels));
}

void show_report_rows(QWidget* screen, const QString& layout, const QString& title_code, const db::row_set& rows,
                      const QString& tag_tail, std::vector<std::pair<QString, QString>> labels) {
    if (!screen) return;
    guarded(screen, layout, [&] {
        session_state& s = current_session();
        profit_print_texts t;
        t.from = date_text(screen, u"mdate1"_s);
        t.to = date_text(screen, u"mdate2"_s);
        // Looks for the widget itself, so that an mdate2 left empty stays empty and is not filled
        // from mdate1.
        if (!screen->findChild<widgets::jalali_date_edit*>(u"mdate2"_s)) t.to = t.from;  // one date
        const QString title = s.conn ? get_report_title(*s.conn, s.company, title_code) : QString();
        // The prefix keeps this from being empty, so Label11 is replaced even when no title was
        // read.
        t.title = u" گزارش "_s + title;
        if (auto* c = screen->findChild<QComboBox*>(u"mtabag"_s)) t.tabag = c->currentText().trimmed();
        if (auto* c = screen->findChild<QComboBox*>(u"mgroup"_s)) t.group = c->currentText().trimmed();
        if (auto* e = screen->findChild<QLineEdit*>(u"mnum_part"_s)) t.part_pattern = e->text();
        if (auto* b = screen->findChild<QCheckBox*>(u"with_sanad"_s)) t.with_sanad = b->isChecked();
        t.labels = std::move(labels);
        printed_profit p = print_profit(layout, rows, t, s);
        // Has to precede the preview, which takes the document away.
        if (!tag_tail.isEmpty()) p.document.title = u" گزارش چاپي "_s + title + tag_tail;
        preview_printed(screen, layout, std::move(p));
    });
}

}  // namespace reports
