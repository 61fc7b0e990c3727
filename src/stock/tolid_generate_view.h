#pragma once

#include <QWidget>

#include "shell/toolbar_screen.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct session_state;

namespace stock {

// The production card view "كارت توليد & توليد": the header of one card, read-only, with its
// numbers, product, quantities, dates, places, marks, remarks and costs. A sheet number that
// names no card shows the blank card.
class tolid_generate_view : public QWidget, public toolbar_screen {
    Q_OBJECT
public:
    tolid_generate_view(session_state& session, qint64 tolid, QWidget* parent = nullptr);

    // The sheet number of the card shown; 0 for the blank card.
    qint64 shown_tolid() const { return shown_; }

private:
    void build();
    void load(qint64 tolid);
    void blank_card();

    session_state& session_;
    qint64 shown_ = 0;
    QCheckBox *mbatel_ = nullptr, *mcontrol_green_ = nullptr, *mcontrol_red_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr;
    QPushButton* final_ = nullptr;
    QLineEdit *mserial_ = nullptr, *mtolid_ = nullptr, *mquantity_ = nullptr, *mpert_ = nullptr, *mdate_ = nullptr;
    QLineEdit *part_list_ = nullptr, *stock_list_ = nullptr, *stock_pert_list_ = nullptr, *center_list_ = nullptr;
    QLineEdit *projeh_list_ = nullptr, *gharar_list_ = nullptr, *mexpire_date_ = nullptr, *machine_list_ = nullptr;
    QLineEdit *mlot_number_ = nullptr, *mdescription_ = nullptr, *text1_ = nullptr, *mstandard_ = nullptr;
    QLineEdit* mtamam_ = nullptr;
    QPlainTextEdit* mattach_ = nullptr;
};

// Registers `tolid_generate_view` with the screens that can be opened by name.
void register_production_card_screen();

}  // namespace stock
