#pragma once

// The batch dialogs of the sales documents, thin over sale_final_batch:
// - `sale_final` / `sale_final_number`: finalising invoices by dates or serials, with `sort`
//   (renumbering the non-final invoices by date);
// - `sale_final_return`: finalising returns by dates;
// - `sale_final_final`: the final-final lock;
// - `sale_unfinal` / `sale_unfinal_number`: taking final documents of one kind back;
// - `sale_sanad_move`: moving an invoice or pro-forma to another serial.
// Each opens through show_form with nothing passed and reads what it needs on load. The purchase
// side shows the same dialogs over its own book (`kharid_final`, `kharid_unfinal`, ...), with its
// names and words given in a final_screens.

#include <QDialog>
#include <vector>

#include "sales/sale_final_batch.h"

class QComboBox;
class QPushButton;
class QWidget;
class QLabel;
class QLineEdit;
struct session_state;

namespace sales {

const final_screens& sales_final_screens();

// Finalising invoices (`returns` false; by dates or serials) or returns (by dates).
class sale_final : public QDialog {
    Q_OBJECT
public:
    sale_final(session_state& session, final_range range, bool returns, QWidget* parent = nullptr,
               const final_screens& words = sales_final_screens());

    void finalise();  // `ok`
    void renumber();  // `sort`

private:
    void load();
    sale_final_batch batch() const;
    session_state& session_;
    const final_screens& words_;
    final_range range_;
    bool returns_;
    QLineEdit *last_serial_ = nullptr, *last_date_ = nullptr, *from_ = nullptr, *to_ = nullptr;
};

// The final-final lock.
class sale_final_final : public QDialog {
    Q_OBJECT
public:
    sale_final_final(session_state& session, QWidget* parent = nullptr,
                     const final_screens& words = sales_final_screens());
    void lock();  // `ok`

private:
    session_state& session_;
    const final_screens& words_;
    QLineEdit *from_ = nullptr, *to_ = nullptr;
};

// Taking final documents back, by dates or serials.
class sale_unfinal : public QDialog {
    Q_OBJECT
public:
    sale_unfinal(session_state& session, final_range range, QWidget* parent = nullptr,
                 const final_screens& words = sales_final_screens());
    void unfinalise();  // `ok`
    unfinal_kind kind() const;

private:
    void load_kind();
    session_state& session_;
    const final_screens& words_;
    final_range range_;
    QComboBox* kinds_ = nullptr;
    QLabel *heading_ = nullptr, *from_label_ = nullptr;
    QLineEdit *last_serial_ = nullptr, *last_date_ = nullptr, *from_ = nullptr, *to_ = nullptr;
};

// Moving an invoice or a pro-forma to the serial of another.
class sale_sanad_move : public QDialog {
    Q_OBJECT
public:
    sale_sanad_move(session_state& session, QWidget* parent = nullptr,
                    const final_screens& words = sales_final_screens());
    void move();  // `ok`

private:
    session_state& session_;
    const final_screens& words_;
    QComboBox* kinds_ = nullptr;
    QLineEdit *source_ = nullptr, *target_ = nullptr;
};

// Registers the dialogs under their names (the menus and the settings screens open them so): the
// sales dialogs, or those of another book (a name left empty is not registered).
// The picture buttons of the batch dialogs: `ok` runs the batch (the default button), the
// other (`name`) closes the dialog; each carries its word as its tip.
QPushButton* batch_ok_button(QWidget* dialog);
QPushButton* batch_close_button(QWidget* dialog, const char* name);

void register_final_screens();
void register_final_screens(const final_screens& words);

}  // namespace sales
