#pragma once

#include <QWidget>

#include "shell/report/report_prompts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct session_state;
struct print_settings;

namespace db {
class connection;
}

// "تنظيم فرم چاپي": edits the page set-up row of the layout whose preview is active, or the
// general row "main" when no preview is active.
class printer_driver : public QWidget {
    Q_OBJECT
public:
    // `active_window_name`: the name of the main window's active child window when the screen
    // was opened.
    printer_driver(db::connection& c, session_state& session, const QString& active_window_name, report_prompts prompts,
                   QWidget* parent = nullptr);

    // The buttons' work, callable without clicks.
    bool save();           // ok: true when the row was written and the screen closes
    void cancel();         // anseraf
    void delete_layout();  // SSDBCommand1

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void load();
    void show_fields();
    bool copy_to_session(bool raise_negative);
    void show_orientation();

    db::connection& conn_;
    session_state& session_;
    report_prompts prompts_;
    bool copied_on_close_ = false;

    QLabel *form_name_, *label8_, *label9_, *panel_;
    QRadioButton *portrait_, *landscape_;
    QComboBox* paper_;
    QLineEdit *height_, *width_, *top_, *bottom_, *right_, *left_;
    QCheckBox* hide_date_time_;
    QPushButton *delete_file_, *ok_, *cancel_;
};
