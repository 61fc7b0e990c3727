// The settlement grids of the cheque screens: what the document's cheques pay for (sales and
// purchase invoices, those of cheques passed on, statements and petty cash), shown from the stored
// links and read back for the save.

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/user_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "shell/shell_state.h"
#include "treasury/cheque_leaf.h"
#include "treasury/cheque_screen.h"

namespace treasury {

QWidget* cheque_screen::build_settlements(QWidget* page, bool statements) {
    const bool with_check = receipt();
    auto* tabs = new QTabWidget(page);
    tabs->setObjectName(statements ? QStringLiteral("SSTab4") : QStringLiteral("SSTab3"));
    const QString money_format = QStringLiteral("###,###");
    auto add = [&](const char* name, const char* caption, bool statement_kind, bool sales_side, int vagozar) {
        std::vector<widgets::grid_column> columns;
        if (with_check) columns.push_back(col("check", "شماره چک", 100));
        if (statement_kind) {
            columns.push_back(col("serial", "سريال", 100));
            columns.push_back(col(with_check ? "money" : "MONEY", "مبلغ", 120, money_format));
            columns.push_back(col("year", "سال قبل", 60));
        } else {
            columns.push_back(col("NAME", sales_side ? "شماره فاکتور" : "سريال خريد", 100));
            columns.push_back(col("money", "مبلغ", 120, money_format));
            columns.push_back(col("year", "سال قبل", 60));
            columns.push_back(col("no_kharid_zavlin", "مرجوعي", 60));
        }
        auto* w = new QWidget;
        auto* l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        settlement_grid g;
        g.grid = make_grid(w, QString::fromLatin1(name), std::move(columns));
        g.grid->set_enter_as_tab(true);
        g.statement_kind = statement_kind;
        g.sales_side = sales_side;
        g.vagozar = vagozar;
        l->addWidget(g.grid);
        tabs->addTab(w, QString::fromUtf8(caption));
        settlements_.push_back(g);
    };
    if (statements) {
        add("SSDBGrid9", "ليست صورت وضعيت", true, true, 0);
        add("SSDBGrid10", "ليست تنخواه", true, false, 0);
        return tabs;
    }
    add("SSDBGrid4", "ليست فاكتورهاي فروش", false, true, 0);
    add("SSDBGrid5", "ليست فاکتورهاي خريد", false, false, 0);
    if (with_check) {
        add("SSDBGrid7", "فاكتورهاي فروش - واگذار شده", false, true, 1);
        add("SSDBGrid8", "فاکتورهاي خريد - واگذار شده", false, false, 1);
    }
    return tabs;
}

void cheque_screen::show_links(const std::vector<settlement_link>& links) {
    for (const settlement_grid& g : settlements_) g.grid->clear_rows();
    for (const settlement_link& l : links) {
        const bool sales_side = !l.zavlin.trimmed().isEmpty();
        for (const settlement_grid& g : settlements_) {
            if (g.statement_kind != l.statement_kind || g.sales_side != sales_side ||
                g.vagozar != (l.vagozar == 1 ? 1 : 0))
                continue;
            QStringList row;
            if (receipt()) row << l.number_check;
            row << (sales_side ? l.zavlin : l.kharid) << QString::number(l.amount.rials()) << QString::number(l.year);
            if (!g.statement_kind) row << QString::number(l.no_kharid_zavlin);
            g.grid->add_row(row);
            break;
        }
    }
}

std::vector<settlement_link> cheque_screen::read_links(const QString& cheque) const {
    std::vector<settlement_link> out;
    for (const settlement_grid& g : settlements_) {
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
            if (number.isEmpty() && l.amount.rials() == 0) continue;  // a blank row is no row
            out.push_back(l);
        }
    }
    return out;
}

}  // namespace treasury
