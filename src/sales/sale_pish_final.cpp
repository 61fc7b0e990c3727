/*
 * Finalises a range of pro-formas from a small dialog that has a serial form and a date form. The
 * flag given to the constructor picks the kind of the two range boxes, their labels and the object
 * name, and later the batch call that is made. The constructor fills the boxes with the batch's
 * suggested range, and `finalise` hands both ends back to the batch. Both boxes are kept as plain
 * line edits and cast back to date boxes in the date form, so the flag must keep its value for the
 * dialog's life.
 */
#include "sales/sale_pish_final.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "library/help_system.h"
#include "library/input_checks.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/widgets/jalali_date_edit.h"
#include "sales/sale_proforma_batch.h"
#include "sales/sale_proforma_texts.h"

namespace sales {

sale_pish_final::sale_pish_final(session_state& s, bool by_serial, QWidget* parent)
    : QDialog(parent), session_(s), by_serial_(by_serial) {
    setObjectName(by_serial ? QStringLiteral("sale_pish_final_number") : QStringLiteral("sale_pish_final"));
    setWindowTitle(QStringLiteral("فرم قطعي نمودن پيش فاكتورهاي فروش & فروش "));
    setLayoutDirection(Qt::RightToLeft);
    auto* g = new QGridLayout(this);
    auto* last_serial = new QLineEdit(this);
    last_serial->setObjectName(QStringLiteral("Text1"));
    last_serial->setReadOnly(true);
    auto* last_date = new QLineEdit(this);
    last_date->setObjectName(QStringLiteral("Text2"));
    last_date->setReadOnly(true);
    g->addWidget(new QLabel(QStringLiteral("آخرين پيش فاكتور قطعي شده"), this), 0, 0);
    g->addWidget(last_serial, 0, 1);
    g->addWidget(last_date, 0, 2);
    if (by_serial) {
        from_ = new QLineEdit(this);
        to_ = new QLineEdit(this);
        filter_number_keys(to_);
    } else {
        from_ = new widgets::jalali_date_edit(this);
        to_ = new widgets::jalali_date_edit(this);
        static_cast<widgets::jalali_date_edit*>(to_)->set_check(widgets::jalali_date_edit::check::on_finish);
    }
    // Both forms use the same object names for the range boxes, so code that finds them by name
    // need not know which form is open.
    from_->setObjectName(QStringLiteral("text3"));
    from_->setReadOnly(true);
    // Together with read-only this keeps the user out of the start box by mouse and Tab. Its text
    // still counts: `finalise` sends it as the lower end.
    from_->setFocusPolicy(Qt::NoFocus);
    to_->setObjectName(QStringLiteral("text4"));
    g->addWidget(new QLabel(by_serial ? QStringLiteral("پيش فاكتورهاي فروش از سريال")
                                      : QStringLiteral("پيش فاكتورهاي فروش از تاريخ"),
                            this),
                 1, 0);
    g->addWidget(from_, 1, 1);
    g->addWidget(new QLabel(by_serial ? QStringLiteral("تا سريال ") : QStringLiteral("تا تاريخ"), this), 1, 2);
    g->addWidget(to_, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("قطعي ميگردند"), this), 1, 4);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("تاييد"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // The right is looked up once, while the dialog is being built; a change during its life does
    // not alter the button.
    ok->setEnabled(session_.has_right(QStringLiteral("MENU_SALE_UPDATEABLE")));
    auto* cancel = new QPushButton(QStringLiteral("انصراف"), this);
    cancel->setObjectName(QStringLiteral("ansaraf"));
    auto* help = new QPushButton(QStringLiteral("راهنما"), this);
    help->setObjectName(QStringLiteral("help"));
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    g->addLayout(row, 2, 0, 1, 5);
    connect(ok, &QPushButton::clicked, this, [this] { finalise(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        guarded(this, QStringLiteral("help"), [this] {
            // The caption and name are put in the session before the help screen is built and
            // shown. Both forms use the same name, so they share one help subject.
            session_.help_caption = QStringLiteral("فرم قطعي نمودن پيش فاکتورهاي فروش & فروش");
            session_.help_name = QStringLiteral("sale_pish_final");
            help_system h(this, session_.conn);
            show_form(&h);
        });
    });
    // Comes last because it writes into boxes that the branches above create. The casts are valid
    // here because the same flag decided which class was constructed.
    guarded(this, objectName(), [&] {
        const proforma_final_defaults d = sale_proforma_batch(sale_invoice_context::from(session_)).final_defaults();
        last_serial->setText(QString::number(d.last_final_serial));
        last_date->setText(d.last_final_date);
        if (by_serial_) {
            from_->setText(d.from_serial);
            to_->setText(d.to_serial);
        } else {
            static_cast<widgets::jalali_date_edit*>(from_)->set_date_text(d.from_date);
            static_cast<widgets::jalali_date_edit*>(to_)->set_date_text(d.to_date);
        }
    });
}

// The notice and the closing come after the batch call, so an exception from it skips both and the
// range stays on the screen for correction.
void sale_pish_final::finalise() {
    guarded(this, QStringLiteral("ok"), [this] {
        sale_proforma_batch batch(sale_invoice_context::from(session_));
        if (by_serial_)
            batch.finalise_by_serial(from_->text(), to_->text());
        else
            batch.finalise_by_date(static_cast<widgets::jalali_date_edit*>(from_)->date_text(),
                                   static_cast<widgets::jalali_date_edit*>(to_)->date_text());
        active_prompts().notice(this, proforma_texts::finalised);
        accept();
    });
}

}  // namespace sales
