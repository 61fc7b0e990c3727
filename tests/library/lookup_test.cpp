#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QAbstractItemView>

#include "library/account_queries.h"
#include "library/list_refresh.h"
#include "library/lookup_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/lookup_views.h"
#include "library/refusal.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/lookup_combo.h"
#include "schema_table.h"
#include "test_db.h"
#include "ui_test_support.h"

namespace {

// Types text into a line edit one character at a time, as key presses carrying that text.
void type_into(QWidget* w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
    }
}

const QString not_in_list = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");

db::row_set sample_rows() {
    return db::row_set(
        {QStringLiteral("name"), QStringLiteral("serial")},
        {{QStringLiteral("مركزي"), QStringLiteral("001")}, {QStringLiteral("فرعي "), QStringLiteral("002")}});
}

TEST(lookup_list_check, a_value_must_be_one_of_the_list_entries) {
    const db::row_set rows = sample_rows();
    int at = -2;
    EXPECT_TRUE(value_in_list(rows, QStringLiteral("name"), QStringLiteral(" فرعي"), true, &at));
    EXPECT_EQ(at, 1);
    EXPECT_TRUE(value_in_list(rows, QStringLiteral("serial"), QString(), true, &at));
    EXPECT_EQ(at, -1);
    EXPECT_FALSE(value_in_list(rows, QStringLiteral("serial"), QString(), false));
    EXPECT_FALSE(value_in_list(rows, QStringLiteral("serial"), QStringLiteral("003")));
    EXPECT_FALSE(value_in_list(rows, QStringLiteral("no_column"), QStringLiteral("001")));
    try {
        check_in_list(rows, QStringLiteral("serial"), QStringLiteral("9"), QStringLiteral("stock_box"));
        ADD_FAILURE();
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), not_in_list);
        EXPECT_EQ(r.focus(), QStringLiteral("stock_box"));
    }
}

// Two persons of one name: the one chosen is the one the box hands on after it is left, and a
// name typed over another chosen row is taken as the first row of that name.
TEST(lookup_list_check, leaving_a_box_keeps_the_chosen_row_of_a_name_two_rows_share) {
    QWidget screen;
    auto* box = new widgets::lookup_combo(&screen);
    box->setEditable(true);
    box->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("serial")},
                              {{QStringLiteral("علي رضايي"), QStringLiteral("7")},
                               {QStringLiteral("مركزي"), QStringLiteral("8")},
                               {QStringLiteral("علي رضايي "), QStringLiteral("9")}}));
    box->set_display_column(QStringLiteral("name"));
    box->set_value_column(QStringLiteral("serial"));
    require_in_list(box, &screen);
    const struct {
        int chosen;
        const char* typed;
        const char* value;
    } cases[] = {{2, "علي رضايي", "9"}, {0, "علي رضايي", "7"}, {1, " علي رضايي", "7"}};
    for (const auto& c : cases) {
        box->set_position(c.chosen);
        box->setEditText(QString::fromUtf8(c.typed));
        EXPECT_TRUE(box->leave()) << c.chosen;
        EXPECT_EQ(box->value().toString(), QString::fromUtf8(c.value)) << c.chosen;
    }
}

// The leave rule of a look-up box: the text must be the entry the list stands on, the one chosen
// or the one the list moved to while the user typed. Another entry's text put there by typing
// with the list standing elsewhere is refused; a text the screen put there is taken as its entry.
TEST(lookup_list_check, leaving_refuses_a_typed_text_that_is_not_the_row_the_list_stands_on) {
    QWidget screen;
    scripted_prompts prompts;
    auto* box = new widgets::lookup_combo(&screen);
    box->setEditable(true);
    box->set_rows(db::row_set({QStringLiteral("name"), QStringLiteral("serial")},
                              {{QStringLiteral("مركزي"), QStringLiteral("1")},
                               {QStringLiteral("مركزي شعبه"), QStringLiteral("2")},
                               {QStringLiteral("فرعي"), QStringLiteral("3")}}));
    box->set_display_column(QStringLiteral("name"));
    box->set_value_column(QStringLiteral("serial"));
    require_in_list(box, &screen);
    enum how { typed, typed_then_moved, shown };
    const struct {
        how put;
        const char* text;
        int moved_to;  // the row the list is moved to after typing (typed_then_moved)
        bool passes;
        const char* value;
    } cases[] = {
        {typed, "مركزي", -1, true, "1"},             // an entry typed whole: the list moved to it
        {typed, "مركزي شعبه", -1, true, "2"},
        {typed, "مركز", -1, false, "1"},             // only the beginning of an entry
        {typed, "انبار ناشناخته", -1, false, ""},
        {typed_then_moved, "فرعي", 0, false, "1"},   // the list stands on another entry
        {typed_then_moved, " مركزي ", 0, true, "1"}, // blanks around the entry's text
        {shown, "فرعي", 0, true, "3"},               // a record shown: its entry becomes current
        {shown, "انبار ناشناخته", 0, false, "1"},
        {typed, "", -1, true, ""},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        prompts.messages.clear();
        box->set_position(0);
        if (c.put == shown) {
            box->setEditText(text);
        } else {
            box->setEditText(QString());
            type_into(box->lineEdit(), text);
            if (c.put == typed_then_moved) {
                box->set_position(c.moved_to);
                box->lineEdit()->setText(text);
                box->lineEdit()->setModified(true);
            }
        }
        EXPECT_EQ(box->leave(), c.passes) << c.text;
        EXPECT_EQ(prompts.messages, c.passes ? QStringList{} : QStringList{not_in_list}) << c.text;
        if (c.passes && *c.value) {
            EXPECT_EQ(box->value().toString(), QString::fromUtf8(c.value)) << c.text;
        }
    }
}

// A plain editable combo box stands on the item typed when it is left, so that what the screen
// reads of its current item belongs to the text shown.
TEST(lookup_list_check, a_plain_combo_box_stands_on_the_item_typed) {
    QWidget screen;
    scripted_prompts prompts;
    QComboBox plain(&screen);
    plain.setEditable(true);
    plain.addItem(QStringLiteral("عدد"), 1);
    plain.addItem(QStringLiteral("كيلو"), 2);
    plain.setCurrentIndex(0);
    require_in_list(&plain, &screen);
    plain.setEditText(QStringLiteral("كيلو "));
    emit plain.lineEdit()->editingFinished();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(plain.currentData().toInt(), 2);
}

// Enter in a plain editable combo box adds nothing to its items, so that a text that is none of
// them is still refused, on Enter as on leaving, and the box keeps standing on no new item.
TEST(lookup_list_check, enter_in_a_plain_combo_box_refuses_a_text_that_is_no_item) {
    QWidget screen;
    scripted_prompts prompts;
    QComboBox plain(&screen);
    plain.setEditable(true);
    plain.addItems({QStringLiteral("عدد"), QStringLiteral("كيلو")});
    plain.setCurrentIndex(-1);
    require_in_list(&plain, &screen);
    const struct {
        const char* typed;
        bool refused;
    } cases[] = {{"متر", true}, {"كيلو", false}};
    for (const auto& c : cases) {
        prompts.messages.clear();
        plain.lineEdit()->clear();
        type_into(plain.lineEdit(), QString::fromUtf8(c.typed));
        // A person's keys reach the box, which hands them to its line edit.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&plain, &enter);
        EXPECT_EQ(plain.count(), 2) << c.typed;
        EXPECT_EQ(prompts.messages, c.refused ? QStringList{not_in_list} : QStringList{}) << c.typed;
        EXPECT_EQ(plain.currentIndex(), c.refused ? -1 : 1) << c.typed;
    }
}

// A screen's view of a shared kind: only the rows it keeps, in its order, under its columns.
TEST(lookup_view, a_view_keeps_its_rows_in_its_order) {
    const db::row_set items({QStringLiteral("name"), QStringLiteral("number"), QStringLiteral("for_sale")},
                            {{QStringLiteral("پيچ"), QStringLiteral("30"), QStringLiteral("1")},
                             {QStringLiteral("مهره"), QStringLiteral("10"), QStringLiteral("0")},
                             {QStringLiteral("واشر"), QStringLiteral("20"), QStringLiteral("1")}});
    const struct {
        lookup_view view;
        QStringList numbers;
    } cases[] = {
        {{}, {QStringLiteral("30"), QStringLiteral("10"), QStringLiteral("20")}},
        {{.order_by = QStringLiteral("number")}, {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30")}},
        {{.keep = {{QStringLiteral("for_sale"), QStringLiteral("1")}}}, {QStringLiteral("30"), QStringLiteral("20")}},
        {{.keep = {{QStringLiteral("for_sale"), QStringLiteral("1")}}, .order_by = QStringLiteral("number")},
         {QStringLiteral("20"), QStringLiteral("30")}},
        {{.keep = {{QStringLiteral("missing"), QStringLiteral("1")}}}, {}},
    };
    for (const auto& c : cases) {
        const db::row_set rows = view_rows(items, c.view);
        QStringList numbers;
        for (int i = 0; i < rows.record_count(); ++i) numbers << rows.value_at(i, QStringLiteral("number")).toString();
        EXPECT_EQ(numbers, c.numbers);
    }
}

TEST(lookup_word_filter, f9_narrows_the_list_to_names_holding_every_typed_word_and_closing_shows_all) {
    widgets::lookup_combo box;
    box.set_rows(db::row_set({QStringLiteral("name")}, {{QStringLiteral("پيچ سر گرد")},
                                                        {QStringLiteral("پيچ سر تخت")},
                                                        {QStringLiteral("مهره گرد")}}));
    box.set_display_column(QStringLiteral("name"));
    filter_by_words_on_f9(&box, QStringLiteral("name"));
    auto f9 = [&box] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(box.lineEdit(), &press);
    };
    box.setEditText(QStringLiteral(" گرد  پيچ "));
    f9();
    EXPECT_EQ(box.rows().record_count(), 1);
    EXPECT_EQ(box.currentText(), QStringLiteral(" گرد  پيچ "));  // the typed text stays
    box.hidePopup();
    EXPECT_EQ(box.rows().record_count(), 3);
    box.setEditText(QStringLiteral("گرد"));
    f9();
    EXPECT_EQ(box.rows().record_count(), 2);
    box.setEditText(QString());
    f9();
    EXPECT_EQ(box.rows().record_count(), 3);
}

// A row picked from a list narrowed by F9, by Enter or by a click, is handed on as that row, and the
// box stays on it among every row again; closing without a pick shows every row with no row taken.
TEST(lookup_word_filter, a_row_picked_from_the_narrowed_list_is_taken) {
    for (const bool by_click : {false, true}) {
        SCOPED_TRACE(by_click ? "click" : "Enter");
        widgets::lookup_combo box;
        box.set_rows(db::row_set({QStringLiteral("code"), QStringLiteral("name")},
                                 {{QStringLiteral("1"), QStringLiteral("پيچ سر گرد")},
                                  {QStringLiteral("2"), QStringLiteral("مهره گرد")},
                                  {QStringLiteral("3"), QStringLiteral("پيچ سر تخت")}}));
        box.set_display_column(QStringLiteral("name"));
        box.set_value_column(QStringLiteral("code"));
        filter_by_words_on_f9(&box, QStringLiteral("name"));
        QString read_at_choice;
        int rows_at_close = -1;
        QObject::connect(&box, &widgets::lookup_combo::chosen, &box, [&] { read_at_choice = box.value().toString(); });
        QObject::connect(&box, &widgets::lookup_combo::closed, &box, [&] { rows_at_close = box.rows().record_count(); });
        box.show();
        QCoreApplication::processEvents();  // the window settles before the typing
        box.setEditText(QStringLiteral("سر پيچ"));
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(box.lineEdit(), &f9);
        ASSERT_EQ(box.rows().record_count(), 2);
        QAbstractItemView* view = box.view();
        ASSERT_TRUE(view->isVisible());
        const QModelIndex second = box.model()->index(1, box.modelColumn());
        view->setCurrentIndex(second);
        if (by_click) {
            const QPoint at = view->visualRect(second).center();
            QMouseEvent press(QEvent::MouseButtonPress, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &release);
        } else {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(view, &enter);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->isVisible());
        EXPECT_EQ(read_at_choice, QStringLiteral("3"));
        EXPECT_EQ(rows_at_close, 3);
        EXPECT_EQ(box.rows().record_count(), 3);
        EXPECT_EQ(box.value().toString(), QStringLiteral("3"));
        EXPECT_EQ(box.currentText(), QStringLiteral("پيچ سر تخت"));

        box.setEditText(QStringLiteral("مهره"));
        QApplication::sendEvent(box.lineEdit(), &f9);
        ASSERT_EQ(box.rows().record_count(), 1);
        box.hidePopup();
        EXPECT_EQ(box.rows().record_count(), 3);
        EXPECT_EQ(box.position(), -1);
        EXPECT_EQ(box.currentText(), QStringLiteral("مهره"));
    }
}

// A view may show some columns' texts without their outer blanks; the kind's rows keep them.
TEST(lookup_view, shows_the_texts_of_its_trimmed_columns_without_outer_blanks) {
    const db::row_set rows({QStringLiteral("code"), QStringLiteral("name")},
                           {{QStringLiteral(" 7 "), QStringLiteral("  پيچ  ")}, {QStringLiteral("8"), QVariant()}});
    const db::row_set shown = view_rows(rows, {.trimmed = {QStringLiteral("name")}});
    ASSERT_EQ(shown.record_count(), 2);
    EXPECT_EQ(shown.text_at(0, QStringLiteral("name")), QStringLiteral("پيچ"));
    EXPECT_EQ(shown.text_at(0, QStringLiteral("code")), QStringLiteral(" 7 "));
    EXPECT_TRUE(shown.value_at(1, QStringLiteral("name")).isNull());
    EXPECT_EQ(rows.text_at(0, QStringLiteral("name")), QStringLiteral("  پيچ  "));
}

// A narrowing kept until a choice outlives the list closing without one; a chosen row drops it
// and the box stays on that row among all the rows again.
TEST(lookup_word_filter, a_narrowing_kept_until_a_choice_survives_closing_and_a_choice_keeps_its_row) {
    widgets::lookup_combo box;
    box.set_rows(db::row_set({QStringLiteral("code"), QStringLiteral("name")},
                             {{QStringLiteral("1"), QStringLiteral("پيچ سر گرد")},
                              {QStringLiteral("2"), QStringLiteral("مهره گرد")},
                              {QStringLiteral("3"), QStringLiteral("پيچ سر تخت")}}));
    box.set_display_column(QStringLiteral("name"));
    box.set_value_column(QStringLiteral("code"));
    filter_by_words_on_f9_until_chosen(&box, QStringLiteral("name"));
    QString read_at_choice;
    QObject::connect(&box, &widgets::lookup_combo::chosen, &box, [&] { read_at_choice = box.value().toString(); });
    auto f9 = [&box](const QString& typed) {
        box.setEditText(typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(box.lineEdit(), &press);
    };
    f9(QStringLiteral("سر پيچ"));
    ASSERT_EQ(box.rows().record_count(), 2);
    box.showPopup();
    box.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.rows().record_count(), 2);  // closed without a choice
    emit box.activated(1);
    EXPECT_EQ(read_at_choice, QStringLiteral("3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(box.rows().record_count(), 3);
    EXPECT_EQ(box.value().toString(), QStringLiteral("3"));
    f9(QStringLiteral("مهره"));
    ASSERT_EQ(box.rows().record_count(), 1);
    f9(QString());
    EXPECT_EQ(box.rows().record_count(), 3);
}

// A narrowing kept until the next F9 outlives the list closing and a choice; the next F9 narrows
// afresh, and F9 on a blank box shows every row again.
TEST(lookup_word_filter, a_narrowing_kept_until_the_next_f9_survives_closing_and_a_choice) {
    widgets::lookup_combo box;
    box.set_rows(db::row_set({QStringLiteral("code"), QStringLiteral("name")},
                             {{QStringLiteral("1"), QStringLiteral("پيچ سر گرد")},
                              {QStringLiteral("2"), QStringLiteral("مهره گرد")},
                              {QStringLiteral("3"), QStringLiteral("پيچ سر تخت")}}));
    box.set_display_column(QStringLiteral("name"));
    box.set_value_column(QStringLiteral("code"));
    filter_by_words_on_f9_until_next(&box, QStringLiteral("name"));
    auto f9 = [&box](const QString& typed) {
        box.setEditText(typed);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        QApplication::sendEvent(box.lineEdit(), &press);
    };
    f9(QStringLiteral("سر پيچ"));
    ASSERT_EQ(box.rows().record_count(), 2);
    box.hidePopup();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.rows().record_count(), 2);  // closed without a choice
    emit box.activated(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.rows().record_count(), 2);  // and after one
    f9(QStringLiteral("گرد"));
    EXPECT_EQ(box.rows().record_count(), 2);
    f9(QStringLiteral("  "));
    EXPECT_EQ(box.rows().record_count(), 3);
}

TEST(lookup_catalogue, holds_the_shared_kinds_and_takes_an_areas_own) {
    for (const char* k : {"list_hasab_moein", "list_hasab_taf", "list_center", "list_projeh", "list_file_person",
                          "list_stock", "list_part"}) {
        const lookup_kind* kind = lookup_catalogue::shared().find(QString::fromLatin1(k));
        ASSERT_TRUE(kind) << k;
        EXPECT_FALSE(kind->stamp.isEmpty()) << k;
        EXPECT_FALSE(kind->display_column.isEmpty()) << k;
    }
    lookup_catalogue own;
    own.add({QStringLiteral("list_x"),
             {},
             {},
             [](db::connection&, int) { return sample_rows(); },
             {},
             QStringLiteral("name"),
             {}});
    EXPECT_EQ(own.find(QStringLiteral("list_x"))->value(), QStringLiteral("name"));
    EXPECT_FALSE(own.find(QStringLiteral("list_stock")));
}

class lookup_db_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        for (const char* t : {"stock_stock", "tables_status", "hasab_hasab", "file_person", "stock_part"})
            schema_table::create(conn(), QString::fromLatin1(t));
        add_stock(QStringLiteral("001"), QStringLiteral("مركزي"), 1);
        add_stock(QStringLiteral("009"), QStringLiteral("شعبه"), 2);
        session_.conn = &conn();
        session_.company = 1;
    }
    void add_stock(const QString& serial, const QString& name, int company) {
        conn().exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES (?, ?, ?)"),
                    {serial, name, company});
    }
    void add_account(const QString& number, int level, int taf_ok, int company = 1) {
        conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {number, QStringLiteral("حساب ") + number, level, taf_ok, company});
    }
    session_state session_;
    scripted_prompts prompts_;
};

// The warehouse list gives each name and code as stored, ordered by the stored name (a leading
// blank sorts first); the screens that show the names trimmed trim them in their own view.
TEST_P(lookup_db_test, the_warehouse_list_gives_its_names_as_stored) {
    add_stock(QStringLiteral("002"), QStringLiteral("  انبار  فرعي "), 1);
    lookup_lists lists;
    const db::row_set& rows = lists.rows(conn(), 1, QStringLiteral("list_stock"));
    ASSERT_EQ(rows.record_count(), 2);
    EXPECT_EQ(rows.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("  انبار  فرعي "));
    EXPECT_EQ(rows.value_at(0, QStringLiteral("serial")).toString().trimmed(), QStringLiteral("002"));
    const db::row_set trimmed = view_rows(rows, lookup_view{.trimmed = {QStringLiteral("name")}});
    EXPECT_EQ(trimmed.value_at(0, QStringLiteral("name")).toString(), QStringLiteral("انبار  فرعي"));
}

TEST_P(lookup_db_test, lists_are_read_again_only_when_their_stamp_moves_or_the_company_changes) {
    lookup_lists lists;
    EXPECT_EQ(lists.rows(conn(), 1, QStringLiteral("list_stock")).record_count(), 1);
    add_stock(QStringLiteral("002"), QStringLiteral("فرعي"), 1);
    EXPECT_FALSE(lists.refresh(conn(), 1, QStringLiteral("list_stock")));
    EXPECT_EQ(lists.rows(conn(), 1, QStringLiteral("list_stock")).record_count(), 1) << "kept until the stamp moves";
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    const db::row_set& rows = lists.rows(conn(), 1, QStringLiteral("list_stock"));
    ASSERT_EQ(rows.record_count(), 2);
    EXPECT_EQ(rows.value_at(1, QStringLiteral("serial")).toString(), QStringLiteral("001"));  // ordered by name
    EXPECT_FALSE(lists.refresh(conn(), 1, QStringLiteral("list_stock")));
    // another company's stamp does not move this one's list; a company change reads again
    update_tables_status(conn(), QStringLiteral("stock"), 2);
    EXPECT_FALSE(lists.refresh(conn(), 1, QStringLiteral("list_stock")));
    EXPECT_EQ(lists.rows(conn(), 2, QStringLiteral("list_stock")).record_count(), 1);
    // a database without the area's table gives an empty list; an unknown kind is a fault
    EXPECT_TRUE(lists.rows(conn(), 1, QStringLiteral("list_center")).empty());
    EXPECT_THROW(lists.rows(conn(), 1, QStringLiteral("no_such_list")), std::invalid_argument);
}

TEST_P(lookup_db_test, a_ledger_account_takes_detail_accounts_or_not_or_is_missing) {
    add_account(QStringLiteral("1101"), ledger_level, 1);
    add_account(QStringLiteral("1102"), ledger_level, 0);
    add_account(QStringLiteral("1103"), detail_level, 1);
    add_account(QStringLiteral("1104"), ledger_level, 1, 2);
    EXPECT_EQ(ledger_takes_detail(conn(), 1, QStringLiteral(" 1101 ")), std::optional<bool>(true));
    EXPECT_EQ(ledger_takes_detail(conn(), 1, QStringLiteral("1102")), std::optional<bool>(false));
    EXPECT_EQ(ledger_takes_detail(conn(), 1, QStringLiteral("1103")), std::nullopt);  // a detail account
    EXPECT_EQ(ledger_takes_detail(conn(), 1, QStringLiteral("1104")), std::nullopt);  // another company's
    EXPECT_EQ(ledger_takes_detail(conn(), 1, QString()), std::nullopt);
    EXPECT_TRUE(account_exists(conn(), 1, detail_level, QStringLiteral("1103")));
    EXPECT_FALSE(account_exists(conn(), 1, detail_level, QStringLiteral("1101")));
    lookup_lists lists;
    EXPECT_EQ(lists.rows(conn(), 1, QStringLiteral("list_hasab_moein")).record_count(), 2);
}

TEST_P(lookup_db_test, ledger_accounts_are_listed_by_number_and_detail_accounts_by_name) {
    const struct {
        const char* number;
        const char* name;
        int level;
    } accounts[] = {{"1101", "ب", ledger_level},   {"1102", "الف", ledger_level},
                    {"110101", "ج", detail_level}, {"110102", "آ", detail_level},
                    {"110103", "ب", detail_level}};
    for (const auto& a : accounts)
        conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, taf_ok, company) "
                                   "VALUES (?, ?, ?, 1, 1)"),
                    {QString::fromUtf8(a.number), QString::fromUtf8(a.name), a.level});
    const auto numbers = [this](const char* kind) {
        lookup_lists lists;
        const db::row_set& rows = lists.rows(conn(), 1, QString::fromLatin1(kind));
        QStringList out;
        for (int i = 0; i < rows.record_count(); ++i) out << rows.value_at(i, QStringLiteral("number")).toString().trimmed();
        return out;
    };
    EXPECT_EQ(numbers("list_hasab_moein"), (QStringList{"1101", "1102"}));
    EXPECT_EQ(numbers("list_hasab_taf"), (QStringList{"110102", "110103", "110101"}));
}

// The shared lists carry the whole account row with its balances, the detail account's person's
// short name, and the item's flags, quantities and last prices.
TEST_P(lookup_db_test, the_shared_lists_carry_balances_persons_and_item_figures) {
    conn().exec(QStringLiteral("INSERT INTO hasab_hasab (number, name, level_hasab, debit, credit, attach, person, company) "
                               "VALUES ('1101', 'صندوق', 4, 900, 250, 'ملاحظه', '', 1), "
                               "('110101', 'علي', 5, 100, 400, '', '0007', 1), ('110102', 'بي نام', 5, 5, 0, '', '0099', 1)"));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, char_name, company) VALUES ('0007', 'ع', 1), ('0099', 'x', 2)"));
    conn().exec(QStringLiteral("INSERT INTO stock_part (number, name, price, quantity, last_sale, max_kharid, active, "
                               "active_sale, active_kharid, company) VALUES ('P1', 'پيچ', 1500, 12, 1400, 1300, 1, 1, 0, 1)"));
    lookup_lists lists;
    const db::row_set& ledger = lists.rows(conn(), 1, QStringLiteral("list_hasab_moein"));
    ASSERT_EQ(ledger.record_count(), 1);
    EXPECT_EQ(ledger.value_at(0, QStringLiteral("mandeh")).toLongLong(), 650);
    EXPECT_EQ(ledger.value_at(0, QStringLiteral("attach")).toString().trimmed(), QStringLiteral("ملاحظه"));
    const db::row_set& detail = lists.rows(conn(), 1, QStringLiteral("list_hasab_taf"));
    ASSERT_EQ(detail.record_count(), 2);
    const struct {
        int row;
        long long mandeh;
        const char* char_name;
    } rows[] = {{0, 5, ""}, {1, -300, "ع"}};  // by name: the other company's person is not this one's
    for (const auto& r : rows) {
        EXPECT_EQ(detail.value_at(r.row, QStringLiteral("mandeh")).toLongLong(), r.mandeh);
        EXPECT_EQ(detail.value_at(r.row, QStringLiteral("mandeh_end")).toLongLong(), r.mandeh);
        EXPECT_EQ(detail.value_at(r.row, QStringLiteral("mandeh_first")).toLongLong(), 0);
        EXPECT_EQ(detail.value_at(r.row, QStringLiteral("char_name")).toString().trimmed(), QString::fromUtf8(r.char_name));
    }
    const db::row_set& parts = lists.rows(conn(), 1, QStringLiteral("list_part"));
    ASSERT_EQ(parts.record_count(), 1);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("price")).toLongLong(), 1500);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("quantity")).toDouble(), 12);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("last_sale")).toLongLong(), 1400);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("max_kharid")).toLongLong(), 1300);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("active_kharid")).toInt(), 0);
    EXPECT_EQ(parts.value_at(0, QStringLiteral("for_sale")).toInt(), 1);
}

TEST_P(lookup_db_test, a_header_box_follows_its_kind_and_refuses_a_value_not_in_the_list) {
    lookup_lists lists;
    QWidget screen;
    auto* box = new widgets::lookup_combo(&screen);
    box->setEditable(true);
    bind_lookup(box, lists, session_, QStringLiteral("list_stock"));
    EXPECT_EQ(box->display_column(), QStringLiteral("name"));
    EXPECT_EQ(box->value_column(), QStringLiteral("serial"));
    EXPECT_EQ(box->rows().record_count(), 1);

    add_stock(QStringLiteral("002"), QStringLiteral("فرعي"), 1);
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    box->setEditText(QStringLiteral("فر"));
    emit box->opened();
    EXPECT_EQ(box->rows().record_count(), 2);
    EXPECT_EQ(box->currentText(), QStringLiteral("فر")) << "what the user typed stays";

    require_in_list(box, &screen);
    box->setEditText(QStringLiteral("انبار ناشناخته"));
    EXPECT_FALSE(box->leave());
    EXPECT_EQ(prompts_.messages, QStringList{not_in_list});
    box->setEditText(QStringLiteral("فرعي"));
    EXPECT_TRUE(box->leave());
    EXPECT_EQ(box->value().toString(), QStringLiteral("002"));
    box->setEditText(QString());
    EXPECT_TRUE(box->leave());
    EXPECT_EQ(prompts_.messages.size(), 1);
}

// A box bound through a view shows the view's columns over the kind's rows, and a change of the
// kind reaches it at the next opening of its list, still through the view.
TEST_P(lookup_db_test, a_box_bound_through_a_view_keeps_its_columns_and_order_when_read_again) {
    lookup_lists lists;
    QWidget screen;
    auto* box = new widgets::lookup_combo(&screen);
    box->setEditable(true);
    bind_lookup(box, lists, session_, QStringLiteral("list_stock"),
                lookup_view{.columns = {widgets::make_column("serial", QStringLiteral("انبار"), 60),
                                        widgets::make_column("name", QStringLiteral("نام"), 160)},
                            .order_by = QStringLiteral("serial")});
    ASSERT_EQ(box->list().columns().size(), 2u);
    EXPECT_EQ(box->list().columns()[0].caption, QStringLiteral("انبار"));
    EXPECT_EQ(box->display_column(), QStringLiteral("name"));
    add_stock(QStringLiteral("000"), QStringLiteral("ي آخر"), 1);
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    emit box->opened();
    ASSERT_EQ(box->rows().record_count(), 2);
    EXPECT_EQ(box->rows().value_at(0, QStringLiteral("serial")).toString(), QStringLiteral("000"));
    EXPECT_EQ(box->list().columns()[1].caption, QStringLiteral("نام"));
}

TEST_P(lookup_db_test, a_grid_drop_down_follows_its_kind_and_refuses_a_cell_not_in_the_list) {
    lookup_lists lists;
    QWidget screen;
    widgets::grid_drop_down list;
    bind_lookup(&list, lists, session_, QStringLiteral("list_stock"));
    EXPECT_EQ(list.value_column(), QStringLiteral("serial"));
    int found = -1;
    bool blanked = false;
    require_in_list(
        &list, QStringLiteral("serial"), &screen, [&](int p) { found = p; }, [&] { blanked = true; });
    EXPECT_FALSE(list.validate(QStringLiteral("002")));
    EXPECT_EQ(prompts_.messages, QStringList{not_in_list});

    add_stock(QStringLiteral("002"), QStringLiteral("الف"), 1);
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    emit list.opened();
    EXPECT_TRUE(list.validate(QStringLiteral(" 002")));
    EXPECT_EQ(found, 0);
    EXPECT_EQ(list.value(QStringLiteral("name")).toString(), QStringLiteral("الف"));
    EXPECT_TRUE(list.validate(QStringLiteral("  ")));
    EXPECT_TRUE(blanked);
    EXPECT_EQ(prompts_.messages.size(), 1);

    QComboBox plain(&screen);
    plain.setEditable(true);
    plain.addItems({QStringLiteral("عدد"), QStringLiteral("كيلو")});
    require_in_list(&plain, &screen);
    plain.setEditText(QStringLiteral("متر"));
    emit plain.lineEdit()->editingFinished();
    EXPECT_EQ(prompts_.messages.size(), 2);
    plain.setEditText(QStringLiteral("كيلو"));
    emit plain.lineEdit()->editingFinished();
    EXPECT_EQ(prompts_.messages.size(), 2);
}

// The session reads the shared lists when it is bound; screens copy them without reading the
// database, and the first drop-down after a stamp move reads the list again once for all.
TEST_P(lookup_db_test, screens_copy_the_sessions_lists_and_one_stamp_move_reads_a_list_once) {
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    session_lists& session = session_lists::of(conn());
    session.bind(conn(), 1);
    EXPECT_EQ(session.stamp(QStringLiteral("stock")), get_table_status_time(conn(), QStringLiteral("stock"), 1));
    // Rows added behind the session's back, no stamp moved: every list holds what the binding read.
    add_stock(QStringLiteral("002"), QStringLiteral("فرعي"), 1);
    add_account(QStringLiteral("1101"), ledger_level, 1);
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, company) VALUES ('7', 'الف', 1)"));
    conn().exec(QStringLiteral("INSERT INTO stock_part (number, name, company) VALUES ('P1', 'پيچ', 1)"));
    lookup_lists first, second;  // two screens
    const struct {
        const char* kind;
        int rows;
    } bound[] = {{"list_stock", 1}, {"list_hasab_moein", 0}, {"list_file_person", 0}, {"list_part", 0}};
    for (const auto& b : bound) {
        EXPECT_EQ(first.rows(conn(), 1, QString::fromLatin1(b.kind)).record_count(), b.rows) << b.kind;
        EXPECT_EQ(second.rows(conn(), 1, QString::fromLatin1(b.kind)).record_count(), b.rows) << b.kind;
    }
    const QString stock = QStringLiteral("list_stock");
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    EXPECT_TRUE(first.refresh(conn(), 1, stock));
    EXPECT_EQ(first.rows(conn(), 1, stock).record_count(), 2);
    EXPECT_EQ(session.stamp(QStringLiteral("stock")), get_table_status_time(conn(), QStringLiteral("stock"), 1));
    // The other screen takes the session's new reading; the table is not read a second time.
    add_stock(QStringLiteral("003"), QStringLiteral("سوم"), 1);
    EXPECT_TRUE(second.refresh(conn(), 1, stock));
    EXPECT_EQ(second.rows(conn(), 1, stock).record_count(), 2);
    EXPECT_FALSE(first.refresh(conn(), 1, stock));
    EXPECT_FALSE(second.refresh(conn(), 1, stock));
    // A company change binds the lists to the other company's rows.
    session.bind(conn(), 2);
    EXPECT_TRUE(first.refresh(conn(), 2, stock));
    ASSERT_EQ(first.rows(conn(), 2, stock).record_count(), 1);
    EXPECT_EQ(first.rows(conn(), 2, stock).value_at(0, QStringLiteral("serial")).toString(), QStringLiteral("009"));
}

ZAVLIN_BOTH_BACKENDS(lookup_db_test);

}  // namespace

// A plain drop-down filled from a list another screen edits: dropping it down reads the list
// again only when the list's stamp moved, and keeps what the user typed.
TEST_P(lookup_db_test, a_drop_down_reads_its_list_again_when_it_opens_after_the_list_changed) {
    QComboBox box;
    box.setEditable(true);
    int reads = 0;
    auto fill = [&](QComboBox* b) {
        ++reads;
        b->clear();
        const db::row_set rows = conn().query(QStringLiteral("SELECT name FROM stock_stock WHERE company = 1 ORDER BY name"));
        for (int r = 0; r < rows.record_count(); ++r) b->addItem(rows.value_at(r, 0).toString());
    };
    refill_on_drop_down(&box, session_, QStringLiteral("stock"), fill, true);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(box.count(), 1);
    auto drop_down = [&box] {
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(box.lineEdit(), &f4);
        box.hidePopup();
    };
    drop_down();
    EXPECT_EQ(reads, 1) << "the stamp did not move";
    add_stock(QStringLiteral("003"), QStringLiteral("انبار نو"), 1);
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    box.setEditText(QStringLiteral("انب"));
    drop_down();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("انب"));
    drop_down();
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(session_lists::of(conn()).stamp(QStringLiteral("stock")),
              get_table_status_time(conn(), QStringLiteral("stock"), 1))
        << "the new stamp is the session's";
    // Another box of the table, filled before the move, takes the entries at its next drop-down
    // too, though the session's stamp moved already; one stamp check each.
    QComboBox other;
    int other_reads = 0;
    refill_on_drop_down(&other, session_, QStringLiteral("stock"), [&](QComboBox*) { ++other_reads; }, true);
    update_tables_status(conn(), QStringLiteral("stock"), 1);
    drop_down();
    EXPECT_EQ(reads, 3);
    const auto drop_other = [&other] {
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QApplication::sendEvent(&other, &f4);
        other.hidePopup();
    };
    drop_other();
    EXPECT_EQ(other_reads, 2);
    drop_other();
    EXPECT_EQ(other_reads, 2);
}
