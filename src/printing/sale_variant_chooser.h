#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QRadioButton;

namespace printing {

// A print-variant chooser: which of two to four variants of an invoice form to print. Confirm
// (`ok`) leaves the position of the chosen option (1 for `Option1` …) in the session's print
// variant; cancel (`anseraf`) leaves 0, and so does closing the window otherwise. A chooser with
// a line limit refuses to confirm, with its message, while the invoice has that many lines.
class sale_variant_chooser : public QDialog {
    Q_OBJECT
public:
    struct variant {
        QString name;
        QString caption;
        QStringList options;
        int refuse_from = 0;  // lines from which confirming is refused; 0: never
        QString refusal;
    };
    sale_variant_chooser(variant s, std::function<int()> line_count, QWidget* parent = nullptr);

    static const std::vector<variant>& all();

private:
    void confirm();
    void cancel();

    variant variant_;
    std::function<int()> line_count_;
    std::vector<QRadioButton*> options_;
};

}  // namespace printing
