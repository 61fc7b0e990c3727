/*
 * Builds the search form for one of two request books and turns what the clerk enters into a
 * goods_request_filter. The constructor gives the input widgets object names and text() later
 * finds them by those names, so both places must spell a name alike. A field that a book lacks
 * reads as empty text, which lets one filter() serve both books. walk_result_rows is independent
 * of the panel and moves through a result grid by serial.
 */
#include "stock/approval_search_panel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "stock/request_filter_grid.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

// The captions differ between the books while shared fields keep the same object names, so reading
// and clearing need no knowledge of the book. The persons and units combos start without entries
// until set_lists() fills them.
approval_search_panel::approval_search_panel(request_book book, QWidget* parent) : QWidget(parent) {
    const bool goods = book == request_book::goods;
    auto* panel = new QWidget(this);
    panel->setObjectName(n("SSPanel1"));
    request_filter_grid f(panel);
    auto box = [&](const char* name, bool number) { return f.box(name, number); };
    auto date = [&](const char* name) { return f.date(name); };
    auto pair = [&](const QString& caption, QLineEdit* from, QLineEdit* to, const char* copy) {
        f.pair(caption, from, to, copy);
    };
    auto single = [&](const QString& caption, QWidget* w) { f.single(caption, w); };
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(panel);
        c->setObjectName(n(name));
        c->setEditable(true);
        return c;
    };
    pair(goods ? QStringLiteral("از شماره درخواست") : QStringLiteral("از سريال درخواست"), box("mserial1", true),
         box("mserial2", true), "SSCommand11");
    pair(QStringLiteral("از تاريخ درخواست"), date("mdate1"), date("mdate2"), "SSCommand10");
    persons_ = combo("person_list_ok2");
    single(goods ? QStringLiteral("پرسنل درخواست كننده") : QStringLiteral("شخص درخواست كننده"), persons_);
    units_ = combo("mvahead1");
    single(QStringLiteral("واحد درخواست كننده"), units_);
    // items_ is created only for purchase requests and stays null for goods; filter() decides by
    // that null how to read the item.
    if (goods) {
        single(QStringLiteral("كالا"), box("mpart_code1", false));
    } else {
        // The item is picked by its name; the screen binds the list.
        items_ = new widgets::lookup_combo(panel);
        items_->setObjectName(n("part_list1"));
        items_->setEditable(true);
        single(QStringLiteral("نام كالا"), items_);
    }
    pair(QStringLiteral("از تعداد درخواست"), box("mquantity1", true), box("mquantity2", true), "SSCommand12");
    single(QStringLiteral("ملاحظات درخواست كننده"), box("mattach1", false));
    single(goods ? QStringLiteral("پرسنل تاييد كننده") : QStringLiteral("شخص تاييد كننده"), box("person_list_ok1", false));
    pair(QStringLiteral("از تعداد تاييد شده"), box("mquantity_ok1", true), box("mquantity_ok2", true), "SSCommand3");
    single(QStringLiteral("ملاحظات تاييد كننده"), box("mattach_ok1", false));
    pair(QStringLiteral("از تاريخ تاييد"), date("mdate_ok1"), date("mdate_ok2"), "SSCommand4");
    if (goods) {
        single(QStringLiteral("مرکز"), box("center_list1", false));
        single(QStringLiteral("پروژه"), box("projeh_list1", false));
        single(QStringLiteral("قرارداد"), box("mgharar", false));
        // The company's own names of the two item attributes replace these captions.
        f.pair(QStringLiteral("سريال ظرف"), box("mdish1", false), box("mdish2", false), "SSCommand18")
            ->setObjectName(n("Label_zarf"));
        f.single(QStringLiteral("نوع ظرف"), box("dish_list1", false))->setObjectName(n("Label_no_zarf"));
    }
    // editingFinished comes on Enter or on loss of focus, and text that is_safe_text() rejects
    // pulls the focus back into the same box. The box is also the connection's context object, so
    // the connection ends with it. Both boxes must already exist here.
    for (const char* t : {"mattach1", "mattach_ok1"}) {
        auto* b = panel->findChild<QLineEdit*>(n(t));
        connect(b, &QLineEdit::editingFinished, b, [b] {
            if (!is_safe_text(b->text())) b->setFocus();
        });
    }
    std::tie(calc_, undo_) = lay_out_search_page(this, panel);
}

void approval_search_panel::set_attribute_captions(const QString& dish_name, const QString& dish_name2) {
    // Only the goods form has these labels; on the purchase form both lookups give null and
    // nothing changes.
    if (auto* l = findChild<QLabel*>(n("Label_no_zarf"))) l->setText(dish_name);
    if (auto* l = findChild<QLabel*>(n("Label_zarf"))) l->setText(dish_name2);
}

void approval_search_panel::set_lists(const QStringList& persons, const QStringList& units) {
    // The pairs carry pointers to the two lists, so the lists themselves are not copied.
    for (const auto& [combo, items] : {std::pair{persons_, &persons}, std::pair{units_, &units}}) {
        combo->clear();
        combo->addItems(*items);
        // Adding entries to an empty QComboBox selects the first one. Without this reset an
        // untouched combo would put that entry into the filter.
        combo->setCurrentIndex(-1);
        require_in_list(combo, this);
    }
}

QString approval_search_panel::text(const char* name) const {
    // The date type is tried first because a date field is a line edit too and would otherwise be
    // read as raw text instead of through date_text().
    if (auto* d = findChild<widgets::jalali_date_edit*>(n(name))) return d->date_text();
    if (auto* b = findChild<QLineEdit*>(n(name))) return b->text();
    return {};
}

// Throws refusal when an item name is typed but not picked, so callers must be ready for that; no
// partial filter is returned.
goods_request_filter approval_search_panel::filter() const {
    goods_request_filter f;
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.date_from = text("mdate1");
    f.date_to = text("mdate2");
    f.name_person = persons_->currentText();
    f.vahead = units_->currentText();
    if (items_) {
        // Blank item text means no item condition and leaves the part unset. Other text must match
        // a picked row, whose "number" column, not the visible name, goes into the filter.
        if (!items_->currentText().trimmed().isEmpty()) {
            if (items_->position() < 0) throw refusal(not_in_list_text(), items_->objectName());
            f.part = items_->value(n("number")).toString().trimmed();
        }
    } else {
        f.part = text("mpart_code1");
    }
    f.quantity_from = text("mquantity1");
    f.quantity_to = text("mquantity2");
    f.attach = text("mattach1");
    f.name_person_ok = text("person_list_ok1");
    f.quantity_ok_from = text("mquantity_ok1");
    f.quantity_ok_to = text("mquantity_ok2");
    f.attach_ok = text("mattach_ok1");
    f.tayid_date_from = text("mdate_ok1");
    f.tayid_date_to = text("mdate_ok2");
    // From here on the fields exist only on the goods form; for purchase requests text() finds no
    // widget and these stay empty.
    f.center = text("center_list1");
    f.projeh = text("projeh_list1");
    f.gharar = text("mgharar");
    f.dish_serial_from = text("mdish1");
    f.dish_serial_to = text("mdish2");
    f.dish = text("dish_list1");
    return f;
}

void approval_search_panel::clear() {
    for (QLineEdit* b : findChildren<QLineEdit*>()) {
        if (b->objectName().isEmpty()) continue;  // the combos' own editors
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    // An editable combo can hold typed text that belongs to no entry, so the edit text is emptied
    // as well as the selection.
    for (QComboBox* combo : findChildren<QComboBox*>()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

std::optional<qint64> walk_result_rows(widgets::data_grid* results, qint64 shown, const QString& button) {
    const int rows = results->row_count();
    if (rows == 0) return std::nullopt;
    auto serial_at = [results](int r) { return results->text(r, n("serial")).trimmed().toLongLong(); };
    // The grid may have no current row, or one out of range; clamping gives a valid start. The
    // early return above guarantees rows - 1 is not negative.
    int at = std::clamp(results->current_row(), 0, rows - 1);
    if (button == u"m_first") {
        at = 0;
    } else if (button == u"m_last") {
        at = rows - 1;
    } else if (button == u"m_next") {
        // The scan begins on the current row itself and passes serials up to `shown`. With serials
        // 10, 12, 15, row 1 current and 12 shown, it stops at row 2 and gives 15; with 15 shown it
        // runs off the end and stays on the last row.
        int r = at;
        while (r < rows && serial_at(r) <= shown) ++r;
        at = r < rows ? r : rows - 1;
    } else {
        // Any other button name means previous. With serials 10, 12, 15 and 12 shown from row 1,
        // it stops at row 0 and gives 10.
        int r = at;
        while (r >= 0 && serial_at(r) >= shown) --r;
        at = r >= 0 ? r : 0;
    }
    results->set_current(at, n("serial"));
    return serial_at(at);
}

}  // namespace stock
