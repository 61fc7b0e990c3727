#include "reports/report_screen_parts.h"

#include <QCheckBox>
#include <QPushButton>
#include <memory>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "reports/report_frame.h"

using namespace Qt::StringLiterals;

namespace reports {

bool is_zero(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().toDouble(&ok);
    return ok && d == 0;
}

void sign_look(widgets::data_grid* g, const QString& signed_column, const QStringList& empty_zero) {
    g->set_row_look([g, signed_column, empty_zero](int row, const QString& column, widgets::cell_look& look) {
        if (!g->bound() || row < 0 || row >= g->source().record_count()) return;
        if (!signed_column.isEmpty() && column == signed_column)
            look.fore = g->source().value_at(row, column).toString().startsWith(u'-') ? QColor(255, 0, 0) : QColor(0, 0, 255);
        if (empty_zero.contains(column) && is_zero(g->source().value_at(row, column))) look.text.clear();
    });
}

void checked_dates(report_frame* screen, std::initializer_list<widgets::jalali_date_edit*> dates) {
    for (widgets::jalali_date_edit* d : dates)
        check_date_on_leave(d, screen);
}

void default_dates(session_state& s, report_side side, widgets::jalali_date_edit* from, widgets::jalali_date_edit* to) {
    const report_period p =
        default_period(first_and_last_dates(*s.conn, s.company, side), read_date_report(*s.conn, s.company, side));
    from->set_date_text(p.from);
    to->set_date_text(p.to);
}

report_frame::calc_job drill_down(report_frame* screen, std::function<db::row_set(db::connection&)> list,
                                  const QString& column, std::function<void()> step, db::row_set* kept) {
    auto out = std::make_shared<db::row_set>();
    return {[list, out](db::connection& c) { *out = list(c); },
            [screen, out, column, step, kept] {
                if (kept) *kept = *out;
                screen->grid(1)->bind(*out);
                if (out->record_count() == 0) return;
                screen->grid(1)->set_current(0, column);
                step();
            }};
}

QPushButton* own_button(report_frame* screen, QPushButton* b, const QString& name, std::function<void()> action) {
    b->setObjectName(name);
    QObject::disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(b, &QPushButton::clicked, screen, [screen, name, action] { guarded(screen, name, action); });
    return b;
}

void follow_rows(report_frame* screen, widgets::data_grid* g, std::function<void()> step) {
    QObject::connect(g, &widgets::data_grid::row_column_changed, screen,
                     [screen, g, step] { guarded(screen, g->objectName(), step); });
    rerun_on_single_row_click(screen, g, std::move(step));
}

void rerun_on_single_row_click(report_frame* screen, widgets::data_grid* g, std::function<void()> step) {
    QObject::connect(g, &QAbstractItemView::clicked, screen, [screen, g, step = std::move(step)] {
        if (g->row_count() == 1) guarded(screen, g->objectName(), step);
    });
}

void exclusive_pair(QCheckBox* a, QCheckBox* b) {
    QObject::connect(a, &QCheckBox::toggled, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::toggled, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

}  // namespace reports
