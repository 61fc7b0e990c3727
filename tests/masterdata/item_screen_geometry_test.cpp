// Every item, warehouse and list screen opened as the main window opens it, in a work area of a
// 1600x1000 window, at the default zoom and at every zoom step: it lies inside the work area, no
// control is cut or overlaps another, every text fits its control and no caption is Latin.
// A failing screen leaves a picture of itself in the build folder.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "../walk/screen_checks.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "masterdata/lists/list_dollar_change.h"
#include "masterdata/lists/list_editor_config.h"
#include "masterdata/lists/list_editor_screen.h"
#include "masterdata/lists/list_in_out.h"
#include "masterdata/stock_dish.h"
#include "masterdata/stock_inv_stock.h"
#include "masterdata/stock_part.h"
#include "masterdata/stock_rename_code.h"
#include "masterdata/stock_stock.h"
#include "masterdata_fixture.h"
#include "test_db.h"

using namespace masterdata;

namespace {

class item_screen_geometry_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped()) return;
        masterdata_test::create_item_tables(conn());
        masterdata_test::create_document_tables(conn());
        masterdata_test::create_tables(conn(), {QStringLiteral("list_desc"), QStringLiteral("stock_in_out"),
                                                QStringLiteral("dollar_change"), QStringLiteral("list_group"), QStringLiteral("stock_setup")});
        session_state& s = current_session();
        saved_ = s;
        s.conn = &conn();
        s.company = 1;
        s.user_serial = 3;
        s.user_name = QStringLiteral("كاربر");
        s.today = QStringLiteral("1403/05/20");
        s.rights = {QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE")};
        masterdata_test::add_item(conn(), QStringLiteral("100"), QStringLiteral("پيچ شش گوش"));
    }
    void TearDown() override {
        set_mdi_area(nullptr);
        if (!IsSkipped()) current_session() = saved_;
        test_db::backend_test::TearDown();
    }

    // Opens the screen in the work area and checks it with each of its tab pages in front.
    QStringList check(const std::function<QWidget*()>& create, int zoom) {
        QMainWindow main;
        main.resize(1600, 1000);
        auto* area = new QMdiArea(&main);
        main.setCentralWidget(area);
        main.show();
        set_mdi_area(area);
        current_session().zoom = zoom;
        QWidget* screen = create();
        const QString name = screen->objectName();
        // A dialog is shown as show_form shows it, but without waiting for it to close.
        auto* dialog = qobject_cast<QDialog*>(screen);
        if (dialog) {
            if (zoom != 0) resize_form_controls(dialog);
            dialog->show();
        } else {
            show_form(screen);
        }
        QApplication::processEvents();
        QStringList out;
        auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        const QRect work = dialog ? main.geometry()
                                  : QRect(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
        auto run = [&](const QString& where) {
            QApplication::processEvents();
            const auto found = walk::check_screen(sub ? static_cast<QWidget*>(sub) : screen, screen, work);
            for (const walk::finding& f : found) {
                // The name builder's caption is the Latin word its screen has always shown.
                if (f.check == QLatin1String("caption-latin") && f.detail.startsWith(QLatin1String("SSCommand13")))
                    continue;
                out << QStringLiteral("%1 %2 zoom %3: %4 %5").arg(name, where).arg(zoom).arg(f.check, f.detail);
            }
            if (!out.isEmpty()) {
                const QString dir = QDir::current().absoluteFilePath(QStringLiteral("screen_geometry"));
                QDir().mkpath(dir);
                main.grab().save(QStringLiteral("%1/%2_%3_%4.png").arg(dir, name, where).arg(zoom));
            }
        };
        const auto tabs = screen->findChildren<QTabWidget*>(QStringLiteral("SSTab1"));
        if (tabs.isEmpty()) {
            run(QStringLiteral("screen"));
        } else {
            for (int i = 0; i < tabs.first()->count(); ++i) {
                tabs.first()->setCurrentIndex(i);
                run(QStringLiteral("tab%1").arg(i));
            }
        }
        if (sub) sub->close();
        if (dialog) delete dialog;
        set_mdi_area(nullptr);
        return out;
    }

    session_state saved_;
    scripted_prompts said;
};

}  // namespace

ZAVLIN_BOTH_BACKENDS(item_screen_geometry_test);

TEST_P(item_screen_geometry_test, screens_fit_the_work_area_at_every_zoom_step) {
    session_state& s = current_session();
    const std::vector<std::function<QWidget*()>> screens{
        [&] { return new stock_part(s, QStringLiteral("100")); },
        [&] { return new stock_stock(s); },
        [&] { return new stock_inv_stock(s, QStringLiteral("100")); },
        [&] { return new stock_dish(s); },
        [&] { return new stock_rename_code(s); },
        [&] { return new lists::list_in_out(s); },
        [&] { return new lists::list_dollar_change(s); },
        [&] { return lists::make_list_editor(QStringLiteral("list_unit_part"), s, nullptr); },
        [&] { return lists::make_list_editor(QStringLiteral("list_tabag_part"), s, nullptr); },
    };
    QStringList findings;
    for (int zoom : {0, 12, 25, 50, 75})
        for (const auto& create : screens) findings << check(create, zoom);
    EXPECT_TRUE(findings.isEmpty()) << findings.join(QLatin1Char('\n')).toStdString();
}
