// The request screen's search tab: the filter panel (serials, dates, customer, sales agent,
// item, warehouse, centre, quantities, pro-forma numbers, terms, marks, referrals and lines
// without amount), its "تا" buttons and its clearing; the search fills the list tab and the
// requests the batch issue of pro-formas walks.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "sales/sale_invoice_queries.h"
#include "sales/sale_request.h"

#include "library/show_form.h"
#include "sales/sale_request_texts.h"
#include "sales/sale_sanad_widgets.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

namespace texts = request_texts;

// Meant for plain ASCII control and column names. Persian text passed through here would be
// garbled, which is why the captions use UTF-16 literals or fromUtf8.
QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Ticking one box of a group clears the others; unticking clears nothing.
void exclusive(std::vector<QCheckBox*> boxes) {
    // The handlers hang on `clicked`, which a user's click emits and setChecked does not, so
    // clearing the other boxes starts no further round of clearing. Each handler keeps its own
    // copy of the vector, because the parameter is gone by the time a box is clicked.
    for (QCheckBox* b : boxes)
        QObject::connect(b, &QCheckBox::clicked, b, [b, boxes](bool on) {
            if (!on) return;
            for (QCheckBox* other : boxes)
                if (other != b) other->setChecked(false);
        });
}

// The list tab's item box stands on the lines' item-name list: F9 in the box narrows that list by
// the box's text as F9 in the lines does, and the closing of either list shows every item again.
class shared_item_names : public QObject {
public:
    // The box is the parent, so this object lives and dies with it and needs no other owner. The
    // filter goes on the inner line edit as well, because in an editable combo that is where the
    // key presses usually arrive.
    shared_item_names(widgets::lookup_combo* box, widgets::grid_drop_down* names)
        : QObject(box), box_(box), names_(names) {
        box->installEventFilter(this);
        if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
        connect(box, &widgets::lookup_combo::closed, this, [this] { narrow_by_words(names_, u"name"_s, {}); });
        connect(names, &widgets::grid_drop_down::closed, this, [this] { show_every_row(box_); });
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // The cast to QKeyEvent is valid only behind the type test, as every kind of event of both
        // watched widgets passes through here.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F9)
            narrow_by_words(names_, u"name"_s, box_->currentText());
        return false;  // the box narrows its own list too
    }

private:
    widgets::lookup_combo* box_;
    widgets::grid_drop_down* names_;
};

}  // namespace

// Builds the page from top to bottom, with `row` holding the next free grid row. The object names
// given here are the link to the other methods: read_filters and clear_filters find the controls
// by name or by type, so a renamed control must be renamed there too. The controls have to exist
// before the guarded block binds their lists.
QWidget* sale_request_screen::build_search_tab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    int row = 0;
    // A "from … to" pair with its button that copies the first value into the second.
    auto range = [&](const QString& caption, QLineEdit* a, QLineEdit* b, const char* copy) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(a, row, 1);
        QPushButton* to = widgets::push_button(page, copy, u"تا"_s);
        to->setMaximumWidth(40);
        // The click handler takes `a` and `b` by value since the parameters of `range` are gone
        // when it runs. A date box is also a QLineEdit, so it is tested for first and copied as a
        // date. Only the first box is tested, so both boxes of a pair must be of the same kind.
        connect(to, &QPushButton::clicked, b, [a, b] {
            if (auto* d = qobject_cast<widgets::jalali_date_edit*>(a))
                static_cast<widgets::jalali_date_edit*>(b)->set_date_text(d->date_text());
            else
                b->setText(a->text());
        });
        g->addWidget(to, row, 2);
        // The row advances with the last widget of the pair, after the label, first box and button
        // have used the same number.
        g->addWidget(b, row++, 3);
    };
    auto numbers = [&](const char* name, int length) {
        QLineEdit* e = widgets::text_box(page, name, length);
        filter_number_keys(e);
        return e;
    };
    range(u"از سريال"_s, numbers("mserial1", 10), numbers("mserial2", 10), "SSCommand11");
    range(u"از تاريخ"_s, checked_date_box(page, "mdate1"), checked_date_box(page, "mdate2"), "SSCommand10");
    // The quantities read plain while typed and grouped by thousands once left.
    auto quantity = [&](const char* name) {
        QLineEdit* e = widgets::text_box(page, name, 11);
        new whole_range_box(e, 9, 11);
        return e;
    };
    range(u"از تعداد"_s, quantity("mquantity1"), quantity("mquantity2"), "SSCommand12");
    range(u"پيش فاکتور"_s, numbers("mfactor3", 10), numbers("mfactor4", 10), "SSCommand3");
    range(u"سريال ساخت"_s, numbers("mlot1", 15), numbers("mlot2", 15), "SSCommand6");

    // The customer, agent, item, warehouse and centre filters (their codes in hidden boxes).
    const std::tuple<const char*, QString, const char*> picks[] = {
        {"person_list1", u"نام خريدار"_s, "mperson_code1"}, {"person_sale_list1", u"نماينده فروش"_s, nullptr},
        {"part_list1", u"نام كالا"_s, "mpart_code"},        {"stock_list1", u"انبار كالا"_s, nullptr},
        {"center_list1", u"مركز فروش"_s, nullptr}};
    // Places the picks two to a row, each as a label and a list: the fourth, `stock_list1`, has k
    // = 3 and lands in row 1, label in column 2 and list in column 3. The code boxes all go to one
    // cell at the side, which does no harm as they are hidden.
    int k = 0;
    auto* lists = new QGridLayout;
    for (const auto& [name, caption, code_box] : picks) {
        lists->addWidget(new QLabel(caption, page), k / 2, (k % 2) * 2);
        lists->addWidget(widgets::lookup_box(page, name, lookup_min_width), k / 2, (k % 2) * 2 + 1);
        if (code_box) lists->addWidget(widgets::text_box(page, code_box, 0, true), 0, 4);
        ++k;
    }
    // These two hold the names last chosen; the check bound below compares the shown text with
    // them, and the `chosen` handlers fill them.
    lists->addWidget(widgets::text_box(page, "mpart_name", 0, true), 0, 4);
    lists->addWidget(widgets::text_box(page, "mperson_name1", 0, true), 0, 4);
    g->addLayout(lists, row++, 0, 1, 4);
    guarded(n("person_list1"), [&] {
        // The buyer and the item hold their chosen name and code in hidden boxes; the warehouse and
        // centre are read from the list itself.
        const std::tuple<const char*, const char*, const char*, const char*> bound[] = {
            {"person_list1", "list_file_person", "mperson_name1", "mperson_code1"},
            {"part_list1", "list_part", "mpart_name", "mpart_code"},
            {"stock_list1", "list_stock", nullptr, nullptr},
            {"center_list1", "list_center", nullptr, nullptr}};
        // The handlers made in this loop outlive the `bound` array. They stay valid because they
        // copy the pointers, and those point to string literals, which last as long as the
        // program.
        for (const auto& [name, kind, name_box, code_box] : bound) {
            widgets::lookup_combo* p = pick(name);
            // The centres are confined to the user's centre when he is bound to one.
            const bool centre = n(name) == u"center_list1"_s;
            // The other lists pass an empty column and value here, so the centre list alone
            // carries a condition.
            bind_lookup(p, lookups_, session(), n(kind), centre ? n("center_code") : QString(),
                        centre ? restrictions().centre.trimmed() : QString());
            // A held choice passes only as last chosen, so that the code read is the name shown's.
            if (name_box) {
                require_last_choice(
                    p, this, [this, name_box] { return box(name_box)->text(); },
                    [this, name_box, code_box] {
                        // Name and code are dropped together, so that no code stays behind without
                        // the name it belongs to.
                        box(name_box)->clear();
                        box(code_box)->clear();
                    },
                    {});
            } else {
                require_in_list(p, this);
            }
            // Each list starts with nothing chosen, as a preselected first row would become a
            // condition of the first search.
            p->setCurrentIndex(-1);
        }
        // The item filter shows the code first, then the name.
        pick("part_list1")->set_columns({documents::document_column(n("number"), u"كد كالا"_s, {}, 100),
                                         documents::document_column(n("name"), u"نام"_s, {}, 220)});
        filter_by_words_on_f9(pick("person_list1"), n("name"));
        filter_by_words_on_f9(pick("part_list1"), n("name"));
        // The lines' item list must be set before this tab is built for the two to work together;
        // without it the item box simply keeps to its own list. The new object is owned by the
        // box.
        if (item_names_) new shared_item_names(pick("part_list1"), item_names_);
        widgets::lookup_combo* agent = pick("person_sale_list1");
        // The agents offered are already limited by the user's marketer. The value column is
        // `serial`, and that is what read_filters takes as the agent's code.
        agent->set_rows(sale_agent_list(*session().conn, session().company, restrictions().marketer));
        agent->set_display_column(n("name"));
        agent->set_value_column(n("serial"));
        require_in_list(agent, this);
        agent->setCurrentIndex(-1);
    });
    // Runs when a row is chosen, not on typing, so the hidden pair describes the last real choice.
    // read_filters takes the customer's code from here and not from the list.
    connect(pick("person_list1"), &widgets::lookup_combo::chosen, this, [this](int) {
        box("mperson_code1")->setText(pick("person_list1")->value().toString().trimmed());
        box("mperson_name1")->setText(pick("person_list1")->currentText().trimmed());
    });
    // Code and name are both fetched by column name, so they do not depend on which column the
    // item list shows in its box.
    connect(pick("part_list1"), &widgets::lookup_combo::chosen, this, [this](int) {
        widgets::lookup_combo* p = pick("part_list1");
        box("mpart_code")->setText(p->value(n("number")).toString().trimmed());
        box("mpart_name")->setText(p->value(n("name")).toString().trimmed());
    });

    // The text box spans three columns, the width that the two boxes and the button take in a
    // range row.
    auto texts_row = [&](const char* name, const QString& caption) {
        g->addWidget(new QLabel(caption, page), row, 0);
        g->addWidget(widgets::text_box(page, name, 100), row++, 1, 1, 3);
    };
    texts_row("mattach1", u"ملاحظات"_s);
    texts_row("mtasvihe11", u"نحوه پرداخت"_s);
    texts_row("mtasvihe21", u"زمان تحويل"_s);
    texts_row("mtasvihe31", u"محل تحويل"_s);

    auto* checks = new QGridLayout;
    // Each row is a mark and its opposite. Ticking one clears the other, and with neither ticked
    // both flags reach the search as false. The captions are narrow literals, hence fromUtf8
    // below.
    const std::pair<const char*, const char*> pairs[][2] = {
        {{"mfinal1", "قطعي شده"}, {"mfinal2", "قطعي نشده"}},
        {{"mbatel1", "باطل شده"}, {"mbatel2", "باطل نشده"}},
        {{"mfactor1", "پيش فاکتور صادر شده"}, {"mfactor2", "پيش فاکتور صادر نشده"}},
        {{"check_control_red", "كنترل شده"}, {"check_uncontrol_red", "كنترل نشده"}},
        {{"check_control_green", "كنترل شده"}, {"check_uncontrol_green", "كنترل نشده"}}};
    k = 0;
    for (const auto& p : pairs) {
        QCheckBox* a = widgets::check_box(page, p[0].first, QString::fromUtf8(p[0].second));
        QCheckBox* b = widgets::check_box(page, p[1].first, QString::fromUtf8(p[1].second));
        exclusive({a, b});
        checks->addWidget(a, k, 0);
        checks->addWidget(b, k++, 1);
    }
    QCheckBox* ok = widgets::check_box(page, "ok_auto", u"تاييد Auto"_s);
    QCheckBox* not_ok = widgets::check_box(page, "not_ok_auto", u"عدم تاييد Auto"_s);
    QCheckBox* unanswered = widgets::check_box(page, "not_pasokh_auto", u"عدم پاسخ Auto"_s);
    // The three answers form one group, so at most one of them is left ticked by clicking; they
    // stand beside the pairs in column 2.
    exclusive({ok, not_ok, unanswered});
    checks->addWidget(ok, 0, 2);
    checks->addWidget(not_ok, 1, 2);
    checks->addWidget(unanswered, 2, 2);
    QStringList names;
    // `names` is captured by reference and read by the next statement, so this relies on guarded
    // running its body at once.
    guarded(n("list_carbar_auto"), [&] { names = request_automation_users(*session().conn, session().company); });
    QComboBox* users = automation_user_box(page, this, names);
    checks->addWidget(new QLabel(u"کاربر Auto"_s, page), 3, 2);
    checks->addWidget(users, 3, 3);
    // Belongs to no exclusive group and so combines with any of the other marks.
    checks->addWidget(widgets::check_box(page, "without_money", u"اسناد بدون مبلغ"_s), 4, 2);
    g->addLayout(checks, row++, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(page, "m_calc", u"محاسبه"_s);
    // run_search refuses by throwing, and an exception must not leave a slot and pass through Qt's
    // event loop; guarded stands between the two.
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    auto* undo = widgets::push_button(page, "m_undo", u"پاك كن"_s);
    connect(undo, &QPushButton::clicked, this, [this, page] { clear_filters(page); });
    auto* issue = widgets::push_button(page, "SSCommand1", u"صدور پيش فاكتور فروش"_s);
    connect(issue, &QPushButton::clicked, this, [this] { guarded(n("SSCommand1"), [this] { issue_proformas(); }); });
    for (QWidget* w : {static_cast<QWidget*>(calc), static_cast<QWidget*>(undo), static_cast<QWidget*>(issue)})
        buttons->addWidget(w);
    buttons->addStretch(1);
    g->addLayout(buttons, row++, 0, 1, 4);
    // `row` is now the first unused row; giving it the stretch lets it take the spare height, so
    // the filters stay packed at the top.
    g->setRowStretch(row, 1);
    return page;
}

// Resets the page by control type rather than by a list of names, so a filter added later is
// cleared without a change here. The hidden name and code boxes are line edits too and are emptied
// in the same pass.
void sale_request_screen::clear_filters(QWidget* page) {
    // The upper pro-forma number and the build-serial range keep their values.
    for (QLineEdit* b : page->findChildren<QLineEdit*>()) {
        if (b->objectName() == u"mfactor4"_s || b->objectName() == u"mlot1"_s || b->objectName() == u"mlot2"_s) continue;
        // Dates come first because a date box would also pass as a plain line edit, and it is
        // cleared through its own call. The search for children is recursive and also finds the
        // edits inside the combos; these are left alone here, as the combos are reset below.
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else if (!qobject_cast<QComboBox*>(b->parentWidget()))
            b->clear();
    }
    // The shown text must go as well as the index, since read_filters decides by the text whether
    // a list counts.
    for (widgets::lookup_combo* c : page->findChildren<widgets::lookup_combo*>()) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    page->findChild<QComboBox*>(n("list_carbar_auto"))->setEditText(QString());
    // setChecked does not emit `clicked`, so the exclusive handlers stay quiet here.
    for (QCheckBox* c : page->findChildren<QCheckBox*>()) c->setChecked(false);
    // The shown lines and the serials in `found_` come from the same search and are dropped
    // together; leaving `found_` filled would keep requests that the grid no longer shows.
    results_->clear_rows();
    take_saved_grid_layout(session().layout_report_folder, results_, n("sale_request4.grd"));
    found_.clear();
}

// Only gathers what the screen shows and judges none of it: numbers stay as typed text, and the
// store refuses bad ones when the search runs.
request_search_filters sale_request_screen::read_filters() {
    request_search_filters f;
    f.serial_from = box("mserial1")->text();
    f.serial_to = box("mserial2")->text();
    f.date_from = findChild<widgets::jalali_date_edit*>(n("mdate1"))->date_text();
    f.date_to = findChild<widgets::jalali_date_edit*>(n("mdate2"))->date_text();
    // The box groups by thousands when it is left, so "12,500" is handed on as "12500".
    f.quantity_from = box("mquantity1")->text().remove(u',');
    f.quantity_to = box("mquantity2")->text().remove(u',');
    f.factor_from = box("mfactor3")->text();
    f.factor_to = box("mfactor4")->text();
    f.lot_from = box("mlot1")->text();
    f.lot_to = box("mlot2")->text();
    // A combo counts only while it shows a text.
    auto chosen = [this](const char* list, const QString& code) {
        // The hidden boxes can still hold a code after the user has erased the name: a customer
        // picked and then deleted from the list gives an empty string here, not the old code.
        return pick(list)->currentText().trimmed().isEmpty() ? QString() : code.trimmed();
    };
    f.person = chosen("person_list1", box("mperson_code1")->text());
    f.person_sale = chosen("person_sale_list1", pick("person_sale_list1")->value().toString());
    f.part = chosen("part_list1", box("mpart_code")->text());
    f.stock = chosen("stock_list1", pick("stock_list1")->value().toString());
    f.center = chosen("center_list1", pick("center_list1")->value().toString());
    f.attach = box("mattach1")->text();
    f.tasvihe1 = box("mtasvihe11")->text();
    f.tasvihe2 = box("mtasvihe21")->text();
    f.tasvihe3 = box("mtasvihe31")->text();
    f.final = check("mfinal1")->isChecked();
    f.unfinal = check("mfinal2")->isChecked();
    f.batel = check("mbatel1")->isChecked();
    f.unbatel = check("mbatel2")->isChecked();
    f.factor_issued = check("mfactor1")->isChecked();
    f.factor_not_issued = check("mfactor2")->isChecked();
    f.control_red = check("check_control_red")->isChecked();
    f.uncontrol_red = check("check_uncontrol_red")->isChecked();
    f.control_green = check("check_control_green")->isChecked();
    f.uncontrol_green = check("check_uncontrol_green")->isChecked();
    f.ok_auto = check("ok_auto")->isChecked();
    f.not_ok_auto = check("not_ok_auto")->isChecked();
    f.not_pasokh_auto = check("not_pasokh_auto")->isChecked();
    f.carbar_auto = findChild<QComboBox*>(n("list_carbar_auto"))->currentText();
    f.without_money = check("without_money")->isChecked();
    // The scope is taken from the user's restrictions whatever the boxes hold, so the filters can
    // narrow the search but do not replace the scope.
    f.scope = restrictions();
    return f;
}

void sale_request_screen::run_search() {
    // A user bound to a marketer or a centre names it in the filter first.
    if (!restrictions().marketer.trimmed().isEmpty() && pick("person_sale_list1")->currentText().trimmed().isEmpty())
        throw refusal(texts::no_agent, n("person_sale_list1"));
    // Both refusals come before the filters are read and the grid is filled, so a refused search
    // leaves the former results standing.
    if (!restrictions().centre.trimmed().isEmpty() && pick("center_list1")->currentText().trimmed().isEmpty())
        throw refusal(texts::no_center, n("center_list1"));
    // Read once and passed to both queries, so the lines in the grid and the serials in `found_`
    // answer the same conditions.
    const request_search_filters f = read_filters();
    // The busy pointer while the lists are read, the plain one again however the read ends.
    begin_busy();
    // Declared after begin_busy, so the destructor's end_busy always has a begin to match.
    struct plain_pointer {
        ~plain_pointer() { end_busy(); }
    } busy;
    results_->fill(search_request_lines(*session().conn, session().company, f));
    // A separate query, because the line rows repeat a serial: a request with three matching lines
    // fills three grid rows but must enter `found_` once.
    const db::row_set requests = search_requests(*session().conn, session().company, f);
    found_.clear();
    // Column 0 is `serial` by the column order of search_requests; a column put before it there
    // would fill `found_` with wrong values.
    for (int i = 0; i < requests.record_count(); ++i) found_.push_back(requests.value_at(i, 0).toLongLong());
}

}  // namespace sales
