#pragma once

// The batch finalisation of treasury documents: cash receipts and payments
// (`nagad_sanad_res_nagad_final`, `nagad_sanad_pay_nagad_final`) and cheque receipts and payments
// (`nagad_sanad_res_check_final`, `nagad_sanad_pay_check_final`). The range starts at the last
// final document (fixed) and ends at a date the user may change; the confirmed range is finalised
// in one unit of work.

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>

struct session_state;

namespace widgets {
class jalali_date_edit;
}

namespace treasury {

// What a finalisation screen reads and runs: the last final document (serial, date), the range
// offered (from, to), and the run over a confirmed range.
struct final_access {
    std::function<std::pair<qint64, QString>()> last_final;
    std::function<std::pair<QString, QString>()> range;
    std::function<void(const QString& from, const QString& to)> run;
    // The help topic of the screen (the `help` button); none when the name is empty.
    QString help_caption{}, help_name{};
    // The confirm, cancel and help buttons show their pictures, and a lock picture stands beside
    // them.
    bool pictures = false;
    // The lock picture stands beside the buttons (also when they show no pictures).
    bool lock_picture = false;
};

class treasury_final_dialog : public QDialog {
    Q_OBJECT
public:
    // `kind`: the treasury kind, 1 to 4.
    treasury_final_dialog(session_state& session, int kind, QWidget* parent = nullptr);
    // Another document kind's finalisation screen, named `name` and captioned `caption`.
    treasury_final_dialog(session_state& session, const QString& name, const QString& caption, final_access access,
                          QWidget* parent = nullptr);

    // The `ok` button: checks the range, asks, finalises; closes when done.
    void finalise();

private:
    void build(const QString& name, const QString& caption);

    session_state& session_;
    final_access access_;
    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
};

}  // namespace treasury
