// The pickers of the draft-voucher lines: the subsidiary account and the detail account (each by
// code and by name), the centre, the project and the contract. Choosing a row fills the line;
// a typed value is checked against its list when the cell is left (an unknown code, or any text
// while the list is empty, is refused; a blocked account too); F9 in a name cell narrows the list
// to the names holding the words typed, until the list closes.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <memory>
#include <utility>

#include "accounting/sale_sanad_generate.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/list_width.h"
#include "platform/widgets/jalali_date_edit.h"
#include "library/jalali_calendar.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/lists/list_queries.h"
#include "reports/report_lists.h"

namespace accounting {

namespace {

QString n(const char* s) { return QString::fromLatin1(s); }

// The row of `rows` whose `field` equals `value` (trimmed), or -1.
int find_row(const db::row_set& rows, const QString& field, const QString& value) {
    const int col = rows.column_index(field);
    if (col < 0) return -1;
    for (int i = 0; i < rows.record_count(); ++i)
        if (rows.value_at(i, col).toString().trimmed() == value.trimmed()) return i;
    return -1;
}

}  // namespace

bool sale_sanad_generate::take_account(widgets::grid_drop_down* list, bool detail, bool by_name, const QString& typed) {
    const int row = grid_->current_row();
    if (row < 0) return true;
    const QString code_column = detail ? n("number5") : n("num_hasab");
    const QString name_column = detail ? n("taf_name") : n("hasab_name");
    const db::row_set& rows = list->rows();
    if (typed.trimmed().isEmpty()) {
        // Emptying the code empties the name, and the reverse; on the purchase side an emptied
        // account empties the line's detail account too.
        grid_->set_text(row, by_name ? code_column : name_column, QString());
        if (!detail && purchase()) {
            grid_->set_text(row, n("number5"), QString());
            grid_->set_text(row, n("taf_name"), QString());
        }
        return true;
    }
    if (rows.empty()) {
        active_prompts().message(this, not_in_list_text());
        return false;
    }
    const int at = find_row(rows, by_name ? n("name") : n("number"), typed);
    if (at < 0) {
        list->set_position(0);
        active_prompts().message(this, not_in_list_text());
        return false;
    }
    const int active = rows.column_index(n("active"));
    if (active >= 0 && !rows.value_at(at, active).isNull() && rows.value_at(at, active).toInt() == 0) {
        active_prompts().message(this, worded(QStringLiteral(" حساب مسدود ميباشد .. امكان ثبت وجود ندارد ")));
        return false;
    }
    list->set_position(at);
    const QString number = rows.value_at(at, rows.column_index(n("number"))).toString().trimmed();
    const QString name = rows.value_at(at, rows.column_index(n("name"))).toString().trimmed();
    // The cell being left takes the typed text afterwards; both take the account's own values.
    QTimer::singleShot(0, grid_, [this, row, code_column, name_column, number, name, detail] {
        if (row >= grid_->row_count()) return;
        grid_->set_text(row, code_column, number);
        grid_->set_text(row, name_column, name);
        if (!detail) {
            draft_row r;
            r.num_hasab = number;
            cut_levels(r, setup_.col_width);
            grid_->set_text(row, n("number1"), r.number1);
            grid_->set_text(row, n("number2"), r.number2);
            grid_->set_text(row, n("number3"), r.number3);
            grid_->set_text(row, n("number4"), r.number4);
        }
    });
    return true;
}

void sale_sanad_generate::bind_pickers() {
    auto make = [this](const char* name, const char* grid_column, const QString& kind, const QString& value) {
        auto* list = new widgets::grid_drop_down(grid_);
        list->setObjectName(n(name));
        guarded(this, n(name), [&] {
            if (!kind.isEmpty()) bind_lookup(list, lists_, s_, kind);
        });
        if (!value.isEmpty()) list->set_value_column(value);
        grid_->attach_drop_down(n(grid_column), list);
        return list;
    };
    const std::vector<widgets::grid_column> account_columns = {
        widgets::make_column("number", QStringLiteral("كد حساب"), 90),
        widgets::make_column("name", QStringLiteral("نام حساب"), 200),
        widgets::make_column("taf_ok", QStringLiteral("تفصيلي پذير"), 80),
        widgets::make_column("active", {}, 0, false)};
    moein_ = make("moein_DropDown", "num_hasab", n("list_hasab_moein"), n("number"));
    moein_name_ = make("moein_name_DropDown", "hasab_name", n("list_hasab_moein"), n("name"));
    taf_ = make("taf_DropDown", "number5", n("list_hasab_taf"), n("number"));
    taf_name_ = make("taf_name_DropDown", "taf_name", n("list_hasab_taf"), n("name"));
    for (widgets::grid_drop_down* l : {moein_, moein_name_}) {
        l->set_columns(account_columns);
        // Whether the account takes detail accounts, in words.
        widgets::row_set_model* model = &l->list();
        model->set_look_hook([model](int position, const QString& column, widgets::cell_look& look) {
            if (column != QStringLiteral("taf_ok")) return;
            look.text = model->raw_text(position, column).trimmed().toDouble() != 0 ? QStringLiteral("بله")
                                                                                    : QStringLiteral("خير");
        });
    }
    auto* center = make("center_DropDown", "center", n("list_center"), n("center_code"));
    auto* projeh = make("projeh_DropDown", "projeh", n("list_projeh"), n("projeh_code"));
    if (kind_ == generator_kind::treasury) {
        // The treasury draft's detail lists show each account's balance, in the order of the codes.
        for (widgets::grid_drop_down* l : {taf_, taf_name_}) {
            l->set_columns({widgets::make_column("number", QStringLiteral("كد حساب"), 90),
                            widgets::make_column("name", QStringLiteral("نام حساب"), 200),
                            widgets::make_column("mandeh", QStringLiteral("مانده"), 110).with_format(n("###,###"))});
            auto sorting = std::make_shared<bool>(false);
            const auto by_code = [l, sorting] {
                if (std::exchange(*sorting, true)) return;
                if (l->rows().column_index(n("number")) >= 0) {
                    l->rows().sort(n("number"));
                    l->reset();
                }
                *sorting = false;
            };
            by_code();
            // Rows read again are put in the order of the codes again.
            connect(&l->list(), &QAbstractItemModel::modelReset, this, by_code);
        }
    }
    if (kind_ == generator_kind::sales || kind_ == generator_kind::returns || kind_ == generator_kind::deductions ||
        kind_ == generator_kind::treasury) {
        // The sales and treasury drafts list the code first, the names without their outer blanks.
        center->set_columns({widgets::make_column("center_code", QStringLiteral("كد"), 70),
                             widgets::make_column("center_name", QStringLiteral("نام مركز"), 200)});
        projeh->set_columns({widgets::make_column("projeh_code", QStringLiteral("كد"), 70),
                             widgets::make_column("projeh_name", QStringLiteral("نام پروژه"), 200)});
        for (const auto& [list, name] : {std::pair{center, QStringLiteral("center_name")}, std::pair{projeh, QStringLiteral("projeh_name")}}) {
            widgets::row_set_model* model = &list->list();
            model->set_look_hook([model, name](int position, const QString& column, widgets::cell_look& look) {
                if (column == name) look.text = model->raw_text(position, column).trimmed();
            });
        }
    }
    auto* gharar = make("gharar_DropDown", "gharar", QString(), n("number"));
    gharar->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع قرارداد"), 200),
                         widgets::make_column("person_name", QStringLiteral("طرف قرارداد"), 160),
                         widgets::make_column("date", QStringLiteral("تاريخ"), 90),
                         widgets::make_column("number", QStringLiteral("شماره"), 90)});
    guarded(this, n("gharar_list_number"), [&] {
        gharar->set_rows(s_.conn->query(
            QStringLiteral("SELECT g.mozoh, TRIM(TRIM(COALESCE(p.family, '')) || ' ' || TRIM(COALESCE(p.name, '')) || ' ' "
                           "|| TRIM(COALESCE(p.laghab, ''))) AS person_name, g.\"date\", g.\"number\" FROM gharar_sanad g "
                           "LEFT JOIN file_person p ON p.company = g.company AND p.serial = g.person WHERE g.company = ? "
                           "AND g.\"final\" = '1' ORDER BY g.\"number\""),
            {s_.company}));
    });

    const std::pair<widgets::grid_drop_down*, std::pair<bool, bool>> accounts[] = {
        {moein_, {false, false}}, {moein_name_, {false, true}}, {taf_, {true, false}}, {taf_name_, {true, true}}};
    for (const auto& [list, how] : accounts) {
        const bool detail = how.first, by_name = how.second;
        list->set_validate([this, list, detail, by_name](const QString& typed) {
            return take_account(list, detail, by_name, typed);
        });
        // Closing the list ends a name filter.
        connect(list, &widgets::grid_drop_down::closed, this, [list] {
            list->rows().clear_filter();
            list->reset();
        });
    }
    // Centre, project and contract: a typed code must be in its list; a project or contract of
    // "0" passes as empty.
    auto coded = [this](widgets::grid_drop_down* list, const QString& field, bool zero_passes) {
        list->set_validate([this, list, field, zero_passes](const QString& typed) {
            const QString t = typed.trimmed();
            if (t.isEmpty() || (zero_passes && t == QStringLiteral("0"))) return true;
            const int at = list->rows().empty() ? -1 : find_row(list->rows(), field, t);
            if (at < 0) {
                list->set_position(list->rows().empty() ? -1 : 0);
                active_prompts().message(this, not_in_list_text());
                return false;
            }
            list->set_position(at);
            return true;
        });
    };
    coded(center, n("center_code"), false);
    coded(projeh, n("projeh_code"), true);
    coded(gharar, n("number"), true);

    // Pick lists that propose without checking: the standard descriptions (list 1), the currency
    // kinds followed by one entry of 20 blanks, and the second-detail accounts.
    auto* descriptions = make("desc_DropDown", "desc", QString(), n("explain"));
    descriptions->set_columns({widgets::make_column("explain", QStringLiteral("شرح"), 300)});
    auto* currencies = make("no_dollar_DropDown", "no_dollar", QString(), n("explain"));
    currencies->set_columns({widgets::make_column("explain", QStringLiteral("نوع ارز"), 120)});
    // The second-detail accounts, on every generator but the two returns' and the deductions'
    // (whose `check` is plain text) and the treasury's (whose hidden `check` holds the cheque or
    // slip number). The code column opens as wide as the line's column.
    widgets::grid_drop_down* second = nullptr;
    if (kind_ != generator_kind::returns && kind_ != generator_kind::purchase_returns &&
        kind_ != generator_kind::deductions && kind_ != generator_kind::treasury) {
        second = make("taf2_DropDown", "check", QString(), n("number"));
        second->set_columns({widgets::make_column("number", QStringLiteral("كد حساب"), 90),
                             widgets::make_column("name", QStringLiteral("نام حساب"), 200)});
        widgets::widen_on_open(grid_, second, n("number"), n("check"));
    }
    guarded(this, n("desc_DropDown"), [&] {
        if (!s_.conn) return;
        db::connection& c = *s_.conn;
        std::vector<QVector<QVariant>> texts;
        for (const masterdata::lists::list_entry& e : masterdata::lists::list_desc_sp(c, 1, s_.company))
            texts.push_back({e.explain.trimmed()});
        descriptions->set_rows(db::row_set({n("explain")}, std::move(texts)));
        std::vector<QVector<QVariant>> kinds;
        for (const QString& t : reports::coded_list(c, s_.company, masterdata::coded_list_kind::currencies)) kinds.push_back({t});
        kinds.push_back({QString(20, u' ')});
        currencies->set_rows(db::row_set({n("explain")}, std::move(kinds)));
        if (second) second->set_rows(second_detail_accounts(c, s_.company));
    });

    // F9 in a name cell narrows its list to the names holding the words typed.
    connect(grid_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9) return;
        const QString column = grid_->current_column();
        widgets::grid_drop_down* list = column == n("hasab_name") ? moein_name_ : column == n("taf_name") ? taf_name_
                                                                                                           : nullptr;
        if (!list) return;
        // The words typed in the open cell, else the cell's text.
        QString typed = grid_->text(grid_->current_row(), column).trimmed();
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && grid_->isAncestorOf(edit))
            typed = edit->text().trimmed();
        guarded(this, n("SSDBGrid1"), [&] {
            if (typed.isEmpty())
                list->rows().clear_filter();
            else
                list->rows().apply_filter(build_like_filter(n("name"), typed));
            list->reset();
        });
    });

    // The voucher date: an invalid date keeps the focus (the empty date passes).
    date_->set_leave_check([this] {
        const QString text = date_->date_text();
        if (text == widgets::jalali_date_edit::empty_date) return true;
        const QString message = jalali_date_error(text);
        if (message.isEmpty()) return true;
        active_prompts().message(this, message);
        return false;
    });
}

void sale_sanad_generate::fill_names() {
    // The names of the lines' accounts, from the pickers' lists.
    for (int r = 0; r < grid_->row_count(); ++r) {
        const std::pair<widgets::grid_drop_down*, std::pair<const char*, const char*>> pairs[] = {
            {moein_, {"num_hasab", "hasab_name"}}, {taf_, {"number5", "taf_name"}}};
        for (const auto& [list, cols] : pairs) {
            if (!list) continue;
            const QString code = grid_->text(r, n(cols.first)).trimmed();
            const int at = code.isEmpty() ? -1 : find_row(list->rows(), n("number"), code);
            grid_->set_text(r, n(cols.second),
                            at < 0 ? QString()
                                   : list->rows().value_at(at, list->rows().column_index(n("name"))).toString().trimmed());
        }
    }
}

}  // namespace accounting
