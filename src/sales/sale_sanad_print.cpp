// Printing the found invoices (`SSCommand16`): every invoice of the search's list is loaded into
// the screen in turn and printed by the invoice's print rule in the layouts of the company's form
// number, with the stock-slip sheet where that form has one. The layouts come from the print
// registry; a layout that is not built yet prints nothing and is named once at the end.

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "library/print_layouts.h"
#include "library/screen_registry.h"
#include "library/user_prompts.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_sanad.h"
#include "shell/print_rules.h"
#include "shell/shell_state.h"

using namespace Qt::StringLiterals;

namespace sales {

namespace {

// The invoice screen as the print rules read it.
class invoice_print_screen : public print_screen {
public:
    explicit invoice_print_screen(QWidget& s) : s_(s) {}
    QString name() const override { return u"SALE_SANAD"_s; }
    int grid_rows(const QString& grid) const override {
        auto* g = s_.findChild<widgets::data_grid*>(grid);
        return g ? g->row_count() : 0;
    }
    bool checked(const QString& box) const override {
        auto* b = s_.findChild<QCheckBox*>(box);
        return b && b->isChecked();
    }
    int tab_index() const override {
        auto* t = s_.findChild<QTabWidget*>(u"SSTab1"_s);
        return t ? t->currentIndex() : -1;
    }
    QString focus_name() const override { return QString(); }
    QString text(const QString& control) const override {
        auto* e = s_.findChild<QLineEdit*>(control);
        return e ? e->text() : QString();
    }
    bool column_visible(const QString& grid, const QString& field) const override {
        auto* g = s_.findChild<widgets::data_grid*>(grid);
        return g && g->column_index(field) >= 0 && g->column(field).visible;
    }

private:
    QWidget& s_;
};

// The run's answers: the form number from the screen, one variant for the whole run, and the
// stock-slip question ending the run when it is not answered yes.
class run_host : public print_host {
public:
    explicit run_host(QWidget* screen) : screen_(screen) {}
    std::optional<int> setting(main_window_store::setting which) override {
        if (which != main_window_store::setting::sale_form_factor) return std::nullopt;
        bool ok = false;
        const int form = screen_->findChild<QLineEdit*>(u"form_factor"_s)->text().trimmed().toInt(&ok);
        return ok ? std::optional<int>(form) : std::nullopt;
    }
    int run_chooser(const QString& chooser) override {
        if (variant_) return *variant_;
        shell_session().sanad_print_variant = 0;
        if (QWidget* w = screen_registry::create(chooser, screen_)) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
            delete w;
        } else {
            missing << chooser;
        }
        variant_ = shell_session().sanad_print_variant;
        return *variant_;
    }
    bool ask_yes_no(const QString& question) override {
        const bool yes = active_prompts().yes_no(screen_, question);
        if (!yes && question == print_rules::stock_slip_question()) stopped = true;
        return yes;
    }
    void run_comment(const QString&) override {}
    void show_layout(const QString& layout) override {
        if (!print_layouts::show(layout, screen_) && !missing.contains(layout)) missing << layout;
    }
    bool accept_overflow(int lines, int capacity) override {
        return active_prompts().yes_no(screen_, print_rules::overflow_question(lines, capacity));
    }

    bool stopped = false;
    QStringList missing;

private:
    QWidget* screen_;
    std::optional<int> variant_;
};

}  // namespace

void sale_sanad::print_found_invoices() {
    if (results_->row_count() == 0) {
        active_prompts().message(this, u" اطلاعاتي براي چاپ وجود ندارد "_s);
        return;
    }
    if (!active_prompts().yes_no(this, u" آيا شما مطمئن هستيد ..... ادامه "_s)) return;
    if (!may_drop_unsaved()) return;
    invoice_print_screen screen(*this);
    run_host host(this);
    const int rows = results_->row_count();
    for (int r = 0; r < rows && !host.stopped; ++r) {
        results_->set_current(r, u"serial"_s);
        const qint64 serial = results_->text(r, u"serial"_s).trimmed().toLongLong();
        show_serial(serial);
        if (mode() != screen_mode::shown || shown_serial() != serial) {
            active_prompts().notice(this, u" شماره سند "_s + QString::number(serial) + u" وجود ندارد "_s);
            continue;
        }
        print_rules::apply(screen, host);
    }
    if (!host.stopped) results_->set_current(0, u"serial"_s);
    if (!host.missing.isEmpty())
        active_prompts().notice(this, u" فرم چاپي اين صفحه هنوز آماده نشده است "_s + host.missing.join(u"، "_s));
}

}  // namespace sales
