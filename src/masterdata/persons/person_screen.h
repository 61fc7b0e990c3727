#pragma once

#include <QHash>

#include "masterdata/master_data_screen.h"
#include "masterdata/persons/person_attachments_store.h"
#include "masterdata/persons/person_list_report.h"
#include "masterdata/persons/person_pictures_store.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_recipients.h"
#include "masterdata/persons/person_store.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace masterdata::persons {

// The person screen shared by natural persons (`FILE_real`) and legal persons (`FILE_unreal`):
// the data-entry tab with the person's particulars, phones, indicators, priced items, contact
// persons (legal) and attached files; the search tab; and the result list with the batch sales
// agent, the hand-over to the messaging screens, the store as a person group and printing.
class person_screen : public master_data_screen {
    Q_OBJECT
public:
    person_screen(session_state& session, person_kind kind, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    person_kind kind() const { return store_.kind(); }
    const db::row_set& result() const { return result_; }
    // Runs the search of the search tab.
    void search();
    // Prints the result list with the print choices of the list tab.
    void print_list();
    // Hands the listed persons with an address for the channel to its send screen.
    void send_to(channel ch);
    // Stores the listed persons as a person group.
    void store_as_group();
    // Writes the chosen sales agent into every listed person.
    void set_agent_for_list();

    // Attachment actions on the current row of the attachments grid.
    void attachment_save();
    void attachment_delete();
    void attachment_copy_out(const QString& folder);
    void attachment_open();

    // Pictures of the shown person: add from a file, delete, browse.
    void picture_add(const QByteArray& image);
    void picture_delete();
    void picture_move(int step);
    // Signature slots (1 or 2): set from a file's bytes or cleared; stored with the next save.
    void set_signature(int slot, const QByteArray& image);

protected:
    std::optional<QString> first_code() override { return store_.first_code(); }
    std::optional<QString> last_code() override { return store_.last_code(); }
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return last_use_; }
    QString delete_question_text() const override { return text::delete_question; }

private:
    QLineEdit* line(const char* name, int max_length = 0);
    QComboBox* list_combo(const char* name, int list_kind);
    void fill_list(QComboBox* box, int list_kind);
    person_record read_fields() const;
    void fill_attachments();
    person_filter read_filter() const;

    person_store store_;
    person_attachments_store attachments_;
    person_pictures_store pictures_;
    int picture_number_ = 0;
    QByteArray signatures_[2];
    bool signatures_changed_ = false;
    person_record shown_;
    db::row_set result_;
    QString last_use_;
    QHash<QComboBox*, int> list_kinds_;

    QTabWidget* tabs_ = nullptr;
    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QCheckBox*> checks_;
    widgets::jalali_date_edit *mdate_ = nullptr, *matabar_date_ = nullptr, *mdate1_ = nullptr, *mdate2_ = nullptr;
    widgets::data_grid *phones_ = nullptr, *indicators_ = nullptr, *items_ = nullptr, *members_ = nullptr,
                       *attachments_grid_ = nullptr, *list_ = nullptr;
    QLineEdit* comment_ = nullptr;
    QLabel *img_edit1_ = nullptr, *img_edit2_ = nullptr, *img_edit3_ = nullptr, *picture_situation_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    void show_picture();
    void show_signatures();
};

// The natural-person screen.
class file_real : public person_screen {
    Q_OBJECT
public:
    explicit file_real(session_state& s, QWidget* parent = nullptr) : person_screen(s, person_kind::natural, parent) {}
};

// The legal-person screen.
class file_unreal : public person_screen {
    Q_OBJECT
public:
    explicit file_unreal(session_state& s, QWidget* parent = nullptr) : person_screen(s, person_kind::legal, parent) {}
};

}  // namespace masterdata::persons
