/*
 * Supplies the shared working parts of the treasury cash and cheque screens: number parsing and
 * display, coded search boxes, document buttons, the picture tab, the find-by-number boxes and the
 * grid helpers. Text is parsed on the way in, where unreadable figures raise a refusal, and
 * formatted on the way out, where zero mostly shows as blank. Button and lookup work mostly runs
 * inside the screen's `guarded` under the control's object name, so handlers refuse by throwing.
 * Many lambdas hold the session and screen by reference and read boxes when clicked, so both
 * objects must outlive the controls. Builders come before use: the automation grids must be built
 * before they are shown or cleared, and coded boxes bound before stored codes are shown in them.
 */
#include "treasury/treasury_screen_parts.h"

#include <algorithm>

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "documents/document_screen.h"
#include "library/document_referral.h"
#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/picture_scan.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "treasury/review/review_screen.h"
#include "treasury/treasury_final_dialog.h"
#include "treasury/treasury_store_parts.h"

namespace treasury {

// Keeps a name box and a code box in step with the list. A serial of 0 means nothing is chosen:
// the name goes blank and the code becomes `no_code`. An entry with serial 12 puts its trimmed
// text in one box and "12" in the other. Only a change of index updates them, so the code box gets
// its starting value here.
void add_account_companions(QComboBox* list, const char* name_box, const char* code_box, const QString& no_code) {
    QLineEdit* name = widgets::text_box(list->parentWidget(), name_box, 0, true);
    QLineEdit* code = widgets::text_box(list->parentWidget(), code_box, 0, true);
    code->setText(no_code);
    QObject::connect(list, &QComboBox::currentIndexChanged, name, [list, name, code, no_code] {
        const qint64 serial = list->currentData().toLongLong();
        name->setText(serial == 0 ? QString() : list->currentText().trimmed());
        code->setText(serial == 0 ? no_code : QString::number(serial));
    });
}

// Builds a two-column list, serial and name, that shows the name in the closed box. Model and view
// are children of the box and go with it.
void set_account_entries(QComboBox* box, const QString& caption,
                         const std::vector<std::pair<qint64, QString>>& accounts) {
    auto* model = new QStandardItemModel(0, 2, box);
    model->setHorizontalHeaderLabels({QStringLiteral("serial"), caption});
    auto add = [&](const QString& serial, const QString& text, qint64 data) {
        auto* name = new QStandardItem(text);
        // The serial is stored on the name item because QComboBox reads `currentData` from its
        // model column, which is set to 1 below. Stored on the serial item it would not be found,
        // and the account companions would take every choice for none.
        name->setData(data, Qt::UserRole);
        model->appendRow({new QStandardItem(serial), name});
    };
    // The blank first row carries serial 0, so the user can go back to no account.
    add(QString(), QString(), 0);
    for (const auto& [serial, text] : accounts) add(QString::number(serial), text.trimmed(), serial);
    box->setModel(model);
    box->setModelColumn(1);
    auto* view = new QTableView(box);
    // Whole rows are selected, so a click on the serial picks the same entry as a click on the
    // name.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->setMinimumWidth(300);
    box->setView(view);
}

// Lays the tabs over the whole screen, which must not have a layout yet, since a widget takes only
// one.
QTabWidget* screen_tabs(QWidget* screen) {
    auto* outer = new QVBoxLayout(screen);
    auto* tabs = new QTabWidget(screen);
    // The find boxes look the tabs up by this name to return to the first tab after a search.
    // Renaming it would silently stop that.
    tabs->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs);
    return tabs;
}

QString money_text(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}

namespace {

const QString bad_number = QStringLiteral(" عدد وارد شده معتبر نيست ");

// A typed number rounded to whole units (half away from zero); empty when the text is no number.
// Read as whole units, so that the longest amount a box takes (15 digits) is read too.
std::optional<qint64> whole_of(const QString& text) {
    qint64 v = 0;
    if (!core::detail::parse_fixed(text.trimmed(), 0, core::rounding::half_away, v, true)) return std::nullopt;
    return v;
}

// A whole number with ("###,###") or without ("######") separators; 0 shows nothing.
QString whole_text(qint64 v, bool grouping) {
    return v == 0 ? QString() : core::money::from_rials(v).format(grouping);
}

}  // namespace

// Raises a refusal for unreadable text instead of returning zero, so a typing mistake cannot be
// stored as an empty amount. Callers have to let the refusal through.
core::money money_of(const QString& text) {
    const auto m = core::money::parse(text.trimmed());
    if (!m) throw refusal(bad_number);
    return *m;
}

// The refusal carries `focus`, the name of the box at fault, which the other two parsers here do
// not give.
qint64 whole_number_of(const QString& text, const QString& focus) {
    // Leaf, book, letter and voucher numbers count from 1 (0 or nothing for none): their boxes take
    // digits only, and a sign, typed or pasted, makes no such number.
    const QString t = text.trimmed();
    // The sign is tested on the text before parsing, because the value alone would not show it:
    // "-0" is refused here although it equals zero.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) throw refusal(bad_number, focus);
    const auto m = core::money::parse(t);
    if (!m || m->rials() < 0) throw refusal(bad_number, focus);
    return m->rials();
}

core::quantity figure_of(const QString& text) {
    const auto q = core::quantity::parse(text.trimmed());
    if (!q) throw refusal(bad_number);
    return *q;
}

// Shows at most two decimals and at least one. Zeros are cut from the end while more than one
// digit follows the point, so "12.50" becomes "12.5", "12.00" becomes "12.0", and a text without a
// point, "12", becomes "12.0".
QString currency_text(core::quantity q, bool grouping) {
    QString t = q.format(2, grouping);
    if (!t.contains(QLatin1Char('.'))) t += QStringLiteral(".0");
    while (t.endsWith(QLatin1Char('0')) && t.section(QLatin1Char('.'), 1).size() > 1) t.chop(1);
    return t;
}

QString figure_text(core::quantity q, int places) {
    return q.is_zero() ? QString() : q.format(places, true);
}

// Switches a box between its typing form, without separators and aligned left, and its resting
// form, grouped and aligned right. Text that cannot be parsed stays as typed, so the user can
// still correct it.
void reformat_amount_box(QLineEdit* box, amount_kind kind, bool editing) {
    // The resting length is the typing length plus room for the separators: 12 digits need 3 (15),
    // 15 digits need 4 (19) and 9 digits need 2 (11). A change to one number of a pair needs the
    // matching change to the other.
    const int length = kind == amount_kind::currency || kind == amount_kind::money ? (editing ? 12 : 15)
                       : kind == amount_kind::long_money                           ? (editing ? 15 : 19)
                                                                                   : (editing ? 9 : 11);
    QString text = box->text();
    // Currency keeps its decimals, while the other kinds are rounded to whole units. The blank
    // test keeps an empty currency box empty instead of filling it with a formatted zero; for
    // whole amounts, `whole_text` already turns 0 into nothing.
    if (kind == amount_kind::currency) {
        if (const auto q = core::quantity::parse(text.trimmed()); q && !text.trimmed().isEmpty())
            text = currency_text(*q, !editing);
    } else if (const auto v = whole_of(text)) {
        text = whole_text(*v, !editing);
    }
    // Signals are blocked so that reformatting does not reach listeners as an edit by the user.
    // The former state is restored at the end, which keeps a block set by the caller in force.
    const bool blocked = box->blockSignals(true);
    // The limit is set before the text because QLineEdit cuts text that exceeds it. It is raised
    // to the length of the text where that is longer, so reformatting never loses digits.
    box->setMaxLength(std::max<int>(length, int(text.size())));
    box->setText(text);
    box->setAlignment(editing ? Qt::AlignLeft : Qt::AlignRight);
    box->blockSignals(blocked);
}

namespace {

// Event filter that aligns a line edit left when it gains focus and right when it loses it.
class focus_alignment : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            if (e->type() == QEvent::FocusIn) box->setAlignment(Qt::AlignLeft);
            if (e->type() == QEvent::FocusOut) box->setAlignment(Qt::AlignRight);
        }
        // False passes the event on, so the box still does its own focus handling, such as showing
        // the cursor.
        return false;
    }
};

}  // namespace

// The filter is a child of the box and is deleted with it. One call for each box is enough, as a
// further call would install a second filter. The alignment is set here too, because the filter
// acts only on the next focus change.
void align_left_while_focused(QLineEdit* box) {
    box->setAlignment(Qt::AlignRight);
    box->installEventFilter(new focus_alignment(box));
}

// The names mix the Arabic and Persian forms of the letter kaf, which QString comparison tells
// apart. Respelling an entry therefore changes which texts equal it.
QStringList drawee_bank_names() {
    return {QStringLiteral("ملي"),         QStringLiteral("ملت"),         QStringLiteral("صادرات"),
            QStringLiteral("تجارت"),       QStringLiteral("كشاورزي"),     QStringLiteral("توسعه صادرات"),
            QStringLiteral("مسكن"),        QStringLiteral("رفاه"),        QStringLiteral("پارسيان"),
            QStringLiteral("سامان"),       QStringLiteral("مهر"),         QStringLiteral("بانک آينده"),
            QStringLiteral("اقتصاد نوين"), QStringLiteral("انصار"),       QStringLiteral("ايران زمين"),
            QStringLiteral("پاسارگاد"),    QStringLiteral("توسعه تعاون"), QStringLiteral("حکمت ايرانيان"),
            QStringLiteral("خاورميانه"),   QStringLiteral("دي"),          QStringLiteral("سپه"),
            QStringLiteral("سرمايه"),      QStringLiteral("سينا"),        QStringLiteral("شهر"),
            QStringLiteral("صنعت و معدن"), QStringLiteral("رسالت"),       QStringLiteral("قوامين"),
            QStringLiteral("گردشگري"),     QStringLiteral("مهر اقتصاد"),  QStringLiteral("کارآفرين"),
            QStringLiteral("پست بانک")};
}

// Only the kind "1" is passed on as true; every other text, a blank one included, counts as false.
// Both texts are trimmed first, so padded values work.
void open_person_master(QWidget* owner, session_state& session, const QString& person_kind, const QString& code) {
    open_person_screen(owner, session, person_kind.trimmed() == QLatin1String("1"), code.trimmed());
}

// Opens the accounting voucher with the number `paygir`, where 0 means the document has none. The
// checks run in a fixed order: a missing voucher is reported first, then a missing right, and only
// then does 0 end the call quietly. A user without the right is thus refused even for a document
// without a voucher.
void open_voucher_of(documents::document_screen& screen, session_state& session, qint64 paygir) {
    if (paygir != 0 && !cash_store(treasury_context::from(session)).voucher_exists(paygir))
        throw refusal(QStringLiteral(" اين شماره سند وجود ندارد "));
    if (!session.has_right(QStringLiteral("MENU_AMKAN_ROYAT")))
        throw refusal(QStringLiteral(" رويت سند امكان پذير نيست ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (paygir == 0) return;
    open_named_screen_on(&screen, QStringLiteral("hasab_sanad_view"), QStringLiteral("سند حسابداري"), paygir);
}

QString treasury_delete_question() {
    return QStringLiteral(
               " توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از عمل حذف "
               "كليه كاربران از صفحه سند خارج شده باشند ") +
           QStringLiteral("\r\r") + QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
}

// Puts the person list and a button for the person's record in one row. The row is returned
// without a parent, so the caller has to add it to a layout.
QHBoxLayout* person_row_with_record(documents::document_screen& screen, session_state& session, QWidget* parent,
                                    QWidget* list, QLineEdit* kind, QLineEdit* code) {
    auto* record = new QPushButton(QStringLiteral("..."), parent);
    record->setObjectName(QStringLiteral("SSCommand1"));
    record->setToolTip(QStringLiteral("پرونده شخص"));
    auto* row = new QHBoxLayout;
    row->addWidget(list, 1);
    row->addWidget(record);
    // Kind and code are read at the click, not when the row is built, so the record opened is that
    // of the person chosen at that moment.
    QObject::connect(record, &QPushButton::clicked, &screen, [&screen, &session, kind, code] {
        screen.guarded(QStringLiteral("SSCommand1"),
                       [&] { open_person_master(&screen, session, kind->text(), code->text()); });
    });
    return row;
}

widgets::lookup_combo* contract_box(documents::document_screen& screen, session_state& session, QWidget* parent) {
    widgets::lookup_combo* box = widgets::lookup_box(parent, "mgharar");
    box->set_columns({widgets::make_column("mozoh", "موضوع قرارداد", 200),
                      widgets::make_column("person_name", "طرف قرارداد", 180),
                      widgets::make_column("date", "تاريخ", 90), widgets::make_column("number", "شماره", 80)});
    // The closed box shows the contract number, although the list itself starts with the subject.
    box->set_display_column(QStringLiteral("number"));
    if (box->lineEdit()) box->lineEdit()->setMaxLength(20);
    screen.guarded(QStringLiteral("mgharar"),
                   [&] { box->set_rows(final_contracts(*session.conn, session.company)); });
    // Clears the text after the rows are set, so the box starts with no contract showing.
    box->setEditText(QString());
    return box;
}

// The order matters: `cheque_person_box` pairs its captions with these columns by position, so a
// column added or moved here needs the same change there.
QStringList cash_person_columns() {
    return {QStringLiteral("serial"), QStringLiteral("no_person"), QStringLiteral("name")};
}

// All three columns have a caption here, and `bind_coded_box` shows each captioned column even
// where the catalogue marks it hidden.
coded_box cheque_person_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code, QLineEdit* person_kind) {
    coded_box b{box, chosen, code, person_kind};
    b.columns = cash_person_columns();
    b.captions = {QStringLiteral("سريال"), QStringLiteral("no_person"), QStringLiteral("نام")};
    return b;
}

coded_box cheque_center_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code) {
    coded_box b{box, chosen, code};
    b.columns = {QStringLiteral("center_code"), QStringLiteral("center_name")};
    b.captions = {QStringLiteral("مركز"), QStringLiteral("نام")};
    return b;
}

coded_box cheque_projeh_box(widgets::lookup_combo* box, QLineEdit* chosen, QLineEdit* code) {
    coded_box b{box, chosen, code};
    b.columns = {QStringLiteral("projeh_code"), QStringLiteral("projeh_name")};
    b.captions = {QStringLiteral("پروژه"), QStringLiteral("نام")};
    return b;
}

// Ties a search box to its companions: `chosen` remembers the last name accepted from the list,
// `code` holds what is stored, and `person_kind`, where there is one, holds the person's kind. The
// steps are filling the list, ordering its columns, then wiring the choice and the leave check.
// Call it once for each box, as every call adds another connection.
void bind_coded_box(documents::document_screen& screen, session_state& session, lookup_lists& lists, const coded_box& b,
                    const QString& kind, const QString& confine_center) {
    widgets::lookup_combo* box = b.box;
    screen.guarded(box->objectName(), [&] {
        if (confine_center.trimmed().isEmpty()) {
            bind_lookup(box, lists, session, kind);
            return;
        }
        // A user confined to a centre is offered that centre alone: a copy that is not re-read.
        const lookup_kind* k = lists.catalogue().find(kind);
        // The lists come from the shared lookup cache of this company, and rows of other centres
        // are dropped from the copy only, so other boxes still see the full list. Centre codes are
        // compared trimmed.
        const db::row_set& all = lists.rows(*session.conn, session.company, kind);
        const QStringList columns = all.columns();
        std::vector<QVector<QVariant>> rows;
        for (int i = 0; i < all.record_count(); ++i) {
            if (all.value_at(i, QStringLiteral("center_code")).toString().trimmed() != confine_center.trimmed())
                continue;
            QVector<QVariant> r;
            for (int j = 0; j < columns.size(); ++j) r << all.value_at(i, j);
            rows.push_back(r);
        }
        std::vector<widgets::grid_column> shown;
        for (const lookup_column& lc : k->columns)
            shown.push_back(documents::document_column(lc.name, lc.caption, {}, lc.width, lc.visible));
        // Columns, display column and value column are set by hand here because `bind_lookup` is
        // not called on this path.
        box->set_columns(shown);
        box->set_display_column(k->display_column);
        box->set_value_column(k->value());
        box->set_rows(db::row_set(columns, rows));
    });
    // The columns in the order the screen gives; a centre or project list shows its code first.
    QStringList order = b.columns;
    // These defaults apply only when the caller gave no columns of its own. Other kinds without an
    // order keep the columns set above.
    if (order.isEmpty() && kind == QLatin1String("list_center"))
        order = {QStringLiteral("center_code"), QStringLiteral("center_name")};
    if (order.isEmpty() && kind == QLatin1String("list_projeh"))
        order = {QStringLiteral("projeh_code"), QStringLiteral("projeh_name")};
    // Rebuilds the columns by walking the wanted order and looking each name up in the catalogue.
    // A catalogue column that is not in the order is left out, and a wanted name unknown to the
    // catalogue is skipped. Captions go by position: with three columns and one caption, the
    // second and third keep the catalogue's caption and visibility.
    if (const lookup_kind* k = lists.catalogue().find(kind); k && !order.isEmpty()) {
        std::vector<widgets::grid_column> shown;
        for (int i = 0; i < order.size(); ++i)
            for (const lookup_column& lc : k->columns)
                if (lc.name == order[i])
                    // A column the screen captions itself is shown.
                    shown.push_back(widgets::make_column(lc.name, b.captions.value(i, lc.caption), lc.width,
                                                         lc.visible || i < b.captions.size()));
        box->set_columns(shown);
    }
    // Read after the list is bound, since binding decides which column the box displays. The leave
    // check compares the typed text with this column.
    const QString name_column = box->display_column();
    // The pointers are copied out because `b` is only a reference to the caller's object, which
    // may be gone by the time the lambdas below run.
    QLineEdit *chosen = b.chosen, *code = b.code, *person_kind = b.person_kind;
    const bool keeps_code = b.keeps_code_when_emptied;
    // Copies code and kind from the current row of the list, so it may only be called when that
    // row is the one meant.
    auto take_row = [box, code, person_kind] {
        code->setText(box->value().toString().trimmed());
        if (person_kind) person_kind->setText(box->value(QStringLiteral("no_person")).toString().trimmed());
    };
    QObject::connect(box, &widgets::lookup_combo::chosen, &screen, [box, chosen, take_row](int) {
        chosen->setText(box->currentText().trimmed());
        take_row();
    });
    QWidget* owner = &screen;
    // Lets the user leave only with an empty box or with the name last accepted. With "ABC"
    // chosen, leaving the text "AB" brings the message and false, and the companions keep their
    // values.
    box->set_leave_check([owner, box, chosen, code, person_kind, keeps_code, name_column, take_row] {
        const QString typed = box->currentText().trimmed();
        if (!typed.isEmpty() && typed != chosen->text().trimmed()) {
            active_prompts().message(owner, not_in_list_text());
            return false;
        }
        if (typed.isEmpty()) {
            // An emptied search box keeps its code and chosen name (the search skips an empty
            // box); on a document nothing chosen is stored as the code "0", as a new one holds it.
            if (keeps_code) return true;
            chosen->clear();
            code->setText(QStringLiteral("0"));
            if (person_kind) person_kind->setText(QStringLiteral("0"));
            return true;
        }
        // The code is taken again only if the current row really shows the typed name. Otherwise,
        // for instance with no current row, the code already held stays, so merely passing through
        // the box cannot replace it.
        if (box->position() >= 0 && box->value(name_column).toString().trimmed() == typed) take_row();
        return true;
    });
}

// Works in the opposite direction from choosing: the stored code is already in the code box, and
// the name and person kind are looked up from it. Call it after the code boxes are filled. A code
// not found in the list empties the search box and the chosen name, but the code box is left as it
// was.
void show_coded_boxes(const std::vector<coded_box>& boxes) {
    for (const coded_box& b : boxes) {
        const QString value = b.code->text().trimmed();
        if (!value.isEmpty() && b.box->select_value(value)) {
            b.chosen->setText(b.box->currentText().trimmed());
            if (b.person_kind) b.person_kind->setText(b.box->value(QStringLiteral("no_person")).toString().trimmed());
        } else {
            b.box->setCurrentIndex(-1);
            b.box->setEditText(QString());
            b.chosen->clear();
            // No person shown is of kind "0", not of the kind shown before.
            if (b.person_kind) b.person_kind->setText(QStringLiteral("0"));
        }
    }
}

// Adds the finalisation button and the referral button to the bar, followed by a stretch that
// keeps them together. `shown_serial` is copied into the click handler and may be empty, in which
// case nothing is shown again afterwards.
QPushButton* add_document_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* bar, int kind,
                                  const std::function<qint64()>& shown_serial, const QString& final_caption) {
    // `final` is a valid variable name here, as C++ gives the word a special meaning only in class
    // and virtual function declarations.
    auto* final = new QPushButton(final_caption, &screen);
    final->setObjectName(QStringLiteral("final"));
    bar->addWidget(final);
    // The treasury kinds 1 to 4 give the numbers 14 to 17 here, so a new kind must not run into a
    // number used elsewhere.
    add_referral_button(&screen, bar, session, QStringLiteral("MENU_NAGAD_SEND2AUTO"), 13 + kind);
    bar->addStretch(1);
    documents::document_screen* s = &screen;
    // The document is shown again only in the `shown` mode, so edits in progress are not
    // overwritten by the stored values.
    QObject::connect(final, &QPushButton::clicked, s, [s, &session, kind, shown_serial] {
        treasury_final_dialog dialog(session, kind, s);
        show_form(&dialog);
        // The document on the screen may have become final; the cash screens show it as it was
        // until it is shown again (their save reads the stored final mark itself).
        if (shown_serial && s->mode() == record_screen::screen_mode::shown)
            s->guarded(QStringLiteral("final"), [&] { s->show_serial(shown_serial()); });
    });
    return final;
}

// Creates the page with both grids and must run before `show` or `clear`, which use the grid
// pointers set here. `shaped_date` and `fourth_column` are read during the build, so they have to
// be set first. The page has no parent, and the caller must place it in one.
QWidget* automation_grids::build(documents::document_screen& screen) {
    Q_UNUSED(screen);
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto grid = [page](const char* name, std::vector<widgets::grid_column> columns) {
        auto* g = new widgets::data_grid(page);
        g->setObjectName(QString::fromLatin1(name));
        g->set_columns(std::move(columns));
        g->set_read_only(true);
        return g;
    };
    // `show` fills rows by position, so these eight columns and the eight values there must keep
    // the same order.
    referrals = grid(
        "SSDBGrid_auto",
        {widgets::make_column("faras", "فرستنده", 110),
         widgets::make_column("date", "تاريخ ارسال", 110)
             .with_entry_mask(shaped_date ? QStringLiteral("####/##/##") : QString()),
         widgets::make_column("arja", "گيرنده", 110), widgets::make_column("pasokh", "پاسخ گيرنده", 200),
         widgets::make_column("return_date", "تاريخ پاسخ", 110), widgets::make_column("sound", "نام پاسخ دهنده", 110),
         widgets::make_column("ok", "تاييد", 50), widgets::make_column("not_ok", "عدم تاييد", 60)});
    // The approved and refused flags show as boxes.
    for (const char* flag : {"ok", "not_ok"}) widgets::show_as_check_box(referrals, QString::fromLatin1(flag));
    std::vector<widgets::grid_column> log{widgets::make_column("carbar", "نام کاربر", 130),
                                          widgets::make_column("amal", "نوع عمل", 100),
                                          widgets::make_column("zaman", "تاريخ / زمان", 160)};
    // `show` tests the same flag to add an empty fourth cell. Changing the flag between the two
    // calls would leave rows and columns of different widths.
    if (fourth_column) log.push_back(widgets::make_column(QStringLiteral("aa"), QString(), 60));
    history = grid("history", std::move(log));
    v->addWidget(referrals, 2);
    v->addWidget(history, 1);
    return page;
}

// Replaces the contents of both grids; rows from the document shown before are cleared first.
void automation_grids::show(const std::vector<cash_referral>& rs, const std::vector<cash_action>& actions) {
    clear();
    // The flag columns are drawn as check boxes and take text: "-1" for a set flag and "0" for a
    // cleared one.
    const auto tick = [](bool on) { return on ? QStringLiteral("-1") : QStringLiteral("0"); };
    for (const cash_referral& r : rs)
        referrals->add_row(
            {r.faras, r.zaman_arja, r.mahal, r.pasokh, r.zaman_pasokh, r.person_pasokh, tick(r.ok), tick(r.not_ok)});
    for (const cash_action& a : actions)
        history->add_row(fourth_column ? QStringList{a.carbar, a.amal, a.datetime, QString()}
                                       : QStringList{a.carbar, a.amal, a.datetime});
}

void automation_grids::clear() {
    referrals->clear_rows();
    history->clear_rows();
}

// Builds the picture tab: a viewer, a counter and nine buttons. Choosing a file, scanning and
// clearing change only the viewer; the store is written by `save` and `remove` alone. The object
// belongs to the screen, while the page has no parent until the caller places it.
treasury_pictures::treasury_pictures(documents::document_screen& screen, picture_access access)
    : QObject(&screen), screen_(screen), access_(std::move(access)) {
    page_ = new QWidget;
    auto* v = new QVBoxLayout(page_);
    view_ = new widgets::picture_panel(page_);
    view_->setObjectName(QStringLiteral("ImgEdit1"));
    // A picture shows at its own size; the zoom button fits it to the area.
    view_->set_fit(false);
    v->addWidget(view_, 1);
    situation_ = new QLineEdit(page_);
    situation_->setObjectName(QStringLiteral("picture_situation"));
    situation_->setReadOnly(true);
    auto* buttons = new QGridLayout;
    buttons->addWidget(situation_, 0, 0);
    // Each first text is the button's object name and also the key by which `on` finds it below,
    // so the two places must agree.
    const std::pair<const char*, const char*> names[] = {
        {"mfind", "انتخاب"},           {"mclear", "پاك كن"},           {"mprint", "چاپ"},
        {"mzoom", "بزرگ نمايي"},       {"mscanner", "اسكنر"},          {"picture_save", "ذخيره تصوير"},
        {"picture_pre", "تصوير قبلي"}, {"picture_next", "تصوير بعدي"}, {"picture_delete", "حذف تصوير"}};
    // Column 0 of the row holds the counter, so the buttons start at 1.
    int column = 1;
    for (const auto& [name, caption] : names) {
        auto* b = widgets::push_button(page_, name, QString::fromUtf8(caption));
        buttons->addWidget(b, 0, column++);
    }
    v->addLayout(buttons);
    // Finds a button by name and runs its work through the screen's guard. It needs the buttons to
    // exist already, so it comes after the loop. The name pointer may be kept in the handler
    // because every caller passes a string literal.
    auto on = [&](const char* name, auto work) {
        auto* b = page_->findChild<QPushButton*>(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this,
                [this, name, work] { screen_.guarded(QString::fromLatin1(name), work); });
    };
    on("mfind", [this] {
        // A cancelled dialog returns an empty path and leaves the viewer as it was.
        const QString path = QFileDialog::getOpenFileName(&screen_, QString(), QString(), picture_file_filter());
        if (!path.isEmpty() && view_->load_file(path)) view_->set_fit(false);
    });
    // Empties the viewer but keeps the current number, so a file loaded next can still be saved
    // over that stored picture.
    on("mclear", [this] { view_->clear(); });
    on("mzoom", [this] {
        if (view_->is_displayed()) view_->set_fit(true, true);
    });
    on("mscanner", [this] { library::scan_into(&screen_, view_); });
    on("mprint", [this] { print_shown_picture(&screen_, view_); });
    on("picture_save", [this] { save(); });
    on("picture_next", [this] { step(+1); });
    on("picture_pre", [this] { step(-1); });
    on("picture_delete", [this] { remove(); });
}

void treasury_pictures::show_counter() {
    situation_->setText(QString::number(no_) + QStringLiteral(" از ") + QString::number(count_));
}

// Returns false for missing or unreadable bytes, on which `load` and `step` rely to avoid moving
// to a picture that is not on display. A success also ends the zoom left from the picture before.
bool treasury_pictures::show_picture(const QByteArray& bytes) {
    if (bytes.isEmpty() || !view_->set_bytes(bytes)) return false;
    view_->set_fit(false);
    return true;
}

void treasury_pictures::load() {
    // The tab loads the pictures of a document other than the one it last loaded.
    const qint64 serial = access_.shown_serial();
    // Coming back to the tab for the same document therefore keeps the picture reached. With
    // document 40 and three pictures, the first call loads and stores 40, and the next call ends
    // here.
    if (serial == loaded_serial_) return;
    view_->clear();
    // The number stays 0 unless picture 1 can be shown. From 0, the next button asks for picture 1
    // again and the delete button does nothing.
    no_ = 0;
    count_ = serial == 0 ? 0 : access_.count(serial);
    // Picture 1 shows with its counter; a document whose first picture is missing or empty
    // shows an empty counter and area.
    if (count_ > 0 && show_picture(access_.picture(serial, 1))) {
        no_ = 1;
        show_counter();
    } else {
        situation_->clear();
    }
    // A document without pictures is looked up again at the next load.
    loaded_serial_ = count_ > 0 ? serial : -1;
}

// Moves by `by` pictures within 1 to `count_`, the count last read. At either end, or with no
// document shown, nothing changes.
void treasury_pictures::step(int by) {
    const qint64 serial = access_.shown_serial();
    const int wanted = no_ + by;
    if (wanted < 1 || wanted > count_ || serial == 0) return;
    situation_->setText(QString::number(wanted) + QStringLiteral(" از ") + QString::number(count_));
    // Forward, a number that holds no picture (another user deleted one meanwhile) falls back to
    // the highest one, the numbers being kept without gaps; a picture that cannot be read leaves
    // the viewer as it was.
    QByteArray bytes = access_.picture(serial, wanted);
    int shown = wanted;
    // Null bytes mean that no picture has this number, whereas empty bytes that are not null mean
    // a stored picture without content. Only the first case looks for the last picture. If five
    // were counted and three remain, a step from 3 to 4 finds null and reads picture 3.
    if (by > 0 && bytes.isNull()) {
        shown = access_.count(serial);
        bytes = shown > 0 ? access_.picture(serial, shown) : QByteArray();
    }
    if (!show_picture(bytes)) return;
    // Set only after the picture is on display, so a failed step keeps the number of the one still
    // visible.
    no_ = shown;
}

void treasury_pictures::save() {
    // Pictures belong to a stored document: a new one is saved first.
    const qint64 serial = access_.shown_serial();
    if (!view_->is_displayed() || serial == 0) return;
    // The hook has no result that is looked at here, so it can stop the save only by throwing. It
    // runs before the questions, so the user is not asked about something that will be refused.
    if (access_.refuse_change) access_.refuse_change();
    // -1 stores nothing, 0 stores a new picture and a higher number replaces that picture. The
    // second question is asked only when the first is declined. With no current picture (0),
    // replacing means picture 1.
    int replace = -1;
    if (active_prompts().yes_no(
            &screen_, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد ")))
        replace = 0;
    else if (active_prompts().yes_no(&screen_, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق بر روي تصوير قبلي و "
                                                              "حذف تصوير قبلي كليد تاييد را بزنيد ")))
        replace = std::max(no_, 1);
    if (replace >= 0) {
        // Kept as an uncompressed bitmap of 8 bits a pixel, whatever file it was taken from.
        no_ = access_.keep(replace, widgets::indexed_bitmap(view_->stored_bytes()));
        // Marks the document as loaded. Without this, a first picture saved while the mark is
        // still -1 would make the next `load` clear the viewer and go back to picture 1.
        loaded_serial_ = serial;
        active_prompts().notice(&screen_, QStringLiteral(" ذخيره شد "));
    }
    // The count is read again even when both questions were declined, so the counter also takes in
    // pictures other users have added or deleted.
    count_ = access_.count(serial);
    show_counter();
}

void treasury_pictures::remove() {
    const qint64 serial = access_.shown_serial();
    // A current number of 0 means the viewer holds a picture that is not tied to a stored one, so
    // there is nothing to delete.
    if (serial == 0 || !view_->is_displayed() || no_ == 0) return;
    if (access_.refuse_change) access_.refuse_change();
    if (!active_prompts().yes_no(&screen_, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد ")))
        return;
    access_.remove(no_);
    // Must be read before stepping, because `step` checks its target against this count.
    count_ = access_.count(serial);
    if (count_ == 0) {
        no_ = 0;
        view_->clear();
        situation_->setText(QStringLiteral(" 0 , 0 "));
    } else {
        // The picture now at the deleted one's place, or the new last one.
        no_ = std::min(no_, count_) - 1;
        // The number was lowered by one so that this step lands on the right picture. Deleting 3
        // of 3 leaves two: min(3, 2) - 1 = 1, and the step shows 2. Deleting 1 of 3 gives 0, and
        // the step shows the new picture 1.
        step(+1);
    }
    active_prompts().notice(&screen_, QStringLiteral(" حذف شد "));
}

}  // namespace treasury

namespace treasury {

find_boxes::find_boxes(documents::document_screen& screen) : QObject(&screen), screen_(screen) {}

// Registers a hidden search box that opens on a double-click on `over`. `find` turns the typed
// number into a serial, `missing` is the notice when there is none, and `while_adding`, which may
// be empty, fills a new document from the serial found.
QLineEdit* find_boxes::add(QWidget* parent, const char* name, QLineEdit* over, finder find, QString missing,
                           std::function<void(qint64)> while_adding) {
    auto* box = widgets::text_box(parent, name, 20);
    filter_number_keys(box);
    box->hide();
    over->installEventFilter(this);
    entries_.push_back({box, over, std::move(find), std::move(missing), std::move(while_adding)});
    // The handler keeps the position and not a reference, because adding further boxes may move
    // the entries in memory.
    const size_t at = entries_.size() - 1;
    connect(box, &QLineEdit::editingFinished, this, [this, at] {
        // QLineEdit can report the end of editing twice, on Enter and again when focus is lost.
        // `find` hides the box first, so the second report is ignored here.
        if (!entries_[at].box->isHidden()) this->find(entries_[at]);
    });
    return box;
}

bool find_boxes::eventFilter(QObject* watched, QEvent* e) {
    // A review shows the one document it was opened on.
    if (e->type() == QEvent::MouseButtonDblClick && !screen_.read_only_mode())
        for (const entry& en : entries_)
            if (en.over == watched) open(en);
    // The double-click is passed on, so the field underneath still reacts in its usual way.
    return QObject::eventFilter(watched, e);
}

void find_boxes::open(const entry& e) {
    // While a new document is entered only a box that fills it opens.
    if (screen_.adding() && !e.while_adding) return;
    e.box->clear();
    e.box->show();
    e.box->raise();
    e.box->setFocus();
}

// Runs the search when typing ends. An empty text or the number already shown ends it without a
// message.
void find_boxes::find(const entry& e) {
    e.box->hide();
    const QString text = e.box->text().trimmed();
    if (text.isEmpty() || text == e.over->text().trimmed()) return;
    screen_.guarded(e.box->objectName(), [&] {
        // An empty result means not found and brings the notice; the document on the screen stays.
        const std::optional<qint64> serial = e.find(text);
        if (!serial) {
            active_prompts().notice(&screen_, e.missing);
            return;
        }
        // While a document is being added, the serial only fills the new one through the hook;
        // showing the found document would throw away the entry in progress.
        if (screen_.adding()) {
            if (e.while_adding) e.while_adding(*serial);
            return;
        }
        // The question about unsaved edits has to come before the other document is shown, since
        // showing it replaces them.
        if (!screen_.may_drop_edits()) return;
        screen_.show_serial(serial);
        if (auto* tabs = screen_.findChild<QTabWidget*>(QStringLiteral("SSTab1"))) tabs->setCurrentIndex(0);
    });
}

// Gives the row to move to, or -1 to stay. With numbers 10, 20, 30 and row 0 current, "20" gives
// 1, "10" gives -1 because that row is already current, and the unknown "99" gives 2, the last
// row.
int seek_cheque_row(const QStringList& numbers, int current, const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty() || numbers.isEmpty()) return -1;
    if (current >= 0 && current < numbers.size() && numbers[current].trimmed() == t) return -1;
    // With duplicate numbers the first one wins, unless the current row already holds the number,
    // which the test above lets stand.
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i].trimmed() == t) return i;
    return int(numbers.size()) - 1;
}

// Adds a hidden search frame that a click on the caption of the number column opens and the end of
// typing closes.
QWidget* add_cheque_seek(QWidget* parent, widgets::data_grid* grid, const QString& number_column) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("check_Frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* h = new QHBoxLayout(frame);
    h->addWidget(new QLabel(QStringLiteral("لطفا شماره چک را وارد نماييد"), frame));
    auto* box = widgets::text_box(frame, "seek_check", 20);
    filter_number_keys(box);
    h->addWidget(box);
    frame->hide();
    QObject::connect(grid, &widgets::data_grid::header_clicked, frame, [frame, box, grid, number_column](const QString& c) {
        if (c != number_column) return;
        // The frame stands over the grid at the number column, just under its caption, its
        // reading edge on the column's.
        frame->adjustSize();
        const int logical = grid->column_index(number_column);
        QHeaderView* header = grid->horizontalHeader();
        // This position takes horizontal scrolling into account, so the frame meets the column
        // where it is now on the screen.
        const int left = header->sectionViewportPosition(logical);
        // Right to left, the right edges are made to meet: a column at 300 that is 100 wide ends
        // at 400, so a frame 250 wide starts at 150.
        const int x = frame->isRightToLeft() ? left + header->sectionSize(logical) - frame->width() : left;
        const QPoint at = grid->viewport()->mapTo(frame->parentWidget(), QPoint(x, 0));
        // Keeps the frame inside its parent. The inner maximum matters when the frame is wider
        // than the parent, as `std::clamp` needs an upper bound that is not below the lower one.
        frame->move(std::clamp(at.x(), 0, std::max(0, frame->parentWidget()->width() - frame->width())), at.y());
        frame->show();
        frame->raise();
        box->clear();
        box->setFocus();
    });
    QObject::connect(box, &QLineEdit::editingFinished, frame, [frame, box, grid, number_column] {
        // Hiding the frame takes the focus from the box, which may report the end of editing
        // again; this test drops that second report.
        if (frame->isHidden()) return;
        frame->hide();
        QStringList numbers;
        // The numbers are collected at each search, so rows added or changed since the last one
        // are found.
        for (int r = 0; r < grid->row_count(); ++r) numbers << grid->text(r, number_column);
        const int row = seek_cheque_row(numbers, grid->current_row(), box->text());
        if (row >= 0) grid->set_current(row, number_column);
    });
    return frame;
}

// Adds up one column of the grid into `total`. An empty grid leaves the total as it is, a cell
// that cannot be read counts as zero, and a sum of zero shows as blank.
void show_settlement_total(widgets::data_grid* grid, const QString& money_column, QLineEdit* total) {
    if (grid->row_count() == 0) return;
    core::money sum;
    for (int r = 0; r < grid->row_count(); ++r)
        sum += core::money::parse(grid->text(r, money_column).trimmed()).value_or(core::money());
    total->setText(money_text(sum));
}

// Attaches a drop-down to the grid's serial column, offering either statements or petty cash
// entries. The column sets differ, but both contain `serial`, the value the cell receives.
void attach_statement_choices(documents::document_screen& screen, session_state& session, widgets::data_grid* grid,
                              bool statements) {
    auto* list = new widgets::grid_drop_down(grid);
    list->setObjectName(statements ? QStringLiteral("sorat_dropdown") : QStringLiteral("tankhah_DropDown"));
    if (statements)
        list->set_columns({widgets::make_column("gharar", "قرارداد", 80),
                           widgets::make_column("person_name", "نام شخص", 160),
                           documents::document_column("money", "مبلغ پيشنهادي", QStringLiteral("###,###"), 110),
                           widgets::make_column("number", "شماره وضعيت", 80), widgets::make_column("date", "تاريخ", 90),
                           widgets::make_column("serial", "سريال", 60)});
    else
        list->set_columns({widgets::make_column("attach", "توضيحات", 160),
                           documents::document_column("money", "مبلغ تنخواه", QStringLiteral("###,###"), 110),
                           widgets::make_column("person_name", "نام شخص", 160),
                           widgets::make_column("barg", "برگه", 60), widgets::make_column("date", "تاريخ", 90),
                           widgets::make_column("serial", "سريال", 60)});
    list->set_value_column(QStringLiteral("serial"));
    // A typed serial, read as a number, puts the list on the row of that serial, else on its
    // first row (the cash screens' rule; the cheque screens set their own after this).
    list->set_search_mode(widgets::lookup_combo::search_mode::same_number);
    grid->attach_drop_down(QStringLiteral("serial"), list);
    // The rows are read each time the list opens, so it offers what is stored at that moment and
    // costs nothing while it stays closed.
    QObject::connect(list, &widgets::grid_drop_down::opened, list, [&screen, &session, list, statements] {
        screen.guarded(list->objectName(), [&] {
            cash_store s(treasury_context::from(session));
            list->set_rows(statements ? s.statement_choices() : s.petty_cash_choices());
            list->reset();
        });
    });
}

// Adds a sales and a purchase button that open the person's account screen. The suffix keeps
// object names apart when a screen has more than one such pair.
void add_person_account_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* row,
                                const char* suffix, const std::function<QString()>& person) {
    for (const bool sales : {true, false}) {
        auto* b = new QPushButton(sales ? QStringLiteral("حسابداري فروش") : QStringLiteral("حسابداري خريد"));
        b->setObjectName((sales ? QStringLiteral("sale_person") : QStringLiteral("kharid_person")) +
                         QString::fromLatin1(suffix));
        row->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &screen, [&screen, &session, b, sales, person] {
            screen.guarded(b->objectName(), [&] {
                // The right is checked at the click, so the buttons stay visible to users who lack
                // it and answer with a notice.
                if (!cash_store(treasury_context::from(session))
                         .may_open_person_accounts(sales ? QStringLiteral("sale") : QStringLiteral("kharid"))) {
                    active_prompts().notice(
                        &screen,
                        QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "));
                    return;
                }
                // The account screen reads the person when it loads.
                const QString handed_code = person().trimmed();
                open_named_screen_on(&screen, sales ? QStringLiteral("sale_hasab_person") : QStringLiteral("kharid_hasab_person"),
                           sales ? QStringLiteral("حساب اشخاص فروش") : QStringLiteral("حساب اشخاص خريد"), handed_code);
            });
        });
    }
}

// Returns the positions of the cheques that belong to one of two grids. Two states count as passed
// on, and all others, blank included, go to the other grid, so each cheque lands in exactly one.
// If only the first of three is passed on, true gives 0 and false gives 1 and 2.
std::vector<int> offered_cheques(const QStringList& states, bool passed_on_grid) {
    std::vector<int> out;
    for (int i = 0; i < states.size(); ++i) {
        const QString st = states[i].trimmed();
        const bool passed_on = st == QStringLiteral("واگذارشده") || st == QStringLiteral("برگشتي واگذارشده");
        if (passed_on == passed_on_grid) out.push_back(i);
    }
    return out;
}

void add_statement_list_buttons(documents::document_screen& screen, session_state& session, QBoxLayout* row) {
    for (const bool statements : {true, false}) {
        auto* b = new QPushButton(statements ? QStringLiteral("ليست صورت وضعيت") : QStringLiteral("ليست تنخواه"));
        b->setObjectName(statements ? QStringLiteral("sorat_hasab") : QStringLiteral("tankhah_hasab"));
        // The cheque screens keep both hidden: the user never reaches them.
        b->hide();
        // A button hidden explicitly stays hidden when its parent is shown later, so hiding it
        // before it joins the layout is enough.
        row->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, &screen, [&screen, &session, b, statements] {
            screen.guarded(b->objectName(), [&] {
                const QString report =
                    statements ? QStringLiteral("صورت وضعيت تسويه نشده") : QStringLiteral("تنخواه تسويه نشده");
                if (cash_store(treasury_context::from(session)).may_open_report(report, QStringLiteral("nagad")))
                    return;
                active_prompts().notice(
                    &screen, statements ? QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف "
                                                         "کاربر مراجعه نماييد ")
                                        : QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ") + QStringLiteral("\r") +
                                              QStringLiteral(" لطفا به فرم تعريف کاربر مراجعه نماييد "));
            });
        });
    }
}

}  // namespace treasury
