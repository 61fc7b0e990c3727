#pragma once

// The commission run dialog `sale_porsant_calc` and the band table editor `sale_porsant_matrix`.
// The work is commission_store's; the rules are commission_rules'.

#include <QDialog>

#include "library/lookup_catalogue.h"
#include "library/mapped_record_screen.h"
#include "library/record_screen.h"
#include "salesmgmt/commission_store.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace salesmgmt {

class commission_run_screen : public QDialog {
    Q_OBJECT
public:
    explicit commission_run_screen(session_state& s, QWidget* parent = nullptr);
    // The `ok` button: checks the dates, asks, runs; true when the run was made (the screen then
    // closes).
    bool run();

private:
    session_state& s_;
    widgets::jalali_date_edit *from_ = nullptr, *to_ = nullptr;
    QComboBox* method_ = nullptr;
    QCheckBox* only_uncomputed_ = nullptr;
    QLineEdit *last_factor_ = nullptr, *last_date_ = nullptr;
};

using band_table_frame = mapped_record_screen<band_table_record>;

class band_table_screen : public band_table_frame {
    Q_OBJECT
public:
    explicit band_table_screen(session_state& s, QWidget* parent = nullptr);

    // The table's checks (check_band_table) on the fields, the kind boxes and the bands.
    bool chk_sanad() override;
    void empty_file() override;
    widgets::data_grid* bands_grid() const { return bands_; }

protected:
    // No table shown: the code, the name and the remark take nothing until New.
    void mode_changed() override;

private:
    void set_kind(int no);

    widgets::data_grid* bands_ = nullptr;
};

// The first-method rules `sale_porsant`: one rule at a time (agent, slot, method, percentage or
// amount, band table, settlement kind, the listed items with their windows); and the
// second-method rules `sale_porsant_two`: agent, slot and the listed items, each with its
// percentage, base price, window and settlement kind.
class commission_rule_screen : public record_screen {
    Q_OBJECT
public:
    explicit commission_rule_screen(session_state& s, QWidget* parent = nullptr,
                                    rule_method method = rule_method::first);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override { return false; }
    rule_entry on_screen() const;
    widgets::data_grid* lines_grid() const { return lines_; }

    // The entry tab's m_calc: the lines become the items of the class, group and code filters.
    void fill_lines();
    // The search tab's m_calc1 and m_undo1, and the lines of the rule chosen in its list.
    void search();
    void clear_search();
    // The agent's person record, when the user may open it: the screen's name opened.
    QString open_agent_record();
    void show_chosen_lines();
    widgets::data_grid* rules_grid() const { return rules_; }
    widgets::data_grid* rule_lines_grid() const { return rule_lines_; }

protected:
    std::optional<QString> first_code() override;
    std::optional<QString> last_code() override;
    std::optional<QString> next_code(const QString& after) override;
    std::optional<QString> previous_code(const QString& before) override;
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return {}; }
    QString delete_question_text() const override {
        return QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    }
    std::optional<QString> code_after_delete(const QString& deleted) override;
    bool keep_typed_after_save(const QString& code) override;
    bool deleted_notice_always() const override { return true; }
    // With no rule shown the agent, the level and the rule's terms take nothing until New.
    void mode_changed() override;

private:
    bool second() const { return method_ == rule_method::second; }

    rule_method method_;
    rule_entry loaded_;
    lookup_lists lookups_;
    QLineEdit *serial_ = nullptr, *money_ = nullptr, *attach_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    QComboBox *no_ = nullptr, *ravesh_ = nullptr, *tasviyeh_ = nullptr;
    widgets::lookup_combo* matrix_ = nullptr;
    widgets::lookup_combo* agent_ = nullptr;
    // The sales agents the agent box lists, and whether it lists the shown rule's agent beside them.
    db::row_set agents_;
    bool agent_added_ = false;
    QCheckBox *only_amount_ = nullptr, *only_settled_ = nullptr, *batel_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    // The item filters of the entry tab.
    QComboBox *fill_tabag_ = nullptr, *fill_group_ = nullptr;
    QLineEdit* fill_pattern_ = nullptr;
    widgets::lookup_combo* fill_mix_ = nullptr;
    // The search tab.
    QTabWidget* tabs_ = nullptr;
    widgets::lookup_combo* search_agent_ = nullptr;
    QComboBox *search_no_ = nullptr, *search_ravesh_ = nullptr;
    widgets::lookup_combo* search_matrix_ = nullptr;
    QLineEdit *search_serial1_ = nullptr, *search_serial2_ = nullptr;
    widgets::jalali_date_edit *search_date1_ = nullptr, *search_date2_ = nullptr;
    QCheckBox* search_batel_ = nullptr;
    widgets::data_grid *rules_ = nullptr, *rule_lines_ = nullptr;
    QString layout_base_;
};

void register_commission_screens();

}  // namespace salesmgmt
