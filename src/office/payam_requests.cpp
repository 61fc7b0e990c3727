// The request sheet of the personal cartable: the panels of the request kinds, the subject, the
// referral grid and the file list they share, and the send.

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "library/input_checks.h"
#include "library/path_rules.h"
#include "library/find_file.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/coded_list_queries.h"
#include "office/file_opening.h"
#include "office/goods_request.h"
#include "office/messager.h"
#include "office/office_kinds.h"
#include "office/payam.h"
#include "office/referral_grid.h"
#include "office/subject_box.h"
#include "office/text_limit.h"
#include "platform/db/row_set.h"
#include "platform/db/value_text.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/number_fields.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A list of `items` that starts with nothing chosen; `blank_entry` puts an empty entry first.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool editable = false,
                 bool blank_entry = false) {
    QComboBox* c = widgets::choice_combo(parent, name, items, blank_entry);
    c->setEditable(editable);
    // A list that takes no typing changes only by its drop-down and arrow keys.
    if (!editable) widgets::drop_typed_keys(c);
    return c;
}

// A list box whose drop-down shows its entries as one column under a caption.
void caption_list(QComboBox* box, const QString& caption) {
    // A tree view is used because it has a header that can carry the caption. Without root
    // decoration and expanding it looks like a plain list.
    auto* view = new QTreeView(box);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    box->setView(view);
    // A combo box holds a QStandardItemModel unless it is given another model; with another one
    // the cast gives null and the list simply has no caption.
    if (auto* items = qobject_cast<QStandardItemModel*>(box->model())) items->setHorizontalHeaderLabels({caption});
}

// A description box; with a limit it takes no more than `max` characters, as a line box would.
QTextEdit* memo(QWidget* parent, const char* name, int max = 0) {
    auto* t = new QTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setMaximumHeight(80);
    // Pasted text loses its formatting on entry, so the box shows what toPlainText later hands to
    // the request.
    t->setAcceptRichText(false);
    limit_text_length(t, max);
    return t;
}

// An amount box of the advance and loan panels: typed without grouping, left-aligned, at most 9
// characters; on leaving grouped by thousands ("###,###", empty for 0), right-aligned, at most 11.
QLineEdit* amount(QWidget* parent, const char* name) {
    QLineEdit* e = widgets::text_box(parent, name);
    (new widgets::number_fields(parent))->add(e, {QStringLiteral("######"), 9, QStringLiteral("###,###"), 11, 0});
    return e;
}

// The columns of the contract lists: subject, party, date and number.
std::vector<widgets::grid_column> contract_columns() {
    return {widgets::make_column("mozoh", "موضوع قرارداد", 200), widgets::make_column("person_name", "طرف قرارداد", 160),
            widgets::make_column("date", "تاريخ", 80), widgets::make_column("number", "شماره", 80)};
}

// The code of the entry a list box shows: the value of the row it stands on when its text is that
// row's, else of the first row of that text; empty for an empty box.
QString chosen_code(const widgets::lookup_combo* box) {
    // A missing box and an empty box both give an empty code, so read_panel can pass the result of
    // findChild straight in.
    if (!box) return {};
    const QString shown = box->currentText().trimmed();
    if (shown.isEmpty()) return {};
    // The row is trusted only while its text is still the text shown, as the user may have typed
    // since. It matters when names repeat: with codes 10 and 20 both named North, standing on the
    // second row gives 20, while typed text falls to the search below and gives 10.
    if (box->position() >= 0 && db::value_text(box->value(box->display_column())).trimmed() == shown)
        return db::value_text(box->value()).trimmed();
    // rows() cannot be called on a const box, hence the cast; the rows are only read here.
    const db::row_set& rows = const_cast<widgets::lookup_combo*>(box)->rows();
    const int at = rows.column_index(box->display_column()), code = rows.column_index(box->value_column());
    for (int r = 0; r < rows.record_count(); ++r)
        if (rows.text_at(r, at).trimmed() == shown) return rows.text_at(r, code).trimmed();
    // Text that no row holds has no code. The caller gets an empty string, not the typed text.
    return {};
}

// The kind of each tab of `SSTab2`, in tab order.
const request_kind tab_kinds[] = {request_kind::leave,   request_kind::advance, request_kind::loan,
                                  request_kind::general, request_kind::mission, request_kind::money,
                                  request_kind::goods,   request_kind::purchase};

db::row_set rows_of(const QStringList& columns, const std::vector<QStringList>& values) {
    // Each inner list is one row, its values in the order of `columns`; all of them are stored as
    // strings, so a code such as 007 keeps its zeros.
    std::vector<QVector<QVariant>> rows;
    for (const QStringList& v : values) {
        QVector<QVariant> r;
        for (const QString& x : v) r << x;
        rows.push_back(r);
    }
    return db::row_set(columns, std::move(rows));
}

}  // namespace

// Builds the whole sheet once. The lists are read first because the panels are filled from them,
// and the panels must be added in the order of tab_kinds, since sending and clearing turn a tab
// index into a kind and back. The subject, the referral grid and the file list stand below the
// tabs and serve every kind.
void payam::build_requests(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    request_tabs_ = new QTabWidget(page);
    request_tabs_->setObjectName(QStringLiteral("SSTab2"));
    v->addWidget(request_tabs_);
    QStringList mission_kinds, advance_kinds, loan_kinds, subjects, actions;
    std::vector<QStringList> centres, projects;
    db::row_set contracts;
    std::vector<recipient> recipients;
    // The lists are declared outside this block because the panels and the referral grid below use
    // them. They are read one after another, so a list not reached when a read fails stays empty.
    guarded(this, QStringLiteral("load"), [&] {
        mission_kinds = store_.mission_kinds();
        advance_kinds = store_.coded_list(masterdata::coded_list_kind::advance_kinds);
        loan_kinds = store_.coded_list(masterdata::coded_list_kind::loan_kinds);
        subjects = store_.standard_texts(2);
        actions = store_.standard_texts(5);
        recipients = store_.recipients();
        for (const auto& c : store_.centres()) centres.push_back({c.first, c.second});
        for (const auto& p : store_.projects()) projects.push_back({p.first, p.second});
        contracts = store_.contracts();
    });
    // Adds a tab and returns its form. The callers get the panel widget back through parentWidget.
    // Each call takes the next tab index, so a new panel needs an entry at the same place in
    // tab_kinds: the fifth call is tab 4, the mission.
    auto panel = [this](const QString& caption) {
        auto* w = new QWidget(request_tabs_);
        auto* f = new QFormLayout(w);
        request_tabs_->addTab(w, caption);
        return f;
    };
    // These two boxes are read-only, and clear_panel relies on that to tell them from the boxes it
    // empties. Their names end in the panel's suffix, from which read_panel builds them.
    auto person_rows = [](QFormLayout* f, QWidget* w, const char* code, const char* name) {
        f->addRow(u("كد پرسنلي"), widgets::read_only_box(w, code));
        f->addRow(u("نام"), widgets::read_only_box(w, name));
    };
    // Puts the boxes of one duration in a single row, each with its unit behind it and as its
    // tooltip. A panel lists just the units it takes: leave has days and hours, mission also has
    // minutes.
    auto duration = [](QWidget* w, std::initializer_list<std::pair<const char*, const char*>> boxes) {
        auto* h = new QHBoxLayout;
        for (const auto& [name, unit] : boxes) {
            QLineEdit* e = widgets::text_box(w, name, 2);
            e->setToolTip(u(unit));
            h->addWidget(e);
            h->addWidget(new QLabel(u(unit), w));
        }
        return h;
    };
    {  // 0 leave
        QFormLayout* f = panel(u("درخواست مرخصي"));
        QWidget* w = f->parentWidget();
        person_rows(f, w, "person_mor", "person_name_mor");
        // The object name is "m" followed by the panel's suffix, here "mor". read_panel composes
        // the name of the kind box that way for leave, advance, loan and mission, so renaming one
        // leaves the kind of the request empty.
        f->addRow(u("نوع مرخصي"), combo(w, "mmor", {u("استحقاقي"), u("استعلاجي"), u("بدون حقوق"), u("تشويقي")}));
        f->addRow(u("مدت مرخصي"), duration(w, {{"mday", "روز"}, {"mclock", "ساعت"}}));
        f->addRow(u("از تاريخ"), widgets::date_box(w, "mdate1_mor"));
        f->addRow(u("تا تاريخ"), widgets::date_box(w, "mdate2_mor"));
        f->addRow(u("شرح"), memo(w, "mattach_mor", 300));
    }
    {  // 1 advance
        QFormLayout* f = panel(u("درخواست مساعده"));
        QWidget* w = f->parentWidget();
        person_rows(f, w, "person_mos", "person_name_mos");
        f->addRow(u("نوع مساعده"), combo(w, "mmos", advance_kinds));
        f->addRow(u("مبلغ مساعده"), amount(w, "mmoney_mos"));
        f->addRow(u("شرح"), memo(w, "mattach_mos", 300));
    }
    {  // 2 loan
        QFormLayout* f = panel(u("درخواست وام"));
        QWidget* w = f->parentWidget();
        person_rows(f, w, "person_vam", "person_name_vam");
        f->addRow(u("نوع وام"), combo(w, "mvam", loan_kinds));
        f->addRow(u("مبلغ وام"), amount(w, "mmoney_vam"));
        f->addRow(u("تعداد اقساط"), widgets::text_box(w, "magsat_vam", 3));
        f->addRow(u("شرح"), memo(w, "mattach_vam", 300));
    }
    {  // 3 general request
        QFormLayout* f = panel(u("درخواست"));
        QWidget* w = f->parentWidget();
        f->addRow(u("متن درخواست"), memo(w, "mattach_nameh", 1000));
        auto* copy = new QPushButton(u("کپي "), w);
        copy->setObjectName(QStringLiteral("SSCommand5"));
        f->addRow(QString(), copy);
        connect(copy, &QPushButton::clicked, this, [this, w] {
            guarded(this, QStringLiteral("SSCommand5"), [this, w] {
                // The text is looked up when the button is pressed and stored for later use;
                // nothing is sent. The tab handler below brings it back into an empty box.
                store_.save_general_text(w->findChild<QTextEdit*>(QStringLiteral("mattach_nameh"))->toPlainText());
            });
        });
        // Turning to this tab with an empty text brings the stored text of the profile back.
        connect(request_tabs_, &QTabWidget::currentChanged, this, [this, w](int i) {
            // The signal comes for every tab change, so other tabs are passed over. Comparing
            // widgets instead of a fixed index keeps this right if the tabs are reordered.
            if (request_tabs_->widget(i) != w) return;
            auto* text = w->findChild<QTextEdit*>(QStringLiteral("mattach_nameh"));
            // Text already typed is never overwritten by the stored one; spaces alone count as
            // empty.
            if (!text->toPlainText().trimmed().isEmpty()) return;
            guarded(this, QStringLiteral("SSTab2"), [this, text] {
                // Without a profile the box just stays empty; send_request is where a missing
                // profile is refused.
                if (const auto p = store_.profile()) text->setPlainText(p->nameh_form.trimmed());
            });
        });
    }
    {  // 4 mission
        QFormLayout* f = panel(u("درخواست ماموريت"));
        QWidget* w = f->parentWidget();
        person_rows(f, w, "person_mar", "person_name_mar");
        // The mission kind can be typed as well as picked, unlike the other kind boxes, which is
        // why it needs require_in_list to hold it to the entries of the list.
        QComboBox* kinds = combo(w, "mmar", mission_kinds, true);
        f->addRow(u("نوع ماموريت"), kinds);
        require_in_list(kinds, this);
        f->addRow(u("مدت ماموريت"), duration(w, {{"mday_mar", "روز"}, {"mclock_mar", "ساعت"}, {"mminute_mar", "دقيقه"}}));
        f->addRow(u("از تاريخ"), widgets::date_box(w, "mdate1_mar"));
        f->addRow(u("تا تاريخ"), widgets::date_box(w, "mdate2_mar"));
        f->addRow(u("شرح"), memo(w, "mattach_mar", 300));
    }
    {  // 5 money
        QFormLayout* f = panel(u("درخواست وجه"));
        QWidget* w = f->parentWidget();
        // The amount is edited bare and shown grouped and rounded to whole rials once left, so
        // that the request text quotes the amount the request stores.
        QLineEdit* money = widgets::text_box(w, "mmoney");
        (new widgets::number_fields(w))->add(money, widgets::number_fields::whole());
        f->addRow(u("مبلغ درخواستي"), money);
        // The centre, the project and the contract are picked from lists that show their codes
        // beside the names; the box shows the name (the contract's number).
        auto list_box = [&](const char* name, db::row_set rows, std::vector<widgets::grid_column> columns,
                            const char* shown, const char* value) {
            // The display column is what the box shows and the value column is what chosen_code
            // returns. The rows and the columns come in by value so that they can be moved into
            // the box.
            auto* c = new widgets::lookup_combo(w);
            c->setObjectName(QString::fromLatin1(name));
            c->set_columns(std::move(columns));
            c->set_rows(std::move(rows));
            c->set_display_column(QString::fromLatin1(shown));
            c->set_value_column(QString::fromLatin1(value));
            require_in_list(c, this);
            return c;
        };
        f->addRow(u("مرکز"), list_box("mcenter", rows_of({QStringLiteral("center_code"), QStringLiteral("center_name")}, centres),
                                      {widgets::make_column("center_code", "مركز", 60), widgets::make_column("center_name", "نام", 200)},
                                      "center_name", "center_code"));
        f->addRow(u("پروژه"), list_box("mprojeh", rows_of({QStringLiteral("projeh_code"), QStringLiteral("projeh_name")}, projects),
                                       {widgets::make_column("projeh_code", "پروژه", 60), widgets::make_column("projeh_name", "نام", 200)},
                                       "projeh_name", "projeh_code"));
        // Display and value are both the number, so read_panel takes the contract from the text of
        // the box without a lookup. The contracts are passed as a copy because the line grids of
        // the goods and purchase panels use them again.
        f->addRow(u("قرارداد"), list_box("mgharar", contracts, contract_columns(), "number", "number"));
        f->addRow(memo(w, "mattach_money", 600));
    }
    // The durations, amounts and instalments take digits, Backspace, the comma and the point only.
    for (const char* name : {"mday", "mclock", "mday_mar", "mclock_mar", "mminute_mar", "mmoney_mos", "mmoney_vam",
                             "magsat_vam", "mmoney"})
        if (auto* box = request_tabs_->findChild<QLineEdit*>(QString::fromLatin1(name))) filter_number_keys(box);
    {  // 6 goods and 7 purchase: a document of the warehouse or the purchase side with its lines
        db::row_set items;
        std::vector<QStringList> centre_rows, project_rows;
        guarded(this, QStringLiteral("load"), [&] {
            items = store_.stock_items();
            for (const auto& c : store_.centres()) centre_rows.push_back({c.first, c.second});
            for (const auto& p : store_.projects()) project_rows.push_back({p.first, p.second});
        });
        // Both panels are built by the same code and differ in captions and in the names of their
        // controls. Goods must come first, since it is tab 6 and purchase tab 7 in tab_kinds.
        for (const bool purchase : {false, true}) {
            QFormLayout* f = panel(purchase ? u("درخواست خريد ") : u("درخواست کالا"));
            QWidget* w = f->parentWidget();
            requester_lists who;
            guarded(this, QStringLiteral("load"), [&] {
                who = requesters(store_.context(), purchase);
                // Slot 0 holds the required fields of a goods request and slot 1 those of a
                // purchase. send_request picks the slot by the same rule and hands it to the
                // check.
                required_[purchase ? 1 : 0] = required_fields(store_.context(), purchase);
            });
            QComboBox* unit = combo(w, purchase ? "vahead_kharid" : "vahead_REQUEST", who.units, false, true);
            QComboBox* person = combo(w, purchase ? "person_list_kharid" : "person_list_vahead", who.persons, false, true);
            caption_list(unit, u("نام واحد"));
            caption_list(person, u("نام شخص"));
            if (who.fixed) {
                // Entry 0 is the blank one that the last argument of combo() asked for, so index 1
                // is the first real unit, and below it the first real person.
                unit->setCurrentIndex(1);
                person->setCurrentIndex(1);
            }
            f->addRow(u("واحد درخواست کننده"), unit);
            f->addRow(u("شخص درخواست کننده"), person);
            auto* lines = new widgets::data_grid(w);
            lines->setObjectName(purchase ? QStringLiteral("SSDBGrid_list_kharid") : QStringLiteral("SSDBGrid_list_request"));
            // send_request reads the cells by these column names. The item's name is the
            // exception: it only helps the user and is not copied into the request line.
            lines->set_columns({widgets::make_column("part", "كد كالا", 90),
                                widgets::make_column("part_name", "نام كالا", 180),
                                widgets::make_column("quantity", "تعداد", 70),
                                widgets::make_column("center", "مرکز", 60), widgets::make_column("projeh", "پروژه", 60),
                                widgets::make_column("gharar", "قرارداد", 80).with_max_length(20),
                                widgets::make_column("description", "توضيحات", 160).with_max_length(100)});
            lines->set_column_format(QStringLiteral("quantity"), QStringLiteral("###,###.##"));
            // The quantity takes digits, the comma and the point only.
            lines->set_key_filter(QStringLiteral("quantity"),
                                  [](QChar ch) { return ch.isDigit() || ch == u'.' || ch == u','; });
            lines->set_allow_add_new(true);
            lines->set_allow_delete(true);
            // Makes one of two lists over the same items, which differ only in the value column:
            // one is looked up by code, the other by name. The list is a child of its grid, so
            // each panel has its own pair under the same object names.
            auto item_list = [&](const char* name, const QString& value) {
                auto* l = new widgets::grid_drop_down(lines);
                l->setObjectName(QString::fromLatin1(name));
                const QString stock = QStringLiteral("###,###.##");
                l->set_columns({widgets::make_column("number", "كد كالا", 90),
                                widgets::make_column("name", "نام كالا", 180),
                                widgets::make_column("unit", "واحد کالا", 70),
                                widgets::make_column("quantity", "موجودي", 80).with_format(stock),
                                widgets::make_column("f_quantity", "موجودي قطعي", 80).with_format(stock),
                                widgets::make_column("tabag", QString(), 60, false),
                                widgets::make_column("band", QString(), 60, false)});
                l->set_value_column(value);
                l->set_rows(items);
                return l;
            };
            widgets::grid_drop_down* by_number = item_list("SSDBDropDown1", QStringLiteral("number"));
            widgets::grid_drop_down* by_name = item_list("SSDBDropDown2", QStringLiteral("name"));
            lines->attach_drop_down(QStringLiteral("part"), by_number);
            lines->attach_drop_down(QStringLiteral("part_name"), by_name);
            // Returns the handler for a picked item. It writes the code and the name from the same
            // list row, so the two cells agree whichever of them the user picked in. Without a
            // current grid row or a list position it does nothing.
            auto fill_item = [lines](widgets::grid_drop_down* list) {
                return [lines, list](int position) {
                    const int row = lines->current_row();
                    if (row < 0 || position < 0) return;
                    lines->set_text(row, QStringLiteral("part"), list->rows().value_at(position, QStringLiteral("number")).toString());
                    lines->set_text(row, QStringLiteral("part_name"), list->rows().value_at(position, QStringLiteral("name")).toString());
                };
            };
            // Returns a handler that empties one cell of the current row. It is used on the twin
            // of the cell being edited, so that a refused code does not leave the name of an
            // earlier item beside it.
            auto clear_cell = [lines](const char* column) {
                return [lines, column] {
                    if (lines->current_row() >= 0) lines->set_text(lines->current_row(), QString::fromLatin1(column), QString());
                };
            };
            // An item the list does not hold is refused without a message and empties the twin cell.
            require_in_list(by_number, QStringLiteral("number"), this, fill_item(by_number), clear_cell("part_name"), {},
                            clear_cell("part_name"));
            // The mirror of the call above: a pick by name fills both cells too, and a refused
            // name empties the code.
            require_in_list(by_name, QStringLiteral("name"), this, fill_item(by_name), clear_cell("part"), {},
                            clear_cell("part"));
            // Makes the drop-down for a column that stores a code; the name beside it is for the
            // user's eyes. It serves the centres and the projects.
            auto code_list = [&](const char* name, const char* code, const char* text, const char* caption,
                                 const std::vector<QStringList>& values) {
                auto* l = new widgets::grid_drop_down(lines);
                l->setObjectName(QString::fromLatin1(name));
                l->set_columns({widgets::make_column(code, "كد", 60), widgets::make_column(text, caption, 160)});
                l->set_value_column(QString::fromLatin1(code));
                // Typing goes to the first code that holds the typed text.
                l->set_search_mode(widgets::lookup_combo::search_mode::contains);
                l->set_rows(rows_of({QString::fromLatin1(code), QString::fromLatin1(text)}, values));
                require_in_list(l, QString::fromLatin1(code), this);
                // "0" stands for no centre or project and is taken without a look in the list.
                l->set_validate([listed = l->validation()](const QString& typed) {
                    return QString(typed).remove(QLatin1Char(' ')) == QLatin1String("0") || listed(typed);
                });
                return l;
            };
            lines->attach_drop_down(QStringLiteral("center"), code_list("center_DropDown", "center_code", "center_name", "نام مركز", centre_rows));
            // The object name matters: refill_projects finds the project lists of both grids by
            // it. The list is kept in a variable because it is also hooked up for refilling when
            // it opens.
            widgets::grid_drop_down* projects = code_list("projeh_DropDown", "projeh_code", "projeh_name", "نام پروژه", project_rows);
            lines->attach_drop_down(QStringLiteral("projeh"), projects);
            // A contract is picked from the final contracts or typed: the send checks it.
            auto* contract_list = new widgets::grid_drop_down(lines);
            contract_list->setObjectName(QStringLiteral("gharar_DropDown"));
            contract_list->set_columns(contract_columns());
            contract_list->set_value_column(QStringLiteral("number"));
            // Contract numbers may be typed freely, so unlike the code lists this one gets no
            // require_in_list and no search while typing.
            contract_list->set_search_mode(widgets::lookup_combo::search_mode::none);
            contract_list->set_rows(contracts);
            lines->attach_drop_down(QStringLiteral("gharar"), contract_list);
            // Projects defined while the cartable is open are offered when the list next opens.
            refill_on_drop_down(projects, current_session(), QStringLiteral("projeh"), [this] { refill_projects(); });
            // The grid takes a full row without a label, and the description under it has the
            // panel's own name, by which send_request reads and clears it.
            f->addRow(lines);
            f->addRow(memo(w, purchase ? "mattach_kharid" : "mattach_request", 1000));
        }
    }
    // The leave, mission, advance and loan dates start empty.
    for (auto* d : request_tabs_->findChildren<widgets::jalali_date_edit*>()) d->clear_date();

    auto* shared = new QFormLayout;
    // The subjects are those stored when the cartable opens; subjects saved meanwhile are offered
    // when it is opened again.
    subject_ = combo(page, "mmozoh_nameh", subjects, true);
    // A subject is empty or the entry last picked from the list.
    require_current_item(subject_, this);
    filter_items_on_f9(subject_);
    // The list button beside the subject opens the letter-subject editor for a user who holds
    // its right; the drop-down keeps the subjects it was filled with.
    auto* subject_row = new QHBoxLayout;
    subject_row->addWidget(subject_, 1);
    auto* subject_list = new QPushButton(u("ليست"), page);
    subject_list->setObjectName(QStringLiteral("SSCommand"));
    subject_row->addWidget(subject_list);
    shared->addRow(u("موضوع"), subject_row);
    connect(subject_list, &QPushButton::clicked, this, [this] {
        // The right is asked for at each press, not when the sheet is built, so the button is
        // always there and the answer fits the session of the moment. The right comes before the
        // question whether the editor exists.
        if (!current_session().has_right(QStringLiteral("menu_dabir_auto2"))) {
            active_prompts().message(this, u(" دسترسي نداريد "));
            return;
        }
        const QString editor = QStringLiteral("list_mozoh_nameh");
        if (!screen_registry::has(editor)) {
            active_prompts().notice(this, u("صفحه «ليست موضوع نامه» هنوز در دسترس نيست"));
            return;
        }
        // The editor is handed over as a factory, so it is open_screen that decides when it is
        // created. The name is captured by value because the factory may outlive this handler.
        open_screen(editor, [editor] { return screen_registry::create(editor); });
    });
    v->addLayout(shared);
    auto* grids = new QHBoxLayout;
    request_grid_ = new referral_grid(true, page);
    request_grid_->setObjectName(QStringLiteral("SSDBGrid_nameh"));
    // The grid gets the recipients and the action texts read at the top of this method, so entries
    // stored later are not in its lists.
    request_grid_->set_lists(recipients, actions);
    request_grid_->fit_recipient_list();
    // The action list opens as wide as the action column while the leave, general or mission
    // panel is in front; on the other panels it keeps the width it had.
    connect(request_grid_->action_list(), &widgets::grid_drop_down::opened, this, [this] {
        const int tab = request_tabs_->currentIndex();
        // currentIndex is -1 when there is no tab, and a tab beyond the table has no kind; either
        // would read outside tab_kinds.
        if (tab < 0 || tab >= int(std::size(tab_kinds))) return;
        const request_kind k = tab_kinds[tab];
        if (k == request_kind::leave || k == request_kind::general || k == request_kind::mission)
            request_grid_->action_list()->set_column_widths(request_grid_->column(QStringLiteral("aghdam")).width);
    });
    grids->addWidget(request_grid_, 2);
    files_ = new widgets::data_grid(page);
    files_->setObjectName(QStringLiteral("SSDBGrid6"));
    // Each row names one file: the search cell picks it with the program's file finder, the path
    // cell's button with the open-file dialog.
    files_->set_columns({widgets::make_column("seek", u("جستجو"), 60).read_only(),
                         widgets::make_column("path", u("مسير"), 260).with_button()});
    // The dots are only painted: the search cell itself stays empty, and a click on it is handled
    // further down. New rows get the dots without anything being written to them.
    files_->set_row_look([](int, const QString& c, widgets::cell_look& look) {
        if (c == u"seek") look.text = QStringLiteral("...");
    });
    files_->set_allow_add_new(true);
    files_->set_allow_delete(true);
    grids->addWidget(files_, 1);
    v->addLayout(grids, 1);
    auto* buttons = new QHBoxLayout;
    auto* pick = new QPushButton(u("انتقال ليست گيرندگان به رديف ارجاعات"), page);
    pick->setObjectName(QStringLiteral("L_carbar"));
    auto* open = new QPushButton(u("نمايش محتواي فايل"), page);
    open->setObjectName(QStringLiteral("SSCommand3"));
    auto* send = new QPushButton(u(" ارسال درخواست "), page);
    send->setObjectName(QStringLiteral("arja"));
    for (QPushButton* b : {pick, open}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(send);
    v->addLayout(buttons);
    // The recipients picked in the dialog are appended by the grid itself; the sheet keeps no list
    // of its own.
    connect(pick, &QPushButton::clicked, this, [this] { request_grid_->add_picked(pick_recipients(this), true); });
    // A file picked for the blank row at the end starts a new row; a cancelled pick leaves the row.
    auto put_path = [this](int r, const QString& file) {
        // Shared by both ways of picking a file. With two rows in the list, row 1 gets a new path
        // in place, while row 2, the blank one, is not counted by row_count and so becomes a real
        // row through add_row.
        if (file.isEmpty()) return;
        if (r < 0 || r >= files_->row_count()) {
            files_->add_row({QString(), QDir::toNativeSeparators(file)});
            return;
        }
        files_->set_text(r, QStringLiteral("path"), QDir::toNativeSeparators(file));
    };
    connect(files_, &QAbstractItemView::clicked, this, [this, put_path](const QModelIndex& i) {
        // The click signal comes for every cell, and only the search column may open the finder; a
        // click on a path just selects it.
        if (files_->column_name(i.column()) != u"seek") return;
        put_path(i.row(), find_file_path(this, find_file::kind::any_file, QStringLiteral("*.*")));
    });
    // The path cell's button reports its column by name, and the dialog it opens ends in the same
    // put_path as the finder.
    connect(files_, &widgets::data_grid::cell_button_pressed, this, [this, put_path](int r, const QString& column) {
        if (column != u"path") return;
        put_path(r, choose_file(this, current_session(), make_filter_entry({}, QStringLiteral("All files (*.*)"))));
    });
    connect(open, &QPushButton::clicked, this, [this] {
        const int r = files_->current_row();
        if (r >= 0) open_file(this, files_->text(r, QStringLiteral("path")));
    });
    connect(send, &QPushButton::clicked, this, [this] { send_request(); });
}

// Reads the projects anew and gives them to every list that offers them, not only to the one being
// opened, so the goods, purchase and money panels agree.
void payam::refill_projects() {
    std::vector<QStringList> values;
    for (const auto& p : store_.projects()) values.push_back({p.first, p.second});
    const db::row_set rows = rows_of({QStringLiteral("projeh_code"), QStringLiteral("projeh_name")}, values);
    // One project list serves the request lines of both panels and the money request.
    for (auto* l : request_tabs_->findChildren<widgets::grid_drop_down*>(QStringLiteral("projeh_DropDown"))) {
        // Both line grids name their list alike, so this runs once for each of the two panels.
        l->set_rows(rows);
        l->reset();
    }
    if (auto* money = request_tabs_->findChild<widgets::lookup_combo*>(QStringLiteral("mprojeh"))) {
        // The text and its code are taken before the rows are replaced, because chosen_code looks
        // the code up in the old rows and its position refers to them.
        const QString shown = money->currentText();
        const QString code = chosen_code(money);
        money->set_rows(rows);
        // The same project is found again by its code, which still works if it has moved or been
        // renamed. If it is gone, or the text had no code, the text that was shown is put back and
        // the user's entry is not lost.
        if (code.isEmpty() || !money->select_value(code)) money->setEditText(shown);
    }
}

// Collects the boxes of one kind into a request_panel by object name, without checking anything;
// send_request passes the result to check_request. Only the fields of that kind are filled, the
// rest stay at their defaults. Goods and purchase requests are not read here.
request_panel payam::read_panel(request_kind k) const {
    auto text = [this](const QString& name) -> QString {
        // Masked boxes are tried first because they are line edits too: the next line would find
        // them and return text() where masked_text() is wanted. A name that no box has gives an
        // empty string.
        if (auto* m = findChild<widgets::masked_edit*>(name)) return m->masked_text();
        if (auto* e = findChild<QLineEdit*>(name)) return e->text();
        if (auto* c = findChild<QComboBox*>(name)) return c->currentText();
        if (auto* t = findChild<QTextEdit*>(name)) return t->toPlainText();
        return {};
    };
    request_panel p;
    p.kind = k;
    // The suffix gives three names at once: for a loan "vam" yields person_vam, person_name_vam
    // and mvam. Kinds without person boxes of their own, such as general and money, fall to "mor"
    // and take those of the leave panel.
    const char* s = k == request_kind::mission ? "mar" : k == request_kind::advance ? "mos" : k == request_kind::loan ? "vam" : "mor";
    const QString sx = QString::fromLatin1(s);
    p.person = text(QStringLiteral("person_") + sx);
    p.person_name = text(QStringLiteral("person_name_") + sx);
    p.type = text(QStringLiteral("m") + sx);
    switch (k) {
    case request_kind::leave:
        p.days = text(QStringLiteral("mday"));
        p.hours = text(QStringLiteral("mclock"));
        p.date1 = text(QStringLiteral("mdate1_mor"));
        p.date2 = text(QStringLiteral("mdate2_mor"));
        p.description = text(QStringLiteral("mattach_mor"));
        break;
    case request_kind::mission:
        p.days = text(QStringLiteral("mday_mar"));
        p.hours = text(QStringLiteral("mclock_mar"));
        p.minutes = text(QStringLiteral("mminute_mar"));
        p.date1 = text(QStringLiteral("mdate1_mar"));
        p.date2 = text(QStringLiteral("mdate2_mar"));
        p.description = text(QStringLiteral("mattach_mar"));
        break;
    case request_kind::advance:
        p.amount = text(QStringLiteral("mmoney_mos"));
        p.description = text(QStringLiteral("mattach_mos"));
        break;
    case request_kind::loan:
        p.amount = text(QStringLiteral("mmoney_vam"));
        p.instalments = text(QStringLiteral("magsat_vam"));
        p.description = text(QStringLiteral("mattach_vam"));
        break;
    case request_kind::general: p.description = text(QStringLiteral("mattach_nameh")); break;
    case request_kind::goods:
    // These two have lines instead of single fields; send_request reads their grids into a
    // goods_request itself.
    case request_kind::purchase: break;
    case request_kind::money: {
        p.amount = text(QStringLiteral("mmoney"));
        p.centre_name = text(QStringLiteral("mcenter"));
        p.project_name = text(QStringLiteral("mprojeh"));
        p.contract = text(QStringLiteral("mgharar"));
        p.description = text(QStringLiteral("mattach_money"));
        // The name and the code are kept apart: the name is the text as shown, the code comes from
        // the list and is empty when no row has that text.
        p.centre_code = chosen_code(findChild<widgets::lookup_combo*>(QStringLiteral("mcenter")));
        p.project_code = chosen_code(findChild<widgets::lookup_combo*>(QStringLiteral("mprojeh")));
        break;
    }
    }
    return p;
}

void payam::clear_panel(request_kind k) {
    // The place of the kind in tab_kinds is its tab index, so a loan is tab 2. A kind missing from
    // the table gives an index past the last tab, for which widget() returns null, and the next
    // line leaves.
    QWidget* w = request_tabs_->widget(int(std::find(std::begin(tab_kinds), std::end(tab_kinds), k) - std::begin(tab_kinds)));
    if (!w) return;
    // The personnel code and name stay, so the same employee can send again.
    for (auto* e : w->findChildren<QLineEdit*>())
        if (!e->isReadOnly() && !qobject_cast<widgets::masked_edit*>(e)) e->clear();
    // Masked boxes are left out of the loop above because plain clear() is not how a date box is
    // emptied; the dates go through clear_date, as when the sheet is built.
    for (auto* d : w->findChildren<widgets::jalali_date_edit*>()) d->clear_date();
    for (auto* c : w->findChildren<QComboBox*>()) {
        // A lookup box is a QComboBox too, so it is sorted out first. It also has a row position
        // to drop, which the lines for plain lists below would not do.
        if (auto* l = qobject_cast<widgets::lookup_combo*>(c)) {
            l->refresh();  // stands on no row
            l->setEditText(QString());
            continue;
        }
        // Index -1 means nothing chosen, the state in which combo() leaves a new list. An editable
        // list also has its typed text emptied.
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
    }
    for (auto* t : w->findChildren<QTextEdit*>()) t->clear();
}

// Runs a check of the sheet and moves the referral grid to match the outcome. `rows` must be the
// grid's rows in their present order, as an index into it is used as a grid row. Goods requests
// and the other kinds both go through here.
void payam::walk_recipients(const std::vector<referral_row>& rows, const std::function<void()>& check) {
    try {
        check();
    } catch (const refusal& r) {
        // A row without a recipient: the grid stays on it.
        if (r.message() == blank_recipient_message())
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].recipient.trimmed().isEmpty()) {
                    request_grid_->set_current(int(i), QStringLiteral("arja"));
                    break;
                }
        // The refusal is passed on unchanged, so the caller's guard still deals with it. Refusals
        // for other reasons also end here, but leave the grid where it stood.
        throw;
    }
    // After a passed check the grid goes back to its first row; an empty grid has no row to stand
    // on.
    if (request_grid_->row_count() > 0) request_grid_->set_current(0, QStringLiteral("arja"));
}

// Sends the request of the tab in front. The order is rights, reading, checks, question, sending,
// and only then clearing, so a refusal or a "no" at any step leaves what the user typed. Goods and
// purchase take a branch of their own, as their lines are read from a grid.
void payam::send_request() {
    const int tab = request_tabs_->currentIndex();
    if (tab < 0 || tab >= int(std::size(tab_kinds))) return;
    const request_kind k = tab_kinds[tab];
    // Set only after the send has returned. A refusal, a failure or a "no" leaves the guarded
    // block early with this still false, and nothing below is cleared.
    bool sent = false;
    guarded(this, QStringLiteral("arja"), [&] {
        // The rights are read afresh from the profile, in the action itself.
        const std::optional<automation_profile> p = store_.profile();
        if (!p) throw refusal(no_profile_message());
        // Safe to read the profile here only because the line above refuses when there is none.
        if (!request_allowed(*p, k)) throw refusal(request_right_message(k));
        if (k == request_kind::goods || k == request_kind::purchase) {
            const bool purchase = k == request_kind::purchase;
            goods_request r;
            r.purchase = purchase;
            QWidget* w = request_tabs_->widget(tab);
            r.unit = w->findChild<QComboBox*>(purchase ? QStringLiteral("vahead_kharid") : QStringLiteral("vahead_REQUEST"))->currentText();
            r.person =
                w->findChild<QComboBox*>(purchase ? QStringLiteral("person_list_kharid") : QStringLiteral("person_list_vahead"))->currentText();
            auto* lines = w->findChild<widgets::data_grid*>(purchase ? QStringLiteral("SSDBGrid_list_kharid")
                                                                      : QStringLiteral("SSDBGrid_list_request"));
            // Rows are copied as they stand, blank ones included; it is check_goods_request that
            // judges them, with the required fields of this kind at hand.
            for (int i = 0; i < lines->row_count(); ++i) {
                request_line l;
                // Each pair joins a member of the line to its column, so one loop copies the six
                // cells. A new field needs a pair here and a column in build_requests.
                for (auto [field, column] : {std::pair{&l.part, "part"}, std::pair{&l.quantity, "quantity"},
                                             std::pair{&l.center, "center"}, std::pair{&l.projeh, "projeh"},
                                             std::pair{&l.gharar, "gharar"}, std::pair{&l.description, "description"}})
                    *field = lines->text(i, QString::fromLatin1(column));
                r.lines.push_back(l);
            }
            r.description = w->findChild<QTextEdit*>(purchase ? QStringLiteral("mattach_kharid") : QStringLiteral("mattach_request"))
                                ->toPlainText();
            r.required = required_[purchase ? 1 : 0];
            // The referral rows are read once and used for both the check and the send, so what
            // was checked is what goes out.
            const auto rows = request_grid_->rows();
            walk_recipients(rows, [&] { check_goods_request(store_.context(), r, subject_->currentText(), rows); });
            if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ..... ادامه "))) return;
            send_goods_request(store_.context(), r, subject_->currentText(), rows);
            // The lines and the description are cleared here because clear_panel is not called for
            // these two kinds. The unit and the person stay chosen for the next request.
            lines->clear_rows();
            w->findChild<QTextEdit*>(purchase ? QStringLiteral("mattach_kharid") : QStringLiteral("mattach_request"))->clear();
            sent = true;
            return;
        }
        // Read once: the same values are checked, quoted in the question and sent.
        const request_panel panel = read_panel(k);
        check_request(panel);
        const auto rows = request_grid_->rows();
        walk_recipients(rows, [&] { check_request_sheet(k, subject_->currentText(), rows); });
        std::vector<attached_file> files;
        // The files are read before the question, so a file that cannot be taken stops the request
        // while nothing has been sent. Rows without a path are skipped, and each file carries the
        // trimmed subject as its description.
        for (int r = 0; r < files_->row_count(); ++r) {
            const QString path = files_->text(r, QStringLiteral("path")).trimmed();
            if (path.isEmpty()) continue;
            // Only a general request puts its paths through this extra check; the other kinds go
            // straight to reading the file.
            if (k == request_kind::general) check_message_path(path, QStringLiteral("SSDBGrid6"), false);
            files.push_back(read_attachment(path, subject_->currentText().trimmed()));
        }
        const QString ask = confirmation_text(panel, current_session().user_name);
        if (!active_prompts().yes_no_big(this, ask)) return;
        // The namespace is needed: inside the class the plain name finds this method and hides the
        // free function. The sender is the person of the profile read at the start of this action.
        office::send_request(store_.context(), panel, subject_->currentText(), rows, files, p->person);
        sent = true;
    });
    if (!sent) return;
    // Reached only after a send. The file list, the referrals and the subject are shared by all
    // tabs, so they are emptied for every kind and do not slip into a request of another tab.
    files_->clear_rows();
    request_grid_->clear_rows();
    subject_->setCurrentIndex(-1);
    subject_->setEditText(QString());
    // Only the panel that was sent is emptied; drafts on the other tabs stay.
    if (k != request_kind::goods && k != request_kind::purchase) clear_panel(k);
    active_prompts().notice(this, u(" ارسال شد "));
}

}  // namespace office
