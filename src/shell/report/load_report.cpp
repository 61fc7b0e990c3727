#include "shell/report/load_report.h"
#include "platform/widgets/button_pictures.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/report/report_export_rules.h"

load_report::load_report(const QString& export_folder, QWidget* parent) : QWidget(parent), folder_(export_folder) {
    setObjectName(QStringLiteral("load_report"));
    setWindowTitle(QStringLiteral("ليست گزارشات ذخيره شده"));
    setLayoutDirection(Qt::RightToLeft);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("list_File"));
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, QString());
    QPushButton* cancel = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* box = new QVBoxLayout(this);
    box->addWidget(list_, 1);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &load_report::open_chosen);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    refresh();
}

void load_report::refresh() {
    list_->clear();
    list_->addItems(report_export_rules::saved_reports(folder_));
}

void load_report::choose(const QString& file_name) {
    const auto found = list_->findItems(file_name, Qt::MatchFixedString);
    if (!found.isEmpty()) list_->setCurrentItem(found.first());
}

void load_report::open_chosen() {
    // The chosen entry, not merely the current one: the list makes its first entry current, unchosen,
    // when it takes the focus.
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    QListWidgetItem* item = chosen.isEmpty() ? nullptr : chosen.first();
    if (!item || item->text().trimmed().isEmpty()) return;
    emit open_requested(QDir(folder_).filePath(item->text().trimmed()));
}
