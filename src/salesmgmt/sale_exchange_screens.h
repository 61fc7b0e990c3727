#pragma once

// The sales settings' exchange screens: `sale_export` writes a range of sales invoices to
// exchange files, `sale_import` reads such files back, `sale_import_excel` reads invoices from a
// workbook laid out as the standard import workbook.

#include <QDialog>
#include <functional>

class QLineEdit;
struct session_state;

namespace salesmgmt {

enum class sale_exchange_kind { export_range, import_files, import_workbook };

class sale_exchange_screen : public QDialog {
public:
    sale_exchange_screen(session_state& s, sale_exchange_kind kind, QWidget* parent = nullptr);

    // Where the folder (export) or the file (imports) comes from; the system's dialogs unless a
    // test puts its own in place. The empty text ends the operation.
    std::function<QString()> choose;

private:
    void run();

    session_state& s_;
    sale_exchange_kind kind_;
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
};

void register_sale_exchange_screens();

}  // namespace salesmgmt
