// The treasury review screens on both back-ends: the cash and cheque entry screens read-only under
// the review's name, showing the document's fields, grids and tabs; nothing on them writes but the
// reply and, on a cheque payment, the marks the reviewer's rights allow.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "../masterdata/masterdata_fixture.h"
#include "library/cartable_link.h"
#include "library/record_screen.h"
#include "library/screen_registry.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/data_grid.h"
#include "test_db.h"
#include "treasury/cash/cash_screen.h"
#include "treasury/cheque_screen.h"
#include "treasury/review/review_screen.h"
#include "treasury_fixture.h"

using masterdata_test::count;

namespace {

class cheque_review_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        treasury_test::prepare_company(conn());
        treasury_test::prepare_cash(conn());
        conn().exec(QStringLiteral("INSERT INTO sale_book (serial, no_sanad, factor, person, company) VALUES "
                                   "(1, 2, '1', '2002', 1)"));
        treasury_test::sign_in(session, conn());
        treasury::cheque_store store(treasury_test::context(conn(), &vouchers));
        store.save(treasury_test::sample_receipt(1));
        store.save(treasury_test::sample_payment(1));
        treasury::cash_store cash(treasury_test::context(conn(), &vouchers));
        for (int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind})
            cash.save(treasury_test::sample_cash(kind), {}, {});
    }
    std::unique_ptr<QWidget> review(int kind, const treasury::review_context& context = {}) {
        std::unique_ptr<QWidget> w(treasury::make_review_screen(session, kind, 1, context));
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }
    template <class T = QLineEdit>
    T* field(QWidget& w, const QString& name) {
        T* f = w.findChild<T*>(name);
        EXPECT_NE(f, nullptr) << name.toStdString();
        return f;
    }
    // Every row of the tables a cheque document and its review touch, as text.
    QStringList stored() {
        QStringList out;
        for (const char* table : {"nagad_sanad", "nagad_sanad_factor", "nagad_sanad_situation", "pictures", "list_desc",
                                  "dabir_inbox", "dabir_auto_arja", "hasab_sanad"}) {
            const db::row_set rows = conn().query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
            QStringList lines;
            for (int r = 0; r < rows.record_count(); ++r) {
                QStringList cells;
                for (int c = 0; c < int(rows.columns().size()); ++c) cells << rows.value_at(r, c).toString();
                lines << cells.join(QLatin1Char('|'));
            }
            lines.sort();
            out << QLatin1String(table) << lines;
        }
        return out;
    }
    accounting::voucher_store vouchers;
    session_state session;
    scripted_prompts said;
};

struct review_case {
    int kind;
    const char* screen;
    // The fields, grids and tabs the review shows, with the text some of them show.
    std::vector<const char*> names;
    std::vector<std::pair<const char*, const char*>> texts;
    const char* grid;  // a grid with the document's rows and how many
    int rows;
    const char* open;  // the buttons left open to a reviewer who holds every right
    const char* picture_tab;
};

const std::vector<review_case>& review_cases() {
    static const std::vector<review_case> cases = {
        {treasury::cheque_receipt_kind,
         "nagad_sanad_res_check_view",
         {"SSTab1", "SSTab2", "SSTab3", "SSFrame4", "SSFrame1", "mserial", "mdate", "mbarg", "mperson", "person_list",
          "mperson_code", "mno_person", "mbabat", "pos_list", "mpos", "mpos_code", "moein_list", "moein_list_vagozar", "mbatel",
          "center_list", "mcenter", "mcenter_code", "projeh_list", "mprojeh", "mprojeh_code", "mgharar", "sorat_list",
          "msorat", "list_hasab_sanad", "mNO_DOLLAR", "mdollar_change", "mdollar_res", "SSDBGrid1", "sum_money",
          "final", "mcontrol_red", "mcontrol_green", "SSDBGrid2", "SSDBGrid4", "SSDBGrid5",
          "SSDBGrid7", "SSDBGrid8", "SSDBGrid_auto", "label_auto", "ok", "not_ok", "mpasokh", "m_save", "ImgEdit1"},
         {{"mserial", "1"}, {"mdate", "1403/05/02"}, {"person_list", "نمونه"}, {"sum_money", "3,001"},
          {"mpos_code", "1"}},
         "SSDBGrid1",
         2,
         "final,not_ok,ok",
         " تصوير "},
        {treasury::cheque_payment_kind,
         "nagad_sanad_pay_check_view",
         {"SSTab1", "SSTab2", "SSFrame5", "SSFrame1", "mserial", "mdate", "mbarg", "MPERSON", "person_list",
          "mperson_code", "mno_person", "mbabat", "mmoney_pay", "mnumber_check", "mresead_date", "bank_list", "MBANK", "mbank_code",
          "list_hasab_sanad", "mhamel", "mreturn", "mvosol", "mvosol_date", "msorat_bank", "list_hasab_sanad1",
          "center_list", "MCENTER", "mcenter_code", "sorat_list", "msorat", "projeh_list", "MPROJEH", "mprojeh_code",
          "mgharar", "mNO_DOLLAR", "mdollar_change", "mdollar_pay", "mdaftar", "moein_list", "mother", "mtahvil",
          "mcontrol_red", "mcontrol_green", "mattach", "mbatel", "final", "SSDBGrid4", "SSDBGrid5", "SSDBGrid_auto",
          "label_auto", "ok", "not_ok", "mpasokh", "m_save", "ImgEdit1"},
         {{"mserial", "1"}, {"mmoney_pay", "3,000"}, {"mnumber_check", "P1"}, {"mresead_date", "1403/07/01"}},
         "SSDBGrid5",
         1,
         "final,mtahvil,not_ok,ok",
         " تصوير "},
        {treasury::cash_receipt_kind,
         "nagad_sanad_res_nagad_view",
         {"SSTab1", "SSTab2", "SSFrame2", "mbatel", "mserial", "mdate", "mbarg", "mmoney_res", "mbabat", "mperson",
          "person_list", "mperson_code", "mno_person", "mbank", "bank_list", "mbank_code", "mattach", "moein_list",
          "mdaftar", "mfish", "mcenter", "center_list", "mcenter_code", "mprojeh", "projeh_list", "mprojeh_code",
          "list_hasab_sanad", "mcontrol_red", "mcontrol_green", "final", "mNO_DOLLAR", "mDOLLAR_res", "mdollar_change",
          "SSDBGrid4", "SSDBGrid5", "sorat_list", "msorat", "mgharar", "MDABIR", "MNO_DABIR", "SSDBGrid_auto",
          "label_auto", "ok", "not_ok", "mpasokh", "m_save", "ImgEdit1"},
         {{"mserial", "1"}, {"mdate", "1403/05/02"}, {"person_list", "نمونه"}, {"mmoney_res", "1,000,000"},
          {"mbabat", "تسويه 1"}, {"moein_list", "104001"}, {"mbank_code", "1"}},
         "SSDBGrid4",
         1,
         "final,not_ok,ok",
         "تصوير "},
        {treasury::cash_payment_kind,
         "nagad_sanad_pay_nagad_view",
         {"SSTab1", "SSTab2", "SSFrame2", "mbatel", "mserial", "mdate", "mbarg", "mmoney_pay", "mbabat", "mperson",
          "person_list", "mperson_code", "mno_person", "mbank", "bank_list", "mbank_code", "mattach", "moein_list",
          "mdaftar", "mfish", "mcenter", "center_list", "mcenter_code", "mprojeh", "projeh_list", "mprojeh_code",
          "list_hasab_sanad", "mcontrol_red", "mcontrol_green", "final", "mNO_DOLLAR", "mDOLLAR_pay", "mdollar_change",
          "SSDBGrid4", "SSDBGrid5", "sorat_list", "msorat", "mgharar", "MDABIR", "MNO_DABIR", "SSDBGrid_auto",
          "label_auto", "ok", "not_ok", "mpasokh", "m_save", "ImgEdit1"},
         {{"mserial", "1"}, {"mmoney_pay", "1,000,000"}, {"mperson_code", "1001"}, {"mbank_code", "1"}},
         "SSDBGrid5",
         1,
         "final,not_ok,ok",
         "تصوير "},
    };
    return cases;
}

// The review shows what the entry screen shows, and however its controls are driven, nothing of
// the document is written and closing it asks nothing.
TEST_P(cheque_review_test, a_treasury_review_shows_the_whole_document_and_writes_nothing) {
    session.rights = {QStringLiteral("MENU_NAGAD_UPDATEABLE"), QStringLiteral("MENU_NAGAD_DELETEABLE"),
                      QStringLiteral("MENU_NAGAD_UPDATEABLE_FINAL"), QStringLiteral("MENU_NAGAD_ARTABAT_UPDATEABLE"),
                      QStringLiteral("MENU_AMKAN_ROYAT")};
    for (const review_case& c : review_cases()) {
        SCOPED_TRACE(c.screen);
        const QStringList before = stored();
        auto screen = review(c.kind);
        EXPECT_EQ(screen->objectName(), QLatin1String(c.screen));
        for (const char* name : c.names) EXPECT_NE(screen->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
        // The entry screen's person-account buttons are no part of a review, and the cheque
        // payment's invoices page holds its two lists without inner tabs.
        for (const char* name : {"sale_person", "kharid_person", "sale_person1", "kharid_person1"})
            if (auto* b = screen->findChild<QWidget*>(QLatin1String(name))) {
                EXPECT_TRUE(b->isHidden()) << name;
            }
        if (c.kind == treasury::cheque_payment_kind) {
            EXPECT_EQ(screen->findChild<QTabWidget*>(QStringLiteral("SSTab3")), nullptr);
        }
        // The cheque receipt's review: the cancelled mark and its picture in the header, the
        // finality button on the cheque page, the currency in a frame of its own.
        if (c.kind == treasury::cheque_receipt_kind) {
            QWidget* header = field<QWidget>(*screen, QStringLiteral("SSFrame4"));
            for (const char* name : {"mbatel", "Image1"})
                EXPECT_TRUE(header->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
            QWidget* cheques = field<QTabWidget>(*screen, QStringLiteral("SSTab2"))->widget(0);
            for (const char* name : {"final", "SSDBGrid1", "mcontrol_red", "mcontrol_green", "sum_money"})
                EXPECT_TRUE(cheques->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
            EXPECT_FALSE(cheques->isAncestorOf(field<QWidget>(*screen, QStringLiteral("mbatel"))));
            QWidget* currency = field<QWidget>(*screen, QStringLiteral("SSFrame6"));
            for (const char* name : {"mNO_DOLLAR", "mdollar_res", "mdollar_change"})
                EXPECT_TRUE(currency->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
            for (QLabel* l : field<QWidget>(*screen, QStringLiteral("SSFrame1"))->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("سند مالي")) {
                    EXPECT_TRUE(l->isHidden());
                }
        }
        for (const auto& [name, text] : c.texts) {
            QWidget* w = field<QWidget>(*screen, QLatin1String(name));
            if (!w) continue;
            const QString shown = qobject_cast<QComboBox*>(w) ? static_cast<QComboBox*>(w)->currentText()
                                                              : static_cast<QLineEdit*>(w)->text();
            EXPECT_EQ(shown, QString::fromUtf8(text)) << name;
        }
        EXPECT_EQ(field<widgets::data_grid>(*screen, QLatin1String(c.grid))->row_count(), c.rows);
        // One document is reviewed: the entry page and its picture, no search or list.
        auto* tabs = field<QTabWidget>(*screen, QStringLiteral("SSTab1"));
        EXPECT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(1), QString::fromUtf8(c.picture_tab));

        // No field takes typing, no grid an edit; of the buttons only the exit, the delivery mark
        // the reviewer's right allows and the reply's marks are open (not its save: no cartable row
        // opened it).
        for (QLineEdit* e : screen->findChildren<QLineEdit*>()) {
            if (!e->parentWidget() || !qobject_cast<QComboBox*>(e->parentWidget())) {
                EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
            }
        }
        for (QComboBox* box : screen->findChildren<QComboBox*>())
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        for (widgets::data_grid* g : screen->findChildren<widgets::data_grid*>()) {
            if (g->row_count() > 0) {
                EXPECT_FALSE(g->model()->flags(g->model()->index(0, 0)) & Qt::ItemIsEditable)
                    << g->objectName().toStdString();
            }
        }
        QStringList open;
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
            if (b->isEnabled() && !b->objectName().isEmpty() && b->objectName() != QLatin1String("m_exit") &&
                !qobject_cast<QTabBar*>(b->parentWidget()))
                open << b->objectName();
        open.sort();
        EXPECT_EQ(open.join(QLatin1Char(',')), QLatin1String(c.open));
        // The finality button only shows the state: a click opens nothing and writes nothing.
        field<QPushButton>(*screen, QStringLiteral("final"))->click();

        // The record flows refuse even when their buttons are pressed, whatever the rights.
        field<QLineEdit>(*screen, QStringLiteral("mserial"))->setText(QStringLiteral("1"));
        if (auto* babat = screen->findChild<QComboBox*>(QStringLiteral("mbabat")))
            babat->setEditText(QStringLiteral("تغيير"));
        else
            field(*screen, QStringLiteral("mbabat"))->setText(QStringLiteral("تغيير"));
        said.answers = {true, true, true};
        for (const char* name : {"m_update", "m_delete", "m_append"}) {
            auto* b = field<QPushButton>(*screen, QLatin1String(name));
            EXPECT_FALSE(b->isVisible());
            b->setEnabled(true);
            b->click();
        }
        auto* frame = qobject_cast<record_screen*>(screen.get());
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->has_unsaved_edits());
        screen->close();
        EXPECT_TRUE(said.questions.isEmpty()) << said.questions.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(), before);
    }
    // Opened without a cartable row, a review logs no viewing.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت'")), 0);
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The marks: shown only on a cheque receipt and on cash documents; on a cheque payment each is
// set by its right alone, stored at once, and the reply stays the cartable's.
// A document's amount takes 15 characters typed and 19 shown on the entry screens, 12 and 15 on
// their reviews.
TEST_P(cheque_review_test, the_amount_box_lengths_follow_entry_and_review) {
    struct amount_case {
        int kind;
        const char* box;
    };
    for (const amount_case& c : {amount_case{treasury::cash_receipt_kind, "mmoney_res"},
                                 amount_case{treasury::cash_payment_kind, "mmoney_pay"},
                                 amount_case{treasury::cheque_payment_kind, "mmoney_pay"}}) {
        SCOPED_TRACE(c.kind);
        const bool cash = c.kind == treasury::cash_receipt_kind || c.kind == treasury::cash_payment_kind;
        std::unique_ptr<QWidget> entry;
        if (cash)
            entry = std::make_unique<treasury::cash_screen>(session, c.kind);
        else
            entry = std::make_unique<treasury::cheque_screen>(session, c.kind);
        const std::unique_ptr<QWidget> reviewed = review(c.kind);
        for (const auto& [screen, typed, shown] :
             {std::tuple{entry.get(), 15, 19}, std::tuple{reviewed.get(), 12, 15}}) {
            QLineEdit* box = field(*screen, QString::fromLatin1(c.box));
            QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
            QCoreApplication::sendEvent(box, &in);
            EXPECT_EQ(box->maxLength(), typed) << screen->objectName().toStdString();
            QCoreApplication::sendEvent(box, &out);
            EXPECT_EQ(box->maxLength(), shown) << screen->objectName().toStdString();
        }
    }
}

TEST_P(cheque_review_test, the_reviewer_sets_only_the_marks_his_rights_allow) {
    struct mark_case {
        int kind;
        const char* right;  // the one treasury right of the reviewer
        const char* open;   // the one mark box enabled ('' none)
        const char* column;
    };
    const mark_case cases[] = {
        {treasury::cheque_receipt_kind, "MENU_NAGAD_CONTROL_GREEN", "", "control_green"},
        {treasury::cheque_payment_kind, "MENU_NAGAD_CONTROL_GREEN", "mcontrol_green", "control_green"},
        {treasury::cheque_payment_kind, "MENU_NAGAD_CONTROL_RED", "mcontrol_red", "control_red"},
        {treasury::cheque_payment_kind, "MENU_NAGAD_UPDATEABLE", "mtahvil", "tahvil"},
        {treasury::cheque_payment_kind, "MENU_NAGAD_DELETEABLE", "", "tahvil"},
        {treasury::cash_receipt_kind, "MENU_NAGAD_CONTROL_RED", "", "control_red"},
        {treasury::cash_payment_kind, "MENU_NAGAD_CONTROL_GREEN", "", "control_green"},
    };
    for (const mark_case& c : cases) {
        SCOPED_TRACE(std::string(c.right) + " " + std::to_string(c.kind));
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET control_red = 0, control_green = 0, tahvil = 0"));
        session.rights = {QLatin1String(c.right)};
        auto screen = review(c.kind);
        for (const char* name : {"mcontrol_red", "mcontrol_green", "mtahvil"}) {
            auto* box = screen->findChild<QCheckBox*>(QLatin1String(name));
            if (!box) continue;
            EXPECT_EQ(box->isEnabled(), QLatin1String(name) == QLatin1String(c.open)) << name;
            if (box->isEnabled()) box->click();
        }
        const QString where = QStringLiteral("no_sanad = %1 AND %2 = 1").arg(c.kind).arg(QLatin1String(c.column));
        EXPECT_EQ(count(conn(), QStringLiteral("nagad_sanad"), where), *c.open ? 1 : 0);
        // Without a cartable row to answer only the save is closed.
        for (const char* name : {"ok", "not_ok", "mpasokh"})
            EXPECT_TRUE(field<QWidget>(*screen, QLatin1String(name))->isEnabled()) << name;
        EXPECT_FALSE(field<QWidget>(*screen, QStringLiteral("m_save"))->isEnabled());
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The cheque payment review shows the description trimmed, a currency amount of 0 as "0.0", the
// company's captions on the approval marks, and the final state by the picture of `final`, whose
// caption stays (on the receipt review too).
TEST_P(cheque_review_test, a_cheque_review_shows_its_texts_marks_and_final_state_as_stored) {
    conn().exec(QStringLiteral("UPDATE nagad_setup SET title_red = 'مدير', title_green = 'حسابرس' WHERE company = 1"));
    conn().exec(
        QStringLiteral("UPDATE nagad_sanad SET babat = '  اجاره  ', attach = ' يادداشت ', dollar_pay = 0 WHERE no_sanad = 4"));
    struct final_case {
        int kind;
        const char* final;
        int picture;
    };
    for (const final_case& c : {final_case{treasury::cheque_payment_kind, "1", 2},
                                final_case{treasury::cheque_payment_kind, "0", 3},
                                final_case{treasury::cheque_receipt_kind, "1", 2}}) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.final);
        conn().exec(QStringLiteral("UPDATE nagad_sanad SET \"final\" = ? WHERE no_sanad = ?"),
                    {QLatin1String(c.final), c.kind});
        auto screen = review(c.kind);
        auto* final = field<QAbstractButton>(*screen, QStringLiteral("final"));
        EXPECT_EQ(widgets::shown_list_picture(final).number, c.picture);
        EXPECT_EQ(final->text(), QStringLiteral("قطعي نمودن"));
        if (c.kind != treasury::cheque_payment_kind) continue;
        EXPECT_EQ(field<QComboBox>(*screen, QStringLiteral("mbabat"))->currentText(), QStringLiteral("اجاره"));
        EXPECT_EQ(field(*screen, QStringLiteral("mdollar_pay"))->text(), QStringLiteral("0.0"));
        EXPECT_EQ(field(*screen, QStringLiteral("mattach"))->text(), QStringLiteral("يادداشت"));
        EXPECT_EQ(field<QCheckBox>(*screen, QStringLiteral("mcontrol_red"))->text(), QStringLiteral("مدير"));
        EXPECT_EQ(field<QCheckBox>(*screen, QStringLiteral("mcontrol_green"))->text(), QStringLiteral("حسابرس"));
    }
}

// A cash review shows the person, centre and project codes trimmed, keeps the automation
// letter hidden, gives the remark no caption, and on a payment shows a currency kind of 0 as
// nothing; the receipt review shows that kind as stored.
TEST_P(cheque_review_test, a_cash_review_shows_its_codes_trimmed_and_its_letter_hidden) {
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET person = ' 1001 ', center = ' 7 ', projeh = ' 8 ', "
                               "no_dollar = '0' WHERE no_sanad IN (1, 2)"));
    for (int kind : {treasury::cash_receipt_kind, treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        auto screen = review(kind);
        EXPECT_EQ(field(*screen, QStringLiteral("mperson_code"))->text(), QStringLiteral("1001"));
        EXPECT_EQ(field(*screen, QStringLiteral("mcenter_code"))->text(), QStringLiteral("7"));
        EXPECT_EQ(field(*screen, QStringLiteral("mprojeh_code"))->text(), QStringLiteral("8"));
        EXPECT_EQ(field<QLineEdit>(*screen, QStringLiteral("mNO_DOLLAR"))->text().trimmed(),
                  kind == treasury::cash_receipt_kind ? QStringLiteral("0") : QString());
        // Every value shows in a plain text box; only the hidden letter kind is a pick box.
        for (const char* name : {"person_list", "bank_list", "center_list", "projeh_list", "moein_list", "sorat_list",
                                 "mNO_DOLLAR", "mbabat", "mgharar"})
            EXPECT_TRUE(screen->findChild<QLineEdit*>(QLatin1String(name))) << name;
        QStringList picks;
        auto* inner = field<QTabWidget>(*screen, QStringLiteral("SSTab2"));
        for (QWidget* page : {field<QWidget>(*screen, QStringLiteral("SSFrame2")), inner->widget(0), inner->widget(1)})
            for (QComboBox* box : page->findChildren<QComboBox*>())
                if (!box->objectName().isEmpty()) picks << box->objectName();
        EXPECT_EQ(picks, QStringList{QStringLiteral("MNO_DABIR")});
        for (const char* name : {"MNO_DABIR", "MDABIR"})
            EXPECT_TRUE(field<QWidget>(*screen, QLatin1String(name))->isHidden()) << name;
        for (QLabel* l : screen->findChildren<QLabel*>())
            for (const char* hidden : {"نوع نامه", "رديف انديكاتور"})
                if (l->text() == QString::fromUtf8(hidden)) {
                    EXPECT_TRUE(l->isHidden()) << hidden;
                }
        for (QLabel* l : screen->findChildren<QLabel*>())
            if (l->text() == QStringLiteral("توضيحات")) {
                EXPECT_TRUE(l->isHidden());
            }
        for (const char* frame : {"SSFrame1", "Frame3"}) EXPECT_NE(screen->findChild<QWidget*>(QLatin1String(frame)), nullptr) << frame;
        QWidget* basic = field<QWidget>(*screen, QStringLiteral("Frame4"));
        for (const char* name : {"mdaftar", "mfish", "center_list", "projeh_list", "list_hasab_sanad", "moein_list",
                                 "mcontrol_red", "mcontrol_green", "final"})
            EXPECT_TRUE(basic->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
    }
    // The entry screen shows the code as stored.
    treasury::cash_screen entry(session, treasury::cash_receipt_kind, 1);
    EXPECT_EQ(field(entry, QStringLiteral("mperson_code"))->text(), QStringLiteral(" 1001 "));
}

// The cheque receipt review keeps layout files for its cheque and history grids only; the
// payment review keeps none. Their approval marks stand on light red and light green.
TEST_P(cheque_review_test, the_cheque_reviews_keep_the_layout_files_of_their_own_grids_only) {
    QTemporaryDir folder;
    session.layout_report_folder = folder.path();
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        auto screen = review(kind);
        resize_form_controls(screen.get(), 25, folder.path());
        EXPECT_NE(field<QCheckBox>(*screen, QStringLiteral("mcontrol_red"))->styleSheet().indexOf(QStringLiteral("255, 192, 192")), -1);
        EXPECT_NE(field<QCheckBox>(*screen, QStringLiteral("mcontrol_green"))->styleSheet().indexOf(QStringLiteral("192, 255, 192")), -1);
    }
    QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.grd")}, QDir::Files);
    files.sort();
    EXPECT_EQ(files, (QStringList{QStringLiteral("nagad_sanad_res_check_view.grd"), QStringLiteral("nagad_sanad_res_check_view1.grd")}));
    session.layout_report_folder.clear();
}

// On the cheque receipt review a click on the grid's only cheque reads its history again.
TEST_P(cheque_review_test, a_click_on_the_only_cheque_of_a_receipt_review_reads_its_history_again) {
    conn().exec(QStringLiteral("DELETE FROM nagad_sanad WHERE no_sanad = 3 AND check_hasab <> (SELECT MIN(check_hasab) "
                               "FROM nagad_sanad WHERE no_sanad = 3)"));
    auto screen = review(treasury::cheque_receipt_kind);
    auto* grid = field<widgets::data_grid>(*screen, QStringLiteral("SSDBGrid1"));
    auto* history = field<widgets::data_grid>(*screen, QStringLiteral("SSDBGrid2"));
    ASSERT_EQ(grid->row_count(), 1);
    const int before = history->row_count();
    const QString cheque = grid->text(0, QStringLiteral("check_number_old")).trimmed();
    conn().exec(QStringLiteral("INSERT INTO nagad_sanad_situation (company, serial, check_hasab, radif, situation_code, "
                               "situation_name, \"date\", bank, hasab) VALUES (1, 1, ?, 99, 3, 'x', '1403/06/01', 0, 0)"),
                {cheque});
    emit grid->clicked(grid->model()->index(0, 0));
    EXPECT_EQ(history->row_count(), before + 1);
}

// The cheque receipt review lists each cheque with its texts trimmed, its account's serial, and
// the endorsee's code only when a person on record has it; the history shows a voucher of 0 as
// "0" under the caption "وضعيت ".
TEST_P(cheque_review_test, a_cheque_receipt_review_lists_its_cheques_as_stored) {
    conn().exec(QStringLiteral("UPDATE nagad_sanad SET bank_hasab = ' ملت ', attach = ' يادداشت ', "
                               "babat_trans = ' بابت ', person_trans = '9999' WHERE no_sanad = 3"));
    conn().exec(QStringLiteral("UPDATE nagad_sanad_situation SET situation_name = ' نزد صندوق ', sorat_bank = ' ص1 ' "
                               "WHERE company = 1"));
    // The marks carry the company's titles, an empty one too.
    conn().exec(QStringLiteral("UPDATE nagad_setup SET title_red = '', title_green = 'حسابرس' WHERE company = 1"));
    auto screen = review(treasury::cheque_receipt_kind);
    EXPECT_EQ(field<QCheckBox>(*screen, QStringLiteral("mcontrol_red"))->text(), QString());
    EXPECT_EQ(field<QCheckBox>(*screen, QStringLiteral("mcontrol_green"))->text(), QStringLiteral("حسابرس"));
    auto* grid = field<widgets::data_grid>(*screen, QStringLiteral("SSDBGrid1"));
    ASSERT_GT(grid->row_count(), 0);
    const qint64 bank =
        conn().scalar(QStringLiteral("SELECT bank FROM nagad_sanad WHERE no_sanad = 3 ORDER BY radif")).toLongLong();
    const std::pair<const char*, QString> cells[] = {
        {"bank", QStringLiteral("ملت")},         {"desc", QStringLiteral("يادداشت")},
        {"babat_trans", QStringLiteral("بابت")}, {"person_code_trans", QString()},
        {"hasab_code", QString::number(bank)},   {"situation_copy", QString()}};
    for (const auto& [column, text] : cells) EXPECT_EQ(grid->text(0, QLatin1String(column)), text) << column;
    // The review's twenty columns, in the order its saved layout numbers them: the entry
    // screen's transfer account is not among them.
    EXPECT_EQ(grid->column_names(),
              (QStringList{"CHECK_NUMBER", "RASEAD_DATE", "MONEY", "situation", "date", "hasab", "bank", "shoab",
                           "number_hasab", "city", "sorat", "desc", "sanad", "person_trans", "babat_trans",
                           "person_code_trans", "hasab_code", "situation_copy", "daftar", "check_number_old"}));
    auto* history = field<widgets::data_grid>(*screen, QStringLiteral("SSDBGrid2"));
    EXPECT_EQ(history->column(QStringLiteral("situation")).caption, QStringLiteral("وضعيت "));
    ASSERT_GT(history->row_count(), 0);
    EXPECT_EQ(history->text(0, QStringLiteral("sanad")), QStringLiteral("0"));
    // The history's texts trimmed; its date and the referrals' sending date carry the date mask.
    EXPECT_EQ(history->text(0, QStringLiteral("situation")), QStringLiteral("نزد صندوق"));
    EXPECT_EQ(history->text(0, QStringLiteral("sorat_bank")), QStringLiteral("ص1"));
    EXPECT_EQ(history->column(QStringLiteral("date")).format, QStringLiteral("####/##/##"));
    EXPECT_EQ(field<widgets::data_grid>(*screen, QStringLiteral("SSDBGrid_auto"))->column(QStringLiteral("date")).entry_mask,
              QStringLiteral("####/##/##"));
    for (const char* column : {"person_trans", "babat_trans", "radif"})
        EXPECT_FALSE(history->column(QLatin1String(column)).visible) << column;
}

// Neither review carries the entry screen's tools or its action log; the received cheque's
// review has no statement page.
TEST_P(cheque_review_test, a_cheque_review_leaves_out_the_entry_screens_tools) {
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind}) {
        SCOPED_TRACE(kind);
        auto screen = review(kind);
        for (const char* name : {"SSCommand1", "SSCommand3", "SSCommand7", "SSCommand8", "SSCommand15",
                                 "SSCommand_babat", "insert_row", "del_row", "Command1", "m_update1", "m_delete1",
                                 "history", "check_Frame"}) {
            auto* w = screen->findChild<QWidget*>(QLatin1String(name));
            EXPECT_TRUE(!w || w->isHidden()) << name;
        }
        bool statement_page = false;
        for (QTabWidget* t : screen->findChildren<QTabWidget*>())
            for (int i = 0; i < t->count(); ++i)
                statement_page = statement_page || t->tabText(i) == QStringLiteral("صورت وضعيت و تنخواه");
        EXPECT_EQ(statement_page, kind == treasury::cheque_payment_kind);
        // The receipt's cheque page holds the grid, the total, the marks and the finality button:
        // not the entry's referral button and cashier-control label beside the marks.
        if (kind == treasury::cheque_receipt_kind) {
            QWidget* page = field<QWidget>(*screen, QStringLiteral("mcontrol_red"))->parentWidget();
            for (const char* name : {"m_auto", "mnagad_control_pos"}) {
                auto* w = page->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
                EXPECT_TRUE(!w || w->isHidden()) << name;
            }
        }
        // The payment's pages: the basic data, the centre, project, statement and contract frame,
        // the invoices, the automation.
        if (kind == treasury::cheque_payment_kind) {
            auto* inner = field<QTabWidget>(*screen, QStringLiteral("SSTab2"));
            QStringList pages;
            for (int i = 0; i < inner->count(); ++i) pages << inner->tabText(i);
            EXPECT_EQ(pages, (QStringList{QStringLiteral("اطلاعات پايه"), QStringLiteral("صورت وضعيت و تنخواه"),
                                          QStringLiteral("فاکتورهاي خريد و فروش"), QStringLiteral("اتوماسيون / تاييد سند")}));
            EXPECT_TRUE(inner->widget(1)->isAncestorOf(field<QWidget>(*screen, QStringLiteral("center_list"))));
            EXPECT_TRUE(inner->widget(2)->isAncestorOf(field<QWidget>(*screen, QStringLiteral("SSDBGrid4"))));
            // The header holds the cheque and its clearing; the basic page the rest of its data.
            QWidget* header = field<QWidget>(*screen, QStringLiteral("mserial"))->parentWidget();
            for (const char* name : {"mmoney_pay", "mnumber_check", "mresead_date", "mhamel", "list_hasab_sanad",
                                     "mbatel", "mvosol", "mreturn", "mvosol_date", "msorat_bank", "list_hasab_sanad1"})
                EXPECT_TRUE(header->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
            for (const char* name : {"mdaftar", "moein_list", "mNO_DOLLAR", "mdollar_pay", "mdollar_change",
                                     "mcontrol_red", "mcontrol_green", "mtahvil", "mother", "mattach"})
                EXPECT_TRUE(inner->widget(0)->isAncestorOf(field<QWidget>(*screen, QLatin1String(name)))) << name;
            // Each frame holds its own boxes; the invoices page holds the two grids without totals.
            const std::pair<const char*, std::vector<const char*>> frames[] = {
                {"SSFrame1", {"mNO_DOLLAR", "mdollar_pay", "mdollar_change"}},
                {"SSFrame2", {"center_list", "sorat_list"}},
                {"SSFrame3", {"projeh_list", "mgharar"}},
                {"SSFrame6", {"mreturn", "mvosol", "mvosol_date", "msorat_bank", "list_hasab_sanad1"}}};
            for (const auto& [frame, names] : frames)
                for (const char* name : names)
                    EXPECT_TRUE(field<QWidget>(*screen, QLatin1String(frame))
                                    ->isAncestorOf(field<QWidget>(*screen, QLatin1String(name))))
                        << frame << " " << name;
            for (const char* name : {"sum_zavlin", "sum_kharid"})
                EXPECT_TRUE(field<QWidget>(*screen, QLatin1String(name))->isHidden()) << name;
        }
        // The payment's remark has its two picture buttons, which do nothing.
        if (kind == treasury::cheque_payment_kind)
            for (const char* name : {"attach", "image_nameh"}) {
                auto* b = field<QPushButton>(*screen, QLatin1String(name));
                if (b) b->click();
            }
    }
}

// A company without a document of the kind opens every review empty, its serial "0" and its
// date the empty mask; the payment's book number is left empty.
TEST_P(cheque_review_test, a_review_without_a_document_of_its_kind_shows_serial_0) {
    conn().exec(QStringLiteral("DELETE FROM nagad_sanad"));
    for (int kind : {treasury::cheque_receipt_kind, treasury::cheque_payment_kind, treasury::cash_receipt_kind,
                     treasury::cash_payment_kind}) {
        SCOPED_TRACE(kind);
        auto screen = review(kind);
        EXPECT_EQ(field(*screen, QStringLiteral("mserial"))->text(), QStringLiteral("0"));
        if (kind == treasury::cheque_payment_kind || kind == treasury::cash_payment_kind) {
            EXPECT_EQ(field(*screen, QStringLiteral("mdaftar"))->text(), QString());
        }
        EXPECT_FALSE(field<QWidget>(*screen, QStringLiteral("m_save"))->isEnabled());
    }
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// Opened from the cartable on the referred document, the reply is written and the review closes.
TEST_P(cheque_review_test, a_cheque_review_answers_the_cartable_row_that_opened_it) {
    conn().exec(
        QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, \"no\", pasokh, mozoh, faras, girandeh) "
                       "VALUES (7, 1, 1, '17', '', 'بررسي', 'فرستنده', 'كاربر')"));
    QString marked;
    cartable_link::set_answer_listener([&](qint64, const QString& answer) { marked = answer; });
    treasury::review_context context;
    context.inbox = 7;
    context.document = 1;
    context.sender = QStringLiteral("فرستنده");
    context.kind_text = QStringLiteral("پرداخت چک");
    auto screen = review(treasury::cheque_payment_kind, context);
    screen->show();
    // Opened from the cartable on its own document, the review logs that it was seen.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت' AND attach = ?"),
                    {QStringLiteral(" سند پرداخت چک به شماره سريال  1 ارجاع شده از فرستنده")}),
              1);
    field<QCheckBox>(*screen, QStringLiteral("ok"))->click();
    EXPECT_EQ(field<QPlainTextEdit>(*screen, QStringLiteral("mpasokh"))->toPlainText(), QStringLiteral("سند تاييد شد"));
    said.answers = {true};
    field<QPushButton>(*screen, QStringLiteral("m_save"))->click();
    cartable_link::set_answer_listener({});
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox"), QStringLiteral("serial = 7 AND pasokh = 'سند تاييد شد'")), 1);
    EXPECT_EQ(marked, QStringLiteral("سند تاييد شد"));
    EXPECT_FALSE(screen->isVisible());
}

// Opened from the answered or sent lists of the cartable, a review only shows the document and
// logs that it was seen, when it shows the very document of the row.
TEST_P(cheque_review_test, a_review_opened_from_an_answered_row_logs_its_viewing_of_that_document) {
    treasury::register_review_screens();
    session_state& shared = current_session();
    const session_state kept = shared;
    shared = session;
    struct row_case {
        qint64 document;
        int logged;
    } const cases[] = {{1, 1}, {9, 0}};  // document 9 is gone: the latest one is shown instead
    for (const row_case& c : cases) {
        SCOPED_TRACE(c.document);
        conn().exec(QStringLiteral("DELETE FROM dabir_carbar_control"));
        cartable_link::item item;
        item.document = c.document;
        item.kind = 14;
        item.kind_text = QStringLiteral("دريافت نقدي");
        item.sender = QStringLiteral("فرستنده");
        item.answer = QStringLiteral("تاييد شد");
        cartable_link::hand_over(item);
        std::unique_ptr<QWidget> screen(screen_registry::create(QStringLiteral("nagad_sanad_res_nagad_view")));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = 'رويت' AND attach = ?"),
                        {QStringLiteral(" سند دريافت نقدي به شماره سريال  1 ارجاع شده از فرستنده")}),
                  c.logged);
        EXPECT_FALSE(field<QPushButton>(*screen, QStringLiteral("m_save"))->isEnabled());
        // The answer the row holds is shown.
        EXPECT_EQ(field<QPlainTextEdit>(*screen, QStringLiteral("mpasokh"))->toPlainText(), QStringLiteral("تاييد شد"));
    }
    shared = kept;
    EXPECT_TRUE(said.errors.isEmpty()) << said.errors.join(QLatin1Char('|')).toStdString();
}

// The one reply path of every review: with the cartable closed nothing is written and the review
// closes; a reply without a choice is refused and the review stays for it; a write that fails is
// rolled back and closes the review; a row of another kind opens no reply at all.
TEST_P(cheque_review_test, a_treasury_reply_writes_only_for_its_open_row_and_a_failed_write_closes_the_review) {
    conn().exec(
        QStringLiteral("INSERT INTO dabir_inbox (serial, sanad, company, \"no\", pasokh, mozoh, faras, girandeh) "
                       "VALUES (7, 1, 1, '14', '', 'بررسي', 'فرستنده', 'كاربر')"));
    struct reply_case {
        const char* what;
        int kind;
        const char* kind_text;
        bool cartable_open, ticked, failing, sendable, closes;
    } const cases[] = {
        {"cartable closed", treasury::cash_receipt_kind, "دريافت نقدي", false, true, false, true, true},
        {"no choice: refused", treasury::cash_receipt_kind, "دريافت نقدي", true, false, false, true, false},
        {"failed write", treasury::cash_receipt_kind, "دريافت نقدي", true, true, true, true, true},
        {"a row of another kind", treasury::cheque_receipt_kind, "پرداخت چک", true, true, false, false, false},
    };
    for (const reply_case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList before = stored();
        if (c.cartable_open) cartable_link::set_answer_listener([](qint64, const QString&) {});
        treasury::review_context context;
        context.inbox = 7;
        context.document = 1;
        context.sender = QStringLiteral("فرستنده");
        context.kind_text = QString::fromUtf8(c.kind_text);
        auto screen = review(c.kind, context);
        screen->show();
        if (c.failing) conn().exec(QStringLiteral("ALTER TABLE dabir_carbar_control RENAME TO carbar_control_away"));
        auto* send = field<QPushButton>(*screen, QStringLiteral("m_save"));
        EXPECT_EQ(send->isEnabled(), c.sendable);
        if (c.ticked && field<QCheckBox>(*screen, QStringLiteral("ok"))->isEnabled())
            field<QCheckBox>(*screen, QStringLiteral("ok"))->click();
        said.answers = {true};
        if (send->isEnabled()) send->click();
        EXPECT_EQ(screen->isVisible(), !c.closes);
        if (c.failing) conn().exec(QStringLiteral("ALTER TABLE carbar_control_away RENAME TO dabir_carbar_control"));
        EXPECT_EQ(stored(), before) << "nothing written";
        EXPECT_EQ(said.errors.size(), c.failing ? 1 : 0) << "the failure reported";
        EXPECT_EQ(said.messages.size(), c.ticked ? 0 : 1) << "the refusal said";
        said.errors.clear();
        said.messages.clear();
        cartable_link::set_answer_listener({});
    }
}

ZAVLIN_BOTH_BACKENDS(cheque_review_test);

}  // namespace
