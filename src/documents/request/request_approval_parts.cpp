/*
 * Builds the pieces an approval screen is put together from and moves request data in and out of
 * them. The make_ functions create widgets under the given parent and hand back structs of plain
 * pointers, so Qt's parent ownership, not the struct, keeps the widgets alive. Quantities meet in
 * the lines grid: show_approval_lines fills it, the totals sum it, and read_approval_lines turns
 * it back into request lines through the same column description. approval_target picks the
 * request a browse button leads to, from the search result when it has rows and from the store
 * otherwise.
 */
#include "documents/request/request_approval_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "documents/request/approval_search_panel.h"
#include "documents/request/request_cells.h"
#include "documents/request/request_lines.h"
#include "library/go_to_box.h"
#include "library/input_checks.h"
#include "library/key_filter_rules.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"

namespace documents {

namespace {

// Meant for plain ASCII object and column names. Persian text would be garbled by the Latin-1
// conversion, so captions go through QStringLiteral or fromUtf8 instead.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The slots capture by value, so each holds its own copy of the callbacks and stays valid after
// the caller's function objects are gone. Using `screen` as the context object ends the
// connections when the screen is destroyed.
void connect_approval_picture(QWidget* screen, widgets::picture_panel* view, QPushButton* save, QPushButton* remove,
                              const std::function<const loaded_request*()>& loaded,
                              const std::function<request_store()>& store, const std::function<void(qint64)>& saved) {
    QObject::connect(save, &QPushButton::clicked, screen, [=] {
        guarded(screen, n("picture_save"), [&] {
            const loaded_request* shown = loaded();
            if (!shown) return;
            // If the store throws here, the rest of the lambda is skipped, so neither `saved` nor
            // the success notice runs for a picture that was not stored.
            store().save_approval_picture(*shown, view->stored_bytes());
            saved(shown->request.serial);
            active_prompts().notice(screen, QStringLiteral(" ذخيره شد "));
        });
    });
    QObject::connect(remove, &QPushButton::clicked, screen, [=] {
        guarded(screen, n("picture_delete"), [&] {
            const loaded_request* shown = loaded();
            // With no picture on display there is nothing to confirm, so the question is not
            // asked.
            if (!shown || !view->is_displayed()) return;
            if (!active_prompts().yes_no(screen, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
                return;
            // Removal is a save of empty bytes through the same store call. The view is cleared
            // afterwards, so a failed removal leaves the picture on screen.
            store().save_approval_picture(*shown, QByteArray());
            view->clear();
            active_prompts().notice(screen, QStringLiteral(" حذف شد "));
        });
    });
}

void attach_approval_go_to(QLineEdit* serial, QLineEdit* find, const std::function<bool()>& shown,
                           const std::function<bool(qint64)>& go_to) {
    find->setObjectName(n("mfind_sanad"));
    attach_go_to_box(serial, find, shown, go_to, QStringLiteral(" اين شماره درخواست وجود ندارد "));
}

// The returned row layout has no parent yet: the caller must add it to a layout, which then takes
// it over. The widgets themselves already belong to `parent`.
approval_marks make_approval_marks(QWidget* parent) {
    approval_marks m;
    m.row = new QHBoxLayout;
    m.tayid = new QCheckBox(QStringLiteral("تاييد شد"), parent);
    m.tayid->setObjectName(n("mtayid"));
    m.batel = new QCheckBox(QStringLiteral("باطل شده"), parent);
    m.batel->setObjectName(n("mbatel"));
    // Both settings are needed to make the mark display-only without greying it out: the first
    // stops mouse clicks, and the no-focus policy stops the space key from toggling it.
    m.batel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m.batel->setFocusPolicy(Qt::NoFocus);
    m.approver = widgets::read_only_box(parent, "mname_person_ok");
    m.date = widgets::read_only_box(parent, "mtayid_date");
    m.date->setFocusPolicy(Qt::NoFocus);  // shown only: the focus passes it by
    m.row->addWidget(m.tayid);
    m.row->addWidget(new QLabel(QStringLiteral("تاييد کننده"), parent));
    m.row->addWidget(m.approver);
    m.row->addWidget(new QLabel(QStringLiteral("تاريخ تاييد"), parent));
    m.row->addWidget(m.date);
    m.row->addWidget(m.batel);
    m.row->addStretch(1);
    return m;
}

// Single source of the grid's column description for building, filling and reading. The cells
// written by show_approval_lines and read by read_approval_lines match the columns because all
// three come from here.
line_description<request_line> approval_lines(const QString& name, const approval_widths& w) {
    request_line_look look;
    look.grid = request_grid::approval;
    look.grid_name = name;
    look.part_name = w.part_name;
    look.quantity = w.quantity;
    look.centre = w.centre;
    look.description = w.description;
    return request_lines(look);
}

// The name is stored as the grid's object name, and the later fill and read calls use it to get
// the same description again. Renaming the grid afterwards would make them work from a different
// one.
widgets::data_grid* make_approval_lines(QWidget* parent, const QString& name, const approval_widths& w,
                                        const std::function<void()>& totals) {
    auto* lines = new widgets::data_grid(parent);
    lines->setObjectName(name);
    lines->set_columns(approval_lines(name, w).columns());
    // The filter judges single keystrokes, so a text made of permitted characters can still fail
    // to be a number. The update handler below therefore parses the whole cell.
    lines->set_key_filter(n("quantity_ok"), [](QChar ch) { return number_key_allowed(ch.unicode()); });
    QObject::connect(lines, &widgets::data_grid::after_column_update, parent, [lines, parent, totals](int row, const QString& col) {
        if (col != n("quantity_ok")) return;
        const auto q = read_request_cell(lines->text(row, col));
        if (!q) {
            lines->set_text(row, col, QString());
            active_prompts().message(parent, not_in_list_text());
        } else {
            // The parsed value is written back through request_quantity and request_cell, so a
            // typed cell ends up in the form used for request quantities, whatever way it was
            // entered.
            lines->set_text(row, col, request_cell(request_quantity(*q)));
        }
        // Runs on both paths, since clearing a refused value changes the approved sum as well.
        totals();
    });
    return lines;
}

// Writes through the label pointers, so it may be called only on a struct filled by
// make_approval_totals; in a default-constructed one they are null.
void approval_totals::show(const widgets::data_grid* lines) const {
    // "###,##0.0#": grouped, at least one and at most two decimals.
    sum->setText(lines->column_sum(n("quantity")).format(1, 2));
    sum_ok->setText(lines->column_sum(n("quantity_ok")).format(1, 2));
}

// Like the marks row, the layout must be added by the caller. The lines grid has to exist first,
// because the copy button's slot keeps its pointer.
approval_totals make_approval_totals(QWidget* parent, widgets::data_grid* lines, const std::function<void()>& totals) {
    approval_totals t;
    t.row = new QHBoxLayout;
    auto* copy = new QPushButton(QStringLiteral("كپي ستون درخواست شده بر روي ستون تاييد شده"), parent);
    copy->setObjectName(n("SSCommand1"));
    QObject::connect(copy, &QPushButton::clicked, parent, [lines, totals] {
        for (int r = 0; r < lines->row_count(); ++r) {
            const auto ok = read_request_cell(lines->text(r, n("quantity_ok")));
            // An unreadable or zero approval counts as none and takes the requested text as it
            // stands. With 12 requested, an approved 0 becomes 12, while an approved 5 stays 5.
            if (!ok || ok->is_zero()) lines->set_text(r, n("quantity_ok"), lines->text(r, n("quantity")));
        }
        // The grid is left on its first row.
        if (lines->row_count() > 0) {
            // The current column is kept when there is one; otherwise the approved quantity gets
            // the focus, being the column that is typed in.
            const QString column = lines->current_column();
            lines->set_current(0, column.isEmpty() ? n("quantity_ok") : column);
        }
        // One recalculation after the loop covers all the rows copied.
        totals();
    });
    t.sum = new QLabel(QStringLiteral("0"), parent);
    t.sum->setObjectName(n("sum_quantity"));
    t.sum_ok = new QLabel(parent);
    t.sum_ok->setObjectName(n("sum_quantity_ok"));
    t.row->addWidget(copy);
    t.row->addStretch(1);
    t.row->addWidget(new QLabel(QStringLiteral("جمع"), parent));
    t.row->addWidget(t.sum);
    t.row->addWidget(t.sum_ok);
    return t;
}

// All pages are children of the tab widget, which is itself left for the caller to place in a
// layout.
approval_tabs make_approval_tabs(QWidget* parent, int user_width, int time_width) {
    approval_tabs t;
    t.tabs = new QTabWidget(parent);
    t.tabs->setObjectName(n("SSTab2"));
    t.attach = new QPlainTextEdit(t.tabs);
    t.attach->setObjectName(n("mattach"));
    t.attach->setReadOnly(true);
    t.tabs->addTab(t.attach, QStringLiteral("درخواست كننده"));
    t.attach_ok = new QPlainTextEdit(t.tabs);
    t.attach_ok->setObjectName(n("mattach_ok"));
    t.tabs->addTab(t.attach_ok, QStringLiteral("تاييد كننده"));
    t.history = new widgets::data_grid(t.tabs);
    t.history->setObjectName(n("history"));
    t.history->set_columns({widgets::make_column("carbar", QStringLiteral("نام کاربر"), user_width),
                            widgets::make_column("amal", QStringLiteral("نوع عمل"), 100),
                            widgets::make_column("datetime", QStringLiteral("تاريخ / زمان"), time_width)});
    t.history->set_read_only(true);
    t.tabs->addTab(t.history, QStringLiteral("اطلاعات ثبت"));
    t.referrals = new widgets::data_grid(t.tabs);
    t.referrals->setObjectName(n("SSDBGrid_auto"));
    // show_referrals fills rows by position, so the order of these columns and the order of its
    // values must be changed together.
    t.referrals->set_columns({widgets::make_column("faras", QStringLiteral("فرستنده"), 120),
                              widgets::make_column("date", QStringLiteral("تاريخ ارسال"), 130),
                              widgets::make_column("arja", QStringLiteral("گيرنده"), 120),
                              widgets::make_column("pasokh", QStringLiteral("پاسخ گيرنده"), 200),
                              widgets::make_column("return_date", QStringLiteral("تاريخ پاسخ"), 130),
                              widgets::make_column("sound", QStringLiteral("نام پاسخ دهنده"), 120),
                              widgets::make_column("ok", QStringLiteral("تاييد"), 50),
                              widgets::make_column("not_ok", QStringLiteral("عدم تاييد"), 60)});
    // These two columns receive flag_text values from show_referrals, which the check box display
    // turns into ticks.
    for (const char* flag : {"ok", "not_ok"}) widgets::show_as_check_box(t.referrals, n(flag));
    t.referrals->set_read_only(true);
    t.tabs->addTab(t.referrals, QStringLiteral("اتوماسيون"));
    return t;
}

QHBoxLayout* make_approval_buttons(QWidget* parent, const std::function<void(const QString&)>& move,
                                   const std::function<void()>& save) {
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"m_first", "اولين"}, std::pair{"m_pre", "قبلي"},
                                        std::pair{"m_next", "بعدي"}, std::pair{"m_last", "آخرين"}}) {
        auto* b = widgets::push_button(parent, name, QString::fromUtf8(caption));
        // The name is copied into a QString for the slot to own. approval_target compares this
        // same text to tell the buttons apart, so a renamed button needs the matching change
        // there.
        const QString button = n(name);
        QObject::connect(b, &QPushButton::clicked, parent, [move, button] { move(button); });
        buttons->addWidget(b);
    }
    auto* update = new QPushButton(QStringLiteral("ذخيره"), parent);
    update->setObjectName(n("m_update"));
    QObject::connect(update, &QPushButton::clicked, parent, [save] { save(); });
    buttons->addWidget(update);
    buttons->addStretch(1);
    return buttons;
}

// Appends without clearing, so the grid must be emptied first or the previous request's lines stay
// above the new ones. The default widths passed here do no harm, as only the row mapping is used.
void show_approval_lines(widgets::data_grid* lines, const request_record& r) {
    const line_description<request_line> described = approval_lines(lines->objectName(), {});
    for (const request_line& l : r.lines) lines->add_row(described.row(l));
}

// Appends too, so it needs an emptied grid. The values follow the column order set in
// make_approval_tabs.
void show_referrals(widgets::data_grid* grid, const std::vector<document_referral>& referrals) {
    for (const document_referral& x : referrals)
        grid->add_row({x.faras, x.date, x.arja, x.pasokh, x.return_date, x.sound, widgets::flag_text(x.ok),
                       widgets::flag_text(x.not_ok)});
}

std::vector<request_line> read_approval_lines(const widgets::data_grid* lines) {
    return read_request_lines(lines, approval_lines(lines->objectName(), {}), request_grid::approval);
}

std::optional<qint64> approval_target(request_store& s, widgets::data_grid* results, qint64 shown,
                                      const QString& b) {
    // With a search result the buttons walk the requests found.
    if (results->row_count() > 0) {
        const std::optional<qint64> chosen = walk_result_rows(results, shown, b);
        // walk_result_rows has already moved the list's current row by now. A serial that is not
        // positive or no longer loads still gives nullopt.
        return chosen && *chosen > 0 && s.load(*chosen) ? chosen : std::nullopt;
    }
    std::optional<qint64> target;
    // Without a search result, and with request 7 shown, "m_next" gives 8 if that loads and
    // otherwise the last serial. The final branch takes any remaining name, in practice "m_pre":
    // it gives 6 if that loads and otherwise the first serial. From 1 or 0 it goes straight to the
    // first.
    if (b == u"m_first")
        target = s.first_serial(std::nullopt);
    else if (b == u"m_last")
        target = s.last_serial(std::nullopt);
    else if (b == u"m_next")
        // The serials are dense: the next is the number + 1, or the last where that is missing.
        target = s.load(shown + 1) ? shown + 1 : s.last_serial(std::nullopt).value_or(0);
    else
        target = shown > 1 && s.load(shown - 1) ? shown - 1 : s.first_serial(std::nullopt).value_or(0);
    // The value_or(0) fallbacks for an empty store end here: 0 is no serial and becomes nullopt.
    return target && *target > 0 ? target : std::nullopt;
}

}  // namespace documents
