/*
 * Builds the controls the service document screens have in common and links them to the store, the
 * lookups and the search list. A derived screen calls the building blocks while it is set up, and
 * the later show and read methods find those controls again by object name. Choice boxes come with
 * hidden text boxes that hold the last accepted choice, and typed text is checked against them.
 * Stepping through documents, deleting and history go through the store from base_store(), while a
 * search fills a list grid that tab_shown keeps in step with the document shown. The building
 * blocks must therefore run before anything that reads their boxes.
 */
#include "sales/services/service_screen.h"

#include <algorithm>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

#include "documents/item_drop_downs.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_catalogue.h"
#include "library/lookup_views.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_store.h"
#include "sales/sale_request.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/services/service_filter_boxes.h"
#include "sales/services/service_lookups.h"
#include "sales/services/service_texts.h"

namespace sales {
void open_named_screen(QWidget* owner, const QString& name, const QString& caption);
}

namespace services {

namespace {

// For control and column names, which are plain ASCII. Persian texts must use QStringLiteral,
// because fromLatin1 would take each UTF-8 byte for a character of its own.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Opens the go-to-number box on a double click of the number box.
class double_click_opener : public QObject {
public:
    // The filter is a child of the number box and is deleted with it. `find` should share that
    // box's parent, because its geometry is copied as it stands.
    double_click_opener(QLineEdit* serial, QLineEdit* find, std::function<bool()> allowed)
        : QObject(serial), find_(find), allowed_(std::move(allowed)) {}
    // Other events pass on untouched. The cast relies on the filter being installed on a QLineEdit
    // only.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The double click is swallowed even when the box may not open, so the number box
            // never acts on it.
            if (!allowed_()) return true;
            auto* serial = static_cast<QLineEdit*>(o);
            find_->setGeometry(serial->geometry());
            find_->clear();
            find_->show();
            find_->raise();
            find_->setFocus();
            return true;
        }
        return false;
    }

private:
    QLineEdit* find_;
    // Asked at each double click, so the answer follows the screen's mode at that moment.
    std::function<bool()> allowed_;
};

}  // namespace

QString grid_text(widgets::data_grid* g, int row, const char* column) {
    return g->text(row, n(column)).trimmed();
}

service_screen::service_screen(session_state& s, const char* name, const QString& caption, QWidget* parent)
    : documents::document_screen(s, n("MENU_SALE_UPDATEABLE"), n("MENU_SALE_DELETEABLE"), parent) {
    setObjectName(n(name));
    // Cancel after New falls back to the company's last document.
    set_cancel_fallback(cancel_fallback::last, cancel_fallback::last);
    // No exit button: the request and the periodic plan close on Esc or by the window's close box.
    show_exit_button(false);
    setWindowTitle(caption);
    setLayoutDirection(Qt::RightToLeft);
}

documents::document_actor service_screen::who() {
    return {session().company, session().user_serial, session().user_name};
}

// The returned function holds `this`, so it must not outlive the screen.
ask_user service_screen::ask() {
    return [this](const QString& question) { return active_prompts().yes_no(this, question); };
}

QString service_screen::delete_question_text() const {
    return texts::delete_question;
}

void service_screen::refuse_delete() {
    // With no stored document shown the serial is 0 and there is nothing to ask the store.
    if (identity_.serial > 0) base_store()->refuse_delete(identity_.serial);
}

// The store returns the number to show next, which code_after_delete hands on afterwards. The list
// is then searched again, since the deleted document may still stand in it and later numbers may
// have moved. If the store refuses, the exception leaves both the kept number and the list as they
// were.
void service_screen::delete_record() {
    after_delete_ = base_store()->remove(identity_);
    search_again();
}

// Adds two tabs, the search boxes with their buttons and then the list, and keeps pointers to both
// for the other search methods. A screen that never calls this has a null `list_`, which
// search_again and tab_shown allow for, but run_search and clear_search do not.
filter_boxes* service_screen::add_search_tabs(QTabWidget* tabs, const QString& list_name,
                                              std::vector<widgets::grid_column> columns, const QString& layout_file) {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* g = new QGridLayout;
    v->addLayout(g);
    search_ = new filter_boxes(this, session(), page, g);
    auto* row = new QHBoxLayout;
    QPushButton* calc = widgets::list_button(page, "m_calc", {"ImageList1", 6}, QStringLiteral("محاسبه"));
    QPushButton* undo = widgets::list_button(page, "m_undo", {"ImageList1", 7}, QStringLiteral("پاك كن"));
    row->addWidget(calc);
    row->addWidget(undo);
    row->addStretch(1);
    v->addLayout(row);
    v->addStretch(1);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { guarded(n("m_undo"), [this] { clear_search(); }); });
    tabs->addTab(page, QStringLiteral("  جستجو  "));

    list_page_ = new QWidget(this);
    auto* lv = new QVBoxLayout(list_page_);
    list_ = make_list_grid(list_page_, list_name, std::move(columns));
    use_saved_layout(list_, layout_file);
    list_layout_file_ = layout_file;
    lv->addWidget(list_);
    tabs->addTab(list_page_, QStringLiteral("ليست اطلاعات"));
    // Tells the frame which column holds the document number, so that navigation can follow the
    // found rows.
    use_search_results(list_, n("serial"));
    return search_;
}

// The rows are read before the list is touched, so a failing search leaves the earlier results
// standing.
void service_screen::run_search() {
    begin_busy();
    db::row_set rows;
    try {
        rows = search_rows();
    } catch (...) {
        // The busy state has to end on this path too, before the error goes on to the caller.
        end_busy();
        throw;
    }
    list_->clear_rows();
    list_->fill(rows);
    end_busy();
}

void service_screen::clear_search() {
    search_->clear();
    list_->clear_rows();
    // The list takes its saved layout again, dropping what was moved since.
    take_saved_grid_layout(session().layout_report_folder, list_, list_layout_file_);
}

// An empty list means no search is in force, so nothing is read. A search that found no rows
// counts as empty as well and is not repeated after a save.
void service_screen::search_again() {
    if (list_ && list_->row_count() > 0) run_search();
}

// Index 0 is taken to be the entry tab, and the list tab is known by its page, so other tabs may
// stand between them. Without found rows neither direction does anything.
void service_screen::tab_shown(int index) {
    if (!list_ || list_->row_count() == 0) return;
    QWidget* page = document_tabs()->widget(index);
    const int rows = list_->row_count();
    if (index == 0) {
        show_chosen(list_);
    } else if (page == list_page_) {
        // The list moves to the row of the document shown.
        const qint64 shown = shown_serial();
        const auto serial_at = [&](int r) { return list_->text(r, n("serial")).trimmed().toLongLong(); };
        // Stays -1 while no row matches; if it is still -1 at the end, the current row is left
        // alone.
        int at = -1;
        if (list_unlisted_ == unlisted_shown::last_when_below) {
            // The walk starts at the current row: forward when its number is below the one shown,
            // ending on the last row, otherwise backward, ending on the first. A document listed on
            // several rows keeps the row the user stood on.
            const int from = std::clamp(list_->current_row(), 0, rows - 1);
            // Take a list of 3, 5, 9 and a shown document 8 that is not in it. Standing on 5, the
            // walk goes forward and ends on the last row, 9; standing on 9, it goes backward and
            // ends on the first, 3.
            if (serial_at(from) < shown) {
                for (int r = from; r < rows && at < 0; ++r)
                    if (serial_at(r) == shown) at = r;
                if (at < 0) at = rows - 1;
            } else {
                for (int r = from; r >= 0 && at < 0; --r)
                    if (serial_at(r) == shown) at = r;
                if (at < 0) at = 0;
            }
        } else {
            // The other settings search from the top, so a document on several rows is found at
            // its first one.
            for (int r = 0; r < rows && at < 0; ++r)
                if (serial_at(r) == shown) at = r;
            if (at < 0 && list_unlisted_ == unlisted_shown::last_when_above) {
                // Not listed: a current row above the one shown ends the walk on the last row.
                at = serial_at(std::clamp(list_->current_row(), 0, rows - 1)) > shown ? rows - 1 : 0;
            }
        }
        if (at >= 0) list_->set_current(at, n("serial"));
        if (list_takes_focus_) list_->setFocus();
    }
}

std::optional<QString> service_screen::code_after_delete(const QString&) {
    // Zero means that no document is left to show, which the frame is told by nullopt.
    return after_delete_ > 0 ? std::optional<QString>(QString::number(after_delete_)) : std::nullopt;
}

// The order matters: the general switch reaches the number boxes too, so they get their own state
// after it.
void service_screen::mode_changed() {
    document_screen::mode_changed();
    set_fields_enabled(mode() != screen_mode::empty);
    if (QLineEdit* serial = findChild<QLineEdit*>(n("mserial")))
        serial->setEnabled(mode() != screen_mode::empty || !number_closed_when_empty_);
    if (find_) find_->setEnabled(true);
}

void service_screen::go_to_number(const QString& typed) {
    const QString t = typed.trimmed();
    // An empty box or the number already shown ends quietly, without reading the document again.
    if (t.isEmpty() || t == box("mserial")->text().trimmed()) return;
    bool ok = false;
    const qint64 serial = t.toLongLong(&ok);
    // The store is asked first, so that a number without a document never replaces the one on
    // screen. Zero, negative numbers and texts that are no number skip the question and go to the
    // notice.
    if (ok && serial > 0 && base_store()->identity(serial).stored()) {
        show_serial(serial);
        // Being in another mode here means the document could not be shown although its row
        // exists, so the notice follows.
        if (mode() == screen_mode::shown) return;
    }
    if (tells_unknown_number_) active_prompts().notice(this, texts::no_such_number);
}

// Makes the number box and the go-to box that opens over it. `find_name` is kept as a bare pointer
// for later use, so it must be a string literal or live as long as the screen.
QLineEdit* service_screen::serial_box(QWidget* parent, const char* find_name) {
    auto* serial = widgets::read_only_box(parent, "mserial", 10);
    serial->setMaximumWidth(110);
    auto* find = widgets::text_box(parent, find_name, 10, true);
    filter_number_keys(find);
    // A new document being typed has no number to go from.
    serial->installEventFilter(
        new double_click_opener(serial, find, [this] { return mode() != screen_mode::adding; }));
    find_ = find;
    connect(find, &QLineEdit::editingFinished, this, [this, find, find_name] {
        // Hiding a box that has the focus makes it lose the focus, which sends editingFinished
        // again; this test stops the second round. For the same reason the box is hidden before
        // the number is looked up, as a notice would also take the focus.
        if (find->isHidden()) return;
        find->hide();
        // The mode may have changed while the go-to box was open, so it is tested again before the
        // document being typed could be replaced.
        if (mode() == screen_mode::adding) return;
        guarded(n(find_name), [this, find] { go_to_number(find->text()); });
    });
    return serial;
}

widgets::jalali_date_edit* service_screen::date_box(QWidget* parent) {
    return checked_date_box(parent, "MDATE");
}

// The box shows the name, while code and kind live in the hidden boxes. Picking a row goes through
// show_person, which reads the person by code, so picking and loading a document fill the same
// fields in the same way.
widgets::lookup_combo* service_screen::person_box(QWidget* parent, const char* name, const QString& name_caption) {
    widgets::lookup_combo* p = widgets::lookup_box(parent, name, sales::lookup_min_width);
    bind_lookup(p, lookups_, session(), n("list_file_person"));
    p->set_columns({documents::document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                    documents::document_column(n("name"), name_caption, {}, 220),
                    documents::document_column(n("no_person"), QString(), {}, 0, false)});
    filter_by_words_on_f9(p, n("name"));
    // These must exist before a choice is made or a document is shown, since the later methods use
    // them without a null test.
    for (const char* hidden : {"Mperson", "mperson_code", "mno_person"}) widgets::text_box(parent, hidden, 0, true);
    auto take_row = [this, p] { show_person(p->value().toString().trimmed()); };
    connect(p, &widgets::lookup_combo::chosen, this, take_row);
    // Only the requester last chosen passes, so the stored code is the person shown; a box left
    // emptied empties the requester (a text emptied for a moment while the list is filled again
    // empties nothing).
    require_last_choice(
        p, this, [this] { return box("Mperson")->text(); },
        [this] {
            box("Mperson")->clear();
            box("mperson_code")->clear();
            // "0" is also what show_person writes when it finds nobody, so both ways of emptying
            // leave the same state.
            box("mno_person")->setText(n("0"));
        },
        take_row);
    p->setCurrentIndex(-1);
    return p;
}

// Lists the company's final contracts, read once when the box is built. The contract number is
// both the displayed text and what `mgharar` keeps as the last choice.
widgets::lookup_combo* service_screen::contract_box(QWidget* parent, const char* name) {
    widgets::lookup_combo* g = widgets::lookup_box(parent, name, sales::lookup_min_width);
    g->set_columns({widgets::make_column("mozoh", QStringLiteral("موضوع"), 160),
                    widgets::make_column("person_name", QStringLiteral("نام طرف قرارداد"), 160),
                    widgets::make_column("date", QStringLiteral("تاريخ"), 80),
                    widgets::make_column("number", QStringLiteral("شماره قرارداد"), 90)});
    g->set_display_column(n("number"));
    guarded(n(name), [this, g] { g->set_rows(final_contracts(*session().conn, session().company)); });
    widgets::text_box(parent, "mgharar", 0, true);
    auto take_row = [this, g] { box("mgharar")->setText(g->currentText().trimmed()); };
    connect(g, &widgets::lookup_combo::chosen, this, take_row);
    // Only the contract last chosen passes.
    require_last_choice(
        g, this, [this] { return box("mgharar")->text(); }, [this] { box("mgharar")->clear(); }, take_row);
    g->setCurrentIndex(-1);
    return g;
}

QPushButton* service_screen::person_record_button(QWidget* parent) {
    // The picture alone; its tip says what it opens.
    QPushButton* b = widgets::picture_button(parent, "SSCommand5", widgets::picture::person, QString(),
                                             QStringLiteral("پرونده درخواست كننده"));
    connect(b, &QPushButton::clicked, this, [this] {
        guarded(n("SSCommand5"), [this] {
            // With no requester chosen, the legal-persons screen opens on no person.
            open_person_screen(this, session(), box("mno_person")->text().trimmed() == QLatin1String("1"),
                               person_code());
        });
    });
    return b;
}

// The two hidden boxes keep the code and name of the item last picked, and the name is what typed
// text is compared with. The names of those boxes are kept as bare pointers by the handlers and
// must stay valid as long as the screen.
widgets::lookup_combo* service_screen::item_box(QWidget* parent, const char* name, const char* code_box,
                                                const char* name_box) {
    widgets::lookup_combo* p = widgets::lookup_box(parent, name, sales::lookup_min_width);
    // The items that may be sold in the order of the shared item list (by name), read again at a
    // drop-down after the item table's stamp moved.
    const lookup_view by_name{.columns = {widgets::make_column("number", QStringLiteral("كد كالا"), 90),
                                          widgets::make_column("name", QStringLiteral("نام كالا"), 220)},
                              .order_by = n("name")};
    guarded(n(name), [this, p, &by_name] { bind_lookup(p, lookups_, session(), service_items_kind(), by_name); });
    p->set_display_column(n("name"));
    p->set_value_column(n("number"));
    filter_by_words_on_f9(p, n("name"));
    widgets::text_box(parent, code_box, 0, true);
    widgets::text_box(parent, name_box, 0, true);
    auto take_row = [this, p, code_box, name_box] {
        box(code_box)->setText(p->value().toString().trimmed());
        box(name_box)->setText(p->currentText().trimmed());
    };
    connect(p, &widgets::lookup_combo::chosen, this, take_row);
    // Only the item last chosen passes; an emptied box holds no item.
    require_last_choice(
        p, this, [this, name_box] { return box(name_box)->text(); },
        [this, code_box, name_box] {
            // An emptied item leaves the code "0" and not an empty text, so whoever reads this box
            // must take "0" as no item.
            box(code_box)->setText(n("0"));
            box(name_box)->clear();
        },
        take_row);
    p->setCurrentIndex(-1);
    return p;
}

// Fills the box with the company's texts for `kind` and starts with none selected, so an untouched
// box does not pass for the first entry.
QComboBox* service_screen::coded_box(QWidget* parent, const char* name, int kind) {
    QComboBox* c = widgets::choice_combo(parent, name, {});
    guarded(n(name), [&] { c->addItems(coded_list_texts(*session().conn, kind, session().company)); });
    c->setCurrentIndex(-1);
    c->setMinimumWidth(140);
    return c;
}

QComboBox* service_screen::guarantee_box(QWidget* parent, const char* name) {
    return widgets::choice_combo(parent, name, {texts::has_guarantee, texts::no_guarantee});
}

widgets::data_grid* service_screen::history_grid(QWidget* parent) {
    return make_list_grid(parent, n("history"),
                          {widgets::make_column("carbar", QStringLiteral("نام کاربر"), 160),
                           widgets::make_column("amal", QStringLiteral("نوع عمل"), 120),
                           widgets::make_column("zaman", QStringLiteral("تاريخ / زمان"), 160)});
}

documents::item_drop_downs service_screen::attach_items(widgets::data_grid* grid, const char* by_number,
                                                        const char* by_name, const QStringList& more,
                                                        documents::item_drop_down_rules rules) {
    // These two settings are forced for every service grid, whatever the caller put in `rules`;
    // its other settings are kept.
    rules.silent_refusal = true;
    rules.names_by_name = true;
    const documents::item_drop_downs d = documents::attach_item_drop_downs(
        this, grid, lookups_, session(), service_items_kind(), by_number, by_name, QStringLiteral("number"),
        QStringLiteral("name"), rules);
    const std::pair<const char*, QString> captions[] = {
        {"tabag", QStringLiteral("طبقه كالا")}, {"band", QStringLiteral("گروه كالا")}, {"unit", QStringLiteral("واحد")}};
    for (widgets::grid_drop_down* list : {d.by_number, d.by_name}) {
        std::vector<widgets::grid_column> cols{
            widgets::make_column("number", QStringLiteral("كد كالا"), 90),
            widgets::make_column(
                "name",
                list == d.by_name ? QStringLiteral("( f9 key for Filtering ) نام کالا") : QStringLiteral("نام كالا"),
                220)};
        // Columns appear in the order of `captions`, not of `more`: asking for unit and tabag
        // shows tabag first. A name in `more` that is not among the three is ignored.
        for (const auto& [name, caption] : captions)
            if (more.contains(n(name))) cols.push_back(widgets::make_column(name, caption, 70));
        list->set_columns(cols);
    }
    // The name list opens with its name column as wide as the grid's name column stands.
    connect(d.by_name, &widgets::grid_drop_down::opened, this, [grid, list = d.by_name] {
        // Done at each opening because the grid column may have been resized since; the other
        // columns keep their widths.
        std::vector<widgets::grid_column> cols = list->list().columns();
        for (widgets::grid_column& c : cols)
            if (c.name == u"name") c.width = grid->column(QStringLiteral("name")).width;
        list->set_columns(std::move(cols));
    });
    return d;
}

QHBoxLayout* service_screen::line_buttons(QWidget* parent, widgets::data_grid* grid, const char* insert,
                                          const char* remove) {
    grid->set_row_selection(true);
    auto* row = new QHBoxLayout;
    auto* add = widgets::push_button(parent, insert, QStringLiteral("درج رديف"));
    auto* drop = widgets::push_button(parent, remove, QStringLiteral("حذف رديف"));
    connect(add, &QPushButton::clicked, this, [this, grid] {
        if (read_only_mode() || mode() == screen_mode::empty) return;
        // A grid without a current row gives a negative index, which becomes 0. With row 3
        // current, the new line takes row 3 and the old one moves to 4.
        const int at = std::max(0, grid->current_row());
        grid->insert_row(at);
        grid->set_current(at, n("number"));
        mark_dirty();
    });
    connect(drop, &QPushButton::clicked, this, [this, grid] {
        if (read_only_mode()) return;
        // Only an actual removal marks the document as changed; if the user declines, it stays
        // unchanged.
        if (documents::remove_chosen_rows(this, grid)) mark_dirty();
    });
    row->addWidget(add);
    row->addWidget(drop);
    row->addStretch(1);
    return row;
}

// Gives the list one column, `name`, which is both shown and stored in the cell, and holds typed
// entries to that list.
void service_screen::attach_texts(widgets::data_grid* grid, const QString& column, const QStringList& entries) {
    auto* list = new widgets::grid_drop_down(this);
    // Joins grid and column, as in "SSDBGrid2_name", so that lists on several columns keep
    // separate names.
    list->setObjectName(grid->objectName() + QLatin1Char('_') + column);
    std::vector<QVector<QVariant>> rows;
    for (const QString& t : entries) rows.push_back({t});
    list->set_rows(db::row_set({n("name")}, rows));
    list->set_columns({widgets::make_column("name", QString(), 160)});
    list->set_value_column(n("name"));
    grid->attach_drop_down(column, list);
    require_in_list(list, n("name"), this);
}

// Looks the person up afresh, so the name and kind shown are the present ones. A blank code skips
// the query and empties everything. The visible box may be missing or carry another name, but the
// hidden ones must exist.
void service_screen::show_person(const QString& code) {
    std::optional<person_display> p;
    if (!code.trimmed().isEmpty()) p = find_person(*session().conn, session().company, code);
    widgets::lookup_combo* list = pick("person_list");
    if (!p) {
        if (list) list->setCurrentText(QString());
        box("Mperson")->clear();
        box("mperson_code")->clear();
        box("mno_person")->setText(n("0"));
        return;
    }
    if (list) list->setCurrentText(p->name);
    // Holds the same name as the visible box, so the last-choice check accepts the person just
    // shown.
    box("Mperson")->setText(p->name);
    box("mperson_code")->setText(code.trimmed());
    box("mno_person")->setText(QString::number(p->no_person));
}

QString service_screen::person_code() const {
    widgets::lookup_combo* list = pick("person_list");
    // The hidden code may still belong to the earlier person when the visible box has just been
    // emptied, so an empty box wins over it.
    if (list && list->currentText().trimmed().isEmpty()) return {};
    return box("mperson_code")->text().trimmed();
}

// The number goes into both boxes, so that the last-choice check takes a loaded contract as if it
// had been picked.
void service_screen::show_contract(const QString& number) {
    if (auto* g = pick("gharar_list")) g->setCurrentText(number.trimmed());
    box("mgharar")->setText(number.trimmed());
}

// Reads the visible box when there is one, so an emptied box gives an empty number at once;
// `mgharar` serves only a screen without that box.
QString service_screen::contract_number() const {
    widgets::lookup_combo* g = pick("gharar_list");
    return g ? g->currentText().trimmed() : box("mgharar")->text().trimmed();
}

void service_screen::show_history(const std::vector<history_row>& rows) {
    auto* h = findChild<widgets::data_grid*>(n("history"));
    if (!h) return;
    // The rows of the document shown before must go first, since add_row only appends.
    h->clear_rows();
    for (const history_row& r : rows) h->add_row({r.carbar, r.amal, r.zaman});
}

widgets::data_grid* service_screen::referral_grid(QWidget* parent) {
    referrals_ = make_list_grid(parent, n("SSDBGrid_auto"), sales::referral_columns());
    return referrals_;
}

// Number 0 stands for a document not yet stored: the grid is emptied without a query.
// `automation_kind_` must be set before the first real number, as it selects the document kind in
// the read.
void service_screen::show_referrals(qint64 serial) {
    if (!referrals_) return;
    sales::show_referrals(referrals_, serial == 0 ? std::vector<sales::invoice_referral>{}
                                                  : sales::read_document_referrals(*session().conn, session().company,
                                                                                   automation_kind_, serial));
}

// Searches by object name through all nested children and returns null when no such line edit
// exists. Names must therefore be unique within the screen.
QLineEdit* service_screen::box(const char* name) const {
    return findChild<QLineEdit*>(n(name));
}
widgets::lookup_combo* service_screen::pick(const char* name) const {
    return findChild<widgets::lookup_combo*>(n(name));
}
QComboBox* service_screen::combo(const char* name) const {
    return findChild<QComboBox*>(n(name));
}

}  // namespace services
