#pragma once

// The additions and deductions editor `sale_add_menus`: one item at a time on the entry tab
// (kind, percentage or amount, the value-added-tax shares, the discount flag, the ledger and
// detail accounts, the remark) and every item on the list tab, on the record-screen frame
// (navigation in code order, new, save, cancel, delete). An item that a document already applies
// keeps its name, kind, percentage and amount, and cannot be deleted.

#include <QString>
#include <optional>

#include "library/lookup_catalogue.h"
#include "library/record_screen.h"
#include "salesmgmt/add_menu_store.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace widgets {
class lookup_combo;
}

namespace salesmgmt {

class add_menu_screen : public record_screen {
    Q_OBJECT
public:
    explicit add_menu_screen(session_state& s, QWidget* parent = nullptr);

    bool chk_sanad() override;
    void empty_file() override;
    void copy_to_mem() override;
    bool chk_exist() override;

    // The item as the fields hold it.
    add_menu on_screen() const;

protected:
    std::optional<QString> first_code() override { return store_.first_code(); }
    std::optional<QString> last_code() override { return store_.last_code(); }
    std::optional<QString> next_code(const QString& after) override { return store_.next_code(after); }
    std::optional<QString> previous_code(const QString& before) override { return store_.previous_code(before); }
    bool load_record(const QString& code) override;
    void begin_new() override;
    std::optional<QString> save_record() override;
    void delete_record() override;
    QString cannot_delete_text() const override { return use_text_; }
    QString delete_question_text() const override { return QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه"); }
    QString deleted_text() const override { return {}; }
    db::row_set list_rows() override;

private:
    struct account_row {
        widgets::lookup_combo* moein = nullptr;
        widgets::lookup_combo* taf = nullptr;
        QLabel* caption = nullptr;
    };
    account_row account_pair(QWidget* parent, const char* moein, const char* taf);
    void show_tax_rows();
    static void show_account(widgets::lookup_combo* box, const QString& code);

    add_menu_store store_;
    lookup_lists lookups_;
    add_menu loaded_;       // the item as read (its name, kind, percentage and amount are restored when it is in use)
    QString use_text_;      // the message naming the first document that uses the item
    QTabWidget* tabs_ = nullptr;
    QLineEdit* serial_ = nullptr;
    QLineEdit* name_ = nullptr;
    QRadioButton* deduct_ = nullptr;  // mno1
    QRadioButton* add_ = nullptr;     // mno2
    QLineEdit* percent_ = nullptr;
    QLineEdit* amount_ = nullptr;
    QCheckBox* arzesh_ = nullptr;
    QCheckBox* takhfif_ = nullptr;
    QCheckBox* mabna1_ = nullptr;
    QCheckBox* mabna2_ = nullptr;
    QCheckBox* mabna_takhfif1_ = nullptr;
    QCheckBox* mabna_takhfif2_ = nullptr;
    QLineEdit* zarib24_ = nullptr;
    QLineEdit* zarib36_ = nullptr;
    QLineEdit* attach_ = nullptr;
    account_row levy_, tax_, levy_return_, tax_return_;
};

void register_add_menu_screen();

}  // namespace salesmgmt
