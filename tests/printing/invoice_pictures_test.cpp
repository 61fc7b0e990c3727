// The rendered pages of forms 1, 25 and 22 for one fixed invoice against the pictures kept under
// expected/, with a tolerance: an engine change that moves a control or a text shows here.
// With ZAVLIN_UPDATE_PRINT_PICTURES=1 the kept pictures are written anew.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include "../support/test_db.h"
#include "invoice_print_fixture.h"
#include "library/session_state.h"
#include "platform/report/page_painter.h"
#include "printing/invoice_layouts.h"

using print_test::differing_share;

TEST(invoice_pictures, forms_1_25_and_22_match_the_kept_pages) {
    test_db::scratch_database db(db::backend::sqlite);
    auto c = db.open();
    print_test::prepare_company(*c);
    print_test::prepare_session();
    // Four lines leave slots empty on forms 25 and 22, which print ten, so the pictures cover
    // filled and blank rows alike.
    const auto d = print_test::sample_invoice(4);
    const QDir expected(QStringLiteral(ZAVLIN_PRINT_EXPECTED));
    const bool update = qEnvironmentVariableIntValue("ZAVLIN_UPDATE_PRINT_PICTURES") == 1;
    for (const char* name : {"sale_sanad1_REP", "sale_sanad_num25_REP", "sale_sanad_num22_REP"}) {
        const QString layout = QString::fromLatin1(name);
        printing::invoice_print_queries q(*c, 1);
        const auto r = printing::render_invoice_layout(layout, {d, q, current_session()});
        ASSERT_EQ(r.document.pages.size(), 1u) << name;
        // Both pictures are brought to Format_RGB32 because differing_share reads a scan line as
        // an array of QRgb, four bytes a pixel.
        const QImage page = report::render_page_image(r.document.pages.front(), 60).convertToFormat(QImage::Format_RGB32);
        const QString file = expected.filePath(layout + QStringLiteral(".png"));
        if (update) {
            ASSERT_TRUE(page.save(file)) << file.toStdString();
            continue;
        }
        QImage kept(file);
        ASSERT_FALSE(kept.isNull()) << "no kept picture " << file.toStdString();
        kept = kept.convertToFormat(QImage::Format_RGB32);
        const QString actual = QDir::temp().filePath(layout + QStringLiteral("_actual.png"));
        // differing_share walks both pictures by the width and height of the first, so a size
        // mismatch must end here. FAIL also leaves the test, so the forms after this one are not
        // compared.
        if (kept.size() != page.size()) {
            page.save(actual);
            FAIL() << name << ": page size changed; rendered page in " << actual.toStdString();
        }
        const double share = differing_share(kept, page);
        // Saved before the expectation so that its message can point to the picture. At 0.004 a
        // page of 500,000 pixels may differ in 2,000 of them; a larger share is reported and the
        // loop goes on to the next form.
        if (share > 0.004) page.save(actual);
        EXPECT_LE(share, 0.004) << name << ": rendered page differs from the kept one; see " << actual.toStdString();
    }
}
