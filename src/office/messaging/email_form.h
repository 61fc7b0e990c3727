#pragma once

// The e-mail screen `email_form`: the sender account of the company or the user, one message with
// up to three files to the persons handed over by the person screens and the toolbar, sent over
// SMTP from this client, and the archive of what was sent or failed.

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QTextEdit;

namespace widgets {
class data_grid;
}

namespace office {

struct mail_settings;

class email_form : public QWidget {
    Q_OBJECT
public:
    explicit email_form(QWidget* parent = nullptr);

    void add_recipient(const QString& email, const QString& name, const QString& radif = {});
    // `m_calc`: checks, sends and archives the outcome.
    void send();
    // `update1` / `update2` / `mdelete2`: the company's, the user's settings; the user's deleted.
    void save_settings(bool personal);
    void delete_personal();
    // `m_calc1` / `m_delete`: the chosen list; the company's archive emptied.
    void show_list();
    void delete_archive();

private:
    mail_settings boxes() const;
    void fill(const mail_settings& s);
    void exclusive(QCheckBox* const* group, int count, QCheckBox* clicked);
    void pick_attachment(int slot);

    QLineEdit* display_name_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    bool password_stored_ = false;  // the account shown holds a password
    QLineEdit* port_ = nullptr;
    QCheckBox* ssl_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QTextEdit* body_ = nullptr;
    QLineEdit* attach_[3] = {};
    // The name of the file last chosen with each slot's picker while the screen is open: only such
    // a slot is attached at a send, never one filled from the stored settings alone.
    QString picked_[3];
    QCheckBox* format_[2] = {};
    QCheckBox* field_[3] = {};
    QLineEdit* field_text_[3] = {};
    QCheckBox* list_[3] = {};
    widgets::data_grid* grid_ = nullptr;
    widgets::data_grid* archive_ = nullptr;
};

}  // namespace office
