// The record and document frames' rules on the real screens, as the program registers them, on
// a database of the whole schema on both back-ends: each rule is the frame's own, and the table
// of each rule lists the screens that are set otherwise (and some that keep the frame's rule),
// with what each is set to, and checks it on the screen.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QHeaderView>
#include <QImage>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document_wiring.h"
#include "app/screens.h"
#include "library/record_screen.h"
#include "library/scripted_prompts.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "sales/services/sale_pas_barg.h"
#include "schema/schema_sequence.h"
#include "session/company_change.h"
#include "shell/report/save_report.h"
#include "treasury/treasury_final_dialog.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/check_box_cells.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "reports/report_frame.h"
#include "report_screen_test.h"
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

// A step through the search list onto a listed record that is gone meanwhile: the frame falls
// back to the first or last record; the cash and cheque documents leave the screen empty on first
// and last, the customer request on every step.
TEST_P(frame_rules_test, a_gone_listed_record_is_stepped_over_as_each_screen_is_set) {
    using gone = record_screen::gone_listed;
    struct row {
        const char* screen;
        gone when_gone;
    };
    const row rows[] = {
        {"sale_sanad", gone::all_clear},            {"sale_sanad_pish", gone::all_clear},  
        {"kharid_sanad", gone::falls_back},         {"stock_part", gone::all_clear},
        {"nagad_sanad_res_nagad", gone::ends_clear}, {"nagad_sanad_pay_nagad", gone::ends_clear},
        {"nagad_sanad_res_check", gone::ends_clear}, {"nagad_sanad_pay_check", gone::ends_clear},
        {"sale_request", gone::all_clear},
    };
    for (const row& r : rows) {
        std::unique_ptr<QWidget> screen = open(QString::fromLatin1(r.screen));
        record_screen* frame = frame_of(screen.get());
        ASSERT_NE(frame, nullptr) << r.screen;
        EXPECT_EQ(frame->gone_listed_setting(), r.when_gone) << r.screen;
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// New from the empty screen, as a clerk presses it (the focus on New): the focus goes where each
// screen's design puts it, never on a button (Enter there would close the screen or do nothing);
// a New with nothing typed closes without a question, and the first key typed makes it an edit
// that closing asks about.
TEST_P(frame_rules_test, focus_after_new_and_closing_a_new_record_as_each_screen_is_set) {
    struct row {
        const char* screen;
        const char* focus;
        const char* typed = nullptr;  // where a key is typed, when not the focus (read-only there)
    };
    const row rows[] = {
        {"sale_sanad", "mfactor", "MDATE"},
        {"sale_sanad_pish", "MDATE"},
        {"sale_return_old", "mfactor"},
        {"kharid_sanad", "mfactor"},
        {"nagad_sanad_res_check", "mdate"},
        {"nagad_sanad_pay_check", "mdate"},
        {"stock_stock", "Mserial"},
    };
    for (const row& r : rows) {
        QPointer<QWidget> screen = open(QString::fromLatin1(r.screen)).release();
        ASSERT_TRUE(screen) << r.screen;
        show_form(screen.data());
        screen->activateWindow();
        QApplication::processEvents();
        record_screen* frame = frame_of(screen.data());
        ASSERT_NE(frame, nullptr) << r.screen;
        frame->button("m_append")->setFocus();
        frame->button("m_append")->click();
        QApplication::processEvents();
        ASSERT_TRUE(frame->adding()) << r.screen;
        QWidget* focus = frame->focusWidget();
        ASSERT_NE(focus, nullptr) << r.screen;
        EXPECT_EQ(focus->objectName(), QString::fromLatin1(r.focus)) << r.screen;
        const qsizetype asked = prompts_.questions.size();
        EXPECT_TRUE(frame->may_close_at_exit()) << r.screen;
        EXPECT_EQ(prompts_.questions.size(), asked) << r.screen;
        QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, QStringLiteral("1"));
        QWidget* typed = r.typed ? frame->findChild<QWidget*>(QString::fromLatin1(r.typed)) : focus;
        ASSERT_NE(typed, nullptr) << r.screen;
        QApplication::sendEvent(typed, &one);
        prompts_.answers = {false};
        EXPECT_FALSE(frame->may_close_at_exit()) << r.screen;
        EXPECT_EQ(prompts_.questions.size(), asked + 1) << r.screen;
        delete screen.data();
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// The empty screen (a company with nothing stored): which fields wait for New, and whether
// delete follows the user's right alone or needs a record shown.
TEST_P(frame_rules_test, empty_screen_fields_and_delete_as_each_screen_is_set) {
    struct row {
        const char* screen;
        std::vector<const char*> disabled, enabled;
        bool delete_enabled;
    };
    const row rows[] = {
        {"sale_sanad_pish", {"final", "MDATE", "mserial", "mno_pish", "mmoney_pish"}, {"m_append"}, false},
        {"sale_request", {"MDATE", "mserial", "Mperson", "person_list", "Mattach", "mbatel"}, {"m_append"}, true},
        {"kharid_return_old", {}, {"m_append"}, true},
        {"kharid_sanad", {}, {"m_append"}, false},
        {"nagad_sorat", {"mserial", "MDATE"}, {"person_list", "center_list", "mnumber"}, false},
        {"FILE_unreal", {"mserial", "mfamily", "maddress", "mdate", "mactive", "person_sale_list"}, {"m_append"}, true},
        {"FILE_real", {"mname", "mfamily", "msex", "mdate"}, {"mserial"}, false},
        {"sale_sanad", {}, {"m_append"}, false},
        // the cash screens close the boxes of a document and the invoice lists; the letter, the
        // contract, the account, the category, the currency and the slips their kind keeps stay;
        // the delete right alone opens their delete button
        {"nagad_sanad_res_nagad",
         {"mperson", "person_list", "mdate", "mvosol_date", "mmoney_res", "bank_list", "mattach", "center_list",
          "projeh_list", "list_hasab_sanad", "SSDBGrid4", "SSDBGrid5", "mbarg", "mcontrol_red", "mcontrol_green"},
         {"m_append", "mgharar", "moein_list", "sorat_list", "mDOLLAR_res", "MDABIR", "MNO_DABIR", "mbatel", "mfish",
          "mdaftar"},
         true},
        {"nagad_sanad_pay_nagad",
         {"mperson", "person_list", "mdate", "mvosol_date", "mmoney_pay", "bank_list", "mattach", "center_list",
          "projeh_list", "list_hasab_sanad", "SSDBGrid4", "SSDBGrid5", "mfish", "mdaftar"},
         {"m_append", "mgharar", "moein_list", "sorat_list", "mDOLLAR_pay", "MDABIR", "mbatel", "mbarg"},
         true},
        {"stock_part",
         {"mnumber", "mname", "miran_code", "build", "mtabag", "mband", "munit", "mfanni", "mcountry", "mbarcode",
          "mstandard", "mdate", "mprice", "mattach", "mmin_inv", "mmax_inv", "mlimit_inv", "morder_inv", "mactive",
          "mactive_PRODUCT", "mACTIVE_STOCK", "mACTIVE_AMVAL", "mACTIVE_KHARID", "mACTIVE_SALE", "mACTIVE_MAVAD",
          "mname_latin", "mnumber_latin"},
         {"m_append", "mband1", "mband2", "munit1", "munit2", "mzarib1", "mzarib2", "marzesh_number", "mgardesh",
          "mkhadamat", "marzesh", "SSDBGrid1", "SSDBGrid2", "SSDBGrid_shakhes"},
         true},
    };
    for (const row& r : rows) {
        QPointer<QWidget> screen = open(QString::fromLatin1(r.screen)).release();
        ASSERT_TRUE(screen) << r.screen;
        show_form(screen.data());
        screen->activateWindow();
        QApplication::processEvents();
        record_screen* frame = frame_of(screen.data());
        ASSERT_NE(frame, nullptr) << r.screen;
        ASSERT_EQ(frame->mode(), record_screen::screen_mode::empty) << r.screen;
        const auto named = [&](const char* name) {
            QWidget* w = frame->findChild<QWidget*>(QString::fromLatin1(name));
            EXPECT_NE(w, nullptr) << r.screen << " " << name;
            return w;
        };
        for (const char* name : r.disabled)
            if (QWidget* w = named(name)) {
                EXPECT_FALSE(w->isEnabled()) << r.screen << " " << name;
            }
        for (const char* name : r.enabled)
            if (QWidget* w = named(name)) {
                EXPECT_TRUE(w->isEnabled()) << r.screen << " " << name;
            }
        EXPECT_EQ(frame->button("m_delete")->isEnabled(), r.delete_enabled) << r.screen;
        // What is typed into a box left open on the empty screen cannot be saved: closing does
        // not ask about it.
        for (const char* name : r.enabled)
            if (auto* e = qobject_cast<QLineEdit*>(named(name)); e && e->isEnabled() && !e->isReadOnly()) {
                e->setText(QStringLiteral("Q7"));
                emit e->textEdited(e->text());
                const qsizetype asked = prompts_.questions.size();
                prompts_.answers.push_back(true);
                EXPECT_TRUE(frame->may_close_at_exit()) << r.screen << " " << name;
                EXPECT_EQ(prompts_.questions.size(), asked) << r.screen << " " << name;
                prompts_.answers.clear();
            }
        // New opens what waited for it.
        frame->button("m_append")->click();
        for (const char* name : r.disabled)
            if (QWidget* w = named(name); w && QByteArray(name) != "final" && QByteArray(name) != "mserial" &&
                                          !QByteArray(name).startsWith("mcontrol_")) {
                EXPECT_TRUE(w->isEnabled()) << r.screen << " " << name << " after New";
            }
        screen->hide();  // the focus leaves its box while the screen is whole
        delete screen.data();
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
}

// Flag columns show as check boxes: the applied mark of the purchase additions and the
// approved and refused marks of the referral grids.
TEST_P(frame_rules_test, flag_columns_show_as_check_boxes_as_each_screen_is_set) {
    struct row {
        const char* screen;
        const char* grid;
        QStringList flags;
    };
    const row rows[] = {
        {"kharid_sanad", "SSDBGrid3", {QStringLiteral("tik")}},
        {"kharid_return_old", "SSDBGrid3", {QStringLiteral("tik")}},
        {"kharid_sanad", "SSDBGrid_auto", {QStringLiteral("ok"), QStringLiteral("not_ok")}},
        {"nagad_sanad_res_check", "SSDBGrid_auto", {QStringLiteral("ok"), QStringLiteral("not_ok")}},
        {"nagad_sanad_res_nagad", "SSDBGrid_auto", {QStringLiteral("ok"), QStringLiteral("not_ok")}},
    };
    for (const row& r : rows) {
        std::unique_ptr<QWidget> screen = open(QString::fromLatin1(r.screen));
        ASSERT_TRUE(screen) << r.screen;
        auto* g = screen->findChild<widgets::data_grid*>(QString::fromLatin1(r.grid));
        ASSERT_NE(g, nullptr) << r.screen << " " << r.grid;
        const QStringList boxes = widgets::check_box_columns(g);
        for (const QString& flag : r.flags)
            EXPECT_TRUE(boxes.contains(flag)) << r.screen << " " << r.grid << " " << flag.toStdString();
    }
}

// Esc pressed as a user does, in the screen's first box that takes typing (or on the screen).
void press_esc(QWidget* screen) {
    QWidget* target = screen;
    for (QLineEdit* e : screen->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled()) {
            target = e;
            break;
        }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::processEvents();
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

// A dialog that handles no key of its own stays open on Esc (the item code change).
TEST_P(frame_rules_test, a_dialog_without_key_handling_stays_open_on_escape) {
    for (const char* name : {"stock_rename_code"}) {
        QPointer<QWidget> screen = open(QString::fromLatin1(name)).release();
        ASSERT_TRUE(screen) << name;
        show_form(screen.data(), form_kind::child);
        QApplication::processEvents();
        press_esc(screen.data());
        EXPECT_TRUE(screen && screen->isVisible()) << name;
        delete screen.data();
    }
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
        {"kharid_sanad_pish", "sum_quantity", "0.0", "0"},
        {"kharid_sanad_pish", "sum_amount", "", "0"},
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

// Boxes of the empty screen (a company with nothing stored): the serial and the party codes of no
// document show "0" where the screen is so set, and New empties them again (nullptr: as New
// leaves it, not checked here).
TEST_P(frame_rules_test, empty_screen_boxes_show_zero_as_each_screen_is_set) {
    struct row {
        const char* screen;
        const char* box;
        const char* opened;
        const char* after_new;
    };
    const row rows[] = {
        {"sale_request", "mserial", "0", ""},
        // New keeps the pick lists and the codes behind them (the empty screen's "0" too).
        {"sale_request", "mperson_code", "0", "0"},
        {"sale_request", "mno_person", "0", "0"},
        {"sale_request", "Mperson", "", ""},
        {"sale_sanad_pish", "mserial", "0", ""},
        {"sale_sanad_pish", "mperson_code", "0", ""},
        {"sale_sanad_pish", "mno_person", "0", ""},
        {"sale_sanad_pish", "mperson_code_sale", "0", ""},
        {"sale_sanad_pish", "mno_person_sale", "0", ""},
        {"sale_sanad_pish", "mstock_code", "0", ""},
        {"sale_sanad_pish", "mcenter_code", "0", ""},
        {"sale_sanad_pish", "mperson_code_sale4", "", ""},
        {"sale_return_old", "mserial", "0", ""},
        {"sale_return_old", "mperson_code", "0", ""},
        {"sale_return_old", "mno_person_sale", "0", ""},
        {"sale_return_old", "mstock_code", "0", ""},
        {"sale_return_old", "MPISH_PAR", "0", "0"},
        {"sale_return_old", "Mattach", "", ""},
        {"sale_pos", "mserial", "0", nullptr},
        {"kharid_sanad", "mserial", "0", nullptr},
        {"kharid_sanad", "mperson_code", "0", nullptr},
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
        record_screen* frame = frame_of(screen.get());
        ASSERT_NE(frame, nullptr) << r.screen;
        if (frame->adding()) frame->button("m_cancel")->click();
        ASSERT_EQ(frame->mode(), record_screen::screen_mode::empty) << r.screen;
        auto* box = screen->findChild<QLineEdit*>(QString::fromLatin1(r.box));
        ASSERT_NE(box, nullptr) << r.screen << " " << r.box;
        EXPECT_EQ(box->text(), QString::fromLatin1(r.opened)) << r.screen << " " << r.box;
        if (!r.after_new) continue;
        frame->button("m_append")->click();
        EXPECT_EQ(box->text(), QString::fromLatin1(r.after_new)) << r.screen << " " << r.box << " after New";
    }
    EXPECT_TRUE(prompts_.errors.isEmpty()) << prompts_.errors.join(QLatin1Char('|')).toStdString();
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
        {"kharid_return_old", {"history", "SSDBGrid_auto", "SSDBGrid3"}},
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

// Where each screen opens: a child window at the top, a modal screen a quarter down the free
// height, both centred across for their width enlarged by the zoom factor; the screens set
// otherwise say so, and those whose window takes a colour of its own have it once shown.
TEST_P(frame_rules_test, placement_and_window_colour_as_each_screen_is_set) {
    const QColor pale_green(228, 238, 211), white(Qt::white), common;
    struct row {
        const char* screen;
        int top_divisor;
        bool zoomed_height;
        bool modal;
        QColor colour;
    };
    const row rows[] = {
        // the frame's rules
        {"sale_sanad", 0, false, false, common},
        {"kharid_sanad", 0, false, false, common},
        {"carbar_control", 0, false, false, common},
        {"company_collection", 0, false, true, common},
        {"sale_sanad_move", 4, false, true, white},
        {"kharid_sanad_move", 4, false, true, white},
        {"update_database", 4, false, true, pale_green},
        // set otherwise
        {"information", 7, false, false, common},
        {"BACKUP_system", 2, true, true, common},
        {"company", 2, true, true, common},
        {"carbar", 2, true, true, common},
        {"stock_rename_code", 2, false, true, common},
        {"file_unreal_rename_code", 2, false, true, common},
        {"center_rename_code", 2, false, true, common},
        {"projeh_rename_code", 2, false, true, common},
        {"file_setup", 5, false, true, common},
        {"sale_final", 3, false, true, white},
        {"sale_final_number", 3, false, true, white},
        {"sale_final_return", 3, false, true, white},
        {"kharid_final", 3, false, true, white},
        {"sale_final_final", 2, false, true, common},
        {"kharid_final_final", 2, false, true, white},
        {"sale_unfinal", 0, false, true, white},
        {"sale_pish_import", 0, false, true, common},
        {"kharid_unfinal", 0, false, true, white},
        {"sale_request_final", 3, false, true, white},
    };
    for (const row& r : rows) {
        std::unique_ptr<QWidget> screen = open(QString::fromLatin1(r.screen));
        ASSERT_NE(screen, nullptr) << r.screen;
        const screen_placement expected{r.top_divisor, r.zoomed_height};
        EXPECT_EQ(placement_of(screen.get(), r.modal), expected) << r.screen;
        EXPECT_EQ(window_colour_of(screen.get()), r.colour) << r.screen;
    }
    // The dialogs the document screens open from their buttons.
    session_state& s = current_session();
    const treasury::final_access none{[] { return std::pair<qint64, QString>{}; },
                                      [] { return std::pair<QString, QString>{}; }, [](const QString&, const QString&) {}};
    struct opened {
        std::unique_ptr<QWidget> screen;
        int top_divisor;
        QColor colour;
    };
    // The company and year changes work on the program's login, one of their own here.
    session::login_context login;
    opened dialogs[9] = {{std::make_unique<session::company_change>(s, login), 4, pale_green},
                         {std::make_unique<session::new_daftar>(s, login), 4, pale_green},
                         {std::make_unique<treasury::treasury_final_dialog>(s, 1), 3, white},
                         {std::make_unique<treasury::treasury_final_dialog>(s, 2), 3, white},
                         {std::make_unique<treasury::treasury_final_dialog>(s, 3), 3, white},
                         {std::make_unique<treasury::treasury_final_dialog>(s, 4), 3, white},
                         {std::make_unique<treasury::treasury_final_dialog>(s, QStringLiteral("nagad_sorat_final"),
                                                                            QStringLiteral("صورت وضعيت"), none),
                          2, common},
                         {std::make_unique<services::sale_pas_barg_final>(s), 2, common},
                         {std::make_unique<save_report>(QStringLiteral("SALE_sanad_REP")), 2, common}};
    for (const opened& d : dialogs) {
        EXPECT_EQ(placement_of(d.screen.get(), true), (screen_placement{d.top_divisor, false}))
            << d.screen->objectName().toStdString();
        EXPECT_EQ(window_colour_of(d.screen.get()), d.colour) << d.screen->objectName().toStdString();
    }
    // The database information places itself a fifth of the way across and down the desktop's
    // free room, measured by its designed size also when the zoom factor enlarged it.
    for (const int zoom : {0, 25}) {
        current_session().zoom = zoom;
        std::unique_ptr<QWidget> info = open(QStringLiteral("information_database"));
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(placement_of(info.get(), true).own_place);
        const QSize designed = info->size();
        resize_form_controls(info.get(), zoom, QString());
        info->show();
        QApplication::processEvents();
        const QRect desk = info->screen()->availableGeometry();
        EXPECT_EQ(info->x(), desk.left() + std::max(0, (desk.width() - designed.width()) / 5)) << zoom;
        EXPECT_NEAR(info->y(), desk.top() + std::max(0, (desk.height() - designed.height()) / 5), 3) << zoom;
    }
    current_session().zoom = 0;
}

// Labels that keep colours of their own over the common colours a zoomed screen gives its labels.
TEST_P(frame_rules_test, labels_keep_their_own_colours_at_every_zoom) {
    const QColor window_background = QApplication::palette().color(QPalette::Base), light_orange(255, 224, 192),
                 light_green(199, 223, 165);
    struct row {
        const char* screen;
        const char* label;
        QColor colour;
    };
    const row rows[] = {
        {"sale_final_final", "Label1", window_background},   {"sale_final_final", "Label2", light_orange},
        {"kharid_final_final", "Label1", window_background}, {"kharid_final_final", "Label2", light_orange},
        {"BACKUP_system", "Label1", light_green},
    };
    for (const int zoom : {0, 25}) {
        for (const row& r : rows) {
            std::unique_ptr<QWidget> screen = open(QString::fromLatin1(r.screen));
            ASSERT_NE(screen, nullptr) << r.screen;
            resize_form_controls(screen.get(), zoom, QString());
            auto* label = screen->findChild<QLabel*>(QString::fromLatin1(r.label));
            ASSERT_NE(label, nullptr) << r.screen << " " << r.label;
            const QImage drawn = label->grab().toImage();
            EXPECT_EQ(drawn.pixelColor(1, 1).rgb(), r.colour.rgb()) << r.screen << " " << r.label << " zoom " << zoom;
        }
        // The backup screen's two panels share its note's colour.
        std::unique_ptr<QWidget> backup = open(QStringLiteral("BACKUP_system"));
        ASSERT_NE(backup, nullptr);
        resize_form_controls(backup.get(), zoom, QString());
        for (const char* name : {"Panel1", "Panel2"}) {
            auto* panel = backup->findChild<QFrame*>(QString::fromLatin1(name));
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_EQ(panel->grab().toImage().pixelColor(4, 4).rgb(), light_green.rgb()) << name << " zoom " << zoom;
        }
        // The account balance's side headings stand on the window's own colour.
        std::unique_ptr<QWidget> balance = open(QStringLiteral("nagad_inventory_speed"));
        ASSERT_NE(balance, nullptr);
        resize_form_controls(balance.get(), zoom, QString());
        balance->resize(900, 600);
        const QImage drawn = balance->grab().toImage();
        int headings = 0;
        for (QLabel* l : balance->findChildren<QLabel*>()) {
            if (l->text() != QStringLiteral("دريافت") && l->text() != QStringLiteral("پرداخت")) continue;
            ++headings;
            const QPoint at = l->mapTo(balance.get(), QPoint(1, 1));
            EXPECT_EQ(drawn.pixelColor(at).rgb(), balance->palette().color(QPalette::Window).rgb())
                << l->text().toStdString() << " zoom " << zoom;
        }
        EXPECT_EQ(headings, 2);
    }
}

// The item drop-downs of the lines grids: F9 narrows the name list by each of the first three
// words of the row's name, unless a screen narrows by the whole name as one piece or narrows the
// code list with it, and a screen's grids may share one name list, whose narrowing the closing of
// either grid's list lifts; a code that names no item is refused with the message and the name
// kept, or (the service screens) silently, the name emptied.
TEST_P(frame_rules_test, item_drop_downs_narrow_and_refuse_as_each_screen_is_set) {
    const std::pair<QString, QString> items[] = {
        {QStringLiteral("P1"), QStringLiteral("پيچ سر تخت")},
        {QStringLiteral("P2"), QStringLiteral("پيچ گوشتي")},
        {QStringLiteral("P3"), QStringLiteral("مهره تخت")}};
    for (const auto& [number, name] : items)
        conn().exec(QStringLiteral("INSERT INTO stock_part (company, number, name, active, active_sale) VALUES (1, ?, ?, 1, 1)"),
                    {number, name});
    struct row {
        const char* screen;
        const char* grid;
        const char* by_number;
        const char* by_name;
        int names_left;  // after F9 on "پيچ تخت": 1 by the words, 0 as one piece
        bool codes_narrowed;
        bool silent;
        const char* shared_name_list = nullptr;  // another grid's name list narrowed with this one
    };
    const row rows[] = {
        {"sale_price", "SSDBGrid1", "SSDBDropDown1", "SSDBDropDown2", 1, false, false},
        {"sale_porsant", "SSDBGrid1", "SSDBDropDown1", "SSDBDropDown2", 1, false, false},
        {"sale_MAVAD", "SSDBGrid2", "part_list", "part_list1", 0, true, false},
        {"sale_price_add", "SSDBGrid2", "part_list", "part_list1", 0, true, false},
        {"sale_pas_request", "SSDBGrid1", "SSDBDropDown1", "SSDBDropDown2", 1, false, true},
        {"sale_pas_barg", "SSDBGrid1", "SSDBDropDown1", "SSDBDropDown2", 1, false, true, "SSDBDropDown20"},
        {"sale_pas_barg", "SSDBGRID2", "SSDBDropDown10", "SSDBDropDown20", 0, false, true, "SSDBDropDown2"},
    };
    for (const row& r : rows) {
        const std::string at = std::string(r.screen) + " " + r.grid;
        std::unique_ptr<QWidget> screen = open(QString::fromLatin1(r.screen));
        ASSERT_NE(screen, nullptr) << at;
        auto* grid = screen->findChild<widgets::data_grid*>(QString::fromLatin1(r.grid));
        auto* codes = screen->findChild<widgets::grid_drop_down*>(QString::fromLatin1(r.by_number));
        auto* names = screen->findChild<widgets::grid_drop_down*>(QString::fromLatin1(r.by_name));
        ASSERT_TRUE(grid && codes && names) << at;
        ASSERT_EQ(names->rows().record_count(), 3) << at;
        if (grid->row_count() == 0) grid->insert_row(0);
        grid->set_current(0, QStringLiteral("name"));
        grid->set_text(0, QStringLiteral("name"), QStringLiteral("پيچ تخت"));
        emit grid->key_down(Qt::Key_F9, Qt::NoModifier);
        EXPECT_EQ(names->rows().record_count(), r.names_left) << at;
        EXPECT_EQ(codes->rows().record_count(), r.codes_narrowed ? r.names_left : 3) << at;
        if (r.shared_name_list) {
            auto* shared = screen->findChild<widgets::grid_drop_down*>(QString::fromLatin1(r.shared_name_list));
            ASSERT_NE(shared, nullptr) << at;
            EXPECT_EQ(shared->rows().record_count(), r.names_left) << at;
            // Closing the other grid's name list shows every item again in both.
            emit shared->closed();
            EXPECT_EQ(names->rows().record_count(), 3) << at;
            EXPECT_EQ(shared->rows().record_count(), 3) << at;
        }
        // F9 on an empty name shows every item again.
        grid->set_text(0, QStringLiteral("name"), QString());
        emit grid->key_down(Qt::Key_F9, Qt::NoModifier);
        EXPECT_EQ(names->rows().record_count(), 3) << at;
        // A code that names no item.
        grid->set_text(0, QStringLiteral("name"), QStringLiteral("مهره تخت"));
        prompts_.messages.clear();
        EXPECT_FALSE(codes->validate(QStringLiteral("P9"))) << at;
        EXPECT_EQ(prompts_.messages.size(), r.silent ? 0 : 1) << at;
        EXPECT_EQ(grid->text(0, QStringLiteral("name")), r.silent ? QString() : QStringLiteral("مهره تخت")) << at;
        // A code that does fills both cells.
        EXPECT_TRUE(codes->validate(QStringLiteral("P3"))) << at;
        EXPECT_EQ(grid->text(0, QStringLiteral("name")), QStringLiteral("مهره تخت")) << at;
    }
}

// A report grid's totals, and the target control's, stand under their columns: 10 twips below the
// grid, at the column's left edge, 10 twips wider than the column; on a grid of two-line rows the
// second line's totals stand one label height below the grid, under the first line's. A grid's
// columns take their designed widths (twips), each second-line column as wide as the one above it;
// a grid whose description gives no widths keeps the frame's width for a two-line figure column.
// Labels are as high as their text needs, or as the screen's design sets them; a screen may set
// another distance than the 10 twips; the widening stays 10 twips, so no total lies over its
// neighbour's.
TEST_P(frame_rules_test, report_totals_and_widths_as_each_screen_is_set) {
    struct label {
        std::string name;
        const char* column;  // the first-line column it stands under
        bool second_line;
    };
    struct row {
        const char* screen;
        int grid;
        int height_twips;  // 0: the labels' own height
        std::vector<std::pair<const char*, int>> widths;  // column, twips (0: the frame's two-line width)
        std::vector<label> labels;
        std::vector<std::pair<const char*, const char*>> stacked = {};  // a second-line column, the one above it
        int margin_twips = 10;
    };
    const std::vector<label> part_labels = {
        {"sum_quantity", "quantity", false},  {"sum_i_quantity", "I_quantity", false},
        {"sum_O_quantity", "o_quantity", false}, {"sum_f_quantity", "f_quantity", false},
        {"sum_amount", "quantity", true},     {"sum_i_amount", "I_quantity", true},
        {"sum_o_amount", "o_quantity", true},   {"sum_f_amount", "f_quantity", true}};
    auto suffixed = [&](const char* suffix) {
        std::vector<label> out = part_labels;
        for (label& l : out) l.name += suffix;
        return out;
    };
    const std::vector<std::pair<const char*, int>> plain = {
        {"quantity", 2858}, {"I_quantity", 2858}, {"o_quantity", 2858}, {"f_quantity", 3201},
        {"amount", 2858},   {"I_amount", 2858},   {"o_amount", 2858},   {"f_amount", 3201},
        {"name", 4154},     {"part", 3519}};
    const row rows[] = {
        {"sale_turn_part", 1, 330, plain, part_labels},
        {"kharid_turn_part", 1, 330, plain, part_labels},
        {"sale_dish_turn_part", 1, 330, plain, part_labels},
        {"kharid_dish_turn_part", 1, 330, plain, part_labels},
        {"sale_turn_part_expire", 2, 330,
         {{"quantity", 2858}, {"f_quantity", 2858}, {"f_amount", 2858}, {"tolid_date", 2461}, {"part", 5159},
          {"name", 5159}},
         suffixed("2")},
        {"sale_turn_part_expire", 3, 330,
         {{"quantity", 2831}, {"f_quantity", 2831}, {"amount", 2831}, {"lot_number", 2566}, {"part", 5159}},
         suffixed("3")},
        {"kharid_turn_part_expire", 1, 330,
         {{"quantity", 2858}, {"f_quantity", 2858}, {"expire_date", 2646}, {"part", 4789}, {"name", 4789}},
         part_labels},
        {"kharid_turn_part_expire", 2, 330,
         {{"quantity", 2910}, {"o_amount", 2910}, {"tolid_date", 2408}, {"part", 4815}}, suffixed("2")},
        {"sale_cardex_part", 2, 300,
         {{"sum_mandeh", 2117}, {"quantity", 2117}, {"person_sale_name", 3201}, {"person_name", 3175},
          {"date", 1561}, {"factor", 1402}, {"center_name", 2646}, {"lot_number", 3200}},
         {{"sum_amount_f", "sum_mandeh", false}, {"sum_takhfif", "sum_takhfif_row", false},
          {"sum_amount", "amount", false}, {"sum_quantity", "quantity", false}}},
        // the frame's rule: no designed widths, no designed height
        {"sale_turn_stock", 1, 0, {{"quantity", 0}, {"amount", 0}},
         {{"sum_quantity", "quantity", false}, {"sum_amount", "quantity", true}}},
        {"sale_sood_factor", 1, 0, {},
         {{"sum_sood", "sum_sood", false}, {"sum_amount", "sum_amount", false}, {"sum_factor", "sum_factor", false}}},
        // the target control: a two-line grid, eight totals under the first line's figure columns
        {"sale_bojeh_part", 5, 0,
         {{"percent_quantity", 2143}, {"mandeh_quantity", 2646}, {"sale_quantity", 2646}, {"bojeh_quantity", 2646},
          {"part_name", 7567}, {"percent_amount", 2143}, {"mandeh_amount", 2646}, {"sale_amount", 2646},
          {"bojeh_amount", 2646}, {"part", 7567}},
         {{"quantity_bojeh5", "bojeh_quantity", false}, {"quantity_sale5", "sale_quantity", false},
          {"quantity_mandeh5", "mandeh_quantity", false}, {"quantity_percent5", "percent_quantity", false},
          {"amount_bojeh5", "bojeh_quantity", true}, {"amount_sale5", "sale_quantity", true},
          {"amount_mandeh5", "mandeh_quantity", true}, {"amount_percent5", "percent_quantity", true}},
         {{"percent_amount", "percent_quantity"}, {"mandeh_amount", "mandeh_quantity"}, {"sale_amount", "sale_quantity"},
          {"bojeh_amount", "bojeh_quantity"}, {"part", "part_name"}}},
        // the discount analysis: 10, 20 and 30 twips under its three grids
        {"sale_book_takhfif", 1, 0, {},
         {{"sum_takhfif1", "sum_takhfif", false}, {"sum_takhfif_s1", "sum_takhfif_s", false},
          {"sum_amount_f1", "sum_amount_f", false}},
         {}, 10},
        {"sale_book_takhfif", 2, 0, {},
         {{"sum_takhfif2", "takhfif", false}, {"sum_takhfif_s2", "takhfif_s", false}, {"sum_amount_f2", "amount", false}},
         {}, 20},
        {"sale_book_takhfif", 3, 0, {},
         {{"sum_takhfif3", "sum_takhfif", false}, {"sum_takhfif_s3", "sum_takhfif_s", false},
          {"sum_amount_f3", "sum_amount_f", false}, {"sum_amount3", "sum_amount", false}},
         {}, 30},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        const std::string at = std::string(r.screen) + " SSDBGrid" + std::to_string(r.grid);
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name)
                                                              : screen_registry::create_on(name, QString());
        ASSERT_NE(screen.data(), nullptr) << at;
        auto* frame = qobject_cast<reports::report_frame*>(screen.data());
        screen->show();
        screen->resize(1600, 1000);
        const QString grid_name = QStringLiteral("SSDBGrid%1").arg(r.grid);
        widgets::data_grid* g = frame ? frame->grid(r.grid) : screen->findChild<widgets::data_grid*>(grid_name);
        ASSERT_NE(g, nullptr) << at;
        // The tabs that hold the grid brought to the front.
        for (QWidget* w = g; w && w != screen.data(); w = w->parentWidget())
            if (auto* tabs = w->parentWidget() ? qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()) : nullptr)
                if (const int tab = tabs->indexOf(w); tab >= 0) tabs->setCurrentIndex(tab);
        QApplication::processEvents();
        for (const auto& [below, over] : r.stacked)
            EXPECT_EQ(g->stacked_over(QString::fromLatin1(below)), QString::fromLatin1(over)) << at << " " << below;
        for (const auto& [column, twips] : r.widths)
            EXPECT_EQ(g->column(QString::fromLatin1(column)).width, twips ? twips / 15 : reports::stacked_width)
                << at << " " << column;
        QHeaderView* h = g->horizontalHeader();
        QWidget* holder = g->parentWidget();
        const int bottom = g->mapTo(holder, QPoint(0, g->height())).y();
        const int viewport_left = g->viewport()->mapTo(holder, QPoint(0, 0)).x();
        const int margin = qRound(r.margin_twips * (100.0 + current_session().zoom) / 100.0 / 15.0);
        const int wider = qRound(10 * (100.0 + current_session().zoom) / 100.0 / 15.0);
        for (const label& l : r.labels) {
            const QString label_name = QString::fromStdString(l.name);
            QLabel* t = frame ? frame->total_label(label_name) : screen->findChild<QLabel*>(label_name);
            ASSERT_NE(t, nullptr) << at << " " << l.name;
            ASSERT_TRUE(t->isVisible()) << at << " " << l.name;
            const int logical = g->column_index(QString::fromLatin1(l.column));
            ASSERT_GE(logical, 0) << at << " " << l.column;
            const QPoint corner = t->mapTo(holder, QPoint(0, 0));
            EXPECT_EQ(corner.x(), viewport_left + h->sectionViewportPosition(logical)) << at << " " << l.name;
            EXPECT_EQ(t->width(), h->sectionSize(logical) + wider) << at << " " << l.name;
            if (r.height_twips) {
                EXPECT_GE(t->height(), r.height_twips / 15) << at << " " << l.name;
            }
            EXPECT_EQ(corner.y(), l.second_line ? bottom + t->height() : bottom + margin) << at << " " << l.name;
        }
        delete screen.data();
    }
}

// A report screen's tabs: the filter fields on a first tab, or above the result with the tabs
// holding the result grids alone (none shown where the grids stand with the fields), captioned
// as each screen's design words them. And at each calculation the frame gives every grid its
// saved layout again, unless the screen keeps a grid's columns as the user placed them: each
// listed grid has its first column narrowed on screen (not saved) before a calculation, and
// shows it narrowed or as saved after it.
TEST_P(frame_rules_test, report_tabs_and_layouts_at_each_calculation_as_each_screen_is_set) {
    QTemporaryDir layouts;
    ASSERT_TRUE(layouts.isValid());
    current_session().layout_report_folder = layouts.path();
    struct row {
        const char* screen;
        QStringList tabs;          // the captions in order; empty: no tabs in sight
        bool fields_on_tab;        // the field stands on the first tab
        std::vector<std::pair<int, bool>> grids;  // grid, its saved layout taken again at a calculation
        std::vector<int> unwritten = {};  // grids whose layout the opening does not write
        const char* field = "mdate1";  // a filter field (the calculate button where a screen has none)
    };
    const QString f = QStringLiteral("فيلتر ");
    const QString list = QStringLiteral("ليست اطلاعات");
    const QStringList breakdown = {QStringLiteral("تاريخ اعتبار "), QStringLiteral("تاريخ توليد "),
                                   QStringLiteral("سري ساخت")};
    const QStringList summary = {QStringLiteral("گزارش كلي "), QStringLiteral("ريز فاكتور")};
    const QStringList contract_sale = {QStringLiteral("فروش رفته"), QStringLiteral("متن قرارداد"), QStringLiteral("تفاوت")};
    const QStringList contract_kharid = {QStringLiteral("خريد شده"), QStringLiteral("متن قرارداد"), QStringLiteral("تفاوت")};
    const row rows[] = {
        {"sale_book", {f, QStringLiteral(" ليست اطلاعات"), QStringLiteral("ريز کالا "), QStringLiteral("سامانه تجارت")},
         true, {{1, false}, {3, true}, {4, false}}},
        {"kharid_book", {f, QStringLiteral(" ليست اطلاعات"), QStringLiteral("ريز کالا ")}, true, {{1, false}, {3, true}}},
        {"sale_detail_sanad", {}, false, {{1, false}, {2, false}}},
        {"kharid_detail_sanad", {}, false, {{1, false}, {2, false}}},
        {"sale_book_dish", {f, list}, true, {{1, false}}},
        {"kharid_book_dish", {f, list}, true, {{1, false}}},
        {"sale_book_latin", {f, list}, true, {{1, false}}},
        {"sale_book_expire", {f, list}, true, {{1, false}}},
        {"kharid_book_expire", {f, list}, true, {{1, false}}},
        {"sale_book_dollar", {QStringLiteral("فيلتر"), list}, true, {{1, true}}},
        {"kharid_book_dollar", {QStringLiteral("فيلتر"), list}, true, {{1, true}}},
        {"sale_book_serial", {f, list}, true, {{1, true}}},
        {"kharid_book_serial", {f, QStringLiteral(" ليست اطلاعات")}, true, {{1, true}}},
        {"sale_book_arzesh",
         {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("خريدار"), QStringLiteral("مرجوعي فاکتور"),
          QStringLiteral("مرجوعي کالا"), QStringLiteral("مرجوعي خريدار")},
         false, {{1, true}, {6, true}}},
        // the per-person list keeps its built-in layout until the user saves one
        {"kharid_book_arzesh", {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("فروشنده")}, false,
         {{1, true}, {2, true}, {3, false}}, {3}},
        {"sale_book_takhfif", {QStringLiteral("فاکتور"), QStringLiteral("کالا"), QStringLiteral("خريدار")}, false,
         {{1, true}, {3, false}}, {3}},
        {"sale_turn_part", {}, false, {{1, true}}},
        {"kharid_turn_part", {}, false, {{1, true}}},
        {"sale_dish_turn_part", {}, false, {{1, true}}},
        {"kharid_dish_turn_part", {}, false, {{1, true}}},
        // only the grid of the tab in front, the first, is calculated
        {"sale_turn_part_expire", breakdown, false, {{1, true}, {2, false}, {3, false}}},
        {"kharid_turn_part_expire", breakdown, false, {{1, true}, {2, false}}},
        {"sale_part_unit", {}, false, {{1, true}}},
        {"sale_cardex_part", {}, false, {{1, false}}},
        {"kharid_cardex_part", {}, false, {{1, false}}},
        {"sale_turn_tabag", {}, false, {{1, true}}},
        {"kharid_turn_group", {}, false, {{1, true}}},
        {"sale_turn_stock", {}, false, {{1, true}}},
        {"kharid_turn_stock", {}, false, {{2, true}}},
        {"sale_turn_person", {}, false, {{1, true}}, {3}},
        {"kharid_turn_person", {}, false, {{1, true}}, {3}},
        {"sale_turn_center", {}, false, {{1, true}}},
        {"sale_scale_month", {}, false, {{1, false}}, {}, "m_calc"},
        {"kharid_scale_month", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_scale_month_center", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_scale_month_person", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_scale_final", {}, false, {{1, false}}, {}, "m_calc"},
        {"kharid_scale_final", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_scale_city", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_scale_center", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_sood_factor", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_sood_part", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_sood_person", summary, false, {{1, true}, {2, false}}, {}, "m_calc"},
        {"sale_sood_agent", summary, false, {{1, true}, {2, false}}, {}, "m_calc"},
        {"sale_sood_ostan", summary, false, {{1, true}, {2, false}}, {2}, "m_calc"},
        {"sale_sood_city", {QStringLiteral("گزارش كلي "), QStringLiteral("ريز فاكتور ")}, false, {{1, true}, {2, false}}, {2}, "m_calc"},
        {"sale_sood_center", summary, false, {{1, true}, {2, false}}, {}, "m_calc"},
        {"sale_sood_month", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_inv_stock_price", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_inv_stock_last_price", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_best_Part", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_best_person", {}, false, {{1, false}}, {}, "m_calc"},
        {"sale_person_gardesh", {}, false, {{1, false}, {2, false}, {4, false}}, {}, "m_calc"},
        {"kharid_person_gardesh", {}, false, {{1, false}, {2, false}, {4, false}}, {}, "m_calc"},
        {"sale_person_gardesh_tafsili", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"kharid_person_gardesh_tafsili", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_person_gardesh_tahlil", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"kharid_person_gardesh_tahlil", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_person_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_person_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_part_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_center_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_part_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_center_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_projeh_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_center_gardesh", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"kharid_projeh_gardesh", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_center_tahlil", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"kharid_projeh_tahlil", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_gharar_gardesh", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"kharid_gharar_gardesh", {}, false, {{1, false}, {2, false}}, {}, "m_calc"},
        {"sale_gharar_tahlil", contract_sale, false, {{1, false}, {2, false}, {3, false}}, {4}, "m_calc"},
        {"kharid_gharar_tahlil", contract_kharid, false, {{1, false}, {2, false}, {3, false}, {4, false}}, {}, "m_calc"},
        {"sale_projeh_vigeh", {}, false, {{1, false}, {2, false}, {3, false}}, {}, "m_calc"},
        {"kharid_hasab_person", {QStringLiteral("فاکتورهاي خريد "), QStringLiteral("فاکتورهاي مرجوعي"), QStringLiteral("دريافت و پرداخت")}, false, {{1, true}, {2, false}, {4, false}, {5, false}}, {}, "m_calc"},
        {"sale_ras_factor", {QStringLiteral("راس فاکتورها"), QStringLiteral("ريز دريافتها و پرداختها")}, false, {{1, true}, {2, false}}, {}, "m_calc"},
        {"kharid_ras_factor", {QStringLiteral("راس فاکتورها"), QStringLiteral("ريز دريافتها")}, false, {{1, true}, {2, false}}, {}, "m_calc"},
        {"kharid_hasab_factor", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_hasab_return", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_hasab_money_ok", {}, false, {{1, false}}, {}, "m_calc"},
        {"kharid_hasab_credit", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_hasab_credit_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_hasab_debit_dollar", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_hasab_money_ok", {}, false, {}, {}, "m_calc"},
        {"kharid_bojeh_part", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_bojeh_scale", {}, false, {{1, true}}, {}, "m_calc"},
        {"kharid_moghayer", {}, false, {{1, true}}, {}, "m_calc"},
        // the buyer list with its letters above the five document tabs
        {"sale_atabar_person",
         {QStringLiteral("فاکتورهاي فروش"), QStringLiteral("پيش فاکتورهاي فروش"),
          QStringLiteral("دريافتي نقد با چکهاي نقد شده"), QStringLiteral("چکهاي مدت دار دريافت شده"),
          QStringLiteral("مبلغ پرداختي نقد و چک")},
         false, {{1, true}, {2, true}, {3, false}}, {3}, "mdate2"},
        {"sale_atabar_person_sale", {f, QStringLiteral("ليست خريداران")}, true, {{6, true}, {1, true}}, {}, "mdate2"},
        {"sale_hasab_atabar", {}, false, {{1, true}}, {3}},
        {"sale_porsant_factor", {}, false, {{1, true}}, {3}},
        {"sale_porsant_return", {}, false, {{1, true}}, {3}},
        {"sale_porsant_person_scale", {}, false, {{1, true}}},
        // the managers' rows are added to the grid as it stands
        {"sale_porsant_person_collection", {}, false, {{1, false}}},
        {"sale_porsant_scale_center", {}, false, {{1, true}}},
        {"sale_porsant_center", {}, false, {{1, false}, {2, false}}},
        {"sale_porsant_person", {}, false, {{1, false}, {2, false}}, {2}},
        {"sale_list_price", {}, false, {{1, false}}, {}, "mnum_part"},
        {"kharid_list_price", {}, false, {{1, false}}, {}, "mnum_part"},
        {"sale_bojeh_scale", {}, false, {{1, true}}, {}, "mnum_part"},
        // the invoices take their layout at each change of the totals row
        {"sale_pay_add_menus", {}, false, {{1, false}, {2, true}}},
        {"kharid_pay_add_menus", {}, false, {{1, false}, {2, true}}},
        {"sale_bazar_paygir", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_bazar_daily", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_bazar_book", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_bazar_tahlil", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_bazar_tahlil_month", {}, false, {{1, true}}, {}, "m_calc"},
        {"sale_amtiyaz_factor", {}, false, {{1, true}}, {3}},
        {"sale_amtiyaz_person", {}, false, {{1, true}}},
        {"sale_amtiyaz_visitor", {}, false, {{1, true}}},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        SCOPED_TRACE(r.screen);
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name)
                                                              : screen_registry::create_on(name, QString());
        auto* frame = qobject_cast<reports::report_frame*>(screen.data());
        ASSERT_NE(frame, nullptr);
        frame->show();
        frame->resize(1600, 1000);
        if (frame->running()) test_db::wait_run(frame);
        QApplication::processEvents();
        QTabWidget* tabs = frame->tabs();
        QStringList shown;
        if (tabs->isVisible() && tabs->tabBar()->isVisible())
            for (int i = 0; i < tabs->count(); ++i) shown << tabs->tabText(i);
        EXPECT_EQ(shown, r.tabs);
        auto* date = frame->findChild<QWidget*>(QString::fromLatin1(r.field));
        ASSERT_NE(date, nullptr);
        EXPECT_TRUE(date->isVisible());
        EXPECT_EQ(tabs->isAncestorOf(date), r.fields_on_tab);

        for (int number : r.unwritten)
            EXPECT_FALSE(QFile::exists(reports::report_frame::layout_file(layouts.path(), name, number))) << number;
        std::vector<std::pair<QString, int>> saved;  // each listed grid's first column and its width
        for (const auto& [number, reloaded] : r.grids) {
            widgets::data_grid* g = frame->grid(number);
            ASSERT_NE(g, nullptr) << number;
            const bool written = std::find(r.unwritten.begin(), r.unwritten.end(), number) == r.unwritten.end();
            ASSERT_EQ(QFile::exists(reports::report_frame::layout_file(layouts.path(), name, number)), written) << number;
            const QString column = g->column_name(0);
            saved.emplace_back(column, g->column(column).width);
            g->set_column_width(column, saved.back().second + 37);
        }
        ASSERT_TRUE(frame->calculate());
        ASSERT_EQ(test_db::wait_run(frame), std::optional<bool>(true));
        for (size_t k = 0; k < r.grids.size(); ++k) {
            const auto& [number, reloaded] = r.grids[k];
            const auto& [column, width] = saved[k];
            EXPECT_EQ(frame->grid(number)->column(column).width, reloaded ? width : width + 37) << number;
        }
        delete screen.data();
    }
    // The purchase book saves the list's columns, as the calculation kept them, as its layout.
    QPointer<QWidget> book = screen_registry::create(QStringLiteral("kharid_book"));
    auto* frame = qobject_cast<reports::report_frame*>(book.data());
    frame->show();
    widgets::data_grid* lines = frame->grid(1);
    const QString column = lines->column_name(0);
    const int width = lines->column(column).width + 21;
    lines->set_column_width(column, width);
    ASSERT_TRUE(frame->calculate());
    ASSERT_EQ(test_db::wait_run(frame), std::optional<bool>(true));
    delete book.data();
    book = screen_registry::create(QStringLiteral("kharid_book"));
    frame = qobject_cast<reports::report_frame*>(book.data());
    frame->show();
    EXPECT_EQ(frame->grid(1)->column(column).width, width);
    delete book.data();
}

// A grid's saved layout is taken when the screen opens, or, on a grid that keeps its built-in
// layout until then, first by a calculation (and the main window leaves that grid alone too).
TEST_P(frame_rules_test, a_saved_layout_is_taken_at_opening_or_at_the_first_calculation_as_each_screen_is_set) {
    QTemporaryDir layouts;
    ASSERT_TRUE(layouts.isValid());
    current_session().layout_report_folder = layouts.path();
    struct row {
        const char* screen;
        int grid;
        bool at_opening;
    };
    const row rows[] = {{"kharid_book_arzesh", 1, true}, {"kharid_book_arzesh", 3, false}, {"sale_book_takhfif", 1, true},
                        {"sale_book_takhfif", 3, false}};
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        SCOPED_TRACE(std::string(r.screen) + " " + std::to_string(r.grid));
        const QString file = reports::report_frame::layout_file(layouts.path(), name, r.grid);
        QFile::remove(file);
        // The user's saved layout widens the grid's first column.
        QString column;
        int width = 0;
        {
            QPointer<QWidget> screen = screen_registry::create(name);
            auto* frame = qobject_cast<reports::report_frame*>(screen.data());
            ASSERT_NE(frame, nullptr);
            widgets::data_grid* g = frame->grid(r.grid);
            column = g->column_name(0);
            width = g->column(column).width + 43;
            g->set_column_width(column, width);
            ASSERT_TRUE(g->save_layout(file).ok);
            delete screen.data();
        }
        QPointer<QWidget> screen = screen_registry::create(name);
        auto* frame = qobject_cast<reports::report_frame*>(screen.data());
        frame->show();
        if (frame->running()) test_db::wait_run(frame);
        QApplication::processEvents();
        widgets::data_grid* g = frame->grid(r.grid);
        EXPECT_EQ(g->column(column).width == width, r.at_opening);
        EXPECT_EQ(has_screen_layout(g), !r.at_opening);
        ASSERT_TRUE(frame->calculate());
        ASSERT_EQ(test_db::wait_run(frame), std::optional<bool>(true));
        EXPECT_EQ(g->column(column).width, width);
        delete screen.data();
    }
}

// A letter typed into a result or list grid, where no cell takes typing, leaves the current row
// (and so the record position) where it was, on each screen as it is built.
TEST_P(frame_rules_test, a_letter_typed_into_a_list_grid_keeps_the_row_as_each_screen_is_set) {
    struct row {
        const char* screen;
        const char* grid;  // its name; a report frame's grid by number when empty
        int number;
    };
    const row rows[] = {
        {"sale_bojeh_part", "SSDBGrid5", 0},    // the target control's results
        {"sale_bojeh_part", "SSDBGrid1", 0},
        {"sale_hasab_debit", "SSDBGrid3", 0},   // the initial letters of the debtors list
        {"sale_turn_part", "", 1},              // a report frame's result
        {"kharid_turn_part_expire", "", 2},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        const std::string at = std::string(r.screen) + " " + r.grid + std::to_string(r.number);
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name)
                                                              : screen_registry::create_on(name, QString());
        ASSERT_NE(screen.data(), nullptr) << at;
        screen->show();
        auto* frame = qobject_cast<reports::report_frame*>(screen.data());
        widgets::data_grid* g = *r.grid ? screen->findChild<widgets::data_grid*>(QString::fromLatin1(r.grid))
                                        : (frame ? frame->grid(r.number) : nullptr);
        ASSERT_NE(g, nullptr) << at;
        QString column;
        const QHeaderView* h = g->horizontalHeader();
        for (int v = 0; v < g->column_count() && column.isEmpty(); ++v)
            if (!g->isColumnHidden(h->logicalIndex(v))) column = g->column_name(h->logicalIndex(v));
        ASSERT_FALSE(column.isEmpty()) << at;
        if (g->row_count() < 3) {
            g->clear_rows();
            for (const QString& first : {QStringLiteral("الف"), QStringLiteral("ب"), QStringLiteral("پ")}) {
                QStringList cells;
                for (int c = 0; c < g->column_count(); ++c) cells << first + QString::number(c);
                g->add_row(cells);
            }
        }
        g->setFocus();
        g->set_current(0, column);
        QApplication::processEvents();
        const QString typed = g->text(2, column).left(1);
        ASSERT_FALSE(typed.isEmpty()) << at;
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(g, &key);
        QApplication::processEvents();
        EXPECT_EQ(g->current_row(), 0) << at;
        delete screen.data();
    }
}

// The numbered pictures of the main window's image lists on the frames' buttons, as each screen
// describes them: the record and document frames' eight record buttons, the report frame's calculate and clear buttons and each report's own, the
// books' buttons, the picture buttons of the save and close, a report's own picture and the help
// button that show_form dresses. Every picture a listed screen names is one the lists hold.
TEST_P(frame_rules_test, buttons_show_the_numbered_pictures_as_each_screen_describes_them) {
    struct row {
        const char* screen;
        const char* control;
        const char* list;
        int number;
    };
    const row rows[] = {
        {"sale_price", "m_first", "MAIN_IMAGELIST", 1},
        {"sale_price", "m_next", "MAIN_IMAGELIST", 2},
        {"sale_price", "m_pre", "MAIN_IMAGELIST", 3},
        {"sale_price", "m_last", "MAIN_IMAGELIST", 4},
        {"sale_price", "m_delete", "MAIN_IMAGELIST", 5},
        {"sale_price", "m_cancel", "MAIN_IMAGELIST", 6},
        {"sale_price", "m_update", "MAIN_IMAGELIST", 7},
        {"sale_price", "m_append", "MAIN_IMAGELIST", 8},
        {"sale_sanad", "m_update", "MAIN_IMAGELIST", 7},
        {"sale_sanad", "m_exit", "MAIN_IMAGELIST", 19},
        {"sale_report", "m_update", "MAIN_IMAGELIST", 7},
        {"sale_report", "m_delete", "MAIN_IMAGELIST", 5},
        {"sale_book", "m_calc", "ImageList1", 6},
        {"sale_book", "m_undo", "ImageList1", 7},
        {"sale_book", "m_sanad", "ImageList1", 12},
        {"sale_book", "m_hasab", "ImageList1", 9},
        {"sale_book", "m_haval", "stock", 2},
        {"kharid_book", "m_sanad", "ImageList1", 13},
        {"kharid_book", "m_resead", "stock", 2},
        {"sale_detail_sanad", "m_sanad", "ImageList1", 12},
        {"sale_turn_part", "m_cardex", "ImageList1", 18},
        {"kharid_turn_part", "SSCommand3", "ImageList1", 16},
        {"kharid_cardex_part", "m_sanad", "ImageList1", 13},
        {"sale_cardex_part", "m_cardex", "ImageList1", 18},
        {"sale_best_Part", "Image1", "tasvir", 44},
        {"kharid_hasab_person", "m_calc", "ImageList1", 6},
        {"kharid_hasab_person", "m_person", "ImageList1", 14},
        {"kharid_hasab_person", "m_sanad", "ImageList1", 13},
        {"kharid_hasab_person", "m_sanad_nagad", "ImageList1", 19},
        {"sale_ras_factor", "m_person", "ImageList1", 14},
        {"kharid_hasab_factor", "m_person", "ImageList1", 14},
        {"kharid_hasab_money_ok", "m_update", "ImageList1", 21},
        {"kharid_hasab_money_ok", "m_select", "ImageList1", 35},
        {"kharid_hasab_credit", "m_person", "ImageList1", 14},
        {"kharid_hasab_credit_dollar", "m_person", "ImageList1", 14},
        {"kharid_hasab_menus", "m_update", "ImageList1", 21},
        {"kharid_hasab_menus", "m_sanad", "ImageList1", 13},
        {"kharid_bojeh", "ok", "ok", 1},
        {"kharid_bojeh", "anseraf", "ok", 2},
        {"kharid_bojeh", "insert_row", "ImageList1", 5},
        {"kharid_bojeh", "del_row", "ImageList1", 4},
        {"kharid_moghayer", "m_request", "ImageList1", 17},
        {"sale_atabar", "m_calc", "ImageList1", 6},
        {"sale_atabar", "m_update", "ImageList1", 21},
        {"sale_atabar", "m_undo", "ImageList1", 7},
        {"sale_atabar", "m_person", "ImageList1", 14},
        {"sale_atabar_person_sale", "m_person", "ImageList1", 14},
        {"sale_porsant_factor", "m_calc", "ImageList1", 6},
        {"sale_porsant_factor", "m_sanad", "ImageList1", 12},
        {"sale_porsant_return", "m_sanad", "ImageList1", 12},
        {"sale_porsant_center", "m_sanad", "ImageList1", 12},
        {"sale_porsant_person", "m_calc", "ImageList1", 6},
        {"sale_porsant_person", "m_sanad", "ImageList1", 12},
        {"sale_atabar_set", "m_calc", "ImageList1", 6},
        {"sale_atabar_set", "m_sanad", "ImageList1", 12},
        {"sale_atabar_control", "Command1", "ok", 1},
        {"sale_atabar_control", "Command2", "ok", 2},
        {"sale_atabar_control", "del_row", "ImageList1", 4},
        {"sale_hasab_atabar", "m_calc", "ImageList1", 6},
        {"sale_hasab_atabar", "m_person", "ImageList1", 14},
        {"sale_porsant", "attach", "ImageList1", 1},
        {"sale_porsant_two", "attach", "ImageList1", 1},
    };
    auto image = [](const QIcon& icon) { return icon.pixmap(QSize(24, 24)).toImage(); };
    QString open_name;
    QPointer<QWidget> screen;
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        const std::string at = std::string(r.screen) + " " + r.control;
        if (name != open_name) {
            delete screen.data();
            screen = screen_registry::has(name) ? screen_registry::create(name) : screen_registry::create_on(name, QString());
            ASSERT_NE(screen.data(), nullptr) << at;
            open_name = name;
            show_form(screen);
            QApplication::processEvents();
            // Every picture the screen names is one the lists hold.
            for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
                const widgets::shown_picture p = widgets::shown_list_picture(b);
                if (p.list.isEmpty()) continue;
                const QByteArray list = p.list.toLatin1();
                EXPECT_NE(widgets::find_listed({list.constData(), p.number}), nullptr)
                    << r.screen << " " << b->objectName().toStdString() << " names " << list.constData() << " "
                    << p.number;
                EXPECT_FALSE(b->icon().isNull()) << r.screen << " " << b->objectName().toStdString();
            }
        }
        const QString control = QString::fromLatin1(r.control);
        const QIcon expected = widgets::list_icon({r.list, r.number});
        if (auto* l = screen->findChild<QLabel*>(control)) {
            EXPECT_EQ(l->pixmap().toImage(), expected.pixmap(l->pixmap().size()).toImage()) << at;
            continue;
        }
        auto* b = screen->findChild<QAbstractButton*>(control);
        ASSERT_NE(b, nullptr) << at;
        EXPECT_EQ(widgets::shown_list_picture(b).list, QString::fromLatin1(r.list)) << at;
        EXPECT_EQ(widgets::shown_list_picture(b).number, r.number) << at;
        EXPECT_EQ(image(b->icon()), image(expected)) << at;
    }
    if (screen) screen->close();
    delete screen.data();
}

// The eight record buttons of every record and document screen: each picture with its word beside
// it and no tip, or, where the screen has them so, the picture alone with its word as the tip.
// Either way the words are whole: no button of the row is narrower than its picture and words.
TEST_P(frame_rules_test, record_buttons_show_their_words_or_pictures_alone_as_each_screen_is_set) {
    enum look { words, pictures, bare_pictures };
    struct row {
        const char* screen;
        look as;
        const char* cancel;  // the give-up button's word
    };
    const char* back = "برگشت";
    const row rows[] = {
        {"carbar", pictures, back},
        {"company", pictures, back},
        {"company_collection", pictures, back},
        {"stock_part", pictures, back},
        {"stock_stock", pictures, back},
        {"file_real", words, back},
        {"file_unreal", words, back},
        {"file_collection", words, back},
        {"center", words, back},
        {"projeh", words, back},
        {"center_collection", words, back},
        {"projeh_collection", words, back},
        {"sale_nameh", words, back},
        {"kharid_nameh", words, back},
        {"sale_sanad", words, back},
        {"sale_pos", words, back},
        {"sale_sanad_pish", words, back},
        {"sale_return_old", words, back},
        {"sale_request", words, back},
        {"sale_pas_request", words, back},
        {"sale_pas_barg", words, back},
        {"sale_pas_doreh", words, back},
        {"kharid_sanad", words, back},
        {"kharid_return_old", words, back},
        {"kharid_sanad_pish", pictures, back},
        {"kharid_request", words, back},
        {"stock_request", words, back},
        {"nagad_sanad_res_check", words, back},
        {"nagad_sanad_pay_check", words, back},
        {"nagad_sanad_res_nagad", words, back},
        {"nagad_sanad_pay_nagad", words, back},
        {"nagad_sorat", words, back},
        {"sale_price", bare_pictures, back},
        {"sale_price_base", bare_pictures, back},
        {"sale_takhfif", bare_pictures, back},
        {"sale_add_menus", words, back},
        {"sale_porsant_matrix", words, "انصراف"},
        {"sale_porsant", pictures, back},
        {"sale_porsant_two", pictures, back},
        {"sale_masir", words, back},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name) : nullptr;
        ASSERT_NE(screen.data(), nullptr) << r.screen;
        screen->resize(1600, 1000);
        screen->show();
        QApplication::processEvents();
        const std::pair<const char*, const char*> buttons[] = {
            {"m_first", "اولين"}, {"m_pre", "قبلي"},     {"m_next", "بعدي"}, {"m_last", "آخرين"},
            {"m_append", "جديد"}, {"m_update", "ذخيره"}, {"m_delete", "حذف"}, {"m_cancel", r.cancel}};
        for (const auto& [control, word] : buttons) {
            const std::string at = std::string(r.screen) + " " + control;
            auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(control));
            ASSERT_NE(b, nullptr) << at;
            EXPECT_FALSE(b->icon().isNull()) << at;
            EXPECT_EQ(b->accessibleName(), QString::fromUtf8(word)) << at;
            if (r.as == words) {
                EXPECT_EQ(b->text(), QString::fromUtf8(word)) << at;
                EXPECT_TRUE(b->toolTip().isEmpty()) << at;
            } else {
                EXPECT_TRUE(b->text().isEmpty()) << at;
                EXPECT_EQ(b->toolTip(), r.as == pictures ? QString::fromUtf8(word) : QString()) << at;
            }
            if (b->isVisibleTo(screen)) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << at;
            }
        }
        screen->close();
        delete screen.data();
    }
}

// Buttons their screens show as a picture alone: no words beside it.
TEST_P(frame_rules_test, picture_buttons_show_no_words_beside_their_picture) {
    struct row {
        const char* screen;
        const char* control;
    };
    const row rows[] = {
        {"center_setup", "ok"},
        {"center_setup", "anseraf"},
        {"projeh_setup", "ok"},
        {"projeh_setup", "anseraf"},
        {"list_dollar_change", "Command1"},
        {"list_dollar_change", "Command2"},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        const std::string at = std::string(r.screen) + " " + r.control;
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name) : screen_registry::create_on(name, QString());
        ASSERT_NE(screen.data(), nullptr) << at;
        show_form(screen);
        QApplication::processEvents();
        auto* b = screen->findChild<QAbstractButton*>(QString::fromLatin1(r.control));
        ASSERT_NE(b, nullptr) << at;
        EXPECT_TRUE(b->text().isEmpty()) << at << " shows " << b->text().toStdString();
        EXPECT_FALSE(b->icon().isNull()) << at;
        screen->close();
        delete screen.data();
    }
}

// A button carries a tip only where its screen gives one: a caption is not repeated as a tip, and
// a picture alone has none unless its screen names it. Every push button of each screen is read:
// those listed show exactly their tip, all others none (where the row reads them all).
TEST_P(frame_rules_test, buttons_carry_only_the_tips_their_screens_give) {
    struct row {
        const char* screen;
        std::vector<std::pair<const char*, const char*>> tips;  // button, its tip
        bool others_bare = true;  // false: the screen's other buttons are not read here
    };
    const std::vector<std::pair<const char*, const char*>> record_tips = {
        {"m_first", "اولين"}, {"m_pre", "قبلي"},     {"m_next", "بعدي"}, {"m_last", "آخرين"},
        {"m_append", "جديد"}, {"m_update", "ذخيره"}, {"m_delete", "حذف"}, {"m_cancel", "برگشت"}};
    auto with_record_tips = [&](std::vector<std::pair<const char*, const char*>> own) {
        own.insert(own.end(), record_tips.begin(), record_tips.end());
        return own;
    };
    const row rows[] = {
        {"backup_system", {}},
        {"information", {}},
        {"carbar_control", {}},
        {"carbar", with_record_tips({{"help", "راهنماي نرم افزار"}}), false},
        {"company", with_record_tips({{"help", "راهنماي نرم افزار"}})},
        {"company_collection", with_record_tips({{"del_row", "حذف رديف"}})},
        {"stock_part", with_record_tips({{"build", "ساختن کد کالا بر اساس طبقه و گروه هاي اصلي و فرعي"},
                                         {"SSCommand13", "ساختن نام کالا بر اساس طبقه و گروه هاي اصلي و فرعي"}})},
        {"stock_stock", with_record_tips({})},
        {"stock_rename_code", {{"help", "راهنماي نرم افزار"}}},
        {"file_unreal", {}},
        {"file_real", {}},
        {"file_unreal_rename_code", {}},
        {"file_collection", {}},
        {"center", {}},
        {"center_collection", {}},
        {"sale_carbar_control", {}},
        {"sale_nameh", {}},
        {"kharid_agent", {}},
        {"sale_control_center", {}},
        {"kharid_setup", {}},
        {"kharid_sanad_pish", with_record_tips({{"m_exit", "خروج"}}), false},
    };
    for (const row& r : rows) {
        const QString name = QString::fromLatin1(r.screen);
        QPointer<QWidget> screen = screen_registry::has(name) ? screen_registry::create(name) : screen_registry::create_on(name, QString());
        ASSERT_NE(screen.data(), nullptr) << r.screen;
        screen->show();
        QApplication::processEvents();
        for (const auto& [control, tip] : r.tips) {
            auto* b = screen->findChild<QPushButton*>(QString::fromLatin1(control));
            ASSERT_NE(b, nullptr) << r.screen << " " << control;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << r.screen << " " << control;
        }
        for (QPushButton* b : r.others_bare ? screen->findChildren<QPushButton*>() : QList<QPushButton*>()) {
            const std::string control = b->objectName().toStdString();
            const bool listed = std::any_of(r.tips.begin(), r.tips.end(), [&](const auto& t) { return control == t.first; });
            if (listed) continue;
            EXPECT_TRUE(b->toolTip().isEmpty()) << r.screen << " " << control << " tip " << b->toolTip().toStdString();
        }
        if (screen) screen->close();
        delete screen.data();
    }
}

ZAVLIN_BOTH_BACKENDS(frame_rules_test);

}  // namespace
