#pragma once

// The detail form of an automation item opened from the cartable: one window for the ten kinds
// (letters, letter draft, archive, workflow, e-mail, fax, payslip), built from the kind's table.
// It shows the item's fields, scanned pages, attached files and referral history with its notes;
// takes the answer, its voice and signature notes and the recipients it is referred on to; and
// saves all of it at once with "ذخيره و خروج".

#include <QDialog>
#include <QMap>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "office/details/detail_store.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace office {

class referral_grid;

class detail_form : public QDialog {
    Q_OBJECT
public:
    detail_form(const detail_kind& kind, std::optional<detail_item> item, QWidget* parent = nullptr);
    ~detail_form() override;

    detail_store* store() { return store_.get(); }
    // The answer as the save would take it.
    detail_answer answer() const;
    // The save button's work; true when the answer was stored and the form closed.
    bool save();
    // The note files recorded on the form (tests set them as the recorder and the pad would).
    void set_note_paths(const QString& voice, const QString& sign);
    // Page browsing.
    void next_page();
    void previous_page();
    int shown_page() const { return picture_radif_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void build();
    QWidget* build_fields(QWidget* parent);
    QWidget* build_pages(QWidget* parent);
    QWidget* build_history(QWidget* parent, const history_source& h, widgets::data_grid*& grid, QLabel*& notice);
    widgets::data_grid* file_grid(QWidget* parent, const char* name, bool answers);
    void load();
    // Shows page `radif` (the last page when `last_instead` and it is missing); false when none shows.
    bool show_page(int radif, bool last_instead);
    void open_file_row(widgets::data_grid* g, int row, int kind, bool copy);
    void open_history_note(const history_source& h, widgets::data_grid* g, int row, const QString& column);
    void record_voice();
    void draw_signature();
    void seen_box(QCheckBox* box, QCheckBox* other, const QString& word);
    void open_letter();
    // Writes the form's copy of the draft's stored document when it has none yet; false when
    // nothing is stored or the copy cannot be written (said only when `tell`).
    bool keep_letter_copy(bool tell);
    void apply_layouts();
    void delete_note_files();

    const detail_kind& kind_;
    std::optional<detail_item> item_;
    std::unique_ptr<detail_store> store_;
    QMap<QString, QWidget*> boxes_;
    QTabWidget* tabs_ = nullptr;
    widgets::picture_panel* viewer_ = nullptr;
    QLineEdit* page_counter_ = nullptr;
    int picture_count_ = 0;
    int picture_radif_ = 0;
    widgets::data_grid* files_ = nullptr;        // SSDBGrid10 (workflow: the reply files)
    widgets::data_grid* item_files_ = nullptr;   // SSDBGrid11 (workflow)
    std::vector<widgets::data_grid*> history_;   // per history source
    std::vector<QLabel*> notices_;
    referral_grid* recipients_ = nullptr;
    QPlainTextEdit* answer_ = nullptr;
    QCheckBox* roat_ = nullptr;
    QCheckBox* bayan_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* record_ = nullptr;
    QString wav_path_, sign_path_;  // mPath_wav, mPath_sign
    QTemporaryDir letter_folder_;
    QString letter_path_;
};

// Registers the ten detail forms with the screen registry; each takes the cartable's row.
void register_detail_forms();

}  // namespace office
