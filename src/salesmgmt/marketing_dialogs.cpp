/*
 * Shows the contacts due for follow-up on a day, shows one customer's contact history, and edits
 * the company's ties between users and marketers. The two lists share one builder for the grid
 * with its label and one filler that turns stored rows into trimmed text lines; both load once,
 * while they are being built. Ticks made in the follow-up list are read back as customer names.
 * The control screen changes nothing but its grid until it is saved; saving gathers the lines, has
 * them checked and then hands them to the store as one set.
 */
#include "salesmgmt/marketing_dialogs.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "documents/document_screen.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/marketing_store.h"
#include "salesmgmt/screen_parts.h"

using namespace Qt::StringLiterals;

namespace salesmgmt {

namespace {

// A list that shows the chosen field of its current line in full under it, and its line's
// number in the main window's record boxes. It opens centred both ways once enlarged.
widgets::data_grid* list_with_label(QDialog* d, QLabel*& label, const QString& shown) {
    // The layout is created here with the dialog as parent, so it becomes the dialog's own layout;
    // a caller may add further widgets through layout() afterwards, as the follow-up list does
    // with its button.
    set_placement(d, {2, true});
    auto* v = new QVBoxLayout(d);
    auto* g = new widgets::data_grid(d);
    g->setObjectName(u"SSDBGrid1"_s);
    g->set_shows_position(true);
    v->addWidget(g, 1);
    // `label` refers to the caller's member. It has to be set before the connect below, because
    // the lambda copies the pointer's value at that moment.
    label = new QLabel(d);
    label->setObjectName(u"attach"_s);
    label->setWordWrap(true);
    v->addWidget(label);
    QObject::connect(g, &widgets::data_grid::row_column_changed, d, [g, label, shown] {
        // With no current line, or a line number past the end, the label is emptied instead of
        // keeping the text of the line before.
        const int r = g->current_row();
        label->setText(r >= 0 && r < g->row_count() ? g->text(r, shown).trimmed() : QString());
    });
    return g;
}

// Adds one grid line per stored row. Values are placed by position, so `fields` followed by
// `extra` must follow the order of the grid's columns; `extra` gives the same fixed texts to each
// line, for columns that have no stored field.
void fill(widgets::data_grid* g, const db::row_set& rows, const QStringList& fields, const QStringList& extra = {}) {
    for (int i = 0; i < rows.record_count(); ++i) {
        QStringList line;
        for (const QString& f : fields) line << rows.value_at(i, f).toString().trimmed();
        line << extra;
        g->add_row(line);
    }
    // The first line becomes current once the lines are in, with the second column as its cell.
    // The columns must therefore be set before this is called, and an empty result leaves the grid
    // without a current line.
    if (g->row_count() > 0) g->set_current(0, g->column_name(1));
}

}  // namespace

follow_up_dialog::follow_up_dialog(session_state& s, const QString& date, const QString& marketer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"sale_bazar_today"_s);
    setWindowTitle(u"پيگيريهاي امروز & فروش"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(900, 500);
    using documents::document_column;
    // The grid and its label must exist before the columns are set and the rows loaded. The label
    // shows the `attach` text, whose column here is set up differently from the others as the
    // first one.
    list_ = list_with_label(this, attach_, u"attach"_s);
    list_->set_columns({document_column(u"attach"_s, u"توضيح"_s, {}, 200, false),
                        document_column(u"person_name"_s, u"نام مشتري"_s, {}, 240),
                        document_column(u"result"_s, u"نتيجه"_s, {}, 160), document_column(u"time"_s, u"ساعت"_s, {}, 70),
                        document_column(u"date"_s, u"تاريخ"_s, {}, 90), document_column(u"zero"_s, QString(), {}, 30, false),
                        document_column(u"mark"_s, u"انتخاب"_s, {}, 60)});
    // Only the `mark` check boxes take a tick; the rest of the list is read.
    for (const QString& c : list_->column_names())
        if (c != u"mark"_s) list_->set_column_locked(c, true);
    // The cells of `mark` hold the texts of widgets::flag_text, which toggle() and chosen() read
    // back with flag_ticked, so the three have to keep to the same pair of texts.
    widgets::show_as_check_box(list_, u"mark"_s);
    auto* move = new QPushButton(u"انتقال به فرم اطلاعات بازاريابي"_s, this);
    move->setObjectName(u"SSCommand1"_s);
    layout()->addWidget(move);
    // The button just closes the dialog as accepted; the caller then takes the ticked customers
    // from chosen().
    connect(move, &QPushButton::clicked, this, &QDialog::accept);
    guarded(this, u"load"_s, [&] {
        // Five stored fields and two fixed texts fill the seven columns: `zero` gets "0" and
        // `mark` starts unticked.
        fill(list_, follow_ups_due(*s.conn, s.company, date, marketer),
             {u"attach"_s, u"person_name"_s, u"result"_s, u"time"_s, u"date"_s}, {u"0"_s, widgets::flag_text(false)});
    });
}

// Flips the tick by reading the cell and writing the opposite text. A row outside the list is
// ignored, so a call with -1 for no current line does no harm.
void follow_up_dialog::toggle(int row) {
    if (row < 0 || row >= list_->row_count()) return;
    list_->set_text(row, u"mark"_s, widgets::flag_text(!widgets::flag_ticked(list_->text(row, u"mark"_s))));
}

QStringList follow_up_dialog::chosen() const {
    QStringList out;
    // Names are gathered line by line without removing repeats: a customer with two ticked
    // contacts is returned twice.
    for (int r = 0; r < list_->row_count(); ++r)
        if (widgets::flag_ticked(list_->text(r, u"mark"_s))) out << list_->text(r, u"person_name"_s).trimmed();
    return out;
}

customer_history_dialog::customer_history_dialog(session_state& s, const QString& customer, QWidget* parent)
    : QDialog(parent) {
    setObjectName(u"sale_bazar_history"_s);
    setWindowTitle(u"اطلاعات سوابق مشتري & فروش"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(1000, 500);
    using documents::document_column;
    // The label under this list repeats the customer's name, while the contact's text has a wide
    // column of its own.
    list_ = list_with_label(this, attach_, u"person_name"_s);
    list_->set_columns({document_column(u"attach"_s, u"توضيحات"_s, {}, 260),
                        document_column(u"date_next"_s, u"تماس بعدي"_s, {}, 90),
                        document_column(u"result"_s, u"نتيجه"_s, {}, 160), document_column(u"time"_s, u"ساعت"_s, {}, 70),
                        document_column(u"date"_s, u"تاريخ"_s, {}, 90),
                        document_column(u"person_name"_s, u"نام مشتري"_s, {}, 240)});
    list_->set_read_only(true);
    guarded(this, u"load"_s, [&] {
        // The six fields match the six columns one for one, so no fixed texts are added.
        fill(list_, customer_history(*s.conn, s.company, customer),
             {u"attach"_s, u"date_next"_s, u"result"_s, u"time"_s, u"date"_s, u"person_name"_s});
    });
}

// ---- marketer control ----

marketer_control_screen::marketer_control_screen(session_state& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(u"sale_control_bazar"_s);
    setWindowTitle(u"كنترل بازارياب & فروش"_s);
    setLayoutDirection(Qt::RightToLeft);
    resize(1100, 500);
    // Centred across, at the top edge.
    set_placement(this, {0, false});
    using documents::document_column;
    auto* v = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(u"SSDBGrid1"_s);
    // The loader adds its lines in this order, name before code, so the columns and the add_row
    // call further down must change together.
    grid_->set_columns({document_column(u"carbar"_s, u"نام كاربر"_s, {}, 180),
                        document_column(u"person_name"_s, u"نام بازارياب"_s, {}, 240),
                        document_column(u"person"_s, QString(), {}, 60, false),
                        document_column(u"sale"_s, u"كنترل فاكتور فروش"_s, {}, 120),
                        document_column(u"pish"_s, u"كنترل پيش فاكتور"_s, {}, 120),
                        document_column(u"request"_s, u"کنترل درخواست"_s, {}, 120),
                        document_column(u"bazar"_s, u"كنترل بازاريابي"_s, {}, 120)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    // Cells are filled from the lists only: typed keys are refused.
    for (const QString& c : grid_->column_names()) grid_->set_key_filter(c, [](QChar) { return false; });
    v->addWidget(grid_, 1);

    auto* users = new widgets::grid_drop_down(this);
    users->setObjectName(u"carbar_list"_s);
    users->set_columns({document_column(u"name"_s, u"نام كاربر"_s, {}, 180)});
    users->set_value_column(u"name"_s);
    // No code is kept beside the user: the chosen name itself is what gets saved.
    grid_->attach_drop_down(u"carbar"_s, users);
    auto* marketers = new widgets::grid_drop_down(this);
    marketers->setObjectName(u"person_sale_list"_s);
    marketers->set_columns({document_column(u"name"_s, u"نام شخص"_s, {}, 240),
                            document_column(u"serial"_s, u"كد شخص"_s, {}, 80)});
    marketers->set_value_column(u"name"_s);
    grid_->attach_drop_down(u"person_name"_s, marketers);
    // Choosing a marketer by name also writes his code into the `person` cell of the same line.
    // The code is taken from the list row at the given position, so the name and the code of a
    // line come from one person.
    require_in_list(marketers, u"name"_s, this, [this, marketers](int position) {
        grid_->set_text(grid_->current_row(), u"person"_s,
                        marketers->rows().value_at(position, u"serial"_s).toString().trimmed());
    });
    // The four control columns offer the same two texts, and the loop gives each column a list of
    // its own, named after it, such as `sale_list`.
    std::vector<QVector<QVariant>> flags{{u"دارد"_s}, {u"ندارد"_s}};
    for (const char* column : {"sale", "pish", "request", "bazar"}) {
        auto* list = new widgets::grid_drop_down(this);
        list->setObjectName(QString::fromLatin1(column) + u"_list"_s);
        list->set_rows(db::row_set({u"flag"_s}, flags));
        list->set_columns({document_column(u"flag"_s, QString(), {}, 80)});
        list->set_value_column(u"flag"_s);
        grid_->attach_drop_down(QString::fromLatin1(column), list);
    }

    auto* buttons = new QHBoxLayout;
    inactive_ = new QCheckBox(u" غير فعال گردد"_s, this);
    inactive_->setObjectName(u"mactive"_s);
    auto* save_button = widgets::picture_button(this, "Command1", widgets::picture::save, QString(), u"ذخيره"_s);
    auto* close_button = widgets::picture_button(this, "Command2", widgets::picture::exit, QString(), u"خروج"_s);
    auto* remove = new QPushButton(u"حذف رديف"_s, this);
    remove->setObjectName(u"del_row"_s);
    buttons->addWidget(inactive_);
    buttons->addStretch();
    buttons->addWidget(remove);
    buttons->addWidget(save_button);
    buttons->addWidget(close_button);
    v->addLayout(buttons);
    connect(save_button, &QPushButton::clicked, this, [this] { save(); });
    // Closing rejects the dialog without saving; edits still in the grid are dropped.
    connect(close_button, &QPushButton::clicked, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, [this] { delete_rows(); });

    // The choice lists are filled before the stored lines are added. DISTINCT gives a user name
    // once even when several `carbar` rows carry it.
    guarded(this, u"load"_s, [&] {
        users->set_rows(s_.conn->query(u"SELECT DISTINCT name FROM carbar WHERE company = ? ORDER BY name"_s, {s_.company}));
        // COALESCE is needed because joining a NULL with || gives NULL: a person without a title
        // would otherwise have no name at all. The outer TRIM removes the blanks left at the ends
        // when the first or last part is empty.
        marketers->set_rows(s_.conn->query(
            u"SELECT TRIM(TRIM(COALESCE(f.family, '')) || ' ' || TRIM(COALESCE(f.name, '')) || ' ' ||"
            u" TRIM(COALESCE(f.laghab, ''))) AS name, f.serial, f.no_person FROM sale_visitor v JOIN file_person f ON"
            u" f.company = v.company AND f.serial = v.person WHERE v.company = ? AND v.no_sanad = 1"
            u" ORDER BY f.family, f.name, f.laghab"_s,
            {s_.company}));
        const marketer_controls stored = load_marketer_controls(*s_.conn, s_.company);
        inactive_->setChecked(stored.inactive);
        for (const marketer_control& m : stored.rows)
            grid_->add_row({m.carbar, m.person_name, m.person, m.sale, m.pish, m.request, m.bazar});
        if (grid_->row_count() > 0) grid_->set_current(0, u"carbar"_s);
    });
}

// Gathers the grid, checks it and writes it. `saved` is set as the last step, so a refusal or a
// failed write makes the method return false.
bool marketer_control_screen::save() {
    bool saved = false;
    guarded(this, u"Command1"_s, [&] {
        std::vector<marketer_control> rows;
        for (int r = 0; r < grid_->row_count(); ++r) {
            auto t = [&](const char* c) { return grid_->text(r, QString::fromLatin1(c)).trimmed(); };
            // The order here is that of marketer_control, code before name, and differs from the
            // grid's columns; reading the cells by column name keeps the two apart.
            rows.push_back({t("carbar"), t("person"), t("person_name"), t("sale"), t("pish"), t("request"), t("bazar")});
        }
        // The check comes before the write, so a refused set leaves what is stored as it was. The
        // refusal carries the grid's object name.
        if (const auto why = marketer_controls_refusal(rows)) throw refusal(*why, u"SSDBGrid1"_s);
        save_marketer_controls(*s_.conn, s_.company, rights_guard::of(s_), rows, inactive_->isChecked(),
                               {s_.user_serial, s_.user_name});
        active_prompts().notice(this, u" ذخيره شد "_s);
        saved = true;
    });
    return saved;
}

// Removes lines from the grid alone; the stored set changes with the next save().
void marketer_control_screen::delete_rows() {
    // The set keeps each row once, however many of its cells are selected, and in ascending order.
    // With nothing selected the current line is taken.
    std::set<int> rows;
    for (const QModelIndex& i : grid_->selectionModel()->selectedIndexes()) rows.insert(i.row());
    if (rows.empty() && grid_->current_row() >= 0) rows.insert(grid_->current_row());
    if (rows.empty()) return;
    if (!active_prompts().yes_no(this, u" انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد "_s)) return;
    // Removal runs from the last row to the first, because removing a row moves the later ones up.
    // With rows 2 and 5, taking 2 first would turn row 5 into row 4 and the wrong line would go.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) grid_->remove_row(*it);
}

void register_marketing_dialogs() {
    // This is the one dialog here that can be opened by name: the other two need a date and
    // marketer or a customer, which a factory given just a parent cannot supply. The session is
    // looked up when the screen opens, not at registration.
    register_screen(u"sale_control_bazar"_s, [](QWidget* p) { return new marketer_control_screen(current_session(), p); });
}

}  // namespace salesmgmt
