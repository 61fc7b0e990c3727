// The settlement grids of the cheque screens: what the document's cheques pay for (sales and
// purchase invoices, those of cheques passed on, statements and petty cash), shown from the stored
// links and read back for the save.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "documents/document_column.h"
#include "library/lookup_catalogue.h"
#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "shell/shell_state.h"
#include "treasury/cheque_leaf.h"
#include "treasury/cheque_screen.h"

namespace treasury {

QWidget* cheque_screen::build_settlements(QWidget* page, bool statements) {
    const bool with_check = receipt();
    const QString money_format = QStringLiteral("###,###");
    // A settlement grid with its total box under it; the total is counted again when the focus
    // leaves the grid.
    auto add = [&](QVBoxLayout* l, QWidget* w, const char* name, const char* caption, const char* total_name,
                   bool statement_kind, bool sales_side, int vagozar) {
        std::vector<widgets::grid_column> columns;
        if (with_check) columns.push_back(widgets::make_column("check", "شماره چک", 100));
        if (statement_kind) {
            columns.push_back(widgets::make_column("serial", "سريال", 100));
            columns.push_back(documents::document_column(with_check ? "money" : "MONEY", "مبلغ", money_format, 120));
            columns.push_back(widgets::make_column("year", "سال قبل", 60));
        } else {
            columns.push_back(widgets::make_column("NAME", sales_side ? "شماره فاکتور" : "سريال خريد", 100));
            columns.push_back(documents::document_column(
                "money", "مبلغ", sales_side ? QStringLiteral("####,####") : money_format, 120));
            columns.push_back(widgets::make_column("year", "سال قبل", 60));
            columns.push_back(widgets::make_column("no_kharid_zavlin", "مرجوعي", 60));
        }
        settlement_grid g;
        g.grid = make_grid(w, QString::fromLatin1(name), std::move(columns));
        g.grid->set_enter_as_tab(true);
        for (const QString& flag : {QStringLiteral("year"), QStringLiteral("no_kharid_zavlin")})
            if (g.grid->column_index(flag) >= 0) widgets::show_as_check_box(g.grid, flag);
        g.statement_kind = statement_kind;
        g.sales_side = sales_side;
        g.vagozar = vagozar;
        // The numbers and amounts take digits, "," and "." only; on the received screen the
        // statement and petty-cash grids restrict their cheque and serial cells instead.
        const QString money_column = with_check || !statement_kind ? QStringLiteral("money") : QStringLiteral("MONEY");
        const QString number_column = statement_kind ? QStringLiteral("serial") : QStringLiteral("NAME");
        const QString second_column = with_check && statement_kind ? QStringLiteral("check") : money_column;
        for (const QString& c : {number_column, second_column})
            g.grid->set_key_filter(
                c, [](QChar ch) { return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.'); });
        auto* total = widgets::read_only_box(w, total_name);
        auto* caption_label = new QLabel(QString::fromUtf8(caption), w);
        l->addWidget(caption_label);
        l->addWidget(g.grid, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(new QLabel(QStringLiteral("جمع"), w));
        row->addWidget(total);
        l->addLayout(row);
        totals_.emplace_back(g.grid, total);
        connect(g.grid, &widgets::data_grid::left, this,
                [grid = g.grid, total, money_column, statement_kind] {
                    show_settlement_total(grid, money_column, total);
                    // The invoice grids are left on their first row; the others stay where they were.
                    if (!statement_kind && grid->row_count() > 0) grid->set_current(0, grid->current_column());
                });
        if (statement_kind) {
            attach_statement_choices(*this, session(), g.grid, sales_side);
            // Typing a number stands the list on the statement or advance of that serial, else
            // on its first row; any other text leaves it where it is.
            for (auto* list : g.grid->findChildren<widgets::grid_drop_down*>())
                list->set_search_mode(widgets::lookup_combo::search_mode::equal_number);
        }
        if (with_check) attach_cheque_choices(g.grid, vagozar == 1);
        settlements_.push_back(g);
    };
    auto page_of = [&](QTabWidget* tabs, const QString& caption) {
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        tabs->addTab(w, caption);
        return std::pair{w, l};
    };
    if (statements) {
        auto* w = new QWidget(page);
        auto* l = new QVBoxLayout(w);
        add(l, w, "SSDBGrid9", "ليست صورت وضعيت", "sum_sorat", true, true, 0);
        add(l, w, "SSDBGrid10", "ليست تنخواه", "sum_tankhah", true, false, 0);
        auto* lists = new QHBoxLayout;
        add_statement_list_buttons(*this, session(), lists);
        lists->addStretch(1);
        l->addLayout(lists);
        return w;
    }
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("SSTab3"));
    auto [own, own_layout] = page_of(tabs, QStringLiteral("فاکتورهاي خريد و فروش"));
    add(own_layout, own, "SSDBGrid4", "ليست فاكتورهاي فروش", "sum_zavlin", false, true, 0);
    add(own_layout, own, "SSDBGrid5", "ليست فاکتورهاي خريد", "sum_kharid", false, false, 0);
    auto* buttons = new QHBoxLayout;
    add_person_account_buttons(*this, session(), buttons, "", [this] { return person_->text(); });
    buttons->addStretch(1);
    own_layout->addLayout(buttons);
    if (with_check) {
        auto [passed, passed_layout] = page_of(tabs, QStringLiteral(" شخص واگذار شده"));
        add(passed_layout, passed, "SSDBGrid7", "ليست فاكتورهاي فروش", "sum__zavlin", false, true, 1);
        add(passed_layout, passed, "SSDBGrid8", "ليست فاکتورهاي خريد", "sum__kharid", false, false, 1);
        // The accounts of the person the current cheque was passed to.
        auto* endorsee = new QHBoxLayout;
        add_person_account_buttons(*this, session(), endorsee, "1", [this] {
            const int row = cheques_->current_row();
            return row < 0 ? QString() : cheques_->text(row, QStringLiteral("person_code_trans"));
        });
        endorsee->addStretch(1);
        passed_layout->addLayout(endorsee);
    }
    return tabs;
}

void cheque_screen::attach_cheque_choices(widgets::data_grid* grid, bool passed_on) {
    auto* list = new widgets::grid_drop_down(grid);
    list->setObjectName(QStringLiteral("check_list"));
    list->set_columns(
        {widgets::make_column("check_number", "شماره چک", 100), widgets::make_column("rasead_date", "تاريخ سررسيد", 90),
         documents::document_column("money", "مبلغ", QStringLiteral("###,###"), 110),
         widgets::make_column("situation", "وضعيت", 110), widgets::make_column("bank", "بانک", 90),
         widgets::make_column("shoab", "شعبه", 90), widgets::make_column("person_trans", "واگذارشده", 140)});
    list->set_value_column(QStringLiteral("check_number"));
    grid->attach_drop_down(QStringLiteral("check"), list);
    // Rebuilt from the cheque grid each time it opens; the cell is checked against what it holds.
    auto rows = std::make_shared<db::row_set>();
    connect(list, &widgets::grid_drop_down::opened, this, [this, list, rows, passed_on] {
        QStringList states;
        for (int r = 0; r < cheques_->row_count(); ++r) states << cheques_->text(r, QStringLiteral("situation"));
        std::vector<QVector<QVariant>> out;
        for (int r : offered_cheques(states, passed_on)) {
            QVector<QVariant> row;
            for (const char* c : {"CHECK_NUMBER", "RASEAD_DATE", "MONEY", "situation", "bank", "shoab", "person_trans"})
                row << cheques_->text(r, QString::fromLatin1(c));
            out.push_back(row);
        }
        if (out.empty()) out.push_back(QVector<QVariant>(7, QString()));
        *rows = db::row_set({QStringLiteral("check_number"), QStringLiteral("rasead_date"), QStringLiteral("money"),
                             QStringLiteral("situation"), QStringLiteral("bank"), QStringLiteral("shoab"),
                             QStringLiteral("person_trans")},
                            out);
        list->set_rows(*rows);
        list->reset();
        // Built by walking the cheque grid, which is put back on its first row.
        if (cheques_->row_count() > 0) cheques_->set_current(0, cheques_->current_column());
    });
    list->set_validate([this, rows](const QString& text) {
        const QString typed = text.trimmed();
        if (typed.isEmpty()) return true;
        for (int i = 0; i < rows->record_count(); ++i)
            if (rows->value_at(i, 0).toString().trimmed() == typed) return true;
        active_prompts().message(this, not_in_list_text());
        return false;
    });
}

void cheque_screen::show_settlement_totals() {
    for (const auto& [grid, total] : totals_)
        show_settlement_total(grid,
                              grid->column_index(QStringLiteral("MONEY")) >= 0 ? QStringLiteral("MONEY")
                                                                               : QStringLiteral("money"),
                              total);
}

std::vector<int> cheque_screen::grids_of(const settlement_link& l) const {
    std::vector<int> out;
    for (size_t i = 0; i < settlements_.size(); ++i) {
        const settlement_grid& g = settlements_[i];
        if (g.statement_kind != l.statement_kind || g.vagozar != (l.vagozar == 1 ? 1 : 0)) continue;
        if (!(g.sales_side ? l.zavlin : l.kharid).trimmed().isEmpty()) out.push_back(int(i));
    }
    return out;
}

void cheque_screen::show_links(const std::vector<settlement_link>& links) {
    for (const settlement_grid& g : settlements_) g.grid->clear_rows();
    for (const auto& [grid, total] : totals_) total->clear();
    stored_links_ = links;
    // A link naming both a sales and a purchase invoice is listed in both grids of its side.
    for (const settlement_link& l : links)
        for (const int at : grids_of(l)) {
            const settlement_grid& g = settlements_[size_t(at)];
            QStringList row;
            if (receipt()) row << l.number_check.trimmed();
            row << (g.sales_side ? l.zavlin : l.kharid).trimmed() << QString::number(l.amount.rials())
                << QString::number(l.year);
            if (!g.statement_kind) row << QString::number(l.no_kharid_zavlin);
            g.grid->add_row(row);
        }
    show_settlement_totals();
    // A received document's own invoice totals and its statement totals show "0" while the
    // document has no settlement of that kind at all (the endorsee's totals stay empty).
    if (!receipt()) return;
    bool any_invoice = false, any_statement = false;
    for (const settlement_link& l : links) (l.statement_kind ? any_statement : any_invoice) = true;
    for (const auto& [grid, total] : totals_) {
        const QString name = total->objectName();
        if ((!any_invoice && (name == QLatin1String("sum_zavlin") || name == QLatin1String("sum_kharid"))) ||
            (!any_statement && (name == QLatin1String("sum_sorat") || name == QLatin1String("sum_tankhah"))))
            total->setText(QStringLiteral("0"));
    }
}

std::vector<settlement_link> cheque_screen::read_links(const QString& cheque) const {
    std::vector<settlement_link> out;
    // Per stored link, the rows of `out` read from the grids that show it (one per grid).
    std::vector<std::vector<size_t>> shown_as(stored_links_.size());
    std::vector<std::vector<int>> taken_in(stored_links_.size());
    for (size_t gi = 0; gi < settlements_.size(); ++gi) {
        const settlement_grid& g = settlements_[gi];
        for (int i = 0; i < g.grid->row_count(); ++i) {
            settlement_link l;
            l.statement_kind = g.statement_kind;
            const QString number =
                g.grid->text(i, g.statement_kind ? QStringLiteral("serial") : QStringLiteral("NAME")).trimmed();
            (g.sales_side ? l.zavlin : l.kharid) = number;
            const QString money_column =
                g.grid->column_index(QStringLiteral("MONEY")) >= 0 ? QStringLiteral("MONEY") : QStringLiteral("money");
            l.amount = money_of(g.grid->text(i, money_column));
            l.year = g.grid->text(i, QStringLiteral("year")).trimmed().toInt();
            if (!g.statement_kind)
                l.no_kharid_zavlin = g.grid->text(i, QStringLiteral("no_kharid_zavlin")).trimmed().toInt();
            l.vagozar = g.vagozar;
            // A received cheque's row names its cheque; an issued document is one cheque.
            l.number_check = receipt() ? g.grid->text(i, QStringLiteral("check")).trimmed() : cheque;
            if (number.isEmpty()) continue;  // a row naming no invoice is no link
            // The stored link this row shows keeps what the row does not hold (an endorsement
            // mark other than 1); the row's own cells replace the rest.
            for (size_t j = 0; j < stored_links_.size(); ++j) {
                const settlement_link& was = stored_links_[j];
                const std::vector<int> grids = grids_of(was);
                if (std::find(grids.begin(), grids.end(), int(gi)) == grids.end() ||
                    std::find(taken_in[j].begin(), taken_in[j].end(), int(gi)) != taken_in[j].end() ||
                    (g.sales_side ? was.zavlin : was.kharid).trimmed() != number)
                    continue;
                taken_in[j].push_back(int(gi));
                shown_as[j].push_back(out.size());
                settlement_link kept = was;
                (g.sales_side ? kept.kharid : kept.zavlin).clear();
                (g.sales_side ? kept.zavlin : kept.kharid) = number;
                kept.amount = l.amount;
                kept.year = l.year;
                if (!g.statement_kind) kept.no_kharid_zavlin = l.no_kharid_zavlin;
                kept.number_check = l.number_check;
                l = kept;
                break;
            }
            out.push_back(l);
        }
    }
    // A stored link shown in both grids goes back as the one link while its two rows still agree;
    // rows that came apart are two links, each naming its own invoice.
    std::vector<bool> dropped(out.size(), false);
    for (const std::vector<size_t>& rows : shown_as) {
        if (rows.size() != 2) continue;
        settlement_link& first = out[rows[0]];
        const settlement_link& second = out[rows[1]];
        if (first.amount != second.amount || first.year != second.year ||
            first.no_kharid_zavlin != second.no_kharid_zavlin || first.number_check != second.number_check)
            continue;
        if (first.zavlin.isEmpty()) first.zavlin = second.zavlin;
        if (first.kharid.isEmpty()) first.kharid = second.kharid;
        dropped[rows[1]] = true;
    }
    std::vector<settlement_link> joined;
    for (size_t i = 0; i < out.size(); ++i)
        if (!dropped[i]) joined.push_back(out[i]);
    // Links no grid shows go back as they were; an issued document's links follow its one cheque.
    for (const settlement_link& was : stored_links_) {
        if (!grids_of(was).empty()) continue;
        settlement_link kept = was;
        if (!receipt()) kept.number_check = cheque;
        joined.push_back(kept);
    }
    return joined;
}

}  // namespace treasury
