#pragma once

// The voucher view "سند حسابداري  & حسابداري مالي" (`hasab_sanad_view`): one accounting voucher
// found by its tracking number, shown read-only with its lines, totals and balance, the names of
// the selected line's account levels, its action log, reference fields, source documents (the
// sales, purchase and warehouse documents open from their buttons), remarks, referrals and
// pictures; the account columns switch between names and codes. Opened from the cartable on a
// referred voucher, it answers the referral. The document screens' voucher buttons open it on
// their voucher's tracking number, handed to the registry as the key.

#include <QSet>
#include <QWidget>
#include <optional>

#include "accounting/voucher_view_store.h"
#include "library/cartable_link.h"

struct session_state;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace widgets {
class data_grid;
class picture_panel;
}  // namespace widgets

namespace documents {
class cartable_reply_panel;
}

namespace accounting {

void register_voucher_view_screens();

class hasab_sanad_view : public QWidget {
    Q_OBJECT
public:
    hasab_sanad_view(session_state& session, qint64 paygir, std::optional<cartable_link::item> item = std::nullopt,
                     QWidget* parent = nullptr);

    bool shown() const { return voucher_.has_value(); }
    bool code_mode() const { return code_mode_; }
    // `mcon_hasab`: the account columns switch between names and codes.
    void switch_account_columns();
    // The source buttons (`SSCommand3` sales, `SSCommand9` purchase, `SSCommand12` warehouse).
    void open_source(const QString& button);
    // The picture page and its buttons.
    void show_first_picture();
    void next_picture();
    void previous_picture();
    int picture_no() const { return picture_no_; }

    bool activated() const { return activated_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void build();
    void swap();
    void empty_file();
    void select_line(int row);
    void show_balance(core::money debit, core::money credit, const QString& zero_format);
    void totals_from_grid();
    void show_picture(int radif);
    void show_picture(int radif, const QByteArray& bytes);
    // The line grid's columns by the settings, the account-column mode and the selected line.
    void apply_column_rules();

    session_state& session_;
    qint64 paygir_ = 0;
    std::optional<voucher_view> voucher_;
    voucher_view_settings settings_;
    bool code_mode_ = false;
    bool placed_ = false;
    bool activated_ = false;
    QSet<QObject*> passers_;
    int picture_no_ = 0;
    qint64 pictures_of_ = -1;
    QTabWidget* tabs_ = nullptr;
    widgets::data_grid* lines_ = nullptr;
    widgets::data_grid* history_ = nullptr;
    widgets::data_grid* referrals_ = nullptr;
    widgets::picture_panel* picture_ = nullptr;
    QPushButton* con_hasab_ = nullptr;
    QPushButton* final_ = nullptr;
    documents::cartable_reply_panel* reply_ = nullptr;
    QLabel* label_zavlin_ = nullptr;
    QLabel* label_kharid_ = nullptr;
    QLabel* label_anbar_ = nullptr;
    QLabel* label_nagad_ = nullptr;
};

}  // namespace accounting
