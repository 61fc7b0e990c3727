// The library's statements against the tables as the schema sequence creates them.

#include "library/action_log_store.h"
#include "library/credit_queries.h"
#include "library/help_store.h"
#include "library/lookup_stamp_queries.h"
#include "library/report_setup_rules.h"
#include "library/sale_price_queries.h"
#include "schema/schema_sequence.h"
#include "test_db.h"

namespace {

class library_schema_test : public test_db::backend_test {};

TEST_P(library_schema_test, every_statement_runs_on_the_built_schema) {
    // The tables come from the real schema sequence, not from library_tables::create, so a column
    // that a statement names and the schema lacks fails here.
    schema::run_sequence(conn(), schema::caller::rebuild, {}, 1);

    // Gives every code from 1 to 29 its own document number, 101 to 129.
    for (int code = 1; code <= 29; ++code)
        log_document_action(conn(), QStringLiteral("مدير"), 1, 100 + code, code, QStringLiteral("درج"));
    log_document_action(conn(), QStringLiteral("مدير"), 1, 0, 1, QStringLiteral("انتقال"));
    log_document_action(conn(), QStringLiteral("مدير"), 1, 0, 6, QStringLiteral("انتقال"));
    // Of the 31 calls above, only four leave a row in this table.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT count(*) FROM zavlin_sanad_save WHERE company = 1")).toInt(), 4);

    QString kept;
    update_tables_status(conn(), QStringLiteral("stock_part"), 1);
    // The remembered stamp starts empty, so the first stamp written counts as a move.
    EXPECT_TRUE(lookup_stamp_moved(conn(), QStringLiteral("stock_part"), 1, kept));
    EXPECT_FALSE(table_column_list(conn(), QStringLiteral("sale_price")).isEmpty());
    EXPECT_EQ(automation_profile_count(conn(), 1, QStringLiteral("مدير")), 0);

    // The test saves no print settings, yet the margin must be above zero.
    EXPECT_GT(load_print_settings(conn(), 1, QStringLiteral("A_REP")).top_margin, 0);
    EXPECT_TRUE(get_report_title(conn(), 1, QStringLiteral("no_such_report")).isEmpty());

    // The test stores no item P1 and no customer C1, so the lookups below must answer zero instead
    // of failing.
    sale_line_query line;
    line.item = QStringLiteral("P1");
    line.customer = QStringLiteral("C1");
    // from_whole returns an optional; the dereference relies on 2 being within range.
    line.quantity = *core::quantity::from_whole(2);
    line.line_amount = core::money::from_rials(1000);
    line.date = QStringLiteral("1403/05/01");
    EXPECT_TRUE(lookup_sale_price(conn(), 1, line).is_zero());
    EXPECT_EQ(lookup_discount(conn(), 1, line).rials(), 0);
    EXPECT_EQ(customer_credit_remaining(conn(), 1, QStringLiteral("C1")).rials(), 0);
    EXPECT_EQ(customer_credit_remaining_by_seller(conn(), 1, QStringLiteral("A1")).rials(), 0);

    // The fiscal year keeps the help table of its layout, empty: the help screens read and write
    // the server's help database.
    EXPECT_TRUE(list_help_topics(conn()).isEmpty());
}

ZAVLIN_BOTH_BACKENDS(library_schema_test);

}  // namespace
