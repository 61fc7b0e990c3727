// The print-variant choosers: the answer each button leaves, the line limits of the two choosers
// that have one, and a fresh start at the first option every time.
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "library/scripted_prompts.h"
#include "library/screen_registry.h"
#include "printing/invoice_print_screens.h"
#include "printing/sale_variant_chooser.h"
#include "shell/shell_state.h"

using printing::sale_variant_chooser;

namespace {

sale_variant_chooser::variant variant_named(const QString& name) {
    for (const auto& s : sale_variant_chooser::all())
        if (s.name == name) return s;
    ADD_FAILURE() << "no chooser " << name.toStdString();
    return {};
}

void click(QWidget& d, const char* name) {
    d.findChild<QPushButton*>(QString::fromLatin1(name))->click();
}

}  // namespace

TEST(variant_chooser, answers_the_position_of_the_chosen_option_or_zero) {
    printing::register_invoice_prints();
    for (const char* name : {"sale_quvan_report", "sale_alvena_report", "sale_teksil_report", "sale_henvo_report",
                             "sale_merto_report", "sale_dornab_report", "sale_dornab_report2", "sale_fimra_report"})
        EXPECT_TRUE(screen_registry::has(QString::fromLatin1(name))) << name;

    struct row {
        const char* chooser;
        int lines;
        const char* option;  // nullptr: confirm at once
        const char* button;
        int answer;
        bool refused;
    };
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
        scripted_prompts prompts;
        shell_session().sanad_print_variant = 0;
        const int lines = r.lines;
        sale_variant_chooser d(variant_named(QString::fromLatin1(r.chooser)), [lines] { return lines; });
        EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
        if (r.option) d.findChild<QRadioButton*>(QString::fromLatin1(r.option))->setChecked(true);
        click(d, r.button);
        EXPECT_EQ(shell_session().sanad_print_variant, r.answer) << r.chooser << " " << r.lines;
        EXPECT_EQ(prompts.messages.size(), r.refused ? 1 : 0) << r.chooser << " " << r.lines;
        if (r.refused) {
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
    EXPECT_EQ(quvan.options.value(3), QStringLiteral("چند صفحه اي"));
    const auto fimra = variant_named(QStringLiteral("sale_fimra_report"));
    EXPECT_EQ(fimra.caption, QStringLiteral(" فرم چاپي پيش فاکتور فروش & فروش "));
    EXPECT_EQ(fimra.options, (QStringList{QStringLiteral(" پيش فاکتور شماره 1"), QStringLiteral(" پيش فاکتور شماره 2")}));
}
