/*
 * Shows the secretary's register over a period, with filters, and prints the rows found. Loading
 * fills the choice lists and sets the period to the company's first and last entry. The search
 * gathers the boxes into a book_filter, runs secretary_book and fills the grid. Printing runs no
 * new query: it takes the grid's rows and sets the boxes' present texts as headings. The person
 * filter is shared between the combo, a code box and a hidden name box, which together tell a
 * picked person from a typed fragment.
 */
#include "office/secretary/secretary_book_screen.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/print_fill.h"
#include "library/print_layouts.h"
#include "library/report_layout_setup.h"
#include "library/screen_guard.h"
#include "library/record_screen.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/persons/person_queries.h"
#include "office/secretary/secretary_book.h"
#include "platform/db/connection.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so each set
// needs its restore; leaving that to the destructor covers early returns and exceptions too.
struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Lays out the filters and the grid, connects the handlers, and only then loads the lists and
// dates, since loading writes into widgets created here.
secretary_book_screen::secretary_book_screen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monshi_rozaneh_book"));
    setWindowTitle(u("دفتر منشي & منشي"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    from_ = new widgets::jalali_date_edit(this);
    from_->setObjectName(QStringLiteral("mdate1"));
    to_ = new widgets::jalali_date_edit(this);
    to_->setObjectName(QStringLiteral("mdate2"));
    check_date_on_leave(from_, this);
    check_date_on_leave(to_, this);
    QPushButton* same = widgets::push_button(this, "SSCommand1", u("تا"));
    person_code_ = new QLineEdit(this);
    person_code_->setObjectName(QStringLiteral("mperson_code"));
    person_code_->setReadOnly(true);
    // Never shown: it remembers the name of the last picked person, so that leaving the combo can
    // tell whether the text was changed since.
    person_name_ = new QLineEdit(this);
    person_name_->setObjectName(QStringLiteral("mperson_name"));
    person_name_->setVisible(false);
    person_ = new widgets::lookup_combo(this);
    person_->setObjectName(QStringLiteral("person_list"));
    person_->set_columns({widgets::make_column("serial", "سريال", 70), widgets::make_column("no_person", "", 30, false),
                          widgets::make_column("name", "نام", 220)});
    person_->set_display_column(QStringLiteral("name"));
    filter_by_words_on_f9(person_, QStringLiteral("name"));
    situation_ = new QComboBox(this);
    situation_->setObjectName(QStringLiteral("msituation"));
    // The texts are the keys book_kind looks for, so a change here needs the same change there.
    // Position and kind differ: the third item is kind 4 and the fourth is kind 3. The last, at
    // index 4, is blank and means any kind.
    situation_->addItems({u("تماسهاي تلفني به شرکت"), u("تماسهاي تلفني از شرکت"), u("مراجعات حضوري"), u("قرارهاي ملاقات"), QString()});
    situation_->setCurrentIndex(4);
    result_ = new QComboBox(this);
    result_->setObjectName(QStringLiteral("result_list"));
    // A subject may be typed as well as picked, but the query compares it for equality, so a part
    // of a subject finds nothing more than an entry with just that text.
    result_->setEditable(true);
    projeh_ = new widgets::lookup_combo(this);
    projeh_->setObjectName(QStringLiteral("projeh_list"));
    projeh_->set_columns(
        {widgets::make_column("projeh_code", "پروژه", 70), widgets::make_column("projeh_name", "نام", 200)});
    projeh_->set_display_column(QStringLiteral("projeh_name"));
    require_in_list(projeh_, this, QStringLiteral("projeh_name"),
                    QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
    attach_ = new QLineEdit(this);
    attach_->setObjectName(QStringLiteral("mattach"));
    g->addWidget(new QLabel(u("از تاريخ"), this), 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(same, 0, 2);
    g->addWidget(to_, 0, 3);
    g->addWidget(new QLabel(u("نام شخص"), this), 0, 4);
    g->addWidget(person_, 0, 5);
    g->addWidget(person_code_, 0, 6);
    g->addWidget(new QLabel(u("نوع عمل"), this), 1, 0);
    g->addWidget(situation_, 1, 1);
    g->addWidget(new QLabel(u("موضوع"), this), 1, 2);
    g->addWidget(result_, 1, 3);
    g->addWidget(new QLabel(u("پروژه"), this), 1, 4);
    g->addWidget(projeh_, 1, 5);
    g->addWidget(new QLabel(u("توضيحات"), this), 2, 0);
    g->addWidget(attach_, 2, 1, 1, 3);
    v->addLayout(g);
    auto* buttons = new QHBoxLayout;
    QPushButton* calc = widgets::push_button(this, "m_calc", u("محاسبه"));
    QPushButton* undo = widgets::push_button(this, "m_undo", u("پاك كن"));
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    buttons->addStretch();
    v->addLayout(buttons);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_shows_position(true);  // the main window's record boxes follow its row
    // The first three columns show their values without surrounding blanks.
    grid_->set_row_look([](int, const QString& column, widgets::cell_look& look) {
        if (column == QStringLiteral("attach") || column == QStringLiteral("result") || column == QStringLiteral("person_name"))
            look.text = look.text.trimmed();
    });
    // Columns are named after those secretary_book returns, including the computed Situation and
    // mobile.
    grid_->set_columns({widgets::make_column("attach", "توضيح", 240), widgets::make_column("result", "موضوع", 120),
                        widgets::make_column("person_name", "نام شخص", 200),
                        widgets::make_column("Situation", "نوع عمل", 110), widgets::make_column("time", "ساعت", 60),
                        widgets::make_column("date", "تاريخ", 90), widgets::make_column("serial", "", 40, false),
                        widgets::make_column("mobile", "موبايل مستقيم", 110)});
    grid_->set_read_only(true);
    v->addWidget(grid_, 1);

    // Copies the start date to the end date, for a search over a single day.
    connect(same, &QPushButton::clicked, this, [this] { to_->set_date_text(from_->date_text()); });
    connect(calc, &QPushButton::clicked, this, [this] { search(); });
    connect(undo, &QPushButton::clicked, this, [this] { clear(); });
    // The position refers to the combo's own row set, from which code and name are both taken,
    // trimmed as the later comparison expects.
    connect(person_, &widgets::lookup_combo::chosen, this, [this](int pos) {
        person_code_->setText(person_->rows().value_at(pos, QStringLiteral("serial")).toString().trimmed());
        person_name_->setText(person_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
    });
    // Text that no longer equals the picked name cancels the code. Pick "Sara" with code 12,
    // change the text to "Sar" and leave: the code is cleared and the search looks for names
    // containing "Sar". A blanked combo keeps its code, but search ignores the code in that case.
    connect(person_, &widgets::lookup_combo::left, this, [this] {
        const QString typed = person_->currentText().trimmed();
        if (!typed.isEmpty() && typed != person_name_->text().trimmed()) person_code_->clear();
    });

    guarded(this, QStringLiteral("load"), [this] {
        session_state& s = current_session();
        if (!s.conn) return;
        std::vector<QVector<QVariant>> people;
        // The cells follow the order of the column names given to set_rows below: serial,
        // no_person, name.
        for (const auto& p : masterdata::persons::list_file_person(*s.conn, s.company, false))
            people.push_back({p.serial, p.no_person, p.name.trimmed()});
        person_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("no_person"), QStringLiteral("name")}, std::move(people)));
        projeh_->set_rows(s.conn->query(
            QStringLiteral("SELECT projeh_code, projeh_name FROM projeh WHERE company = ? ORDER BY projeh_name"), {s.company}));
        for (const auto& e : masterdata::file_list_group(*s.conn, masterdata::coded_list_kind::secretary_subjects, s.company)) result_->addItem(e.explain.trimmed());
        // Adding items had made the first subject current; left so, it would have filtered the
        // first search.
        result_->setCurrentIndex(-1);
        // The lists start blank: a filter applies only once the user picks or types one.
        for (widgets::lookup_combo* box : {person_, projeh_}) {
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        // Runs last in the load step, after the lists are filled.
        reset_dates();
    });
}

// The period becomes the first and last register dates, so a search without other filters covers
// every entry of kinds 1 to 4. With no connection or no entries both boxes get the empty date.
void secretary_book_screen::reset_dates() {
    session_state& s = current_session();
    const auto span = s.conn ? register_span(*s.conn, s.company) : std::nullopt;
    from_->set_date_text(span ? span->first : widgets::jalali_date_edit::empty_date);
    to_->set_date_text(span ? span->second : widgets::jalali_date_edit::empty_date);
}

void secretary_book_screen::search() {
    guarded(this, QStringLiteral("m_calc"), [this] {
        // Declared inside the guarded step, so the wait cursor goes away when the step ends,
        // however it ends.
        busy b;
        session_state& s = current_session();
        book_filter f;
        f.from = from_->date_text();
        f.to = to_->date_text();
        // With a blank combo both person fields stay empty, even if the code box still holds an
        // earlier pick. Otherwise both are passed and secretary_book prefers the code.
        if (!person_->currentText().trimmed().isEmpty()) {
            f.person_code = person_code_->text();
            f.person_text = person_->currentText();
        }
        f.kind = book_kind(situation_->currentText());
        f.attach = attach_->text();
        f.result = result_->currentText();
        // Both tests are needed: clear() blanks only the text of this combo, so a position may
        // remain from before, and a text without a position has no row to take the code from.
        if (!projeh_->currentText().trimmed().isEmpty() && projeh_->position() >= 0)
            f.projeh = projeh_->rows().value_at(projeh_->position(), QStringLiteral("projeh_code")).toString();
        const db::row_set rows = secretary_book(*s.conn, s.company, f);
        // The grid shows the rows in its saved layout again.
        take_saved_grid_layout(s.layout_report_folder, grid_, QStringLiteral("monshi_rozaneh_book.grd"));
        // Filled after the saved layout is taken, so the rows arrive in the columns as that layout
        // has them.
        grid_->fill(rows);
    });
}

// Puts the filters back to their state after loading and empties the grid, without searching
// again.
void secretary_book_screen::clear() {
    guarded(this, QStringLiteral("m_undo"), [this] {
        reset_dates();
        grid_->clear_rows();
        take_saved_grid_layout(current_session().layout_report_folder, grid_, QStringLiteral("monshi_rozaneh_book.grd"));
        attach_->clear();
        // Index 4 is the blank item, which stands for any kind.
        situation_->setCurrentIndex(4);
        result_->setCurrentIndex(-1);
        result_->setEditText(QString());
        projeh_->setEditText(QString());
        person_->setEditText(QString());
        // The code and the remembered name go together with the text. Were the name kept, typing
        // it again would pass for the earlier pick.
        person_code_->clear();
        person_name_->clear();
    });
}

// Renders the grid's present rows into a document. The layout's message is handed to the caller,
// if a pointer is given, and rendering goes on either way.
report::report_document secretary_book_screen::print_book(QString* message) const {
    const session_state& s = current_session();
    report::loaded_layout loaded = load_print_layout(QStringLiteral("monshi_rozaneh_book_REP"), s);
    // Copied out separately, because the design is moved into the run on the next line while the
    // message belongs to the caller.
    if (message) *message = loaded.message;
    report::report_run run(std::move(loaded.design));
    run.layout_folder = s.layout_print_folder;
    db::row_set rows = grid_->rows();
    rows.move_first();
    run.set_data(rows);
    // Taken into locals before rendering; the start hook refers to them.
    const QString from = from_->date_text(), to = to_->date_text(), person = person_->currentText().trimmed(),
                  attach = attach_->text().trimmed(), subject = result_->currentText().trimmed();
    // Captures by reference, which holds because render() is called before this function returns.
    // The hook must not be kept beyond that.
    run.hooks.start = [&](report::report_run& r) {
        fill_company_header(r, s);
        r.ctl(QStringLiteral("mdate1")).text = from;
        r.ctl(QStringLiteral("mdate2")).text = to;
        r.ctl(QStringLiteral("list_carbar")).text = person;
        r.ctl(QStringLiteral("mattach")).text = attach;
        r.ctl(QStringLiteral("mmozoh")).text = subject;
    };
    // Writes the record's number into radif at each fetch, so the numbering comes from the run and
    // not from the data.
    run.hooks.fetch = [](report::report_run& r) { r.ctl(QStringLiteral("radif")).text = QString::number(r.record_number()); };
    run.hooks.format = fill_page_number;
    return run.render();
}

// An empty grid ends this silently, with no preview. A message from the layout is shown first and
// does not stop the preview.
void secretary_book_screen::show_print() {
    guarded(this, QStringLiteral("print"), [this] {
        if (grid_->row_count() == 0) return;
        QString message;
        report::report_document doc = print_book(&message);
        if (!message.isEmpty()) active_prompts().notice(this, message);
        auto* preview = new report::report_preview(std::move(doc));
        preview->setObjectName(QStringLiteral("monshi_rozaneh_book_rep"));
        preview->setWindowTitle(u("فرم چاپي دفتر تماسهاي تلفني & منشي"));
        // The preview has no parent here, so closing it is what deletes it.
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

// Ties the layout name to a print action for the screen it is given. qobject_cast yields null for
// a screen of another type, and then nothing is printed.
void register_secretary_book_print() {
    print_layouts::add(QStringLiteral("monshi_rozaneh_book_rep"), [](QWidget* screen) {
        if (auto* b = qobject_cast<secretary_book_screen*>(screen)) b->show_print();
    });
}

}  // namespace office
