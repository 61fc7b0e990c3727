// The main window's print rules and the invoice print registry name the same layouts for every
// invoice form number, line count and chooser answer, so that preview printing (through the
// rules) and direct printing and PDF files (through the registry) print the same invoice alike.
#include <gtest/gtest.h>

#include "printing/invoice_print_registry.h"
#include "shell/print_rules.h"

namespace {

struct invoice_screen : print_screen {
    int lines = 0;
    QString name() const override { return QStringLiteral("sale_sanad"); }
    int grid_rows(const QString& grid) const override { return grid == QStringLiteral("SSDBGrid1") ? lines : 0; }
    bool checked(const QString&) const override { return false; }
    int tab_index() const override { return -1; }
    QString focus_name() const override { return {}; }
    QString text(const QString&) const override { return {}; }
    bool column_visible(const QString&, const QString&) const override { return true; }
};

struct recording_host : print_host {
    int form = 0, answer = 0;
    QStringList shown;
    std::optional<int> setting(main_window_store::setting) override { return form; }
    int run_chooser(const QString&) override { return answer; }
    bool ask_yes_no(const QString&) override { return true; }
    void run_comment(const QString&) override {}
    void show_layout(const QString& layout) override { shown << layout; }
    bool accept_overflow(int, int) override { return true; }
};

}  // namespace

TEST(invoice_registry, agrees_with_the_print_rules_for_every_form_number) {
    for (int form = -1; form <= 62; ++form)
        for (int lines : {0, 1, 10, 11, 21, 30})
            for (int answer : {0, 1, 2, 3, 4}) {
                if (answer > 0 && printing::invoice_chooser(form).isEmpty()) continue;
                invoice_screen s;
                s.lines = lines;
                recording_host h;
                h.form = form;
                h.answer = answer;
                print_rules::apply(s, h);
                QStringList planned;
                for (const auto& p : printing::plan_invoice_print(form, lines, answer, printing::print_mode::preview))
                    planned << p.layout;
                EXPECT_EQ(h.shown, planned) << "form " << form << " lines " << lines << " answer " << answer;
            }
}
