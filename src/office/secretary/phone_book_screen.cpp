/*
 * Builds the phone book window and keeps its three panes in step. The load step and the filter
 * boxes read persons into persons_; show_rows then copies those that pass the chosen letter into
 * the list grid. Moving to a list row reads that person's details, and the button opens the
 * person's own screen. Since the grid may hold fewer rows than persons_, row actions take the
 * serial and person kind from the grid's cells, never from persons_ by index. Database work runs
 * inside guarded and stops early when the session has no connection.
 */
#include "office/secretary/phone_book_screen.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/record_screen.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "office/secretary/phone_book.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/named_controls.h"

namespace office {

namespace {

// Decodes a UTF-8 literal, as the captions are Persian text.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A filter box that reads the list again when the user leaves it.
class filter_box : public QComboBox {
public:
    filter_box(QWidget* parent, std::function<void()> left) : QComboBox(parent), left_(std::move(left)) {}

protected:
    // The base class handles the event first, so the box has finished its own focus work before
    // the list is read. The callback runs on each loss of focus, whether or not the choice
    // changed.
    void focusOutEvent(QFocusEvent* e) override {
        QComboBox::focusOutEvent(e);
        if (left_) left_();
    }

private:
    std::function<void()> left_;
};

}  // namespace

// Builds the widgets, connects them, and loads the data last, so the handlers are in place and
// every grid and box exists before the first rows arrive.
phone_book_screen::phone_book_screen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("monshi_tel"));
    setWindowTitle(u("دفترچه تلفن & منشي"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* h = new QHBoxLayout(this);
    letters_ = new widgets::data_grid(this);
    letters_->setObjectName(QStringLiteral("SSDBGrid4"));
    letters_->set_columns({widgets::make_column("letter", "", 50)});
    letters_->set_read_only(true);
    letters_->setMaximumWidth(90);
    // One row per index letter; the grid's text, not its row number, is what choose_letter later
    // receives.
    for (const QString& l : phone_book_letters()) letters_->add_row({l});
    h->addWidget(letters_);
    auto* middle = new QVBoxLayout;
    auto* filters = new QFormLayout;
    // The callback captures this and reads both boxes, so leaving either one applies the two
    // filters together.
    tabag_ = new filter_box(this, [this] { apply_filters(); });
    tabag_->setObjectName(QStringLiteral("mtabag"));
    artabat_ = new filter_box(this, [this] { apply_filters(); });
    artabat_->setObjectName(QStringLiteral("martabat"));
    filters->addRow(u("طبقه بندي"), tabag_);
    filters->addRow(u("ارتباط"), artabat_);
    middle->addLayout(filters);
    list_ = new widgets::data_grid(this);
    list_->setObjectName(QStringLiteral("SSDBGrid1"));
    // The order of these columns must match the order in which show_rows adds its cells. no_person
    // has no caption and is there for open_person, which reads it from the current row.
    list_->set_columns({widgets::make_column("name", "نام ", 260), widgets::make_column("serial", "سريال", 70),
                        widgets::make_column("no_person", "", 30, false)});
    list_->set_read_only(true);
    list_->set_shows_position(true);
    middle->addWidget(new QLabel(u("نام اشخاص و شركتها"), this));
    middle->addWidget(list_, 1);
    auto* person = new QPushButton(u("اشخاص"), this);
    person->setObjectName(QStringLiteral("m_person"));
    middle->addWidget(person);
    h->addLayout(middle, 1);
    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    city_ = widgets::read_only_box(this, "mcity");
    post_code_ = widgets::read_only_box(this, "mpost_code");
    internet_ = widgets::read_only_box(this, "minternet");
    e_mail_ = widgets::read_only_box(this, "me_mail");
    address_ = widgets::read_only_box(this, "maddress");
    attach_ = widgets::read_only_box(this, "mattach");
    form->addRow(u("شهر"), city_);
    form->addRow(u("كدپستي"), post_code_);
    form->addRow(u("سايت"), internet_);
    form->addRow(QStringLiteral("E_mail"), e_mail_);
    form->addRow(u("آدرس"), address_);
    // The remark and its button stand on a raised panel.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Picture1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* remark = new QHBoxLayout(panel);
    remark->setContentsMargins(2, 2, 2, 2);
    remark->addWidget(attach_, 1);
    auto* voice = new QPushButton(u("ذخيره صوت"), panel);
    voice->setObjectName(QStringLiteral("image_nameh"));
    remark->addWidget(voice);
    form->addRow(QString(), panel);
    right->addLayout(form);
    right->addWidget(new QLabel(u(" شماره هاي تلفن , فاكس "), this));
    tels_ = new widgets::data_grid(this);
    tels_->setObjectName(QStringLiteral("ssdbgrid2"));
    // copy_to_mem adds each number as a (tel, mahal) pair, in this column order.
    tels_->set_columns({widgets::make_column("tel", "شماره", 140), widgets::make_column("mahal", "محل", 160)});
    tels_->set_read_only(true);
    right->addWidget(tels_, 1);
    right->addWidget(new QLabel(u(" مشخصات كاركنان"), this));
    staff_ = new widgets::data_grid(this);
    staff_->setObjectName(QStringLiteral("SSDBGrid3"));
    // Same order as the strings in a staff row of phone_book_details, which are added by position.
    // Moving a column here means moving it in phone_book_person too.
    staff_->set_columns({widgets::make_column("tel", "شماره", 110), widgets::make_column("inner_tel", "داخلي", 50),
                         widgets::make_column("samat", "سمت", 90), widgets::make_column("family", "نام خانوادگي", 110),
                         widgets::make_column("name", "نام", 90), widgets::make_column("laghab", "لقب", 60),
                         widgets::make_column("sex", "عنوان", 50)});
    staff_->set_read_only(true);
    // The title and the form of address carry their suggested values.
    for (const auto& [column, values] : {std::pair{"laghab", QStringList{QStringLiteral("مهندس"), QStringLiteral("دكتر")}},
                                         std::pair{"sex", QStringList{QStringLiteral("آقاي"), QStringLiteral("خانم")}}}) {
        auto* suggested = new widgets::grid_drop_down(staff_);
        // Gives the names laghab_DropDown and sex_DropDown.
        suggested->setObjectName(QStringLiteral("%1_DropDown").arg(QLatin1StringView(column)));
        suggested->set_columns({widgets::make_column("value", QString(), 80)});
        std::vector<QVector<QVariant>> rows;
        // Each suggestion becomes a row of one cell, fitting the single value column declared
        // above.
        for (const QString& v : values) rows.push_back({v});
        suggested->set_rows(db::row_set({QStringLiteral("value")}, std::move(rows)));
        suggested->set_value_column(QStringLiteral("value"));
        staff_->attach_drop_down(QString::fromLatin1(column), suggested);
    }
    right->addWidget(staff_, 1);
    h->addLayout(right, 1);

    // The checks keep copy_to_mem from running when the list is empty or has no current row, as
    // there would be no serial to look up.
    connect(list_, &widgets::data_grid::row_column_changed, this, [this] {
        if (list_->row_count() > 0 && list_->current_row() >= 0) copy_to_mem(list_->current_row());
    });
    connect(letters_, &widgets::data_grid::row_column_changed, this, [this] {
        const int r = letters_->current_row();
        if (r >= 0) choose_letter(letters_->text(r, QStringLiteral("letter")));
    });
    connect(person, &QPushButton::clicked, this, [this] { open_person(); });

    // Without a connection the screen stays open with its letters and empty lists.
    guarded(this, QStringLiteral("load"), [this] {
        session_state& s = current_session();
        if (!s.conn) return;
        // The trimmed caption is the filter value itself, since apply_filters passes the box's
        // current text to the query. QComboBox makes the first item added to an empty box current,
        // which is why both boxes are reset to -1 afterwards.
        for (const auto& e : masterdata::file_list_group(*s.conn, masterdata::coded_list_kind::person_classes, s.company)) tabag_->addItem(e.explain.trimmed());
        for (const auto& e : masterdata::file_list_group(*s.conn, masterdata::coded_list_kind::relation_types, s.company)) artabat_->addItem(e.explain.trimmed());
        // The filters start with nothing chosen.
        tabag_->setCurrentIndex(-1);
        artabat_->setCurrentIndex(-1);
        // The first read is unfiltered and so includes inactive persons. Once a filter box has
        // been left, the list holds active ones only, even if both boxes are blank.
        persons_ = phone_book_persons(*s.conn, s.company, false);
        show_rows();
    });
}

// Rebuilds the list grid from persons_ without touching the database. An empty letter_ lets
// everyone through; otherwise the stored initial decides. Grid row 0 may therefore be, say, record
// 7 of persons_.
void phone_book_screen::show_rows() {
    list_->clear_rows();
    for (int i = 0; i < persons_.record_count(); ++i) {
        if (!letter_.isEmpty() && !initial_matches(letter_, persons_.value_at(i, QStringLiteral("char_name")).toString()))
            continue;
        list_->add_row({persons_.value_at(i, QStringLiteral("name")).toString(),
                        persons_.value_at(i, QStringLiteral("serial")).toString(),
                        persons_.value_at(i, QStringLiteral("no_person")).toString()});
    }
}

// Replaces persons_ by a filtered read, then shows it whole. A box with nothing chosen gives an
// empty text, which phone_book_persons treats as no condition.
void phone_book_screen::apply_filters() {
    guarded(this, QStringLiteral("mtabag"), [this] {
        session_state& s = current_session();
        if (!s.conn) return;
        persons_ = phone_book_persons(*s.conn, s.company, true, tabag_->currentText(), artabat_->currentText());
        // The list shows the persons in its saved layout again.
        take_saved_grid_layout(s.layout_report_folder, list_, QStringLiteral("monshi_tel.grd"));
        // Dropped before show_rows, or the new result would still be narrowed to the letter picked
        // earlier.
        letter_.clear();
        show_rows();
    });
}

// The entry for everybody is stored as an empty letter, the same state as after loading or
// filtering. Only the rows in memory are narrowed, so a letter works within the current filters.
void phone_book_screen::choose_letter(const QString& letter) {
    letter_ = letter == QStringLiteral("همه") ? QString() : letter;
    show_rows();
}

// The row is a position in the list grid; its serial cell identifies the person. Details are read
// anew on each call, so they can be more recent than the list.
void phone_book_screen::copy_to_mem(int row) {
    guarded(this, QStringLiteral("SSDBGrid1"), [this, row] {
        session_state& s = current_session();
        if (!s.conn) return;
        const phone_book_details d = phone_book_person(*s.conn, s.company, list_->text(row, QStringLiteral("serial")));
        // A value longer than its box shows from its start and whole under the pointer.
        const std::pair<QLineEdit*, QString> shown[] = {{city_, d.city},         {address_, d.address},
                                                        {post_code_, d.post_code}, {internet_, d.internet},
                                                        {e_mail_, d.e_mail},     {attach_, d.attach}};
        for (const auto& [box, text] : shown) {
            box->setText(text);
            box->setCursorPosition(0);
            box->setToolTip(text.trimmed());
        }
        // Both grids are emptied first, so a person without numbers or staff does not show those
        // of the previous row.
        tels_->clear_rows();
        for (const auto& [tel, mahal] : d.tels) tels_->add_row({tel, mahal});
        staff_->clear_rows();
        for (const QStringList& m : d.staff) staff_->add_row(m);
    });
}

void phone_book_screen::open_person() {
    const int row = list_->current_row();
    if (list_->row_count() == 0 || row < 0) return;
    // The value 1 leads to FILE_real, anything else to FILE_unreal. A blank or non-numeric cell
    // counts as the latter, because toInt then returns 0.
    const bool natural = list_->text(row, QStringLiteral("no_person")).toInt() == 1;
    // Nothing is said when the person screens are not part of the program.
    if (!screen_registry::has(natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal"))) return;
    // The kind tested against the registry is the same one passed on here, so the two must stay in
    // agreement.
    open_person_screen(this, current_session(), natural, list_->text(row, QStringLiteral("serial")));
}

}  // namespace office
