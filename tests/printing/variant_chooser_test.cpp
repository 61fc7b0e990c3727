// The print-variant choosers: the answer each button leaves, the line limits of the two choosers
// that have one, and a fresh start at the first option every time.
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>
#include <utility>

#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/screen_registry.h"
#include "printing/invoice_print_screens.h"
#include "printing/sale_variant_chooser.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_shown_documents.h"
#include "shell/shell_state.h"

using printing::sale_variant_chooser;

namespace {

// Walks the chooser list for an exact name match. An unknown name records a non-fatal failure and
// yields an empty variant, so the calling test runs on and its later expectations fail as well.
sale_variant_chooser::variant variant_named(const QString& name) {
    for (const auto& s : sale_variant_chooser::all())
        if (s.name == name) return s;
    ADD_FAILURE() << "no chooser " << name.toStdString();
    return {};
}

// The button must exist under this object name, because the pointer findChild returns is used
// without a check.
void click(QWidget& d, const char* name) {
    d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

}  // namespace

TEST(variant_chooser, answers_the_position_of_the_chosen_option_or_zero) {
    printing::register_invoice_prints();
    for (const char* name : {"sale_quvan_report", "sale_alvena_report", "sale_teksil_report", "sale_henvo_report",
                             "sale_merto_report", "sale_dornab_report", "sale_dornab_report2", "sale_fimra_report"})
        EXPECT_TRUE(screen_registry::has(QString::fromLatin1(name))) << name;

    // One press of a button: the line count the chooser is told, the radio button picked first,
    // the button clicked, the answer then found in the session and whether a message must have
    // appeared.
    struct row {
        const char* chooser;
        int lines;
        const char* option;  // nullptr: confirm at once
        const char* button;
        int answer;
        bool refused;
    };
    // The limits are tested on both sides: 9 lines pass and 10 are refused for sale_dornab_report,
    // 7 pass and 8 are refused for sale_dornab_report2. Cancelling after a choice answers 0, not
    // the choice.
    const row rows[] = {
        {"sale_quvan_report", 3, nullptr, "ok", 1, false},
        {"sale_quvan_report", 3, "Option4", "ok", 4, false},
        {"sale_henvo_report", 3, "Option3", "anseraf", 0, false},
        {"sale_dornab_report", 9, "Option2", "ok", 2, false},
        {"sale_dornab_report", 10, nullptr, "ok", 0, true},
        {"sale_dornab_report2", 7, "Option3", "ok", 3, false},
        {"sale_dornab_report2", 8, nullptr, "ok", 0, true},
        {"sale_fimra_report", 3, nullptr, "ok", 1, false},
        {"sale_fimra_report", 3, "Option2", "ok", 2, false},
        {"sale_fimra_report", 3, "Option2", "anseraf", 0, false},
    };
    for (const row& r : rows) {
        // Made anew inside the loop, so messages.size() counts this row's messages alone.
        scripted_prompts prompts;
        // The answer lives in the shared session, so it is cleared here; otherwise the previous
        // row's answer could pass for this one.
        shell_session().sanad_print_variant = 0;
        const int lines = r.lines;
        // The chooser gets a callback for the line count, not a number. The lambda holds its own
        // copy of the count.
        sale_variant_chooser d(variant_named(QString::fromLatin1(r.chooser)), [lines] { return lines; });
        // The first option is already checked, which is why the accepted rows with a null option
        // expect the answer 1.
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
        if (r.option) d.findChild<QRadioButton*>(QString::fromLatin1(r.option))->setChecked(true);
        click(d, r.button);
        EXPECT_EQ(shell_session().sanad_print_variant, r.answer) << r.chooser << " " << r.lines;
        EXPECT_EQ(prompts.messages.size(), r.refused ? 1 : 0) << r.chooser << " " << r.lines;
        if (r.refused) {
            // The expected limit follows from the name's last character: sale_dornab_report2 ends
            // in 2 and gives 7, sale_dornab_report gives 9. A further chooser with a limit would
            // need its own case here.
            const QString limit = QString::fromLatin1(r.chooser).endsWith(u'2') ? QStringLiteral("7")
                                                                                 : QStringLiteral("9");
            EXPECT_EQ(prompts.messages.value(0), QStringLiteral(" تعداد رديفهاي سند فاکتور فروش بيش از ") + limit +
                                                     QStringLiteral(" رديف ميباشد \r\r امکان چاپ آن وجود ندارد "));
            // Still open with its choice; cancel answers 0.
            click(d, "anseraf");
            EXPECT_EQ(shell_session().sanad_print_variant, 0);
        }
    }
    const auto quvan = variant_named(QStringLiteral("sale_quvan_report"));
    EXPECT_EQ(quvan.caption, QStringLiteral(" فرم چاپي فاکتور و پيش فاکتور فروش & فروش "));
    // The list counts from 0 while the answers count from 1, so value(3) is the text of Option4,
    // whose answer is 4.
    EXPECT_EQ(quvan.options.value(3), QStringLiteral("چند صفحه اي"));
    const auto fimra = variant_named(QStringLiteral("sale_fimra_report"));
    EXPECT_EQ(fimra.caption, QStringLiteral(" فرم چاپي پيش فاکتور فروش & فروش "));
    EXPECT_EQ(fimra.options, (QStringList{QStringLiteral(" پيش فاکتور شماره 1"), QStringLiteral(" پيش فاکتور شماره 2")}));
}

namespace {

// An invoice screen as the choosers find it: its lines grid and nothing more.
class lines_only_invoice : public QWidget, public sales::shown_invoice {
public:
    // The parent owns this screen and the screen owns its grid, so the lines pointer stays valid
    // as long as the screen does.
    explicit lines_only_invoice(QWidget* parent) : QWidget(parent) {
        lines = new widgets::data_grid(this);
        lines->setObjectName(QStringLiteral("SSDBGrid1"));
        lines->set_columns({widgets::make_column("part", QStringLiteral("كد كالا"), 80),
                            widgets::make_column("unit", QStringLiteral("واحد"), 60)});
    }
    sales::sale_invoice read_invoice() override { return {}; }
    const sales::sale_invoice& loaded() const override { return invoice_; }
    const sales::invoice_totals& totals() const override { return totals_; }
    const sales::sale_settings& settings() const override { return settings_; }
    widgets::data_grid* lines;

private:
    // Default values, held as members because the accessors above return references and need
    // something that outlives the call.
    sales::sale_invoice invoice_;
    sales::invoice_totals totals_;
    sales::sale_settings settings_;
};

}  // namespace

// The line limit counts the invoice's lines, the rows with an item: the row the next line is
// being typed into (with a unit already shown) is none.
TEST(variant_chooser, the_line_limit_counts_the_rows_with_an_item) {
    printing::register_invoice_prints();
    // The deciding case is 9 lines with 1 empty row: the grid then holds 10 rows, yet the print
    // must be accepted. With 10 lines it is refused whether or not an empty row follows.
    for (const auto& [lines, empty_rows, refused] : {std::tuple{9, 1, false}, std::tuple{9, 0, false},
                                                     std::tuple{10, 1, true}, std::tuple{10, 0, true}}) {
        QWidget main_window;
        auto* invoice = new lines_only_invoice(&main_window);
        for (int i = 0; i < lines; ++i) invoice->lines->add_row({QStringLiteral("P%1").arg(i), QStringLiteral("عدد")});
        for (int i = 0; i < empty_rows; ++i) invoice->lines->add_row({QString(), QStringLiteral("عدد")});
        scripted_prompts prompts;
        shell_session().sanad_print_variant = 0;
        // Declared after main_window and so destroyed before it, which keeps the unique_ptr from
        // deleting a chooser its parent window has already deleted.
        std::unique_ptr<QWidget> d(screen_registry::create(QStringLiteral("sale_dornab_report"), &main_window));
        ASSERT_NE(d, nullptr);
        click(*d, "ok");
        EXPECT_EQ(shell_session().sanad_print_variant, refused ? 0 : 1) << lines << " " << empty_rows;
        EXPECT_EQ(prompts.messages.size(), refused ? 1 : 0) << lines << " " << empty_rows;
    }
}

// Confirm and cancel are pictures without captions; their words stay in the tips.
TEST(variant_chooser, confirm_and_cancel_are_picture_buttons) {
    for (const auto& v : sale_variant_chooser::all()) {
        // No button is pressed here, so the line count handed over plays no part.
        sale_variant_chooser d(v, [] { return 0; });
        for (const auto& [name, tip] : {std::pair{"ok", "تاييد"}, std::pair{"anseraf", "انصراف"}}) {
            auto* b = d.findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_TRUE(b->text().isEmpty()) << v.name.toStdString() << " " << name;
            EXPECT_FALSE(b->icon().isNull()) << v.name.toStdString() << " " << name;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        }
    }
}

// Shown enlarged by the zoom factor, the chooser stands centred across the screen's free area by
// its enlarged width, and a quarter of the room its designed height leaves down.
TEST(variant_chooser, an_enlarged_chooser_is_centred_by_its_shown_size) {
    // The zoom is session-wide. It is put back to 0 before the first ASSERT below, so a failed
    // assertion cannot leave later tests enlarged.
    current_session().zoom = 25;
    sale_variant_chooser d(variant_named(QStringLiteral("sale_quvan_report")), [] { return 1; });
    const QSize designed = d.sizeHint().expandedTo(d.minimumSize());  // before show_form enlarges it
    QRect shown;
    // The geometry has to be taken while the dialog is open, so a timer reads it from inside
    // show_form's event loop and then rejects the dialog, which lets show_form return. An invalid
    // frame leaves an empty rectangle, and the ASSERT below catches that.
    QTimer::singleShot(50, &d, [&] {
        shown = d.frameGeometry().isValid() ? d.geometry() : QRect();
        d.reject();
    });
    show_form(&d);
    current_session().zoom = 0;
    ASSERT_TRUE(shown.isValid());
    EXPECT_GT(shown.width(), designed.width());
    const QRect a = d.screen()->availableGeometry();
    // With a free area 1920 wide starting at 0 and a chooser shown 500 wide, x is (1920 - 500) / 2
    // = 710. The tolerance of 2 pixels absorbs rounding.
    EXPECT_NEAR(shown.x(), a.x() + (a.width() - shown.width()) / 2, 2);
    // Its designed height is the shown one without the zoom's growth.
    EXPECT_NEAR(shown.y(), a.y() + (a.height() - shown.height() * 100 / 125) / 4, 2);
}
