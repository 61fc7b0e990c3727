// Which document the cash and cheque screens show after a delete, on both back-ends: the later
// documents move down one serial, so the screen shows the one that took the deleted serial (a
// confined cheque clerk the next of his own), and a filled search list is searched again so that
// each row names the document its serial now belongs to, after the delete and after a save. The
// pictures tab and the list follow the document shown.

#include <QBuffer>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <memory>

#include "library/scripted_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/picture_panel.h"
#include "test_db.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"
#include "treasury_fixture.h"

namespace {

class treasury_after_delete_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
        treasury_test::sign_in(session, conn(),
                               {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE")});
        // What the sample documents settle, so that they pass the checks of a save on the screen.
        for (int seed = 1; seed <= 4; ++seed) {
            conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, person, company) VALUES "
                                       "(?, 1, ?, '1001', 1), (?, 2, ?, '2002', 1)"),
                        {100 + seed, QStringLiteral("F%1").arg(seed), seed, QString::number(seed)});
            if (seed != 3)  // the fixture's statement
                conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, batel, company) VALUES (?, 0, 1)"), {seed});
        }
    }
    session_state session;
    scripted_prompts said;
};

struct after_delete_case {
    const char* screen;
    int kind;
    bool cheque;
    const char* confined_to;  // the kind's name in the cashier confinement, or nullptr
    qint64 shown;             // the serial shown after document 2 of 4 is deleted
    int shown_seed;           // the document it names now (documents are made from seeds 1..4)
};

// The `pictures` rows' code of the screen's kind.
int picture_code(const after_delete_case& c) {
    if (c.cheque) return c.kind == treasury::cheque_receipt_kind ? 4 : 5;
    return c.kind == treasury::cash_receipt_kind ? 2 : 3;
}

// A one-colour picture that tells the document made from `seed` (seeds 2 to 4 have one).
QColor colour_of(int seed) {
    return QColor::fromRgb(40 * seed, 255 - 40 * seed, 90);
}

QByteArray picture_of(int seed) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour_of(seed));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The description of the document made from `seed`.
QString babat_of(const after_delete_case& c, int seed) {
    if (!c.cheque) return QStringLiteral("تسويه %1").arg(seed);
    return (c.kind == treasury::cheque_receipt_kind ? QStringLiteral("بابت فاکتور %1") : QStringLiteral("پرداخت %1"))
        .arg(seed);
}

TEST_P(treasury_after_delete_test, a_delete_shows_the_document_its_setting_names_and_the_list_follows_the_new_serials) {
    using namespace treasury;
    const after_delete_case cases[] = {
        {"received cheques", cheque_receipt_kind, true, nullptr, 2, 3},
        {"received cheques, confined cashier", cheque_receipt_kind, true, "دريافت چک", 3, 4},
        {"issued cheques", cheque_payment_kind, true, nullptr, 2, 3},
        {"cash receipts", cash_receipt_kind, false, nullptr, 2, 3},
        {"cash receipts, confined cashier", cash_receipt_kind, false, "دريافت نقدي", 2, 3},
        {"cash payments", cash_payment_kind, false, nullptr, 2, 3},
    };
    for (const after_delete_case& c : cases) {
        SCOPED_TRACE(c.screen);
        for (const char* table : {"nagad_sanad", "nagad_sanad_factor", "nagad_sanad_situation", "nagad_sanad_save",
                                  "nagad_control_pos"})
            conn().exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        const qint64 account = c.kind == cheque_payment_kind ? treasury_test::paying_account : treasury_test::cash_box;
        for (int seed = 1; seed <= 4; ++seed) {
            if (c.cheque) {
                cheque_store(treasury_test::context(conn()))
                    .save(c.kind == cheque_receipt_kind ? treasury_test::sample_receipt(seed)
                                                        : treasury_test::sample_payment(seed));
            } else {
                cash_store(treasury_test::context(conn())).save(treasury_test::sample_cash(c.kind, seed), {}, {});
            }
        }
        conn().exec(QStringLiteral("DELETE FROM pictures"));
        for (int seed = 2; seed <= 4; ++seed)
            conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture, person) VALUES "
                                       "(1, ?, ?, 1, ?, 'x')"),
                        {seed, picture_code(c), picture_of(seed)});
        if (c.confined_to)
            conn().exec(QStringLiteral("INSERT INTO nagad_control_pos (no_sanad, carbar, bank, company, active) "
                                       "VALUES (?, ?, ?, 1, 0)"),
                        {QString::fromUtf8(c.confined_to), session.user_name, account});
        std::unique_ptr<documents::document_screen> screen;
        if (c.cheque)
            screen = std::make_unique<cheque_screen>(session, c.kind);
        else
            screen = std::make_unique<cash_screen>(session, c.kind);
        const auto click = [&](const char* name) {
            auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            b->click();
        };
        auto* banks = screen->findChild<QComboBox*>(QStringLiteral("bank_list1"));
        ASSERT_NE(banks, nullptr);
        if (c.confined_to) banks->setCurrentIndex(banks->findData(account));
        click("m_calc");
        auto* list = screen->findChild<widgets::data_grid*>(QStringLiteral("SSDBGrid3"));
        ASSERT_NE(list, nullptr);
        // A row per cheque: the sample receipts carry two.
        const int rows_each = c.kind == treasury::cheque_receipt_kind ? 2 : 1;
        ASSERT_EQ(list->row_count(), 4 * rows_each);
        click("m_first");
        click("m_next");
        ASSERT_EQ(screen->shown_serial(), 2);
        // The pictures tab shows the picture of the document shown, read again for each document.
        auto* tabs = screen->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
        auto* picture = screen->findChild<widgets::picture_panel*>(QStringLiteral("ImgEdit1"));
        ASSERT_TRUE(tabs && picture);
        const int picture_tab = tabs->indexOf(picture->parentWidget());
        const auto shows = [&](int seed) {
            if (seed < 2) return !picture->is_displayed();
            return picture->is_displayed() && picture->image().pixelColor(0, 0) == colour_of(seed);
        };
        tabs->setCurrentIndex(picture_tab);
        EXPECT_TRUE(shows(2));
        tabs->setCurrentIndex(0);
        ASSERT_EQ(screen->shown_serial(), 2);

        said.answers = {true};
        click("m_delete");
        EXPECT_EQ(said.notices.value(said.notices.size() - 1), QStringLiteral(" حذف شد "));
        EXPECT_EQ(screen->shown_serial(), c.shown);
        // The document that took the deleted serial shows its own picture, not the deleted one's.
        tabs->setCurrentIndex(picture_tab);
        EXPECT_TRUE(shows(c.shown_seed)) << "stale picture after the delete";
        // Another document shown while the tab is in front: the tab follows it at once.
        screen->show_serial(1);
        EXPECT_TRUE(shows(1));
        screen->show_serial(c.shown);
        EXPECT_TRUE(shows(c.shown_seed));
        tabs->setCurrentIndex(0);
        ASSERT_EQ(screen->shown_serial(), c.shown);
        auto* babat = screen->findChild<QComboBox*>(QStringLiteral("mbabat"));
        ASSERT_NE(babat, nullptr);
        EXPECT_EQ(babat->currentText().trimmed(), babat_of(c, c.shown_seed));
        // Each listed serial names the document stored under it now.
        ASSERT_EQ(list->row_count(), 3 * rows_each);
        const int seeds[] = {1, 3, 4};  // of serials 1, 2, 3
        for (int r = 0; r < list->row_count(); ++r) {
            const qint64 serial = list->text(r, QStringLiteral("serial")).trimmed().toLongLong();
            ASSERT_TRUE(serial >= 1 && serial <= 3) << serial;
            EXPECT_EQ(list->text(r, QStringLiteral("babat")).trimmed(), babat_of(c, seeds[serial - 1])) << serial;
        }
        EXPECT_EQ(list->text(list->current_row(), QStringLiteral("serial")).trimmed().toLongLong(), c.shown);

        // A save shows in the list at once.
        babat->setEditText(QStringLiteral("بابت اصلاح شده"));
        click("m_update");
        EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
        int edited = 0;
        for (int r = 0; r < list->row_count(); ++r)
            if (list->text(r, QStringLiteral("serial")).trimmed().toLongLong() == c.shown) {
                EXPECT_EQ(list->text(r, QStringLiteral("babat")).trimmed(), QStringLiteral("بابت اصلاح شده"));
                ++edited;
            }
        EXPECT_EQ(edited, rows_each);
        EXPECT_EQ(list->text(list->current_row(), QStringLiteral("serial")).trimmed().toLongLong(), c.shown);

        // The list and the entry tab follow each other: the row chosen in the list is shown back
        // on the entry tab, and the list stands on the document shown when it is chosen.
        const auto row_of = [&](qint64 serial) {
            for (int r = 0; r < list->row_count(); ++r)
                if (list->text(r, QStringLiteral("serial")).trimmed().toLongLong() == serial) return r;
            return -1;
        };
        const int list_tab = tabs->indexOf(list->parentWidget());
        tabs->setCurrentIndex(list_tab);
        list->set_current(row_of(1), QStringLiteral("serial"));
        tabs->setCurrentIndex(0);
        EXPECT_EQ(screen->shown_serial(), 1);
        screen->show_serial(3);
        tabs->setCurrentIndex(list_tab);
        EXPECT_EQ(list->text(list->current_row(), QStringLiteral("serial")).trimmed().toLongLong(), 3);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(screen->shown_serial(), 3);
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
        said.messages.clear();
        said.notices.clear();
    }
}

}  // namespace

ZAVLIN_BOTH_BACKENDS(treasury_after_delete_test);
