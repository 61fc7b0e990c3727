/*
 * Provides one dialog in three variants, one exporting a range of invoices and two importing them,
 * and registers each under its own screen name. The kind given at construction decides the title,
 * the controls and the source behind `choose`; run() tests the same kind again to pick the
 * operation. The two serial boxes exist for the export alone and stay null otherwise. run()
 * gathers the input, asks `choose` for a path, passes the work to a sale_exchange made for that
 * one click and turns exceptions into prompts.
 */
#include "salesmgmt/sale_exchange_screens.h"

#include <QApplication>
#include <algorithm>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "library/find_file.h"
#include "library/input_checks.h"
#include "library/path_rules.h"
#include "library/refusal.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/named_controls.h"
#include "salesmgmt/sale_exchange.h"

namespace salesmgmt {

namespace {

// Each screen is titled as the sales settings' button that opens it.
QString caption_of(sale_exchange_kind k) {
    switch (k) {
        case sale_exchange_kind::export_range: return QStringLiteral("انتقال اسناد فروش");
        case sale_exchange_kind::import_files: return QStringLiteral("دريافت اسناد فروش");
        case sale_exchange_kind::import_workbook: return QStringLiteral("دريافت اسناد فروش از طريق فايل اکسل");
    }
    return {};
}

// The name serves three times: as the key under which the screen is registered, as the dialog's
// object name and as the name handed over with an unexpected error. It must therefore differ for
// each kind.
QString name_of(sale_exchange_kind k) {
    switch (k) {
        case sale_exchange_kind::export_range: return QStringLiteral("sale_export");
        case sale_exchange_kind::import_files: return QStringLiteral("sale_import");
        case sale_exchange_kind::import_workbook: return QStringLiteral("sale_import_excel");
    }
    return {};
}

// Shows the wait cursor for as long as the object lives. Qt stacks override cursors, so each set
// needs its own restore; the destructor supplies it on an early return and on an exception too.
struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

sale_exchange_screen::sale_exchange_screen(session_state& s, sale_exchange_kind kind, QWidget* parent)
    : QDialog(parent), s_(s), kind_(kind) {
    setObjectName(name_of(kind));
    setWindowTitle(caption_of(kind));
    setLayoutDirection(Qt::RightToLeft);
    auto* form = new QFormLayout(this);
    QPushButton* update = nullptr;
    if (kind == sale_exchange_kind::export_range) {
        from_ = new QLineEdit(this);
        from_->setObjectName(QStringLiteral("mserial1"));
        to_ = new QLineEdit(this);
        to_->setObjectName(QStringLiteral("mserial2"));
        for (QLineEdit* e : {from_, to_}) filter_number_keys(e);
        auto* range = new QHBoxLayout;
        range->addWidget(from_);
        QPushButton* copy = widgets::push_button(this, "SSCommand1", QStringLiteral("تا"));
        range->addWidget(copy);
        range->addWidget(to_);
        form->addRow(QStringLiteral("از شماره فاکتور"), range);
        connect(copy, &QPushButton::clicked, this, [this] { to_->setText(from_->text()); });
        update = widgets::push_button(this, "update", QStringLiteral("ذخيره بصورت XML"));
        // run() calls `choose` at the click and not before, so a function put in its place after
        // construction takes effect.
        choose = [this] { return choose_folder(this, s_); };
    } else {
        const bool workbook = kind == sale_exchange_kind::import_workbook;
        update = widgets::push_button(this, "update", QStringLiteral("انتخاب فايل"));
        choose = [this, workbook] {
            if (workbook)
                return choose_file(this, s_, make_filter_entry({}, QStringLiteral("Spreadsheet (*.xlsx)"), QStringLiteral("*.xlsx")),
                                   QStringLiteral("لطفا يک فايل اکسل را انتخاب نماييد"));
            return choose_file(this, s_, make_filter_entry({}, QStringLiteral("All files (*.*)"), QStringLiteral("*.*")));
        };
    }
    form->addRow(update);
    connect(update, &QPushButton::clicked, this, [this] { run(); });
    // A small window: the boxes and the button, wide enough for the range, no empty area below.
    const QSize fits = sizeHint();
    resize(std::max(fits.width(), 520), fits.height());
}

void sale_exchange_screen::run() {
    user_prompts& say = active_prompts();
    try {
        if (!s_.conn) return;
        sale_exchange exchange(*s_.conn, s_.company, rights_guard::of(s_));
        if (kind_ == sale_exchange_kind::export_range) {
            bool ok1 = false, ok2 = false;
            // toLongLong reports failure for an empty box as well as for text that is no whole
            // number, so one check covers both. The order of the two serials is not compared here.
            const qint64 from = from_->text().trimmed().toLongLong(&ok1), to = to_->text().trimmed().toLongLong(&ok2);
            if (!ok1 || !ok2) {
                say.message(this, QStringLiteral(" اطلاعاتي مشخص نشده است ... "));
                from_->setFocus();
                return;
            }
            const QString folder = choose();
            // Cancelling the dialog gives an empty path and ends the run without a message.
            if (folder.isEmpty()) return;
            busy b;
            const int n = exchange.export_range(from, to, folder);
            say.notice(this, QString::number(n) + QStringLiteral(" فاکتور در ") +
                                 sale_exchange_names(folder, from, to).books + QStringLiteral(" ذخيره شد "));
            return;
        }
        const QString file = choose();
        if (file.isEmpty()) return;
        if (!say.yes_no(this, QStringLiteral(" فاکتورهاي فايل به عنوان فاکتورهاي جديد ثبت ميگردد ..... ادامه ")))
            return;
        busy b;
        const int n = kind_ == sale_exchange_kind::import_files ? exchange.import_files(file)
                                                                : exchange.import_workbook(file);
        say.notice(this, QString::number(n) + QStringLiteral(" فاکتور ثبت شد "));
    } catch (const refusal& e) {
        // A refusal carries its own text for the user and has to be caught before the general
        // handler. The general handler keeps other exceptions from leaving a slot, which Qt does
        // not support.
        say.message(this, e.message());
    } catch (...) {
        say.error(this, std::current_exception(), objectName());
    }
}

// Each factory captures its kind by value, because the loop variable is gone by the time a screen
// is opened.
void register_sale_exchange_screens() {
    for (const sale_exchange_kind k :
         {sale_exchange_kind::export_range, sale_exchange_kind::import_files, sale_exchange_kind::import_workbook})
        register_screen(name_of(k), [k](QWidget* p) { return new sale_exchange_screen(current_session(), k, p); });
}

}  // namespace salesmgmt
