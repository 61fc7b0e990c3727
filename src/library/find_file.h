#pragma once

#include <QDialog>
#include <QStringList>

struct session_state;
class QComboBox;
class QListWidget;
class QPushButton;

namespace widgets {
class picture_panel;
}

// The file-type filter of the system file dialogs that choose a picture.
QString picture_file_filter();
// Prints the picture `view` shows, after the question and the print dialog; says so when the
// printer could not take it. Nothing happens while no picture is shown.
void print_shown_picture(QWidget* screen, const widgets::picture_panel* view);
// The same with the screen's own question; `cancel_fails`: cancelling the print dialog says so too.
void print_shown_picture(QWidget* screen, const widgets::picture_panel* view, const QString& question,
                         bool cancel_fails = false);

// The program's own file-choice dialogs: a drive list, a folder list, a file list and a pattern
// box. The caller may set the session's `find_file_pattern`, shows the dialog through show_form
// and reads `chosen_file_path` (empty when no file was chosen). Every closing remembers the drive,
// folder and pattern for the next file-choice dialog.
class find_file : public QDialog {
    Q_OBJECT
public:
    enum class kind { any_file, text, xml };
    explicit find_file(QWidget* parent = nullptr) : find_file(kind::any_file, parent) {}
    find_file(kind k, QWidget* parent);

    // The folder the lists show, and moving them there (false when it cannot be read).
    QString folder() const { return folder_; }
    bool set_folder(const QString& path);
    QString pattern() const;
    void set_pattern(const QString& pattern);
    // Selects a file of the list by name; false when it is not listed.
    bool select_file(const QString& name);
    QStringList listed_files() const;

    // The patterns the pattern box offers for each kind, and its text when nothing is remembered.
    static QStringList patterns_of(kind k);
    static QString default_pattern(kind k);

public slots:
    void done(int result) override;

private:
    void choose();
    void fill_folders();
    void fill_files();
    void drive_changed(int index);

    kind kind_;
    QString folder_;
    QString drive_;
    QComboBox* drive1_;
    QListWidget* dir1_;
    QListWidget* file1_;
    QComboBox* combo1_;
    QPushButton* ok_;
    QPushButton* ansaraf_;
};

class find_file_txt : public find_file {
    Q_OBJECT
public:
    explicit find_file_txt(QWidget* parent = nullptr) : find_file(kind::text, parent) {}
};

class find_file_xml : public find_file {
    Q_OBJECT
public:
    explicit find_file_xml(QWidget* parent = nullptr) : find_file(kind::xml, parent) {}
};

// The folder-choice dialog: OK leaves the chosen folder in the session's `find_file_folder`;
// cancel, Esc and the close box leave it unchanged.
class find_dir : public QDialog {
    Q_OBJECT
public:
    explicit find_dir(QWidget* parent = nullptr);
    QString folder() const { return folder_; }
    bool set_folder(const QString& path);

private:
    void fill_folders();
    QString folder_;
    QComboBox* drive1_;
    QListWidget* dir1_;
    QPushButton* ok_;
    QPushButton* ansaraf_;
};

// The program's own file-choice dialog of kind `k`, shown modally over `owner`. With `pattern`
// given the dialog shows that pattern this once, and the remembered pattern is put back after it
// has closed. The chosen file's path (`chosen_file_path`), or the empty text when none was chosen.
QString find_file_path(QWidget* owner, find_file::kind k, const QString& pattern = {});

// The system's open-file dialog. `filter` is a list built with make_filter_entry; the result is
// the chosen file's path as it exists on disk (either yeh spelling), or the empty text.
QString file_dialog(QWidget* owner, const QString& title, const QString& initial_path, const QString& filter,
                    int filter_index = 1, const QString& default_extension = QString());
// The system's folder browser; the chosen folder as it exists on disk, or the empty text.
QString browse_folder(QWidget* owner, const QString& initial_folder,
                      const QString& title = QStringLiteral("لطفا محل را مشخص نماييد"));

// The two dialogs as every screen uses them. choose_file opens `file_dialog` titled "لطفا يک فايل
// انتخاب کنيد" (unless `title` is given) at the session's `last_file_folder`, with the filter
// index 1 and the default extension ".txt", and keeps the chosen file's folder there for the next
// choice. choose_folder opens `browse_folder` at the session's `last_browse_folder` and keeps the
// folder chosen there. Both answer the empty text when the user cancels, and then remember nothing.
QString choose_file(QWidget* owner, session_state& s, const QString& filter, const QString& title = {});
QString choose_folder(QWidget* owner, session_state& s);
