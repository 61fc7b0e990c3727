#pragma once

// The batch dialogs of the sales documents, thin over sale_final_batch:
// - `sale_final` / `sale_final_number`: finalising invoices by dates or serials, with `sort`
//   (renumbering the non-final invoices by date);
// - `sale_final_return`: finalising returns by dates;
// - `sale_final_final`: the final-final lock;
// - `sale_unfinal` / `sale_unfinal_number`: taking final documents of one kind back;
// - `sale_sanad_move`: moving an invoice or pro-forma to another serial.
// Each opens through show_form with nothing passed and reads what it needs on load.

#include <QDialog>

#include "sales/sale_final_batch.h"

class QComboBox;
class QLabel;
class QLineEdit;
struct session_state;

namespace sales {

// Finalising invoices (`returns` false; by dates or serials) or returns (by dates).
class sale_final : public QDialog {
    Q_OBJECT
public:
    sale_final(session_state& session, final_range range, bool returns, QWidget* parent = nullptr);

    void finalise();  // `ok`
    void renumber();  // `sort`

private:
    void load();
    session_state& session_;
    final_range range_;
    bool returns_;
    QLineEdit *last_serial_ = nullptr, *last_date_ = nullptr, *from_ = nullptr, *to_ = nullptr;
};

// The final-final lock.
class sale_final_final : public QDialog {
    Q_OBJECT
public:
    sale_final_final(session_state& session, QWidget* parent = nullptr);
    void lock();  // `ok`

private:
    session_state& session_;
    QLineEdit *from_ = nullptr, *to_ = nullptr;
};

// Taking final documents back, by dates or serials.
class sale_unfinal : public QDialog {
    Q_OBJECT
public:
    sale_unfinal(session_state& session, final_range range, QWidget* parent = nullptr);
    void unfinalise();  // `ok`
    unfinal_kind kind() const;

private:
    void load_kind();
    session_state& session_;
    final_range range_;
    QComboBox* kinds_ = nullptr;
    QLabel *heading_ = nullptr, *from_label_ = nullptr;
    QLineEdit *last_serial_ = nullptr, *last_date_ = nullptr, *from_ = nullptr, *to_ = nullptr;
};

// Moving an invoice or a pro-forma to the serial of another.
class sale_sanad_move : public QDialog {
    Q_OBJECT
public:
    sale_sanad_move(session_state& session, QWidget* parent = nullptr);
    void move();  // `ok`

private:
    session_state& session_;
    QComboBox* kinds_ = nullptr;
    QLineEdit *source_ = nullptr, *target_ = nullptr;
};

// Registers the dialogs under their names (the menus and the sales settings open them so).
void register_final_screens();

}  // namespace sales
