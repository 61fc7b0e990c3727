#pragma once

// The statement screen `nagad_sorat` on the document-screen frame: a contractor's statement with
// its header, its lines of expenses and legal deductions with the running balance, its history,
// navigation by serial or within the search result, the jump to a serial, new, save, delete with
// renumbering, the finalisation screen, the search tab with its list and the pictures tab. It
// opens on the serial its opener sets (`open_nagad_sorat_serial`), else on the last statement.

#include <QtGlobal>
#include <optional>

#include "documents/document_identity.h"
#include "documents/document_screen.h"
#include "library/lookup_catalogue.h"
#include "treasury/statements/statement_store.h"
#include "treasury/treasury_screen_parts.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace widgets {
class data_grid;
class grid_drop_down;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace treasury {

void register_statement_screens();

class statement_screen : public documents::document_screen {
    Q_OBJECT
public:
    statement_screen(session_state& session, qint64 open_serial = 0, QWidget* parent = nullptr);

    // The statement as the controls hold it (lines in grid order, fully blank rows left out);
    // throws a refusal for an amount that is no number.
    void take_results_layout();
    // The person, centre and project lists show the cheque screens' columns and captions.
    static void list_as_cheque_screens(coded_box& person, coded_box& center, coded_box& projeh);
    void show_final_state(bool final);
    statement read_statement() const;
    const documents::document_identity& identity() const { return identity_; }
    // Fills the balance column of the lines grid (as leaving the grid does).
    void show_balance();
    // The search of the search tab (`m_calc`) and its clearing (`m_undo`).
    void run_search();
    void clear_search();

protected:
    std::optional<qint64> first_serial() override;
    std::optional<qint64> last_serial() override;
    std::optional<qint64> serial_before(qint64 serial) override;
    std::optional<qint64> serial_after(qint64 serial) override;
    bool load_serial(qint64 serial) override;

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override {}
    bool chk_exist() override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return delete_refused_; }
    QString delete_question_text() const override;
    std::optional<QString> code_after_delete(const QString& deleted) override;
    void mode_changed() override;
    void apply_rights() override;
    void tab_shown(int index) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    statement_store store();
    void build();
    QWidget* build_header(QWidget* page);
    QWidget* build_inner_tabs(QWidget* page);
    QWidget* build_search_tab();
    void show_statement(const statement& s);
    void show_contract();
    void find_serial();

    documents::document_identity identity_;
    QString delete_refused_;  // why the statement shown may not be deleted, found before the question
    lookup_lists lookups_;
    QLineEdit* serial_ = nullptr;
    QLineEdit* find_sanad_ = nullptr;
    widgets::jalali_date_edit* date_ = nullptr;
    widgets::jalali_date_edit* date_begin_ = nullptr;
    widgets::jalali_date_edit* date_end_ = nullptr;
    coded_box person_, center_, projeh_;
    widgets::lookup_combo* gharar_ = nullptr;
    QLineEdit* gharar_person_ = nullptr;
    QLineEdit* gharar_money_ = nullptr;
    QLineEdit* gharar_number_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* money_ = nullptr;
    QLineEdit* attach_ = nullptr;
    QCheckBox* batel_ = nullptr;
    QPushButton* final_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::grid_drop_down* items_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* automation_ = nullptr;
    treasury_pictures* pictures_ = nullptr;
    // Search.
    QWidget* search_ = nullptr;
    coded_box person1_, center1_, projeh1_;
    widgets::lookup_combo* gharar1_ = nullptr;
    widgets::lookup_combo* item1_ = nullptr;
    widgets::data_grid* results_ = nullptr;
};

}  // namespace treasury
