#pragma once

// The exchange screens of the pro-formas, opened from the sales settings: the export
// "انتقال اسناد پيش فاکتور & فروش" (`sale_pish_export`) selects pro-formas by serial and date
// range and writes the four exchange files into a chosen folder; the import
// "دريافت اسناد پيش فاکتور & فروش" (`sale_pish_import`) previews the files of a folder and appends
// their pro-formas to the active company. The work is sale_proforma_exchange's. The purchase
// invoices' screens (`kharid_export`, `kharid_import`) are the same screens over their book.

#include <QDialog>
#include <functional>

#include "sales/sale_proforma_exchange.h"

class QCheckBox;
class QLineEdit;
struct session_state;

namespace widgets {
class data_grid;
class jalali_date_edit;
}  // namespace widgets

namespace sales {

const exchange_screens& proforma_exchange_screens();

class sale_pish_export : public QDialog {
    Q_OBJECT
public:
    explicit sale_pish_export(session_state& s, QWidget* parent = nullptr,
                              const exchange_screens& words = proforma_exchange_screens());
    void compute();  // `m_calc`
    void save();     // `m_save`

    // The folder dialog; tests replace it.
    std::function<QString()> choose_folder;

private:
    sale_proforma_exchange exchange() const;
    session_state& session_;
    const exchange_screens& words_;
    proforma_exchange_set selection_;
    QLineEdit *mserial1_, *mserial2_;
    widgets::jalali_date_edit *mdate1_, *mdate2_;
    widgets::data_grid* grid_;
};

class sale_pish_import : public QDialog {
    Q_OBJECT
public:
    explicit sale_pish_import(session_state& s, QWidget* parent = nullptr,
                              const exchange_screens& words = proforma_exchange_screens());
    void compute();  // `m_calc`
    void save();     // `m_save`

private:
    sale_proforma_exchange exchange() const;
    session_state& session_;
    const exchange_screens& words_;
    proforma_exchange_set preview_;
    QString preview_folder_;  // the folder the preview was read from, read again at the import
    QLineEdit* file_path_;
    QCheckBox* mclear_;
    widgets::data_grid* grid_;
};

// Registers the export and import screens of another book under its names.
void register_exchange_screens(const exchange_screens& words);

}  // namespace sales
