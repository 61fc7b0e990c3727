// The received-cheque screen's own parts: the cheque grid with its drop-downs, row tools and
// total, the serial cheque series, and the state history of the current cheque with its tools
// (voucher numbers written, a history row removed, the voucher of a row opened). Also the
// approval marks of both cheque screens, written at once on a shown document.

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/document_column.h"
#include "library/lookup_binding.h"
#include "library/path_rules.h"
#include "library/record_screen.h"
#include "library/lookup_catalogue.h"
#include "library/refusal.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/base_data/item_accounts_store.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"
#include "treasury/cheque_checks.h"
#include "treasury/cheque_screen.h"
#include "treasury/cheque_series_dialog.h"
#include "treasury/cheque_states.h"
#include "treasury/review/review_store.h"

namespace treasury {

namespace {

const QString no_right_tail = QStringLiteral("\r\r") + QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");

// A fixed list offered in a grid column: one column of texts.
widgets::grid_drop_down* text_list(widgets::data_grid* grid, const char* name, const QString& column,
                                   const QStringList& texts) {
    auto* list = new widgets::grid_drop_down(grid);
    list->setObjectName(QString::fromLatin1(name));
    list->set_columns({widgets::make_column(QStringLiteral("name"), QString(), 220)});
    list->set_value_column(QStringLiteral("name"));
    std::vector<QVector<QVariant>> rows;
    for (const QString& t : texts) rows.push_back({t});
    list->set_rows(db::row_set({QStringLiteral("name")}, rows));
    grid->attach_drop_down(column, list);
    return list;
}

// Moves each box of `boxes`, with the caption standing before it in `from`, into one row of a new
// framed panel `name` placed under `above` in `column`.
QFrame* frame_of_boxes(const char* name, QGridLayout* from, QVBoxLayout* column, QWidget* above,
                       std::initializer_list<QWidget*> boxes) {
    auto* frame = new QFrame(above->parentWidget());
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* g = new QGridLayout(frame);
    int at_column = 0;
    for (QWidget* w : boxes) {
        int r = 0, c = 0, rows = 0, columns = 0;
        QWidget* caption = nullptr;
        if (const int at = from->indexOf(w); at >= 0) {
            from->getItemPosition(at, &r, &c, &rows, &columns);
            if (QLayoutItem* before = c > 0 ? from->itemAtPosition(r, c - 1) : nullptr) caption = before->widget();
        }
        if (caption) g->addWidget(caption, 0, at_column);
        g->addWidget(w, 0, at_column + 1);
        at_column += 2;
    }
    column->insertWidget(column->indexOf(above) + 1, frame);
    return frame;
}

}  // namespace

QWidget* cheque_screen::build_receipt_fields(QWidget* page) {
    auto* box = new QWidget(page);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    using widgets::cell_alignment;
    // The designed widths (twips ÷ 15).
    std::vector<widgets::grid_column> columns{
         widgets::make_column("CHECK_NUMBER", "شماره", 185).with_max_length(20),
         documents::document_column("RASEAD_DATE", "سررسيد", QStringLiteral("####/##/##"), 132),
         documents::document_column("MONEY", "مبلغ", QStringLiteral("###,###"), 168).with_max_length(15),
         widgets::make_column("situation", "وضعيت چك", 194),
         documents::document_column("date", "تاريخ", QStringLiteral("####/##/##"), 131),
         widgets::make_column("hasab", "نام حساب", 323),
         widgets::make_column("bank", "بانك", 138).with_max_length(20),
         widgets::make_column("shoab", "شعبه", 138).with_max_length(20),
         widgets::make_column("number_hasab", "شماره حساب", 138)
             .with_max_length(20)
             .with_alignment(cell_alignment::centre),
         widgets::make_column("city", "شهرستان", 97),
         widgets::make_column("sorat", "صورتحساب", 162).with_max_length(10),
         widgets::make_column("desc", "توضيحات", 194).with_max_length(20),
         widgets::make_column("sanad", "سند مالي", 108).with_alignment(cell_alignment::centre),
         widgets::make_column("person_trans", "شخص", 159),
         widgets::make_column("babat_trans", "بابت", 489).with_max_length(50),
         widgets::make_column("moein_trans", "تشخيص حساب", 152).with_alignment(cell_alignment::trailing),
         widgets::make_column(QStringLiteral("person_code_trans"), QString(), 60, false),
         widgets::make_column(QStringLiteral("hasab_code"), QString(), 60, false),
         widgets::make_column(QStringLiteral("situation_copy"), QString(), 60, false),
         widgets::make_column("daftar", "دفتر", 83).with_max_length(6).with_alignment(cell_alignment::centre),
         widgets::make_column(QStringLiteral("check_number_old"), QString(), 60, false)};
    // The transfer account of an endorsed cheque is typed on the entry screen only: the review
    // has the twenty columns of its own design, as its saved layout numbers them.
    if (reviewing_)
        columns.erase(std::find_if(columns.begin(), columns.end(),
                                   [](const widgets::grid_column& c) { return c.name == QLatin1String("moein_trans"); }));
    cheques_ = make_grid(box, QStringLiteral("SSDBGrid1"), std::move(columns));
    // The series' groups, the further details reaching the voucher, then the endorsement.
    std::vector<widgets::data_grid::column_group> groups = cheque_column_groups();
    groups.back().last = QStringLiteral("sanad");
    groups.push_back({QStringLiteral("اطلاعات واگذاري به شخص"), QStringLiteral("person_trans"),
                      reviewing_ ? QStringLiteral("babat_trans") : QStringLiteral("moein_trans")});
    groups.push_back({QStringLiteral("group5"), QStringLiteral("person_code_trans"), QStringLiteral("situation_copy")});
    groups.push_back({QStringLiteral("شماره"), QStringLiteral("daftar"), QStringLiteral("daftar")});
    cheques_->set_column_groups(groups);
    cheques_->set_enter_as_tab(true);
    widgets::show_as_check_box(cheques_, QStringLiteral("city"));
    cheques_->set_column_locked(QStringLiteral("situation"), false);
    // Without the right over the linking fields the voucher column is closed.
    if (!session().has_right(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE")))
        cheques_->set_column_locked(QStringLiteral("sanad"), true);
    for (const char* c : {"MONEY", "sanad"})
        cheques_->set_key_filter(QString::fromLatin1(c), [](QChar ch) {
            return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
        });
    // The ledger book number takes six digits.
    cheques_->set_key_filter(QStringLiteral("daftar"), [](QChar ch) { return ch.isDigit(); });
    // The dates are typed into their mask and take digits and "/" only ("/" moves on to the next
    // part); a date typed short is written out in full when its cell is left, so a refusal names
    // what is really wrong with it.
    // The cells are checked by the save (the check of the entry tab's date boxes is not theirs),
    // after they have been written out in full.
    for (const char* c : {"RASEAD_DATE", "date"}) {
        cheques_->set_key_filter(QString::fromLatin1(c), [](QChar ch) { return ch.isDigit() || ch == QLatin1Char('/'); });
        cheques_->set_date_check(QString::fromLatin1(c), false);
    }
    connect(cheques_, &widgets::data_grid::after_column_update, this, [this](int row, const QString& column) {
        if (column != QLatin1String("RASEAD_DATE") && column != QLatin1String("date")) return;
        const QString typed = cheques_->text(row, column);
        const QString full = full_date_text(typed);
        if (full != typed) cheques_->set_text(row, column, full);
    });
    v->addWidget(cheques_, 1);
    add_cheque_seek(box, cheques_, QStringLiteral("CHECK_NUMBER"));  // stands over the grid when asked
    auto* tools = new QHBoxLayout;
    auto tool = [&](const char* name, const char* caption) {
        auto* b = widgets::push_button(box, name, QString::fromUtf8(caption));
        tools->addWidget(b);
        return b;
    };
    auto* insert = tool("insert_row", "درج رديف");
    auto* remove = tool("del_row", "حذف رديف");
    auto* series = tool("Command1", "ورود چکهاي سريالي");
    batel_ = widgets::check_box(box, "mbatel", QStringLiteral("باطل"));
    control_red_ = widgets::check_box(box, "mcontrol_red", QStringLiteral("كنترل شد"));
    control_green_ = widgets::check_box(box, "mcontrol_green", QStringLiteral("كنترل شد"));
    tools->addWidget(batel_);
    tools->addWidget(control_red_);
    tools->addWidget(control_green_);
    tools->addStretch(1);
    tools->addWidget(new QLabel(QStringLiteral("جمع"), box));
    sum_money_ = widgets::read_only_box(box, "sum_money");
    tools->addWidget(sum_money_);
    v->addLayout(tools);
    watch(batel_);
    connect(insert, &QPushButton::clicked, this, [this] { insert_cheque_row(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_cheque_rows(); });
    connect(series, &QPushButton::clicked, this, [this] { open_series(); });
    connect(cheques_, &widgets::data_grid::row_column_changed, this, [this](int old_row, const QString&) {
        if (cheques_->current_row() != old_row) show_history();
    });
    // On a review the row cannot change while the grid holds a single cheque: a click on it reads
    // its history again.
    connect(cheques_, &QAbstractItemView::clicked, this, [this] {
        if (reviewing_ && cheques_->row_count() == 1) guarded(QStringLiteral("SSDBGrid1"), [this] { show_history(); });
    });
    connect(cheques_, &widgets::data_grid::left, this, [this] { show_cheque_total(); });
    return box;
}

void cheque_screen::bind_cheque_drop_downs() {
    QStringList states;
    for (const auto& st : received_cheque_states()) states << st.name;
    text_list(cheques_, "situation_dropdown", QStringLiteral("situation"), states);
    QStringList accounts;
    for (const account_choice& a : accounts_) accounts << a.text;
    text_list(cheques_, "hasab_dropdown", QStringLiteral("hasab"), accounts);
    text_list(cheques_, "bank_dropdown", QStringLiteral("bank"), drawee_bank_names());
    // The endorsee is chosen from the persons: the name shows, the code is kept hidden.
    person_dropdown_ = new widgets::grid_drop_down(cheques_);
    person_dropdown_->setObjectName(QStringLiteral("person_dropdown"));
    guarded(QStringLiteral("person_dropdown"),
            [this] { bind_lookup(person_dropdown_, lookups_, session(), QStringLiteral("list_file_person")); });
    person_dropdown_->set_columns({widgets::make_column("serial", "كد", 80), widgets::make_column("name", "نام", 220)});
    person_dropdown_->set_value_column(QStringLiteral("name"));
    cheques_->attach_drop_down(QStringLiteral("person_trans"), person_dropdown_);
    // F9 narrows the endorsee list to the names holding the words of the row's endorsee, while the
    // document names its person; without one it shows every person again. The list shows every
    // person again once it closes.
    connect(cheques_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9) return;
        const int row = cheques_->current_row();
        const bool named = !person_list_->currentText().trimmed().isEmpty();
        narrow_by_words(person_dropdown_, QStringLiteral("name"),
                        named && row >= 0 ? cheques_->text(row, QStringLiteral("person_trans")).trimmed() : QString());
    });
    connect(person_dropdown_, &widgets::grid_drop_down::closed, this,
            [this] { narrow_by_words(person_dropdown_, QStringLiteral("name"), QString()); });
    require_in_list(
        person_dropdown_, QStringLiteral("name"), this,
        [this](int) {
            const int row = cheques_->current_row();
            if (row >= 0)
                cheques_->set_text(row, QStringLiteral("person_code_trans"),
                                   person_dropdown_->value(QStringLiteral("serial")).toString().trimmed());
        },
        [this] {
            const int row = cheques_->current_row();
            if (row >= 0) cheques_->set_text(row, QStringLiteral("person_code_trans"), QString());
        });
}

void cheque_screen::bind_transfer_accounts(const db::row_set& accounts) {
    if (cheques_->column_index(QStringLiteral("moein_trans")) < 0) return;
    auto* list = new widgets::grid_drop_down(cheques_);
    list->setObjectName(QStringLiteral("moein_DropDown"));
    list->set_value_column(QStringLiteral("number"));
    cheques_->attach_drop_down(QStringLiteral("moein_trans"), list);
    if (accounts.empty()) {
        guarded(QStringLiteral("moein_DropDown"),
                [&] { bind_lookup(list, lookups_, session(), QStringLiteral("list_hasab_moein")); });
    } else {
        list->set_columns({widgets::make_column("number", "كد حساب", 90), widgets::make_column("name", "نام حساب", 200),
                           widgets::make_column("taf_ok", "تفصيلي پذير", 80)});
        list->set_rows(accounts);
    }
    // A listed account passes unless it is blocked, whichever list offers it; a blank cell passes.
    list->set_validate([this, list](const QString& text) {
        const auto why = masterdata::base_data::account_cell_refusal(list->rows(), text);
        if (why) active_prompts().message(this, *why);
        return !why;
    });
}

void cheque_screen::bind_marks() {
    // The approval marks carry the company's captions; each needs its right and is written at once
    // on a document that is shown (a new document saves them with it).
    guarded(QStringLiteral("mcontrol_red"), [this] {
        const auto titles = cash_store(treasury_context::from(session())).mark_titles();
        control_red_->setText(titles.first);
        control_green_->setText(titles.second);
    });
    const std::pair<QCheckBox*, const char*> marks[] = {{control_red_, "control_red"},
                                                        {control_green_, "control_green"}};
    for (const auto& [box, column] : marks) {
        connect(box, &QCheckBox::clicked, this, [this, box, column](bool on) {
            if (adding() || mode() != screen_mode::shown) return;
            const bool done = guarded(box->objectName(), [&] {
                review_store(treasury_context::from(session()))
                    .set_mark(kind_, identity_, QString::fromLatin1(column), on);
                identity_ = store().identity(kind_, identity_.serial);
            });
            if (!done) quietly([&] { box->setChecked(!on); });
        });
    }
}

bool cheque_screen::may_set_mark(const QCheckBox* box) {
    return session().has_right(box == control_red_ ? QStringLiteral("MENU_NAGAD_CONTROL_RED")
                                                   : QStringLiteral("MENU_NAGAD_CONTROL_GREEN"));
}

void cheque_screen::show_cheque_total() {
    if (!cheques_) return;
    core::money sum;
    for (int r = 0; r < cheques_->row_count(); ++r)
        sum += core::money::parse(cheques_->text(r, QStringLiteral("MONEY")).trimmed()).value_or(core::money());
    quietly([&] { sum_money_->setText(sum.rials() == 0 ? QString() : sum.format(true)); });
}

void cheque_screen::insert_cheque_row() {
    if (mode() == screen_mode::empty || read_only_mode()) return;
    const int at = std::max(0, cheques_->current_row());
    cheques_->insert_row(at);
    cheques_->set_current(at, QStringLiteral("CHECK_NUMBER"));
}

void cheque_screen::delete_cheque_rows() {
    if (mode() == screen_mode::empty || read_only_mode() || cheques_->row_count() == 0) return;
    if (!active_prompts().yes_no(this, QStringLiteral(" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "))) return;
    // Only the rows chosen whole go; the current cell alone chooses none.
    const QList<int> rows = cheques_->chosen_rows();
    for (auto r = rows.crbegin(); r != rows.crend(); ++r) cheques_->remove_row(*r);
    show_cheque_total();
}

void cheque_screen::open_series() {
    // The dialog opens whatever the screen shows; its rows join the cheque grid as it stands.
    if (read_only_mode()) return;
    guarded(QStringLiteral("Command1"), [this] {
        cheque_series_dialog dialog(accounts_, cheques_, this);
        // The series grid in the user's saved layout, as every screen's grids.
        for (widgets::data_grid* g : dialog.findChildren<widgets::data_grid*>())
            use_saved_grid_layout(session().layout_report_folder, g,
                                  grid_layout_file_name(dialog.objectName(), g->objectName()));
        // Shown as every dialog is: enlarged by the zoom, placed a quarter down and centred.
        show_form(&dialog, form_kind::dialog);
        show_cheque_total();
    });
}

QWidget* cheque_screen::build_history_tab() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    history_ = make_grid(
        page, QStringLiteral("SSDBGrid2"),
        {widgets::make_column("situation", "وضعيت", 120),
         documents::document_column("date", "تاريخ واگذاري", QStringLiteral("####/##/##"), 90),
         widgets::make_column("hasab", "حساب", 180), widgets::make_column("sorat_bank", "صورتحساب بانك", 100),
         widgets::make_column("sanad", "سند", 80), widgets::make_column("sanad_click", "", 20).with_button(),
         documents::document_column("bank", QString(), QStringLiteral("###"), 40, false), widgets::make_column("person_trans", "شخص واگذار شده", 150),
         widgets::make_column("babat_trans", "بابت", 200), widgets::make_column("radif", "رديف", 50)},
        false);
    // The voucher number is the only cell open to typing.
    for (const QString& c : history_->column_names())
        if (c != QLatin1String("sanad")) history_->set_column_locked(c, true);
    history_->set_key_filter(QStringLiteral("sanad"), [](QChar ch) { return ch.isDigit(); });
    history_->set_enter_as_tab(true);
    v->addWidget(history_, 1);
    auto* buttons = new QHBoxLayout;
    auto* write = new QPushButton(QStringLiteral("ذخيره فقط شماره سند"), page);
    write->setObjectName(QStringLiteral("m_update1"));
    auto* remove = new QPushButton(QStringLiteral("حذف سوابق چك"), page);
    remove->setObjectName(QStringLiteral("m_delete1"));
    buttons->addWidget(write);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    v->addLayout(buttons);
    connect(write, &QPushButton::clicked, this, [this] { save_history_vouchers(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_history_row(); });
    connect(history_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        guarded(QStringLiteral("SSDBGrid2"), [&] {
            open_voucher_of(*this, session(), history_->text(i.row(), QStringLiteral("sanad")).trimmed().toLongLong());
        });
    });
    return page;
}

void cheque_screen::show_history() {
    if (!history_ || adding() || identity_.serial == 0) return;
    const int row = cheques_->current_row();
    if (row < 0) return;
    // The history is read by the number the cheque was loaded with.
    const QString cheque = cheques_->text(row, QStringLiteral("check_number_old")).trimmed();
    guarded(QStringLiteral("SSDBGrid2"), [&] {
        const std::vector<history_row> rows =
            cheque.isEmpty() ? std::vector<history_row>{} : store().history(identity_.serial, cheque);
        quietly([&] {
            history_->clear_rows();
            // The review shows the state, date and statement trimmed, the entry screen as stored.
            const auto shown = [this](const QString& t) { return reviewing_ ? t.trimmed() : t; };
            for (const history_row& h : rows)
                history_->add_row({shown(h.name), shown(h.date), any_account_text(h.bank), shown(h.sorat_bank),
                                   QString::number(h.hasab), QString(), QString(),
                                   h.person_name, h.babat_trans,
                                   QString::number(h.radif)});
        });
    });
}

void cheque_screen::save_history_vouchers() {
    if (read_only_mode()) return;
    guarded(QStringLiteral("m_update1"), [this] {
        if (!session().has_right(QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE")))
            throw refusal(QStringLiteral(" ذخيره امكان پذير نيست ") + no_right_tail);
        if (!active_prompts().yes_no(this, QStringLiteral(" آيا شما مطمئن هستيد "))) return;
        const int row = cheques_->current_row();
        if (history_->row_count() == 0 || row < 0 || mode() != screen_mode::shown) return;
        std::vector<std::pair<qint64, qint64>> vouchers;
        for (int i = 0; i < history_->row_count(); ++i)
            vouchers.emplace_back(history_->text(i, QStringLiteral("radif")).trimmed().toLongLong(),
                                  history_->text(i, QStringLiteral("sanad")).trimmed().toLongLong());
        cheque_store s = store();
        s.set_history_vouchers(identity_, cheques_->text(row, QStringLiteral("CHECK_NUMBER")), vouchers);
        history_->set_current(0, QStringLiteral("sanad"));
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    });
}

void cheque_screen::delete_history_row() {
    if (read_only_mode()) return;
    guarded(QStringLiteral("m_delete1"), [this] {
        const int cheque_row = cheques_->current_row();
        const int at = history_->current_row();
        if (mode() != screen_mode::shown || cheque_row < 0 || at < 0) return;
        if (!active_prompts().yes_no(
                this, QStringLiteral(" حذف سابقه چک بصورت قطعي و بدون بازگشت ميباشد و آخرين سابقه قابل حذف نميباشد ") +
                          QStringLiteral("\r\r") + QStringLiteral(" اطلاعات محل جاري حذف ميگردد ") +
                          QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ")))
            return;
        if (!active_prompts().yes_no(this, QStringLiteral(" وضعيت ") +
                                               history_->text(at, QStringLiteral("situation")).trimmed() +
                                               QStringLiteral(" حذف ميگردد ") + QStringLiteral("\r\r") +
                                               QStringLiteral(" آيا شما مطمئن هستيد ")))
            return;
        if (at == history_->row_count() - 1) throw refusal(QStringLiteral(" حذف آخرين وضعيت امکان پذير نيست "));
        store().remove_history_row(identity_, cheques_->text(cheque_row, QStringLiteral("CHECK_NUMBER")),
                                   history_->text(at, QStringLiteral("radif")).trimmed().toLongLong());
        show_history();
        active_prompts().notice(this, QStringLiteral(" حذف شد "));
    });
}

void cheque_screen::arrange_receipt_entry(QWidget* entry) {
    auto* v = qobject_cast<QVBoxLayout*>(entry->layout());
    QBoxLayout* tools = nullptr;
    if (QLayout* page = control_red_->parentWidget()->layout())
        for (int i = 0; i < page->count() && !tools; ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(page->itemAt(i)->layout()); row && row->indexOf(control_red_) >= 0)
                tools = row;
    if (!v || !tools) return;
    // The cheque page holds the referral button and the cashier control's label beside the marks.
    int at = tools->indexOf(control_green_) + 1;
    for (const char* name : {"m_auto", "mnagad_control_pos"})
        if (QWidget* w = entry->findChild<QWidget*>(QString::fromLatin1(name))) {
            if (QLayout* from = w->parentWidget() ? w->parentWidget()->layout() : nullptr) from->removeWidget(w);
            tools->insertWidget(at++, w);
        }
    // The cancelled mark stands in a frame of its own between the header and the inner tabs.
    auto* frame = new QFrame(entry);
    frame->setObjectName(QStringLiteral("SSFrame2"));
    auto* fl = new QHBoxLayout(frame);
    fl->setContentsMargins(0, 0, 0, 0);
    tools->removeWidget(batel_);
    fl->addWidget(batel_);
    fl->addStretch(1);
    v->insertWidget(1, frame);
    // The statement category and the currency stand in a frame of their own under the centre,
    // project and contract frame.
    if (QWidget* references = entry->findChild<QWidget*>(QStringLiteral("SSFrame1"))) {
        auto* rg = qobject_cast<QGridLayout*>(references->layout());
        auto* rv = qobject_cast<QVBoxLayout*>(references->parentWidget()->layout());
        if (rg && rv) {
            QFrame* currency =
                frame_of_boxes("SSFrame6", rg, rv, references, {sorat_list_, no_dollar_, dollar_, dollar_change_});
            sorat_->setParent(currency);
            sorat_->hide();
        }
    }
    // The header's picture button shows its icon and does nothing.
    QWidget* header = serial_->parentWidget();
    if (auto* g = qobject_cast<QGridLayout*>(header->layout())) {
        QPushButton* picture = widgets::push_button(header, "image1", QString());
        widgets::show_picture(picture, widgets::picture::remark);
        picture->setFocusPolicy(Qt::NoFocus);
        g->addWidget(picture, 3, g->columnCount() - 1, Qt::AlignLeading);
    }
}

void cheque_screen::arrange_receipt_review() {
    // The header holds the cancelled mark with its picture button, which does nothing here.
    auto* g = qobject_cast<QGridLayout*>(serial_->parentWidget()->layout());
    // The cheque page holds the finality button beside the marks.
    QBoxLayout* marks = nullptr;
    if (QLayout* page = control_red_->parentWidget()->layout())
        for (int i = 0; i < page->count() && !marks; ++i)
            if (auto* row = qobject_cast<QBoxLayout*>(page->itemAt(i)->layout()); row && row->indexOf(control_red_) >= 0)
                marks = row;
    QWidget* references = findChild<QWidget*>(QStringLiteral("SSFrame1"));
    auto* rg = references ? qobject_cast<QGridLayout*>(references->layout()) : nullptr;
    auto* rv = references ? qobject_cast<QVBoxLayout*>(references->parentWidget()->layout()) : nullptr;
    if (!g || !marks || !rg || !rv) return;
    const int row = g->rowCount();
    g->addWidget(batel_, row, 0);
    // The entry page's own frame of the cancelled mark and picture button are not the review's.
    delete findChild<QWidget*>(QStringLiteral("SSFrame2"));
    delete findChild<QWidget*>(QStringLiteral("image1"));
    QPushButton* picture = widgets::push_button(serial_->parentWidget(), "Image1", QString());
    widgets::show_picture(picture, widgets::picture::remark);
    picture->setFocusPolicy(Qt::NoFocus);
    g->addWidget(picture, row, 1, Qt::AlignLeading);
    marks->insertWidget(marks->indexOf(control_green_) + 1, final_);
    // The entry's referral button and cashier-control label beside the marks are not the review's
    // (the reply panel has a referral button of its own elsewhere).
    for (const char* name : {"m_auto", "mnagad_control_pos"})
        if (QWidget* w = control_red_->parentWidget()->findChild<QWidget*>(QString::fromLatin1(name),
                                                                            Qt::FindDirectChildrenOnly))
            w->hide();
    // The currency stands in a frame of its own below the centre, project and statement frame:
    // the statement category goes back beside the centre.
    if (QWidget* currency = findChild<QWidget*>(QStringLiteral("SSFrame6"))) {
        auto* cg = qobject_cast<QGridLayout*>(currency->layout());
        int r = 0, c = 0, rows = 0, columns = 0;
        if (const int at = cg ? cg->indexOf(sorat_list_) : -1; at >= 0) {
            cg->getItemPosition(at, &r, &c, &rows, &columns);
            if (QLayoutItem* before = c > 0 ? cg->itemAtPosition(r, c - 1) : nullptr)
                if (QWidget* caption = before->widget()) rg->addWidget(caption, 1, 0);
            rg->addWidget(sorat_list_, 1, 1);
        }
    } else {
        frame_of_boxes("SSFrame6", rg, rv, references, {no_dollar_, dollar_, dollar_change_});
    }
    // The voucher box stands there without a caption.
    for (QLabel* l : references->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("سند مالي")) l->hide();
}

}  // namespace treasury
