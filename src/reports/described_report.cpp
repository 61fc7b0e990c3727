#include "reports/described_report.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "library/lookup_binding.h"
#include "library/print_layouts.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "reports/profit_printing.h"
#include "reports/report_lists.h"
#include "reports/report_screen_parts.h"
#include "reports/report_trees.h"

using namespace Qt::StringLiterals;

namespace reports {

namespace {

const QString invalid_text = u" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "_s;

}  // namespace

described_report::described_report(session_state& s, report_description d, QWidget* parent)
    : report_frame(s, d.name, d.title, parent), d_(std::move(d)) {
    if (!d_.clear_button) clear_button()->hide();
    for (const filter_field& f : d_.filters) add_field(f);
    for (const report_grid& g : d_.grids) {
        widgets::data_grid* grid = add_grid(g.number, g.tab, g.columns);
        for (const report_total& t : g.totals) add_total(grid, t.column, t.label);
        if (g.look) g.look(grid);
    }
    for (const report_button& b : d_.buttons) {
        if (b.action)
            add_button(b.name, b.caption, [this, action = b.action] { action(*this); });
        else
            add_hand_over_button(b.name, b.caption, b.hand_over);
    }
    guarded(this, u"load"_s, [this] {
        load_layouts();
        fill_fields();
        if (d_.opening) d_.opening(*this);
    });
    if (d_.calculate_at_opening) calculate();
}

void described_report::add_field(const filter_field& f) {
    QWidget* page = filter_page();
    QGridLayout* g = filter_grid();
    QWidget* w = nullptr;
    switch (f.kind) {
        case filter_kind::date: {
            auto* d = new widgets::jalali_date_edit(page);
            checked_dates(this, {d});
            w = d;
            break;
        }
        case filter_kind::date_range: {
            auto [from, to] = add_date_range(f.row, f.column, f.caption, f.name, f.to_name);
            checked_dates(this, {from, to});
            fields_.insert(f.name, from);
            fields_.insert(f.to_name, to);
            return;
        }
        case filter_kind::text:
            w = new QLineEdit(page);
            break;
        case filter_kind::coded_list: {
            auto* c = new QComboBox(page);
            c->setEditable(true);
            require_in_list(c, this, invalid_text);
            w = c;
            break;
        }
        case filter_kind::lookup:
            w = new widgets::lookup_combo(page);
            break;
        case filter_kind::check: {
            auto* b = new QCheckBox(f.caption, page);
            b->setObjectName(f.name);
            g->addWidget(b, f.row, f.column);
            fields_.insert(f.name, b);
            return;
        }
    }
    w->setObjectName(f.name);
    g->addWidget(new QLabel(f.caption, page), f.row, f.column);
    g->addWidget(w, f.row, f.column + 1);
    fields_.insert(f.name, w);
}

void described_report::fill_fields() {
    session_state& s = session();
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::text:
                static_cast<QLineEdit*>(w)->setText(f.initial);
                break;
            case filter_kind::coded_list: {
                auto* c = static_cast<QComboBox*>(w);
                c->clear();
                c->addItems(coded_list(*s.conn, s.company, f.list_number));
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                break;
            }
            case filter_kind::lookup: {
                if (f.lookup.isEmpty()) break;  // the opening fills it
                auto* box = static_cast<widgets::lookup_combo*>(w);
                bind_lookup(box, lists_, s, f.lookup);
                names_on_f9(box, f.lookup);
                box->setCurrentIndex(-1);
                require_in_list(box, this, {}, invalid_text);
                break;
            }
            case filter_kind::date:
            case filter_kind::date_range:
            case filter_kind::check:
                break;
        }
    }
}

report_values described_report::values() const {
    report_values v;
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::date:
                v.set(f.name, static_cast<widgets::jalali_date_edit*>(w)->date_text());
                break;
            case filter_kind::date_range:
                v.set(f.name, static_cast<widgets::jalali_date_edit*>(w)->date_text());
                v.set(f.to_name, static_cast<widgets::jalali_date_edit*>(fields_.value(f.to_name))->date_text());
                break;
            case filter_kind::text:
                v.set(f.name, static_cast<QLineEdit*>(w)->text());
                break;
            case filter_kind::coded_list:
                v.set(f.name, static_cast<QComboBox*>(w)->currentText().trimmed());
                break;
            case filter_kind::lookup: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                if (box->currentText().trimmed().isEmpty()) break;
                if (box->position() < 0) throw refusal(invalid_text, f.name);
                v.set(f.name, box->value().toString().trimmed());
                break;
            }
            case filter_kind::check:
                v.set(f.name, static_cast<QCheckBox*>(w)->isChecked());
                break;
        }
    }
    return v;
}

report_frame::calc_job described_report::prepare_calc() {
    const report_values v = values();
    const int company = session().company;
    auto query = d_.query;
    auto out = std::make_shared<report_result>();
    return {[query, v, company, out](db::connection& c) { *out = query(c, company, v); },
            [this, out] { show_result(*out); }};
}

void described_report::show_result(const report_result& r) {
    for (const auto& [number, rows] : r.grids)
        if (widgets::data_grid* g = grid(number)) g->bind(rows);
    for (const report_result::total& t : r.totals) set_total(t.label, t.decimal, t.pattern);
}

void described_report::clear_filters() {
    for (const filter_field& f : d_.filters) {
        QWidget* w = fields_.value(f.name);
        switch (f.kind) {
            case filter_kind::check:
                static_cast<QCheckBox*>(w)->setChecked(false);
                break;
            case filter_kind::lookup: {
                auto* box = static_cast<widgets::lookup_combo*>(w);
                box->setCurrentIndex(-1);
                box->setEditText(QString());
                break;
            }
            case filter_kind::coded_list: {
                auto* c = static_cast<QComboBox*>(w);
                c->setCurrentIndex(-1);
                c->setEditText(QString());
                break;
            }
            case filter_kind::text:
                static_cast<QLineEdit*>(w)->setText(f.initial);
                break;
            case filter_kind::date:
            case filter_kind::date_range:
                break;
        }
    }
    if (d_.opening) d_.opening(*this);
}

void register_report(const report_description& d, screen_registry::factory make) {
    if (!make) make = [d](QWidget* p) { return new described_report(current_session(), d, p); };
    register_screen(d.name, std::move(make));
    if (!d.layout.isEmpty()) {
        print_layouts::show_function show = d.print;
        if (!show) show = [layout = d.layout, name = d.name](QWidget* w) { show_report_layout(w, layout, name); };
        print_layouts::add({d.layout, std::move(show), d.name, u"SSDBGrid1"_s});
    }
    if (!d.leaf.caption.isEmpty()) add_report_leaf(d.leaf.side, d.leaf.group, {d.leaf.caption, d.name});
}

}  // namespace reports
