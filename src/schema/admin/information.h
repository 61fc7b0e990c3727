#pragma once

#include <QDialog>
#include <QList>

struct session_state;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace schema::admin {

// The system-information and maintenance screen: the session's connection and folders, the
// first weekday of the year and the user's zoom factor, and the administrator's tools. The
// tools behind the service code appear only for a user who holds an administration right and
// types the code; every tool checks that right again when it runs.
class information : public QDialog {
public:
    explicit information(session_state& s, QWidget* parent = nullptr);

    // The actions of the buttons and boxes, callable without a mouse (tests).
    void show_password_box();          // SSDBCommand2
    void check_password();             // mpassword losing the focus
    void open_database_info();         // SSDBCommand3
    void open_remote_support();        // SSDBCommand10
    void rebuild();                    // SSDBCommand12
    void install_help();               // SSDBCommand5
    void publish_views();              // SSDBCommand9
    void letters(bool to_arabic);      // SSDBCommand6 (false) and SSDBCommand7 (true)
    void delete_tabs();                // SSDBCommand13
    void run_typed_command();          // SSCommand1
    void move_sales_returns();         // sale_move
    void row_identifiers(bool build);  // build_rowguid (true) and delete_rowguid (false)
    void delete_layouts();             // SSDBCommand11
    void save_first_day();             // mweek losing the focus
    void save_zoom();                  // closing

    bool maintenance_unlocked() const { return unlocked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* user_tab();
    QWidget* company_tab();
    QWidget* folders_tab();
    QPushButton* button(const QString& name, const QString& caption, QWidget* parent);
    bool require_administrator();

    session_state& s_;
    QTabWidget* tabs_;
    QComboBox* mweek_;
    QComboBox* mzarib_resize_;
    QLineEdit* mpassword_;
    QLineEdit* text_sql_;
    QLineEdit* mlayout_report_;
    QList<QWidget*> service_only_;
    bool unlocked_ = false;
    bool zoom_saved_ = false;
};

}  // namespace schema::admin
