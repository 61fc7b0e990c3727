/*
 * Builds a small company in the test database and drives the sales invoice screen through its
 * widgets, so that a derived suite can type an invoice as a clerk would. SetUp creates the tables,
 * inserts the rows and then fills the session, which points at the connection the rows went
 * through. The helpers look widgets up by object name and choose entries by the names SetUp
 * stored, so seeded rows and helpers have to change together. A derived suite supplies
 * more_tables(), and if it overrides SetUp it has to call this one first.
 */
#pragma once

// The sales invoice screen's fixture: one company with a buyer, an agent, a warehouse, a centre,
// two items for sale and the value-added-tax entry, and the clerk's moves on the screen.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "../masterdata/masterdata_fixture.h"
#include "grid_typing.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "sales/sale_sanad.h"
#include "test_db.h"

namespace sales_test {

// One company with a buyer, an agent, a warehouse, a centre, two items for sale and the
// value-added-tax entry (levy 3 %, tax 6 %).
class sale_sanad_fixture : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip in the base SetUp only ends that function, so it is tested again here before any
        // table is created.
        if (IsSkipped()) return;
        db::connection& c = conn();
        masterdata_test::create_tables(
            c, {QStringLiteral("sale_book"), QStringLiteral("sale_book_radif"), QStringLiteral("sale_book_serial"),
                QStringLiteral("sale_sanad_add_menus"), QStringLiteral("sale_add_menus"), QStringLiteral("sale_setup"),
                QStringLiteral("stock_setup"), QStringLiteral("file_person"), QStringLiteral("stock_part"),
                QStringLiteral("stock_stock"), QStringLiteral("center"), QStringLiteral("projeh"),
                QStringLiteral("hasab_hasab"), QStringLiteral("hasab_finding"), QStringLiteral("sale_visitor"),
                QStringLiteral("sale_control_center"), QStringLiteral("sale_control_bazar"),
                QStringLiteral("gharar_sanad"), QStringLiteral("stock_in_out"), QStringLiteral("list_group"),
                QStringLiteral("tables_status"), QStringLiteral("stock_book"), QStringLiteral("stock_book_radif"),
                QStringLiteral("zavlin_sanad_save"), QStringLiteral("dabir_auto_arja"), QStringLiteral("pictures"),
                QStringLiteral("sale_carbar_control"), QStringLiteral("hasab_setup"), QStringLiteral("dabir_inbox"),
                QStringLiteral("stock_product"), QStringLiteral("stock_part_shakhes"), QStringLiteral("hasab_sanad"),
                QStringLiteral("hasab_sanad_radif"), QStringLiteral("file_person_part"), QStringLiteral("sale_price"),
                QStringLiteral("sale_takhfif"), QStringLiteral("nagad_sanad_factor"), QStringLiteral("hasab_sanad_save"),
                QStringLiteral("hasab_carbar_control"), QStringLiteral("stock_book_serial"), QStringLiteral("stock_sanad_save"),
                QStringLiteral("stock_carbar_control")});
        // SetUp runs on the fully built object, so this virtual call reaches the derived suite's
        // list; a call from the constructor could not.
        masterdata_test::create_tables(c, more_tables());
        c.exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, company) VALUES "
                              "('1001', 'رضايي', 'علي', '', 1, 1), ('2001', 'احمدي', 'مريم', '', 1, 1)"));
        // This row is what makes person 2001 an agent; 1001 has none and serves as the buyer.
        c.exec(QStringLiteral("INSERT INTO sale_visitor (person, company, no_sanad) VALUES ('2001', 1, 1)"));
        c.exec(QStringLiteral("INSERT INTO stock_stock (serial, name, company) VALUES ('01', 'انبار مرکزي', 1)"));
        c.exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('1', 'مرکز تهران', 1)"));
        c.exec(QStringLiteral("INSERT INTO stock_part (number, name, unit, active, active_sale, price, company) VALUES "
                              "('P1', 'پيچ', 'عدد', 1, 1, 1000, 1), ('P2', 'مهره', 'عدد', 1, 1, 250, 1)"));
        // The 9 in percent_add is zarib24's 3 plus zarib36's 6; keep the three in step when
        // changing a rate.
        c.exec(QStringLiteral("INSERT INTO sale_add_menus (serial, name, no_add, percent_add, arzesh, mabna, zarib24, "
                              "zarib36, company) VALUES ('1', 'ارزش افزوده', 1, 9, 1, 1, 3, 6, 1)"));
        c.exec(QStringLiteral("INSERT INTO stock_in_out (code, name, company) VALUES (1, 'فروش', 1)"));
        // Stock on hand is not checked (the items have none); the printed number is typed.
        c.exec(QStringLiteral("INSERT INTO sale_setup (company, control_inventory, factor_tolid) VALUES (1, 0, 0)"));
        session.conn = &c;
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        // A fixed day, the same one new_invoice types, so results don't depend on the clock.
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    // The tables a suite needs besides the invoice's own.
    virtual QStringList more_tables() const = 0;
    // T defaults to QLineEdit, so plain boxes need no template argument. A missing widget is
    // recorded as a failure with its name and null is returned, since ASSERT can't be used in a
    // function that returns a value.
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    // Moves the combo to the first match and emits chosen by hand, so that the screen's handlers
    // run with the position set. When nothing matches, ASSERT_GE leaves this helper only and the
    // caller carries on without the choice.
    void choose(sales::sale_sanad& s, const char* box, const QString& text) {
        auto* c = field<widgets::lookup_combo>(s, box);
        const int at = c->search(text);
        ASSERT_GE(at, 0) << box;
        c->set_position(at);
        emit c->chosen(at);
    }
    // Fills the header only: it types no lines and doesn't save. The append button is clicked
    // before any box is filled.
    void new_invoice(sales::sale_sanad& s, const QString& factor) {
        field<QPushButton>(s, "m_append")->click();
        field(s, "mfactor")->setText(factor);
        field<widgets::jalali_date_edit>(s, "MDATE")->set_date_text(QStringLiteral("1403/05/20"));
        // The search texts are just the start of the stored names, for example انبار for انبار
        // مرکزي.
        choose(s, "person_list", QStringLiteral("رضايي"));
        choose(s, "person_sale_list", QStringLiteral("احمدي"));
        choose(s, "stock_list", QStringLiteral("انبار"));
        choose(s, "center_list", QStringLiteral("مرکز"));
    }
    // Gives one string for failure messages: errors "a" and "b" with an exception saying "x"
    // become "a | b: x". It is empty when there was neither.
    std::string error_text() {
        std::string out = said.errors.join(QStringLiteral(" | ")).toStdString();
        try {
            // Rethrowing is how the message is got out of a stored exception; the test for null
            // comes first because rethrowing a null pointer is undefined.
            if (said.last_error) std::rethrow_exception(said.last_error);
        } catch (const std::exception& e) {
            out += std::string(": ") + e.what();
        }
        return out;
    }
    // Returns the label's text as displayed, so expected values are strings and not numbers.
    QString total(sales::sale_sanad& s, const char* name) { return field<QLabel>(s, name)->text(); }

    // GoogleTest builds a new fixture object for each test, so rights or settings a test changes
    // here don't reach the next one.
    session_state session;
    scripted_prompts said;
};

}  // namespace sales_test
