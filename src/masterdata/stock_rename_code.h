#pragma once

#include <QDialog>

#include "library/lookup_catalogue.h"
#include "library/session_state.h"
#include "masterdata/stock_rename_code_store.h"
#include "platform/db/row_set.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace masterdata {

// The dialog "تغيير كد و نام كالا & انبارداري": gives one item a new code in every table that holds
// it, or a new name, in one transaction.
class stock_rename_code : public QDialog {
    Q_OBJECT
public:
    explicit stock_rename_code(session_state& session, QWidget* parent = nullptr);

    // The apply button: checks, the finalised-use check, the confirmation and the change.
    void apply();
    // Re-reads the item list when the item table's stamp moved (the list's drop-down).
    void refresh_items();
    // Puts the items (code, name) into the old-item list.
    void fill_items(const db::row_set& items);

private:
    session_state& session_;
    stock_rename_code_store store_;
    lookup_lists lookups_;  // the shared item list (`list_part`)
    QComboBox* part_list_;
    QLineEdit *part_old_, *mpart_, *mname_;
    QCheckBox *code_part_, *name_part_;
};

}  // namespace masterdata
