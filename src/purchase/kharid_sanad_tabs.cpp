// The purchase invoice screen's search and list tabs: the search filters and the list of found
// invoices with the lines of the chosen one (which the navigation walks while it has rows).

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <iterator>

#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/lookup_binding.h"
#include "library/lookup_views.h"
#include "library/show_form.h"
#include "library/refusal.h"
#include "library/user_prompts.h"
#include "library/wait_cursor.h"
#include "masterdata/coded_list_queries.h"
#include "platform/widgets/number_fields.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_totals.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/picture_panel.h"
#include "purchase/kharid_picture_store.h"
#include "purchase/kharid_sanad.h"
#include "reports/report_lists.h"
#include "sales/sale_request_queries.h"
#include "sales/sale_sanad_widgets.h"
#include "sales/sale_screen_cells.h"

namespace purchase {

namespace {

using documents::document_column;

// Runs `act` whenever the watched widget is resized or shown.
class on_resize : public QObject {
public:
    on_resize(QObject* parent, std::function<void()> act) : QObject(parent), act_(std::move(act)) {}
    // Acts first and then passes the event on, so the watched widget still handles its own resize
    // or show.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Show) act_();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> act_;
};

using sales::lookup_min_width;

using sales::screen_cells::n;

// Ticking one box of a pair unticks the other; neither ticked filters nothing.
void pair_up(QCheckBox* a, QCheckBox* b) {
    // `clicked` is raised by the user and not by `setChecked`, so unticking the partner does not
    // call back here. Unticking a box leaves its partner alone, which is how both come to be off.
    QObject::connect(a, &QCheckBox::clicked, b, [b](bool on) {
        if (on) b->setChecked(false);
    });
    QObject::connect(b, &QCheckBox::clicked, a, [a](bool on) {
        if (on) a->setChecked(false);
    });
}

// A text box typed left-aligned and shown right-aligned once left.
class typing_alignment : public QObject {
public:
    using QObject::QObject;

protected:
    // Works on whichever box raised the event, so one filter object can be installed on many
    // boxes. The event is passed on and the box still handles its focus change.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* b = qobject_cast<QLineEdit*>(watched)) {
            if (event->type() == QEvent::FocusIn) b->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            if (event->type() == QEvent::FocusOut) b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

// Builds the filter panel for the shape in `look_` and returns the page, or the frame around it
// for the pro-forma. The object names given here are the link to `read_search_filters` and
// `clear_search`, which find the boxes by name. A box that a shape does not build is read there as
// empty or unticked, so a filter can be left out here without touching the reading.
QWidget* kharid_sanad::build_search_tab() {
    // The invoice, the return and the received pro-forma share one panel: the filters every one
    // of them has come first, then what only some have (the shape says which).
    auto* page = new QWidget(this);
    // `clear_search` finds the panel by this name and uses the result without a null test.
    page->setObjectName(n("SSPanel1"));
    auto* g = new QGridLayout(page);
    const bool posting = !look_.proforma;  // stock and voucher documents, delivery, automation
    // The next free grid row of each block. The two blocks grow independently, and whatever is
    // placed has to advance its own counter or the next widget lands on the same cells.
    int rows[2] = {0, 0};
    // Each block of the panel (0 right, 1 left) holds its label, the box, a "تا" button and the
    // second box.
    auto place = [&](int block, const QString& caption, QWidget* w, QLabel** label = nullptr) {
        // A block takes four grid columns: for block 1 the label stands in column 4 and the box
        // spans columns 5 to 7.
        auto* l = new QLabel(caption, page);
        if (label) *label = l;
        g->addWidget(l, rows[block], block * 4);
        g->addWidget(w, rows[block], block * 4 + 1, 1, 3);
        ++rows[block];
    };
    auto range = [&](int block, const QString& caption, QLineEdit* a, QLineEdit* b, const char* copy) {
        auto* copy_button = widgets::push_button(page, copy, QStringLiteral("تا"));
        // Copies the lower bound to the upper one, so typing 120 and pressing the button searches
        // from 120 to 120.
        connect(copy_button, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
        auto* l = new QLabel(caption, page);
        g->addWidget(l, rows[block], block * 4);
        g->addWidget(a, rows[block], block * 4 + 1);
        g->addWidget(copy_button, rows[block], block * 4 + 2);
        g->addWidget(b, rows[block], block * 4 + 3);
        ++rows[block];
        // The label is handed back so that a caller can change its caption later, as the container
        // serial's is.
        return l;
    };
    auto texts = [&](int block, const QString& caption, const char* from, const char* to, const char* copy,
                     int length) {
        return range(block, caption, widgets::text_box(page, from, length), widgets::text_box(page, to, length), copy);
    };
    // Number boxes show the whole number while typed in and grouped after ("12500", "12,500").
    auto* numbers = new widgets::number_fields(page);
    // `wide` chooses the lengths: the amount range passes true, while quantity, fee and currency
    // pass false.
    auto amounts = [&](int block, const QString& caption, const char* from, const char* to, const char* copy,
                       bool wide) {
        QLineEdit* a = widgets::text_box(page, from);
        QLineEdit* b = widgets::text_box(page, to);
        // The pro-forma's quantity boxes take 15 characters once left.
        const bool quantity = look_.proforma && QLatin1StringView(from) == QLatin1StringView("mquantity1");
        // The shown length leaves room for the separators: 9 digits need 2 commas and so 11
        // characters, 15 digits need 4 and so 19.
        const widgets::number_fields::forms forms{QStringLiteral("######"), wide ? 15 : 9, QStringLiteral("###,###"),
                                                     wide ? 19 : (quantity ? 15 : 11), 0};
        for (QLineEdit* e : {a, b}) {
            numbers->add(e, forms);
            filter_number_keys(e);
        }
        range(block, caption, a, b, copy);
    };
    // The text boxes of a range are typed left to right and shown right-aligned once left.
    auto* alignment = new typing_alignment(page);
    // Looks the box up by name and uses it at once, so it may be called only after the range
    // holding that box has been built.
    auto left_while_typing = [this, alignment](const char* name) {
        QLineEdit* e = box(name);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->installEventFilter(alignment);
    };

    // The copy buttons' names depend on the shape: `SSCommand11` belongs to the serial range on
    // the pro-forma and to the factor range on the other two. Within one shape each name is used
    // once, which a new range has to respect.
    if (look_.proforma)
        texts(0, QStringLiteral("از سريال"), "mserial1", "mserial2", "SSCommand11", 5);
    else
        texts(0, QStringLiteral("از  سريال"), "mserial1", "mserial2", "SSCommand14", 9);
    filter_number_keys(box("mserial1"));
    filter_number_keys(box("mserial2"));
    if (look_.returns) {
        left_while_typing("mserial1");
        left_while_typing("mserial2");
    }
    texts(0, QStringLiteral("از فاكتور"), "mfactor1", "mfactor2", look_.proforma ? "SSCommand6" : "SSCommand11",
          look_.proforma ? 10 : 20);
    left_while_typing("mfactor1");
    left_while_typing("mfactor2");
    range(0, QStringLiteral("از تاريخ"), checked_date_box(page, "mdate1"), checked_date_box(page, "mdate2"),
          "SSCommand10");
    place(0, QStringLiteral("فروشنده"), widgets::lookup_box(page, "person_list1", lookup_min_width));
    place(0, QStringLiteral("نماينده خريد"), widgets::lookup_box(page, "person_sale_list1", lookup_min_width));
    if (posting) {
        place(0, QStringLiteral("انبار كالا"), widgets::lookup_box(page, "stock_list1", lookup_min_width));
        auto* nature = new QComboBox(page);
        // The two spellings differ in case and Qt compares object names case-sensitively, so
        // `read_search_filters` makes the same choice when it looks for this box.
        nature->setObjectName(look_.returns ? n("MIN_OUT1") : n("min_out1"));
        // The invoice's list of natures opens 2200 twips (about 147 pixels) wide.
        if (!look_.returns) nature->view()->setMinimumWidth(147);
        place(0, QStringLiteral("ماهيت"), nature);
    }
    QWidget* items_box = widgets::lookup_box(page, "part_list1", lookup_min_width);
    if (posting && !look_.returns) {
        // On the invoice the item's list and its code box stand under the one caption.
        auto* both = new QWidget(page);
        auto* h = new QHBoxLayout(both);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(items_box, 1);
        auto* part = widgets::text_box(both, "mpart1", 20);
        // "%" is the starting value of the item pattern. `read_search_filters` sends the same text
        // where this box is not built, and `clear_search` puts it back after emptying the panel.
        part->setText(QStringLiteral("%"));
        h->addWidget(part);
        // The pair now takes the list's place in the row below. The list is still a descendant of
        // the page, so it is found by name as before.
        items_box = both;
    }
    place(0, look_.proforma ? QStringLiteral("نام كالا") : QStringLiteral("كالا"), items_box);
    if (posting && look_.returns) {
        auto* part = widgets::text_box(page, "mpart1", 20);
        part->setText(QStringLiteral("%"));
        place(0, QStringLiteral("كد كالا"), part);
    }
    amounts(0, QStringLiteral("از تعداد"), "mquantity1", "mquantity2", "SSCommand12", false);
    amounts(0, QStringLiteral("از في"), "mfee1", "mfee2", "SSCommand8", false);
    amounts(0, QStringLiteral("از مبلغ"), "mamount1", "mamount2", "SSCommand13", true);
    // The invoice has no currency range; its two currency bounds are read as empty texts.
    if (look_.returns || look_.proforma)
        amounts(0, QStringLiteral("از مبلغ ارزي "), "mdollar1", "mdollar2", look_.proforma ? "SSCommand4" : "SSCommand1",
                false);
    // The pro-forma keeps the description in the right-hand column and begins the left half with
    // its request range.
    place(look_.proforma ? 0 : 1, QStringLiteral("توضيحات"), widgets::text_box(page, "mdescription1", 50));
    if (look_.proforma) {
        texts(1, QStringLiteral("از درخواست"), "mstation1", "mstation2", "SSCommand1", 10);
        left_while_typing("mstation1");
        left_while_typing("mstation2");
    }
    place(1, QStringLiteral("ملاحظات"), widgets::text_box(page, "mattach1", 50));
    // Both stay null on the pro-forma, which has no container filters. Where they are set, their
    // captions are replaced further down by those of the warehouse settings.
    QLabel* dish_label = nullptr;
    QLabel* dish_serial_label = nullptr;
    if (posting) {
        place(1, QStringLiteral("مركز هزينه"), widgets::lookup_box(page, "center_list1", lookup_min_width));
        place(1, QStringLiteral("پروژه"), widgets::lookup_box(page, "projeh_list1", lookup_min_width));
        place(1, QStringLiteral("درخواست"), widgets::lookup_box(page, "request_list1", lookup_min_width));
        place(1, QStringLiteral("نوع ظرف"), widgets::lookup_box(page, "dish_list1", lookup_min_width), &dish_label);
        dish_label->setObjectName(n("mdish__dish"));
        dish_serial_label =
            texts(1, QStringLiteral("سريال ظرف"), "mdish1", "mdish2", "SSCommand6", 50);
        dish_serial_label->setObjectName(n("mdish__serial"));
        left_while_typing("mdish1");
        left_while_typing("mdish2");
        // The delivery fields, each an exact value, under the supplementary captions of the
        // settings (apply_settings).
        auto* delivery = new QGridLayout;
        // Each entry gives the box's name, the name of its caption label and the caption it starts
        // with. The order decides the place in the grid below.
        const std::tuple<const char*, const char*, const char*> fields[] = {
            {"mnum_barnameh1", "mtakmil11", "بارنامه"},       {"mname_driver1", "mtakmil31", "راننده"},
            {"mcar_driver1", "mtakmil61", "ماشين"},           {"mnum_distribute1", "mtakmil21", "شماره توزيع"},
            {"mnum_gomrok1", "mtakmil41", "شماره گمرک"}};
        int at = 0;
        for (const auto& [name, label, caption] : fields) {
            // Three fields to a row, each taking two columns: the fifth field (`at` 4) gets row 1,
            // with its label in column 2 and its box in column 3.
            delivery->addWidget(widgets::caption_label(page, label, QString::fromUtf8(caption)), at / 3, (at % 3) * 2);
            delivery->addWidget(widgets::text_box(page, name, 50), at / 3, (at % 3) * 2 + 1);
            ++at;
        }
        // `at` is 5 after the loop, so the date closes the second row in columns 4 and 5.
        delivery->addWidget(widgets::caption_label(page, "mtakmil51", QStringLiteral("تاريخ توزيع")), at / 3,
                            (at % 3) * 2);
        delivery->addWidget(checked_date_box(page, "mdate_distribute1"), at / 3, (at % 3) * 2 + 1);
        // The nested grid takes one row across the four columns of the left block, and the
        // increment reserves that row.
        g->addLayout(delivery, rows[1]++, 4, 1, 4);
        auto* documents_row = new QHBoxLayout;
        documents_row->addWidget(new QLabel(QStringLiteral("سند مالي"), page));
        documents_row->addWidget(widgets::text_box(page, "mhasab1", 10));
        // The stock document is an issue for a return and a receipt for an invoice. One box serves
        // both, and its text is read as `stock_issue` either way.
        documents_row->addWidget(new QLabel(look_.returns ? QStringLiteral("حواله انبار") : QStringLiteral("رسيد انبار"), page));
        documents_row->addWidget(widgets::text_box(page, "msanad_stock1", 10));
        documents_row->addWidget(new QLabel(QStringLiteral("کاربر Auto"), page));
        documents_row->addWidget(widgets::lookup_box(page, "list_carbar_auto", lookup_min_width));
        filter_number_keys(box("mhasab1"));
        filter_number_keys(box("msanad_stock1"));
        g->addLayout(documents_row, rows[1]++, 4, 1, 4);
    }

    // The state boxes, in pairs of which at most one is ticked.
    auto* checks = new QGridLayout;
    int check_row = 0;
    // Builds two boxes side by side and moves to the next row. `check_row` is shared with the
    // single boxes added between the pairs, so those have to advance it themselves.
    auto pair_row = [&](const char* a, const QString& a_caption, const char* b, const QString& b_caption) {
        QCheckBox* x = widgets::check_box(page, a, a_caption);
        QCheckBox* y = widgets::check_box(page, b, b_caption);
        // The pro-forma's boxes are ticked each on its own.
        if (posting) pair_up(x, y);
        checks->addWidget(x, check_row, 0);
        checks->addWidget(y, check_row, 1);
        ++check_row;
    };
    if (posting) {
        pair_row("only_final", QStringLiteral("اسناد قطعي"), "only_unfinal", QStringLiteral("اسناد غير قطعي"));
        pair_row("batel", QStringLiteral("اسناد باطل شده"), "un_batel", QStringLiteral("اسناد باطل نشده"));
        pair_row("rasmi", QStringLiteral("فاکتور رسمي"), "not_rasmi", QStringLiteral("فاکتور غير رسمي"));
        // The tax-number pair exists on the invoice and the return-year pair on the return. On the
        // other shapes these filters read as unticked.
        if (!look_.returns)
            pair_row("with_tax", QStringLiteral("با شماره مالياتي"), "without_tax", QStringLiteral("بدون شماره مالياتي"));
        if (look_.returns)
            pair_row("mby_pass", QStringLiteral("مرجوع سال جاري"), "mby_pass_old", QStringLiteral("مرجوع سالهاي قبل"));
    } else {
        // On the pro-forma panel these two boxes stand without a condition.
        checks->addWidget(widgets::check_box(page, "only_input", QStringLiteral("اسناد قطعي")), check_row, 0);
        checks->addWidget(widgets::check_box(page, "only_output", QStringLiteral("اسناد غير قطعي")), check_row, 1);
        ++check_row;
    }
    pair_row("check_control_green", QStringLiteral("كنترل شده"), "check_uncontrol_green", QStringLiteral("كنترل نشده"));
    pair_row("check_control_red", QStringLiteral("كنترل شده"), "check_uncontrol_red", QStringLiteral("كنترل نشده"));
    // The green and the red pair carry the same captions, so the background colour is what tells
    // the user which mark a box filters by.
    for (const char* green : {"check_control_green", "check_uncontrol_green"})
        check(green)->setStyleSheet(QStringLiteral("background-color: #c8f0c8"));
    for (const char* red : {"check_control_red", "check_uncontrol_red"})
        check(red)->setStyleSheet(QStringLiteral("background-color: #f5c8c8"));
    if (posting) {
        checks->addWidget(widgets::check_box(page, "sanad_ok", QStringLiteral("سند مالي صادر نشده")), check_row, 0);
        checks->addWidget(widgets::check_box(page, "haval_ok", QStringLiteral("حواله انبار صادر نشده")), check_row, 1);
        ++check_row;
        checks->addWidget(
            widgets::check_box(page, "without_money",
                               look_.returns ? QStringLiteral("اسناد بدون مبلغ") : QStringLiteral("فاکتور بدون مبلغ")),
            check_row++, 0);
        if (look_.returns) {
            // The three answers of the automation exclude each other.
            QCheckBox* ok = widgets::check_box(page, "ok_auto", QStringLiteral("تاييد Auto"));
            QCheckBox* not_ok = widgets::check_box(page, "not_ok_auto", QStringLiteral("عدم تاييد Auto"));
            QCheckBox* unanswered = widgets::check_box(page, "not_pasokh_auto", QStringLiteral("عدم پاسخ Auto"));
            // Copied into each handler, because the handlers outlive this method. Unticking the
            // others with `setChecked` raises no `clicked`, so the three handlers do not set each
            // other off.
            const QList<QCheckBox*> three{ok, not_ok, unanswered};
            for (QCheckBox* c : three)
                connect(c, &QCheckBox::clicked, this, [c, three](bool on) {
                    if (!on) return;
                    for (QCheckBox* other : three)
                        if (other != c) other->setChecked(false);
                });
            checks->addWidget(ok, check_row, 0);
            checks->addWidget(not_ok, check_row, 1);
            // The third answer stands alone on the following row, which is why the counter moves
            // by 2.
            checks->addWidget(unanswered, check_row + 1, 0);
            check_row += 2;
        }
    }
    g->addLayout(checks, rows[1]++, 4, 1, 4);

    // The lists.
    auto name_columns = [](widgets::lookup_combo* p, const char* code, const QString& code_caption) {
        p->set_columns({document_column(n(code), code_caption, {}, 80),
                        document_column(n("name"), QStringLiteral("نام"), {}, 220)});
        // The user sees the name while the search needs the code: `read_search_filters` takes the
        // value column for such lists, so both have to be set.
        p->set_display_column(n("name"));
        p->set_value_column(n(code));
    };
    const bool invoice = !look_.returns && !look_.proforma;
    // The invoice's lists of the shared look-ups name their columns as the invoice's search does.
    auto shared_list = [&](const char* name, const char* kind, std::vector<widgets::grid_column> columns) {
        // Only the invoice replaces the look-up's columns; the other shapes leave them as the
        // shared look-up defines them, and the `columns` argument is then ignored.
        if (invoice)
            bind_lookup(pick(name), lookups_, session(), n(kind), lookup_view{.columns = std::move(columns)});
        else
            bind_lookup(pick(name), lookups_, session(), n(kind));
    };
    shared_list("person_list1", "list_file_person",
                {document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                 document_column(n("no_person"), n("no_person"), {}, 0, false),
                 document_column(n("name"), QStringLiteral("نام شخص"), {}, 220)});
    filter_by_words_on_f9(pick("person_list1"), n("name"));
    // The return's vendor list shows the person's code, kind and name.
    if (look_.returns) {
        // Replaces the columns after the look-up has been bound. The serial stays the value, so a
        // vendor picked by name is searched by code.
        pick("person_list1")->set_columns({document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                                           document_column(n("no_person"), QStringLiteral("نوع"), {}, 60),
                                           document_column(n("name"), QStringLiteral("نام شخص"), {}, 220)});
        pick("person_list1")->set_display_column(n("name"));
        pick("person_list1")->set_value_column(n("serial"));
    }
    bind_lookup(pick("part_list1"), lookups_, session(), n("kharid_part_list"));
    filter_by_words_on_f9(pick("part_list1"), n("name"));
    // The item's code and name only.
    if (look_.proforma || look_.returns || invoice)
        pick("part_list1")->set_columns({document_column(n("number"), QStringLiteral("كد كالا"), {}, 213),
                                         document_column(n("name"), QStringLiteral("نام"), {}, 411)});
    pick("part_list1")->set_display_column(n("name"));
    // The item is shown by name and searched by its number, which goes to the filter `part`.
    pick("part_list1")->set_value_column(n("number"));
    widgets::lookup_combo* agents = pick("person_sale_list1");
    name_columns(agents, "serial", QStringLiteral("سريال"));
    if (invoice) {
        // No value column is named in this block: the serial was already chosen by `name_columns`
        // above.
        agents->set_columns({document_column(n("serial"), QStringLiteral("سريال"), {}, 80),
                             document_column(n("no_person"), n("no_person"), {}, 0, false),
                             document_column(n("name"), QStringLiteral("نام شخص"), {}, 220)});
        agents->set_display_column(n("name"));
    }
    // The pro-forma's vendor and agent lists: the serial, the kind hidden and the name.
    if (look_.proforma)
        for (widgets::lookup_combo* p : {pick("person_list1"), agents}) {
            p->set_columns({document_column(n("serial"), QStringLiteral("سريال"), {}, 141),
                            document_column(n("no_person"), n("no_person"), {}, 213, false),
                            document_column(n("name"), QStringLiteral("نام"), {}, 411)});
            p->set_display_column(n("name"));
            p->set_value_column(n("serial"));
        }
    guarded(n("person_sale_list1"), [this, agents, invoice] {
        // The purchase side's agents, read for the current company. If the query throws, the list
        // gets no rows here while the rest of the panel is still to be built.
        db::row_set rows = reports::agents(*session().conn, session().company, reports::report_side::kharid);
        // The invoice shows the agents' names without their padding.
        if (invoice)
            for (int i = 0; i < rows.record_count(); ++i) {
                // `set_value` names a column and no row, so it writes to the current record; each
                // record has to be made current before its name is trimmed.
                rows.move_to(i);
                rows.set_value(n("name"), rows.text(n("name")).trimmed());
            }
        agents->set_rows(std::move(rows));
    });
    // The look-ups that the loop further down gives a check on typed text and an empty start. A
    // new look-up box on this panel has to be added here, or it gets neither.
    QStringList lists{n("person_list1"), n("person_sale_list1"), n("part_list1")};
    if (posting) {
        shared_list("stock_list1", "list_stock",
                    {document_column(n("serial"), QStringLiteral("كد انبار"), {}, 60),
                     document_column(n("name"), QStringLiteral("نام انبار"), {}, 180)});
        shared_list("center_list1", "list_center",
                    {document_column(n("center_code"), QStringLiteral("مركز"), {}, 70),
                     document_column(n("center_name"), QStringLiteral("نام"), {}, 200)});
        shared_list("projeh_list1", "list_projeh",
                    {document_column(n("projeh_code"), QStringLiteral("پروژه"), {}, 70),
                     document_column(n("projeh_name"), QStringLiteral("نام"), {}, 200)});
        widgets::lookup_combo* requests = pick("request_list1");
        // The request list takes number keys only.
        if (look_.returns || invoice)
            filter_number_keys(requests->lineEdit() ? static_cast<QWidget*>(requests->lineEdit()) : requests);
        if (invoice)
            requests->set_columns({document_column(n("attach"), QStringLiteral("توضيحات"), {}, 220),
                                   document_column(n("person_name_ok"), QStringLiteral("تاييد كننده"), {}, 150),
                                   document_column(n("vahead"), QStringLiteral("درخواست كننده"), {}, 120),
                                   document_column(n("person_name"), QStringLiteral("درخواست كننده"), {}, 180),
                                   document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                   document_column(n("serial"), QStringLiteral("شماره"), {}, 70)});
        else
            requests->set_columns({document_column(n("serial"), QStringLiteral("شماره"), {}, 70),
                                   document_column(n("date"), QStringLiteral("تاريخ"), {}, 90),
                                   document_column(n("person_name"), QStringLiteral("درخواست كننده"), {}, 180),
                                   document_column(n("attach"), QStringLiteral("توضيحات"), {}, 220)});
        // No value column is set, because the request is searched by the text shown. The displayed
        // column therefore has to be the serial in both column sets above.
        requests->set_display_column(n("serial"));
        widgets::lookup_combo* dishes = pick("dish_list1");
        dishes->set_columns({document_column(n("explain"), QStringLiteral("نام"), {}, 200)});
        // The container kind is also searched by its shown text, and so are the users below by
        // their names.
        dishes->set_display_column(n("explain"));
        widgets::lookup_combo* users = pick("list_carbar_auto");
        users->set_columns({document_column(n("name"), QStringLiteral("نام گيرنده"), {}, 200)});
        users->set_display_column(n("name"));
        // The lambda captures the local lists and labels by reference, so it has to run before
        // this method returns. Its steps depend on each other's success: when one throws, those
        // after it are skipped, so a failing request query also leaves the containers, the users
        // and the two captions unfilled.
        guarded(n("request_list1"), [&] {
            db::connection& c = *session().conn;
            const int company = session().company;
            requests->set_rows(kharid_request_choices(c, company));
            std::vector<QVector<QVariant>> kinds, names;
            QStringList containers = reports::coded_list(c, company, masterdata::coded_list_kind::first_attributes);
            // The invoice lists the containers by their text, as its lines' list does.
            if (invoice) std::sort(containers.begin(), containers.end());
            // Each text becomes a row of one column, whose name has to match the display column
            // set on the list.
            for (const QString& t : containers) kinds.push_back({t});
            dishes->set_rows(db::row_set({n("explain")}, kinds));
            // A database without the office automation has no users to refer to.
            if (c.table_exists(n("dabir_adari")))
                for (const QString& t : sales::request_automation_users(c, company)) names.push_back({t.trimmed()});
            // Also done when the automation's table does not exist; the list is then empty but
            // still has its column.
            users->set_rows(db::row_set({n("name")}, names));
            // The attribute's captions are the warehouse settings' as stored.
            const auto [dish, dish_serial] = reports::attribute_captions(c, company);
            dish_label->setText(dish.trimmed());
            dish_serial_label->setText(dish_serial.trimmed());
        });
        lists << n("stock_list1") << n("center_list1") << n("projeh_list1") << n("request_list1") << n("dish_list1")
              << n("list_carbar_auto");
    }
    for (const QString& p : lists) {
        // The name's bytes are a temporary that lives until the end of this statement, so the
        // pointer is good for the look-up and must not be kept.
        widgets::lookup_combo* box = pick(p.toLatin1().constData());
        if (invoice && (p == u"person_list1" || p == u"part_list1")) {
            // On the invoice a typed vendor or item passes only as the name last picked.
            connect(box, &widgets::lookup_combo::chosen, box,
                    [box](int) { box->setProperty("last_pick", box->currentText().trimmed()); });
            // The list may have moved to another row while the name was typed: it goes back to the
            // row of the name picked, whose code the search takes.
            auto back_to_pick = [box] {
                // Nothing is moved when no name has been picked or the box was emptied: an empty
                // box means no filter.
                const QString last = box->property("last_pick").toString();
                if (last.isEmpty() || box->currentText().trimmed().isEmpty()) return;
                const db::row_set& rows = box->rows();
                // Already on a row with the picked name, so the position stays. This matters when
                // two rows share a name: searching from the top would go to the first of them and
                // could change the code the search takes.
                if (box->position() >= 0 && rows.text_at(box->position(), box->display_column()).trimmed() == last) return;
                // Takes the first row with the picked name. If "A" was picked on row 4 and typing
                // moved the list to row 6, it returns to row 4; if no row matches, the position is
                // left alone.
                for (int i = 0; i < rows.record_count(); ++i)
                    if (rows.text_at(i, box->display_column()).trimmed() == last) {
                        box->set_position(i);
                        return;
                    }
            };
            // The last pick lives in a property of the box itself, so the check, `back_to_pick`
            // and `clear_search` work on the same value. The second function forgets the pick, and
            // the empty one adds nothing further.
            require_last_choice(
                box, this, [box] { return box->property("last_pick").toString(); },
                [box] { box->setProperty("last_pick", QString()); }, [] {});
            // Qt runs the slots of a signal in the order they were connected, so anything
            // `require_last_choice` attached to `left` has already run when the row is corrected.
            connect(box, &widgets::lookup_combo::left, box, back_to_pick);
        } else {
            // The other lists are checked against their own rows and not against a remembered
            // pick.
            require_in_list(box, this);
        }
        // Starts with no row chosen. `read_search_filters` sends an empty code for a box without
        // text, so an untouched list does not narrow the search.
        box->setCurrentIndex(-1);
    }

    auto* buttons = new QHBoxLayout;
    auto* calc = widgets::push_button(page, "m_calc", QStringLiteral("محاسبه"));
    // `run_search` lets exceptions out, so it is called inside `guarded`, under the name of the
    // button pressed.
    connect(calc, &QPushButton::clicked, this, [this] { guarded(n("m_calc"), [this] { run_search(); }); });
    auto* undo = widgets::push_button(page, "m_undo", QStringLiteral("پاك كن"));
    connect(undo, &QPushButton::clicked, this, [this] { clear_search(); });
    buttons->addWidget(calc);
    buttons->addWidget(undo);
    if (posting) {
        auto* batch = widgets::push_button(page, "SSCommand18", QStringLiteral("چاپ سريالي فاکتورهاي خريد"));
        // The return screen carries the button without an action.
        if (!look_.returns)
            connect(batch, &QPushButton::clicked, this,
                    [this] { guarded(n("SSCommand18"), [this] { print_found(); }); });
        buttons->addWidget(batch);
    }
    if (look_.returns) {
        // The listed returns' stock issues, through the batch issue dialog.
        auto* issue = widgets::push_button(page, "m_resead", QStringLiteral("صدور حواله انبار"));
        // Guarded because `issue_listed` reports its objections by throwing a refusal.
        connect(issue, &QPushButton::clicked, this, [this] { guarded(n("m_resead"), [this] { issue_listed(); }); });
        buttons->addWidget(issue);
        // Their voucher, which the return screen wires.
        buttons->addWidget(widgets::push_button(page, "m_hasab1", QStringLiteral("صدور سند حسابداري")));
    }
    buttons->addStretch(1);
    // The buttons go below the longer block: with 14 rows on the right and 9 on the left they take
    // row 14, across all eight columns.
    const int last = std::max(rows[0], rows[1]);
    g->addLayout(buttons, last, 0, 1, 8);
    // The empty row after the buttons takes the spare height, which keeps the filters together at
    // the top.
    g->setRowStretch(last + 1, 1);
    // The odd columns hold the boxes and share the spare width, while the labels and the copy
    // buttons keep their own size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    g->setColumnStretch(7, 1);
    if (!look_.proforma) return page;
    // The quotation's filters stand in the frame `SSPanel5`.
    auto* frame = new QWidget(this);
    frame->setObjectName(n("SSPanel5"));
    auto* around = new QVBoxLayout(frame);
    around->setContentsMargins(0, 0, 0, 0);
    // The page becomes a child of the frame. Qt's `findChild` searches descendants too, so the
    // panel and its boxes are still found from the screen.
    around->addWidget(page);
    return frame;
}

// Creates `results_` and `found_lines_` for the shape and returns the page holding them. Whatever
// the shape, the result list must have a `serial` column: navigation, the lines of the chosen
// document, the repeated search and the tab change all identify a row by it.
QWidget* kharid_sanad::build_list_tab() {
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    // The kind rides along hidden: the batch issue of the listed returns reads it.
    const auto kind_column = document_column(n("no_sanad"), n("no_sanad"), {}, 0, false);
    // `sale_center_name` is a column name of its own that reads the field `center_name`, because
    // another column of this list already has that name.
    if (look_.returns) {
        // The returns are listed one row per line, as stored (quantities and amounts negative).
        results_ = make_list_grid(
            page, n("SSDBGrid4"),
            {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110),
             document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 80),
             document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
             document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,##0.0#"), 80),
             document_column(n("carton"), QStringLiteral("كارتن"), {}, 60),
             document_column(n("center_name"), QStringLiteral("نام مركز"), {}, 120),
             document_column(n("center"), QStringLiteral("مركز"), {}, 60),
             document_column(n("person_sale_name"), QStringLiteral("نماينده فروش"), {}, 140),
             document_column(n("person_name"), QStringLiteral("نام خريدار"), {}, 170),
             document_column(n("person"), QStringLiteral("كد خريدار"), {}, 80),
             document_column(n("sale_center_name"), QStringLiteral("مركز فروش"), {}, 120).with_field(n("center_name")),
             document_column(n("stock_name"), QStringLiteral("انبار"), {}, 110),
             document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 180),
             document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
             document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
             document_column(n("factor"), QStringLiteral("فاكتور"), {}, 80),
             document_column(n("serial"), QStringLiteral("سريال"), {}, 60),
             document_column(n("radif"), QStringLiteral("رديف"), {}, 50), kind_column});
    } else if (look_.proforma) {
        // The column captioned "فاكتور" holds the serial here, unlike the two other lists, where
        // that caption belongs to `factor` and the serial has its own.
        results_ = make_list_grid(page, n("SSDBGrid4"),
                                  {document_column(n("attach"), QStringLiteral("ملاحظات"), {}, 360),
                                   document_column(n("person_sale_name"), QStringLiteral("نماينده فروش"), {}, 350),
                                   document_column(n("person_name"), QStringLiteral("خريدار"), {}, 350),
                                   document_column(n("date"), QStringLiteral("تاريخ"), {}, 105),
                                   document_column(n("serial"), QStringLiteral("فاكتور"), {}, 105), kind_column});
    } else {
        results_ = make_list_grid(page, n("SSDBGrid4"),
                                  {document_column(n("attach"), QStringLiteral("ملاحظات"), {}, 200),
                                   document_column(n("person_sale_name"), QStringLiteral("نماينده خريد"), {}, 160),
                                   document_column(n("person_name"), QStringLiteral("فروشنده"), {}, 200),
                                   document_column(n("stock_name"), QStringLiteral("انبار"), {}, 130),
                                   document_column(n("date"), QStringLiteral("تاريخ"), {}, 80),
                                   document_column(n("factor"), QStringLiteral("فاكتور"), {}, 90),
                                   document_column(n("serial"), QStringLiteral("سريال"), {}, 60),
                                   document_column(n("taxid"), QStringLiteral("سريال مالياتي"), {}, 150),
                                   kind_column});
    }
    if (look_.proforma)
        found_lines_ = make_list_grid(
            page, n("SSDBGrid5"),
            {document_column(n("description"), QStringLiteral("توضيحات"), {}, 230),
             document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 190),
             document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 190),
             document_column(n("quantity"), QStringLiteral("تعداد"), QStringLiteral("###,##0.0#"), 190),
             document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 285),
             document_column(n("part"), QStringLiteral("كد كالا"), {}, 200)});
    else
    found_lines_ = make_list_grid(page, n("SSDBGrid7"),
                                  {document_column(n("amount"), QStringLiteral("مبلغ"), QStringLiteral("###,###"), 110),
                                   document_column(n("fee"), QStringLiteral("في"), QStringLiteral("###,###"), 90),
                                   document_column(n("quantity"), QStringLiteral("تعداد"),
                                                   QStringLiteral("###,##0.0#"), 80),
                                   // "###,###" leaves a discount of 0 empty.
                                   document_column(n("takhfif"), QStringLiteral("تخفيف"), QStringLiteral("###,###"), 90),
                                   document_column(n("request_number"), QStringLiteral("درخواست"), {}, 70),
                                   document_column(n("part_name"), QStringLiteral("نام كالا"), {}, 220),
                                   document_column(n("part"), QStringLiteral("كد كالا"), {}, 90),
                                   document_column(n("radif"), QStringLiteral("رديف"), {}, 50)});
    if (look_.returns) {
        // The return list holds the lines themselves; its totals stand under it.
        // The totals are placed from the list's bottom edge: the strip that holds them follows it
        // without spacing.
        auto* under = new QVBoxLayout;
        // Without this the default gap would separate the totals strip from the list's bottom
        // edge.
        under->setSpacing(0);
        under->addWidget(results_, 1);
        v->addLayout(under, 1);
        // The return creates the second grid too and hides it. `clear_search` empties
        // `found_lines_` for every shape without a null test, so the grid has to exist.
        found_lines_->hide();
        // Each total stands under its column, following the column as it is resized, moved or
        // scrolled.
        auto* strip = new QWidget(page);
        strip->setObjectName(n("totals_strip"));
        std::vector<std::pair<QString, QLabel*>> totals;
        // Pairs a column of the list with the name of its total's label. `fill_results` and
        // `clear_search` find the labels by these names.
        for (const auto& [column, name] : {std::pair{"amount", "sum_amount11"}, std::pair{"fee", "sum_fee11"},
                                           std::pair{"quantity", "sum_quantity11"}}) {
            QLabel* l = widgets::caption_label(strip, name, QStringLiteral("0"));
            l->setAlignment(Qt::AlignCenter);
            totals.emplace_back(n(column), l);
        }
        under->addWidget(strip);
        // Keeps its own copies of the pointers, the pairs and the zoom, since the signals below
        // call it long after this method has ended. The zoom is therefore the one in force when
        // the tab was built.
        auto place = [grid = results_, strip, totals, zoom = session().zoom] {
            widgets::place_under_columns(grid, strip, totals, widgets::common_totals_geometry(zoom, totals));
        };
        QHeaderView* h = results_->horizontalHeader();
        // The four connections cover what shifts a column sideways: resizing, moving, a change of
        // the header's geometry and horizontal scrolling. With the strip as context they end when
        // the strip is destroyed.
        connect(h, &QHeaderView::sectionResized, strip, place);
        connect(h, &QHeaderView::sectionMoved, strip, place);
        connect(h, &QHeaderView::geometriesChanged, strip, place);
        connect(results_->horizontalScrollBar(), &QScrollBar::valueChanged, strip, place);
        // The strip and the list's viewport are watched separately, as either may be resized or
        // shown without a header signal. Both filters are children of the strip and are deleted
        // with it.
        strip->installEventFilter(new on_resize(strip, place));
        results_->viewport()->installEventFilter(new on_resize(strip, place));
        place();
        results_->set_shows_position(true);
        // Registers the list as the one the navigation walks, with the serial as its key. The
        // return leaves the method here, so the same call stands again at the end for the other
        // two shapes.
        use_search_results(results_, n("serial"));
        return page;
    }
    // The documents get two thirds of the height and the lines of the chosen one the remaining
    // third.
    v->addWidget(results_, 2);
    v->addWidget(found_lines_, 1);
    results_->set_shows_position(true);
    found_lines_->set_shows_position(true);
    // The signal's row and column are ignored: `show_found_lines` asks the grid for its current
    // row, so calls from the signal and direct calls behave alike.
    connect(results_, &widgets::data_grid::row_column_changed, this,
            [this](int, const QString&) { guarded(n("SSDBGrid4"), [this] { show_found_lines(); }); });
    use_search_results(results_, n("serial"));
    return page;
}

// Collects the panel into one filter record, without checking ranges or formats. The helpers
// return empty or false for a control that does not exist, which lets one method serve all three
// shapes. A box added to the panel has no effect on the search until it is read here.
kharid_search_filters kharid_sanad::read_search_filters() {
    kharid_search_filters f;
    auto text = [this](const char* name) {
        QLineEdit* b = box(name);
        return b ? b->text() : QString();
    };
    auto code = [this](const char* name) {
        widgets::lookup_combo* p = pick(name);
        // Tests the text before the value, so a box the user emptied sends no code even if the
        // list still stands on a row.
        if (!p || p->currentText().trimmed().isEmpty()) return QString();
        return p->value().toString().trimmed();
    };
    auto shown = [this](const char* name) {
        // For lists searched by what they display: the request, the container kind and the
        // automation user.
        widgets::lookup_combo* p = pick(name);
        return p ? p->currentText().trimmed() : QString();
    };
    auto date = [this](const char* name) {
        // Date boxes are read through their own class, whose `date_text` gives the date, and not
        // through `text` as the plain boxes are.
        auto* d = findChild<widgets::jalali_date_edit*>(n(name));
        return d ? d->date_text() : QString();
    };
    auto ticked = [this](const char* name) {
        QCheckBox* c = check(name);
        return c && c->isChecked();
    };
    f.serial_from = text("mserial1");
    f.serial_to = text("mserial2");
    f.factor_from = text("mfactor1");
    f.factor_to = text("mfactor2");
    f.date_from = date("mdate1");
    f.date_to = date("mdate2");
    f.person = code("person_list1");
    f.person_sale = code("person_sale_list1");
    f.stock = code("stock_list1");
    if (auto* nature = findChild<QComboBox*>(look_.returns ? n("MIN_OUT1") : n("min_out1")))
        f.nature = nature->currentText().trimmed();
    f.part = code("part_list1");
    // Without a code box the pattern is "%" and not an empty text, the same value the box has when
    // it is built.
    f.part_pattern = box("mpart1") ? text("mpart1") : QStringLiteral("%");
    f.quantity_from = text("mquantity1");
    f.quantity_to = text("mquantity2");
    f.fee_from = text("mfee1");
    f.fee_to = text("mfee2");
    f.amount_from = text("mamount1");
    f.amount_to = text("mamount2");
    f.dollar_from = text("mdollar1");
    f.dollar_to = text("mdollar2");
    f.description = text("mdescription1");
    f.attach = text("mattach1");
    f.station_from = text("mstation1");
    f.station_to = text("mstation2");
    f.center = code("center_list1");
    f.projeh = code("projeh_list1");
    // These two send the displayed text and not a value, since their lists were given no value
    // column.
    f.request = shown("request_list1");
    f.dish = shown("dish_list1");
    f.dish_from = text("mdish1");
    f.dish_to = text("mdish2");
    f.name_driver = text("mname_driver1");
    f.car_driver = text("mcar_driver1");
    f.num_distribute = text("mnum_distribute1");
    f.date_distribute = date("mdate_distribute1");
    f.num_gomrok = text("mnum_gomrok1");
    f.num_barnameh = text("mnum_barnameh1");
    f.voucher = text("mhasab1");
    f.stock_issue = text("msanad_stock1");
    f.only_final = ticked("only_final");
    f.only_unfinal = ticked("only_unfinal");
    f.batel = ticked("batel");
    f.un_batel = ticked("un_batel");
    f.rasmi = ticked("rasmi");
    f.not_rasmi = ticked("not_rasmi");
    f.with_tax = ticked("with_tax");
    f.without_tax = ticked("without_tax");
    f.control_green = ticked("check_control_green");
    f.uncontrol_green = ticked("check_uncontrol_green");
    f.control_red = ticked("check_control_red");
    f.uncontrol_red = ticked("check_uncontrol_red");
    f.no_voucher = ticked("sanad_ok");
    f.no_receipt = ticked("haval_ok");
    f.without_money = ticked("without_money");
    f.current_year_returns = ticked("mby_pass");
    f.earlier_year_returns = ticked("mby_pass_old");
    f.ok_auto = ticked("ok_auto");
    f.not_ok_auto = ticked("not_ok_auto");
    f.not_pasokh_auto = ticked("not_pasokh_auto");
    f.referral_user = shown("list_carbar_auto");
    // Both come from the screen and not from the panel. They are virtual, so a derived screen
    // narrows the inherited search to its own documents: the pro-forma answers with its single
    // kind and a referral kind of 0.
    f.referral_kind = referral_kind();
    f.kinds = kinds();
    return f;
}

// Runs the search with the panel's present contents and fills the list. `totals` matters for the
// return alone: false refreshes the rows and leaves the three sums as they are.
void kharid_sanad::fill_results(bool totals) {
    if (look_.returns) {
        const db::row_set lines = search_kharid_return_lines(*session().conn, session().company, read_search_filters());
        results_->fill(lines);
        // The rows are already replaced here; leaving now skips only the sums.
        if (!totals) return;
        // The sums are taken from the rows just fetched, so they agree with the list and need no
        // second query.
        const kharid_found_totals t = kharid_found_lines_totals(lines);
        for (const auto& [name, text] : {std::pair{"sum_quantity11", t.quantity}, std::pair{"sum_fee11", t.fee},
                                         std::pair{"sum_amount11", t.amount}})
            if (auto* l = findChild<QLabel*>(n(name))) l->setText(text);
        return;
    }
    results_->fill(search_kharid_invoices(*session().conn, session().company, read_search_filters()));
    // The lines shown belonged to a row of the former list. They stay empty until
    // `show_found_lines` runs for the newly chosen row.
    found_lines_->clear_rows();
}

void kharid_sanad::run_search() {
    // The object lives until the method ends, by return or by exception, and so spans both the
    // query and the filling.
    const wait_cursor busy;
    fill_results();
    // A search that finds nothing leaves the user on the search page, with both lists empty.
    if (results_->row_count() > 0) {
        results_->set_current(0, n("serial"));
        // Called directly, so the lines are filled whether or not choosing the first row raised
        // the grid's change signal. The return lists the lines themselves and skips this.
        if (!look_.returns) show_found_lines();
        // The invoice turns to its list; the return's and the pro-forma's search page stay.
        if (!look_.proforma && !look_.returns) document_tabs()->setCurrentIndex(2);
    }
}

// Opens the issue dialog after three conditions, each of which stops the action by throwing a
// refusal: the user's right, a list with rows, and no declared stocktaking. The order decides
// which message is shown when several fail.
void kharid_sanad::issue_listed() {
    if (!session().has_right(n("MENU_KHARID_SODOR_SANAD")))
        throw refusal(QStringLiteral(" امکان صدور حواله انبار وجود ندارد ") + QStringLiteral("\r\r") +
                      QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    if (results_->row_count() == 0) throw refusal(QStringLiteral(" سندي براي انتقال وجود ندارد "));
    // Checked last because it asks the database; the two conditions before it need only the
    // session and the list.
    if (reports::stocktaking_declared(*session().conn, session().company))
        throw refusal(
            QStringLiteral(" اعلام انبار گرداني شده است ..... انتقال اسناد به انبارداري امكان پذير نيست "));
    open_named_screen_on(this, n("kharid_sodor_haval"), QStringLiteral("صدور حواله انبار & خريد"));
}

void kharid_sanad::show_found_lines() {
    const int row = results_->current_row();
    // Covers a list with no current row and a position past the end. The lines are cleared so that
    // those of an earlier document do not stay on view.
    if (row < 0 || row >= results_->row_count()) {
        found_lines_->clear_rows();
        return;
    }
    const qint64 serial = results_->text(row, n("serial")).trimmed().toLongLong();
    // The pro-forma takes the saved column layout again before each filling. The file name has to
    // be the one `clear_search` uses for the same grid.
    if (look_.proforma) take_saved_grid_layout(session().layout_report_folder, found_lines_, look_.name + n("4.grd"));
    found_lines_->fill(found_kharid_lines(*session().conn, session().company, serial, kinds()));
}

// Repeats the search and goes back to the document `keep`, or to the one currently chosen when
// `keep` is 0. The filters are read from the panel again, so boxes changed since the last search
// take effect. Without a result list, or with an empty one, nothing happens.
void kharid_sanad::search_again(qint64 keep) {
    if (!results_ || results_->row_count() == 0) return;
    // Read before the refill, because afterwards the row number may belong to another document.
    const int current = results_->current_row();
    if (keep == 0 && current >= 0 && current < results_->row_count())
        keep = results_->text(current, n("serial")).trimmed().toLongLong();
    try {
        // The return's totals stay those of the last search.
        fill_results(false);
    } catch (...) {
        // The list is refreshed as a courtesy; a failure leaves it as it was.
        return;
    }
    // The documents may have dropped out of the search since; there is then no row to choose.
    if (results_->row_count() == 0) return;
    // The first row is the fallback. With 118, 120 and 125 listed and 120 kept, row 1 is chosen;
    // if 120 has gone from the list, row 0 is.
    int row = 0;
    for (int r = 0; r < results_->row_count(); ++r)
        if (results_->text(r, n("serial")).trimmed().toLongLong() == keep) {
            // Stops at the first match. The return has a row per line, so the document's first
            // listed line is the one chosen.
            row = r;
            break;
        }
    results_->set_current(row, n("serial"));
    if (!look_.returns) show_found_lines();
}

// Empties the filters and both lists. What is left untouched differs by shape, and some resets
// have to follow the general clearing because it undoes them.
void kharid_sanad::clear_search() {
    QWidget* page = findChild<QWidget*>(n("SSPanel1"));
    // The pro-forma's clear leaves the factor and request bounds, its six boxes and the hidden
    // codes as they are.
    const QStringList pish_kept{n("mfactor1"), n("mfactor2"), n("mstation1"), n("mstation2")};
    for (QLineEdit* b : page->findChildren<QLineEdit*>()) {
        // `isVisibleTo(page)` asks whether a box would show if the page did, so it skips boxes
        // hidden on the panel itself and still clears the rest while another tab is in front.
        if (look_.proforma && (pish_kept.contains(b->objectName()) || !b->isVisibleTo(page))) continue;
        // The date boxes are line edits as well and turn up in this search; they are emptied
        // through their own method.
        if (auto* d = qobject_cast<widgets::jalali_date_edit*>(b))
            d->clear_date();
        else
            b->clear();
    }
    // The invoice's clear leaves the tax-number pair and the two "not issued" boxes as they are.
    const bool invoice = !look_.returns && !look_.proforma;
    const QStringList kept{n("with_tax"), n("without_tax"), n("sanad_ok"), n("haval_ok")};
    for (QCheckBox* c : page->findChildren<QCheckBox*>())
        if (!look_.proforma && (!invoice || !kept.contains(c->objectName()))) c->setChecked(false);
    // Applies to every shape, the pro-forma included, although its tick boxes are kept.
    for (widgets::lookup_combo* p : page->findChildren<widgets::lookup_combo*>()) {
        p->setCurrentIndex(-1);
        // The remembered name has to go along with the row. Otherwise the check on typed text and
        // `back_to_pick` would still work with the vendor or item picked before the clearing. It
        // comes after the index change, so a pick recorded during that change is forgotten too.
        p->setProperty("last_pick", QString());
    }
    // The look-ups are combo boxes too and are found again here; they were reset above, so this
    // leaves just the plain ones, such as the nature.
    for (QComboBox* p : page->findChildren<QComboBox*>())
        if (!qobject_cast<widgets::lookup_combo*>(p)) p->setCurrentIndex(-1);
    // Has to follow the loop over the text boxes, which has just emptied this one.
    if (QLineEdit* part = box("mpart1")) part->setText(QStringLiteral("%"));
    results_->clear_rows();
    found_lines_->clear_rows();
    // The emptied lists take their saved layouts again: the return has only its result list.
    take_saved_grid_layout(session().layout_report_folder, results_, look_.name + n("3.grd"));
    // The digit in the file name tells the grids apart: 3 is the result list, 4 the pro-forma's
    // lines and 6 the invoice's.
    if (look_.proforma || invoice)
        take_saved_grid_layout(session().layout_report_folder, found_lines_,
                               look_.name + (look_.proforma ? n("4.grd") : n("6.grd")));
    // The labels exist on the return alone; on the other shapes none is found and nothing happens.
    for (const char* name : {"sum_quantity11", "sum_fee11", "sum_amount11"})
        if (auto* l = findChild<QLabel*>(n(name))) l->setText(QStringLiteral("0"));
}

// Does the work a tab needs when it comes to the front: tab 0 takes up the document chosen in the
// list, tab 2 places the list on the document shown, and a picture tab loads its picture. A review
// skips the first two cases, so its indexes go straight to the picture look-up. Tab 1, the search,
// matches no picture page and needs nothing.
void kharid_sanad::tab_shown(int index) {
    // A review has no search and no list: its tabs after the document are the pictures.
    if (index == 0 && !look_.review) {
        show_chosen(results_, n("serial"));
        return;
    }
    if (index == 2 && !look_.review) {
        // The list stands on a line of the document shown (moved to by another way than the
        // list), or on its last line when it does not hold it, and takes the focus.
        const qint64 shown = shown_serial();
        const int at = results_->current_row();
        if (results_->row_count() == 0) return;
        // The current row already belongs to the document, so it is kept. On the return, where a
        // document can fill several rows, this preserves the chosen line instead of jumping to the
        // first one.
        if (at >= 0 && at < results_->row_count() && results_->text(at, n("serial")).trimmed().toLongLong() == shown) {
            results_->setFocus();
            return;
        }
        // Needs a valid current row to start from; without one the pro-forma is searched from the
        // top like the others.
        if (look_.proforma && at >= 0 && at < results_->row_count()) {
            // Searched from the current row towards the shown serial; not found, the end it went to.
            const bool forward = results_->text(at, n("serial")).trimmed().toLongLong() > shown;
            // The direction supposes that serials fall from top to bottom. With 130, 125, 120, 110
            // listed and 125 current, a shown 110 is reached by going down to row 3. A shown 115
            // is not found and also ends on row 3, while a shown 140 goes up and ends on row 0.
            int row = forward ? results_->row_count() - 1 : 0;
            for (int r = at; r >= 0 && r < results_->row_count(); r += forward ? 1 : -1)
                if (results_->text(r, n("serial")).trimmed().toLongLong() == shown) {
                    row = r;
                    break;
                }
            results_->set_current(row, n("serial"));
        } else {
            // Preset to the last row, which stays chosen when no row holds the shown serial.
            int row = results_->row_count() - 1;
            for (int r = 0; r < results_->row_count(); ++r)
                if (results_->text(r, n("serial")).trimmed().toLongLong() == shown) {
                    row = r;
                    break;
                }
            results_->set_current(row, n("serial"));
        }
        results_->setFocus();
        return;
    }
    // The picture slot is found by comparing page pointers, so it does not depend on the number of
    // tabs before the pictures. A page that is not among them gives the position past the end.
    const int slot = int(std::find(std::begin(picture_pages_), std::end(picture_pages_), document_tabs()->widget(index)) -
                         std::begin(picture_pages_));
    // The first test catches a page that is not a picture page. The second catches an empty slot,
    // which a null page pointer would match. It also has to come second, since it reads the array
    // at `slot`.
    if (slot > 2 || !picture_pages_[slot]) return;
    // A review has its own way of opening pictures and uses none of the bookkeeping below.
    if (look_.review) {
        guarded(n("SSTab1"), [this, slot] { open_review_picture(slot); });
        return;
    }
    const qint64 serial = shown_serial();
    // On the invoice a chosen picture not saved is dropped when its tab is entered again.
    const bool drop_unsaved = picture_unsaved_[slot] && !look_.proforma && !look_.returns;
    // Serial 0 means there is no stored document to look up. A picture already read for this
    // serial is not read again, unless an unsaved choice has to be dropped.
    if (serial == 0 || (picture_serial_[slot] == serial && !drop_unsaved)) return;
    // Cleared before the read and set again only once a row is found. If the query throws or finds
    // nothing, the tab holds no serial and the next visit looks again.
    picture_serial_[slot] = 0;
    picture_unsaved_[slot] = false;
    pictures_[slot]->clear();
    picture_radif_[slot] = 0;
    // The invoice's own picture is its first row whatever its number; the others start at 1.
    // A tab that read a row, with a picture in it or not, skips the next look for the same
    // invoice; one that read none looks again on every visit.
    guarded(n("SSTab1"), [this, slot, serial] {
        // 0 stands for "the first row, whatever its number"; it is a marker for the choice below
        // and not a row number to look up.
        const int radif = slot == 0 ? 0 : 1;
        kharid_picture_store pictures = picture_store();
        const std::optional<stored_picture> row =
            radif == 0 ? pictures.first_row(picture_kind(slot), serial) : pictures.row(picture_kind(slot), serial, radif);
        if (!row) return;
        // Recorded before the bytes are examined, so a row without a picture also counts as read.
        picture_serial_[slot] = serial;
        // With no bytes, or bytes the panel does not accept, the panel stays cleared and
        // `picture_radif_` stays 0.
        if (row->bytes.isEmpty() || !pictures_[slot]->set_bytes(row->bytes)) return;
        pictures_[slot]->set_fit(false);
        // The first slot records 1 even when its stored row has another number, so a value other
        // than 0 means that a picture was loaded.
        picture_radif_[slot] = radif == 0 ? 1 : radif;
    });
}

}  // namespace purchase
