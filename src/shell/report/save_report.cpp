/*
 * Asks for a report's name in a right-to-left dialog, starting from the proposed one. The answer
 * is held from construction on and changes only in the ok handler, so after cancelling or closing,
 * chosen_name() still gives the proposal and the caller need not test the dialog's result.
 */
#include "shell/report/save_report.h"
#include "platform/widgets/button_pictures.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/show_form.h"

save_report::save_report(const QString& proposed, QWidget* parent) : QDialog(parent), name_(proposed) {
    setObjectName(QStringLiteral("save_report"));
    setLayoutDirection(Qt::RightToLeft);
    // Centred on the screen both ways, each time it is shown.
    set_placement(this, {2});
    text_ = new QLineEdit(proposed, this);
    text_->setObjectName(QStringLiteral("Text1"));
    auto* label = new QLabel(QStringLiteral("در صورت نياز نام گزارش را به فارسي و يا لاتين ميتوانيد تغيير دهيد"), this);
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, QString());
    QPushButton* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(label);
    box->addWidget(text_);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Runs before accept() so the name is set when the dialog ends. " Sales " is stored as
        // "Sales".
        if (!text_->text().trimmed().isEmpty()) name_ = text_->text().trimmed();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
