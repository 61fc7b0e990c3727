// The statement screen and the two unsettled lists driven offscreen on both back-ends: a statement
// typed, refused, saved, browsed, found, deleted with renumbering and refused once final; the
// unsettled statements opened on the opener's serial with its lines and the statement opened from
// it; the petty-cash list with its settlement rows and the exclusive settled boxes.

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QCheckBox>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>
#include <utility>

#include "../../masterdata/masterdata_fixture.h"
#include "../treasury_fixture.h"
#include "library/scripted_prompts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/picture_panel.h"
#include "report_screen_test.h"
#include "test_db.h"
#include "treasury/statements/statement_screen.h"
#include "treasury/statements/treasury_voucher_screen.h"
#include "treasury/statements/unsettled_screens.h"

using masterdata_test::count;

namespace {

using test_db::wait_run;

QString q(const char* s) { return QString::fromUtf8(s); }

class statement_screen_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("nagad_sorat"), QStringLiteral("nagad_sorat_radif"),
                                                QStringLiteral("file_person"), QStringLiteral("gharar_sanad"),
                                                QStringLiteral("nagad_tankhah"), QStringLiteral("list_group"),
                                                QStringLiteral("center"), QStringLiteral("projeh"),
                                                QStringLiteral("tables_status")});
        conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, no_person, char_name, "
                                   "company) VALUES ('1001', 'رضايي', 'علي', '', 1, 'ر', 1)"));
        masterdata_test::add_list_entry(conn(), 109, QStringLiteral("1"), q("هزينه"));
        masterdata_test::add_list_entry(conn(), 109, QStringLiteral("2"), q("بيمه"));
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 1;
        s.user_name = q("كاربر");
        s.today = QStringLiteral("1403/05/20");
        s.fiscal_year = 1403;
        s.layout_report_folder = QDir(database().folder()).filePath(QStringLiteral("grd"));
        s.rights = {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE"),
                    QStringLiteral("MENU_NAGAD_SORAT")};
        treasury::register_statement_screens();
        treasury::register_unsettled_screens();
    }
    void TearDown() override {
        // Nothing the screens read or wrote failed on the way.
        EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        s.conn = nullptr;
        s.rights.clear();
        backend_test::TearDown();
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const char* name) {
        T* f = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(f, nullptr) << name;
        return f;
    }
    void click(QWidget& w, const char* name) { field<QPushButton>(w, name)->click(); }
    // Types a new statement's header and lines (name, debit, credit per line).
    void type_statement(QWidget& w, const char* number, std::vector<std::tuple<const char*, const char*, const char*>> lines) {
        click(w, "m_append");
        field<widgets::jalali_date_edit>(w, "MDATE")->set_date_text(QStringLiteral("1403/05/01"));
        field<widgets::lookup_combo>(w, "person_list")->setEditText(q("رضايي علي"));
        field(w, "mperson_code")->setText(QStringLiteral("1001"));
        field(w, "mnumber")->setText(QString::fromUtf8(number));
        field(w, "mmoney")->setText(QStringLiteral("1,500,000"));
        auto* grid = field<widgets::data_grid>(w, "SSDBGrid3");
        grid->clear_rows();
        for (const auto& [name, debit, credit] : lines)
            grid->add_row({QString::fromUtf8(name), QString::fromUtf8(debit), QString::fromUtf8(credit), QString(), QString()});
    }
    session_state& s = current_session();
    scripted_prompts said;
};

// The history and referral rows stand 250 twips high at a zoom of 25, 300 at 50 and 75, and
// follow a zoom changed while the screen is open the next time it becomes the active one.
TEST_P(statement_screen_test, the_history_rows_follow_the_zoom_at_each_activation) {
    const int zoom = s.zoom;
    s.zoom = 25;
    treasury::statement_screen screen(s);
    screen.show();
    QApplication::setActiveWindow(&screen);
    const auto activate = [&] {
        QEvent activation(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&screen, &activation);
    };
    const auto height_of = [&](const char* grid) {
        auto* g = field<widgets::data_grid>(screen, grid);
        return g->verticalHeader()->defaultSectionSize() * 1440 / g->logicalDpiY();
    };
    activate();
    for (const char* grid : {"history", "SSDBGrid_auto"}) EXPECT_NEAR(height_of(grid), 250, 20) << grid;
    s.zoom = 50;
    activate();
    for (const char* grid : {"history", "SSDBGrid_auto"}) EXPECT_NEAR(height_of(grid), 300, 20) << grid;
    s.zoom = zoom;
}

TEST_P(statement_screen_test, a_statement_is_refused_saved_browsed_found_deleted_and_refused_once_final) {
    treasury::statement_screen screen(s);
    EXPECT_EQ(screen.mode(), record_screen::screen_mode::empty);
    EXPECT_FALSE(field<QPushButton>(screen, "m_delete")->isEnabled());

    // A line without its item is refused; nothing is written.
    type_statement(screen, "N1", {{"هزينه", "100", ""}, {"", "50", "30"}});
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), q(" بايد نام متغير هزينه و کسور وارد گردد ") + QStringLiteral("\r\r") +
                                          q(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat")), 0);

    // So is an empty row between two lines (each line is stored at its row of the grid); empty
    // rows past the last line are none.
    said.messages.clear();
    auto* grid = field<widgets::data_grid>(screen, "SSDBGrid3");
    grid->set_text(1, QStringLiteral("name"), q("بيمه"));
    grid->insert_row(1);
    grid->add_row({q("بيمه"), QString(), QStringLiteral("20"), QString(), QString()});
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), q(" بايد نام متغير هزينه و کسور وارد گردد ") + QStringLiteral("\r\r") +
                                          q(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat")), 0);
    said.messages.clear();
    grid->remove_row(1);
    grid->add_row({QString(), QString(), QString(), QString(), QString()});
    grid->set_current(1, QStringLiteral("name"));
    click(screen, "m_update");
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat_radif")), 3);
    EXPECT_TRUE(said.messages.isEmpty()) << said.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.notices.value(0), q(" ذخيره شد "));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat"), QStringLiteral("money = 1500000 AND serial = 1")), 1);
    // The running balance: 100, 120, 100.
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat_radif"), QStringLiteral("radif = 2 AND mandeh = 120")), 1);
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat_radif"), QStringLiteral("radif = 3 AND mandeh = 100")), 1);
    EXPECT_EQ(field<widgets::data_grid>(screen, "history")->row_count(), 1);

    // A picture of the statement is kept as a bitmap file, picture 1 of 1.
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    tabs->setCurrentIndex(3);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    field<widgets::picture_panel>(screen, "ImgEdit1")->set_image(image);
    said.answers = {true};
    click(screen, "picture_save");
    EXPECT_EQ(field(screen, "picture_situation")->text(), q("1 از 1"));
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 81 AND sanad = 1"))
                    .toByteArray()
                    .startsWith("BM"));
    tabs->setCurrentIndex(0);

    type_statement(screen, "N2", {{"هزينه", "700", ""}});
    click(screen, "m_update");
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    click(screen, "m_first");
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("N1"));
    click(screen, "m_pre");  // the lowest stays
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));

    // The search finds statement 2 by a line's expense; choosing it and returning to the entry tab
    // shows it.
    field(screen, "mexpense1")->setText(QStringLiteral("500"));
    click(screen, "m_calc");
    auto* results = field<widgets::data_grid>(screen, "SSDBGrid2");
    ASSERT_EQ(results->row_count(), 1);
    // Each search (and each clearing) shows the list in its saved layout again.
    const int saved = results->column(QStringLiteral("serial")).width;
    results->set_column_width(QStringLiteral("serial"), saved + 37);
    click(screen, "m_calc");
    EXPECT_EQ(results->column(QStringLiteral("serial")).width, saved);
    ASSERT_EQ(results->row_count(), 1);
    tabs->setCurrentIndex(2);
    tabs->setCurrentIndex(0);
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("N2"));
    click(screen, "m_undo");
    EXPECT_EQ(results->row_count(), 0);

    // Deleting statement 1 moves statement 2 onto its serial, which the screen then shows.
    click(screen, "m_first");
    said.answers = {true};
    said.questions.clear();
    click(screen, "m_delete");
    EXPECT_EQ(said.questions.value(0), q(" سند بطور كامل حذف ميگردد ..... ادامه"));
    EXPECT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    EXPECT_EQ(field(screen, "mnumber")->text(), QStringLiteral("N2"));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat")), 1);

    // The finality shows by the picture of `final`, whose caption stays.
    auto* final = field<QPushButton>(screen, "final");
    EXPECT_EQ(widgets::shown_list_picture(final).number, 3);
    // A final statement is neither saved nor deleted.
    conn().exec(QStringLiteral("UPDATE nagad_sorat SET \"final\" = 1"));
    click(screen, "m_first");
    EXPECT_EQ(widgets::shown_list_picture(final).number, 2);
    EXPECT_EQ(final->text(), q("قطعي نمودن"));
    said.messages.clear();
    field(screen, "mnumber")->setText(QStringLiteral("N9"));
    click(screen, "m_update");
    EXPECT_EQ(said.messages.value(0), q(" سند قطعي شده ميباشد ") + QStringLiteral("\r\r") + q(" ثبت امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat"), QStringLiteral("\"number\" = 'N2'")), 1);
    // Its delete is refused before any question is asked.
    said.messages.clear();
    said.questions.clear();
    said.answers = {true};
    click(screen, "m_delete");
    EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said.messages.value(0), q(" سند قطعي شده ميباشد ") + QStringLiteral("\r\r") + q(" حذف امكان پذير نيست "));
    EXPECT_EQ(count(conn(), QStringLiteral("nagad_sorat")), 1);
}

// The picture tab: a picture shows at its own size and the zoom fits it; an empty first picture
// leaves the counter empty; a number gone meanwhile falls back to the highest; a chosen bitmap of
// 24 bits is kept at 8 bits; declining both questions still writes the counter.
TEST_P(statement_screen_test, the_picture_tab_counts_falls_back_and_keeps_8_bit_bitmaps) {
    treasury::statement_screen screen(s);
    auto* tabs = field<QTabWidget>(screen, "SSTab1");
    auto* view = field<widgets::picture_panel>(screen, "ImgEdit1");
    auto* situation = field(screen, "picture_situation");
    const auto encoded = [](Qt::GlobalColor colour, const char* format) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    };
    const auto add_picture = [&](int sanad, int radif, const QByteArray& bytes) {
        conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture, person) VALUES "
                                   "(1, ?, 81, ?, ?, '')"),
                    {sanad, radif, bytes});
    };
    const auto save_statement = [&](const char* number) {
        tabs->setCurrentIndex(0);
        type_statement(screen, number, {{"هزينه", "100", ""}});
        click(screen, "m_update");
    };

    // Statement 1: its picture 1 holds nothing.
    save_statement("N1");
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("1"));
    add_picture(1, 1, QByteArray(""));
    add_picture(1, 2, encoded(Qt::green, "PNG"));
    tabs->setCurrentIndex(3);
    EXPECT_FALSE(view->is_displayed());
    EXPECT_EQ(situation->text(), QString());

    // Statement 2: three pictures, shown at their own size.
    save_statement("N2");
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("2"));
    add_picture(2, 1, encoded(Qt::red, "PNG"));
    add_picture(2, 2, encoded(Qt::green, "PNG"));
    add_picture(2, 3, encoded(Qt::blue, "PNG"));
    tabs->setCurrentIndex(3);
    ASSERT_TRUE(view->is_displayed());
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(situation->text(), q("1 از 3"));
    EXPECT_FALSE(view->fit());
    click(screen, "picture_next");
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(view->fit());
    click(screen, "mzoom");
    EXPECT_TRUE(view->fit());
    // Another user deletes picture 1 and the later ones move down: picture 3 is gone, the
    // highest one (the blue, now 2) is shown instead.
    conn().exec(QStringLiteral("DELETE FROM pictures WHERE sanad = 2 AND no_sanad = 81 AND radif = 1"));
    conn().exec(QStringLiteral("UPDATE pictures SET radif = radif - 1 WHERE sanad = 2 AND no_sanad = 81"));
    click(screen, "picture_next");
    EXPECT_EQ(situation->text(), q("3 از 3"));
    EXPECT_EQ(view->image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(view->fit());

    // A bitmap file of 24 bits a pixel is kept as a bitmap of 8 bits with its palette, uncompressed.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("scan.bmp"));
    const QByteArray deep = encoded(Qt::yellow, "BMP");
    ASSERT_EQ(quint8(deep.at(28)), 24);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(deep);
    }
    ASSERT_TRUE(view->load_file(path));
    said.answers = {true};
    click(screen, "picture_save");
    EXPECT_EQ(situation->text(), q("3 از 3"));
    const QByteArray kept = conn()
                                .scalar(QStringLiteral("SELECT picture FROM pictures WHERE no_sanad = 81 AND sanad = 2 "
                                                       "AND radif = 3"))
                                .toByteArray();
    ASSERT_GE(kept.size(), 34);
    EXPECT_TRUE(kept.startsWith("BM"));
    EXPECT_EQ(quint8(kept.at(28)), 8);
    EXPECT_EQ(quint8(kept.at(30)), 0);
    QImage back;
    ASSERT_TRUE(back.loadFromData(kept));
    EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::yellow));

    // Statement 3 has none; declining both questions stores nothing and still counts.
    save_statement("N3");
    ASSERT_EQ(field(screen, "mserial")->text(), QStringLiteral("3"));
    tabs->setCurrentIndex(3);
    view->set_image(QImage(4, 4, QImage::Format_RGB32));
    said.answers = {false, false};
    click(screen, "picture_save");
    EXPECT_EQ(situation->text(), q("0 از 0"));
    EXPECT_EQ(count(conn(), QStringLiteral("pictures"), QStringLiteral("sanad = 3")), 0);
}

TEST_P(statement_screen_test, the_unsettled_statements_open_on_the_openers_serial_and_open_the_statement) {
    for (int serial = 1; serial <= 2; ++serial) {
        conn().exec(QStringLiteral("INSERT INTO nagad_sorat (serial, \"date\", person, \"number\", money, company, batel, "
                                   "\"final\") VALUES (?, '1403/02/01', '1001', ?, ?, 1, 0, 1)"),
                    {serial, QStringLiteral("N%1").arg(serial), 1000 * serial});
        conn().exec(QStringLiteral("INSERT INTO nagad_sorat_radif (serial, name, debit, credit, mandeh, company, radif) "
                                   "VALUES (?, 'x', 0, 100, -100, 1, 1), (?, 'y', 0, 0, -100, 1, 2)"),
                    {serial, serial});
    }
    // Opened on statement 1 and then, from another row, on statement 2: the open list comes to the
    // front on the first; opened anew, on the second.
    const QString name = QStringLiteral("nagad_sorat_hasab");
    ASSERT_TRUE(open_named_screen_on(nullptr, name, q("صورت وضعيتهاي تسويه نشده"), qint64(1)));
    auto* first = qobject_cast<treasury::unsettled_report*>(find_open_screen(name));
    ASSERT_EQ(wait_run(first), std::optional<bool>(true));
    ASSERT_TRUE(open_named_screen_on(nullptr, name, q("صورت وضعيتهاي تسويه نشده"), qint64(2)));
    EXPECT_EQ(find_open_screen(name), first);
    EXPECT_EQ(first->grid(1)->current_row(), 0);
    delete first;
    ASSERT_TRUE(open_named_screen_on(nullptr, name, q("صورت وضعيتهاي تسويه نشده"), qint64(2)));
    auto* screen = qobject_cast<treasury::unsettled_report*>(find_open_screen(name));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    widgets::data_grid* list = screen->grid(1);
    ASSERT_EQ(list->row_count(), 2);
    EXPECT_EQ(list->current_row(), 1);
    EXPECT_EQ(screen->grid(5)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_mandeh"))->text(), QStringLiteral("2,800"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_credit"))->text(), QStringLiteral("200"));
    // Ticking the settled box lists none.
    field<QCheckBox>(*screen, "only_ok")->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(1)->row_count(), 0);
    EXPECT_EQ(screen->grid(5)->row_count(), 0);
    // The letter list takes the place of the settled choice: "همه" shows the whole calculation.
    auto* letters = field<widgets::data_grid>(*screen, "SSDBGrid3");
    letters->set_current(1, QStringLiteral("letter"));
    letters->set_current(0, QStringLiteral("letter"));
    EXPECT_EQ(screen->grid(1)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_mandeh"))->text(), QString());  // the calculation's totals stay
    field<QCheckBox>(*screen, "only_ok")->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    screen->grid(1)->set_current(0, QStringLiteral("serial"));
    EXPECT_EQ(screen->open_document_of_row(), QStringLiteral("nagad_sorat"));
    treasury::statement_screen* opened = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* st = qobject_cast<treasury::statement_screen*>(w)) opened = st;
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(field(*opened, "mserial")->text(), QStringLiteral("1"));
}

TEST_P(statement_screen_test, the_unsettled_petty_cash_lists_settlement_rows_and_keeps_its_settled_boxes_exclusive) {
    conn().exec(QStringLiteral("INSERT INTO nagad_tankhah (serial, person, \"date\", money, barg, \"final\", batel, "
                               "company) VALUES (1, '1001', '1403/02/01', 500, 1, 1, 0, 1), (2, '1001', '1403/02/01', 300, "
                               "2, 1, 0, 1)"));
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, no_sanad, serial, radif, \"no\", \"date\", person, bank, "
                               "money_res, money_pay, check_hasab, situation, \"final\", batel) VALUES (1, 2, 1, 1, ?, "
                               "'1403/03/01', '1001', 1, 0, 500, '', 0, '1', 0)"),
                {q("نقد")});
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_factor (serial, no_sanad, kharid, zavlin, number_check, amount, "
                               "\"year\", no_kharid_zavlin, vagozar, company) VALUES (1, 6, '1', '', '', 500, 0, 0, 0, 1), "
                               "(7, 5, '1', '', '', 200, 0, 0, 0, 1)"));
    auto* screen = new treasury::unsettled_report(s, false, 0);
    screen->show();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 2);  // neither box ticked: settled ones too
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_mandeh"))->text(), QStringLiteral("300"));
    // Two tabs: the report with its document boxes, and the settlement rows; the other filters
    // and the buttons stand outside them.
    QTabWidget* tabs = screen->tabs();
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), q("گزارش"));
    EXPECT_EQ(tabs->tabText(1), q("دريافت و پرداخت "));
    for (const char* name : {"with_sanad", "mnew_year"}) EXPECT_TRUE(tabs->widget(0)->isAncestorOf(field<QCheckBox>(*screen, name)));
    for (const char* name : {"only_ok", "not_only_ok"}) EXPECT_FALSE(tabs->isAncestorOf(field<QCheckBox>(*screen, name)));
    auto* open = field<QPushButton>(*screen, "m_sanad");
    EXPECT_FALSE(tabs->isAncestorOf(open));
    tabs->setCurrentIndex(1);
    ASSERT_EQ(screen->grid(2)->row_count(), 2);
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_sum_res"))->text(), QStringLiteral("500"));
    EXPECT_EQ(screen->total_label(QStringLiteral("sum_sum_pay"))->text(), QStringLiteral("200"));
    // "سند نقدينگي" opens the document of the settlement row chosen, by its kind, for a user who
    // holds that screen's right.
    std::vector<std::pair<QString, qint64>> opened;
    for (const char* kind : {"nagad_sanad_res_nagad", "nagad_sanad_pay_nagad"})
        screen_registry::add_keyed(QString::fromLatin1(kind), [&opened, kind](QWidget*, const QVariant& serial) {
            opened.emplace_back(QString::fromLatin1(kind), serial.toLongLong());
            return nullptr;
        });
    s.rights << QStringLiteral("MENU_NAGAD_SANAD_PAY_NAGAD");
    screen->grid(2)->set_current(1, QStringLiteral("serial"));
    open->click();
    screen->grid(2)->set_current(0, QStringLiteral("serial"));
    open->click();  // no right to the cash receipt: nothing opens
    for (const char* kind : {"nagad_sanad_res_nagad", "nagad_sanad_pay_nagad"}) screen_registry::remove(QString::fromLatin1(kind));
    EXPECT_EQ(opened, (std::vector<std::pair<QString, qint64>>{{QStringLiteral("nagad_sanad_pay_nagad"), 1}}));
    tabs->setCurrentIndex(1);
    // Each switch of the tabs gives the settlement list its saved layout again.
    int moved = 0;
    {
        widgets::data_grid* g = screen->grid(2);
        ASSERT_TRUE(QFile::exists(
            reports::report_frame::layout_file(s.layout_report_folder, QStringLiteral("nagad_tankhah_hasab"), 2)));
        const int saved = g->column(QStringLiteral("money_pay")).width;
        g->set_column_width(QStringLiteral("money_pay"), saved + 37);
        screen->tabs()->setCurrentIndex(0);
        EXPECT_EQ(g->column(QStringLiteral("money_pay")).width, saved);
        screen->tabs()->setCurrentIndex(1);
        EXPECT_EQ(g->row_count(), 2);
        // A calculation leaves the settlement tab as it was.
        moved = saved + 37;
        g->set_column_width(QStringLiteral("money_pay"), moved);
    }
    field<QCheckBox>(*screen, "not_only_ok")->click();
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    EXPECT_EQ(screen->grid(2)->column(QStringLiteral("money_pay")).width, moved);
    EXPECT_EQ(screen->grid(1)->row_count(), 1);
    field<QCheckBox>(*screen, "only_ok")->click();
    EXPECT_FALSE(field<QCheckBox>(*screen, "not_only_ok")->isChecked());
    ASSERT_EQ(wait_run(screen), std::optional<bool>(true));
    ASSERT_EQ(screen->grid(1)->row_count(), 1);
    EXPECT_EQ(screen->grid(1)->source().value_at(0, QStringLiteral("serial")).toLongLong(), 1);
}

// The treasury voucher generator opens as the window the program hands in, on a source built from
// the company's unposted treasury rows: its period spans their dates and it opens their documents.
TEST_P(statement_screen_test, the_treasury_voucher_generator_opens_the_window_handed_in_on_the_unposted_rows) {
    for (const auto& [serial, date] : {std::pair(4, "1402/05/20"), std::pair(5, "1402/05/10")})
        conn().exec(QStringLiteral("INSERT INTO nagad_sanad (company, serial, no_sanad, money_res, person, bank, "
                                   "\"date\", batel, hasab) VALUES (1, ?, 1, 700, '1001', 2, ?, 0, 0)"),
                    {serial, QString::fromLatin1(date)});
    QStringList opened;
    std::pair<QString, QString> period;
    bool opens_documents = false;
    QWidget* made = nullptr;
    treasury::register_treasury_voucher_screen([&](accounting::generator_source source, QWidget* parent) {
        opened << QStringLiteral("window");
        period = source.period ? source.period() : period;
        opens_documents = bool(source.open_treasury_document);
        made = new QWidget(parent);
        return made;
    });
    std::unique_ptr<QWidget> w(screen_registry::create(QStringLiteral("nagad_sanad_generate")));
    screen_registry::remove(QStringLiteral("nagad_sanad_generate"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("window")});
    EXPECT_EQ(w.get(), made);
    EXPECT_EQ(period, std::pair(QStringLiteral("1402/05/10"), QStringLiteral("1402/05/20")));
    EXPECT_TRUE(opens_documents);
}

ZAVLIN_BOTH_BACKENDS(statement_screen_test);

}  // namespace
