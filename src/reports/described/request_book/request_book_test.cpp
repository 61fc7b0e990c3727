// The customer request book offscreen, on both back-ends, against the person report fixture
// (person_report_fixture.h).
#include "reports/described/request_book/sale_book_request_screen.h"

#include <gtest/gtest.h>

#include "library/print_layouts.h"
#include "platform/db/connection.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "reports/person_report_screen_test.h"
#include "platform/widgets/lookup_combo.h"

using namespace Qt::StringLiterals;

namespace {

using request_book_test = test_db::person_report_screen_test;

// The request book prints its lines under the company's title of the book with the requester
// and the agent chosen, and its item totals under their own title without them.
TEST_P(request_book_test, the_request_book_prints_the_parties_only_with_its_lines) {
    masterdata_test::create_tables(conn(), {u"tittle_report"_s});
    conn().exec(u"INSERT INTO tittle_report (name1, name2, name3, company) VALUES ('SALE_BOOK_REQUEST', "
                "'دفتر درخواست خريد مشتري', 'درخواستهاي مشتريان', 1)"_s);
    auto* screen = new reports::sale_book_request_screen(s);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->show();
    const db::row_set lines({u"serial"_s, u"date"_s, u"person_name"_s, u"person_name_sale"_s, u"part"_s, u"part_name"_s,
                             u"quantity"_s, u"fee"_s, u"amount"_s, u"sum_takhfif_row"_s, u"sum_mandeh"_s},
                            {{1, u"1403/02/01"_s, u"كريمي"_s, u"رضايي"_s, u"P1"_s, u"ميز"_s, 2, 500, 1000, 0, 1000}});
    const db::row_set items({u"part"_s, u"part_name"_s, u"unit"_s, u"quantity"_s, u"fee"_s, u"amount"_s, u"takhfif"_s},
                            {{u"P1"_s, u"ميز"_s, u"عدد"_s, 2.5, 500, 1250, 0}});
    screen->grid(1)->bind(lines);
    screen->grid(2)->bind(items);
    screen->findChild<widgets::lookup_combo*>(u"person_list"_s)->setEditText(u"احمدي علي"_s);
    // The lines list the agent before the requester and no money; the item totals list the unit
    // and the quantity with its sums, and no money either.
    struct print_case {
        QString layout;
        QString title;
        bool parties;
        QStringList columns;
    };
    const print_case cases[] = {
        {u"sale_book_request_rep"_s, u" گزارش درخواستهاي مشتريان"_s, true,
         {u"رديف"_s, u"سريال"_s, u"تاريخ"_s, u"نماينده فروش"_s, u"نام شخص "_s, u"كد كالا"_s, u"نام كالا"_s, u"تعداد"_s}},
        {u"sale_book_request2_REP"_s, u"ذفتر درخواست خريد"_s, false,
         {u"رديف"_s, u"كد كالا"_s, u"نام كالا"_s, u"واحد"_s, u"تعداد"_s, u"عدد"_s, u"2.5"_s, u"جمع صفحه"_s}}};
    for (const print_case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        ASSERT_TRUE(print_layouts::show(c.layout, screen));
        report::report_preview* preview = test_db::open_preview(c.layout);
        ASSERT_NE(preview, nullptr) << prompts.errors.join(u'|').toStdString();
        const QStringList drawn = test_db::drawn_texts(preview->document());
        EXPECT_TRUE(drawn.contains(c.title)) << drawn.join(u'|').toStdString();
        EXPECT_EQ(drawn.contains(u"احمدي علي"_s), c.parties);
        EXPECT_EQ(drawn.contains(u" : درخواست كننده"_s) || drawn.contains(u": درخواست كننده"_s), c.parties);
        for (const QString& column : c.columns) EXPECT_TRUE(drawn.contains(column)) << column.toStdString();
        for (const QString& money : {u"في"_s, u"مبلغ"_s, u"جمع تخفيف"_s, u"مبلغ نهايي"_s, u"مبلغ تخفيف"_s, u"1,000"_s})
            EXPECT_FALSE(drawn.contains(money)) << money.toStdString();
        preview->close();
    }
    screen->close();
}

ZAVLIN_BOTH_BACKENDS(request_book_test);

}  // namespace
