// The invoice search on SQLite and PostgreSQL: filters combined, one row per invoice however many
// of its lines match, invoices whose buyer, centre or warehouse is missing never found, numbers
// compared as text where the search says so, typed values that cannot be read refused, and the
// lines of a found invoice.

#include "sales/sale_invoice_search.h"

#include "../documents/sale_invoice_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "test_db.h"

using namespace Qt::StringLiterals;

namespace {

// Gives each case the same company with five saved invoices, four of which a search can find.
// SetUp saves them alike through the store and then edits single header columns with plain SQL, so
// a case can tell from the serials alone which filter let an invoice through. Invoice n holds two
// lines, of quantity n and n + 1.
class sale_invoice_search_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be
        // tested here; going on would use a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps the quantity as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
        sale_test::prepare_company(conn());
        // Invoice 2 is moved to this buyer below. The row must exist in company 1, because a
        // search drops an invoice whose buyer has no row.
        conn().exec(
            QStringLiteral("INSERT INTO file_person (serial, family, name, hasab, company) VALUES ('1002', "
                           "'دوم', 'خريدار', '5002', 1)"));
        // Five invoices (quantities seed and seed + 1 of item P): serials 1 to 5.
        for (int seed = 1; seed <= 5; ++seed) sale_test::save_new(conn(), writers, sale_test::sample_invoice(seed));
        set(2, "person = '1002', date = '1403/06/10', factor = '10'");
        set(3, "date = '1403/07/01', factor = '15', taxid = 'A123', pish_par = 1200");
        set(4, "date = '1403/07/15', factor = '100', attach = 'حمل 50% با ''پيک'''");
        set(5, "date = '1403/08/01', factor = '2', person = '999'");  // a buyer the company does not have
    }
    // Changes one invoice's header and leaves its lines alone. The assignments become part of the
    // SQL text, so they are literals written in this file with quotes doubled as SQL wants; the
    // serial is bound.
    void set(int serial, const char* assignments) {
        conn().exec(QStringLiteral("UPDATE sale_book SET %1 WHERE serial = ? AND company = 1")
                        .arg(QString::fromUtf8(assignments)),
                    {serial});
    }
    // Returns the serials in the order the search lists them, without sorting or removing repeats.
    // Comparing the result with a list therefore checks the order too, and an invoice listed twice
    // shows as a repeated serial.
    std::vector<qint64> found(const sales::invoice_search_filters& f) {
        const db::row_set rows = sales::search_invoices(conn(), 1, f);
        std::vector<qint64> out;
        for (int i = 0; i < rows.record_count(); ++i)
            out.push_back(rows.value_at(i, QStringLiteral("serial")).toLongLong());
        return out;
    }
    sale_test::writers writers;
};

using serials = std::vector<qint64>;

TEST_P(sale_invoice_search_test, filters_combine_and_each_invoice_is_listed_once) {
    // Filters left as constructed set no condition, so four of the five invoices come back; number
    // 5 is held back by its buyer 999.
    sales::invoice_search_filters all;
    EXPECT_EQ(found(all), (serials{1, 2, 3, 4})) << "an invoice whose buyer is missing is never found";

    // One search: fill sets the filters under test on a fresh object, and expected names the
    // serials in listing order.
    struct search_case {
        const char* what;
        std::function<void(sales::invoice_search_filters&)> fill;
        serials expected;
    };
    const search_case cases[] = {
        {"buyer and date range",
         [](auto& f) {
             // Buyer 1001 rules out invoice 2, which went to 1002. Invoices 3 (1403/07/01) and 4
             // (1403/07/15) lie in the period, while invoice 1 keeps the sample's own date and
             // falls outside it.
             f.person = QStringLiteral("1001");
             f.date_from = QStringLiteral("1403/06/01");
             f.date_to = QStringLiteral("1403/07/30");
         },
         {3, 4}},
        {"printed numbers compare as text",
         [](auto& f) {
             // As text "10", "100" and "15" all lie between "10" and "2", which finds invoices 2,
             // 4 and 3. Compared as numbers the range 10 to 2 would be empty.
             f.factor_from = QStringLiteral("10");
             f.factor_to = QStringLiteral("2");
         },
         {2, 3, 4}},
        {"a whole quantity bound, rounded (2.4 finds 2 and more)",
         [](auto& f) {
             // The lower bound becomes 2, so the range is 2 to 2: the second line of invoice 1 and
             // the first line of invoice 2. Left at 2.4 the range would hold nothing.
             f.quantity_from = QStringLiteral("2.4");
             f.quantity_to = QStringLiteral("2");
         },
         {1, 2}},
        // As text "2" and more would sort after "10".
        {"a quantity bound compares numbers", [](auto& f) { f.quantity_to = QStringLiteral("10"); }, {1, 2, 3, 4}},
        {"amount bound with digit grouping", [](auto& f) { f.amount_from = QStringLiteral("4,000"); }, {3, 4}},
        {"item pattern and serial range",
         [](auto& f) {
             // The item filter takes a LIKE pattern, and both serial bounds are inclusive.
             f.part_pattern = QStringLiteral("P%");
             f.serial_from = QStringLiteral("2");
             f.serial_to = QStringLiteral("3");
         },
         {2, 3}},
        {"a lone % adds no condition", [](auto& f) { f.part_pattern = QStringLiteral("%"); }, {1, 2, 3, 4}},
        {"remarks hold the text, its % and quote taken literally",
         [](auto& f) { f.attach = QStringLiteral("50% با 'پيک"); },
         {4}},
        {"with a tax number", [](auto& f) { f.with_tax = true; }, {3}},
        {"without a tax number, final ones",
         [](auto& f) {
             // Invoice 3 is the one with a tax number, so it drops out. The other three are final
             // as saved, which the next case confirms by finding no invoice that is not.
             f.without_tax = true;
             f.only_final = true;
         },
         {1, 2, 4}},
        {"not final", [](auto& f) { f.only_unfinal = true; }, {}},
        {"buyer, centre, warehouse and seller codes",
         [](auto& f) {
             // The conditions are joined with AND: the centre and warehouse codes must hold as
             // well, and the buyer narrows the result to invoice 2.
             f.person = QStringLiteral("1002");
             f.center = QStringLiteral("01");
             f.stock = QStringLiteral("1");
         },
         {2}},
        {"a cash amount of 0 adds no condition", [](auto& f) { f.pish_par = QStringLiteral("0"); }, {1, 2, 3, 4}},
        {"serial bounds compare with the typed fraction",
         [](auto& f) {
             // Unlike quantities, serial bounds are not rounded. Cutting 1.5 to 1 would let
             // invoice 1 in, and rounding 3.5 to 4 would let invoice 4 in.
             f.serial_from = QStringLiteral("1.5");
             f.serial_to = QStringLiteral("3.5");
         },
         {2, 3}},
        {"a cash amount equal to the stored one", [](auto& f) { f.pish_par = QStringLiteral("1,200"); }, {3}},
        {"a cash amount with a fraction matches no whole amount", [](auto& f) { f.pish_par = QStringLiteral("1200.4"); },
         {}},
    };
    for (const search_case& c : cases) {
        // New filters for each case, so that no condition is carried over from the one before.
        sales::invoice_search_filters f;
        c.fill(f);
        EXPECT_EQ(found(f), c.expected) << c.what;
    }

    // Both lines of invoice 4 (quantities 4 and 5) match: one row.
    sales::invoice_search_filters both;
    // Without an upper bound both lines qualify; a plain join to the lines would list the invoice
    // twice.
    both.quantity_from = QStringLiteral("4");
    both.serial_from = QStringLiteral("4");
    both.serial_to = QStringLiteral("4");
    const db::row_set rows = sales::search_invoices(conn(), 1, both);
    // Fatal on purpose: the reads below need row 0.
    ASSERT_EQ(rows.record_count(), 1);
    EXPECT_EQ(rows.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه خريدار"));
    // Trimmed so that a name padded to its column's width compares equal as well.
    EXPECT_EQ(rows.value_at(0, QStringLiteral("center_name")).toString().trimmed(), QStringLiteral("مرکز"));
    EXPECT_EQ(rows.value_at(0, QStringLiteral("stock_name")).toString().trimmed(), QStringLiteral("انبار"));
    // An empty seller name does not keep the invoice out, unlike a missing buyer. A NULL and an
    // empty text both pass here, since toString gives an empty string for either.
    EXPECT_EQ(rows.value_at(0, QStringLiteral("person_sale_name")).toString(), QString());
}

TEST_P(sale_invoice_search_test, an_invoice_without_lines_is_never_found_and_a_found_one_brings_its_whole_header) {
    // Only the lines go; the header of invoice 1 stays with its buyer, centre and warehouse in
    // place.
    conn().exec(QStringLiteral("DELETE FROM sale_book_radif WHERE serial = 1 AND company = 1"));
    sales::invoice_search_filters any_line;
    // A bound that the remaining lines all meet. The search is run with and without a line
    // condition, because the invoice must stay out even when nothing is asked about its lines.
    any_line.quantity_to = QStringLiteral("10");
    EXPECT_EQ(found({}), (serials{2, 3, 4}));
    EXPECT_EQ(found(any_line), (serials{2, 3, 4}));
    // Every column of the invoice, in the table's order, then the names.
    const db::row_set header = conn().query(QStringLiteral("SELECT * FROM sale_book WHERE serial = 3 AND company = 1"));
    sales::invoice_search_filters third;
    third.serial_from = QStringLiteral("3");
    third.serial_to = QStringLiteral("3");
    const db::row_set rows = sales::search_invoices(conn(), 1, third);
    ASSERT_EQ(rows.record_count(), 1);
    // There must be name columns beyond the table's own. The check is fatal because the loop below
    // indexes the result by the table's column count.
    ASSERT_GT(rows.columns().size(), header.columns().size());
    // Compared by position as well as by name, so a column moved, dropped or put ahead of the
    // header's own fails here.
    for (int k = 0; k < int(header.columns().size()); ++k) {
        EXPECT_EQ(rows.columns()[k], header.columns()[k]);
        EXPECT_EQ(rows.value_at(0, k), header.value_at(0, k)) << header.columns()[k].toStdString();
    }
    EXPECT_EQ(rows.value_at(0, QStringLiteral("person_name")).toString(), QStringLiteral("نمونه خريدار"));
}

// A search by buyer finds, in the same order, with the same names and types, what the same search finds
// without him among his invoices, whatever else it asks, a mark left empty included, however many
// invoices the buyer has (on PostgreSQL a buyer of a few is searched by his invoices).
TEST_P(sale_invoice_search_test, a_buyers_search_finds_his_invoices_among_what_the_search_finds) {
    set(1, "factor = NULL");
    set(3, "batel = NULL");
    // Turns a result into one text per row for comparison. With a person given, rows of other
    // buyers are skipped; with an empty one every row is kept. The type name is added because a
    // number 5 and a text "5" would otherwise read the same.
    auto rows = [](const db::row_set& r, const QString& person) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            if (!person.isEmpty() && r.value_at(i, QStringLiteral("person")).toString().trimmed() != person) continue;
            QStringList values;
            // Each value with its type: the buyer's search reads the whole rows another way.
            for (int k = 0; k < int(r.columns().size()); ++k)
                values << r.value_at(i, k).toString() + u':' + QString::fromLatin1(r.value_at(i, k).typeName());
            out << values.join(u'|');
        }
        return out;
    };
    // Two of these meet the columns emptied above: the printed number bound meets the NULL factor
    // of invoice 1, and "not cancelled" meets the NULL batel of invoice 3. Both ways of searching
    // must treat the NULL alike.
    const std::pair<const char*, std::function<void(sales::invoice_search_filters&)>> cases[] = {
        {"nothing else", [](auto&) {}},
        {"a period",
         [](auto& f) {
             f.date_from = QStringLiteral("1403/06/01");
             f.date_to = QStringLiteral("1403/07/10");
         }},
        {"a printed number bound", [](auto& f) { f.factor_from = QStringLiteral("1"); }},
        {"not cancelled", [](auto& f) { f.un_batel = true; }},
        {"a line quantity bound", [](auto& f) { f.quantity_from = QStringLiteral("3"); }},
        {"an item pattern", [](auto& f) { f.part_pattern = QStringLiteral("P%"); }},
        {"with a tax number", [](auto& f) { f.with_tax = true; }},
        {"a warehouse", [](auto& f) { f.stock = QStringLiteral("1"); }},
    };
    // Runs each case twice, without and with the buyer, and expects the second list to equal the
    // first one reduced to his rows. The parameter least is the smallest total over the cases, so
    // that two empty lists cannot pass for agreement.
    auto compare = [&](const char* buyer, int least) {
        SCOPED_TRACE(buyer);
        int listed = 0;
        for (const auto& [name, fill] : cases) {
            SCOPED_TRACE(name);
            sales::invoice_search_filters f;
            fill(f);
            const db::row_set everyone = sales::search_invoices(conn(), 1, f);
            // Set after the first search; set earlier, the search would be compared with itself.
            f.person = QString::fromLatin1(buyer);
            const db::row_set his = sales::search_invoices(conn(), 1, f);
            EXPECT_EQ(his.columns(), everyone.columns());
            EXPECT_EQ(rows(his, {}), rows(everyone, f.person));
            listed += his.record_count();
        }
        EXPECT_GE(listed, least);
    };
    // Buyer 1001 has invoices 1, 3 and 4, and buyer 1002 has invoice 2, so the total of 4 is
    // reached over several cases.
    compare("1001", 4);
    compare("1002", 4);
    compare("999", 0);  // a buyer the company does not have
    // The buyer of invoice 2 with a few hundred invoices more, copies of it with all its lines.
    auto copy = [&](const QString& table, const QString& from_serial, const QString& where) {
        QStringList cols, values;
        // A query that returns no rows still names the columns, so the copy follows the table as
        // it was created. The source table has to carry the alias x, which the column values use.
        const db::row_set none = conn().query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table));
        for (const QString& col : none.columns()) {
            cols << db::quoted(conn(), col);
            values << (col == QStringLiteral("serial") ? from_serial : u"x."_s + db::quoted(conn(), col));
        }
        conn().exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                        .arg(table, cols.join(u", "_s), values.join(u", "_s), where));
    };
    copy(u"sale_book"_s, u"x.serial + 100"_s, u"sale_book x WHERE x.serial = 2 AND x.company = 1"_s);
    // Each pass doubles the copies: 1, 2, 4 and so on to 512, the last pass running at 256. The
    // offset equals the number of copies present, so the new serials continue from the old ones
    // (102, then 103, then 104 and 105) without a clash.
    for (int copies = 1; copies < 300; copies *= 2)
        copy(u"sale_book"_s, u"x.serial + %1"_s.arg(copies), u"sale_book x WHERE x.serial > 100 AND x.company = 1"_s);
    // Pairs the lines of invoice 2 with each copied header and takes the header's serial. It has
    // to come after the headers are copied, since it reads their serials.
    copy(u"sale_book_radif"_s, u"s.serial"_s,
         u"sale_book_radif x CROSS JOIN sale_book s WHERE x.serial = 2 AND x.company = 1 AND s.serial > 100 AND "
         u"s.company = 1"_s);
    sales::invoice_search_filters his;
    his.person = QStringLiteral("1002");
    // The original and its 512 copies, still one row each although every copy has two lines.
    EXPECT_EQ(sales::search_invoices(conn(), 1, his).record_count(), 1 + 512);
    // A case that matches lists 513 rows, so four matching cases are enough for this total.
    compare("1002", 4 * 512);
}
TEST_P(sale_invoice_search_test, unreadable_values_and_long_conditions_are_refused) {
    // A filter value that cannot be read, and the name of the field the refusal must point to.
    struct refused_case {
        std::function<void(sales::invoice_search_filters&)> fill;
        const char* focus;
    };
    // A number with a letter after it, a plain letter, "inf", which number parsers commonly accept
    // as infinity, and a date with month 13.
    const refused_case cases[] = {
        {[](auto& f) { f.serial_from = QStringLiteral("12a"); }, "mserial1"},
        {[](auto& f) { f.amount_to = QStringLiteral("x"); }, "mamount2"},
        {[](auto& f) { f.serial_to = QStringLiteral("inf"); }, "mserial2"},
        {[](auto& f) { f.date_from = QStringLiteral("1403/13/01"); }, "mdate1"},
    };
    for (const refused_case& c : cases) {
        sales::invoice_search_filters f;
        c.fill(f);
        // Caught by hand because the focus of the refusal is checked too. An exception of another
        // type leaves the test and fails it.
        try {
            sales::search_invoices(conn(), 1, f);
            ADD_FAILURE() << c.focus << " was not refused";
        } catch (const refusal& r) {
            EXPECT_EQ(r.focus(), QString::fromLatin1(c.focus));
        }
    }
    sales::invoice_search_filters longer;
    longer.attach = QString(400, QChar(u'x'));
    longer.description = QString(400, QChar(u'y'));
    longer.name_driver = QString(100, QChar(u'z'));
    // Checked first, so that the refusal below can be put down to the length: the three texts
    // alone come to 900 characters.
    EXPECT_GT(sales::invoice_search_condition_length(longer), sales::invoice_search_max_condition);
    try {
        sales::search_invoices(conn(), 1, longer);
        ADD_FAILURE() << "a long condition was not refused";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(),
                  QStringLiteral(" طول رشته ارسالي به SQL بسيار بزرگ شده است لطفا از بعضي انتخابها صرف نظر نماييد "));
    }
}

TEST_P(sale_invoice_search_test, lines_of_a_found_invoice) {
    // Invoice 3 has quantities 3 and 4; the first becomes zero. Written as '0.00' it differs from
    // '0' as text, so leaving the line out takes a comparison by value.
    conn().exec(
        QStringLiteral("UPDATE sale_book_radif SET quantity = '0.00' WHERE serial = 3 AND radif = 1 AND company = 1"));
    const db::row_set lines = sales::found_invoice_lines(conn(), 1, 3);
    ASSERT_EQ(lines.record_count(), 1) << "a line of quantity 0 is not listed";
    EXPECT_EQ(lines.value_at(0, QStringLiteral("radif")).toInt(), 2);
    EXPECT_EQ(lines.value_at(0, QStringLiteral("part_name")).toString(), QStringLiteral("كالا"));
    EXPECT_DOUBLE_EQ(lines.value_at(0, QStringLiteral("o_quantity")).toDouble(), 4.0);
    // An unknown serial gives an empty result, not a refusal.
    EXPECT_EQ(sales::found_invoice_lines(conn(), 1, 99).record_count(), 0);
}

// Parameterized cases run only when instantiated; this does it for the two databases.
ZAVLIN_BOTH_BACKENDS(sale_invoice_search_test);

}  // namespace
