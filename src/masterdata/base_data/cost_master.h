#pragma once

#include "masterdata/base_data/cost_store.h"
#include "masterdata/master_data_screen.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class lookup_combo;
}

namespace masterdata::base_data {

// The cost-centre screen `center` and its twin, the project screen `projeh`: code, name, class,
// group, remarks and the active box of each record of the active company (the centre also with
// its sales and sales-returns accounts), the list tab, the coded-list buttons and the widening
// of all codes to five digits.
class cost_master : public master_data_screen {
    Q_OBJECT
public:
    cost_master(session_state& s, const cost_side& side, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    // The widening button `SSCommand3`: two questions, then every three-character code widened.
    void widen();

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override;
    QString delete_question_text() const override;

private:
    cost_record read_fields() const;
    void refresh_list();
    void fill_list_box(QComboBox* box, int kind);
    std::optional<QString> one(code_match m, const QString& code, list_end e);

    const cost_side& side_;
    master_context ctx_;
    cost_store store_;
    cost_record shown_;
    QString shown_name_;
    QString last_use_;
    QTabWidget* tabs_;
    QLineEdit *code_, *name_;
    QPlainTextEdit* attach_;
    QComboBox *tabag_, *group_;
    widgets::lookup_combo *taf1_ = nullptr, *moein1_ = nullptr, *taf2_ = nullptr, *moein2_ = nullptr;
    QCheckBox* active_;
    QPushButton* widen_;
    widgets::data_grid* list_;
};

}  // namespace masterdata::base_data
