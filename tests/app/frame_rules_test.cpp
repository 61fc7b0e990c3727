// The record and document frames' rules on the real screens, as the program registers them, on
// a database of the whole schema on both back-ends: each rule is the frame's own, and the table
// of each rule lists the screens that are set otherwise (and some that keep the frame's rule),
// with what each is set to, and checks it on the screen.

#include <QApplication>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>

#include "app/document_wiring.h"
#include "app/screens.h"
#include "library/record_screen.h"
#include "library/scripted_prompts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "schema/schema_sequence.h"
#include "platform/widgets/data_grid.h"
#include "test_db.h"

namespace {

using fallback = record_screen::cancel_fallback;

class frame_rules_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        static const bool installed = [] {
            install_document_writers();
            install_dashboard_sources();
            install_screen_links();
            register_all_screens();
            return true;
        }();
        Q_UNUSED(installed);
        schema::run_sequence(conn(), schema::caller::rebuild, {}, 1);
        conn().exec(QStringLiteral("INSERT INTO company (serial, name) VALUES (1, 'شركت')"));
        session_state s;
        s.conn = &conn();
        s.company = 1;
        s.company_name = QStringLiteral("شركت");
        s.user_serial = 1;
        s.user_name = QStringLiteral("كاربر");
        s.today = QStringLiteral("1403/05/20");
        for (const char* area : {"AMKAN", "ANBAR", "FILE", "KHARID", "NAGAD", "SALE", "STOCK", "MONSHI"})
            for (const char* what : {"UPDATEABLE", "DELETEABLE"})
                s.rights.insert(QStringLiteral("MENU_%1_%2").arg(QLatin1String(area), QLatin1String(what)));
        current_session() = s;
    }
    void TearDown() override {
        current_session() = session_state{};
        backend_test::TearDown();
    }
    // The screen registered under `name`, built as its menu builds it.
    std::unique_ptr<QWidget> open(const QString& name) {
        EXPECT_TRUE(screen_registry::has(name)) << name.toStdString();
        return std::unique_ptr<QWidget>(screen_registry::create(name));
    }
    // The record frame of a screen: the screen itself, or the frame a dialog holds.
    static record_screen* frame_of(QWidget* screen) {
        if (auto* r = dynamic_cast<record_screen*>(screen)) return r;
        return screen ? screen->findChild<record_screen*>() : nullptr;
    }

    scripted_prompts prompts_;
};

// Cancel after New: the record shown before New, else (gone, or none shown) what the screen's
// own rules name. The document frame falls back to the first document, the record frame to the
// empty screen; the focus goes to New.
TEST_P(frame_rules_test, cancel_after_new_falls_back_as_each_screen_is_set) {
    struct row {
        const char* screen;
        fallback when_gone, when_none;
    };
    const row rows[] = {
        // the document frame's rule: the first document
        {"sale_sanad", fallback::first, fallback::first},
        {"sale_sanad_pish", fallback::first, fallback::first},
        {"sale_return_old", fallback::first, fallback::first},
        {"kharid_sanad", fallback::first, fallback::first},
        {"kharid_return_old", fallback::first, fallback::first},
        {"kharid_sanad_pish", fallback::first, fallback::first},
        {"kharid_request", fallback::first, fallback::first},
        {"stock_request", fallback::first, fallback::first},
        {"sale_price", fallback::first, fallback::first},
        {"sale_pos", fallback::first, fallback::first},
        {"sale_porsant", fallback::first, fallback::first},
        {"sale_porsant_two", fallback::first, fallback::first},
        // the last one
        {"sale_request", fallback::last, fallback::last},
        {"sale_pas_request", fallback::last, fallback::last},
        {"sale_pas_barg", fallback::last, fallback::last},
        {"sale_pas_doreh", fallback::last, fallback::last},
        {"sale_masir", fallback::last, fallback::last},
        {"company_collection", fallback::last, fallback::last},
        {"file_collection", fallback::last, fallback::last},
        {"center_collection", fallback::last, fallback::last},
        {"projeh_collection", fallback::last, fallback::last},
        // the last one when the one shown is gone; none shown, none
        {"sale_nameh", fallback::last, fallback::empty},
        {"kharid_nameh", fallback::last, fallback::empty},
        {"nagad_sorat", fallback::last, fallback::empty},
        // the record frame's rule: the empty screen
        {"nagad_sanad_res_nagad", fallback::empty, fallback::empty},
        {"nagad_sanad_pay_nagad", fallback::empty, fallback::empty},
        {"nagad_sanad_res_check", fallback::empty, fallback::empty},
        {"nagad_sanad_pay_check", fallback::empty, fallback::empty},
        {"stock_part", fallback::empty, fallback::empty},
        {"stock_stock", fallback::empty, fallback::empty},
        {"FILE_real", fallback::empty, fallback::empty},
        {"FILE_unreal", fallback::empty, fallback::empty},
        {"center", fallback::empty, fallback::empty},
        {"projeh", fallback::empty, fallback::empty},
        {"company", fallback::empty, fallback::empty},
        {"carbar", fallback::empty, fallback::empty},
        {"sale_add_menus", fallback::empty, fallback::empty},
        {"sale_porsant_matrix", fallback::empty, fallback::empty},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        std::unique_ptr<QWidget> screen = open(name);
        record_screen* frame = frame_of(screen.get());
        ASSERT_NE(frame, nullptr) << r.screen;
        EXPECT_EQ(frame->cancel_when_gone(), r.when_gone) << r.screen;
        EXPECT_EQ(frame->cancel_when_none_shown(), r.when_none) << r.screen;
        // On a company with nothing stored, Cancel after New leaves the empty screen, focus on New.
        frame->button("m_append")->click();
        EXPECT_TRUE(frame->adding()) << r.screen;
        frame->button("m_cancel")->click();
        EXPECT_EQ(frame->mode(), record_screen::screen_mode::empty) << r.screen;
        EXPECT_FALSE(frame->has_unsaved_edits()) << r.screen;
        EXPECT_EQ(frame->focusWidget(), frame->button("m_append")) << r.screen;
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// The exit button "خروج" and Esc: the document frame shows the button, the record frame hides
// it; Esc closes a screen unless its design keeps it open. Each screen is shown on its own
// window, Esc typed into one of its boxes, and the exit button pressed.
TEST_P(frame_rules_test, exit_button_and_esc_as_each_screen_is_set) {
    enum class exit_button { shown, hidden, none };  // none: no record frame
    struct row {
        const char* screen;
        exit_button exit;
        bool esc_closes;
    };
    const row rows[] = {
        {"sale_sanad", exit_button::shown, true},
        {"sale_sanad_pish", exit_button::shown, false},
        {"sale_return_old", exit_button::shown, false},
        {"sale_request", exit_button::shown, false},
        {"sale_pos", exit_button::shown, true},
        {"sale_pas_request", exit_button::hidden, true},
        {"sale_pas_barg", exit_button::shown, false},
        {"sale_pas_doreh", exit_button::hidden, true},
        {"kharid_sanad", exit_button::shown, true},
        {"kharid_return_old", exit_button::shown, true},
        {"kharid_sanad_pish", exit_button::shown, false},
        {"kharid_request", exit_button::hidden, true},
        {"stock_request", exit_button::hidden, true},
        {"nagad_sanad_res_nagad", exit_button::shown, true},
        {"nagad_sanad_pay_nagad", exit_button::shown, true},
        {"nagad_sanad_res_check", exit_button::shown, false},
        {"nagad_sanad_pay_check", exit_button::shown, false},
        {"nagad_sorat", exit_button::shown, false},
        {"sale_price", exit_button::shown, true},
        {"sale_takhfif", exit_button::shown, true},
        {"FILE_real", exit_button::shown, false},
        {"FILE_unreal", exit_button::shown, false},
        {"sale_nameh", exit_button::shown, true},
        {"kharid_nameh", exit_button::shown, true},
        {"sale_porsant", exit_button::shown, true},
        {"sale_porsant_two", exit_button::shown, true},
        {"sale_porsant_matrix", exit_button::shown, true},
        {"stock_part", exit_button::hidden, true},
        {"stock_stock", exit_button::hidden, true},
        {"center", exit_button::hidden, true},
        {"sale_masir", exit_button::hidden, true},
        {"sale_add_menus", exit_button::hidden, true},
        {"file_collection", exit_button::hidden, true},
        {"sale_bojeh", exit_button::none, false},
        {"sale_bazar", exit_button::none, false},
        {"kharid_bojeh", exit_button::none, false},
    };
    const auto press_esc = [](QWidget* screen) {
        QWidget* target = screen;
        for (QLineEdit* e : screen->findChildren<QLineEdit*>())
            if (e->isVisible() && e->isEnabled()) {
                target = e;
                break;
            }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::processEvents();
    };
    const auto shown_alone = [this](const QString& name) {
        QPointer<QWidget> screen = open(name).release();
        if (!screen) return screen;
        show_form(screen.data());
        screen->activateWindow();
        QApplication::processEvents();
        return screen;
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        QPointer<QWidget> screen = shown_alone(name);
        ASSERT_TRUE(screen) << r.screen;
        record_screen* frame = frame_of(screen.data());
        EXPECT_EQ(frame == nullptr, r.exit == exit_button::none) << r.screen;
        if (frame) {
            EXPECT_EQ(frame->button("m_exit")->isVisibleTo(screen.data()), r.exit == exit_button::shown) << r.screen;
        }
        EXPECT_EQ(closes_on_escape(screen.data()), r.esc_closes) << r.screen;
        press_esc(screen.data());
        EXPECT_EQ(screen.isNull() || !screen->isVisible(), r.esc_closes) << r.screen;
        if (screen && r.exit == exit_button::shown) {
            frame->button("m_exit")->click();
            QApplication::processEvents();
            EXPECT_TRUE(screen.isNull() || !screen->isVisible()) << r.screen;
        }
        delete screen.data();
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// Totals with no amount: the document frame's totals show "0"; a screen whose design leaves a
// total blank says so for that total, or blanks it for a new document.
TEST_P(frame_rules_test, empty_totals_show_zero_as_each_screen_is_set) {
    struct row {
        const char* screen;
        const char* total;
        const char* opened;    // with no document
        const char* after_new;
    };
    const row rows[] = {
        {"sale_sanad", "sum_quantity", "0", ""},
        {"sale_sanad", "sum_amount", "0", ""},
        {"sale_sanad", "sum_takhfif", "", ""},
        {"sale_sanad", "sum_final", "", ""},
        {"sale_request", "sum_quantity", "0", "0"},
        {"sale_request", "sum_amount", "", ""},
        {"sale_request", "sum_takhfif_s", "", ""},
        {"sale_request", "sum_final", "", ""},
        {"sale_sanad_pish", "sum_sayer", "0", "0"},
        {"sale_sanad_pish", "sum_final", "0", "0"},
        {"sale_return_old", "sum_quantity", "0", "0"},
        {"sale_return_old", "sum_amount", "0", "0"},
        {"sale_return_old", "sum_final", "0", "0"},
        {"sale_pos", "sum_amount", "0", "0"},
        {"kharid_sanad", "sum_quantity", "0", "0"},
        {"kharid_sanad", "sum_amount", "0", "0"},
        {"kharid_sanad", "sum_sayer", "0", "0"},
        {"kharid_sanad", "sum_arzesh", "0", "0"},
        {"kharid_return_old", "sum_quantity", "0", "0"},
        {"kharid_return_old", "sum_amount", "0", "0"},
        {"kharid_sanad_pish", "sum_quantity", "0", "0"},
        {"kharid_sanad_pish", "sum_amount", "0", "0"},
        {"stock_request", "sum_quantity", "0", "0"},
    };
    QString open_name;
    std::unique_ptr<QWidget> screen;
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        if (name != open_name) {
            screen = open(name);
            open_name = name;
        }
        ASSERT_NE(screen, nullptr) << r.screen;
        auto* label = screen->findChild<QLabel*>(QString::fromLatin1(r.total));
        ASSERT_NE(label, nullptr) << r.screen << " " << r.total;
        record_screen* frame = frame_of(screen.get());
        if (frame->adding()) frame->button("m_cancel")->click();
        EXPECT_EQ(label->text(), QString::fromLatin1(r.opened)) << r.screen << " " << r.total;
        frame->button("m_append")->click();
        EXPECT_EQ(label->text(), QString::fromLatin1(r.after_new)) << r.screen << " " << r.total << " after New";
    }
}

// Each activation gives the history and referral grids (and the additions where the screen
// names them) rows of 250 twips at the zoom factor 25 and 300 twips at 50 or 75.
TEST_P(frame_rules_test, activation_row_heights_as_each_screen_names_its_grids) {
    struct row {
        const char* screen;
        std::vector<const char*> grids;
    };
    const row rows[] = {
        {"sale_sanad", {"history", "SSDBGrid_auto", "SSDBGrid3"}},
        {"sale_sanad_pish", {"history", "SSDBGrid_auto", "SSDBGrid3"}},
        {"sale_return_old", {"history", "SSDBGrid_auto", "SSDBGrid3"}},
        {"sale_request", {"history", "SSDBGrid_auto"}},
        {"sale_pas_request", {"history"}},
        {"sale_pas_barg", {"history"}},
        {"kharid_sanad", {"history", "SSDBGrid_auto"}},
        {"kharid_return_old", {"history", "SSDBGrid_auto"}},
        {"kharid_request", {"history", "SSDBGrid_auto"}},
        {"stock_request", {"history", "SSDBGrid_auto"}},
        {"nagad_sorat", {"history", "SSDBGrid_auto"}},
        {"FILE_real", {"history"}},
        {"stock_resid_view", {"history", "SSDBGrid_auto"}},
        {"stock_haval_view", {"history", "SSDBGrid_auto"}},
    };
    for (const int zoom : {25, 50}) {
        current_session().zoom = zoom;
        const int twips = zoom == 25 ? 250 : 300;
        for (const row& r : rows) {
            QPointer<QWidget> screen = open(QString::fromLatin1(r.screen)).release();
            ASSERT_TRUE(screen) << r.screen;
            show_form(screen.data());
            screen->activateWindow();
            QApplication::processEvents();
            for (const char* name : r.grids) {
                auto* g = screen->findChild<widgets::data_grid*>(QString::fromLatin1(name));
                ASSERT_NE(g, nullptr) << r.screen << " " << name;
                EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), twips * g->logicalDpiY() / 1440)
                    << r.screen << " " << name << " zoom " << zoom;
            }
            delete screen.data();
        }
    }
    current_session().zoom = 0;
}

ZAVLIN_BOTH_BACKENDS(frame_rules_test);

}  // namespace
