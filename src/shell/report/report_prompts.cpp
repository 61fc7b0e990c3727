/*
 * Builds prompts that show Qt message boxes, where only a Yes answer counts as agreement.
 */
#include "shell/report/report_prompts.h"

#include <QMessageBox>
#include <QPointer>

report_prompts report_prompts::message_boxes(QWidget* parent) {
    // Turns null if the parent is destroyed, so a later box opens without a parent.
    QPointer<QWidget> p(parent);
    report_prompts r;
    r.ask = [p](const QString& q) {
        return QMessageBox::question(p, QString(), q, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    r.notice = [p](const QString& t) { QMessageBox::information(p, QString(), t); };
    r.error = [p](const QString& t) { QMessageBox::warning(p, QString(), t); };
    return r;
}
