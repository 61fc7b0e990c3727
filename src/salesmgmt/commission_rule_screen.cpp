/*
 * Shows, edits, stores and searches the sales commission rules of two methods with one screen
 * class, where second() picks the fields, the grid columns and the saved layouts. A stored rule is
 * read into loaded_, copy_to_mem() puts it on the widgets, on_screen() gathers the widgets back
 * into a rule_entry, and chk_sanad() and save_record() work on that copy. The code steps such as
 * next_code() only name a serial, and load_record() finds out whether a rule stands behind it. The
 * search tab lists rules and hands the chosen serial back to the entry tab.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "documents/document_screen.h"
#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/notices.h"
#include "library/refusal.h"
#include "library/record_screen_rules.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/core/money.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "reports/book_input.h"
#include "reports/report_lists.h"
#include "salesmgmt/announcement_store.h"
#include "salesmgmt/commission_screens.h"
#include "salesmgmt/screen_parts.h"

namespace salesmgmt {

namespace {

// The rule's amount or percentage: "###,###.0#" (grouped, one to two decimals) and centred while
// the box is left, "######.0#" (plain) at the left while it is typed into. Text that holds no number stays as typed.
QString money_text(const QString& text, bool grouped) {
    // Commas go first, so text this function has already grouped can be read again on the next
    // focus change.
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    qint64 v = 0;
    // The value is read as a whole number of hundredths: "1234.5" gives 123450. On empty or
    // unreadable text the caller's own text is returned, with its spaces and commas, so a
    // half-typed entry is not lost.
    if (t.isEmpty() || !core::detail::parse_fixed(t, 2, core::rounding::half_even, v, true)) return text;
    // Two decimals are written and at most one closing zero is cut, so one decimal is left in
    // every case: 1500 reads "1,500.0" grouped and "1500.0" plain, while 12.25 keeps both digits.
    QString out = core::detail::format_fixed(v, 2, 2, grouped);
    if (out.endsWith(QLatin1Char('0'))) out.chop(1);
    // The pattern has no digit place before the point that must show: a zero whole part drops.
    if (out.startsWith(QStringLiteral("0."))) out.remove(0, 1);
    // Position 1 is the zero after the minus sign, so -0.25 reads "-.25" and keeps its sign.
    if (out.startsWith(QStringLiteral("-0."))) out.remove(1, 1);
    return out;
}

// A band table box: the code and name of each table listed, the code shown and held. Only a
// choice from the list is taken; a typed key is dropped.
widgets::lookup_combo* band_table_box(QWidget* parent, const char* name, const db::row_set& tables) {
    auto* box = new widgets::lookup_combo(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->set_columns({documents::document_column(QStringLiteral("serial"), QStringLiteral("کد"), {}, 70),
                      documents::document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)});
    box->set_display_column(QStringLiteral("serial"));
    box->set_rows(tables);
    box->set_search_mode(widgets::lookup_combo::search_mode::none);
    // The read-only edit stops typing but not code: clear_band_table() can still set the text.
    box->lineEdit()->setReadOnly(true);
    return box;
}

// Index and text are both reset because chosen_band_table() looks at both; text left behind would
// still show a code that no longer counts as chosen.
void clear_band_table(widgets::lookup_combo* box) {
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

// The code of the table chosen; empty when none.
QString chosen_band_table(widgets::lookup_combo* box) {
    // A shown text counts only with a list position behind it, so the value read on the next line
    // belongs to a real row.
    if (box->currentText().trimmed().isEmpty() || box->position() < 0) return {};
    return box->value().toString().trimmed();
}

// Switches an amount box between the plain form for typing and the grouped form for reading, by
// watching its focus events. The box is the parent of the filter, so the filter is deleted with it
// and box_ does not outlive its target; that is why the constructor call elsewhere keeps no
// pointer.
class money_focus_format : public QObject {
public:
    explicit money_focus_format(QLineEdit* box) : QObject(box), box_(box) {
        // The box starts without focus, so it starts with the look it has after being left.
        box->setAlignment(Qt::AlignVCenter | Qt::AlignHCenter);
        box->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Entering gives the plain text and leaving the grouped one: 2500 reads "2500.0" while
        // edited and "2,500.0" afterwards. AlignAbsolute is needed below because the screen runs
        // right to left, where a bare AlignLeft would be mirrored to the right edge.
        if (o == box_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
            const bool left = e->type() == QEvent::FocusOut;
            box_->setText(money_text(box_->text(), left));
            // Typed at the left, read centred once left.
            box_->setAlignment(Qt::AlignVCenter | (left ? Qt::AlignHCenter : Qt::AlignAbsolute | Qt::AlignLeft));
        }
        // The event is passed on in every case; returning true would keep the line edit from
        // handling its own focus change, cursor included.
        return false;
    }

private:
    QLineEdit* box_;
};

}  // namespace

// The commission rules of the first and second methods.

commission_rule_screen::commission_rule_screen(session_state& s, QWidget* parent, rule_method method)
    : record_screen(s, QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE"), parent),
      method_(method) {
    // Cancel after New falls back to the first rule.
    set_cancel_fallback(cancel_fallback::first, cancel_fallback::first);
    // Delete follows the delete right alone, in every state; with no stored rule it does nothing.
    set_delete_button_rule(this, delete_button_rule::always);
    show_exit_button(true);
    // The record buttons are pictures alone, their words in the tips.
    set_record_button_look(record_button_look::pictures);
    // The object name does more than identify the window: its lower-case form becomes layout_base_
    // below, so renaming it would cut the grids off from the layouts saved under the old name.
    setObjectName(second() ? QStringLiteral("sale_porsant_two") : QStringLiteral("sale_porsant"));
    setWindowTitle(second() ? QStringLiteral("روش محاسبه پورسانت نوع دوم & فروش")
                            : QStringLiteral("روش محاسبه پورسانت روش اول & فروش"));
    setLayoutDirection(Qt::RightToLeft);
    db::connection& c = *s.conn;
    using documents::document_column;
    auto* outer = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    auto* entry = new QWidget;
    auto* v = new QVBoxLayout(entry);
    auto* g = new QGridLayout;
    serial_ = widgets::read_only_box(entry, "mserial", 9);
    date_ = checked_date_box(entry, "MDATE", date_check::on_leave);
    no_ = new QComboBox(entry);
    no_->setObjectName(QStringLiteral("mNO"));
    for (int slot = 1; slot <= 4; ++slot) no_->addItem(slot_text(slot));
    no_->addItem(all_slots_text());
    // The box shows the name, but its value is the serial, which is what a rule stores as its
    // agent. The no_person value of the chosen row is passed on as the kind by
    // open_agent_record().
    agent_ = new widgets::lookup_combo(entry);
    agent_->setObjectName(QStringLiteral("person_sale_list"));
    agent_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                         document_column(QStringLiteral("no_person"), QString(), {}, 30),
                         document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)});
    // agents_ keeps the list as first read. copy_to_mem() may show a longer copy of it in the box
    // and later goes back to this one.
    agents_ = rule_agents(c, s.company);
    agent_->set_rows(agents_);
    agent_->set_display_column(QStringLiteral("name"));
    agent_->set_value_column(QStringLiteral("serial"));
    require_in_list(agent_, this, {}, reports::invalid_number_text());
    auto* open_agent = widgets::push_button(entry, "SSCommand7", QStringLiteral("..."));
    open_agent->setToolTip(QStringLiteral("اشخاص"));
    connect(open_agent, &QPushButton::clicked, this, [this] { open_agent_record(); });
    ravesh_ = new QComboBox(entry);
    ravesh_->setObjectName(QStringLiteral("mravesh"));
    ravesh_->addItems(commission_method_texts());
    // The empty entry after the methods lets a chosen method be taken back, since typed keys are
    // dropped. It comes last so that the positions of the methods, which the handler at the end of
    // this constructor tests, do not move.
    ravesh_->addItem(QString());
    money_ = widgets::text_box(entry, "mmoney1", 12);
    filter_number_keys(money_, key_filter_kind::number);
    // No pointer is kept: the filter belongs to money_ and goes with it.
    new money_focus_format(money_);
    // The second method hides this box, so it gets an empty row set and the band tables are not
    // queried.
    matrix_ = band_table_box(entry, "mmatrix", second() ? db::row_set() : band_table_names(c, s.company));
    tasviyeh_ = coded_box(entry, "mtasviyeh", c, 110, s.company);
    tasviyeh_->setEditable(false);
    // The level, the method and the settlement are only chosen from their lists.
    for (QComboBox* b : {no_, ravesh_, tasviyeh_}) widgets::drop_typed_keys(b);
    // The two extra entries are added only to a list that has kinds of its own; with none on file
    // the box stays empty and offers nothing to choose. The drop-down of the second method's lines
    // reads this box further down and has to skip both entries.
    if (tasviyeh_->count() > 0) {
        tasviyeh_->addItem(all_slots_text());
        tasviyeh_->addItem(QString());
    }
    only_amount_ = widgets::check_box(entry, "monly_amount_f", QStringLiteral("محاسبه با مبلغ کل فاکتور"));
    only_settled_ = widgets::check_box(entry, "monly_factor_ok", QStringLiteral("فقط با فاکتورهاي تسويه شده"));
    batel_ = widgets::check_box(entry, "mbatel", QStringLiteral("باطل شده"));
    attach_ = widgets::text_box(entry, "Mattach", 1000);
    // The order of the pairs is the order on screen, two pairs to a grid row.
    std::vector<std::pair<const char*, QWidget*>> fields = {
        {"سريال", serial_}, {"تاريخ", date_}, {"سطح", no_}, {" نماينده فروش", agent_}, {"روش محاسبه", ravesh_},
        {" مبلغ / درصد ", money_}, {"جدول پورسانت", matrix_}, {"نوع تسويه", tasviyeh_}, {"ملاحظات", attach_}};
    // The second method has no method, amount, band table or settlement of its own.
    if (second()) {
        // The unused boxes are created and hidden, not left out, so on_screen(), copy_to_mem() and
        // empty_file() can use them for both methods without testing pointers.
        fields = {{"سريال", serial_}, {"تاريخ", date_}, {"سطح", no_}, {" نماينده فروش", agent_}, {"ملاحظات", attach_}};
        for (QWidget* w : std::initializer_list<QWidget*>{ravesh_, money_, matrix_, tasviyeh_, only_amount_, only_settled_})
            w->hide();
    }
    // The agent's box ends with the button that opens his person record.
    auto* agent_row = new QWidget(entry);
    auto* agent_box = new QHBoxLayout(agent_row);
    agent_box->setContentsMargins(0, 0, 0, 0);
    open_agent->setFixedWidth(32);
    agent_box->addWidget(agent_, 1);
    agent_box->addWidget(open_agent);
    int i = 0;
    for (const auto& [caption, w] : fields) {
        // The remark is marked by a picture whose tip names it.
        QLabel* head = w == attach_ ? widgets::list_label(entry, "attach", {"ImageList1", 1}, 20)
                                    : new QLabel(QString::fromUtf8(caption), entry);
        if (w == attach_) head->setToolTip(QString::fromUtf8(caption));
        // Each field takes two cells, caption then box, and each grid row holds two fields. Field
        // 5 lands in row 2, columns 2 and 3.
        g->addWidget(head, i / 2, (i % 2) * 2);
        g->addWidget(w == agent_ ? agent_row : w, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    if (!second()) {
        // The nine fields of the first method fill rows 0 to 4, so row 5 is the first free one. A
        // tenth field would still fit in row 4, an eleventh would collide with these check boxes.
        g->addWidget(only_amount_, 5, 0, 1, 2);
        g->addWidget(only_settled_, 5, 2);
    }
    g->addWidget(batel_, 5, 3);
    v->addLayout(g);
    // Rows are added to this grid by position, in copy_to_mem() and fill_lines(), so the column
    // order set below must agree with both: item code first, item name second, then the figures of
    // the method.
    lines_ = new widgets::data_grid(entry);
    lines_->setObjectName(QStringLiteral("SSDBGrid1"));
    const QString amounts = QStringLiteral("###,###,###");
    // The dates are typed into their mask.
    const QString dates = QStringLiteral("####/##/##");
    if (second())
        lines_->set_columns({document_column(QStringLiteral("number"), QStringLiteral("کد کالا"), {}, 100),
                             document_column(QStringLiteral("name"), QStringLiteral("نام کالا"), {}, 200),
                             document_column(QStringLiteral("darsad"), QStringLiteral("درصد"), QStringLiteral("##.##"), 60),
                             document_column(QStringLiteral("date1"), QStringLiteral("تاريخ شروع"), dates, 90),
                             document_column(QStringLiteral("date2"), QStringLiteral("تاريخ خاتمه"), dates, 90),
                             document_column(QStringLiteral("money1"), QStringLiteral("قيمت پايه"), amounts, 110),
                             document_column(QStringLiteral("tasviyeh"), QStringLiteral("نحوه تسويه"), {}, 120)});
    else
    lines_->set_columns({document_column(QStringLiteral("number"), QStringLiteral("کد کالا"), {}, 100),
                         document_column(QStringLiteral("name"), QStringLiteral("نام کالا"), {}, 200),
                         document_column(QStringLiteral("darsad"), QStringLiteral("درصد"), QStringLiteral("##.##"), 60),
                         document_column(QStringLiteral("fee"), QStringLiteral("مبلغ"), amounts, 90),
                         document_column(QStringLiteral("quantity1"), QStringLiteral("از تعداد"), amounts, 80),
                         document_column(QStringLiteral("quantity2"), QStringLiteral("تا تعداد"), amounts, 80),
                         document_column(QStringLiteral("money1"), QStringLiteral("از مبلغ"), amounts, 100),
                         document_column(QStringLiteral("money2"), QStringLiteral("تا مبلغ"), amounts, 100),
                         document_column(QStringLiteral("date1"), QStringLiteral("تاريخ شروع"), dates, 90),
                         document_column(QStringLiteral("date2"), QStringLiteral("تاريخ خاتمه"), dates, 90)});
    lines_->set_allow_add_new(true);
    lines_->set_allow_delete(true);
    // The figures take only number keys; so does the second method's settlement kind, which is
    // chosen from its list (the dates are typed into their mask).
    for (const QString& col : lines_->column_names())
        if (QStringList{QStringLiteral("darsad"), QStringLiteral("fee"), QStringLiteral("quantity1"),
                        QStringLiteral("quantity2"), QStringLiteral("money1"), QStringLiteral("money2"),
                        QStringLiteral("tasviyeh")}
                .contains(col))
            lines_->set_key_filter(col, number_key);
    if (second()) {
        // The settlement kind is one of list 110's texts or empty.
        auto* kinds = new widgets::grid_drop_down(this);
        // The kinds are taken from the texts already in tasviyeh_ instead of a second query, so
        // the header box and the line column offer the same kinds.
        kinds->setObjectName(QStringLiteral("tasviyeh_list"));
        std::vector<QVector<QVariant>> rows;
        for (int k = 0; k < tasviyeh_->count(); ++k)
            if (tasviyeh_->itemText(k) != all_slots_text() && !tasviyeh_->itemText(k).isEmpty())
                rows.push_back({tasviyeh_->itemText(k).trimmed()});
        // The empty row lets a line's kind be cleared. It is added only beside real kinds, as in
        // the header box.
        if (!rows.empty()) rows.push_back({QString()});
        kinds->set_rows(db::row_set({QStringLiteral("tasviyeh")}, rows));
        kinds->set_columns({document_column(QStringLiteral("tasviyeh"), QStringLiteral("نحوه تسويه"), {}, 120)});
        kinds->set_value_column(QStringLiteral("tasviyeh"));
        lines_->attach_drop_down(QStringLiteral("tasviyeh"), kinds);
        require_in_list(kinds, QStringLiteral("tasviyeh"), this);
    }
    // The item code and name columns get their lists here, after the columns themselves have been
    // set.
    attach_item_drop_downs(this, lines_, lookups_, s, sellable_items_kind(), "SSDBDropDown1", "SSDBDropDown2");
    v->addWidget(lines_, 1);
    // The item filters that fill the lines.
    auto* fill = new QHBoxLayout;
    fill_tabag_ = coded_box(entry, "mtabag", c, 15, s.company, true);
    fill_group_ = coded_box(entry, "mgroup", c, 16, s.company, true);
    fill_pattern_ = widgets::text_box(entry, "num_part", 20);
    // The pattern starts as "%" and the m_undo button puts the same text back, so both places have
    // to change together.
    fill_pattern_->setText(QStringLiteral("%"));
    fill_mix_ = new widgets::lookup_combo(entry);
    fill_mix_->setObjectName(QStringLiteral("part_mix_list"));
    fill_mix_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("كد"), {}, 60),
                            document_column(QStringLiteral("name"), QStringLiteral("نام مجموع كالا"), {}, 200)});
    fill_mix_->set_display_column(QStringLiteral("name"));
    fill_mix_->set_value_column(QStringLiteral("serial"));
    fill_mix_->set_rows(reports::part_mixes(c, s.company));
    // With no position chosen the item set starts empty, which fill_lines() passes on as set 0.
    fill_mix_->setCurrentIndex(-1);
    require_in_list(fill_mix_, this, {}, reports::invalid_number_text());
    require_in_list(fill_tabag_, this, reports::invalid_number_text());
    require_in_list(fill_group_, this, reports::invalid_number_text());
    auto* fill_calc = widgets::push_button(entry, "m_calc", QStringLiteral("محاسبه"));
    auto* fill_undo = widgets::push_button(entry, "m_undo", QStringLiteral("پاك كن"));
    for (const auto& [caption, w] : std::initializer_list<std::pair<const char*, QWidget*>>{
             {"طبقه كالا", fill_tabag_}, {"گروه كالا", fill_group_}, {"کد کالا", fill_pattern_}, {"مجموع كالا", fill_mix_}}) {
        fill->addWidget(new QLabel(QString::fromUtf8(caption), entry));
        fill->addWidget(w);
    }
    fill->addWidget(fill_calc);
    fill->addWidget(fill_undo);
    fill->addStretch();
    v->addLayout(fill);
    // fill_lines() throws a refusal when the item set's name is not in its list, so it runs
    // through guarded() under the button's name.
    connect(fill_calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { fill_lines(); }); });
    // Clearing the filters also empties the rule's lines, which is a change to the rule on screen,
    // hence mark_dirty(). The item set's text is cleared apart from its position, because
    // fill_lines() judges the set by its text.
    connect(fill_undo, &QPushButton::clicked, this, [this] {
        lines_->clear_rows();
        fill_tabag_->setCurrentIndex(-1);
        fill_group_->setCurrentIndex(-1);
        fill_pattern_->setText(QStringLiteral("%"));
        fill_mix_->setCurrentIndex(-1);
        fill_mix_->setEditText(QString());
        mark_dirty();
    });
    auto* tools = new QHBoxLayout;
    auto* copy_cell =
        widgets::push_button(entry, "SSCommand2", QStringLiteral("کپي اطلاعات جاري بر روي کليه اطلاعات ستون جاري"));
    auto* copy_row =
        widgets::push_button(entry, "SSCommand3", QStringLiteral("کپي اطلاعات رديف جاري بر روي کليه رديفها"));
    auto* clear = widgets::push_button(entry, "SSCommand6", QStringLiteral("ليست اطلاعات پاک ميگردد"));
    tools->addWidget(copy_cell);
    tools->addWidget(copy_row);
    tools->addWidget(clear);
    tools->addStretch();
    v->addLayout(tools);
    v->addWidget(record_buttons());
    tabs->addTab(entry, QStringLiteral("ورود اطلاعات"));
    // The pointer is kept for the currentChanged handler, which may have to switch the tab back.
    tabs_ = tabs;
    use_entry_page(tabs, entry);

    // The search tab: the rules that match its filters, and the lines of the one chosen.
    auto* find = new QWidget;
    auto* fv = new QVBoxLayout(find);
    auto* fg = new QGridLayout;
    search_agent_ = new widgets::lookup_combo(find);
    search_agent_->setObjectName(QStringLiteral("person_sale_list1"));
    search_agent_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                                document_column(QStringLiteral("no_person"), QString(), {}, 30),
                                document_column(QStringLiteral("name"), QStringLiteral("نام"), {}, 220)});
    // The search box gets a list of its own, so an agent that copy_to_mem() adds to the entry box
    // for one rule does not turn up among the filters.
    search_agent_->set_rows(rule_agents(c, s.company));
    search_agent_->set_display_column(QStringLiteral("name"));
    search_agent_->set_value_column(QStringLiteral("serial"));
    require_in_list(search_agent_, this, {}, reports::invalid_number_text());
    search_serial1_ = widgets::text_box(find, "mserial1", 9);
    search_serial2_ = widgets::text_box(find, "mserial2", 9);
    filter_number_keys(search_serial1_, key_filter_kind::digits);
    filter_number_keys(search_serial2_, key_filter_kind::digits);
    search_date1_ = checked_date_box(find, "mdate1", date_check::on_leave);
    search_date2_ = checked_date_box(find, "mdate2", date_check::on_leave);
    search_batel_ = widgets::check_box(find, "mbatel1", QStringLiteral("باطل شده"));
    std::vector<std::pair<const char*, QWidget*>> filters = {{" نماينده فروش", search_agent_}};
    if (second()) {
        // The level filter takes a typed text as well as a choice; left empty it filters nothing.
        search_no_ = new QComboBox(find);
        search_no_->setObjectName(QStringLiteral("mno1"));
        search_no_->setEditable(true);
        search_no_->setInsertPolicy(QComboBox::NoInsert);
        for (int slot = 1; slot <= 4; ++slot) search_no_->addItem(slot_text(slot));
        search_no_->addItem(all_slots_text());
        widgets::exact_typing(search_no_);
        // Filling a combo box selects its first entry, so the choice is taken back here; otherwise
        // the first search would already filter by level.
        search_no_->setCurrentIndex(-1);
        search_no_->setEditText(QString());
        filters.push_back({"سطح", search_no_});
    } else {
        search_ravesh_ = new QComboBox(find);
        search_ravesh_->setObjectName(QStringLiteral("mravesh1"));
        search_ravesh_->addItems(commission_method_texts());
        widgets::drop_typed_keys(search_ravesh_);
        // The tables already read for the entry tab are used again, which saves a query.
        search_matrix_ = band_table_box(find, "mmatrix1", matrix_->rows());
        filters.push_back({"روش محاسبه", search_ravesh_});
        filters.push_back({"جدول پورسانت", search_matrix_});
    }
    filters.push_back({"از سريال", search_serial1_});
    filters.push_back({"تا", search_serial2_});
    filters.push_back({"از تاريخ", search_date1_});
    filters.push_back({"تا", search_date2_});
    // "تا" beside a range's end copies its start into it.
    auto* serial_to = widgets::push_button(find, "SSCommand4", QStringLiteral("تا"));
    auto* date_to = widgets::push_button(find, "SSCommand1", QStringLiteral("تا"));
    connect(serial_to, &QPushButton::clicked, this, [this] { search_serial2_->setText(search_serial1_->text()); });
    connect(date_to, &QPushButton::clicked, this, [this] { search_date2_->set_date_text(search_date1_->date_text()); });
    int fi = 0;
    // The two range ends get their copy button in the place of a caption, all others get a plain
    // label.
    for (const auto& [caption, w] : filters) {
        QWidget* head = w == search_serial2_ ? static_cast<QWidget*>(serial_to)
                        : w == search_date2_ ? static_cast<QWidget*>(date_to)
                                             : new QLabel(QString::fromUtf8(caption), find);
        fg->addWidget(head, fi / 2, (fi % 2) * 2);
        fg->addWidget(w, fi / 2, (fi % 2) * 2 + 1);
        ++fi;
    }
    // The last row of controls is placed from the number of filters. Seven filters fill rows 0 to
    // 3 and put it in row 4; six fill rows 0 to 2 and also give 6 / 2 + 1 = 4, with row 3 left
    // empty.
    fg->addWidget(search_batel_, fi / 2 + 1, 0);
    auto* search_calc = widgets::push_button(find, "m_calc1", QStringLiteral("محاسبه"));
    auto* search_undo = widgets::push_button(find, "m_undo1", QStringLiteral("پاك كن"));
    fg->addWidget(search_calc, fi / 2 + 1, 1);
    fg->addWidget(search_undo, fi / 2 + 1, 2);
    fv->addLayout(fg);
    rules_ = new widgets::data_grid(find);
    rules_->setObjectName(QStringLiteral("SSDBGrid4"));
    if (second())
        rules_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                             document_column(QStringLiteral("date"), QStringLiteral("تاريخ"), {}, 90),
                             document_column(QStringLiteral("person"), QStringLiteral("کد نماينده"), {}, 90),
                             document_column(QStringLiteral("person_name"), QStringLiteral("نام نماينده"), {}, 220),
                             document_column(QStringLiteral("no"), QStringLiteral("سطح"), {}, 120),
                             // The list ends with an empty column that shows nothing of the rule.
                             document_column(QStringLiteral("blank"), QString(), {}, 60)});
    else
        rules_->set_columns({document_column(QStringLiteral("serial"), QStringLiteral("سريال"), {}, 70),
                             document_column(QStringLiteral("person"), QStringLiteral("کد نماينده"), {}, 90),
                             document_column(QStringLiteral("person_name"), QStringLiteral("نام نماينده"), {}, 220),
                             document_column(QStringLiteral("ravesh"), QStringLiteral("روش"), {}, 160),
                             document_column(QStringLiteral("money1"), QStringLiteral("درصد/مبلغ"), QStringLiteral("###,###.##"), 100),
                             document_column(QStringLiteral("matrix"), QStringLiteral("جدول"), {}, 70)});
    rules_->set_read_only(true);
    // This grid only displays the lines of the rule chosen above it; show_chosen_lines() fills it,
    // and nothing in it is read back into the rule on the entry tab.
    rule_lines_ = new widgets::data_grid(find);
    rule_lines_->setObjectName(QStringLiteral("SSDBGrid3"));
    // A second-method line holds only a base price: its amount, counts and upper bound read 0.
    const QString unused = second() ? QStringLiteral("###,###,##0") : amounts;
    // Both methods share one set of columns here, without the dates and the settlement kind that
    // the entry grid can hold.
    rule_lines_->set_columns({document_column(QStringLiteral("number"), QStringLiteral("کد کالا"), {}, 100),
                              document_column(QStringLiteral("name"), QStringLiteral("نام کالا"), {}, 200),
                              document_column(QStringLiteral("darsad"), QStringLiteral("درصد"), QStringLiteral("##.##"), 60),
                              document_column(QStringLiteral("fee"), QStringLiteral("مبلغ"), unused, 90),
                              document_column(QStringLiteral("quantity1"), QStringLiteral("از تعداد"), unused, 80),
                              document_column(QStringLiteral("quantity2"), QStringLiteral("تا تعداد"), unused, 80),
                              document_column(QStringLiteral("money1"), QStringLiteral("از مبلغ"), amounts, 100),
                              document_column(QStringLiteral("money2"), QStringLiteral("تا مبلغ"), unused, 100)});
    rule_lines_->set_read_only(true);
    fv->addWidget(rules_, 1);
    fv->addWidget(rule_lines_, 1);
    tabs->addTab(find, QStringLiteral("جستجو"));
    outer->addWidget(tabs);
    connect(search_calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc1"), [this] { search(); }); });
    connect(search_undo, &QPushButton::clicked, this, [this] { clear_search(); });
    // Moving through the found rules refreshes the lines below them, one query for each move, so a
    // failing query has to be caught by guarded() as with the buttons.
    connect(rules_, &widgets::data_grid::row_column_changed, this,
            [this] { guarded(QStringLiteral("SSDBGrid4"), [this] { show_chosen_lines(); }); });
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The tabs are known by the order they were added in: 0 is the entry tab, 1 the search
        // tab.
        if (index == 1) {
            // A rule being added stays on the entry tab until it is saved or cancelled.
            if (adding()) {
                tabs_->setCurrentIndex(0);
                return;
            }
            // The list walks from its current row toward the rule on screen; a rule it does not
            // hold leaves it on its last row walking forward, on its first walking backward.
            const int rows = rules_->row_count();
            if (rows == 0) return;
            // With no rule on screen the stored code is empty and reads as 0, which is below the
            // serials in the list, so the walk goes backward and ends on the first row.
            const qint64 shown = stored_code().toLongLong();
            auto serial_at = [this](int r) { return rules_->text(r, QStringLiteral("serial")).trimmed().toLongLong(); };
            // A grid without a current row may report a negative one; the clamp gives the walk a
            // valid start. The empty list has already returned, so the upper bound is not
            // negative.
            int r = std::clamp(rules_->current_row(), 0, rows - 1);
            // For a list of 2, 5, 9 standing on row 0, rule 5 is found on row 1, while rule 7 is
            // passed over and the walk stops on row 2. The loop bounds keep r inside the list in
            // both directions.
            if (serial_at(r) < shown)
                while (r < rows - 1 && serial_at(r) != shown) ++r;
            else
                while (r > 0 && serial_at(r) != shown) --r;
            rules_->set_current(r, QStringLiteral("serial"));
            rules_->setFocus();
            return;
        }
        // Back on the entry tab: the rule chosen in the list, when it is another one.
        const int r = rules_->current_row();
        // Without a chosen row there is nothing to bring over, and the entry tab keeps what it
        // shows.
        if (r < 0 || rules_->row_count() == 0) return;
        const QString chosen = rules_->text(r, QStringLiteral("serial")).trimmed();
        // The codes are compared first, so coming back to the same rule neither asks about unsaved
        // edits nor reloads over them. The code is captured by value, as the lambda runs through
        // guarded() and the text came from a grid that may change.
        if (chosen != stored_code() && may_drop_edits()) guarded(QStringLiteral("SSTab1"), [this, chosen] { show_or_empty(chosen); });
    });
    // The three grids share this base and differ in the ending: the first method uses
    // "sale_porsant.grd" for the entry lines, "sale_porsant2.grd" for the lines of a found rule
    // and "sale_porsant3.grd" for the list of rules. search() and clear_search() build the same
    // names again.
    layout_base_ = objectName().toLower();
    use_saved_layout(lines_, layout_base_ + QStringLiteral(".grd"));
    use_saved_layout(rule_lines_, layout_base_ + QStringLiteral("2.grd"));
    use_saved_layout(rules_, layout_base_ + QStringLiteral("3.grd"));
    // The item's code and name are left out, so copying a row to the others changes their terms
    // and leaves each row its own item. A new figure column has to be added here to be copied.
    const QStringList copied =
        second() ? QStringList{QStringLiteral("darsad"), QStringLiteral("date1"), QStringLiteral("date2"),
                               QStringLiteral("money1"), QStringLiteral("tasviyeh")}
                 : QStringList{QStringLiteral("darsad"),    QStringLiteral("fee"),    QStringLiteral("quantity1"),
                               QStringLiteral("quantity2"), QStringLiteral("money1"), QStringLiteral("money2"),
                               QStringLiteral("date1"),     QStringLiteral("date2")};
    // The list is local to the constructor, so the lambda holds its own copy; a reference would
    // dangle by the time the button is pressed.
    connect(copy_row, &QPushButton::clicked, this, [this, copied] {
        copy_row_to_all(this, lines_, copied, QStringLiteral("darsad"));
        mark_dirty();
    });
    connect(copy_cell, &QPushButton::clicked, this, [this] {
        copy_cell_to_column(this, lines_, {}, QStringLiteral("darsad"));
        mark_dirty();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
        lines_->clear_rows();
        mark_dirty();
    });
    // These are the widgets whose content on_screen() collects and a save stores. A new field of
    // the rule belongs here as well, next to on_screen(), copy_to_mem() and empty_file().
    for (QWidget* w : std::initializer_list<QWidget*>{date_, no_, agent_, ravesh_, money_, matrix_, tasviyeh_, only_amount_,
                                                      only_settled_, batel_, attach_, lines_})
        watch(w);
    connect(lines_, &widgets::data_grid::after_column_update, this, [this] { mark_dirty(); });
    connect(lines_, &widgets::data_grid::entry_held_on_escape, this, [this] { mark_dirty(); });
    // The two methods over all items take no item lines: choosing one removes them.
    connect(ravesh_, &QComboBox::activated, this, [this](int index) {
        // The two methods are known by position, as the first two of commission_method_texts().
        // Any other choice, the empty entry included, leaves the lines alone.
        if (index != 0 && index != 1) return;
        if (lines_->row_count() > 0) mark_dirty();
        lines_->clear_rows();
    });
    // The first load comes last because it fills widgets and grids created above. last_code() is
    // evaluated inside guarded() as well, since it queries the database. Virtual calls made during
    // construction reach the overrides of this class, not those of a class derived from it.
    guarded(QStringLiteral("load"), [this] { show_or_empty(last_code()); });
}

// Collects the screen into a rule without judging it; the checks follow in chk_sanad(). The serial
// and the loaded state come from loaded_, not from widgets, because they describe the stored rule
// this screen started from.
rule_entry commission_rule_screen::on_screen() const {
    rule_entry r;
    r.serial = loaded_.serial;
    r.loaded = loaded_.loaded;
    r.no = no_->currentText();
    // An agent counts only when a list row stands behind the text; otherwise the code is empty
    // while person_name below still carries the typed text.
    r.person = agent_->currentText().trimmed().isEmpty() || agent_->position() < 0 ? QString()
                                                                                   : agent_->value().toString().trimmed();
    r.person_name = agent_->currentText().trimmed();
    r.ravesh = ravesh_->currentText();
    r.money1 = money_->text();
    r.matrix = chosen_band_table(matrix_);
    r.tasviyeh = tasviyeh_->currentText();
    r.date = date_->date_text();
    r.attach = attach_->text();
    r.only_amount_f = only_amount_->isChecked();
    r.only_factor_ok = only_settled_->isChecked();
    r.batel = batel_->isChecked();
    const QStringList columns = lines_->column_names();
    for (int row = 0; row < lines_->row_count(); ++row) {
        // A column that this method's grid does not have reads as empty: fee, the quantities and
        // money2 for the second method, tasviyeh for the first.
        auto t = [&](const char* c) {
            const QString name = QString::fromLatin1(c);
            return columns.contains(name) ? lines_->text(row, name) : QString();
        };
        // The values are matched to the members of rule_line_entry by position. They are all
        // texts, so two of them swapped would still compile and be stored under each other's
        // meaning.
        r.lines.push_back({t("number"), t("darsad"), t("fee"), t("quantity1"), t("quantity2"), t("money1"), t("money2"),
                           t("date1"), t("date2"), t("tasviyeh")});
    }
    return r;
}

// Checks the screen before a save. It either returns true or throws a refusal that carries the
// message and the name of the control to focus, so there is no false result to handle.
bool commission_rule_screen::chk_sanad() {
    rule_entry r = on_screen();
    if (second()) {
        if (const auto fault = check_rule_two(r)) throw refusal(fault->message, fault->focus);
        return true;
    }
    if (const auto fault = check_rule(r)) throw refusal(fault->message, fault->focus);
    // The check works on a copy of the screen, so the amount is written back to show it in the
    // form check_rule() left it.
    money_->setText(r.money1);
    return true;
}

// Opens the person record of the chosen agent. With no agent chosen it passes an empty code and
// kind 0; otherwise the kind is read from the same list row as the code, so the two belong
// together.
QString commission_rule_screen::open_agent_record() {
    const QString code = agent_->currentText().trimmed().isEmpty() || agent_->position() < 0
                             ? QString()
                             : agent_->value().toString().trimmed();
    const int kind = code.isEmpty() ? 0 : agent_->value(QStringLiteral("no_person")).toString().trimmed().toInt();
    return open_person_record(this, session(), kind, code);
}

// Puts the screen in the state of showing no rule. loaded_ and the stored code are reset together
// with the widgets, because on_screen() and delete_record() take the rule's identity from loaded_,
// and the old rule must not linger behind empty boxes.
void commission_rule_screen::empty_file() {
    loaded_ = rule_entry{};
    set_stored_code(QString());
    serial_->clear();
    for (QLineEdit* b : {money_, attach_}) b->clear();
    agent_->setCurrentIndex(-1);
    agent_->setEditText(QString());
    for (QComboBox* b : {no_, ravesh_, tasviyeh_}) b->setCurrentIndex(-1);
    clear_band_table(matrix_);
    // The cancelled mark stays as it was (New clears it); the rule's date and the search range
    // read the empty date.
    for (QCheckBox* b : {only_amount_, only_settled_}) b->setChecked(false);
    for (widgets::jalali_date_edit* d : {date_, search_date1_, search_date2_})
        if (d) d->set_date_text(empty_jalali_date);
    // The lines typed on the empty screen stay when a step finds no rule; a new rule left
    // unsaved takes its lines with it.
    if (adding()) lines_->clear_rows();
}

// Locks the header fields while the screen shows no rule and opens them in every other mode. The
// agent's button has no member of its own and is looked up by its object name, which may find
// nothing, hence the null test.
void commission_rule_screen::mode_changed() {
    const bool open = mode() != screen_mode::empty;
    for (QWidget* w : std::initializer_list<QWidget*>{agent_, no_, ravesh_, money_, matrix_, tasviyeh_, attach_,
                                                      findChild<QPushButton*>(QStringLiteral("SSCommand7"))})
        if (w) w->setEnabled(open);
}

// Shows loaded_ on the widgets, so the caller must have set loaded_ first. It replaces the whole
// screen content, lines included.
void commission_rule_screen::copy_to_mem() {
    const rule_entry& r = loaded_;
    serial_->setText(QString::number(r.serial));
    date_->set_date_text(r.date);
    // findText() gives -1 for a text the list does not hold, and the box then shows no choice. The
    // method and the settlement below behave the same way.
    no_->setCurrentIndex(no_->findText(r.no));
    ravesh_->setCurrentIndex(ravesh_->findText(r.ravesh));
    // The amount takes the plain form when the box has the focus at this moment, as
    // money_focus_format would only convert it at the next focus change.
    money_->setText(money_text(r.money1, !money_->hasFocus()));
    // A table code that is empty, zero or not a number reads as 0 and means no table; a code that
    // is no longer in the list also leaves the box empty.
    if (r.matrix.trimmed().toLongLong() == 0 || !matrix_->select_value(r.matrix)) clear_band_table(matrix_);
    tasviyeh_->setCurrentIndex(tasviyeh_->findText(r.tasviyeh));
    attach_->setText(r.attach);
    only_amount_->setChecked(r.only_amount_f);
    only_settled_->setChecked(r.only_factor_ok);
    batel_->setChecked(r.batel);
    // The rule's agent is the person on file, shown even when he is no longer a sales agent; one
    // no longer on file leaves the box empty, and the rule cannot be saved until one is chosen.
    bool listed = false;
    // The search runs over agents_, the list as first read, and not over the box, which may still
    // hold an agent added for the rule shown before.
    for (int i = 0; i < agents_.record_count() && !listed; ++i)
        listed = agents_.value_at(i, QStringLiteral("serial")).toString().trimmed() == r.person;
    // The person is queried only when the rule names one that the list lacks, so an ordinary rule
    // costs no extra query.
    const db::row_set on_file = listed || r.person.isEmpty()
                                    ? db::row_set()
                                    : rule_agent_on_file(*session().conn, session().company, r.person);
    if (on_file.record_count() > 0) {
        // The extra row goes into a copy, so agents_ stays as it was and the additions of several
        // rules do not pile up. The row is taken over whole, so rule_agent_on_file() has to
        // deliver the same columns as rule_agents().
        db::row_set with_agent = agents_;
        with_agent.add_row(on_file.row_at(0));
        agent_->set_rows(with_agent);
        agent_added_ = true;
    } else if (agent_added_) {
        // The plain list is put back only when an agent had been added, which spares the box a
        // refill on every step between ordinary rules.
        agent_->set_rows(agents_);
        agent_added_ = false;
    }
    // The choice is cleared first, so a rule whose agent is in neither list shows an empty box and
    // not the agent of the previous rule.
    agent_->setCurrentIndex(-1);
    const db::row_set& agents = agent_->rows();
    for (int i = 0; i < agents.record_count(); ++i)
        if (agents.value_at(i, QStringLiteral("serial")).toString().trimmed() == r.person) agent_->set_position(i);
    lines_->clear_rows();
    for (const rule_line_entry& l : r.lines) {
        // A stored line holds only the item's code, so the name is read from the stock items each
        // time, one query per line. A renamed item therefore shows its present name.
        const QVariant name = session().conn->scalar(
            QStringLiteral("SELECT name FROM stock_part WHERE company = ? AND number = ?"), {session().company, l.part});
        if (second())
            lines_->add_row({l.part, name.toString().trimmed(), l.darsad, l.date1, l.date2, l.money1, l.tasviyeh});
        else
            lines_->add_row({l.part, name.toString().trimmed(), l.darsad, l.fee, l.quantity1, l.quantity2, l.money1,
                             l.money2, l.date1, l.date2});
    }
}

// Returns false when no rule has this code, and then loaded_ and the stored code still describe
// the earlier rule. Text that is not a number is looked up as serial 0.
bool commission_rule_screen::load_record(const QString& code) {
    // Reading a rule replaces the lines, also when it is no longer on file.
    lines_->clear_rows();
    const auto r = load_rule(*session().conn, session().company, code.toLongLong(), method_);
    if (!r) return false;
    // loaded_ has to be set before copy_to_mem(), which reads the rule from there and takes no
    // argument.
    loaded_ = *r;
    set_stored_code(code);
    copy_to_mem();
    return true;
}

void commission_rule_screen::begin_new() {
    // The date and the lines stay for the next rule; the header is cleared.
    const QString date = date_->date_text();
    // empty_file() resets the rule's date and both search dates, so all three are held here and
    // put back after it.
    const QString from = search_date1_->date_text(), to = search_date2_->date_text();
    empty_file();
    batel_->setChecked(false);
    date_->set_date_text(date);
    search_date1_->set_date_text(from);
    search_date2_->set_date_text(to);
    // Lines carried over from the previous rule start with their first one current.
    if (lines_->row_count() > 0) lines_->set_current(0, QStringLiteral("number"));
    if (second())
        date_->setFocus();
    else
        agent_->setFocus();
}

// Stores the screen and returns the serial it was stored under, or nothing when the user declines.
// The checks are not repeated here, so chk_sanad() has to come before.
std::optional<QString> commission_rule_screen::save_record() {
    session_state& s = session();
    const activity_user user{s.user_serial, s.user_name};
    rule_entry r = on_screen();
    // Serial 0 asks for a new rule, any other one for an update of that rule.
    r.serial = adding() ? 0 : stored_code().toLongLong();
    qint64 serial = save_rule(*s.conn, s.company, r, user, method_);
    // For an update, 0 means that the rule is no longer there. The user is asked whether to store
    // the screen as a new rule; on no, nothing is stored and the screen keeps what was typed.
    if (serial == 0) {
        if (!active_prompts().yes_no(this, QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي"
                                                          " صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ")))
            return std::nullopt;
        // Clearing the serial turns the second call into an insert. The rule then gets another
        // number, which is why the box is set from the result and not from the old code.
        r.serial = 0;
        serial = save_rule(*s.conn, s.company, r, user, method_);
    }
    serial_->setText(QString::number(serial));
    return QString::number(serial);
}

// The saved rule becomes the one on show as it was typed; only what a later save or delete checks
// against is read back.
bool commission_rule_screen::keep_typed_after_save(const QString& code) {
    // Unlike load_record(), this leaves the widgets and the lines alone and only replaces loaded_
    // and the stored code.
    const auto r = load_rule(*session().conn, session().company, code.toLongLong(), method_);
    if (!r) return false;
    loaded_ = *r;
    set_stored_code(code);
    return true;
}

void commission_rule_screen::delete_record() {
    // The loaded state and the agent are passed as they were read, not as the screen shows them,
    // so an unsaved change of agent does not affect what is deleted.
    delete_rule(*session().conn, session().company, loaded_.loaded, loaded_.person,
                {session().user_serial, session().user_name}, method_);
    // empty_file() keeps the lines unless a rule is being added, so the deleted rule's lines are
    // removed here.
    lines_->clear_rows();
}

// Names the code to show after a delete. Deleting 9 when 8 is then the highest gives 8. Deleting 5
// when 9 is the highest gives 5 itself, for which load_record() returns false if no rule has that
// number.
std::optional<QString> commission_rule_screen::code_after_delete(const QString& deleted) {
    const qint64 last = last_rule_serial(*session().conn, session().company, method_);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(deleted.toLongLong(), last));
}

// A serial of 0 stands for a table without rules and becomes an empty result; last_code() does the
// same.
std::optional<QString> commission_rule_screen::first_code() {
    const qint64 c = first_rule_serial(*session().conn, session().company, method_);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

std::optional<QString> commission_rule_screen::last_code() {
    const qint64 c = last_rule_serial(*session().conn, session().company, method_);
    return c == 0 ? std::nullopt : std::optional<QString>(QString::number(c));
}

// Steps by number and not by stored rule. With 9 as the highest serial, 5 gives 6 whether or not a
// rule 6 exists, and 9 gives 9 again. An empty code reads as 0 and gives 1.
std::optional<QString> commission_rule_screen::next_code(const QString& after) {
    const qint64 last = last_rule_serial(*session().conn, session().company, method_);
    if (last == 0) return std::nullopt;
    return QString::number(std::min(after.toLongLong() + 1, last));
}

// The mirror of next_code(): with 3 as the lowest serial, 8 gives 7 and 3 gives 3 again. An empty
// code comes to -1 and is raised to the lowest serial.
std::optional<QString> commission_rule_screen::previous_code(const QString& before) {
    const qint64 first = first_rule_serial(*session().conn, session().company, method_);
    if (first == 0) return std::nullopt;
    return QString::number(std::max(before.toLongLong() - 1, first));
}

// Replaces the lines with the items that match the filters, leaving their figures empty to be
// typed or copied down. The rule is not saved by this.
void commission_rule_screen::fill_lines() {
    // The item set is the listed one whose name is typed; any other text is refused before the
    // lines are touched.
    qint64 mix = 0;
    // found stays -1 when the text is accepted without naming a row, and mix then stays 0.
    int found = -1;
    if (!value_in_list(fill_mix_->rows(), QStringLiteral("name"), fill_mix_->currentText(), true, &found))
        throw refusal(reports::invalid_number_text(), QStringLiteral("part_mix_list"));
    if (found >= 0) mix = fill_mix_->rows().value_at(found, QStringLiteral("serial")).toLongLong();
    // The busy state starts only after the refusal above, which would otherwise leave the screen
    // marked busy. The small guard object ends it on every way out, also when the query throws.
    begin_busy();
    struct busy_end {
        ~busy_end() { end_busy(); }
    } done;
    // The items are read before the old lines are cleared, so a failing query leaves the lines as
    // they were.
    const db::row_set items = rule_fill_items(*session().conn, session().company, fill_tabag_->currentText(),
                                              fill_group_->currentText(), fill_pattern_->text(), mix);
    lines_->clear_rows();
    const int columns = int(lines_->column_names().size());
    for (int r = 0; r < items.record_count(); ++r) {
        // The row is filled up to the grid's width: the ten columns of the first method take eight
        // empty texts after code and name, the seven of the second take five.
        QStringList row{items.value_at(r, QStringLiteral("number")).toString(), items.value_at(r, QStringLiteral("name")).toString()};
        while (row.size() < columns) row << QString();
        lines_->add_row(row);
    }
    if (lines_->row_count() > 0) lines_->set_current(0, QStringLiteral("number"));
    // The rule counts as changed even when no item matched, since the earlier lines are gone.
    mark_dirty();
}

// Runs the search and shows the first rule found with its lines. Empty filters are passed on as
// empty texts, and an empty serial as 0.
void commission_rule_screen::search() {
    rule_search f;
    if (!search_agent_->currentText().trimmed().isEmpty() && search_agent_->position() >= 0)
        f.person = search_agent_->value().toString().trimmed();
    if (search_no_) f.no = search_no_->currentText();
    if (search_matrix_) f.matrix = chosen_band_table(search_matrix_);
    f.batel = search_batel_->isChecked();
    f.serial_from = search_serial1_->text().trimmed().toLongLong();
    f.serial_to = search_serial2_->text().trimmed().toLongLong();
    f.date_from = search_date1_->date_text();
    f.date_to = search_date2_->date_text();
    db::row_set found = search_rules(*session().conn, session().company, f, method_);
    use_saved_layout(rules_, layout_base_ + QStringLiteral("3.grd"));
    // The rows are moved into the grid, so found must not be read after this line.
    rules_->bind(std::move(found));
    // The lines of the earlier search are cleared here because show_chosen_lines() returns without
    // touching them when nothing was found.
    rule_lines_->clear_rows();
    if (rules_->row_count() > 0) rules_->set_current(0, QStringLiteral("serial"));
    // Called directly, so the lines are filled even if setting the current row raised no change
    // signal.
    show_chosen_lines();
}

void commission_rule_screen::clear_search() {
    search_agent_->setCurrentIndex(-1);
    search_agent_->setEditText(QString());
    // The level and the date range stay for the next search.
    if (search_matrix_) clear_band_table(search_matrix_);
    if (search_ravesh_) search_ravesh_->setCurrentIndex(-1);
    // search() reads "0" and an empty box as the same number, so this leaves both ends of the
    // serial range unset.
    search_serial1_->setText(QStringLiteral("0"));
    search_serial2_->setText(QStringLiteral("0"));
    search_batel_->setChecked(false);
    // Binding an empty row set removes the found rules; their lines are cleared separately, as no
    // row is left to choose.
    rules_->bind(db::row_set());
    rule_lines_->clear_rows();
    use_saved_layout(rules_, layout_base_ + QStringLiteral("3.grd"));
    use_saved_layout(rule_lines_, layout_base_ + QStringLiteral("2.grd"));
}

// Reads the lines of the current rule from the database. With no current row it returns and leaves
// the grid as it is, so a caller that empties the list has to clear the lines itself.
void commission_rule_screen::show_chosen_lines() {
    const int r = rules_->current_row();
    if (rules_->row_count() == 0 || r < 0) return;
    rule_lines_->fill(rule_line_list(*session().conn, session().company,
                                     rules_->text(r, QStringLiteral("serial")).trimmed().toLongLong(), method_));
    if (rule_lines_->row_count() > 0) rule_lines_->set_current(0, QStringLiteral("number"));
}

}  // namespace salesmgmt
