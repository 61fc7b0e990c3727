#pragma once

// The internal message form `messager`: a short text, and optionally one file, sent from the
// logged-in user to chosen users as an urgent work item of the office automation. A child
// window of the main window; it stays open after a send, ready to send again.

#include <QWidget>

class QLineEdit;
class QTextEdit;

namespace widgets {
class data_grid;
class grid_drop_down;
}

namespace office {

class messager : public QWidget {
    Q_OBJECT
public:
    explicit messager(QWidget* parent = nullptr);
    // `ok`: checks and sends.
    void send();
    // `SSDBCommand1`: every active user becomes a recipient.
    void all_users();

private:
    void keep_blank_row();  // an empty row at the end, for the next recipient
    QLineEdit* user_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    widgets::grid_drop_down* users_list_ = nullptr;
    QTextEdit* message_ = nullptr;
    QLineEdit* path_ = nullptr;
};

// The check of the file path of a message or a request: nothing for a blank path; otherwise
// refuses a path that names no file, and a folder named with its trailing separator. The request
// sheet's attachments say it without the trailing dots the message form and documents use.
void check_message_path(const QString& path, const QString& focus, bool trailing_dots = true);

}  // namespace office
