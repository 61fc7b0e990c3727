#pragma once

#include <QDialog>
#include <vector>

#include "library/help_store.h"

class QCheckBox;

namespace db {
class connection;
}

// Chooses the areas whose topics are printed, or only the topic shown.
class help_system_detail : public QDialog {
    Q_OBJECT
public:
    help_system_detail(const QString& shown_topic, db::connection* c, QWidget* parent = nullptr);
    // The topics of the current choice, in print order.
    QVector<help_topic> chosen_topics() const;

private:
    QString shown_topic_;
    db::connection* conn_;
    std::vector<std::pair<QCheckBox*, int>> areas_;
    QCheckBox* one_select_;
};
