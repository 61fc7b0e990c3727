// The pro-forma screen driven offscreen on both back-ends: one pro-forma typed, an unknown buyer
// code refused, the save refused without a buyer, then saved, shown again and deleted.

#include <QLineEdit>
#include <QPushButton>

#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "sales/sale_sanad_pish.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

const QString invalid_code = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
const QString no_buyer = QStringLiteral("نام خريدار وارد نشده است ....  ثبت امكان پذير نيست");

class sale_sanad_pish_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        proforma_test::prepare_company(conn());
        session.conn = &conn();
        session.company = 1;
        session.user_serial = 1;
        session.user_name = QStringLiteral("كاربر");
        session.today = QStringLiteral("1403/05/20");
        session.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_DELETEABLE")};
    }
    QLineEdit* box(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    void type(widgets::data_grid* g, int row, const char* column, const QString& text) {
        while (g->row_count() <= row) g->add_row(QStringList(g->column_count(), QString()));
        const QModelIndex at = g->model()->index(row, g->column_index(QString::fromLatin1(column)));
        g->model()->setData(at, text, Qt::EditRole);
    }
    session_state session;
    scripted_prompts said;
};

TEST_P(sale_sanad_pish_test, a_proforma_typed_saved_shown_and_deleted) {
    sales::sale_sanad_pish screen(session);
    screen.button("m_append")->click();
    auto* lines = screen.findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid1"));
    ASSERT_NE(lines, nullptr);
    type(lines, 0, "part", QStringLiteral("P"));
    type(lines, 0, "quantity", QStringLiteral("3"));
    type(lines, 0, "fee", QStringLiteral("1000"));
    EXPECT_EQ(lines->text(0, QStringLiteral("amount")), QStringLiteral("3000"));
    box(screen, "mplace_pish")->setText(QStringLiteral("انبار"));

    // A buyer code that names nobody is refused as the box is left.
    box(screen, "mperson_code")->setText(QStringLiteral("9999"));
    emit box(screen, "mperson_code")->editingFinished();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), invalid_code);
    EXPECT_EQ(box(screen, "Mperson")->text(), QString());
    box(screen, "mperson_code")->clear();

    // No buyer yet: refused, nothing stored.
    screen.button("m_update")->click();
    ASSERT_FALSE(said.messages.empty());
    EXPECT_EQ(said.messages.back(), no_buyer);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);

    box(screen, "mperson_code")->setText(QStringLiteral("1001"));
    screen.button("m_update")->click();
    ASSERT_EQ(count(conn(), QStringLiteral("sale_book"), QStringLiteral("no_sanad = 3")), 1);
    EXPECT_EQ(box(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(box(screen, "Mperson")->text(), QStringLiteral("نمونه خريدار"));
    EXPECT_EQ(box(screen, "mplace_pish")->text(), QStringLiteral("انبار"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT sum_amount FROM sale_book WHERE serial = 1")).toLongLong(), 3000);

    said.answers = {true};
    screen.button("m_delete")->click();
    EXPECT_EQ(count(conn(), QStringLiteral("sale_book")), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_pish_add")), 0);
}

ZAVLIN_BOTH_BACKENDS(sale_sanad_pish_test);

}  // namespace
