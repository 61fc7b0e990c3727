#pragma once

#include "platform/report/report_page.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

#include "library/help_store.h"
#include "library/help_system_detail.h"
#include "library/help_system_new.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class connection;
}

// The help screen: shows the topic of the session's help_name (or an empty topic with the
// caller's key and title), lets the user pick any other topic and opens the printout. With the
// authoring marker "help_system.txt" in the program folder it also saves topics and exchanges
// them with that text file.
class help_system : public QDialog {
    Q_OBJECT
public:
    // `session`: the session connection (the session's own when none is given), whose server
    // holds the help database; `help`: that database's connection when the caller has one open.
    explicit help_system(QWidget* parent = nullptr, db::connection* session = nullptr,
                         std::unique_ptr<db::connection> help = {});

    bool authoring() const { return authoring_; }
    bool installed() const { return installed_; }
    // The topic list's rows: column names and values (captions and keys after opening, the five
    // exchange fields after an import).
    const QStringList& list_columns() const { return list_columns_; }
    const QVector<QStringList>& list_rows() const { return list_rows_; }
    void choose_topic(int row);

    void save_topic();
    void export_topics();
    void import_topics();
    void print_topics();

    // The authoring marker and exchange file.
    static QString exchange_file_path();

private:
    void show_topic(const std::optional<help_topic>& t);
    // A screen without a stored topic: its key and title as the caller passed them, no text.
    void show_topic_as_passed(const help_topic& t);
    void fill_list();

    std::unique_ptr<db::connection> help_;
    db::connection* conn_ = nullptr;  // the help database, or none
    bool authoring_ = false;
    bool installed_ = false;
    QString shown_key_;  // the key of the topic shown at opening, empty when it has none
    QStringList list_columns_;
    QVector<QStringList> list_rows_;
    QLineEdit* name1_;
    QLineEdit* caption1_;
    QPlainTextEdit* attach_;
    QLineEdit* radif_;
    QComboBox* help_list_;
    QPushButton* command1_;
    QPushButton* command2_;
    QPushButton* command3_;
    QPushButton* command4_;
    QPushButton* printer_;
};

// The printout of the topics (help_system_rep): its header names the software's maker and shows
// the first picture of the help screen's list `arm_company`; a row per topic.
report::report_document help_printout(const QVector<help_topic>& topics);

// Shows the printout of the topics in the report preview, modally.
void show_help_printout(const QVector<help_topic>& topics);
