// The debtors list in foreign currency on a small company computed by hand, on both back-ends:
// one row per buyer and currency, what counts of the invoices (period, settled, lines without a
// currency) and of the treasury lines (kind, collected payments, settling sales invoices).

#include <gtest/gtest.h>

#include "accounting/receivables_query.h"
#include "platform/db/row_set.h"
#include "sales_voucher_fixture.h"
#include "test_db.h"

using namespace Qt::StringLiterals;
using namespace vouchers_test;

namespace {

class currency_debtors_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        db::connection& c = conn();
        create_company(c);
        masterdata_test::create_tables(c, {u"nagad_sanad"_s});
        add_document(c, 1, 1, 1000, 1000, {{u"factor"_s, u"F1"_s}, {u"date"_s, u"1402/05/01"_s}});
        add_line(c, 1, 1, 1, 100, {{u"dollar"_s, 100.5}, {u"no_dollar"_s, u"USD"_s}});
        add_line(c, 1, 1, 2, 100, {{u"dollar"_s, 50}, {u"no_dollar"_s, u"USD"_s}});
        add_line(c, 1, 1, 3, 100, {{u"dollar"_s, 30}, {u"no_dollar"_s, u"EUR"_s}});
        add_line(c, 1, 1, 4, 700);  // no currency
        // Settled, and out of the period: left out.
        add_document(c, 2, 1, 999, 999, {{u"factor"_s, u"F2"_s}, {u"money_ok"_s, 1}});
        add_line(c, 2, 1, 1, 999, {{u"dollar"_s, 999}, {u"no_dollar"_s, u"USD"_s}});
        add_document(c, 3, 1, 40, 40, {{u"factor"_s, u"F5"_s}, {u"person"_s, u"20"_s}, {u"date"_s, u"1402/07/01"_s}});
        add_line(c, 3, 1, 1, 40, {{u"dollar"_s, 40}, {u"no_dollar"_s, u"USD"_s}});
        // Buyer 10's treasury lines: received 20 and 10.5 (a cheque settling another invoice, a
        // year later), paid 5 collected and 7 not collected, 100 settling nothing, 30 in euros.
        treasury(c, 100, 1, {{u"dollar_res"_s, 20}, {u"zavlin"_s, u"F1"_s}});
        treasury(c, 101, 3, {{u"dollar_res"_s, 10.5}, {u"zavlin"_s, u"F9"_s}, {u"date"_s, u"1403/01/01"_s}});
        treasury(c, 102, 2, {{u"dollar_pay"_s, 5}, {u"zavlin"_s, u"F1"_s}, {u"vosol"_s, 1}});
        treasury(c, 103, 2, {{u"dollar_pay"_s, 7}, {u"zavlin"_s, u"F1"_s}});
        treasury(c, 104, 1, {{u"dollar_res"_s, 100}});
        treasury(c, 105, 1, {{u"dollar_res"_s, 30}, {u"zavlin"_s, u"F1"_s}, {u"no_dollar"_s, u"EUR"_s}});
        // A cancelled receipt counts nowhere.
        treasury(c, 106, 1, {{u"dollar_res"_s, 1000}, {u"zavlin"_s, u"F1"_s}, {u"batel"_s, 1}});
    }
    void treasury(db::connection& c, qint64 serial, int kind, const QVariantMap& more) {
        QVariantMap v{{u"company"_s, 1},       {u"serial"_s, serial},        {u"no_sanad"_s, kind}, {u"final"_s, u"1"_s},
                      {u"batel"_s, 0},         {u"date"_s, u"1402/05/10"_s}, {u"person"_s, u"10"_s},
                      {u"no_dollar"_s, u"USD"_s}};
        for (auto it = more.begin(); it != more.end(); ++it) v.insert(it.key(), it.value());
        insert(c, u"nagad_sanad"_s, v);
    }
    // Each row as "person currency: mandeh res pay amount".
    static QStringList rows(const db::row_set& r) {
        QStringList out;
        for (int i = 0; i < r.record_count(); ++i) {
            QStringList v;
            for (const char* c : {"sum_mandeh", "sum_res", "sum_pay", "sum_amount_f"})
                v << QString::number(r.value_at(i, QString::fromLatin1(c)).toDouble());
            out << r.value_at(i, u"person"_s).toString().trimmed() + u' ' + r.value_at(i, u"no_dollar"_s).toString() +
                       u": "_s + v.join(u' ');
        }
        return out;
    }
};

}  // namespace

TEST_P(currency_debtors_test, one_row_per_buyer_and_currency) {
    accounting::currency_debtors_filter f;
    f.date1 = u"1402/05/01"_s;
    f.date2 = u"1402/06/30"_s;
    // USD: 150.5 − (20 + 10.5) + 5; EUR: 30 − 30.
    EXPECT_EQ(rows(accounting::currency_debtors(conn(), 1, f)), (QStringList{u"10 EUR: 0 30 0 30"_s, u"10 USD: 125 30.5 5 150.5"_s}));
    f.currency = u"USD"_s;
    EXPECT_EQ(rows(accounting::currency_debtors(conn(), 1, f)), (QStringList{u"10 USD: 125 30.5 5 150.5"_s}));
    // The later invoice of buyer 20 comes in with the period.
    f.date2 = u"1402/07/01"_s;
    EXPECT_EQ(rows(accounting::currency_debtors(conn(), 1, f)),
              (QStringList{u"10 USD: 125 30.5 5 150.5"_s, u"20 USD: 40 0 0 40"_s}));
    f.currency = u"GBP"_s;
    EXPECT_EQ(accounting::currency_debtors(conn(), 1, f).record_count(), 0);
}

// The suppliers' list: purchase invoices only, balance invoiced + received − paid, and the
// cancelled receipt counts; a currency without a purchase line of the period gives no row.
TEST_P(currency_debtors_test, purchase_side_lists_the_suppliers) {
    add_document(conn(), 4, 2, 200, 200, {{u"factor"_s, u"P1"_s}, {u"date"_s, u"1402/05/05"_s}});
    add_line(conn(), 4, 2, 1, 200, {{u"dollar"_s, 200}, {u"no_dollar"_s, u"USD"_s}});
    add_line(conn(), 4, 2, 2, 50);  // no currency
    accounting::currency_debtors_filter f;
    f.date1 = u"1402/05/01"_s;
    f.date2 = u"1402/06/30"_s;
    f.purchase = true;
    // 200 + (20 + 10.5 + 1000) − 5.
    EXPECT_EQ(rows(accounting::currency_debtors(conn(), 1, f)), (QStringList{u"10 USD: 1225.5 1030.5 5 200"_s}));
    f.date1 = u"1402/05/06"_s;
    EXPECT_EQ(accounting::currency_debtors(conn(), 1, f).record_count(), 0);
}

ZAVLIN_BOTH_BACKENDS(currency_debtors_test);
