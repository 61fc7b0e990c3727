#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "library/record_screen.h"

class QHBoxLayout;

namespace session {

// The record-screen frame (library/record_screen.h) for the session's modal screens (users,
// companies, company groups), whose records are numbered by a whole `serial`. The screen hands
// the frame its store's moves as functions; the frame runs the modes, the record buttons and
// their rights, navigation, the dirty state, the guarded flows of new, save, cancel and delete,
// and the notices. The screen builds its controls inside the frame and places the buttons in
// its own order (place_buttons).
class serial_record_frame : public record_screen {
    Q_OBJECT
public:
    struct hooks {
        std::function<std::optional<int>()> first;
        std::function<std::optional<int>()> last;
        std::function<std::optional<int>(int)> next;
        std::function<std::optional<int>(int)> previous;
        // Displays the record; false when there is none.
        std::function<bool(int)> show;
        // Shows no record.
        std::function<void()> clear;
        // Cancel: shows the record last loaded again as it was loaded, without reading it; its
        // serial, or nullopt when none is held (no function: Cancel reads the record again).
        std::function<std::optional<int>()> show_loaded;
        // Prepares the controls for a new record.
        std::function<void()> begin_new;
        // Checks and writes the record; the serial to show, or nullopt when a question stopped
        // the save. Throws refusal for a field to correct.
        std::function<std::optional<int>()> save;
        // The message naming a use of the shown record that forbids its delete ('' or no
        // function: not in use).
        std::function<QString()> usage;
        std::function<void()> remove;
        // The record shown after a delete (no function: the next, else the last).
        std::function<std::optional<int>(int deleted)> after_delete;
        // The record shown when the one asked for is gone (no function: the screen is emptied).
        std::function<std::optional<int>()> instead_of_missing;
        QString delete_question;
        QString saved_notice;
        QString deleted_notice;  // empty: no notice
    };

    serial_record_frame(session_state& session, QString update_right, QString delete_right, hooks h,
                        QWidget* parent = nullptr);

    // The serial shown (0 when none).
    int shown() const { return stored_code().toInt(); }
    // Shows the record of `serial`, or empties the screen when there is none.
    void show_serial(std::optional<int> serial);
    // Puts the record buttons, in the order named, at the end of `row`; buttons of the frame
    // that are not named stay hidden.
    void place_buttons(QHBoxLayout* row, const QStringList& order);

    // The flows of the buttons, for the screen's own methods.
    using record_screen::on_append;
    using record_screen::on_cancel;
    using record_screen::on_delete;
    using record_screen::on_first;
    using record_screen::on_last;
    using record_screen::on_next;
    using record_screen::on_previous;
    using record_screen::on_update;
    using record_screen::continue_as_new;
    using record_screen::watch;

    bool chk_sanad() override { return true; }  // the checks of the save hook throw refusal
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override;

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return usage_; }
    QString delete_question_text() const override { return hooks_.delete_question; }
    QString saved_text() const override { return hooks_.saved_notice; }
    QString deleted_text() const override { return hooks_.deleted_notice; }
    std::optional<QString> code_after_delete(const QString& deleted) override;
    bool show_loaded_again() override;

private:
    hooks hooks_;
    QString usage_;
};

// A modal session screen whose content is a serial record frame: the record flows by their
// button names, the mode (1 while a new record is entered, else 0), and the refusal of a user
// without the screen's right (the message when shown, then the screen closes).
class serial_record_dialog : public QDialog {
    Q_OBJECT
public:
    bool refused() const { return refused_; }
    int mode() const { return frame_->adding() ? 1 : 0; }

    void m_append() { frame_->on_append(); }
    void m_update() { frame_->on_update(); }
    void m_cancel() { frame_->on_cancel(); }
    void m_delete() { frame_->on_delete(); }
    void m_first() { frame_->on_first(); }
    void m_last() { frame_->on_last(); }
    void m_next() { frame_->on_next(); }
    void m_pre() { frame_->on_previous(); }

protected:
    serial_record_dialog(session_state& state, QWidget* parent) : QDialog(parent), state_(state) {}
    // Makes the frame, the dialog's whole content; the screen builds its controls inside it.
    void make_frame(QString update_right, QString delete_right, serial_record_frame::hooks h);
    void showEvent(QShowEvent* e) override;

    session_state& state_;
    bool refused_ = false;
    QString refusal_text_;  // the refusal shown instead of the missing right's
    serial_record_frame* frame_ = nullptr;
};

}  // namespace session
